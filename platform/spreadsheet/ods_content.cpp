// Reads the tables of an .ods package's content.xml into sheets.
//
// Rows and cells repeated by number-rows-repeated and number-columns-repeated load
// every repetition that holds something; repeated empty cells cost nothing, and the
// cell budget bounds what a small file can ask for. Texts keep their line breaks,
// tabs and repeated spaces.

#include "platform/spreadsheet/ods_content.h"

#include "platform/numbers/number_reading.h"
#include "platform/spreadsheet/ods_styles.h"
#include "platform/spreadsheet/ods_values.h"
#include "platform/spreadsheet/xml_scanner.h"

#include <charconv>
#include <cmath>
#include <map>
#include <system_error>

namespace workbook::reading {
namespace {

using Token = XmlScanner::Token;

// Repeated empty cells with a format, more than this many, are a whole row's or
// column's format, which the workbook does not keep cell by cell.
constexpr long long kLargeRepeat = 4096;

// The most blanks the repeated spaces (text:s) of a file's cells may stand for.
constexpr long long kMaxExpandedBlanks = 16'000'000;

// A repeat count; counts past any sheet's size are cut to a bound above it, so that
// sums and products of counts stay far inside the range of a long long.
long long countOf(const std::optional<std::string>& text)
{
    // 2^21 is 2,097,152. A product of two counts, as in place(), is then at most 2^42, and the
    // running row and column positions can add up a great many counts before a long long is in
    // danger.
    constexpr long long kMaxCount = 1LL << 21;
    if (!text)
        return 1;
    long long value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error == std::errc::result_out_of_range)
        return kMaxCount;
    // The whole text must be a number of at least 1. "0", "-3", "3x" and an empty text all count
    // as 1, so a malformed count still yields one row or cell and the positions after it keep
    // moving forward.
    return error == std::errc() && end == text->data() + text->size() && value >= 1 ? std::min(value, kMaxCount) : 1;
}

// Seconds with an optional fraction, digits only ("05", "5.25"); no exponent.
std::optional<double> secondsOf(std::string_view text, double limit)
{
    // Without a point, find gives npos, and substr(0, npos) is the whole text, so "05" takes the
    // same path as the whole part of "5.25".
    const std::size_t point = text.find('.');
    const auto whole = digitsWithin(text.substr(0, point), static_cast<long long>(limit));
    if (!whole)
        return std::nullopt;
    double fraction = 0;
    if (point != std::string_view::npos) {
        // The fraction is read as a whole number and scaled by its length: in "5.25" the digits 25
        // are divided by 10^2, giving 0.25. A point with nothing after it is refused, and so are
        // more than nine digits, which keeps the number within the 999999999 limit.
        const std::string_view digits = text.substr(point + 1);
        if (digits.empty() || digits.size() > 9 || !digitsWithin(digits, 999999999))
            return std::nullopt;
        fraction = static_cast<double>(*digitsWithin(digits, 999999999)) / std::pow(10.0, static_cast<double>(digits.size()));
    }
    return static_cast<double>(*whole) + fraction;
}

// Two is the least width, not the most: 5 becomes "05", while 100 hours stay "100".
QString twoDigits(long long n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// "2024-03-01" or "2024-03-01T13:45:30.5" as the text the workbook keeps; nothing
// for anything else (a year, month, day or second out of range is a bad value).
std::optional<QString> dateText(std::string_view text)
{
    // A text without a 'T' gives npos here, so the date part is then the whole text; the same npos
    // later tells that there is no time to read.
    const std::size_t t = text.find('T');
    const std::string_view date = text.substr(0, t);
    // The separators are found by counting from the end, and the year takes whatever stands before
    // them. At least ten characters leave four or more for the year and keep these subtractions
    // from wrapping around.
    if (date.size() < 10 || date[date.size() - 3] != '-' || date[date.size() - 6] != '-')
        return std::nullopt;
    const auto year = digitsWithin(date.substr(0, date.size() - 6), 9999);
    const auto month = digitsWithin(date.substr(date.size() - 5, 2), 12);
    const auto day = digitsWithin(date.substr(date.size() - 2), 31);
    if (!year || !month || !day || *month < 1 || *day < 1)
        return std::nullopt;
    QString out = QStringLiteral("%1-%2-%3").arg(*year, 4, 10, QLatin1Char('0')).arg(twoDigits(*month), twoDigits(*day));
    if (t == std::string_view::npos)
        return out;
    const std::string_view time = text.substr(t + 1);
    // Eight characters are the shortest "hh:mm:ss"; checking the size first is what makes the
    // fixed positions 2 and 5, and the slices below, valid.
    if (time.size() < 8 || time[2] != ':' || time[5] != ':')
        return std::nullopt;
    const auto hour = digitsWithin(time.substr(0, 2), 23);
    const auto minute = digitsWithin(time.substr(3, 2), 59);
    // The limit is 60 and not 59, so a leap second such as 23:59:60 is accepted.
    const auto second = secondsOf(time.substr(6), 60);
    if (!hour || !minute || !second)
        return std::nullopt;
    // The fraction of a second is checked but not kept: "2024-03-01T13:45:30.5" becomes
    // "2024-03-01 13:45:30". Rounding down rather than to the nearest keeps 59.9 from turning into
    // 60.
    return out + QStringLiteral(" %1:%2:%3").arg(twoDigits(*hour), twoDigits(*minute), twoDigits(std::llround(std::floor(*second))));
}

// A duration "PT13H45M30S" (days, hours, minutes, seconds; digits only) as "13:45:30";
// nothing for anything else or for a duration of more than a million hours.
std::optional<QString> timeText(std::string_view text)
{
    constexpr long long kMaxHours = 1'000'000;
    if (text.empty() || text.front() != 'P')
        return std::nullopt;
    text.remove_prefix(1);
    long long days = 0, hours = 0, minutes = 0;
    double seconds = 0;
    const std::size_t t = text.find('T');
    // With the 'P' gone, a 'T' at position 0 means there are no days, as in "PT13H". Otherwise the
    // text up to the 'T' must be a day count ending in 'D', so "P1DT2H" gives one day and then
    // "2H". A duration without a 'T' is refused, and that test comes first because t - 1 is only a
    // valid index once a 'T' was found.
    if (t != 0) {
        if (t == std::string_view::npos || text[t - 1] != 'D')
            return std::nullopt;
        const auto d = digitsWithin(text.substr(0, t - 1), kMaxHours / 24);
        if (!d)
            return std::nullopt;
        days = *d;
    }
    std::string_view rest = t == std::string_view::npos ? std::string_view() : text.substr(t + 1);
    // The units are sought in their fixed order, and each one found is cut off together with its
    // digits. A unit may be missing, but one out of order leaves a letter among the digits, as in
    // "30M5H", where the hours would be "30M5", and the duration is refused.
    for (const char unit : {'H', 'M', 'S'}) {
        const std::size_t at = rest.find(unit);
        if (at == std::string_view::npos)
            continue;
        const std::string_view digits = rest.substr(0, at);
        if (unit == 'S') {
            const auto s = secondsOf(digits, 59.999999999);
            if (!s)
                return std::nullopt;
            seconds = *s;
        } else {
            // Minutes may go past 59 and hours past 23, since the total is split anew below:
            // "PT90M" is 5400 seconds and comes out as "01:30:00". The limit only keeps the sums
            // small; the real bound is the check of the total.
            const auto v = digitsWithin(digits, kMaxHours * 60);
            if (!v)
                return std::nullopt;
            (unit == 'H' ? hours : minutes) = *v;
        }
        rest.remove_prefix(at + 1);
    }
    // Digits without a unit, or anything after the seconds, are still here and make the whole
    // duration invalid.
    if (!rest.empty())
        return std::nullopt;
    const double total = static_cast<double>(days * 24 + hours) * 3600 + static_cast<double>(minutes) * 60 + seconds;
    if (total > static_cast<double>(kMaxHours) * 3600)
        return std::nullopt;
    const auto whole = static_cast<long long>(std::floor(total));
    // Days are folded into the hours, which do not wrap at 24: "P1DT2H" is 93600 seconds and gives
    // "26:00:00". For "PT13H45M30S" the total is 49530, so 49530 / 3600 = 13, 825 % 60 = 45 and
    // 49530 % 60 = 30.
    return QStringLiteral("%1:%2:%3").arg(twoDigits(whole / 3600), twoDigits(whole / 60 % 60), twoDigits(whole % 60));
}

// One cell element as read, before it is placed: repeat is how many neighbouring columns it fills,
// and hasContent tells a cell with a value from one that has at most a format.
struct OdsCell {
    long long repeat = 1;
    CellValue value;
    std::string style;  // the cell's own style, or the row's or column's default
    bool hasContent = false;
};

// What text:p and its children hold, with the white space of the document format:
// runs of blanks, tabs and line ends in the markup are one blank, while text:s,
// text:tab and text:line-break stand for themselves.
class ParagraphText {
public:
    // May be called several times for one paragraph, as its text arrives in pieces around spans
    // and links. The state lasts between calls, so blanks on both sides of such a border still
    // become one, and leading blanks are dropped: " a \n b" gives "a b".
    void markup(const std::string& text)
    {
        for (const char c : text) {
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                if (!text_.empty() && !collapsibleEnd_) {
                    text_ += ' ';
                    collapsibleEnd_ = true;
                }
            } else {
                text_ += c;
                collapsibleEnd_ = false;
            }
        }
    }
    // Clearing the flag protects these characters: a blank from markup after them is still added,
    // and finish() does not remove them from the end.
    void literal(const std::string& text)
    {
        text_ += text;
        collapsibleEnd_ = false;
    }
    // Drops the one blank that markup() may have left at the end. The flag is not cleared, so call
    // this once per paragraph; a second call could remove a character that belongs to the text.
    std::string finish()
    {
        if (collapsibleEnd_)
            text_.pop_back();
        return text_;
    }

private:
    std::string text_;
    bool collapsibleEnd_ = false;
};

// Walks content.xml once, front to back, and fills the sheets as it goes: read() hands each table
// to readTable(), which hands rows to readRow(), which reads each cell with readCell() and stores
// it with place(). Each of these consumes its own element up to the end tag, so the caller's loop
// goes on after it. Whatever the workbook can't hold is reported through the notes.
class ContentReader {
public:
    ContentReader(OdsStyles& styles, LossNotes& notes) : styles_(styles), notes_(notes) {}

