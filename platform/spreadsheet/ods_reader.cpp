// Reads .ods packages: the cell styles of styles.xml and content.xml, the tables of
// content.xml and the active sheet and cursor of settings.xml.
//
// Rows and cells repeated by number-rows-repeated and number-columns-repeated load
// every repetition that holds something; repeated empty cells cost nothing, and the
// cell budget bounds what a small file can ask for. Texts keep their line breaks,
// tabs and repeated spaces.

#include "platform/numbers/number_reading.h"
#include "platform/spreadsheet/workbook_readers.h"
#include "platform/spreadsheet/xml_scanner.h"

#include <charconv>
#include <cmath>
#include <map>
#include <unordered_map>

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
    constexpr long long kMaxCount = 1LL << 21;
    if (!text)
        return 1;
    long long value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error == std::errc::result_out_of_range)
        return kMaxCount;
    return error == std::errc() && end == text->data() + text->size() && value >= 1 ? std::min(value, kMaxCount) : 1;
}

std::optional<double> plainNumber(std::string_view text)
{
    return number_reading::readNumber(text);
}

// A length ("2.258cm", "0.889in", "64pt") in inches.
std::optional<double> inches(std::string_view length)
{
    const std::pair<std::string_view, double> units[] = {{"cm", 2.54}, {"mm", 25.4}, {"in", 1},
                                                         {"pt", 72},   {"pc", 6},     {"px", 96}};
    for (const auto& [unit, perInch] : units)
        if (length.size() > unit.size() && length.substr(length.size() - unit.size()) == unit)
            if (const auto value = plainNumber(length.substr(0, length.size() - unit.size())))
                return *value / perInch;
    return std::nullopt;
}

std::optional<ColourNumber> hexColour(std::string_view text)
{
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    std::uint32_t rgb = 0;
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + 7, rgb, 16);
    if (error != std::errc() || end != text.data() + 7)
        return std::nullopt;
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// A whole number of digits only, within [0, limit]; nothing otherwise.
std::optional<long long> digitsWithin(std::string_view text, long long limit)
{
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value <= limit ? std::optional<long long>(value) : std::nullopt;
}

// Seconds with an optional fraction, digits only ("05", "5.25"); no exponent.
std::optional<double> secondsOf(std::string_view text, double limit)
{
    const std::size_t point = text.find('.');
    const auto whole = digitsWithin(text.substr(0, point), static_cast<long long>(limit));
    if (!whole)
        return std::nullopt;
    double fraction = 0;
    if (point != std::string_view::npos) {
        const std::string_view digits = text.substr(point + 1);
        if (digits.empty() || digits.size() > 9 || !digitsWithin(digits, 999999999))
            return std::nullopt;
        fraction = static_cast<double>(*digitsWithin(digits, 999999999)) / std::pow(10.0, static_cast<double>(digits.size()));
    }
    return static_cast<double>(*whole) + fraction;
}

QString twoDigits(long long n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// "2024-03-01" or "2024-03-01T13:45:30.5" as the text the workbook keeps; nothing
// for anything else (a year, month, day or second out of range is a bad value).
std::optional<QString> dateText(std::string_view text)
{
    const std::size_t t = text.find('T');
    const std::string_view date = text.substr(0, t);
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
    if (time.size() < 8 || time[2] != ':' || time[5] != ':')
        return std::nullopt;
    const auto hour = digitsWithin(time.substr(0, 2), 23);
    const auto minute = digitsWithin(time.substr(3, 2), 59);
    const auto second = secondsOf(time.substr(6), 60);
    if (!hour || !minute || !second)
        return std::nullopt;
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
    if (t != 0) {
        if (t == std::string_view::npos || text[t - 1] != 'D')
            return std::nullopt;
        const auto d = digitsWithin(text.substr(0, t - 1), kMaxHours / 24);
        if (!d)
            return std::nullopt;
        days = *d;
    }
    std::string_view rest = t == std::string_view::npos ? std::string_view() : text.substr(t + 1);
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
            const auto v = digitsWithin(digits, kMaxHours * 60);
            if (!v)
                return std::nullopt;
            (unit == 'H' ? hours : minutes) = *v;
        }
        rest.remove_prefix(at + 1);
    }
    if (!rest.empty())
        return std::nullopt;
    const double total = static_cast<double>(days * 24 + hours) * 3600 + static_cast<double>(minutes) * 60 + seconds;
    if (total > static_cast<double>(kMaxHours) * 3600)
        return std::nullopt;
    const auto whole = static_cast<long long>(std::floor(total));
    return QStringLiteral("%1:%2:%3").arg(twoDigits(whole / 3600), twoDigits(whole / 60 % 60), twoDigits(whole % 60));
}

