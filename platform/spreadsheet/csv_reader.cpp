// Reads text files of separated values as other programs write them: ";" under a
// Greek locale (with a decimal comma), "," or tab; UTF-8 with or without a byte
// order mark, UTF-16 with one, or the Greek code page Windows-1253 when the bytes
// are no valid UTF-8; line ends of any system; quoted fields over several lines.
// Nothing read is dropped without a note.

#include "platform/spreadsheet/cell_input.h"
#include "platform/spreadsheet/workbook_readers.h"

#include <QStringDecoder>

#include <array>
#include <map>

namespace workbook::reading {
namespace {

// Windows-1253 from 0x80 to 0xBF; 0xC0 to 0xFE are the Greek letters from U+0390
// in order (0xD2 is unassigned). Unassigned bytes read as U+FFFD.
constexpr std::array<char16_t, 64> kCp1253High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0xFFFD, 0x2030, 0xFFFD, 0x2039, 0xFFFD,
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0xFFFD, 0x203A, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0x00A0, 0x0385, 0x0386, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0xFFFD, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x2015, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x0384, 0x00B5, 0x00B6, 0x00B7, 0x0388, 0x0389, 0x038A, 0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F};

QString fromWindows1253(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char16_t c = b;
        if (b >= 0x80 && b < 0xC0)
            c = kCp1253High[b - 0x80];
        else if (b >= 0xC0)
            c = (b == 0xD2 || b == 0xFF) ? char16_t(0xFFFD) : static_cast<char16_t>(0x0390 + (b - 0xC0));
        text[i] = QChar(c);
    }
    return text;
}

QString decodedText(const QByteArray& bytes, LossNotes& notes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    for (const auto& [mark, encoding] : {std::pair{QByteArray("\xFF\xFE"), QStringConverter::Utf16LE},
                                         std::pair{QByteArray("\xFE\xFF"), QStringConverter::Utf16BE}})
        if (bytes.startsWith(mark)) {
            QStringDecoder decoder(encoding);
            return decoder(bytes.mid(2));
        }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    notes.add(QStringLiteral("το αρχείο δεν ήταν σε UTF-8 και διαβάστηκε ως Windows-1253 (ελληνικά)"));
    return fromWindows1253(bytes);
}

struct Record {
    QStringList fields;  // at most kMaxCols + 1: the ones past the sheet are only counted
    long long fieldsPast = 0;  // fields past the last column of the sheet that hold something
    int line = 0;  // the line it begins on, from 1
};

// A field ends: kept while it fits the sheet (and one more, so that a reader sees
// the record is wider), counted beyond, so that a line of millions of separators
// costs no more than the sheet's width.
void endField(Record& record, QString& field)
{
    if (record.fields.size() <= kMaxCols)
        record.fields << field;
    else if (!field.isEmpty())
        ++record.fieldsPast;
    field.clear();
}

// Splits text into records of fields. A quote that is never closed takes the rest
// of the text into its field; unterminatedLine then tells where it began.
class CsvSplitter {
public:
    CsvSplitter(const QString& text, QChar separator) : text_(text), separator_(separator) {}

    // Nothing once the text is used up; at most `limit` records are split.
    std::optional<Record> next()
    {
        const qsizetype n = text_.size();
        if (pos_ >= n)
            return std::nullopt;
        Record record;
        record.line = line_;
        QString field;
        bool quoted = false;
        bool fieldStart = true;
        while (pos_ < n) {
            const QChar c = text_[pos_];
            if (quoted) {
                if (c == u'"') {
                    if (pos_ + 1 < n && text_[pos_ + 1] == u'"') {
                        field += u'"';
                        pos_ += 2;
                        continue;
                    }
                    quoted = false;
                    ++pos_;
                    continue;
                }
                if (c == u'\r' || c == u'\n') {
                    pos_ += (c == u'\r' && pos_ + 1 < n && text_[pos_ + 1] == u'\n') ? 2 : 1;
                    ++line_;
                    field += u'\n';
                    continue;
                }
                field += c;
                ++pos_;
                continue;
            }
            if (c == u'"' && fieldStart) {
                quoted = true;
                quoteLine_ = line_;
                fieldStart = false;
                ++pos_;
                continue;
            }
            if (c == separator_) {
                endField(record, field);
                fieldStart = true;
                ++pos_;
                continue;
            }
            if (c == u'\r' || c == u'\n') {
                pos_ += (c == u'\r' && pos_ + 1 < n && text_[pos_ + 1] == u'\n') ? 2 : 1;
                ++line_;
                endField(record, field);
                return record;
            }
            field += c;
            fieldStart = false;
            ++pos_;
        }
        if (quoted)
            unterminatedLine = quoteLine_;
        endField(record, field);
        return record;
    }

    int unterminatedLine = 0;

private:
    const QString& text_;
    QChar separator_;
    qsizetype pos_ = 0;
    int line_ = 1;
    int quoteLine_ = 0;
};

