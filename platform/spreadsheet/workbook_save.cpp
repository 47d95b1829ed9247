// Writes a workbook as an .xlsx package of our own making, then puts it in place
// through replaceFileSafely.
//
// Numbers are written with the shortest text that reads back to the same double
// (17 significant digits where needed); the formats the workbook keeps (bold,
// italic, font colour, solid fill, thin bottom border, horizontal alignment) and
// column widths, the active sheet, active cell and selection, each sheet's view
// settings and default column width, and the document's properties go into the
// parts every reader of the format knows. A workbook that the readers would not
// take back (FileLimits) is refused before anything is written.

#include "platform/files/safe_save.h"
#include "platform/spreadsheet/workbook_files.h"
#include "platform/spreadsheet/workbook_readers.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <cmath>
#include <string>
#include <unordered_map>
#include <QHash>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace workbook {
namespace {

constexpr char kMainNamespace[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char kRelationshipsNamespace[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr char kPackageRelationships[] = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr char kXmlHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

std::string utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Text for XML, with the package's escapes for characters XML cannot hold
// ("_x0001_"), for carriage returns, which XML readers turn into line feeds, and
// for a literal "_xHHHH_", which would read as an escape ("_x005F_"). Sheet names
// are read as they stand by every reader: a literal "_xHHHH_" stays as it is there.
enum class Underscores { Escaped, AsTheyStand };
void appendXmlText(std::string& out, const QString& text, Underscores underscores = Underscores::Escaped)
{
    const QByteArray utf8Bytes = text.toUtf8();
    const std::string_view bytes(utf8Bytes.constData(), static_cast<std::size_t>(utf8Bytes.size()));
    auto isHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
    // Bytes that stand as they are go out in runs, up to the next one that needs an escape.
    std::size_t run = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        char escape[16];
        const char* replacement = nullptr;
        switch (c) {
        case '&': replacement = "&amp;"; break;
        case '<': replacement = "&lt;"; break;
        case '>': replacement = "&gt;"; break;
        case '"': replacement = "&quot;"; break;
        case '_':
            if (underscores == Underscores::Escaped && i + 6 < bytes.size() && bytes[i + 1] == 'x' && isHex(bytes[i + 2]) && isHex(bytes[i + 3])
                && isHex(bytes[i + 4]) && isHex(bytes[i + 5]) && bytes[i + 6] == '_')
                replacement = "_x005F_";
            break;
        default:
            if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F) {
                std::snprintf(escape, sizeof escape, "_x%04X_", c);
                replacement = escape;
            }
        }
        if (replacement) {
            out.append(bytes.substr(run, i - run));
            out += replacement;
            run = i + 1;
        }
    }
    out.append(bytes.substr(run));
}

std::string xmlText(const QString& text, Underscores underscores = Underscores::Escaped)
{
    std::string out;
    appendXmlText(out, text, underscores);
    return out;
}

template <typename Number>
void appendNumber(std::string& out, Number value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// The shortest text that reads back as value, as std::to_chars gives it, for
// numbers of 1 or more with up to three decimals (coordinates, heights), found
// by scaling: a quicker way to the same text. Below 2^49 once scaled, such a
// number lies within a sixteenth of its last decimal of the scaled whole number,
// and no other text of as many decimals or fewer reads back as it; the plain form
// is then never longer than the exponent form, except for whole numbers ending in
// 0 ("1e+05"). False, and nothing written, for the numbers this does not cover.
bool appendFewDecimals(std::string& out, double value)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1))
        return false;
    constexpr double kScales[] = {1, 10, 100, 1000};
    for (int decimals = 0; decimals < 4; ++decimals) {
        const double scaled = magnitude * kScales[decimals];
        if (scaled >= 0x1p49)
            return false;
        const double whole = std::round(scaled);
        if (whole / kScales[decimals] != magnitude)
            continue;
        const auto digits = static_cast<std::uint64_t>(whole);
        if (decimals == 0 && digits % 10 == 0)
            return false;
        char text[24];
        const char* end = std::to_chars(text, text + sizeof text, digits).ptr;
        const char* point = end - decimals;
        if (value < 0)
            out += '-';
        out.append(text, static_cast<std::size_t>(point - text));
        if (decimals > 0) {
            out += '.';
            out.append(point, static_cast<std::size_t>(decimals));
        }
        return true;
    }
    return false;
}