// ---------------------------------------------------------------- styles

// The name under which a family's default style is kept: no style of a file can
// be named so.
constexpr char kDefaultStylePrefix[] = "\x01" "default-";

// The properties of a style that matter here, by their local names, and its parent.
struct OdsStyle {
    std::string parent;
    std::map<std::string, std::string> properties;
};

class OdsStyles {
public:
    // Reads the styles of a part: common and automatic cell styles, column, row and
    // table styles.
    void read(XmlScanner& x)
    {
        // Properties belong to the style they stand in: past its end (a number style's
        // red for negative numbers, say), they belong to no cell style.
        OdsStyle* current = nullptr;
        int currentDepth = 0;
        for (Token t = x.next(); t != Token::Done; t = x.next()) {
            if (t == Token::End && (x.name() == "automatic-styles" || x.name() == "styles"))
                return;
            if (t == Token::End && current && x.depth() < currentDepth)
                current = nullptr;
            if (t != Token::Start)
                continue;
            const std::string_view n = x.name();
            if (n == "style" || n == "default-style") {
                currentDepth = x.depth();
                const std::string family = x.attribute("family").value_or("");
                const std::string name = n == "default-style" ? std::string(kDefaultStylePrefix) + family : x.attribute("name").value_or("");
                current = &styles_[family + "/" + name];
                const bool inheritsDefault = family == "table-cell" && n == "style";
                current->parent = x.attribute("parent-style-name").value_or(inheritsDefault ? std::string(kDefaultStylePrefix) + "table-cell" : "");
                if (const auto data = x.attribute("data-style-name"))
                    current->properties["data-style-name"] = *data;
            } else if (current && (n == "text-properties" || n == "table-cell-properties" || n == "paragraph-properties"
                                   || n == "table-column-properties" || n == "table-row-properties"
                                   || n == "table-properties")) {
                for (const char* key : {"font-weight", "font-style", "color", "text-underline-style",
                                        "text-line-through-style", "font-name", "font-size", "text-position",
                                        "background-color", "border", "border-bottom", "border-top", "border-left",
                                        "border-right", "vertical-align", "wrap-option", "rotation-angle",
                                        "shrink-to-fit", "text-align-source", "diagonal-bl-tr", "diagonal-tl-br",
                                        "text-align", "margin-left", "column-width", "use-optimal-row-height",
                                        "display", "tab-color"})
                    if (const auto value = x.attribute(key))
                        current->properties[key] = *value;
            }
        }
    }

    // A property of a style of a family, following its parents; "" when none has it.
    std::string property(const std::string& family, const std::string& name, const std::string& key) const
    {
        std::string style = name;
        for (int depth = 0; depth < 32 && !style.empty(); ++depth) {
            const auto found = styles_.find(family + "/" + style);
            if (found == styles_.end())
                return {};
            const auto value = found->second.properties.find(key);
            if (value != found->second.properties.end())
                return value->second;
            style = found->second.parent;
        }
        return {};
    }

