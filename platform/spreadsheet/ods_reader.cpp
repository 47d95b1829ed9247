// Reads .ods packages: the cell and number styles of styles.xml and content.xml, the
// tables of content.xml, the active sheet, cursors and view settings of settings.xml
// and the document's properties in meta.xml.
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
#include <utility>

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

// The most styles of the families the sheets use that a file may have, and the
// most bytes their names (and their parents' names) may take: a small file can
// declare far more styles than any sheet uses.
constexpr std::size_t kMaxOdsStyles = 262'144;
constexpr std::size_t kMaxStyleNameBytes = 16u << 20;

// A border line as far as the workbook is concerned.
enum class BorderLine : std::uint8_t { Unset, None, ThinBlack, Other };

BorderLine borderLine(std::string_view text)
{
    if (text.empty())
        return BorderLine::Unset;
    if (text == "none")
        return BorderLine::None;
    // "0.06pt solid #000000": a thin continuous black line is what the workbook keeps.
    const bool thin = text.find("solid") != std::string_view::npos && text.find("#000000") != std::string_view::npos
        && inches(text.substr(0, text.find(' '))).value_or(1) <= 1.0 / 72;
    return thin ? BorderLine::ThinBlack : BorderLine::Other;
}

enum class TextAlign : std::uint8_t { Unset, Left, Centre, Right, Other };

TextAlign textAlign(std::string_view text)
{
    if (text == "center")
        return TextAlign::Centre;
    if (text == "end" || text == "right")
        return TextAlign::Right;
    if (text == "start" || text == "left")
        return TextAlign::Left;
    return text.empty() ? TextAlign::Unset : TextAlign::Other;
}

// What one style of a cell, column, row or table sets itself, reduced to what the
// workbook shows, keeps or notes; a property left empty comes from the style's
// parent. Font names and sizes are kept as hashes: they are only compared.
struct OdsStyle {
    std::string parent;
    std::optional<bool> bold, italic, underlined, struckThrough, raised;
    std::optional<std::size_t> fontName, fontSize;
    std::optional<std::optional<ColourNumber>> colour, background;  // inner nothing: no #rrggbb colour
    std::optional<BorderLine> border, borderBottom, borderTop, borderLeft, borderRight, diagonalUp, diagonalDown;
    std::optional<bool> alignedByValue;
    std::optional<TextAlign> align;
    std::optional<bool> verticalAligned, wrapped, shrunk, rotated, indented;
    std::optional<std::string> dataStyle;  // the name of its number format
    std::optional<double> columnWidth;  // inches; NaN when unreadable
    std::optional<bool> fixedRowHeight, hidden, tabColour, rightToLeft;
};

void setFlag(std::optional<bool>& field, const std::optional<std::string>& value, bool (*test)(std::string_view))
{
    if (value)
        field = test(*value);
}

