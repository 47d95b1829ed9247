// Reads .xlsx packages: the workbook, its relationships, shared strings, styles
// and worksheets, each part scanned once from start to end.
//
// Everything the workbook cannot keep is noted as it passes, only where the file
// really holds it (an empty <definedNames/> names no range), so that a file that
// loses nothing can be saved over and any other is saved under a new name.

#include "platform/numbers/number_reading.h"
#include "platform/spreadsheet/workbook_readers.h"
#include "platform/spreadsheet/xml_scanner.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace workbook::reading {
namespace {

using Token = XmlScanner::Token;

// ---------------------------------------------------------------- package paths

// The folder of a part, with its final "/".
std::string folderOf(const std::string& part)
{
    const std::size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

std::string percentDecoded(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            unsigned value = 0;
            const auto [end, error] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
            if (error == std::errc() && end == text.data() + i + 3) {
                out += static_cast<char>(value);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// A relationship's target as a part name: absolute targets ("/xl/worksheets/sheet1.xml",
// as some writers give them) from the package root, others from the source's folder.
std::string resolveTarget(const std::string& sourceFolder, const std::string& rawTarget)
{
    const std::string target = percentDecoded(rawTarget);
    const std::string joined = !target.empty() && target[0] == '/' ? target.substr(1) : sourceFolder + target;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= joined.size()) {
        const std::size_t slash = std::min(joined.find('/', start), joined.size());
        const std::string piece = joined.substr(start, slash - start);
        if (piece == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!piece.empty() && piece != ".") {
            parts.push_back(piece);
        }
        start = slash + 1;
    }
    std::string resolved;
    for (const std::string& piece : parts)
        resolved += (resolved.empty() ? "" : "/") + piece;
    return resolved;
}

struct Relationship {
    std::string type;  // the last segment of the type URI ("worksheet", "officeDocument")
    std::string target;
    bool external = false;
};

// The relationships of a part, by id.
std::map<std::string, Relationship> readRelationships(const ZipReader& zip, const std::string& part)
{
    const std::string folder = folderOf(part);
    const std::string relsName = folder + "_rels/" + part.substr(folder.size()) + ".rels";
    std::map<std::string, Relationship> found;
    const std::string xml = zip.readIfPresent(relsName);
    XmlScanner x(xml, relsName);
    for (Token t = x.next(); t != Token::Done; t = x.next()) {
        if (t != Token::Start || x.name() != "Relationship")
            continue;
        Relationship r;
        const std::string type = x.attribute("Type").value_or("");
        r.type = type.substr(type.rfind('/') + 1);
        r.external = x.attribute("TargetMode").value_or("") == "External";
        r.target = r.external ? x.attribute("Target").value_or("") : resolveTarget(folder, x.attribute("Target").value_or(""));
        found.emplace(x.attribute("Id").value_or(""), std::move(r));
    }
    return found;
}

// ---------------------------------------------------------------- values

bool isTrue(const std::optional<std::string>& value, bool absent = false)
{
    if (!value)
        return absent;
    return *value == "1" || *value == "true" || *value == "on";
}

std::optional<double> numberOf(std::string_view text)
{
    return number_reading::readNumber(text);
}

long long wholeOf(const std::optional<std::string>& text, long long fallback)
{
    if (!text)
        return fallback;
    long long value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    return error == std::errc() && end == text->data() + text->size() ? value : fallback;
}

// Texts in a package escape characters that XML cannot hold as "_xHHHH_", and a
// literal "_x" that would read as such an escape as "_x005F_x...".
QString unescapedText(const std::string& utf8)
{
    QString text = fromUtf8(utf8);
    if (!text.contains(QStringLiteral("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const uint code = text.mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(static_cast<char16_t>(code));
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The text of a string item (<si> or <is>): its <t> and the <t> of its runs, not
// the phonetic guides (<rPh>). Runs with their own format are noted.
QString readStringItem(XmlScanner& x, LossNotes& notes)
{
    std::string text;
    const int item = x.depth();
    bool inText = false;
    for (Token t = x.next(); t != Token::Done; t = x.next()) {
        if (t == Token::End && x.depth() < item)
            break;
        if (t == Token::Start) {
            if (x.name() == "rPh") {
                x.skipElement();
            } else if (x.name() == "rPr") {
                notes.add(QStringLiteral("μορφές μέσα στο κείμενο ενός κελιού"));
                x.skipElement();
            } else if (x.name() == "t") {
                inText = true;
            }
        } else if (t == Token::End && x.name() == "t") {
            inText = false;
        } else if (t == Token::Text && inText) {
            text += x.text();
        }
    }
    return unescapedText(text);
}

// Each string is counted before it is stored: a few bytes of markup each, a small
// part could hold far more of them than memory.
std::vector<QString> readSharedStrings(const std::string& xml, const std::string& part, LossNotes& notes,
                                       std::size_t maxStrings)
{
    std::vector<QString> strings;
    XmlScanner x(xml, part);
    for (Token t = x.next(); t != Token::Done; t = x.next())
        if (t == Token::Start && x.name() == "si") {
            if (strings.size() >= maxStrings)
                throw PackageError(QStringLiteral("Το αρχείο έχει περισσότερα από %1 κείμενα· δεν χωρά στο βιβλίο "
                                                  "εργασίας.")
                                       .arg(maxStrings));
            strings.push_back(readStringItem(x, notes));
        }
    return strings;
}

// ---------------------------------------------------------------- styles

// The default palette of indexed colours (0xRRGGBB); a file may replace it.
constexpr std::array<std::uint32_t, 64> kIndexedColours = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x000000, 0xFFFFFF, 0xFF0000,
    0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080,
    0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080,
    0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99,
    0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699,
    0x969696, 0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

ColourNumber fromRgb(std::uint32_t rgb)
{
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// A colour as the file gives it; resolved once the file's palette is known.
struct ColourSpec {
    enum Kind { None, Automatic, Rgb, Indexed, Theme } kind = None;
    std::uint32_t value = 0;

    static ColourSpec read(const XmlScanner& x)
    {
        ColourSpec c;
        if (const auto rgb = x.attribute("rgb")) {
            std::uint32_t value = 0;
            const std::string_view hex = rgb->size() == 8 ? std::string_view(*rgb).substr(2) : std::string_view(*rgb);
            const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
            if (error == std::errc() && end == hex.data() + hex.size() && hex.size() == 6)
                return {Rgb, value};
        }
        if (const auto indexed = x.attribute("indexed"))
            return {Indexed, static_cast<std::uint32_t>(wholeOf(indexed, 64))};
        if (const auto theme = x.attribute("theme"))
            return {Theme, static_cast<std::uint32_t>(wholeOf(theme, 0))};
        if (isTrue(x.attribute("auto")))
            return {Automatic, 0};
        return c;
    }
};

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
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            i = std::min(code.find('"', i + 1), code.size());
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;  // the next character stands for itself
        } else if (c == '[') {
            const std::size_t close = std::min(code.find(']', i + 1), code.size());
            const std::string_view inside = code.substr(i + 1, close - i - 1);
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

class StyleTable {
public:
    void read(const std::string& xml, const std::string& part)
    {
        XmlScanner x(xml, part);
        enum class List { None, Fonts, Fills, Borders, CellXfs, Other } list = List::None;
        for (Token t = x.next(); t != Token::Done; t = x.next()) {
            if (t == Token::End) {
                const std::string_view n = x.name();
                if (n == "fonts" || n == "fills" || n == "borders" || n == "cellXfs" || n == "cellStyleXfs" || n == "dxfs")
                    list = List::None;
                continue;
            }
            if (t != Token::Start)
                continue;
            const std::string_view n = x.name();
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

    template <typename Record>
    static void append(std::vector<Record>& records, Record record, const std::string& part)
    {
        if (records.size() >= kMaxStyleRecords)
            throw PackageError(QStringLiteral("Το μέρος '%1' του αρχείου έχει περισσότερες από %2 μορφές· δεν χωρά "
                                              "στο βιβλίο εργασίας.")
                                   .arg(QString::fromStdString(part))
                                   .arg(kMaxStyleRecords));
        records.push_back(std::move(record));
    }

    // The cell format of an xf; what it cannot keep goes to notes (once per xf).
    CellFormat resolve(long long xfIndex, LossNotes& notes)
    {
        if (xfIndex < 0 || static_cast<std::size_t>(xfIndex) >= xfs_.size())
            return {};
        auto cached = resolved_.find(xfIndex);
        if (cached == resolved_.end()) {
            std::vector<QString> lost;
            const CellFormat format = build(xfs_[static_cast<std::size_t>(xfIndex)], lost);
            cached = resolved_.emplace(xfIndex, std::make_pair(format, lost)).first;
        }
        for (const QString& note : cached->second.second)
            notes.add(note);
        return cached->second.first;
    }

private:
    struct Font {
        bool bold = false, italic = false, decorated = false, script = false;
        ColourSpec colour;
        std::string name;
        double size = 0;
    };
    struct Fill {
        std::string pattern = "none";
        bool gradient = false;
        ColourSpec fg, bg;
    };
    struct Edge {
        std::string style;
        ColourSpec colour;
    };
    struct Border {
        Edge bottom;
        bool others = false;
    };
    struct Xf {
        long long font = 0, fill = 0, border = 0, numberFormat = 0;
        std::string horizontal, vertical;
        bool textLayout = false;  // wrapping, indent, rotation, shrinking
    };

    static bool flag(const XmlScanner& x) { return isTrue(x.attribute("val"), true); }

    static Font readFont(XmlScanner& x)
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
                f.size = numberOf(x.attribute("val").value_or("")).value_or(0);
        }
        return f;
    }

    static Fill readFill(XmlScanner& x)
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

    static Border readBorder(XmlScanner& x)
    {
        Border b;
        const int depth = x.depth();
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
            edge = n == "bottom" ? &b.bottom : &ignored;
            edge->style = style;
            if (n != "bottom" && style != "none")
                b.others = true;
        }
        return b;
    }

    static Xf readXf(XmlScanner& x)
    {
        Xf xf;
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
            xf.textLayout = isTrue(x.attribute("wrapText")) || isTrue(x.attribute("shrinkToFit"))
                || wholeOf(x.attribute("indent"), 0) != 0 || wholeOf(x.attribute("textRotation"), 0) != 0;
        }
        return xf;
    }

    // The colour, or nothing for the automatic colour; themed when it names a colour
    // of the file's theme, which the workbook does not keep.
    std::optional<ColourNumber> colour(const ColourSpec& c, bool& themed) const
    {
        switch (c.kind) {
        case ColourSpec::Rgb: return fromRgb(c.value);
        case ColourSpec::Indexed:
            if (c.value < palette_.size())
                return fromRgb(palette_[c.value]);
            if (c.value < kIndexedColours.size())
                return fromRgb(kIndexedColours[c.value]);
            return std::nullopt;  // 64 and 65: the system's text and window colours
        case ColourSpec::Theme: themed = true; return std::nullopt;
        case ColourSpec::None:
        case ColourSpec::Automatic: return std::nullopt;
        }
        return std::nullopt;
    }

    CellFormat build(const Xf& xf, std::vector<QString>& lost) const
    {
        CellFormat format;
        bool themed = false;
        if (xf.font >= 0 && static_cast<std::size_t>(xf.font) < fonts_.size()) {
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
            if (fill.gradient)
                lost.push_back(QStringLiteral("διαβαθμίσεις χρωμάτων γεμίσματος"));
            else if (fill.pattern == "solid")
                format.fillColour = fill.fg.kind != ColourSpec::None ? colour(fill.fg, themed) : colour(fill.bg, themed);
            else if (fill.pattern != "none")
                lost.push_back(QStringLiteral("μοτίβα γεμίσματος"));
        }
        if (xf.border >= 0 && static_cast<std::size_t>(xf.border) < borders_.size()) {
            const Border& border = borders_[static_cast<std::size_t>(xf.border)];
            if (border.bottom.style != "none" && !border.bottom.style.empty()) {
                format.bottomBorder = true;
                bool borderThemed = false;
                const auto c = colour(border.bottom.colour, borderThemed);
                if (border.bottom.style != "thin" || borderThemed || (c && *c != 0))
                    lost.push_back(QStringLiteral("περιγράμματα άλλα από λεπτό μαύρο κάτω (κρατήθηκε λεπτό μαύρο κάτω)"));
            }
            if (border.others)
                lost.push_back(QStringLiteral("περιγράμματα εκτός από το κάτω"));
        }
        if (xf.numberFormat != 0) {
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
            if (decimals)
                format.decimals = static_cast<std::uint8_t>(*decimals);
            else if (dated)
                lost.push_back(QStringLiteral("ημερομηνίες και ώρες (κρατήθηκαν ως αριθμοί)"));
            else if (custom == numberFormats_.end() || (custom->second != "General" && !custom->second.empty()))
                lost.push_back(QStringLiteral("μορφές αριθμών"));
        }
        if (xf.horizontal == "left")
            format.align = HAlign::Left;
        else if (xf.horizontal == "center")
            format.align = HAlign::Centre;
        else if (xf.horizontal == "right")
            format.align = HAlign::Right;
        else if (!xf.horizontal.empty() && xf.horizontal != "general")
            lost.push_back(QStringLiteral("στοιχίσεις εκτός από αριστερά, κέντρο, δεξιά"));
        if (xf.textLayout || (!xf.vertical.empty() && xf.vertical != "bottom"))
            lost.push_back(QStringLiteral("αναδίπλωση, κάθετη στοίχιση, εσοχή και περιστροφή κειμένου"));
        if (themed)
            lost.push_back(QStringLiteral("χρώματα θέματος"));
        return format;
    }

    std::map<long long, std::string> numberFormats_;
    std::vector<Font> fonts_;
    std::vector<Fill> fills_;
    std::vector<Border> borders_;
    std::vector<Xf> xfs_;
    std::vector<std::uint32_t> palette_;
    std::unordered_map<long long, std::pair<CellFormat, std::vector<QString>>> resolved_;
};

// ---------------------------------------------------------------- worksheets

// Elements of a worksheet whose content the workbook does not keep, by local name.
const std::map<std::string_view, const char16_t*>& sheetElementNotes()
{
    static const std::map<std::string_view, const char16_t*> notes = {
        {"mergeCell", u"συγχωνευμένα κελιά"},
        {"hyperlink", u"υπερσύνδεσμοι"},
        {"autoFilter", u"αυτόματα φίλτρα"},
        {"dataValidation", u"κανόνες επικύρωσης δεδομένων"},
        {"conditionalFormatting", u"μορφοποίηση υπό όρους"},
        {"tablePart", u"πίνακες"},
        {"drawing", u"γραφήματα και σχέδια"},
        {"picture", u"γραφήματα και σχέδια"},
        {"legacyDrawing", u"σχόλια κελιών"},
        {"oleObject", u"ενσωματωμένα αντικείμενα"},
        {"control", u"ενσωματωμένα αντικείμενα"},
        {"sparklineGroup", u"μικρογραφήματα"},
        {"protectedRange", u"προστασία φύλλων"},
        {"tabColor", u"χρώματα καρτελών φύλλων"},
        {"scenario", u"σενάρια"},
    };
    return notes;
}

// The page layout elements of a worksheet, kept as they stand.
bool isPageLayoutElement(std::string_view name)
{
    return name == "pageSetUpPr" || name == "printOptions" || name == "pageMargins" || name == "pageSetup"
        || name == "headerFooter" || name == "rowBreaks" || name == "colBreaks";
}

// A page layout holds a few dozen elements; more are not kept.
constexpr std::size_t kMaxKeptElements = 4096;

// Reads the element the scanner stands on, with what it holds, into kept. Elements
// nested deeper than page layouts nest, and elements past the bound, are passed over
// and noted. Attributes with a prefix of their own (extensions) and namespace
// declarations are not kept: the worksheet written declares its own namespaces.
// The printer driver's settings (pageSetup's r:id) name a part that is not kept.
void readKeptElement(XmlScanner& x, KeptElement& kept, std::size_t& count, int levels, LossNotes& notes)
{
    kept.name = std::string(x.name());
    for (auto& [name, value] : x.attributes()) {
        if (name.find(':') != std::string::npos && XmlScanner::localName(name) == "id")
            notes.add(QStringLiteral("ρυθμίσεις του οδηγού του εκτυπωτή"));
        else if ((name.find(':') == std::string::npos && name != "xmlns") || name.rfind("xml:", 0) == 0)
            kept.attributes.emplace_back(std::move(name), std::move(value));
    }
    const int depth = x.depth();
    for (Token t = x.next(); !(t == Token::End && x.depth() < depth) && t != Token::Done; t = x.next()) {
        if (t == Token::Text) {
            kept.text += x.text();
        } else if (t == Token::Start) {
            if (levels == 0 || ++count > kMaxKeptElements) {
                notes.add(QStringLiteral("ρυθμίσεις εκτύπωσης"));
                x.skipElement();
                continue;
            }
            kept.children.emplace_back();
            readKeptElement(x, kept.children.back(), count, levels - 1, notes);
        }
    }
}

class WorksheetReader {
public:
    WorksheetReader(Sheet& sheet, const std::vector<QString>& strings, StyleTable& styles, LossNotes& notes,
                    CellBudget& budget)
        : sheet_(sheet), strings_(strings), styles_(styles), notes_(notes), budget_(budget)
    {
    }

    void read(const std::string& xml, const std::string& part)
    {
        XmlScanner x(xml, part);
        for (Token t = x.next(); t != Token::Done; t = x.next()) {
            if (t != Token::Start)
                continue;
            const std::string_view n = x.name();
            if (n == "c")
                readCell(x);
            else if (n == "row")
                readRow(x);
            else if (n == "col")
                readColumn(x);
            else if (n == "sheetView" && !viewTaken_)
                readSheetView(x);  // the first window's; others are further windows on the sheet
            else if (n == "sheetFormatPr")
                readFormatDefaults(x);
            else if (n == "pane")
                readPane(x);
            else if (n == "selection")
                readSelection(x);
            else if (isPageLayoutElement(n) && x.depth() == (n == "pageSetUpPr" ? 3 : 2))
                keepPageLayoutElement(x);  // the sheet's own, not a custom view's
            else if (n == "sheetProtection") {
                if (isTrue(x.attribute("sheet")))
                    notes_.add(QStringLiteral("προστασία φύλλων"));
            } else if (const auto note = sheetElementNotes().find(n); note != sheetElementNotes().end())
                notes_.add(QString::fromUtf16(note->second));
        }
        applySelection();
        if (!layout_.elements.empty()) {
            PageLayout layout = sheet_.pageLayout();
            layout.elements = std::move(layout_.elements);
            sheet_.setPageLayout(std::move(layout));
        }
    }

private:
    void keepPageLayoutElement(XmlScanner& x)
    {
        for (const KeptElement& kept : layout_.elements)
            if (kept.name == x.name()) {  // a worksheet has one of each
                x.skipElement();
                return;
            }
        if (++keptElements_ > kMaxKeptElements) {
            notes_.add(QStringLiteral("ρυθμίσεις εκτύπωσης"));
            x.skipElement();
            return;
        }
        layout_.elements.emplace_back();
        readKeptElement(x, layout_.elements.back(), keptElements_, 2, notes_);
    }

    void readRow(const XmlScanner& x)
    {
        row_ = static_cast<int>(std::clamp<long long>(wholeOf(x.attribute("r"), row_ + 1LL), 0, kMaxRows + 1));
        col_ = 0;
        if (isTrue(x.attribute("hidden")))
            notes_.add(QStringLiteral("κρυφές γραμμές"));
        if (isTrue(x.attribute("customHeight")))
            notes_.add(QStringLiteral("ύψη γραμμών"));
        if (isTrue(x.attribute("customFormat")) && wholeOf(x.attribute("s"), 0) != 0)
            notes_.add(QStringLiteral("μορφές ολόκληρων γραμμών ή στηλών"));
        if (wholeOf(x.attribute("outlineLevel"), 0) != 0)
            notes_.add(QStringLiteral("ομαδοποιήσεις γραμμών ή στηλών"));
    }

    void readColumn(const XmlScanner& x)
    {
        const long long first = std::clamp<long long>(wholeOf(x.attribute("min"), 1), 1, kMaxCols + 1LL);
        const long long last = std::min<long long>(kMaxCols, wholeOf(x.attribute("max"), first));
        if (isTrue(x.attribute("hidden")))
            notes_.add(QStringLiteral("κρυφές στήλες"));
        if (wholeOf(x.attribute("style"), 0) != 0)
            notes_.add(QStringLiteral("μορφές ολόκληρων γραμμών ή στηλών"));
        if (wholeOf(x.attribute("outlineLevel"), 0) != 0)
            notes_.add(QStringLiteral("ομαδοποιήσεις γραμμών ή στηλών"));
        const auto width = numberOf(x.attribute("width").value_or(""));
        if (!width || *width < 0)
            return;
        // The file's width counts the cell's padding of 5 pixels at 7 pixels per character.
        sheet_.setColumnWidths(static_cast<int>(first), static_cast<int>(last), charactersForPixels(*width * 7));
    }

    void readSheetView(const XmlScanner& x)
    {
        viewTaken_ = true;
        SheetView view;
        const long long zoom = wholeOf(x.attribute("zoomScale"), 100);
        view.zoom = zoom >= 10 && zoom <= 400 ? static_cast<int>(zoom) : 100;
        view.showGridLines = isTrue(x.attribute("showGridLines"), true);
        view.showZeros = isTrue(x.attribute("showZeros"), true);
        view.rightToLeft = isTrue(x.attribute("rightToLeft"));
        sheet_.setView(view);
        if (isTrue(x.attribute("showFormulas")) || !isTrue(x.attribute("showRowColHeaders"), true)
            || !isTrue(x.attribute("defaultGridColor"), true) || x.attribute("view").value_or("normal") != "normal")
            notes_.add(QStringLiteral("ρυθμίσεις προβολής φύλλων (τύποι, επικεφαλίδες, χρώμα πλέγματος, "
                                      "προβολή σελίδων)"));
    }

    // The width of the columns without one of their own: given, or as many characters
    // as the base width and the cell's padding; the usual base of 8 is the usual width.
    void readFormatDefaults(const XmlScanner& x)
    {
        if (const auto width = numberOf(x.attribute("defaultColWidth").value_or("")); width && *width >= 0) {
            sheet_.setDefaultColumnWidth(charactersForPixels(*width * 7));
        } else if (const auto base = numberOf(x.attribute("baseColWidth").value_or("")); base && *base >= 0 && *base != 8) {
            // 8 characters show as 64 pixels: the base, 3 pixels of margins and the padding.
            sheet_.setDefaultColumnWidth(charactersForPixels(*base * 7 + 8));
        }
        if (isTrue(x.attribute("zeroHeight")))
            notes_.add(QStringLiteral("κρυφές γραμμές"));
    }

    void readPane(const XmlScanner& x)
    {
        activePane_ = x.attribute("activePane").value_or("topLeft");
        if (numberOf(x.attribute("xSplit").value_or("0")).value_or(0) > 0
            || numberOf(x.attribute("ySplit").value_or("0")).value_or(0) > 0)
            notes_.add(QStringLiteral("σταθεροποιημένα ή διαιρεμένα τμήματα"));
    }

    void readSelection(const XmlScanner& x)
    {
        const std::string pane = x.attribute("pane").value_or("topLeft");
        if (selectionTaken_ && pane != activePane_)
            return;
        selectionTaken_ = true;
        active_ = parseA1(x.attribute("activeCell").value_or(""));
        // A selection of several ranges ("A1:A2 C3") keeps the one with the active cell.
        selection_.reset();
        const std::string ranges = x.attribute("sqref").value_or("");
        std::size_t start = 0;
        while (start < ranges.size()) {
            const std::size_t end = std::min(ranges.find(' ', start), ranges.size());
            if (const auto range = parseA1Range(std::string_view(ranges).substr(start, end - start))) {
                if (!selection_ || (active_ && range->contains(active_->row, active_->col)))
                    selection_ = range;
            }
            start = end + 1;
        }
    }

    void applySelection()
    {
        if (selection_) {
            sheet_.select(*selection_);
            if (active_)
                sheet_.setActiveCell(active_->row, active_->col);
        } else if (active_) {
            sheet_.selectCell(active_->row, active_->col);
        }
    }

    void readCell(XmlScanner& x)
    {
        const auto address = x.attribute("r");
        int row = row_, col = col_ + 1;
        if (address) {
            const auto parsed = parseA1(*address);
            if (!parsed) {
                notes_.add(QStringLiteral("κελιά πέρα από τα όρια του φύλλου"));
                x.skipElement();
                return;
            }
            row = parsed->row;
            col = parsed->col;
        }
        row_ = row;
        col_ = std::min(col, kMaxCols + 1);
        const std::string type = x.attribute("t").value_or("n");
        const long long xf = wholeOf(x.attribute("s"), 0);

        std::string valueText;
        bool hasValue = false, hasFormula = false;
        QString inlineText;
        const int depth = x.depth();
        bool inValue = false;
        for (Token t = x.next(); !(t == Token::End && x.depth() < depth) && t != Token::Done; t = x.next()) {
            if (t == Token::Start) {
                if (x.name() == "v") {
                    inValue = true;
                    hasValue = true;
                } else if (x.name() == "f") {
                    hasFormula = true;
                    x.skipElement();
                } else if (x.name() == "is") {
                    inlineText = readStringItem(x, notes_);
                    hasValue = true;
                } else {
                    x.skipElement();
                }
            } else if (t == Token::End && x.name() == "v") {
                inValue = false;
            } else if (t == Token::Text && inValue) {
                valueText += x.text();
            }
        }
        if (row < 1 || row > kMaxRows || col > kMaxCols) {
            notes_.add(QStringLiteral("κελιά πέρα από τα όρια του φύλλου"));
            return;
        }

        CellValue value;
        if (hasFormula && (!hasValue || (valueText.empty() && type != "str" && type != "inlineStr"))) {
            // A formula without a stored result: nothing to show until it is computed.
            notes_.add(QStringLiteral("τύποι χωρίς αποθηκευμένη τιμή (τα κελιά έμειναν κενά)"));
        } else if (hasValue) {
            if (hasFormula)
                notes_.add(QStringLiteral("τύποι (κρατήθηκαν οι τιμές τους)"));
            value = cellValue(type, valueText, inlineText);
        }
        if (const auto* text = std::get_if<QString>(&value); text && text->size() > kMaxTextLength)
            notes_.add(QStringLiteral("κείμενα μεγαλύτερα από %1 χαρακτήρες").arg(kMaxTextLength));
        const CellFormat format = styles_.resolve(xf, notes_);
        if (std::holds_alternative<std::monostate>(value) && format.isDefault())
            return;
        budget_.take();
        if (!std::holds_alternative<std::monostate>(value))
            sheet_.setValue(row, col, std::move(value));
        sheet_.setFormat(row, col, format);
    }

    CellValue cellValue(const std::string& type, const std::string& valueText, const QString& inlineText)
    {
        if (type == "s") {
            const long long index = wholeOf(valueText, -1);
            if (index < 0 || static_cast<std::size_t>(index) >= strings_.size()) {
                notes_.add(QStringLiteral("κελιά με κείμενο που λείπει από το αρχείο"));
                return {};
            }
            return strings_[static_cast<std::size_t>(index)].isEmpty() ? CellValue{}
                                                                         : CellValue{strings_[static_cast<std::size_t>(index)]};
        }
        if (type == "inlineStr")
            return inlineText.isEmpty() ? CellValue{} : CellValue{inlineText};
        if (type == "str")
            return valueText.empty() ? CellValue{} : CellValue{unescapedText(valueText)};
        if (type == "b") {
            notes_.add(QStringLiteral("λογικές τιμές (κρατήθηκαν ως 1 και 0)"));
            return valueText == "1" || valueText == "true" ? 1.0 : 0.0;
        }
        if (type == "e") {
            notes_.add(QStringLiteral("τιμές σφάλματος (κρατήθηκαν ως κείμενο)"));
            return fromUtf8(valueText);
        }
        if (type == "d") {
            notes_.add(QStringLiteral("ημερομηνίες και ώρες (κρατήθηκαν ως κείμενο)"));
            return fromUtf8(valueText);
        }
        if (const auto number = numberOf(valueText))
            return *number;
        if (valueText.empty())
            return {};
        notes_.add(QStringLiteral("αριθμοί που δεν διαβάζονται (κρατήθηκαν ως κείμενο)"));
        return fromUtf8(valueText);
    }

    Sheet& sheet_;
    const std::vector<QString>& strings_;
    StyleTable& styles_;
    LossNotes& notes_;
    CellBudget& budget_;
    int row_ = 0, col_ = 0;
    std::string activePane_ = "topLeft";
    bool viewTaken_ = false;
    bool selectionTaken_ = false;
    std::optional<CellAddress> active_;
    std::optional<CellRange> selection_;
    PageLayout layout_;
    std::size_t keptElements_ = 0;
};

// ---------------------------------------------------------------- workbook

struct SheetEntry {
    QString name;
    std::string target;
    bool kept = true;
};

// The ranges of a print area or print titles ("'Φύλλο 1'!$A$1:$B$2,Φύλλο1!$5:$5")
// without their sheet names ("$A$1:$B$2,$5:$5"); nothing when a range names no sheet
// or a lost one ("#REF!").
std::optional<std::string> rangesWithoutSheet(const std::string& formula)
{
    std::string out;
    bool quoted = false;
    std::size_t pieceStart = 0, bang = std::string::npos;
    for (std::size_t i = 0; i <= formula.size(); ++i) {
        const char c = i < formula.size() ? formula[i] : ',';
        if (c == '\'')
            quoted = !quoted;  // a doubled quote inside a name toggles twice
        else if (!quoted && c == '!')
            bang = i;
        else if (!quoted && c == ',') {
            if (bang == std::string::npos || bang < pieceStart)
                return std::nullopt;
            const std::string range = formula.substr(bang + 1, i - bang - 1);
            if (range.empty() || range.find_first_not_of("$:0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
                    != std::string::npos)
                return std::nullopt;
            out += (out.empty() ? "" : ",") + range;
            pieceStart = i + 1;
        }
    }
    return out;
}

struct WorkbookPart {
    std::vector<SheetEntry> sheets;
    // Print areas and titles by the index of the sheet in the file.
    std::map<long long, std::string> printAreas, printTitles;
    int activeTab = 0;
    std::map<std::string, Relationship> relationships;
};

// The print area and titles of a sheet are kept; other names are noted.
void readDefinedName(XmlScanner& x, WorkbookPart& book, LossNotes& notes)
{
    const std::string name = x.attribute("name").value_or("");
    const long long sheet = wholeOf(x.attribute("localSheetId"), -1);
    std::string formula;
    const int depth = x.depth();
    for (Token t = x.next(); !(t == Token::End && x.depth() < depth) && t != Token::Done; t = x.next())
        if (t == Token::Text)
            formula += x.text();
    auto* kept = name == "_xlnm.Print_Area" ? &book.printAreas : name == "_xlnm.Print_Titles" ? &book.printTitles : nullptr;
    const auto ranges = rangesWithoutSheet(formula);
    if (kept && sheet >= 0 && ranges && !ranges->empty() && kept->size() < kMaxSheets)
        (*kept)[sheet] = *ranges;
    else
        notes.add(QStringLiteral("ονομασμένες περιοχές"));
}

WorkbookPart readWorkbookPart(const ZipReader& zip, const std::string& part, LossNotes& notes)
{
    WorkbookPart book;
    book.relationships = readRelationships(zip, part);
    const auto& relationships = book.relationships;
    const std::string xml = zip.read(part);
    XmlScanner x(xml, part);
    for (Token t = x.next(); t != Token::Done; t = x.next()) {
        if (t != Token::Start)
            continue;
        const std::string_view n = x.name();
        if (n == "sheet") {
            SheetEntry entry;
            entry.name = fromUtf8(x.attribute("name").value_or(""));
            const std::string state = x.attribute("state").value_or("visible");
            if (state == "hidden" || state == "veryHidden")
                notes.add(QStringLiteral("κρυφά φύλλα"));
            const auto relation = relationships.find(x.attribute("r:id").value_or(x.attribute("id").value_or("")));
            if (relation != relationships.end() && relation->second.type == "worksheet" && !relation->second.external) {
                entry.target = relation->second.target;
            } else {
                entry.kept = false;
                notes.add(QStringLiteral("φύλλα γραφημάτων, διαλόγων ή μακροεντολών"));
            }
            book.sheets.push_back(std::move(entry));
        } else if (n == "workbookView") {
            book.activeTab = static_cast<int>(wholeOf(x.attribute("activeTab"), 0));
        } else if (n == "definedName") {
            readDefinedName(x, book, notes);
        } else if (n == "workbookProtection") {
            if (isTrue(x.attribute("lockStructure")) || isTrue(x.attribute("lockWindows"))
                || isTrue(x.attribute("lockRevision")))
                notes.add(QStringLiteral("προστασία του βιβλίου εργασίας"));
        } else if (n == "externalReference") {
            notes.add(QStringLiteral("σύνδεσμοι σε άλλα αρχεία"));
        }
    }
    return book;
}

// The workbook part named by the package's relationships ("xl/workbook.xml" in
// most files).
std::string workbookPartName(const ZipReader& zip)
{
    for (const auto& [id, relation] : readRelationships(zip, ""))
        if (relation.type == "officeDocument" && zip.contains(relation.target))
            return relation.target;
    return "xl/workbook.xml";
}

// Parts of the package that no element of the parts read names.
void noteOtherParts(const ZipReader& zip, LossNotes& notes)
{
    const std::pair<std::string_view, const char16_t*> kinds[] = {
        {"charts/", u"γραφήματα και σχέδια"},   {"drawings/drawing", u"γραφήματα και σχέδια"},
        {"comments", u"σχόλια κελιών"},         {"threadedComments/", u"σχόλια κελιών"},
        {"pivotTables/", u"συγκεντρωτικοί πίνακες"}, {"vbaProject", u"μακροεντολές"},
        {"externalLinks/", u"σύνδεσμοι σε άλλα αρχεία"}, {"embeddings/", u"ενσωματωμένα αντικείμενα"},
        {"slicers/", u"αυτόματα φίλτρα"},
    };
    for (const std::string& name : zip.names())
        for (const auto& [mark, note] : kinds)
            if (name.find(mark) != std::string::npos)
                notes.add(QString::fromUtf16(note));
}

// Whether a part of custom properties lists any. Some writers always write the part,
// empty; a part that cannot be read counts as one with properties, which are lost.
bool listsCustomProperties(const ZipReader& zip, const std::string& part)
{
    try {
        const std::string xml = zip.read(part);
        XmlScanner x(xml, part);
        for (Token t = x.next(); t != Token::Done; t = x.next())
            if (t == Token::Start && x.name() == "property")
                return true;
        return false;
    } catch (const PackageError&) {
        return true;
    }
}

// Custom properties are noted where the package has some. Read after the sheets,
// so that what this part takes of the package's bounds never refuses a sheet.
void noteCustomProperties(const ZipReader& zip, LossNotes& notes)
{
    for (const std::string& name : zip.names())
        if (name.find("docProps/custom") != std::string::npos && listsCustomProperties(zip, name)) {
            notes.add(QStringLiteral("προσαρμοσμένες ιδιότητες του εγγράφου"));
            return;
        }
}

// The document's title, author and the like from the package's core properties.
// The dates, the last author, the revision and the language are the saving
// program's own bookkeeping; other properties are noted.
DocumentProperties readCoreProperties(const ZipReader& zip, LossNotes& notes)
{
    DocumentProperties properties;
    std::string part;
    for (const auto& [id, relation] : readRelationships(zip, ""))
        if (relation.type == "core-properties" && !relation.external && zip.contains(relation.target))
            part = relation.target;
    if (part.empty())
        return properties;
    const std::pair<std::string_view, QString DocumentProperties::*> kept[] = {
        {"title", &DocumentProperties::title},       {"subject", &DocumentProperties::subject},
        {"creator", &DocumentProperties::author},    {"keywords", &DocumentProperties::keywords},
        {"description", &DocumentProperties::comments}, {"category", &DocumentProperties::category},
    };
    const std::string xml = zip.read(part);
    XmlScanner x(xml, part);
    for (Token t = x.next(); t != Token::Done; t = x.next()) {
        if (t != Token::Start || x.depth() != 2)
            continue;
        const std::string name(x.name());
        const std::string text = x.elementText();
        const auto found = std::find_if(std::begin(kept), std::end(kept), [&](const auto& k) { return k.first == name; });
        if (found != std::end(kept))
            properties.*(found->second) = fromUtf8(text);
        else if (!text.empty() && name != "created" && name != "modified" && name != "lastModifiedBy"
                 && name != "revision" && name != "lastPrinted" && name != "language")
            notes.add(QStringLiteral("ιδιότητες του εγγράφου εκτός από τίτλο, θέμα, συντάκτη, λέξεις-κλειδιά, "
                                     "σχόλια και κατηγορία"));
    }
    return properties;
}

}  // namespace

std::unique_ptr<Workbook> readXlsx(const QByteArray& bytes, LossNotes& notes, const FileLimits& limits)
{
    const ZipReader zip(bytes, limits.package());
    const std::string bookPart = workbookPartName(zip);
    const WorkbookPart part = readWorkbookPart(zip, bookPart, notes);
    noteOtherParts(zip, notes);

    // One shared strings part and one styles part, the first of each the workbook
    // names: a file naming them again gains nothing by reading them again.
    std::vector<QString> strings;
    StyleTable styles;
    bool stringsRead = false, stylesRead = false;
    for (const auto& [id, relation] : part.relationships) {
        if (relation.external)
            continue;
        if (relation.type == "sharedStrings" && !std::exchange(stringsRead, true))
            strings = readSharedStrings(zip.readIfPresent(relation.target), relation.target, notes, limits.cells);
        else if (relation.type == "styles" && !std::exchange(stylesRead, true))
            styles.read(zip.readIfPresent(relation.target), relation.target);
    }

    SheetNamer namer(notes);
    std::vector<const SheetEntry*> kept;
    int active = 0;
    for (std::size_t i = 0; i < part.sheets.size(); ++i) {
        if (!part.sheets[i].kept)
            continue;
        if (static_cast<int>(i) == part.activeTab)
            active = static_cast<int>(kept.size());
        kept.push_back(&part.sheets[i]);
        namer.name(part.sheets[i].name);
    }
    auto book = std::make_unique<Workbook>(namer.names());
    CellBudget budget(limits.cells);
    // A worksheet part is read for the first sheet that names it only: a small file
    // whose thousands of sheets all name one large part would otherwise be read
    // thousands of times. Programs write one part per sheet.
    std::unordered_set<std::string> read;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (!zip.contains(kept[i]->target)) {
            notes.add(QStringLiteral("φύλλα που λείπουν από το αρχείο"));
            continue;
        }
        if (!read.insert(kept[i]->target).second) {
            notes.add(QStringLiteral("φύλλα που δείχνουν το περιεχόμενο άλλου φύλλου"));
            continue;
        }
        WorksheetReader reader(book->sheet(static_cast<int>(i)), strings, styles, notes, budget);
        reader.read(zip.read(kept[i]->target, limits.worksheetPartBytes()), kept[i]->target);
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const long long inFile = kept[i] - part.sheets.data();
        PageLayout layout = book->sheet(static_cast<int>(i)).pageLayout();
        if (const auto area = part.printAreas.find(inFile); area != part.printAreas.end())
            layout.printArea = area->second;
        if (const auto titles = part.printTitles.find(inFile); titles != part.printTitles.end())
            layout.printTitles = titles->second;
        book->sheet(static_cast<int>(i)).setPageLayout(std::move(layout));
    }
    book->activate(std::clamp(active, 0, book->sheetCount() - 1));
    book->setProperties(readCoreProperties(zip, notes));
    noteCustomProperties(zip, notes);
    return book;
}

}  // namespace workbook::reading