    std::unique_ptr<Workbook> read(XmlScanner& x)
    {
        for (Token t = x.next(); t != Token::Done; t = x.next()) {
            if (t != Token::Start)
                continue;
            const std::string_view n = x.name();
            // The automatic styles must be read before the tables, because columns, rows and cells
            // look up their styles by name at the moment they are read.
            if (n == "automatic-styles")
                styles_.read(x);
            else if (n == "table")
                readTable(x);
            else if (n == "named-range" || n == "named-expression")
                notes_.add(QStringLiteral("ονομασμένες περιοχές"));
            else if (n == "database-range") {
                // A database range by itself loses nothing worth a note; only one that shows its
                // filter buttons is reported.
                if (x.attribute("display-filter-buttons").value_or("false") == "true")
                    notes_.add(QStringLiteral("αυτόματα φίλτρα"));
            } else if (n == "content-validation")
                notes_.add(QStringLiteral("κανόνες επικύρωσης δεδομένων"));
            else if (n == "conditional-format")
                notes_.add(QStringLiteral("μορφοποίηση υπό όρους"));
            else if (n == "data-pilot-table")
                notes_.add(QStringLiteral("συγκεντρωτικοί πίνακες"));
            else if (n == "dde-link")
                notes_.add(QStringLiteral("σύνδεσμοι σε άλλα αρχεία"));
            else if (n == "spreadsheet" && x.attribute("structure-protected").value_or("false") == "true")
                notes_.add(QStringLiteral("προστασία του βιβλίου εργασίας"));
            else if (n == "form")
                notes_.add(QStringLiteral("ενσωματωμένα αντικείμενα"));
        }
        // The sheets are moved out, so a reader serves for one document only.
        return std::make_unique<Workbook>(std::move(sheets_));
    }