void appendNumber(std::string& out, double value)
{
    if (!appendFewDecimals(out, value))
        appendNumber<double>(out, value);
}

// The letters of a column ("A", "AB") at the end of out.
void appendColumnLetters(std::string& out, int col)
{
    char letters[8];
    char* start = letters + sizeof letters;
    for (; col > 0; col = (col - 1) / 26)
        *--start = static_cast<char>('A' + (col - 1) % 26);
    out.append(start, letters + sizeof letters);
}

// A number as std::to_chars gives it (the shortest text that reads back the same).
std::string numberXml(double value)
{
    std::string out;
    appendNumber<double>(out, value);
    return out;
}

std::string cellName(int row, int col)
{
    std::string out;
    appendColumnLetters(out, col);
    appendNumber(out, row);
    return out;
}

std::string argb(ColourNumber colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "FF%02X%02X%02X", colour & 0xFFu, (colour >> 8) & 0xFFu, (colour >> 16) & 0xFFu);
    return text;
}

// The most the writer gives a cell and a row of a worksheet: the longest cell name,
// the highest format number a reader takes (kMaxStyleRecords - 1) and the longest
// number (17 digits, a sign, a point and an exponent); a text is a shared-string
// number, shorter than that. A sheet of n cells then needs at most n cells and n
// rows, or a row per sheet row.
constexpr std::string_view kLongestCell = "<c r=\"XFD1048576\" s=\"65535\"><v>-2.2250738585072014e-308</v></c>";
constexpr std::string_view kLongestRow = "<row r=\"1048576\"></row>";
static_assert(kMaxCols == 16384 && kMaxRows == 1048576 && reading::kMaxStyleRecords - 1 == 65535);
// A sheet's head and tail: the declarations, views, default format and selection
// (a few hundred bytes), a width run per column at most (under 80 bytes each) and
// its page layout as loaded; a page layout larger than its megabyte makes a save
// refused, as the part's size is checked.
constexpr std::uint64_t kSheetFrameBytes = (64 << 10) + std::uint64_t(kMaxCols) * 80 + (1 << 20);

// The styles part: one font, fill and border per distinct kind, one cell format per
// distinct cell format of the workbook (index 0 is the default). Past the formats a
// reader takes, a new format gets none (index 0).
class StyleSheet {
public:
    int indexOf(const CellFormat& format)
    {
        if (format.isDefault())
            return 0;
        if (const auto found = index_.find(format); found != index_.end())
            return found->second;
        if (formats_.size() + 1 >= reading::kMaxStyleRecords)
            return 0;
        formats_.push_back(format);
        const int index = static_cast<int>(formats_.size());
        index_.emplace(format, index);
        return index;
    }