// Reads the properties of a style's *-properties element into the style.
void readStyleProperties(const XmlScanner& x, OdsStyle& s)
{
    const auto a = [&x](const char* key) { return x.attribute(key); };
    const auto hashOf = [](const std::string& text) { return std::hash<std::string>{}(text); };
    const auto lineOf = [](std::optional<BorderLine>& field, const std::optional<std::string>& value) {
        if (value)
            field = borderLine(*value);
    };
    setFlag(s.bold, a("font-weight"), [](std::string_view w) {
        return w == "bold" || (w.size() == 3 && w[0] >= '6' && w[0] <= '9');
    });
    setFlag(s.italic, a("font-style"), [](std::string_view v) { return v == "italic" || v == "oblique"; });
    setFlag(s.underlined, a("text-underline-style"), [](std::string_view v) { return !v.empty() && v != "none"; });
    setFlag(s.struckThrough, a("text-line-through-style"), [](std::string_view v) { return !v.empty() && v != "none"; });
    setFlag(s.raised, a("text-position"), [](std::string_view v) { return !v.empty() && v.substr(0, 2) != "0%" && v != "0"; });
    if (const auto v = a("font-name"))
        s.fontName = hashOf(*v);
    if (const auto v = a("font-size"))
        s.fontSize = hashOf(*v);
    if (const auto v = a("color"))
        s.colour = hexColour(*v);
    if (const auto v = a("background-color"))
        s.background = hexColour(*v);
    lineOf(s.border, a("border"));
    lineOf(s.borderBottom, a("border-bottom"));
    lineOf(s.borderTop, a("border-top"));
    lineOf(s.borderLeft, a("border-left"));
    lineOf(s.borderRight, a("border-right"));
    lineOf(s.diagonalUp, a("diagonal-bl-tr"));
    lineOf(s.diagonalDown, a("diagonal-tl-br"));
    setFlag(s.alignedByValue, a("text-align-source"), [](std::string_view v) { return v == "value-type"; });
    if (const auto v = a("text-align"))
        s.align = textAlign(*v);
    setFlag(s.verticalAligned, a("vertical-align"),
            [](std::string_view v) { return !v.empty() && v != "automatic" && v != "bottom"; });
    setFlag(s.wrapped, a("wrap-option"), [](std::string_view v) { return v == "wrap"; });
    setFlag(s.shrunk, a("shrink-to-fit"), [](std::string_view v) { return v == "true"; });
    setFlag(s.rotated, a("rotation-angle"), [](std::string_view v) { return !v.empty() && plainNumber(v).value_or(1) != 0; });
    setFlag(s.indented, a("margin-left"), [](std::string_view v) { return !v.empty() && inches(v).value_or(1) != 0; });
    if (const auto v = a("column-width"))
        s.columnWidth = inches(*v).value_or(std::nan(""));
    setFlag(s.fixedRowHeight, a("use-optimal-row-height"), [](std::string_view v) { return v == "false"; });
    setFlag(s.hidden, a("display"), [](std::string_view v) { return v == "false"; });
    setFlag(s.tabColour, a("tab-color"), [](std::string_view v) { return !v.empty(); });
    setFlag(s.rightToLeft, a("writing-mode"), [](std::string_view v) { return v == "rl-tb" || v == "rl"; });
}

// The families of styles the sheets use, by a one-letter code in the keys.
std::optional<char> familyCode(std::string_view family)
{
    if (family == "table-cell")
        return 'c';
    if (family == "table-column")
        return 'o';
    if (family == "table-row")
        return 'r';
    if (family == "table")
        return 't';
    return std::nullopt;
}

// The name under which a family's default style is kept: no style of a file can
// be named so.
constexpr char kDefaultStyleName[] = "\x01" "default";

// The cell style that the office suite gives the cells that name none: its font is
// the document's font, which no cell of the workbook loses.
constexpr char kDocumentCellStyle[] = "Default";

// The number format that the office suite names for the plain number when it does
// not write it out.
constexpr char kPlainNumberStyle[] = "N0";

// A number format (data style) as far as the workbook is concerned: the plain number,
// a fixed count of decimals ("0", "0.000"), or one the workbook does not keep.
struct DataStyle {
    enum Kind : std::uint8_t { Plain, Decimals, Other } kind = Other;
    int decimals = 0;
};

bool isDataStyle(std::string_view element)
{
    return element == "number-style" || element == "currency-style" || element == "percentage-style"
        || element == "date-style" || element == "time-style" || element == "boolean-style" || element == "text-style";
}

// The number element of a number style: fixed decimals when it shows at least one
// integer digit and exactly its decimals (no fewer when they end in zeros), without
// grouping, scaling or a replacement for the decimals; the plain number when it
// names no decimals at all.
DataStyle numberElementStyle(const XmlScanner& x)
{
    const auto places = x.attribute("decimal-places");
    const auto fewestPlaces = x.attribute("min-decimal-places");
    if (x.attribute("min-integer-digits").value_or("") != "1" || x.attribute("grouping").value_or("false") != "false"
        || x.attribute("display-factor").value_or("1") != "1" || x.hasAttribute("decimal-replacement"))
        return {};
    if (!places)
        return fewestPlaces ? DataStyle{} : DataStyle{DataStyle::Plain};
    const auto decimals = digitsWithin(*places, kMaxDecimals);
    if (!decimals || (fewestPlaces && digitsWithin(*fewestPlaces, kMaxDecimals) != decimals))
        return {};
    return {DataStyle::Decimals, static_cast<int>(*decimals)};
}