    // The cell format of a cell style, and what it cannot keep (once per style).
    const std::pair<CellFormat, std::vector<QString>>& cellFormat(const std::string& name)
    {
        auto found = cellFormats_.find(name);
        if (found == cellFormats_.end())
            found = cellFormats_.emplace(name, buildCellFormat(name)).first;
        return found->second;
    }

private:
    std::pair<CellFormat, std::vector<QString>> buildCellFormat(const std::string& name) const
    {
        if (name.empty())
            return {};  // a cell without a style of its own: the default format
        const std::string family = "table-cell";
        auto get = [&](const char* key) { return property(family, name, key); };
        auto defaultOf = [&](const char* key) { return property(family, std::string(kDefaultStylePrefix) + "table-cell", key); };
        CellFormat f;
        std::vector<QString> lost;
        const std::string weight = get("font-weight");
        f.bold = weight == "bold" || (!weight.empty() && weight[0] >= '6' && weight[0] <= '9' && weight.size() == 3);
        const std::string style = get("font-style");
        f.italic = style == "italic" || style == "oblique";
        f.fontColour = hexColour(get("color"));
        f.fillColour = hexColour(get("background-color"));
        for (const char* key : {"text-underline-style", "text-line-through-style"})
            if (const std::string v = get(key); !v.empty() && v != "none")
                lost.push_back(QStringLiteral("υπογραμμίσεις και διακριτές γραμμές γραμμάτων"));
        if (const std::string v = get("text-position"); !v.empty() && v.substr(0, 2) != "0%" && v != "0")
            lost.push_back(QStringLiteral("εκθέτες και δείκτες"));
        if (get("font-name") != defaultOf("font-name") || get("font-size") != defaultOf("font-size"))
            lost.push_back(QStringLiteral("γραμματοσειρές και μεγέθη γραμμάτων"));

        const std::string all = get("border");
        const std::string bottom = get("border-bottom").empty() ? all : get("border-bottom");
        if (!bottom.empty() && bottom != "none") {
            f.bottomBorder = true;
            // "0.06pt solid #000000": a thin continuous black line is what the workbook keeps.
            const bool thin = bottom.find("solid") != std::string::npos && bottom.find("#000000") != std::string::npos
                && inches(bottom.substr(0, bottom.find(' '))).value_or(1) <= 1.0 / 72;
            if (!thin)
                lost.push_back(QStringLiteral("περιγράμματα άλλα από λεπτό μαύρο κάτω (κρατήθηκε λεπτό μαύρο κάτω)"));
        }
        for (const char* key : {"border-top", "border-left", "border-right", "diagonal-bl-tr", "diagonal-tl-br"}) {
            const std::string v = get(key).empty() && key[7] != 'l' && key[0] == 'b' ? all : get(key);
            if (!v.empty() && v != "none")
                lost.push_back(QStringLiteral("περιγράμματα εκτός από το κάτω"));
        }
        if (get("text-align-source") != "value-type") {
            const std::string align = get("text-align");
            if (align == "center")
                f.align = HAlign::Centre;
            else if (align == "end" || align == "right")
                f.align = HAlign::Right;
            else if (align == "start" || align == "left")
                f.align = HAlign::Left;
            else if (!align.empty())
                lost.push_back(QStringLiteral("στοιχίσεις εκτός από αριστερά, κέντρο, δεξιά"));
        }
        const std::string vertical = get("vertical-align");
        const std::string rotation = get("rotation-angle");
        const std::string margin = get("margin-left");
        if ((!vertical.empty() && vertical != "automatic" && vertical != "bottom") || get("wrap-option") == "wrap"
            || get("shrink-to-fit") == "true" || (!rotation.empty() && plainNumber(rotation).value_or(1) != 0)
            || (!margin.empty() && inches(margin).value_or(1) != 0))
            lost.push_back(QStringLiteral("αναδίπλωση, κάθετη στοίχιση, εσοχή και περιστροφή κειμένου"));
        if (const std::string data = get("data-style-name"); !data.empty() && data != "N0")
            lost.push_back(QStringLiteral("μορφές αριθμών"));
        return {f, lost};
    }

