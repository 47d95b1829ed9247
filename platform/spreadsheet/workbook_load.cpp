// Opening workbook files: the format is told by the content (.xlsx and .ods are zip
// packages, an old .xls or an encrypted file is a compound file), a .csv by its
// extension; the readers themselves live in xlsx_reader.cpp, ods_reader.cpp (each
// with the xlsx_* or ods_* units that read its parts) and csv_reader.cpp, and share
// what stands here.

#include "platform/spreadsheet/workbook_files.h"
#include "platform/spreadsheet/workbook_readers.h"

#include <QFile>
#include <QFileInfo>

namespace workbook {

namespace reading {

// The count is added before the test, so a file may fill the limit exactly: with 2000000, the next
// cell throws. The exception ends the reading and loadWorkbook() turns it into the error text.
void CellBudget::take(std::size_t count)
{
    used_ += count;
    if (used_ > limit_)
        throw PackageError(QStringLiteral("Το αρχείο έχει περισσότερα από %1 κελιά με περιεχόμενο ή μορφή· "
                                          "δεν χωρά στο βιβλίο εργασίας.")
                               .arg(limit_));
}

// The sets remove duplicates and sort each group, so the order is alphabetical by code unit and
// not the order in which the reader met the content.
std::vector<QString> LossNotes::list() const
{
    std::vector<QString> notes(kinds_.begin(), kinds_.end());
    notes.insert(notes.end(), particulars_.begin(), particulars_.end());
    if (notes.size() > kMaxListedNotes) {
        // The last line is kept for the count of the rest. With 45 notes and a limit of 40, 39
        // stay and the last line says that 6 more follow.
        const std::size_t left = notes.size() - (kMaxListedNotes - 1);
        notes.resize(kMaxListedNotes - 1);
        notes.push_back(QStringLiteral("και %1 ακόμη").arg(left));
    }
    return notes;
}

QString quotedName(const QString& name)
{
    // One character more than the limit is taken, so that the size test below can tell a name of
    // exactly 60 from a longer one without copying all of it.
    QString shown = name.left(kQuotedNameLength + 1);
    for (QChar& c : shown)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    if (shown.size() <= kQuotedNameLength)
        return shown;
    // Cuts one unit earlier when the 60th is the first half of a surrogate pair, which would
    // otherwise be left broken before the "…".
    shown.truncate(shown.at(kQuotedNameLength - 1).isHighSurrogate() ? kQuotedNameLength - 1 : kQuotedNameLength);
    return shown + QStringLiteral("…");
}

// Cleans the wanted name first, then makes it unique by number. The order matters: cleaning can
// make two different names equal, such as "a/b" and "a:b", which both become "a_b".
QString SheetNamer::name(const QString& wanted)
{
    if (names_.size() >= kMaxSheets)
        throw PackageError(QStringLiteral("Το αρχείο έχει περισσότερα από %1 φύλλα· δεν χωρά στο βιβλίο εργασίας.")
                               .arg(kMaxSheets));
    QString name = wanted;
    static const QString forbidden = QStringLiteral(":\\/?*[]");
    for (QChar& c : name)
        if (forbidden.contains(c))
            c = u'_';
    while (name.startsWith(u'\''))
        name.remove(0, 1);
    while (name.endsWith(u'\''))
        name.chop(1);
    // The limit counts UTF-16 units. If the 31st opens a surrogate pair, the cut falls at 30 so
    // that the pair is not split.
    if (name.size() > 31)
        name.truncate(name.at(30).isHighSurrogate() ? 30 : 31);
    if (name.trimmed().isEmpty())
        name = QStringLiteral("Φύλλο");
    const QString base = name;
    // Each base name goes on from the number it reached, so that many sheets of one
    // name cost one try each.
    int& next = nextNumber_[base.toCaseFolded()];
    // A base name seen for the first time starts at 0 in the hash and is raised to 2, the number
    // its first repeat gets.
    next = std::max(next, 2);
    // "Data", "Data" and "data" become "Data", "Data (2)" and "data (3)", since both the counter
    // and the set ignore case. The loop goes on when a numbered name is itself taken, as when the
    // file already had a sheet "Data (2)".
    while (folded_.contains(name.toCaseFolded())) {
        const QString suffix = QStringLiteral(" (%1)").arg(next++);
        // The base is shortened, never the suffix: " (2)" takes 4 units and leaves 27 for the
        // stem.
        QString stem = base.left(31 - suffix.size());
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
        name = stem + suffix;
    }
    folded_.insert(name.toCaseFolded());
    Q_ASSERT(Workbook::checkSheetNameForm(name) == SheetNameProblem::None);
    if (name != wanted)
        notes_.addParticular(QStringLiteral("το όνομα του φύλλου '%1', που δεν γράφεται σε αρχείο (έγινε '%2')")
                                 .arg(quotedName(wanted), quotedName(name)));
    names_.push_back(name);
    return name;
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString columnLetters(int col)
{
    QString letters;
    // Letters count from 1 to 26 with no zero, hence the subtraction before each division. Column
    // 28 gives B (27 % 26 = 1), then c = 27 / 26 = 1 gives A, so "AB". A column below 1 gives an
    // empty string.
    for (int c = col; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters;
}

std::optional<CellAddress> parseA1(std::string_view text)
{
    // The last "!" is taken, because a sheet name may contain one itself. The sheet name is
    // dropped, so a caller that needs it must read it separately.
    if (const std::size_t bang = text.rfind('!'); bang != std::string_view::npos)
        text.remove_prefix(bang + 1);
    long long col = 0, row = 0;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '$')
        ++i;
    const std::size_t lettersStart = i;
    for (; i < text.size() && ((text[i] >= 'A' && text[i] <= 'Z') || (text[i] >= 'a' && text[i] <= 'z')); ++i) {
        const char upper = static_cast<char>(text[i] & ~0x20);
        // "AB" gives 1, then 1 * 26 + 2 = 28. Testing the bound at each letter also keeps a very
        // long run of letters from overflowing; the row loop does the same with digits.
        col = col * 26 + (upper - 'A' + 1);
        if (col > kMaxCols)
            return std::nullopt;
    }
    if (i == lettersStart)
        return std::nullopt;
    if (i < text.size() && text[i] == '$')
        ++i;
    const std::size_t digitsStart = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        row = row * 10 + (text[i] - '0');
        if (row > kMaxRows)
            return std::nullopt;
    }
    // The whole text must be used up, so "B", "B0" and "B7x" are all refused.
    if (i == digitsStart || i != text.size() || row < 1)
        return std::nullopt;
    return CellAddress{static_cast<int>(row), static_cast<int>(col)};
}

std::optional<CellRange> parseA1Range(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    text = text.substr(0, text.find(' '));
    const std::size_t colon = text.find(':');
    const auto first = parseA1(text.substr(0, colon));
    if (!first)
        return std::nullopt;
    // A single cell is a range whose two corners are the same.
    const auto last = colon == std::string_view::npos ? first : parseA1(text.substr(colon + 1));
    if (!last)
        return std::nullopt;
    // The corners may come in any order: "C3:A1" gives the same range as "A1:C3".
    return CellRange{std::min(first->row, last->row), std::min(first->col, last->col), std::max(first->row, last->row),
                     std::max(first->col, last->col)};
}

std::string decimalsFormatCode(int decimals)
{
    return decimals <= 0 ? std::string("0") : "0." + std::string(static_cast<std::size_t>(decimals), '0');
}

std::optional<int> decimalsOfFormatCode(std::string_view code)
{
    if (code == "0")
        return 0;
    // Needs at least one decimal and at most kMaxDecimals, so "0." is refused. "0.000" has 5
    // characters and gives 5 - 2 = 3.
    if (code.size() < 3 || code.size() > 2 + static_cast<std::size_t>(kMaxDecimals) || code.substr(0, 2) != "0.")
        return std::nullopt;
    for (const char c : code.substr(2))
        if (c != '0')
            return std::nullopt;
    return static_cast<int>(code.size()) - 2;
}

double charactersForPixels(double pixels)
{
    pixels = std::round(pixels);
    // Above 12 pixels the padding is taken off first: 61 pixels give (61 - 5) / 7 = 8 characters.
    // Narrower widths scale in proportion, 6 pixels giving 0.5. Both formulas give 1 at 12 pixels,
    // so there is no jump, and no width comes out negative through the padding.
    return pixels > 12 ? (pixels - 5) / 7 : pixels / 12;
}

}  // namespace reading

namespace {

// Files larger than this are not read into memory at all.
constexpr qint64 kMaxFileBytes = FileLimits{}.fileBytes;

enum class FileKind { Xlsx, Ods, Csv, CompoundFile, Unknown };

// The content is tested before the extension, so a package misnamed .csv is still read as a
// package.
FileKind kindOf(const QByteArray& bytes, const QString& path)
{
    if (ZipReader::looksLikeZip(bytes)) {
        const ZipReader zip(bytes);
        if (zip.contains("mimetype") || zip.contains("content.xml"))
            return FileKind::Ods;
        // Any other zip is taken for an .xlsx, so it is left to readXlsx() to refuse one that
        // holds no workbook.
        return FileKind::Xlsx;
    }
    if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return FileKind::CompoundFile;
    // Plain text has no signature to test, so only the extension can tell; .txt is read as .csv
    // too.
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0
        || suffix.compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0)
        return FileKind::Csv;
    return FileKind::Unknown;
}

}  // namespace

