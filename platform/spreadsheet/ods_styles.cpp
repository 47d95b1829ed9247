// Reads the styles of an .ods package and resolves its cell formats.

#include "platform/spreadsheet/ods_styles.h"

#include "platform/numbers/number_reading.h"
#include "platform/spreadsheet/ods_values.h"
#include "platform/spreadsheet/xml_scanner.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <system_error>

namespace workbook::reading {
namespace {

using Token = XmlScanner::Token;

// The most styles of the families the sheets use that a file may have, and the
// most bytes their names (and their parents' names) may take: a small file can
// declare far more styles than any sheet uses.
constexpr std::size_t kMaxOdsStyles = 262'144;
constexpr std::size_t kMaxStyleNameBytes = 16u << 20;

// A length ("2.258cm", "0.889in", "64pt") in inches.
std::optional<double> inches(std::string_view length)
{
    const std::pair<std::string_view, double> units[] = {{"cm", 2.54}, {"mm", 25.4}, {"in", 1},
                                                         {"pt", 72},   {"pc", 6},     {"px", 96}};
    for (const auto& [unit, perInch] : units)
        if (length.size() > unit.size() && length.substr(length.size() - unit.size()) == unit)
            if (const auto value = number_reading::readNumber(length.substr(0, length.size() - unit.size())))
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
    return colourFromRgb(rgb);
}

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
    setFlag(s.rotated, a("rotation-angle"),
            [](std::string_view v) { return !v.empty() && number_reading::readNumber(v).value_or(1) != 0; });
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

}  // namespace

void OdsStyles::read(XmlScanner& x)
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

const std::pair<CellFormat, std::vector<QString>>& OdsStyles::cellFormat(const std::string& name)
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

OdsStyle* OdsStyles::startStyle(const XmlScanner& x, bool isDefault)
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

std::size_t OdsStyles::namesSize(const std::string& key, const OdsStyle& style)
{
    return key.size() + style.parent.size() + (style.dataStyle ? style.dataStyle->size() : 0);
}

void OdsStyles::countNewStyle() const
{
    if (styles_.size() + dataStyles_.size() >= kMaxOdsStyles)
        throw PackageError(QStringLiteral("Το αρχείο έχει περισσότερες από %1 μορφές κελιών, στηλών και γραμμών· "
                                          "δεν χωρά στο βιβλίο εργασίας.")
                               .arg(kMaxOdsStyles));
}

void OdsStyles::countNameBytes(std::size_t bytes)
{
    nameBytes_ += bytes;
    if (nameBytes_ > kMaxStyleNameBytes)
        throw PackageError(QStringLiteral("Τα ονόματα των μορφών του αρχείου ξεπερνούν τα %1 MB· "
                                          "δεν χωρούν στο βιβλίο εργασίας.")
                               .arg(kMaxStyleNameBytes >> 20));
}

void OdsStyles::readDataStyle(XmlScanner& x, std::string_view element)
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

DataStyle OdsStyles::dataStyle(const std::string& name) const
{
    if (const auto found = dataStyles_.find(name); found != dataStyles_.end())
        return found->second;
    return name.empty() || name == kPlainNumberStyle ? DataStyle{DataStyle::Plain} : DataStyle{};
}

const OdsStyle* OdsStyles::find(char family, const std::string& name) const
{
    const auto found = styles_.find(family + name);
    return found == styles_.end() ? nullptr : &found->second;
}

const std::string& OdsStyles::documentCellStyle() const
{
    static const std::string named = kDocumentCellStyle, unnamed = kDefaultStyleName;
    return find('c', named) ? named : unnamed;
}

std::pair<CellFormat, std::vector<QString>> OdsStyles::buildCellFormat(const std::string& name) const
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

}  // namespace workbook::reading