// A number style (number:number-style) that holds one number element and nothing
// else (no text, colour, condition or exponent) is one the workbook may keep.
DataStyle readNumberStyle(XmlScanner& x)
{
    DataStyle style;
    int elements = 0;
    const int depth = x.depth();
    for (Token t = x.next(); !(t == Token::End && x.depth() < depth) && t != Token::Done; t = x.next())
        if (t == Token::Start && ++elements == 1 && x.name() == "number")
            style = numberElementStyle(x);
    return elements == 1 ? style : DataStyle{};
}

class OdsStyles {
public:
    // Reads the styles of a part: common and automatic cell styles, column, row and
    // table styles. Throws PackageError past the bounds on styles.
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
                current = startStyle(x, n == "default-style");
                currentDepth = x.depth();
            } else if (isDataStyle(n)) {
                readDataStyle(x, n);
                current = nullptr;
            } else if (current && (n == "text-properties" || n == "table-cell-properties" || n == "paragraph-properties"
                                   || n == "table-column-properties" || n == "table-row-properties"
                                   || n == "table-properties")) {
                readStyleProperties(x, *current);
            }
        }
    }

    // A property of a style of a family, following its parents; nothing when none sets it.
    template <typename T>
    std::optional<T> property(const char family, const std::string& name, std::optional<T> OdsStyle::*field) const
    {
        const OdsStyle* style = find(family, name);
        for (int depth = 0; depth < 32 && style; ++depth) {
            if (style->*field)
                return style->*field;
            style = style->parent.empty() ? nullptr : find(family, style->parent);
        }
        return std::nullopt;
    }

    // The cell format of a cell style, and what it cannot keep (once per style).
    const std::pair<CellFormat, std::vector<QString>>& cellFormat(const std::string& name)
    {
        static const std::pair<CellFormat, std::vector<QString>> unstyled;
        const OdsStyle* style = name.empty() ? nullptr : find('c', name);
        if (!style)
            return unstyled;  // no style, or one the file does not have: the default format
        auto found = cellFormats_.find(style);
        if (found == cellFormats_.end())
            found = cellFormats_.emplace(style, buildCellFormat(name)).first;
        return found->second;
    }