LoadResult loadWorkbook(const QString& path)
{
    LoadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Το αρχείο '%1' δεν ανοίγει.").arg(path);
        return result;
    }
    // The size is tested before readAll(), so an oversized file is never brought into memory.
    if (file.size() > kMaxFileBytes) {
        result.error = QStringLiteral("Το αρχείο '%1' ξεπερνά τα %2 MB· δεν ανοίγει.").arg(path).arg(kMaxFileBytes >> 20);
        return result;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    reading::LossNotes notes;
    try {
        switch (kindOf(bytes, path)) {
        case FileKind::Xlsx: result.book = reading::readXlsx(bytes, notes); break;
        case FileKind::Ods: result.book = reading::readOds(bytes, notes); break;
        // A .csv holds no sheet name, so the file's name without its extension is passed for it.
        case FileKind::Csv: result.book = reading::readCsv(bytes, QFileInfo(path).completeBaseName(), notes); break;
        case FileKind::CompoundFile:
            result.error = QStringLiteral("Το αρχείο '%1' είναι κρυπτογραφημένο ή σε παλιά μορφή (.xls)· "
                                          "αποθηκεύστε το ως .xlsx χωρίς κωδικό και ανοίξτε το ξανά.")
                               .arg(path);
            return result;
        case FileKind::Unknown:
            result.error = QStringLiteral("Το αρχείο '%1' δεν είναι βιβλίο εργασίας .xlsx, .ods ή .csv.").arg(path);
            return result;
        }
    } catch (const PackageError& e) {
        result.error = QStringLiteral("Το αρχείο '%1' δεν διαβάστηκε: %2").arg(path, e.message());
        return result;
    } catch (const std::bad_alloc&) {
        // A package within the size bound can still grow past the available memory when unpacked,
        // so this too ends as an ordinary load error.
        result.error = QStringLiteral("Το αρχείο '%1' δεν χωρά στη μνήμη.").arg(path);
        return result;
    }
    result.lost = notes.list();
    result.book->setFilePath(QFileInfo(path).absoluteFilePath());
    result.book->setLostOnLoad(result.lost);
    // Cleared after the book is filled and the path and notes are set, so that loading does not
    // count as unsaved work.
    result.book->setModified(false);
    result.ok = true;
    return result;
}

}  // namespace workbook