    // The names the file gave its sheets, in order, with the index of each sheet.
    std::vector<std::pair<std::string, int>> originalNames;

private:
    // An empty cell whose format looks as the default one does (black text is what
    // the automatic colour shows) is not worth a stored cell nor a note: the office
    // suite gives whole rows and columns such formats.
    static bool showsAsDefault(CellFormat format)
    {
        // The format is taken by value, so clearing the colour here changes only this copy; a cell
        // that is stored keeps its explicit black.
        if (format.fontColour == ColourNumber{0})
            format.fontColour.reset();
        return format.isDefault();
    }

    void readTable(XmlScanner& x)
    {
        const std::string name = x.attribute("name").value_or("");
        // The index is taken before the sheet is added, so it is that sheet's position. The file's
        // own name is kept because the one the namer gives the sheet may differ from it.
        originalNames.emplace_back(name, static_cast<int>(sheets_.size()));
        sheets_.push_back(std::make_unique<Sheet>(namer_.name(fromUtf8(name))));
        Sheet& sheet = *sheets_.back();
        if (x.attribute("protected").value_or("false") == "true")
            notes_.add(QStringLiteral("προστασία φύλλων"));
        const std::string tableStyle = x.attribute("style-name").value_or("");
        // The letter goes with the kind of element whose style is looked up: 't' here for tables,
        // 'o' for columns and 'r' for rows.
        if (styles_.property('t', tableStyle, &OdsStyle::hidden).value_or(false))
            notes_.add(QStringLiteral("κρυφά φύλλα"));
        if (styles_.property('t', tableStyle, &OdsStyle::tabColour).value_or(false))
            notes_.add(QStringLiteral("χρώματα καρτελών φύλλων"));
        SheetView view;
        view.rightToLeft = styles_.property('t', tableStyle, &OdsStyle::rightToLeft).value_or(false);
        sheet.setView(view);
        // Column defaults belong to one table; left over, they would give the next sheet's cells
        // the formats of this one.
        columnDefaults_.clear();
        long long nextColumn = 1, nextRow = 1;
        const int depth = x.depth();
        // The loop ends when an end tag brings the depth below that of the table itself. Rows and
        // columns are taken at whatever depth they stand, so those inside header or group elements
        // count too, in the order of the file.
        for (Token t = x.next(); !(t == Token::End && x.depth() < depth) && t != Token::Done; t = x.next()) {
            if (t != Token::Start)
                continue;
            const std::string_view n = x.name();
            if (n == "table-column")
                readColumn(x, sheet, nextColumn);
            else if (n == "table-row")
                readRow(x, sheet, nextRow);
            else if (n == "shapes" || n == "frame") {
                notes_.add(QStringLiteral("γραφήματα και σχέδια"));
                // The content is passed over because a drawing may hold tables of its own, as
                // charts do, whose rows would otherwise be taken for rows of this sheet.
                x.skipElement();
            }
            else if (n == "table-source")
                notes_.add(QStringLiteral("σύνδεσμοι σε άλλα αρχεία"));
            else if (n == "scenario")
                notes_.add(QStringLiteral("σενάρια"));
            else if (n == "named-range" || n == "named-expression")
                notes_.add(QStringLiteral("ονομασμένες περιοχές"));
            else if (n == "conditional-format")
                notes_.add(QStringLiteral("μορφοποίηση υπό όρους"));
        }
    }