    std::string xml()
    {
        Entries fonts{font(false, false, std::nullopt)};
        Entries fills{"<fill><patternFill patternType=\"none\"/></fill>",
                      "<fill><patternFill patternType=\"gray125\"/></fill>"};
        const std::vector<std::string> borders{
            "<border><left/><right/><top/><bottom/><diagonal/></border>",
            "<border><left/><right/><top/><bottom style=\"thin\"><color auto=\"1\"/></bottom><diagonal/></border>"};
        std::string xfs = "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
        for (const CellFormat& f : formats_) {
            const std::size_t fontId = fonts.add(font(f.bold, f.italic, f.fontColour));
            const std::size_t fillId = f.fillColour ? fills.add("<fill><patternFill patternType=\"solid\"><fgColor rgb=\""
                                                                      + argb(*f.fillColour)
                                                                      + "\"/><bgColor indexed=\"64\"/></patternFill></fill>")
                                                    : 0;
            const int numberFormatId = f.decimals ? numberFormat(*f.decimals) : 0;
            xfs += "<xf numFmtId=\"" + std::to_string(numberFormatId) + "\" fontId=\"" + std::to_string(fontId)
                + "\" fillId=\"" + std::to_string(fillId) + "\" borderId=\"" + (f.bottomBorder ? "1" : "0")
                + "\" xfId=\"0\"";
            xfs += numberFormatId != 0 ? " applyNumberFormat=\"1\"" : "";
            xfs += fontId != 0 ? " applyFont=\"1\"" : "";
            xfs += fillId != 0 ? " applyFill=\"1\"" : "";
            xfs += f.bottomBorder ? " applyBorder=\"1\"" : "";
            const char* align = f.align == HAlign::Left ? "left"
                : f.align == HAlign::Centre             ? "center"
                : f.align == HAlign::Right              ? "right"
                                                        : nullptr;
            if (align)
                xfs += std::string(" applyAlignment=\"1\"><alignment horizontal=\"") + align + "\"/></xf>";
            else
                xfs += "/>";
        }
        std::string out = kXmlHeader;
        out += std::string("<styleSheet xmlns=\"") + kMainNamespace + "\">";
        if (!numberFormats_.empty()) {
            out += "<numFmts count=\"" + std::to_string(numberFormats_.size()) + "\">";
            for (std::size_t i = 0; i < numberFormats_.size(); ++i)
                out += "<numFmt numFmtId=\"" + std::to_string(kFirstCustomNumberFormat + i) + "\" formatCode=\""
                    + reading::decimalsFormatCode(numberFormats_[i]) + "\"/>";
            out += "</numFmts>";
        }
        out += list("fonts", fonts.entries) + list("fills", fills.entries) + list("borders", borders);
        out += "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";
        out += "<cellXfs count=\"" + std::to_string(formats_.size() + 1) + "\">" + xfs + "</cellXfs>";
        out += "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>";
        out += "<dxfs count=\"0\"/><tableStyles count=\"0\"/></styleSheet>";
        return out;
    }

private:
    // The built-in formats need no code; the others are listed in the part from the
    // first number free for a file's own formats.
    static constexpr int kFirstCustomNumberFormat = 164;
    int numberFormat(int decimals)
    {
        for (const reading::BuiltInDecimalsFormat& builtIn : reading::kBuiltInDecimalsFormats)
            if (builtIn.decimals == decimals)
                return builtIn.id;
        std::size_t i = 0;
        while (i < numberFormats_.size() && numberFormats_[i] != decimals)
            ++i;
        if (i == numberFormats_.size())
            numberFormats_.push_back(decimals);
        return kFirstCustomNumberFormat + static_cast<int>(i);
    }

    static std::string font(bool bold, bool italic, std::optional<ColourNumber> colour)
    {
        std::string f = "<font>";
        f += bold ? "<b/>" : "";
        f += italic ? "<i/>" : "";
        f += "<sz val=\"11\"/>";
        if (colour)
            f += "<color rgb=\"" + argb(*colour) + "\"/>";
        return f + "<name val=\"Calibri\"/><family val=\"2\"/></font>";
    }
    static std::string list(const char* name, const std::vector<std::string>& entries)
    {
        std::string out = std::string("<") + name + " count=\"" + std::to_string(entries.size()) + "\">";
        for (const std::string& e : entries)
            out += e;
        return out + "</" + name + ">";
    }

    // A list of distinct entries (fonts, fills), each found in constant time.
    struct Entries {
        std::vector<std::string> entries;
        std::unordered_map<std::string, std::size_t> index;
        Entries(std::initializer_list<std::string> first)
        {
            for (const std::string& entry : first)
                add(entry);
        }
        std::size_t add(const std::string& entry)
        {
            const auto [at, added] = index.emplace(entry, entries.size());
            if (added)
                entries.push_back(entry);
            return at->second;
        }
    };
    struct FormatHash {
        std::size_t operator()(const CellFormat& f) const
        {
            constexpr ColourNumber kNoColour = 1u << 24;  // past every colour number
            return qHashMulti(0, f.bold, f.italic, f.bottomBorder, static_cast<int>(f.align),
                              f.fontColour.value_or(kNoColour), f.fillColour.value_or(kNoColour),
                              f.decimals ? int(*f.decimals) : -1);
        }
    };

    std::vector<CellFormat> formats_;
    std::unordered_map<CellFormat, int, FormatHash> index_;  // into formats_, from 1
    std::vector<int> numberFormats_;  // decimals of the listed formats, by number from 164
};

// A part handed to the zip writer piece by piece (about kPieceBytes each), while its
// text stays within what a reader takes of such a part.
constexpr std::size_t kPieceBytes = 1 << 18;

// Why a write given up (through its cancel flag) wrote nothing.
const QString kWritingGivenUp = QStringLiteral("Η εγγραφή του βιβλίου εργασίας διακόπηκε.");

class BoundedPart {
public:
    BoundedPart(ZipWriter& zip, std::uint64_t bound) : zip_(zip), bound_(bound) {}

