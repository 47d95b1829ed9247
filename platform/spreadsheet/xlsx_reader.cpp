// Reads .xlsx packages: the package's relationships, the workbook part, the
// document's properties and the parts no element names, and puts together what the
// shared strings (xlsx_strings), the style table (xlsx_styles) and the worksheets
// (xlsx_worksheet) give. Each part is scanned once from start to end.
//
// Everything the workbook cannot keep is noted as it passes, only where the file
// really holds it (an empty <definedNames/> names no range), so that a file that
// loses nothing can be saved over and any other is saved under a new name.

#include "platform/spreadsheet/workbook_readers.h"
#include "platform/spreadsheet/xlsx_strings.h"
#include "platform/spreadsheet/xlsx_styles.h"
#include "platform/spreadsheet/xlsx_values.h"
#include "platform/spreadsheet/xlsx_worksheet.h"
#include "platform/spreadsheet/xml_scanner.h"

#include <algorithm>
#include <charconv>
#include <map>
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
    const std::string formula = x.elementText();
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
        readWorksheet(zip.read(kept[i]->target, limits.worksheetPartBytes()), kept[i]->target,
                      book->sheet(static_cast<int>(i)), strings, styles, notes, budget);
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