private:
    OdsStyle* startStyle(const XmlScanner& x, bool isDefault)
    {
        const auto family = familyCode(x.attribute("family").value_or(""));
        if (!family)
            return nullptr;  // paragraph, text, graphic styles: no sheet shows them
        const std::string name = isDefault ? std::string(kDefaultStyleName) : x.attribute("name").value_or("");
        std::string key = *family + name;
        auto found = styles_.find(key);
        if (found == styles_.end()) {
            countNewStyle();
            found = styles_.emplace(std::move(key), OdsStyle{}).first;
        } else {
            nameBytes_ -= namesSize(found->first, found->second);
            found->second = OdsStyle{};  // a style given again: the last one counts
        }
        OdsStyle& style = found->second;
        const bool inheritsDefault = *family == 'c' && !isDefault;
        style.parent = x.attribute("parent-style-name").value_or(inheritsDefault ? std::string(kDefaultStyleName) : "");
        style.dataStyle = x.attribute("data-style-name");
        countNameBytes(namesSize(found->first, style));
        cellFormats_.clear();  // the styles the formats came from may have changed
        return &style;
    }

    static std::size_t namesSize(const std::string& key, const OdsStyle& style)
    {
        return key.size() + style.parent.size() + (style.dataStyle ? style.dataStyle->size() : 0);
    }

    void countNewStyle() const
    {
        if (styles_.size() + dataStyles_.size() >= kMaxOdsStyles)
            throw PackageError(QStringLiteral("Το αρχείο έχει περισσότερες από %1 μορφές κελιών, στηλών και γραμμών· "
                                              "δεν χωρά στο βιβλίο εργασίας.")
                                   .arg(kMaxOdsStyles));
    }

    void countNameBytes(std::size_t bytes)
    {
        nameBytes_ += bytes;
        if (nameBytes_ > kMaxStyleNameBytes)
            throw PackageError(QStringLiteral("Τα ονόματα των μορφών του αρχείου ξεπερνούν τα %1 MB· "
                                              "δεν χωρούν στο βιβλίο εργασίας.")
                                   .arg(kMaxStyleNameBytes >> 20));
    }

    // A number format of the file, by its name; a format given again replaces the first.
    void readDataStyle(XmlScanner& x, std::string_view element)
    {
        std::string name = x.attribute("name").value_or("");
        DataStyle style;
        if (element == "number-style")
            style = readNumberStyle(x);
        else
            x.skipElement();
        auto found = dataStyles_.find(name);
        if (found == dataStyles_.end()) {
            countNewStyle();
            countNameBytes(name.size());
            found = dataStyles_.emplace(std::move(name), style).first;
        }
        found->second = style;
        cellFormats_.clear();
    }

    // The number format a cell style names: none or the suite's plain number is the
    // plain number; a name the file does not define is a format the workbook cannot show.
    DataStyle dataStyle(const std::string& name) const
    {
        if (const auto found = dataStyles_.find(name); found != dataStyles_.end())
            return found->second;
        return name.empty() || name == kPlainNumberStyle ? DataStyle{DataStyle::Plain} : DataStyle{};
    }

    const OdsStyle* find(char family, const std::string& name) const
    {
        const auto found = styles_.find(family + name);
        return found == styles_.end() ? nullptr : &found->second;
    }

    // The style whose font the document's cells have when they name none.
    const std::string& documentCellStyle() const
    {
        static const std::string named = kDocumentCellStyle, unnamed = kDefaultStyleName;
        return find('c', named) ? named : unnamed;
    }

    std::pair<CellFormat, std::vector<QString>> buildCellFormat(const std::string& name) const
    {
        auto get = [&](auto field) { return property('c', name, field); };
        auto is = [&](std::optional<bool> OdsStyle::*field) { return get(field).value_or(false); };
        CellFormat f;
        std::vector<QString> lost;
        f.bold = is(&OdsStyle::bold);
        f.italic = is(&OdsStyle::italic);
        f.fontColour = get(&OdsStyle::colour).value_or(std::nullopt);
        f.fillColour = get(&OdsStyle::background).value_or(std::nullopt);
        if (is(&OdsStyle::underlined) || is(&OdsStyle::struckThrough))
            lost.push_back(QStringLiteral("υπογραμμίσεις και διακριτές γραμμές γραμμάτων"));
        if (is(&OdsStyle::raised))
            lost.push_back(QStringLiteral("εκθέτες και δείκτες"));
        const std::string& document = documentCellStyle();
        if (get(&OdsStyle::fontName) != property('c', document, &OdsStyle::fontName)
            || get(&OdsStyle::fontSize) != property('c', document, &OdsStyle::fontSize))
            lost.push_back(QStringLiteral("γραμματοσειρές και μεγέθη γραμμάτων"));

        // A side without a line of its own takes the one of all four sides.
        const BorderLine all = get(&OdsStyle::border).value_or(BorderLine::Unset);
        const auto side = [&](std::optional<BorderLine> OdsStyle::*field) {
            const BorderLine line = get(field).value_or(BorderLine::Unset);
            return line == BorderLine::Unset ? all : line;
        };
        const BorderLine bottom = side(&OdsStyle::borderBottom);
        if (bottom == BorderLine::ThinBlack || bottom == BorderLine::Other) {
            f.bottomBorder = true;
            if (bottom == BorderLine::Other)
                lost.push_back(QStringLiteral("περιγράμματα άλλα από λεπτό μαύρο κάτω (κρατήθηκε λεπτό μαύρο κάτω)"));
        }
        const auto drawn = [](BorderLine line) { return line == BorderLine::ThinBlack || line == BorderLine::Other; };
        if (drawn(side(&OdsStyle::borderTop)) || drawn(side(&OdsStyle::borderLeft)) || drawn(side(&OdsStyle::borderRight))
            || drawn(get(&OdsStyle::diagonalUp).value_or(BorderLine::Unset))
            || drawn(get(&OdsStyle::diagonalDown).value_or(BorderLine::Unset)))
            lost.push_back(QStringLiteral("περιγράμματα εκτός από το κάτω"));
        if (!is(&OdsStyle::alignedByValue)) {
            switch (get(&OdsStyle::align).value_or(TextAlign::Unset)) {
            case TextAlign::Centre: f.align = HAlign::Centre; break;
            case TextAlign::Right: f.align = HAlign::Right; break;
            case TextAlign::Left: f.align = HAlign::Left; break;
            case TextAlign::Other: lost.push_back(QStringLiteral("στοιχίσεις εκτός από αριστερά, κέντρο, δεξιά")); break;
            case TextAlign::Unset: break;
            }
        }
        if (is(&OdsStyle::verticalAligned) || is(&OdsStyle::wrapped) || is(&OdsStyle::shrunk) || is(&OdsStyle::rotated)
            || is(&OdsStyle::indented))
            lost.push_back(QStringLiteral("αναδίπλωση, κάθετη στοίχιση, εσοχή και περιστροφή κειμένου"));
        const DataStyle number = dataStyle(get(&OdsStyle::dataStyle).value_or(""));
        if (number.kind == DataStyle::Decimals)
            f.decimals = static_cast<std::uint8_t>(number.decimals);
        else if (number.kind == DataStyle::Other)
            lost.push_back(QStringLiteral("μορφές αριθμών"));
        return {f, lost};
    }

    std::unordered_map<std::string, OdsStyle> styles_;  // by family code and name
    std::unordered_map<std::string, DataStyle> dataStyles_;  // by name
    std::size_t nameBytes_ = 0;
    std::unordered_map<const OdsStyle*, std::pair<CellFormat, std::vector<QString>>> cellFormats_;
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
        return std::make_unique<Workbook>(std::move(sheets_));
    }

    // The names the file gave its sheets, in order, with the names kept.
    std::vector<std::pair<std::string, int>> originalNames;