    // Hands the piece on and empties it; false, with nothing handed on, once the
    // part's text would go past the bound.
    bool handOn(std::string& piece)
    {
        written_ += piece.size();
        if (written_ > bound_)
            return false;
        zip_.write(piece);
        piece.clear();
        return true;
    }

private:
    ZipWriter& zip_;
    std::uint64_t bound_;
    std::uint64_t written_ = 0;
};

// The texts of the cells, each once, in the order first met. The index is an
// open-addressing table of positions into the list, each with its text's hash
// (8 bytes a slot): a text is hashed once and kept once, its characters shared
// with the cell it came from.
class SharedStrings {
public:
    std::size_t indexOf(const QString& text)
    {
        if ((strings_.size() + 1) * 4 > slots_.size() * 3)
            grow();
        const auto hash = static_cast<std::uint32_t>(qHash(text, QHashSeed::globalSeed()));
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            Slot& slot = slots_[at];
            if (slot.index == kEmpty) {
                slot = {static_cast<std::uint32_t>(strings_.size()), hash};
                strings_.push_back(text);
                return slot.index;
            }
            if (slot.hash == hash && strings_[slot.index] == text)
                return slot.index;
        }
    }

    // The shared-strings part, handed to zip about 256 KB at a time. False, with
    // the part left unfinished, as soon as its text would go past partBytes.
    bool writeTo(ZipWriter& zip, const std::string& name, std::uint64_t partBytes) const
    {
        zip.beginPart(name, packing());
        BoundedPart part(zip, partBytes);
        std::string piece = kXmlHeader;
        piece += std::string("<sst xmlns=\"") + kMainNamespace + "\" count=\"" + std::to_string(strings_.size())
            + "\" uniqueCount=\"" + std::to_string(strings_.size()) + "\">";
        for (const QString& s : strings_) {
            const bool preserve = !s.isEmpty() && (s.front().isSpace() || s.back().isSpace() || s.contains(u'\n'));
            piece += preserve ? "<si><t xml:space=\"preserve\">" : "<si><t>";
            appendXmlText(piece, s);
            piece += "</t></si>";
            if (piece.size() >= kPieceBytes && !part.handOn(piece))
                return false;
        }
        piece += "</sst>";
        if (!part.handOn(piece))
            return false;
        zip.endPart();
        return true;
    }

private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
    struct Slot {
        std::uint32_t index;
        std::uint32_t hash;
    };

    // As a whole part would be packed: fastest from about a megabyte of text on
    // (the characters and some 16 bytes of markup for each).
    ZipWriter::Packing packing() const
    {
        std::size_t estimate = 0;
        for (const QString& s : strings_)
            estimate += static_cast<std::size_t>(s.size()) + 16;
        return estimate >= (1u << 20) ? ZipWriter::Packing::Fastest : ZipWriter::Packing::Smallest;
    }

    void grow()
    {
        std::vector<Slot> old(std::max<std::size_t>(slots_.size() * 2, 1024), Slot{kEmpty, 0});
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.index == kEmpty)
                continue;
            std::size_t at = slot.hash & mask;
            while (slots_[at].index != kEmpty)
                at = (at + 1) & mask;
            slots_[at] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::deque<QString> strings_;  // grows without copying what it holds
};

// The width written for a column: the characters and the cell's padding of 5
// pixels, at 7 pixels per character, as a whole number of pixels (narrow columns
// count 12 pixels per character), so that reading gives back the same pixels.
double fileWidth(double characters)
{
    const double pixels = characters < 1 ? std::round(characters * 12) : std::round(characters * 7 + 5);
    return pixels / 7;
}

// The document's title, author and the like; the elements without text are left out.
std::string corePropertiesXml(const DocumentProperties& properties)
{
    std::string out = std::string(kXmlHeader)
        + "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
          "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
    const std::pair<const char*, const QString*> elements[] = {
        {"dc:title", &properties.title},       {"dc:subject", &properties.subject},
        {"dc:creator", &properties.author},    {"cp:keywords", &properties.keywords},
        {"dc:description", &properties.comments}, {"cp:category", &properties.category},
    };
    for (const auto& [name, text] : elements)
        if (!text->isEmpty())
            out += std::string("<") + name + ">" + xmlText(*text, Underscores::AsTheyStand) + "</" + name + ">";
    return out + "</cp:coreProperties>";
}

std::string utf8Xml(const std::string& text) { return xmlText(QString::fromStdString(text), Underscores::AsTheyStand); }