    void readColumn(const XmlScanner& x, Sheet& sheet, long long& next)
    {
        const long long repeat = countOf(x.attribute("number-columns-repeated"));
        const long long first = next;
        // The position moves on before any return, so the following columns keep their right
        // numbers even when this one is ignored for lying beyond the sheet.
        next += repeat;
        if (first > kMaxCols)
            return;
        const long long last = std::min<long long>(next - 1, kMaxCols);
        // Only columns that name a default are entered, clipped to the sheet, so the map can have
        // gaps between its ranges.
        if (const auto defaultStyle = x.attribute("default-cell-style-name"))
            columnDefaults_[first] = {last, *defaultStyle};
        const std::string visibility = x.attribute("visibility").value_or("visible");
        if (visibility != "visible")
            notes_.add(QStringLiteral("κρυφές στήλες"));
        const std::string style = x.attribute("style-name").value_or("");
        if (const auto width = styles_.property('o', style, &OdsStyle::columnWidth); width && !std::isnan(*width))
            sheet.setColumnWidths(static_cast<int>(first), static_cast<int>(last), charactersForPixels(*width * 96));
    }

    std::string columnDefault(long long col) const
    {
        // upper_bound finds the first range that starts after the column, so the one before it is
        // the only candidate. With ranges 1 to 3 and 5 to 6, column 4 steps back to the first
        // range, lies past its end and has no default.
        auto range = columnDefaults_.upper_bound(col);
        if (range == columnDefaults_.begin())
            return {};
        --range;
        return col <= range->second.last ? range->second.style : std::string();
    }