private:
    // An empty cell whose format looks as the default one does (black text is what
    // the automatic colour shows) is not worth a stored cell nor a note: the office
    // suite gives whole rows and columns such formats.
    static bool showsAsDefault(CellFormat format)
    {
        if (format.fontColour == ColourNumber{0})
            format.fontColour.reset();
        return format.isDefault();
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
        if (styles_.property('t', tableStyle, &OdsStyle::hidden).value_or(false))
            notes_.add(QStringLiteral("κρυφά φύλλα"));
        if (styles_.property('t', tableStyle, &OdsStyle::tabColour).value_or(false))
            notes_.add(QStringLiteral("χρώματα καρτελών φύλλων"));
        SheetView view;
        view.rightToLeft = styles_.property('t', tableStyle, &OdsStyle::rightToLeft).value_or(false);
        sheet.setView(view);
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
        if (const auto width = styles_.property('o', style, &OdsStyle::columnWidth); width && !std::isnan(*width))
            sheet.setColumnWidths(static_cast<int>(first), static_cast<int>(last), charactersForPixels(*width * 96));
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
        if (!content && showsAsDefault(format))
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

// The items of settings.xml the workbook uses, by where they stand: a sheet's own
// (in the first view's entry for the sheet), the first view's, and the document's
// configuration, which files written without a view carry alone.
class OdsSettings {
public:
    explicit OdsSettings(const std::string& xml);

    const std::string& activeTable() const { return valueIn(view_, "ActiveTable"); }
    // The sheet's own item; nothing when the sheet has none.
    std::optional<std::string> sheetItem(const std::string& table, const std::string& name) const
    {
        const auto items = tables_.find(table);
        return items == tables_.end() ? std::nullopt : find(items->second, name);
    }
    // The item as the sheet gives it, else the view, else the document.
    std::optional<std::string> item(const std::string& table, const std::string& name) const
    {
        if (auto own = sheetItem(table, name))
            return own;
        if (auto shown = find(view_, name))
            return shown;
        return find(document_, name);
    }

private:
    using Items = std::map<std::string, std::string>;
    static std::optional<std::string> find(const Items& items, const std::string& name)
    {
        const auto found = items.find(name);
        return found == items.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    static const std::string& valueIn(const Items& items, const std::string& name)
    {
        static const std::string none;
        const auto found = items.find(name);
        return found == items.end() ? none : found->second;
    }
    static bool isUsed(std::string_view item)
    {
        for (const std::string_view used : {"ActiveTable", "CursorPositionX", "CursorPositionY", "ShowGrid",
                                            "ShowZeroValues", "ZoomType", "ZoomValue", "GridColor",
                                            "HasColumnRowHeaders", "ShowPageBreakPreview"})
            if (item == used)
                return true;
        return false;
    }

    Items document_, view_;
    std::map<std::string, Items> tables_;  // by the sheet's name in the file
};

OdsSettings::OdsSettings(const std::string& xml)
{
    // The containers of the items read, each entered at a depth; any other element
    // and what it holds is passed over.
    enum class Scope { Document, ViewSet, Views, View, Tables, Table };
    struct Open {
        Scope scope;
        int depth;
    };
    std::vector<Open> open;  // nested, one of each scope at most: a set opens only outside the others
    bool viewSeen = false;
    Items* tableItems = nullptr;
    XmlScanner x(xml, "settings.xml");
    for (Token t = x.next(); t != Token::Done; t = x.next()) {
        if (t == Token::End && !open.empty() && x.depth() < open.back().depth)
            open.pop_back();
        if (t != Token::Start)
            continue;
        const std::optional<Scope> parent =
            !open.empty() && open.back().depth == x.depth() - 1 ? std::optional(open.back().scope) : std::nullopt;
        const std::string_view n = x.name();
        const std::string name = x.attribute("name").value_or("");
        std::optional<Scope> scope;
        if (n == "config-item" && parent && isUsed(name)) {
            Items* items = parent == Scope::Document ? &document_
                : parent == Scope::View              ? &view_
                : parent == Scope::Table             ? tableItems
                                                     : nullptr;
            if (items)
                (*items)[name] = x.elementText();
        } else if (n == "config-item-set" && open.empty()) {
            if (name == "ooo:configuration-settings")
                scope = Scope::Document;
            else if (name == "ooo:view-settings")
                scope = Scope::ViewSet;
        } else if (n == "config-item-map-indexed" && parent == Scope::ViewSet && name == "Views") {
            scope = Scope::Views;
        } else if (n == "config-item-map-entry" && parent == Scope::Views && !std::exchange(viewSeen, true)) {
            scope = Scope::View;
        } else if (n == "config-item-map-named" && parent == Scope::View && name == "Tables") {
            scope = Scope::Tables;
        } else if (n == "config-item-map-entry" && parent == Scope::Tables) {
            scope = Scope::Table;
            tableItems = &tables_[name];
        }
        if (scope)
            open.push_back({*scope, x.depth()});
    }
}

// The grid colour a sheet has unless the user chose another (light grey).
constexpr char kUsualGridColour[] = "12632256";

// A sheet's cursor and how it is shown, as the file's settings give them; what of
// the view the sheet cannot keep is noted.
void applySettings(const OdsSettings& settings, const std::string& table, Sheet& sheet, LossNotes& notes)
{
    const auto cursorX = digitsWithin(settings.sheetItem(table, "CursorPositionX").value_or(""), kMaxCols - 1);
    const auto cursorY = digitsWithin(settings.sheetItem(table, "CursorPositionY").value_or(""), kMaxRows - 1);
    if (cursorX && cursorY)
        sheet.selectCell(static_cast<int>(*cursorY + 1), static_cast<int>(*cursorX + 1));

    const auto item = [&](const char* name, const char* absent) { return settings.item(table, name).value_or(absent); };
    SheetView view = sheet.view();
    view.showGridLines = item("ShowGrid", "true") != "false";
    view.showZeros = item("ShowZeroValues", "true") != "false";
    const auto zoom = digitsWithin(item("ZoomValue", ""), 400);
    if (item("ZoomType", "0") == "0" && zoom && *zoom >= 10)
        view.zoom = static_cast<int>(*zoom);
    sheet.setView(view);
    if (item("GridColor", kUsualGridColour) != kUsualGridColour || item("HasColumnRowHeaders", "true") == "false"
        || item("ShowPageBreakPreview", "false") == "true")
        notes.add(QStringLiteral("ρυθμίσεις προβολής φύλλων (τύποι, επικεφαλίδες, χρώμα πλέγματος, προβολή σελίδων)"));
}

// The user-defined property under which the office suite keeps an .xlsx file's
// category, the prefix of the others it keeps so, and the one that holds the version
// of the program that wrote such a file.
constexpr std::string_view kCategoryProperty = "OOXMLCorePropertyCategory";
constexpr std::string_view kCorePropertyPrefix = "OOXMLCoreProperty";
constexpr std::string_view kWriterVersionProperty = "AppVersion";

void noteOtherProperties(LossNotes& notes)
{
    notes.add(QStringLiteral("ιδιότητες του εγγράφου εκτός από τίτλο, θέμα, συντάκτη, λέξεις-κλειδιά, "
                             "σχόλια και κατηγορία"));
}

// The document's title, subject, author (its first author; the last one where no
// first is named), keywords (", " between them), comments and category from meta.xml.
// Dates, counts, the generator, the language and the printing are the saving
// program's bookkeeping; other properties are noted.
DocumentProperties readMeta(const std::string& xml, LossNotes& notes)
{
    DocumentProperties properties;
    std::optional<QString> firstAuthor;
    QString lastAuthor;
    XmlScanner x(xml, "meta.xml");
    for (Token t = x.next(); t != Token::Done; t = x.next()) {
        if (t != Token::Start || x.depth() != 3)
            continue;
        const std::string_view n = x.name();
        const std::string userDefined = n == "user-defined" ? x.attribute("name").value_or("") : std::string();
        const QString text = fromUtf8(x.elementText());
        if (n == "title")
            properties.title = text;
        else if (n == "subject")
            properties.subject = text;
        else if (n == "description")
            properties.comments = text;
        else if (n == "initial-creator")
            firstAuthor = text;
        else if (n == "creator")
            lastAuthor = text;
        else if (n == "keyword" && !text.isEmpty())
            properties.keywords += (properties.keywords.isEmpty() ? QString() : QStringLiteral(", ")) + text;
        else if (n == "template" || n == "auto-reload" || n == "hyperlink-behaviour")
            noteOtherProperties(notes);
        else if (n != "user-defined" || userDefined.empty() || userDefined == kWriterVersionProperty)
            continue;
        else if (userDefined == kCategoryProperty)
            properties.category = text;
        else if (userDefined.rfind(kCorePropertyPrefix, 0) == 0)
            noteOtherProperties(notes);
        else
            notes.add(QStringLiteral("προσαρμοσμένες ιδιότητες του εγγράφου"));
    }
    properties.author = firstAuthor.value_or(lastAuthor);
    return properties;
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

    const OdsSettings settings(zip.readIfPresent("settings.xml"));
    for (const auto& [name, index] : content.originalNames) {
        applySettings(settings, name, book->sheet(index), notes);
        if (name == settings.activeTable())
            book->activate(index);
    }
    // The properties are read last and never refuse the file: a part that cannot be
    // read (damaged, or past the package's bounds) is reported as lost.
    try {
        book->setProperties(readMeta(zip.readIfPresent("meta.xml"), notes));
    } catch (const PackageError&) {
        notes.add(QStringLiteral("ιδιότητες του εγγράφου που δεν διαβάζονται"));
    }
    return book;
}

}  // namespace workbook::reading