// The separator that splits the first records into the same number of fields,
// more than one: ";" first (a Greek locale writes it, and its numbers hold ","),
// then tab, then ","; "," when none does.
QChar detectSeparator(const QString& text)
{
    // The records looked at lie in the text's start: a megabyte of it, to its last
    // line end, so that a huge first line costs no more than that.
    constexpr qsizetype kSample = 1 << 20;
    QString sample = text.left(kSample);
    if (sample.size() < text.size()) {
        const qsizetype lineEnd = std::max(sample.lastIndexOf(u'\n'), sample.lastIndexOf(u'\r'));
        if (lineEnd > 0)
            sample.truncate(lineEnd + 1);
    }
    QChar best = u',';
    int bestScore = 0;
    for (const QChar candidate : {QChar(u';'), QChar(u'\t'), QChar(u',')}) {
        CsvSplitter splitter(sample, candidate);
        std::map<qsizetype, int> counts;
        int records = 0;
        for (auto record = splitter.next(); record && records < 50; record = splitter.next()) {
            if (record->fields.size() == 1 && record->fields.front().isEmpty())
                continue;
            ++records;
            ++counts[record->fields.size()];
        }
        int score = 0;
        for (const auto& [fields, count] : counts)
            if (fields > 1)
                score = std::max(score, count);
        const bool consistent = counts.size() == 1 && counts.begin()->first > 1;
        if (consistent)
            score += 1000;
        if (score > bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// "0123" is a code, not the number 123: a leading zero followed by a digit.
bool hasLeadingZero(const QString& text)
{
    const QString t = text.trimmed();
    const qsizetype start = (t.startsWith(u'-') || t.startsWith(u'+')) ? 1 : 0;
    return t.size() > start + 1 && t[start] == u'0' && isDigit(t[start + 1]);
}

// Digits with one decimal comma ("-12,5"), as a Greek locale writes numbers.
std::optional<double> commaNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.count(u',') != 1 || t.contains(u'.'))
        return std::nullopt;
    QString pointed = t;
    pointed.replace(u',', u'.');
    return parseCellNumber(pointed, nullptr);
}

CellValue fieldValue(const QString& field, bool decimalComma)
{
    if (field.isEmpty())
        return {};
    if (!hasLeadingZero(field)) {
        if (const auto number = parseCellNumber(field, nullptr))
            return *number;
        if (decimalComma)
            if (const auto number = commaNumber(field))
                return *number;
    }
    return field;
}

}  // namespace

std::unique_ptr<Workbook> readCsv(const QByteArray& bytes, const QString& sheetName, LossNotes& notes)
{
    const QString text = decodedText(bytes, notes);
    const QChar separator = detectSeparator(text);
    // Where "," does not part the fields, it is the decimal comma of a Greek locale.
    const bool decimalComma = separator != u',';

    SheetNamer namer(notes);
    auto book = std::make_unique<Workbook>(std::vector<QString>{namer.name(sheetName)});
    Sheet& sheet = book->sheet(0);
    CellBudget budget;
    CsvSplitter splitter(text, separator);
    long long rowsPast = 0, fieldsPast = 0;
    bool longText = false;
    int row = 0;
    for (auto record = splitter.next(); record; record = splitter.next()) {
        ++row;
        if (row > kMaxRows) {
            ++rowsPast;
            continue;
        }
        for (qsizetype i = 0; i < record->fields.size(); ++i) {
            const CellValue value = fieldValue(record->fields[i], decimalComma);
            if (std::holds_alternative<std::monostate>(value))
                continue;
            if (i >= kMaxCols) {
                ++fieldsPast;
                continue;
            }
            longText = longText || record->fields[i].size() > kMaxTextLength;
            budget.take();
            sheet.setValue(row, static_cast<int>(i) + 1, value);
        }
        fieldsPast += record->fieldsPast;
    }
    if (rowsPast > 0)
        notes.add(QStringLiteral("%1 γραμμές πέρα από τη γραμμή %2 του φύλλου (δεν φορτώθηκαν)").arg(rowsPast).arg(kMaxRows));
    if (fieldsPast > 0)
        notes.add(QStringLiteral("%1 τιμές πέρα από τη στήλη %2 του φύλλου (δεν φορτώθηκαν)").arg(fieldsPast).arg(kMaxCols));
    if (splitter.unterminatedLine > 0)
        notes.add(QStringLiteral("εισαγωγικά που ανοίγουν στη γραμμή %1 και δεν κλείνουν (το υπόλοιπο αρχείο "
                                 "φορτώθηκε σε ένα κελί)")
                      .arg(splitter.unterminatedLine));
    if (longText)
        notes.add(QStringLiteral("κείμενα μεγαλύτερα από %1 χαρακτήρες").arg(kMaxTextLength));
    return book;
}

}  // namespace workbook::reading