    void readRow(XmlScanner& x, Sheet& sheet, long long& nextRow)
    {
        const long long repeat = countOf(x.attribute("number-rows-repeated"));
        const long long firstRow = nextRow;
        nextRow += repeat;
        const std::string rowDefault = x.attribute("default-cell-style-name").value_or("");
        if (x.attribute("visibility").value_or("visible") != "visible")
            notes_.add(QStringLiteral("κρυφές γραμμές"));
        if (styles_.property('r', x.attribute("style-name").value_or(""), &OdsStyle::fixedRowHeight).value_or(false))
            notes_.add(QStringLiteral("ύψη γραμμών"));

        // Each cell is placed as it is read, in every repetition of its row: the
        // row's cells are not kept, so that a row of millions of empty cells costs
        // nothing but the time to read it.
        long long col = 1;
        const int depth = x.depth();
        for (Token t = x.next(); !(t == Token::End && x.depth() < depth) && t != Token::Done; t = x.next()) {
            if (t != Token::Start)
                continue;
            if (x.name() == "table-cell" || x.name() == "covered-table-cell") {
                OdsCell cell = readCell(x);
                // The cell's own style comes first, then the row's default, then the column's.
                if (cell.style.empty())
                    cell.style = rowDefault.empty() ? columnDefault(col) : rowDefault;
                place(sheet, firstRow, repeat, col, cell);
                col += cell.repeat;
            }
        }
    }

    void place(Sheet& sheet, long long firstRow, long long rows, long long firstCol, const OdsCell& cell)
    {
        const auto& [format, lost] = styles_.cellFormat(cell.style);
        const bool content = cell.hasContent;
        // This comes before any count or budget, which is why the long empty tails that office
        // suites write after the data cost nothing.
        if (!content && showsAsDefault(format))
            return;
        // Both directions count: 1000 rows of 5 formatted empty cells are 5000 and give only a
        // note, while exactly 4096 are still stored. Cells with content are not held to this
        // limit.
        if (!content && rows * cell.repeat > kLargeRepeat) {
            notes_.add(QStringLiteral("μορφές ολόκληρων γραμμών ή στηλών"));
            return;
        }
        const long long lastRow = firstRow + rows - 1, lastCol = firstCol + cell.repeat - 1;
        // Noted even when part of the block still fits, since the rest of it is lost. Formatted
        // empty cells beyond the edge are dropped without a note.
        if (content && (lastRow > kMaxRows || lastCol > kMaxCols))
            notes_.add(QStringLiteral("κελιά πέρα από τα όρια του φύλλου (δεν φορτώθηκαν)"));
        if (firstRow > kMaxRows || firstCol > kMaxCols)
            return;
        // What the format lost is reported only here, once it is certain that at least one cell
        // with this format is stored.
        for (const QString& note : lost)
            notes_.add(note);
        const long long rowEnd = std::min<long long>(lastRow, kMaxRows);
        const long long colEnd = std::min<long long>(lastCol, kMaxCols);
        // The budget is charged for the clipped block, and before the loops, so that a huge
        // repetition is counted before any of its cells is stored.
        budget_.take(static_cast<std::size_t>((rowEnd - firstRow + 1) * (colEnd - firstCol + 1)));
        const Cell placed{content ? cell.value : CellValue{}, format};
        for (long long r = firstRow; r <= rowEnd; ++r)
            for (long long c = firstCol; c <= colEnd; ++c)
                sheet.setCell(static_cast<int>(r), static_cast<int>(c), placed);
    }

