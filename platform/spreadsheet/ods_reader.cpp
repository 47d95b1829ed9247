// Reads .ods packages: the styles of styles.xml, the sheets of content.xml (each by
// its own unit: ods_styles, ods_content), the active sheet, cursors and view
// settings of settings.xml and the document's properties in meta.xml.

#include "platform/spreadsheet/ods_content.h"
#include "platform/spreadsheet/ods_styles.h"
#include "platform/spreadsheet/ods_values.h"
#include "platform/spreadsheet/workbook_readers.h"
#include "platform/spreadsheet/xml_scanner.h"

#include <map>
#include <utility>

namespace workbook::reading {
namespace {

using Token = XmlScanner::Token;

// The items of settings.xml the workbook uses, by where they stand: a sheet's own
// (in the first view's entry for the sheet), the first view's, and the document's
// configuration, which files written without a view carry alone.
class OdsSettings {
public:
    explicit OdsSettings(const std::string& xml);

    // The sheet the first view shows; empty when it names none.
    std::string activeTable() const { return find(view_, "ActiveTable").value_or(""); }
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
    OdsContent content = readContent(zip.read("content.xml"), styles, notes);
    std::unique_ptr<Workbook> book = std::move(content.book);

    const OdsSettings settings(zip.readIfPresent("settings.xml"));
    const std::string activeTable = settings.activeTable();
    for (const auto& [name, index] : content.originalNames) {
        applySettings(settings, name, book->sheet(index), notes);
        if (name == activeTable)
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