void appendKept(std::string& out, const KeptElement& element)
{
    out += "<" + element.name;
    for (const auto& [name, value] : element.attributes)
        out += " " + name + "=\"" + utf8Xml(value) + "\"";
    if (element.text.empty() && element.children.empty()) {
        out += "/>";
        return;
    }
    out += ">" + utf8Xml(element.text);
    for (const KeptElement& child : element.children)
        appendKept(out, child);
    out += "</" + element.name + ">";
}

const KeptElement* keptNamed(const PageLayout& layout, std::string_view name)
{
    for (const KeptElement& element : layout.elements)
        if (element.name == name)
            return &element;
    return nullptr;
}

// The page layout a sheet was loaded with, in the order a worksheet lists it; the
// usual margins where it had none.
void appendPageLayout(std::string& out, const PageLayout& layout)
{
    for (const char* name : {"printOptions", "pageMargins", "pageSetup", "headerFooter", "rowBreaks", "colBreaks"}) {
        if (const KeptElement* kept = keptNamed(layout, name))
            appendKept(out, *kept);
        else if (std::string_view(name) == "pageMargins")
            out += "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>";
    }
}

// A worksheet part, handed to the zip writer piece by piece (its head, then rows
// of about 256 KB at a time, its tail last), so that a large sheet's text never
// stands in memory whole. A text too long for a cell, or a bound passed, stops it
// with error() set and the part left unfinished: the package is then dropped whole
// (its open part and deflate stream with the zip writer), as nothing of it has
// reached the disk.
class SheetPart {
public:
    // cellsLeft: what the limits leave for this sheet's cells, less those written.
    // cancel: set from another thread when the file is no longer wanted; looked at
    // with each piece.
    SheetPart(const Sheet& sheet, bool active, StyleSheet& styles, SharedStrings& strings, const FileLimits& limits,
              std::size_t& cellsLeft, const std::atomic<bool>* cancel)
        : sheet_(sheet), active_(active), styles_(styles), strings_(strings), limits_(limits), cellsLeft_(cellsLeft),
          cancel_(cancel)
    {
    }

    void writeTo(ZipWriter& zip, const std::string& name, ZipWriter::Packing packing)
    {
        zip.beginPart(name, packing);
        BoundedPart part(zip, limits_.worksheetPartBytes());
        appendHead();
        if (!writePiece(part))
            return;
        // One walk over the stored cells, row by row: no row is looked up.
        sheet_.forEachCell([&](int row, int col, const Cell& cell) {
            if (cell.isBlank() || !error_.isEmpty())
                return;
            if (row != openRow_) {
                closeRow();
                if (piece_.size() >= kPieceBytes && !writePiece(part))
                    return;
                openRow(row);
            }
            appendCell(row, col, cell);
        });
        if (!error_.isEmpty())
            return;
        closeRow();
        piece_ += "</sheetData>";
        appendPageLayout(piece_, sheet_.pageLayout());
        piece_ += "</worksheet>";
        if (writePiece(part))
            zip.endPart();
    }

    const QString& error() const { return error_; }

private:
    // Hands the piece on while the part stays within what a reader takes; within the
    // cell bound only a page layout larger than any real one goes past it. Past it,
    // nothing is handed on and error() says why.
    bool writePiece(BoundedPart& part)
    {
        if (cancel_ && cancel_->load()) {
            error_ = kWritingGivenUp;
            return false;
        }
        if (!part.handOn(piece_)) {
            error_ = QStringLiteral("Το φύλλο '%1' θα έπιανε στο αρχείο περισσότερα από %2 MB, όσα διαβάζει το "
                                    "πρόγραμμα για ένα φύλλο (οι ρυθμίσεις εκτύπωσής του είναι πολύ μεγάλες).")
                         .arg(sheet_.name())
                         .arg(limits_.worksheetPartBytes() >> 20);
            return false;
        }
        return true;
    }