    OdsCell readCell(XmlScanner& x)
    {
        OdsCell cell;
        cell.repeat = countOf(x.attribute("number-columns-repeated"));
        cell.style = x.attribute("style-name").value_or("");
        if (countOf(x.attribute("number-columns-spanned")) > 1 || countOf(x.attribute("number-rows-spanned")) > 1)
            notes_.add(QStringLiteral("συγχωνευμένα κελιά"));
        // Two attributes share the local name value-type, under the prefixes office and calcext,
        // so the prefixed one is asked for first and the bare name only serves when it is missing.
        const std::string type = x.attribute("office:value-type").value_or(x.attribute("value-type").value_or(""));
        const bool error = x.attribute("calcext:value-type").value_or("") == "error";
        const bool formula = x.hasAttribute("formula");
        const auto value = x.attribute("office:value");
        const auto dateValue = x.attribute("date-value");
        const auto timeValue = x.attribute("time-value");
        const auto booleanValue = x.attribute("boolean-value");
        const auto stringValue = x.attribute("string-value");
        // This moves the scanner to the end of the cell, so every attribute has to be taken before
        // it.
        const std::string shown = readParagraphs(x);

        if (formula && type.empty()) {
            if (!shown.empty())
                cell.value = fromUtf8(shown);
            else
                notes_.add(QStringLiteral("τύποι χωρίς αποθηκευμένη τιμή (τα κελιά έμειναν κενά)"));
        } else if (error) {
            notes_.add(QStringLiteral("τιμές σφάλματος (κρατήθηκαν ως κείμενο)"));
            cell.value = fromUtf8(shown);
        } else if (type == "float" || type == "percentage" || type == "currency") {
            if (type != "float")
                notes_.add(QStringLiteral("μορφές αριθμών"));
            // The stored value is used and not the shown text, which is rounded and written in the
            // file's locale: a cell showing "1,5" holds 1.5. The shown text is only the fallback.
            if (const auto number = number_reading::readNumber(value.value_or("")))
                cell.value = *number;
            else
                badValue(cell, shown, QStringLiteral("αριθμοί που δεν διαβάζονται (κρατήθηκε το κείμενό τους)"));
        } else if (type == "date" || type == "time") {
            const auto text = type == "date" ? dateText(dateValue.value_or("")) : timeText(timeValue.value_or(""));
            if (text) {
                notes_.add(QStringLiteral("ημερομηνίες και ώρες (κρατήθηκαν ως κείμενο)"));
                cell.value = *text;
            } else {
                badValue(cell, shown, QStringLiteral("ημερομηνίες ή ώρες που δεν διαβάζονται (κρατήθηκε το κείμενό τους)"));
            }
        } else if (type == "boolean") {
            notes_.add(QStringLiteral("λογικές τιμές (κρατήθηκαν ως 1 και 0)"));
            cell.value = booleanValue.value_or("false") == "true" ? 1.0 : 0.0;
        } else if (type == "string" || !shown.empty()) {
            // A string-value attribute wins over the paragraphs. An empty text leaves the value
            // unset, so the cell counts as empty and its repetitions are not stored for their
            // content.
            const QString text = fromUtf8(stringValue ? *stringValue : shown);
            if (!text.isEmpty())
                cell.value = text;
        }
        if (formula && !type.empty())
            notes_.add(QStringLiteral("τύποι (κρατήθηκαν οι τιμές τους)"));
        cell.hasContent = !std::holds_alternative<std::monostate>(cell.value);
        // Only the note is added here; the value itself is left whole.
        if (cell.hasContent && std::holds_alternative<QString>(cell.value)
            && std::get<QString>(cell.value).size() > kMaxTextLength)
            notes_.add(QStringLiteral("κείμενα μεγαλύτερα από %1 χαρακτήρες").arg(kMaxTextLength));
        return cell;
    }

    // The note is added in any case, but the value is set only when there is text to keep;
    // otherwise the cell stays empty.
    void badValue(OdsCell& cell, const std::string& shown, const QString& note)
    {
        notes_.add(note);
        if (!shown.empty())
            cell.value = fromUtf8(shown);
    }

