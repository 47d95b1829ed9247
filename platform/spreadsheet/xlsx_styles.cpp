// Reads the styles part of an .xlsx package and resolves its cell formats.

#include "platform/spreadsheet/xlsx_styles.h"

#include "platform/numbers/number_reading.h"
#include "platform/spreadsheet/xlsx_values.h"
#include "platform/spreadsheet/xml_scanner.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <system_error>

namespace workbook::reading {
namespace {

using Token = XmlScanner::Token;

// The default palette of indexed colours (0xRRGGBB); a file may replace it.
constexpr std::array<std::uint32_t, 64> kIndexedColours = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x000000, 0xFFFFFF, 0xFF0000,
    0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080,
    0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080,
    0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99,
    0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699,
    0x969696, 0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// The built-in number formats that show a number as a date or a time (the days
// since the workbook's start date): 14 to 22 and 45 to 47, and the dates of East
// Asian locales (27 to 36, 50 to 58).
bool isBuiltInDateFormat(long long id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// A format code that shows a date or a time: a year, month, day, hour, minute or
// second outside quoted text, escaped characters and [colour], [condition] or
// [$locale] sections ("[h]", "[mm]" and "[ss]" are elapsed times).
bool isDateFormatCode(std::string_view code)
{
    // Looks for the first date letter that is not hidden by quoting, escaping or brackets. In
    // [Red]0.00"days" the bracket and the quoted word are skipped and the rest holds no such
    // letter, so the answer is false; in yyyy-mm the first y settles it.
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            // A quote that is never closed runs to the end of the code: find gives npos, min turns
            // it into the size, and the loop ends without wrapping around.
            i = std::min(code.find('"', i + 1), code.size());
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;  // the next character stands for itself
        } else if (c == '[') {
            const std::size_t close = std::min(code.find(']', i + 1), code.size());
            const std::string_view inside = code.substr(i + 1, close - i - 1);
            // Elapsed times repeat a single letter, so "hh" passes, while "Red" fails because its
            // letters differ. A bracket that fails is skipped whole, which keeps the d of "Red"
            // from counting as a day.
            if (!inside.empty() && inside.find_first_not_of(inside[0]) == std::string_view::npos
                && std::string_view("hHmMsS").find(inside[0]) != std::string_view::npos)
                return true;
            i = close;
        } else if (std::string_view("yYdDhHmMsS").find(c) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Tries the attributes in a fixed order, rgb, indexed, theme, auto, and the first usable one wins.
// The kind stays None when there is none, which build() uses to tell a fill colour that was not
// given from an automatic one.
ColourSpec ColourSpec::read(const XmlScanner& x)
{
    ColourSpec c;
    if (const auto rgb = x.attribute("rgb")) {
        std::uint32_t value = 0;
        // Eight digits carry the alpha in front, which is dropped: "FF336699" becomes 336699. What
        // remains must be six hex digits read to the last one, or the value is passed over and the
        // next attribute is tried.
        const std::string_view hex = rgb->size() == 8 ? std::string_view(*rgb).substr(2) : std::string_view(*rgb);
        const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
        if (error == std::errc() && end == hex.data() + hex.size() && hex.size() == 6)
            return {Rgb, value};
    }
    // An index that is no number becomes 64, which lies past both the file's palette and the
    // default one, so colour() gives no colour for it.
    if (const auto indexed = x.attribute("indexed"))
        return {Indexed, static_cast<std::uint32_t>(wholeOf(indexed, 64))};
    if (const auto theme = x.attribute("theme"))
        return {Theme, static_cast<std::uint32_t>(wholeOf(theme, 0))};
    if (isTrue(x.attribute("auto")))
        return {Automatic, 0};
    return c;
}

// Shared by the four record lists, with the limit checked before the record is stored. The
// template is defined in this unit because read(), its one caller, is here too.
template <typename Record>
void StyleTable::append(std::vector<Record>& records, Record record, const std::string& part)
{
    if (records.size() >= kMaxStyleRecords)
        throw PackageError(QStringLiteral("Το μέρος '%1' του αρχείου έχει περισσότερες από %2 μορφές· δεν χωρά "
                                          "στο βιβλίο εργασίας.")
                               .arg(QString::fromStdString(part))
                               .arg(kMaxStyleRecords));
    records.push_back(std::move(record));
}

// Fills the lists that resolve() looks up by position, so a part has to be read before its formats
// are resolved. Another call would append to the same lists, and formats already resolved would
// stay as they were cached.
void StyleTable::read(const std::string& xml, const std::string& part)
{
    XmlScanner x(xml, part);
    // The element names alone are ambiguous: <dxfs> holds fonts, fills and borders of its own, and
    // <cellStyleXfs> holds <xf> elements. Remembering the open list keeps those out, since one
    // extra record would shift the position of each record after it and cells would get the wrong
    // format.
    enum class List { None, Fonts, Fills, Borders, CellXfs, Other } list = List::None;
    for (Token t = x.next(); t != Token::Done; t = x.next()) {
        if (t == Token::End) {
            const std::string_view n = x.name();
            // The read functions below consume the end of their own record, so the ends that
            // matter here are those of the lists.
            if (n == "fonts" || n == "fills" || n == "borders" || n == "cellXfs" || n == "cellStyleXfs" || n == "dxfs")
                list = List::None;
            continue;
        }
        if (t != Token::Start)
            continue;
        const std::string_view n = x.name();
        // Number formats are keyed by id, not by position, and a later one with the same id
        // replaces the earlier. Once the map is full, further ones are left out without an error,
        // unlike the lists that go through append().
        if (n == "numFmt" && numberFormats_.size() < kMaxStyleRecords)
            numberFormats_[wholeOf(x.attribute("numFmtId"), -1)] = x.attribute("formatCode").value_or("");
        else if (n == "fonts")
            list = List::Fonts;
        else if (n == "fills")
            list = List::Fills;
        else if (n == "borders")
            list = List::Borders;
        else if (n == "cellXfs")
            list = List::CellXfs;
        else if (n == "cellStyleXfs" || n == "dxfs")
            list = List::Other;
        else if (n == "font" && list == List::Fonts)
            append(fonts_, readFont(x), part);
        else if (n == "fill" && list == List::Fills)
            append(fills_, readFill(x), part);
        else if (n == "border" && list == List::Borders)
            append(borders_, readBorder(x), part);
        else if (n == "xf" && list == List::CellXfs)
            append(xfs_, readXf(x), part);
        else if (n == "rgbColor" && palette_.size() < kIndexedColours.size())
            palette_.push_back(ColourSpec::read(x).value);
    }
}

CellFormat StyleTable::resolve(long long xfIndex, LossNotes& notes)
{
    // An index outside the table gives the default format and no notes.
    if (xfIndex < 0 || static_cast<std::size_t>(xfIndex) >= xfs_.size())
        return {};
    // Many cells share one xf, so each is built on first use and kept together with the list of
    // what it loses.
    auto cached = resolved_.find(xfIndex);
    if (cached == resolved_.end()) {
        std::vector<QString> lost;
        const CellFormat format = build(xfs_[static_cast<std::size_t>(xfIndex)], lost);
        cached = resolved_.emplace(xfIndex, std::make_pair(format, lost)).first;
    }
    // The notes are passed on for a cached format too, so a call with a different LossNotes still
    // receives them.
    for (const QString& note : cached->second.second)
        notes.add(note);
    return cached->second.first;
}

// An element without val switches its property on: <b/> is bold, <b val="0"/> is not.
bool StyleTable::flag(const XmlScanner& x)
{
    return isTrue(x.attribute("val"), true);
}

// Expects the scanner on the start of the <font> and leaves it on that element's end, as the
// readers of fills and borders do. Underline and strikethrough share one flag and are joined with
// "or", so a <strike val="0"/> after a <u/> does not clear it. A size that cannot be read becomes
// 0, which build() takes as no size given.
StyleTable::Font StyleTable::readFont(XmlScanner& x)
{
    Font f;
    const int depth = x.depth();
    for (Token t = x.next(); !(t == Token::End && x.depth() < depth) && t != Token::Done; t = x.next()) {
        if (t != Token::Start)
            continue;
        const std::string_view n = x.name();
        if (n == "b")
            f.bold = flag(x);
        else if (n == "i")
            f.italic = flag(x);
        else if (n == "u")
            f.decorated = f.decorated || x.attribute("val").value_or("single") != "none";
        else if (n == "strike")
            f.decorated = f.decorated || flag(x);
        else if (n == "vertAlign")
            f.script = x.attribute("val").value_or("baseline") != "baseline";
        else if (n == "color")
            f.colour = ColourSpec::read(x);
        else if (n == "name")
            f.name = x.attribute("val").value_or("");
        else if (n == "sz")
            f.size = number_reading::readNumber(x.attribute("val").value_or("")).value_or(0);
    }
    return f;
}

// Both colours are kept as specs, because which of them fills the cell depends on the pattern and
// is decided in build(). A <patternFill> without a type counts as "none".
StyleTable::Fill StyleTable::readFill(XmlScanner& x)
{
    Fill f;
    const int depth = x.depth();
    for (Token t = x.next(); !(t == Token::End && x.depth() < depth) && t != Token::Done; t = x.next()) {
        if (t != Token::Start)
            continue;
        const std::string_view n = x.name();
        if (n == "patternFill")
            f.pattern = x.attribute("patternType").value_or("none");
        else if (n == "gradientFill")
            f.gradient = true;
        else if (n == "fgColor")
            f.fg = ColourSpec::read(x);
        else if (n == "bgColor")
            f.bg = ColourSpec::read(x);
    }
    return f;
}

StyleTable::Border StyleTable::readBorder(XmlScanner& x)
{
    Border b;
    const int depth = x.depth();
    // A <color> belongs to the edge opened last. Null means no edge has been opened yet, and such
    // a colour is dropped.
    Edge* edge = nullptr;
    Edge ignored;
    for (Token t = x.next(); !(t == Token::End && x.depth() < depth) && t != Token::Done; t = x.next()) {
        if (t != Token::Start)
            continue;
        const std::string_view n = x.name();
        if (n == "color") {
            if (edge)
                edge->colour = ColourSpec::read(x);
            continue;
        }
        const std::string style = x.attribute("style").value_or("none");
        // Edges other than the bottom write to a throwaway record. Without it, the colour of a
        // <top> or <diagonal> that follows the bottom edge would overwrite the bottom's colour.
        edge = n == "bottom" ? &b.bottom : &ignored;
        edge->style = style;
        if (n != "bottom" && style != "none")
            b.others = true;
    }
    return b;
}

StyleTable::Xf StyleTable::readXf(XmlScanner& x)
{
    Xf xf;
    // The ids are attributes of the <xf> itself, so they are taken before next() moves the scanner
    // to its children. A missing or unreadable id becomes 0, the first record of its list or, for
    // numbers, the general format.
    xf.font = wholeOf(x.attribute("fontId"), 0);
    xf.fill = wholeOf(x.attribute("fillId"), 0);
    xf.border = wholeOf(x.attribute("borderId"), 0);
    xf.numberFormat = wholeOf(x.attribute("numFmtId"), 0);
    const int depth = x.depth();
    for (Token t = x.next(); !(t == Token::End && x.depth() < depth) && t != Token::Done; t = x.next()) {
        if (t != Token::Start || x.name() != "alignment")
            continue;
        xf.horizontal = x.attribute("horizontal").value_or("");
        xf.vertical = x.attribute("vertical").value_or("");
        // One flag is enough for these four because they share a single note. An indent or
        // rotation of 0 is the default and does not set it.
        xf.textLayout = isTrue(x.attribute("wrapText")) || isTrue(x.attribute("shrinkToFit"))
            || wholeOf(x.attribute("indent"), 0) != 0 || wholeOf(x.attribute("textRotation"), 0) != 0;
    }
    return xf;
}

// Sets themed but never clears it, so a caller can pass one flag through several calls and learn
// whether any of them met a theme colour.
std::optional<ColourNumber> StyleTable::colour(const ColourSpec& c, bool& themed) const
{
    switch (c.kind) {
    case ColourSpec::Rgb: return colourFromRgb(c.value);
    case ColourSpec::Indexed:
        // The file's palette takes precedence entry by entry. If it lists 10 colours, index 9
        // comes from the file and index 10 from the default palette.
        if (c.value < palette_.size())
            return colourFromRgb(palette_[c.value]);
        if (c.value < kIndexedColours.size())
            return colourFromRgb(kIndexedColours[c.value]);
        return std::nullopt;  // 64 and 65: the system's text and window colours
    case ColourSpec::Theme: themed = true; return std::nullopt;
    case ColourSpec::None:
    case ColourSpec::Automatic: return std::nullopt;
    }
    return std::nullopt;
}

// Losses are collected in a list rather than added to the notes directly, so that resolve() can
// cache them with the format. An id outside its list skips that section and leaves the format's
// defaults.
CellFormat StyleTable::build(const Xf& xf, std::vector<QString>& lost) const
{
    CellFormat format;
    bool themed = false;
    if (xf.font >= 0 && static_cast<std::size_t>(xf.font) < fonts_.size()) {
        // The first font of the file stands for the default one: a font is noted as lost when its
        // name or size differs from that. The range check above also guarantees that the list has
        // a first entry.
        const Font& font = fonts_[static_cast<std::size_t>(xf.font)];
        format.bold = font.bold;
        format.italic = font.italic;
        // The theme's text colour 1 is the automatic colour every default font carries.
        if (!(font.colour.kind == ColourSpec::Theme && font.colour.value == 1))
            format.fontColour = colour(font.colour, themed);
        if (font.decorated)
            lost.push_back(QStringLiteral("υπογραμμίσεις και διακριτές γραμμές γραμμάτων"));
        if (font.script)
            lost.push_back(QStringLiteral("εκθέτες και δείκτες"));
        // A font that names no face or size keeps the default one.
        if ((!font.name.empty() && font.name != fonts_.front().name)
            || (font.size != 0 && font.size != fonts_.front().size))
            lost.push_back(QStringLiteral("γραμματοσειρές και μεγέθη γραμμάτων"));
    }
    if (xf.fill >= 0 && static_cast<std::size_t>(xf.fill) < fills_.size()) {
        const Fill& fill = fills_[static_cast<std::size_t>(xf.fill)];
        // The gradient is tested first because a gradient fill normally leaves the pattern at
        // "none" and would otherwise pass as no fill at all. A solid pattern is painted in its
        // foreground colour; the background colour is used only when no foreground was given.
        if (fill.gradient)
            lost.push_back(QStringLiteral("διαβαθμίσεις χρωμάτων γεμίσματος"));
        else if (fill.pattern == "solid")
            format.fillColour = fill.fg.kind != ColourSpec::None ? colour(fill.fg, themed) : colour(fill.bg, themed);
        else if (fill.pattern != "none")
            lost.push_back(QStringLiteral("μοτίβα γεμίσματος"));
    }
    if (xf.border >= 0 && static_cast<std::size_t>(xf.border) < borders_.size()) {
        const Border& border = borders_[static_cast<std::size_t>(xf.border)];
        // The style is empty when the border has no <bottom> element and "none" when it has one
        // without a style; both mean no line.
        if (border.bottom.style != "none" && !border.bottom.style.empty()) {
            format.bottomBorder = true;
            // A flag of its own keeps a themed border out of the theme colour note at the end,
            // since the border note already covers it.
            bool borderThemed = false;
            const auto c = colour(border.bottom.colour, borderThemed);
            // The workbook keeps one kind of bottom line, so any bottom line sets bottomBorder and
            // the differences are noted. A thin line with an automatic colour or colour 0 passes
            // without a note; a medium one is kept as thin and noted.
            if (border.bottom.style != "thin" || borderThemed || (c && *c != 0))
                lost.push_back(QStringLiteral("περιγράμματα άλλα από λεπτό μαύρο κάτω (κρατήθηκε λεπτό μαύρο κάτω)"));
        }
        if (border.others)
            lost.push_back(QStringLiteral("περιγράμματα εκτός από το κάτω"));
    }
    // Format 0 is the general format and needs neither decimals nor a note.
    if (xf.numberFormat != 0) {
        // A format code defined in the file goes before the built-in meaning of the same id, both
        // for the decimals and for the date test below.
        const auto custom = numberFormats_.find(xf.numberFormat);
        std::optional<int> decimals;
        if (custom != numberFormats_.end())
            decimals = decimalsOfFormatCode(custom->second);
        else
            for (const BuiltInDecimalsFormat& builtIn : kBuiltInDecimalsFormats)
                if (builtIn.id == xf.numberFormat)
                    decimals = builtIn.decimals;
        const bool dated = custom == numberFormats_.end() ? isBuiltInDateFormat(xf.numberFormat)
                                                          : isDateFormatCode(custom->second);
        // The order decides the outcome: a known number of decimals is kept, then a date gets its
        // own note, and whatever is left counts as a lost number format. A custom code that is
        // empty or "General" loses nothing and is not noted.
        if (decimals)
            format.decimals = static_cast<std::uint8_t>(*decimals);
        else if (dated)
            lost.push_back(QStringLiteral("ημερομηνίες και ώρες (κρατήθηκαν ως αριθμοί)"));
        else if (custom == numberFormats_.end() || (custom->second != "General" && !custom->second.empty()))
            lost.push_back(QStringLiteral("μορφές αριθμών"));
    }
    // An absent or "general" alignment keeps the format's default without a note, while a value
    // such as "justify" is noted.
    if (xf.horizontal == "left")
        format.align = HAlign::Left;
    else if (xf.horizontal == "center")
        format.align = HAlign::Centre;
    else if (xf.horizontal == "right")
        format.align = HAlign::Right;
    else if (!xf.horizontal.empty() && xf.horizontal != "general")
        lost.push_back(QStringLiteral("στοιχίσεις εκτός από αριστερά, κέντρο, δεξιά"));
    // Bottom is the default vertical alignment, so naming it loses nothing; "top" or "center"
    // does.
    if (xf.textLayout || (!xf.vertical.empty() && xf.vertical != "bottom"))
        lost.push_back(QStringLiteral("αναδίπλωση, κάθετη στοίχιση, εσοχή και περιστροφή κειμένου"));
    // Font and fill may both have raised the flag, yet the note is added once.
    if (themed)
        lost.push_back(QStringLiteral("χρώματα θέματος"));
    return format;
}

}  // namespace workbook::reading