    void appendHead()
    {
        std::string& out = piece_;
        out = kXmlHeader;
        out += std::string("<worksheet xmlns=\"") + kMainNamespace + "\" xmlns:r=\"" + kRelationshipsNamespace + "\">";
        if (const KeptElement* fitting = keptNamed(sheet_.pageLayout(), "pageSetUpPr")) {
            out += "<sheetPr>";
            appendKept(out, *fitting);
            out += "</sheetPr>";
        }
        out += "<sheetViews><sheetView workbookViewId=\"0\"";
        const SheetView& view = sheet_.view();
        out += view.showGridLines ? "" : " showGridLines=\"0\"";
        out += view.showZeros ? "" : " showZeros=\"0\"";
        out += view.rightToLeft ? " rightToLeft=\"1\"" : "";
        out += view.zoom == 100 ? "" : " zoomScale=\"" + std::to_string(view.zoom) + "\"";
        out += active_ ? " tabSelected=\"1\">" : ">";
        const CellAddress a = sheet_.activeCell();
        const CellRange s = sheet_.selection();
        if (!(a == CellAddress{}) || !(s == CellRange{})) {
            const std::string range = s.top == s.bottom && s.left == s.right
                ? cellName(s.top, s.left)
                : cellName(s.top, s.left) + ":" + cellName(s.bottom, s.right);
            out += "<selection activeCell=\"" + cellName(a.row, a.col) + "\" sqref=\"" + range + "\"/>";
        }
        out += "</sheetView></sheetViews><sheetFormatPr";
        // The default width only where it is not the usual one, in whole pixels as
        // the column widths are.
        if (const double width = fileWidth(sheet_.defaultColumnWidth()); width != fileWidth(kDefaultColumnWidth))
            out += " defaultColWidth=\"" + numberXml(width) + "\"";
        out += " defaultRowHeight=\"15\"/>";
        if (const auto widths = sheet_.columnWidths(); !widths.empty()) {
            out += "<cols>";
            for (const Sheet::ColumnRun& run : widths)
                out += "<col min=\"" + std::to_string(run.first) + "\" max=\"" + std::to_string(run.last)
                    + "\" width=\"" + numberXml(fileWidth(run.width)) + "\" customWidth=\"1\"/>";
            out += "</cols>";
        }
        out += "<sheetData>";
    }

    void openRow(int row)
    {
        openRow_ = row;
        rowDigits_.clear();
        appendNumber(rowDigits_, row);
        piece_ += "<row r=\"";
        piece_ += rowDigits_;
        piece_ += "\">";
    }

    void closeRow()
    {
        if (openRow_ != 0)
            piece_ += "</row>";
        openRow_ = 0;
    }

    void appendCell(int row, int col, const Cell& cell)
    {
        if (cellsLeft_ == 0) {
            error_ = QStringLiteral("Το βιβλίο εργασίας έχει περισσότερα από %1 κελιά με περιεχόμενο ή μορφή, "
                                    "όσα διαβάζει το πρόγραμμα από ένα αρχείο. Μεταφέρετε μέρος τους σε άλλο "
                                    "βιβλίο εργασίας.")
                         .arg(limits_.cells);
            return;
        }
        --cellsLeft_;
        std::string& out = piece_;
        out += "<c r=\"";
        appendColumnLetters(out, col);
        out += rowDigits_;
        out += '"';
        if (const int style = styles_.indexOf(cell.format); style != 0) {
            out += " s=\"";
            appendNumber(out, style);
            out += '"';
        } else if (!cell.format.isDefault()) {
            error_ = QStringLiteral("Το βιβλίο εργασίας έχει περισσότερες από %1 διαφορετικές μορφές κελιών, "
                                    "όσες διαβάζει το πρόγραμμα από ένα αρχείο.")
                         .arg(reading::kMaxStyleRecords - 1);
        }
        const auto* number = std::get_if<double>(&cell.value);
        const auto* text = std::get_if<QString>(&cell.value);
        if (number && std::isfinite(*number)) {
            out += "><v>";
            appendNumber(out, *number);
            out += "</v></c>";
        } else if (number || (text && !text->isEmpty())) {
            // A file has no number for NaN or infinity: the cell keeps the text the
            // sheet shows.
            const QString shown = number ? numberText(*number) : *text;
            if (shown.size() > kMaxTextLength) {
                error_ = QStringLiteral("Το κελί %1 του φύλλου '%2' έχει κείμενο μεγαλύτερο από %3 χαρακτήρες.")
                             .arg(QString::fromStdString(cellName(row, col)), sheet_.name())
                             .arg(kMaxTextLength);
                return;
            }
            out += " t=\"s\"><v>";
            appendNumber(out, strings_.indexOf(shown));
            out += "</v></c>";
        } else {
            out += "/>";
        }
    }