    // The paragraphs of a cell, one line each; annotations and drawings in the cell
    // are noted and passed over.
    std::string readParagraphs(XmlScanner& x)
    {
        std::string text;
        int paragraphs = 0;
        const int depth = x.depth();
        // Holds a value only between the start and end of a paragraph, so the white space between
        // the elements of a cell is ignored.
        std::optional<ParagraphText> paragraph;
        for (Token t = x.next(); !(t == Token::End && x.depth() < depth) && t != Token::Done; t = x.next()) {
            const std::string_view n = x.name();
            if (t == Token::Start) {
                if (n == "p" || n == "h") {
                    paragraph.emplace();
                } else if (n == "annotation") {
                    notes_.add(QStringLiteral("σχόλια κελιών"));
                    // A comment has paragraphs of its own. Read here, the first of them would
                    // replace the paragraph being collected, and its text would end up in the
                    // cell.
                    x.skipElement();
                } else if (n == "frame" || n == "custom-shape" || n == "rect" || n == "line" || n == "g") {
                    notes_.add(QStringLiteral("γραφήματα και σχέδια"));
                    x.skipElement();
                } else if (n == "s" && paragraph) {
                    paragraph->literal(std::string(blanks(x), ' '));
                } else if (n == "tab" && paragraph) {
                    paragraph->literal("\t");
                } else if (n == "line-break" && paragraph) {
                    paragraph->literal("\n");
                } else if (n == "a") {
                    notes_.add(QStringLiteral("υπερσύνδεσμοι"));
                } else if (n == "span" && x.hasAttribute("style-name")) {
                    notes_.add(QStringLiteral("μορφές μέσα στο κείμενο ενός κελιού"));
                } else if (n == "note") {
                    x.skipElement();
                }
            } else if (t == Token::End && (n == "p" || n == "h") && paragraph) {
                // Finished paragraphs are counted, rather than testing whether the text is empty,
                // so that an empty first paragraph keeps its line: an empty one followed by "a"
                // gives a line break and then "a".
                if (paragraphs++ > 0)
                    text += '\n';
                text += paragraph->finish();
                paragraph.reset();
            } else if (t == Token::Text && paragraph) {
                paragraph->markup(x.text());
            }
        }
        return text;
    }

    // The blanks of a text:s, counted against the file's bound before they are
    // stored: a few bytes of markup each, they could fill memory many times over.
    std::size_t blanks(const XmlScanner& x)
    {
        // One element gives at most 1000 blanks, and one blank when it has no count. The sum runs
        // over the whole file, so 16,000 elements of 1000 just fit and the next blank is refused.
        const long long count = std::min(countOf(x.attribute("c")), 1000LL);
        expandedBlanks_ += count;
        if (expandedBlanks_ > kMaxExpandedBlanks)
            throw PackageError(QStringLiteral("Τα κελιά του αρχείου έχουν περισσότερα από %1 επαναλαμβανόμενα κενά· "
                                              "δεν χωρούν στο βιβλίο εργασίας.")
                                   .arg(kMaxExpandedBlanks));
        return static_cast<std::size_t>(count);
    }

    struct ColumnDefault {
        long long last;
        std::string style;
    };

    OdsStyles& styles_;
    LossNotes& notes_;
    // Built from notes_, so it has to stay declared after it: members are initialised in the order
    // of their declaration.
    SheetNamer namer_{notes_};
    // One budget for all the sheets of the file, so splitting the cells over many tables gains no
    // room.
    CellBudget budget_;
    std::vector<std::unique_ptr<Sheet>> sheets_;
    std::map<long long, ColumnDefault> columnDefaults_;  // by first column; the ranges follow one another
    long long expandedBlanks_ = 0;  // the blanks the text:s of the cells read so far stood for
};

}  // namespace

// The styles are changed as well as read: the automatic styles of content.xml are added to those
// the caller passes in.
OdsContent readContent(const std::string& xml, OdsStyles& styles, LossNotes& notes)
{
    ContentReader content(styles, notes);
    XmlScanner x(xml, "content.xml");
    OdsContent read;
    read.book = content.read(x);
    // Only filled once read() has run, so it is taken afterwards.
    read.originalNames = std::move(content.originalNames);
    return read;
}

}  // namespace workbook::reading