    std::unordered_map<std::string, OdsStyle> styles_;  // "family/name"
    std::unordered_map<std::string, std::pair<CellFormat, std::vector<QString>>> cellFormats_;
};

// ---------------------------------------------------------------- cells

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
    void literal(const std::string& text)
    {
        text_ += text;
        collapsibleEnd_ = false;
    }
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

class ContentReader {
public:
    ContentReader(OdsStyles& styles, LossNotes& notes) : styles_(styles), notes_(notes) {}

    std::unique_ptr<Workbook> read(XmlScanner& x)
    {
        for (Token t = x.next(); t != Token::Done; t = x.next()) {
            if (t != Token::Start)
                continue;
            const std::string_view n = x.name();
            if (n == "automatic-styles")
                styles_.read(x);
            else if (n == "table")
                readTable(x);
            else if (n == "named-range" || n == "named-expression")
                notes_.add(QStringLiteral("ονομασμένες περιοχές"));
            else if (n == "database-range") {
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
        auto book = std::make_unique<Workbook>(namer_.names());
        for (std::size_t i = 0; i < sheets_.size(); ++i)
            move(*sheets_[i], book->sheet(static_cast<int>(i)));
        return book;
    }

    // The names the file gave its sheets, in order, with the names kept.
    std::vector<std::pair<std::string, int>> originalNames;

private:
    static void move(const Sheet& from, Sheet& to)
    {
        from.forEachCell([&to](int row, int col, const Cell& cell) {
            if (cell.hasValue())
                to.setValue(row, col, cell.value);
            to.setFormat(row, col, cell.format);
        });
        for (const Sheet::ColumnRun& run : from.columnWidths())
            to.setColumnWidths(run.first, run.last, run.width);
    }

    void readTable(XmlScanner& x)
    {
        const std::string name = x.attribute("name").value_or("");
        originalNames.emplace_back(name, static_cast<int>(sheets_.size()));
        sheets_.push_back(std::make_unique<Sheet>(namer_.name(fromUtf8(name))));
        Sheet& sheet = *sheets_.back();
        if (x.attribute("protected").value_or("false") == "true")
            notes_.add(QStringLiteral("προστασία φύλλων"));
        const std::string tableStyle = x.attribute("style-name").value_or("");
        if (styles_.property("table", tableStyle, "display") == "false")
            notes_.add(QStringLiteral("κρυφά φύλλα"));
        if (!styles_.property("table", tableStyle, "tab-color").empty())
            notes_.add(QStringLiteral("χρώματα καρτελών φύλλων"));
        columnDefaults_.clear();
        long long nextColumn = 1, nextRow = 1;
        const int depth = x.depth();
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
        next += repeat;
        if (first > kMaxCols)
            return;
        const long long last = std::min<long long>(next - 1, kMaxCols);
        if (const auto defaultStyle = x.attribute("default-cell-style-name"))
            columnDefaults_[first] = {last, *defaultStyle};
        const std::string visibility = x.attribute("visibility").value_or("visible");
        if (visibility != "visible")
            notes_.add(QStringLiteral("κρυφές στήλες"));
        const std::string style = x.attribute("style-name").value_or("");
        if (const auto width = inches(styles_.property("table-column", style, "column-width"))) {
            sheet.setColumnWidths(static_cast<int>(first), static_cast<int>(last), charactersForPixels(*width * 96));
        }
    }

    std::string columnDefault(long long col) const
    {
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
        if (styles_.property("table-row", x.attribute("style-name").value_or(""), "use-optimal-row-height") == "false")
            notes_.add(QStringLiteral("ύψη γραμμών"));

        // The row's cells once; its repetitions are copies of them.
        std::vector<std::pair<long long, OdsCell>> cells;
        long long col = 1;
        const int depth = x.depth();
        for (Token t = x.next(); !(t == Token::End && x.depth() < depth) && t != Token::Done; t = x.next()) {
            if (t != Token::Start)
                continue;
            if (x.name() == "table-cell" || x.name() == "covered-table-cell") {
                OdsCell cell = readCell(x);
                if (cell.style.empty())
                    cell.style = rowDefault.empty() ? columnDefault(col) : rowDefault;
                const long long at = col;
                col += cell.repeat;
                cells.emplace_back(at, std::move(cell));
            }
        }
        for (const auto& [firstCol, cell] : cells)
            place(sheet, firstRow, repeat, firstCol, cell);
    }

    void place(Sheet& sheet, long long firstRow, long long rows, long long firstCol, const OdsCell& cell)
    {
        const auto& [format, lost] = styles_.cellFormat(cell.style);
        const bool content = cell.hasContent;
        if (!content && format.isDefault())
            return;
        if (!content && rows * cell.repeat > kLargeRepeat) {
            notes_.add(QStringLiteral("μορφές ολόκληρων γραμμών ή στηλών"));
            return;
        }
        const long long lastRow = firstRow + rows - 1, lastCol = firstCol + cell.repeat - 1;
        if (content && (lastRow > kMaxRows || lastCol > kMaxCols))
            notes_.add(QStringLiteral("κελιά πέρα από τα όρια του φύλλου (δεν φορτώθηκαν)"));
        if (firstRow > kMaxRows || firstCol > kMaxCols)
            return;
        for (const QString& note : lost)
            notes_.add(note);
        const long long rowEnd = std::min<long long>(lastRow, kMaxRows);
        const long long colEnd = std::min<long long>(lastCol, kMaxCols);
        budget_.take(static_cast<std::size_t>((rowEnd - firstRow + 1) * (colEnd - firstCol + 1)));
        for (long long r = firstRow; r <= rowEnd; ++r)
            for (long long c = firstCol; c <= colEnd; ++c) {
                if (content)
                    sheet.setValue(static_cast<int>(r), static_cast<int>(c), cell.value);
                sheet.setFormat(static_cast<int>(r), static_cast<int>(c), format);
            }
    }

    OdsCell readCell(XmlScanner& x)
    {
        OdsCell cell;
        cell.repeat = countOf(x.attribute("number-columns-repeated"));
        cell.style = x.attribute("style-name").value_or("");
        if (countOf(x.attribute("number-columns-spanned")) > 1 || countOf(x.attribute("number-rows-spanned")) > 1)
            notes_.add(QStringLiteral("συγχωνευμένα κελιά"));
        const std::string type = x.attribute("office:value-type").value_or(x.attribute("value-type").value_or(""));
        const bool error = x.attribute("calcext:value-type").value_or("") == "error";
        const bool formula = x.hasAttribute("formula");
        const auto value = x.attribute("office:value");
        const auto dateValue = x.attribute("date-value");
        const auto timeValue = x.attribute("time-value");
        const auto booleanValue = x.attribute("boolean-value");
        const auto stringValue = x.attribute("string-value");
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
            if (const auto number = plainNumber(value.value_or("")))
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
            const QString text = fromUtf8(stringValue ? *stringValue : shown);
            if (!text.isEmpty())
                cell.value = text;
        }
        if (formula && !type.empty())
            notes_.add(QStringLiteral("τύποι (κρατήθηκαν οι τιμές τους)"));
        cell.hasContent = !std::holds_alternative<std::monostate>(cell.value);
        if (cell.hasContent && std::holds_alternative<QString>(cell.value)
            && std::get<QString>(cell.value).size() > kMaxTextLength)
            notes_.add(QStringLiteral("κείμενα μεγαλύτερα από %1 χαρακτήρες").arg(kMaxTextLength));
        return cell;
    }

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
        std::optional<ParagraphText> paragraph;
        for (Token t = x.next(); !(t == Token::End && x.depth() < depth) && t != Token::Done; t = x.next()) {
            const std::string_view n = x.name();
            if (t == Token::Start) {
                if (n == "p" || n == "h") {
                    paragraph.emplace();
                } else if (n == "annotation") {
                    notes_.add(QStringLiteral("σχόλια κελιών"));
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
    SheetNamer namer_{notes_};
    CellBudget budget_;
    std::vector<std::unique_ptr<Sheet>> sheets_;
    std::map<long long, ColumnDefault> columnDefaults_;  // by first column
    long long expandedBlanks_ = 0;  // by first column; columns follow one another
};

// The active sheet and each sheet's cursor, as the file's settings keep them.
struct ViewSettings {
    std::string activeTable;
    std::map<std::string, CellAddress> cursors;
};

ViewSettings readSettings(const std::string& xml)
{
    ViewSettings settings;
    XmlScanner x(xml, "settings.xml");
    std::string table, item;
    int tablesDepth = -1;
    long long cursorX = -1, cursorY = -1;
    for (Token t = x.next(); t != Token::Done; t = x.next()) {
        if (t == Token::Start) {
            const std::string name = x.attribute("name").value_or("");
            if (x.name() == "config-item-map-named" && name == "Tables")
                tablesDepth = x.depth();
            else if (x.name() == "config-item-map-entry" && tablesDepth >= 0 && x.depth() == tablesDepth + 1) {
                table = name;
                cursorX = cursorY = -1;
            } else if (x.name() == "config-item")
                item = name;
        } else if (t == Token::Text) {
            const std::string value = x.text();
            if (item == "ActiveTable" && settings.activeTable.empty())
                settings.activeTable = value;
            else if (!table.empty() && (item == "CursorPositionX" || item == "CursorPositionY"))
                (item == "CursorPositionX" ? cursorX : cursorY) = digitsWithin(value, kMaxRows).value_or(-1);
        } else if (t == Token::End) {
            if (x.name() == "config-item")
                item.clear();
            else if (x.name() == "config-item-map-entry" && !table.empty() && x.depth() == tablesDepth) {
                if (cursorX >= 0 && cursorY >= 0 && cursorX < kMaxCols && cursorY < kMaxRows)
                    settings.cursors[table] = {static_cast<int>(cursorY + 1), static_cast<int>(cursorX + 1)};
                table.clear();
            } else if (x.name() == "config-item-map-named" && x.depth() < tablesDepth)
                tablesDepth = -1;
        }
    }
    return settings;
}

}  // namespace

std::unique_ptr<Workbook> readOds(const QByteArray& bytes, LossNotes& notes)
{
    const ZipReader zip(bytes);
    const std::string mimetype = zip.readIfPresent("mimetype");
    if (!mimetype.empty() && mimetype.find("opendocument.spreadsheet") == std::string::npos)
        throw PackageError(QStringLiteral("Το αρχείο δεν είναι υπολογιστικό φύλλο OpenDocument (.ods)."));
    for (const std::string& name : zip.names())
        if (name.rfind("Basic/", 0) == 0 || name.rfind("Scripts/", 0) == 0) {
            notes.add(QStringLiteral("μακροεντολές"));
            break;
        }

    OdsStyles styles;
    const std::string stylesXml = zip.readIfPresent("styles.xml");
    {
        XmlScanner x(stylesXml, "styles.xml");
        for (Token t = x.next(); t != Token::Done; t = x.next())
            if (t == Token::Start && x.name() == "styles")
                styles.read(x);
    }
    ContentReader content(styles, notes);
    const std::string contentXml = zip.read("content.xml");
    XmlScanner x(contentXml, "content.xml");
    std::unique_ptr<Workbook> book = content.read(x);

    const ViewSettings settings = readSettings(zip.readIfPresent("settings.xml"));
    for (const auto& [name, index] : content.originalNames) {
        Sheet& sheet = book->sheet(index);
        if (const auto cursor = settings.cursors.find(name); cursor != settings.cursors.end())
            sheet.selectCell(cursor->second.row, cursor->second.col);
        if (name == settings.activeTable)
            book->activate(index);
    }
    return book;
}

}  // namespace workbook::reading