    const Sheet& sheet_;
    bool active_;
    StyleSheet& styles_;
    SharedStrings& strings_;
    const FileLimits& limits_;
    std::size_t& cellsLeft_;
    const std::atomic<bool>* cancel_;
    std::string piece_;
    int openRow_ = 0;        // the row whose element is open; 0 when none is
    std::string rowDigits_;  // its number
    QString error_;
};

// A print area or print titles of a sheet: each of its ranges on the sheet's
// present name.
std::string printName(const char* name, const std::string& ranges, const QString& sheetName, int sheetIndex)
{
    if (ranges.empty())
        return {};
    QString quoted = sheetName;
    quoted.replace(QStringLiteral("'"), QStringLiteral("''"));
    const std::string prefix = "'" + utf8(quoted) + "'!";
    std::string formula;
    std::size_t start = 0;
    while (start <= ranges.size()) {
        const std::size_t comma = std::min(ranges.find(',', start), ranges.size());
        formula += (formula.empty() ? "" : ",") + prefix + ranges.substr(start, comma - start);
        start = comma + 1;
    }
    return std::string("<definedName name=\"") + name + "\" localSheetId=\"" + std::to_string(sheetIndex) + "\">"
        + xmlText(QString::fromStdString(formula), Underscores::AsTheyStand) + "</definedName>";
}

}  // namespace

std::uint64_t FileLimits::worksheetPartBytes() const
{
    return kSheetFrameBytes + std::uint64_t(cells) * kLongestCell.size()
        + std::uint64_t(std::min<std::size_t>(cells, kMaxRows)) * kLongestRow.size();
}

PackageLimits FileLimits::package() const
{
    // Shared strings, styles and the small parts keep the package's usual bound on a part.
    PackageLimits limits;
    limits.packageBytes = worksheetPartBytes() + limits.partBytes;
    return limits;
}

std::optional<QByteArray> xlsxBytes(const Workbook& book, QString* error, const FileLimits& limits,
                                    const std::atomic<bool>* cancel)
{
    auto refuse = [error](const QString& why) -> std::optional<QByteArray> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (static_cast<std::size_t>(book.sheetCount()) > reading::kMaxSheets)
        return refuse(QStringLiteral("Το βιβλίο εργασίας έχει περισσότερα από %1 φύλλα, όσα διαβάζει το πρόγραμμα "
                                     "από ένα αρχείο.")
                          .arg(reading::kMaxSheets));
    const PackageLimits package = limits.package();
    std::size_t cellsLeft = limits.cells;
    StyleSheet styles;
    SharedStrings strings;
    std::string sheetsXml, relationships, overrides, definedNames;
    for (int i = 0; i < book.sheetCount(); ++i)
        overrides += "<Override PartName=\"/xl/worksheets/sheet" + std::to_string(i + 1)
            + ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    ZipWriter zip;
    // The content types first, as readers that look at the package's start expect.
    zip.add("[Content_Types].xml",
            std::string(kXmlHeader)
                + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                  "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                  "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                  "<Override PartName=\"/xl/workbook.xml\" "
                  "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                + overrides
                + "<Override PartName=\"/xl/styles.xml\" "
                  "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                  "<Override PartName=\"/xl/sharedStrings.xml\" "
                  "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
                  "<Override PartName=\"/docProps/core.xml\" "
                  "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
                  "</Types>");
    // Each sheet is packed as it is written.
    for (int i = 0; i < book.sheetCount(); ++i) {
        const Sheet& sheet = book.sheet(i);
        if (const auto problem = Workbook::checkSheetNameForm(sheet.name()); problem != SheetNameProblem::None) {
            if (error)
                *error = QStringLiteral("Το όνομα του φύλλου '%1' δεν μπορεί να γραφτεί στο αρχείο: %2")
                             .arg(sheet.name(), Workbook::problemText(problem));
            return std::nullopt;
        }
        const std::string n = std::to_string(i + 1);
        SheetPart part(sheet, i == book.activeIndex(), styles, strings, limits, cellsLeft, cancel);
        // A sheet of this many cells is a megabyte of text or more: packed fastest.
        constexpr std::size_t kLargeSheetCells = 30000;
        part.writeTo(zip, "xl/worksheets/sheet" + n + ".xml",
                     sheet.storedCells() >= kLargeSheetCells ? ZipWriter::Packing::Fastest : ZipWriter::Packing::Smallest);
        if (!part.error().isEmpty()) {
            if (error)
                *error = part.error();
            return std::nullopt;
        }
        sheetsXml += "<sheet name=\"" + xmlText(sheet.name(), Underscores::AsTheyStand) + "\" sheetId=\"" + n
            + "\" r:id=\"rId" + n + "\"/>";
        relationships += "<Relationship Id=\"rId" + n
            + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
              "Target=\"worksheets/sheet"
            + n + ".xml\"/>";
        definedNames += printName("_xlnm.Print_Area", sheet.pageLayout().printArea, sheet.name(), i);
        definedNames += printName("_xlnm.Print_Titles", sheet.pageLayout().printTitles, sheet.name(), i);
    }
    const std::string stylesId = "rId" + std::to_string(book.sheetCount() + 1);
    const std::string stringsId = "rId" + std::to_string(book.sheetCount() + 2);
    relationships += "<Relationship Id=\"" + stylesId
        + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>";
    relationships += "<Relationship Id=\"" + stringsId
        + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
          "Target=\"sharedStrings.xml\"/>";

    zip.add("xl/workbook.xml", std::string(kXmlHeader) + "<workbook xmlns=\"" + kMainNamespace + "\" xmlns:r=\""
                                   + kRelationshipsNamespace + "\"><bookViews><workbookView activeTab=\""
                                   + std::to_string(book.activeIndex()) + "\"/></bookViews><sheets>" + sheetsXml
                                   + "</sheets>"
                                   + (definedNames.empty() ? "" : "<definedNames>" + definedNames + "</definedNames>")
                                   + "</workbook>");
    zip.add("xl/_rels/workbook.xml.rels", std::string(kXmlHeader) + "<Relationships xmlns=\"" + kPackageRelationships
                                              + "\">" + relationships + "</Relationships>");
    zip.add("xl/styles.xml", styles.xml());
    if (!strings.writeTo(zip, "xl/sharedStrings.xml", package.partBytes))
        return refuse(QStringLiteral("Τα κείμενα των κελιών θα έπιαναν στο αρχείο περισσότερα από %1 MB, όσα διαβάζει "
                                     "το πρόγραμμα. Μεταφέρετε μέρος τους σε άλλο βιβλίο εργασίας.")
                          .arg(package.partBytes >> 20));
    zip.add("_rels/.rels",
            std::string(kXmlHeader) + "<Relationships xmlns=\"" + kPackageRelationships
                + "\"><Relationship Id=\"rId1\" "
                  "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                  "Target=\"xl/workbook.xml\"/><Relationship Id=\"rId2\" "
                  "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
                  "Target=\"docProps/core.xml\"/></Relationships>");
    const std::string core = corePropertiesXml(book.properties());
    if (core.size() > package.partBytes)
        return refuse(QStringLiteral("Οι ιδιότητες του εγγράφου θα έπιαναν στο αρχείο περισσότερα από %1 MB, όσα "
                                     "διαβάζει το πρόγραμμα.")
                          .arg(package.partBytes >> 20));
    zip.add("docProps/core.xml", core);
    if (zip.unpackedBytes() > package.packageBytes)
        return refuse(QStringLiteral("Το βιβλίο εργασίας θα έπιανε στο αρχείο περισσότερα από %1 MB, όσα διαβάζει το "
                                     "πρόγραμμα. Μεταφέρετε μέρος του σε άλλο βιβλίο εργασίας.")
                          .arg(package.packageBytes >> 20));
    QByteArray bytes = zip.finish();
    if (bytes.size() > limits.fileBytes)
        return refuse(QStringLiteral("Το αρχείο του βιβλίου εργασίας θα ξεπερνούσε τα %1 MB, όσα ανοίγει το "
                                     "πρόγραμμα. Μεταφέρετε μέρος του σε άλλο βιβλίο εργασίας.")
                          .arg(limits.fileBytes >> 20));
    return bytes;
}

FileResult saveXlsx(const Workbook& book, const QString& path, const files::SaveOptions& options,
                    const FileLimits& limits)
{
    QString error;
    std::optional<QByteArray> bytes;
    try {
        bytes = xlsxBytes(book, &error, limits, options.cancel);
    } catch (const std::exception&) {
        return {false, QStringLiteral("Το βιβλίο εργασίας είναι πολύ μεγάλο για να γραφτεί σε αρχείο.")};
    }
    if (!bytes)
        return {false, error};
    return files::replaceFileSafely(path, *bytes, options);
}

}  // namespace workbook
