// Reads the worksheet parts of an .xlsx package.

#include "platform/spreadsheet/xlsx_worksheet.h"

#include "platform/numbers/number_reading.h"
#include "platform/spreadsheet/xlsx_strings.h"
#include "platform/spreadsheet/xlsx_styles.h"
#include "platform/spreadsheet/xlsx_values.h"
#include "platform/spreadsheet/xml_scanner.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

namespace workbook::reading {
namespace {

using Token = XmlScanner::Token;

// Elements of a worksheet whose content the workbook does not keep, by local name.
const std::map<std::string_view, const char16_t*>& sheetElementNotes()
{
    // The keys are local names, the form in which XmlScanner::name() hands names out, so a
    // prefixed writer's "x:drawing" finds its entry too. Several elements may share one note:
    // drawing and picture are reported alike, as are oleObject and control.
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
    // The caller pairs this test with a depth: pageSetUpPr sits inside sheetPr and so counts 3
    // open elements, while the others are direct children of the worksheet and count 2. The same
    // names inside a custom view lie deeper and fail that test.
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
    // Name and attributes are taken before the loop below, since the next Start tag replaces both
    // in the scanner.
    kept.name = std::string(x.name());
    for (auto& [name, value] : x.attributes()) {
        // "orientation" and "xml:space" are kept, "r:id" is dropped with a note, and "xmlns:r" or
        // another prefixed attribute is dropped without one.
        if (name.find(':') != std::string::npos && XmlScanner::localName(name) == "id")
            notes.add(QStringLiteral("ρυθμίσεις του οδηγού του εκτυπωτή"));
        else if ((name.find(':') == std::string::npos && name != "xmlns") || name.rfind("xml:", 0) == 0)
            kept.attributes.emplace_back(std::move(name), std::move(value));
    }
    // After the Start, depth counts this element. A child's End brings the count back to depth,
    // and only this element's own End takes it below, which is what stops the loop. Done is tested
    // as well, because a part may stop before that End.
    const int depth = x.depth();
    for (Token t = x.next(); !(t == Token::End && x.depth() < depth) && t != Token::Done; t = x.next()) {
        if (t == Token::Text) {
            kept.text += x.text();
        } else if (t == Token::Start) {
            // levels bounds the recursion and count the total. Called with 2 levels, an element
            // keeps its children and grandchildren, and what lies below those is skipped. An
            // element refused for its depth is not counted, as the first condition already
            // decides.
            if (levels == 0 || ++count > kMaxKeptElements) {
                notes.add(QStringLiteral("ρυθμίσεις εκτύπωσης"));
                // The skip ends on the refused element's End, so the loop goes on with its next
                // sibling.
                x.skipElement();
                continue;
            }
            // The recursive call appends only to the new child's own children, so the reference to
            // back() holds until it returns.
            kept.children.emplace_back();
            readKeptElement(x, kept.children.back(), count, levels - 1, notes);
        }
    }
}

// Reads one worksheet in a single pass. Cells and column widths go into the sheet as they are met,
// while the selection and the page layout are gathered in fields and handed over once the part has
// ended. An instance serves one worksheet, as its position and flags are not reset.
class WorksheetReader {
public:
    WorksheetReader(Sheet& sheet, const std::vector<QString>& strings, StyleTable& styles, LossNotes& notes,
                    CellBudget& budget)
        : sheet_(sheet), strings_(strings), styles_(styles), notes_(notes), budget_(budget)
    {
    }

    // Dispatches on Start tags alone, whatever element they stand in. readCell and
    // keepPageLayoutElement consume their element to its End; the handlers that take a const
    // scanner read attributes only, so the loop still meets the cells of a row and the pane and
    // selections of a sheetView.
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
                // The element alone does not mean protection: it is noted only when its sheet
                // attribute is on.
                if (isTrue(x.attribute("sheet")))
                    notes_.add(QStringLiteral("προστασία φύλλων"));
            } else if (const auto note = sheetElementNotes().find(n); note != sheetElementNotes().end())
                notes_.add(QString::fromUtf16(note->second));
        }
        // The selection waits until here because a later selection element, that of the active
        // pane, may replace an earlier one.
        applySelection();
        // Only the elements of the sheet's layout are replaced; its other settings are copied back
        // as they were. Without any kept element the layout is left alone.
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
                // The first element of a name wins. The repeated one is skipped whole, so that
                // read() does not go through its content.
                x.skipElement();
                return;
            }
        // The counter is shared with readKeptElement, so the bound holds for top-level and nested
        // elements of the worksheet together.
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
        // A row without a number follows the last one: after row 7 comes row 8. Numbers out of
        // range are clamped to 0 or kMaxRows + 1, just outside the sheet, so that readCell refuses
        // the row's unaddressed cells. The 1LL makes the addition in long long.
        row_ = static_cast<int>(std::clamp<long long>(wholeOf(x.attribute("r"), row_ + 1LL), 0, kMaxRows + 1));
        // The first cell without an address then lands in column 1.
        col_ = 0;
        if (isTrue(x.attribute("hidden")))
            notes_.add(QStringLiteral("κρυφές γραμμές"));
        if (isTrue(x.attribute("customHeight")))
            notes_.add(QStringLiteral("ύψη γραμμών"));
        // A row's style counts only together with customFormat; style 0 is the default and loses
        // nothing.
        if (isTrue(x.attribute("customFormat")) && wholeOf(x.attribute("s"), 0) != 0)
            notes_.add(QStringLiteral("μορφές ολόκληρων γραμμών ή στηλών"));
        if (wholeOf(x.attribute("outlineLevel"), 0) != 0)
            notes_.add(QStringLiteral("ομαδοποιήσεις γραμμών ή στηλών"));
    }

    void readColumn(const XmlScanner& x)
    {
        // A range that starts past the last column ends up with first = kMaxCols + 1 and last =
        // kMaxCols, which is no column at all. A missing max makes the range one column wide.
        const long long first = std::clamp<long long>(wholeOf(x.attribute("min"), 1), 1, kMaxCols + 1LL);
        const long long last = std::min<long long>(kMaxCols, wholeOf(x.attribute("max"), first));
        if (isTrue(x.attribute("hidden")))
            notes_.add(QStringLiteral("κρυφές στήλες"));
        if (wholeOf(x.attribute("style"), 0) != 0)
            notes_.add(QStringLiteral("μορφές ολόκληρων γραμμών ή στηλών"));
        if (wholeOf(x.attribute("outlineLevel"), 0) != 0)
            notes_.add(QStringLiteral("ομαδοποιήσεις γραμμών ή στηλών"));
        // Without a readable width of 0 or more the columns keep the default, though the notes
        // above still stand. A width of 9.14 comes to 63.98 pixels before it is turned into
        // characters.
        const auto width = number_reading::readNumber(x.attribute("width").value_or(""));
        if (!width || *width < 0)
            return;
        // The file's width counts the cell's padding of 5 pixels at 7 pixels per character.
        sheet_.setColumnWidths(static_cast<int>(first), static_cast<int>(last), charactersForPixels(*width * 7));
    }

    void readSheetView(const XmlScanner& x)
    {
        // Set first, so that read() passes over the sheetView elements that follow.
        viewTaken_ = true;
        SheetView view;
        const long long zoom = wholeOf(x.attribute("zoomScale"), 100);
        // A zoom outside 10 to 400 is replaced by 100 instead of being moved to the nearest bound:
        // 400 stays, 401 and 5 both become 100.
        view.zoom = zoom >= 10 && zoom <= 400 ? static_cast<int>(zoom) : 100;
        // The second argument of isTrue stands for a missing attribute: grid lines and zeros show
        // unless switched off, while right to left must be switched on.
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
        const auto width = number_reading::readNumber(x.attribute("defaultColWidth").value_or(""));
        const auto base = number_reading::readNumber(x.attribute("baseColWidth").value_or(""));
        // A stated default width wins over the base width. A base of 10 gives 10 * 7 + 8 = 78
        // pixels; a base of 8 would give the usual 64, so nothing is set for it.
        if (width && *width >= 0) {
            sheet_.setDefaultColumnWidth(charactersForPixels(*width * 7));
        } else if (base && *base >= 0 && *base != 8) {
            // 8 characters show as 64 pixels: the base, 3 pixels of margins and the padding.
            sheet_.setDefaultColumnWidth(charactersForPixels(*base * 7 + 8));
        }
        if (isTrue(x.attribute("zeroHeight")))
            notes_.add(QStringLiteral("κρυφές γραμμές"));
    }

    void readPane(const XmlScanner& x)
    {
        // The pane element stands before the selections of its view, so the active pane is known
        // by the time readSelection compares against it.
        activePane_ = x.attribute("activePane").value_or("topLeft");
        if (number_reading::readNumber(x.attribute("xSplit").value_or("0")).value_or(0) > 0
            || number_reading::readNumber(x.attribute("ySplit").value_or("0")).value_or(0) > 0)
            notes_.add(QStringLiteral("σταθεροποιημένα ή διαιρεμένα τμήματα"));
    }

    void readSelection(const XmlScanner& x)
    {
        const std::string pane = x.attribute("pane").value_or("topLeft");
        // The first selection is taken whatever its pane, as a fallback; a later one replaces it
        // only if it belongs to the active pane. With bottomLeft active, a topRight selection is
        // held until the bottomLeft one arrives.
        if (selectionTaken_ && pane != activePane_)
            return;
        selectionTaken_ = true;
        // Active cell and range are both replaced, so that the two come from the same selection
        // element.
        active_ = parseA1(x.attribute("activeCell").value_or(""));
        // A selection of several ranges ("A1:A2 C3") keeps the one with the active cell.
        selection_.reset();
        const std::string ranges = x.attribute("sqref").value_or("");
        std::size_t start = 0;
        while (start < ranges.size()) {
            // For "A1:A2 C3" the first space is at 5 and gives "A1:A2"; the next search starts at
            // 6, finds none and is cut to the length 8, giving "C3". start then becomes 9 and the
            // loop ends.
            const std::size_t end = std::min(ranges.find(' ', start), ranges.size());
            if (const auto range = parseA1Range(std::string_view(ranges).substr(start, end - start))) {
                // The first range that parses is held until one with the active cell turns up. If
                // none contains it, the first stays.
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
            // Without a usable range the active cell alone is selected; without either, the
            // sheet's selection is not touched.
            sheet_.selectCell(active_->row, active_->col);
        }
    }

    // Places the cell, gathers its content up to its End and only then decides what to store. The
    // attributes are read before the loop, because the Start of a child replaces them in the
    // scanner.
    void readCell(XmlScanner& x)
    {
        const auto address = x.attribute("r");
        // A cell without an address follows the last one in its row: after B3 comes C3.
        int row = row_, col = col_ + 1;
        if (address) {
            const auto parsed = parseA1(*address);
            if (!parsed) {
                notes_.add(QStringLiteral("κελιά πέρα από τα όρια του φύλλου"));
                // row_ and col_ stay as they were, so a following cell without an address
                // continues from the last one that could be placed.
                x.skipElement();
                return;
            }
            row = parsed->row;
            col = parsed->col;
        }
        row_ = row;
        // The cap keeps col_ + 1 within int however many unaddressed cells follow, and still
        // leaves the column out of bounds.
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
                // An empty v element counts as a value too; the test after the loop tells it from
                // a real result.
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
                // Appended, since a comment or a CDATA section splits one value into several Text
                // tokens.
                valueText += x.text();
            }
        }
        // Tested after the loop, so that a refused cell has been consumed like any other.
        if (row < 1 || row > kMaxRows || col > kMaxCols) {
            notes_.add(QStringLiteral("κελιά πέρα από τα όρια του φύλλου"));
            return;
        }

        CellValue value;
        // An empty v means no stored result, except for a text formula, whose result may well be
        // the empty text. A formula with an empty v is noted as uncomputed for type "n", but as a
        // formula with its value kept for "str".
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
        // The format is resolved for blank cells as well, since a blank cell with a format of its
        // own is stored.
        const CellFormat format = styles_.resolve(xf, notes_);
        if (std::holds_alternative<std::monostate>(value) && format.isDefault())
            return;
        // Taken before anything is stored, so that a spent budget stops the reading first. Blank
        // cells in the default format have returned above and cost nothing.
        budget_.take();
        if (!std::holds_alternative<std::monostate>(value))
            sheet_.setValue(row, col, std::move(value));
        sheet_.setFormat(row, col, format);
    }

    // Turns the gathered text into a value by the cell's type. Empty text gives the blank value,
    // so that such a cell is stored only for its format.
    CellValue cellValue(const std::string& type, const std::string& valueText, const QString& inlineText)
    {
        if (type == "s") {
            // An index that is not a whole number falls back to -1 and is treated like one past
            // the end: with 3 shared strings, 3 is noted and the cell left blank.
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
        // Reached by type "n" and by any type not named above. Text that is no number is kept as
        // text with a note; empty text gives a blank without one.
        if (const auto number = number_reading::readNumber(valueText))
            return *number;
        if (valueText.empty())
            return {};
        notes_.add(QStringLiteral("αριθμοί που δεν διαβάζονται (κρατήθηκαν ως κείμενο)"));
        return fromUtf8(valueText);
    }

    // The references are borrowed and must outlive the reader, which lives only for the call of
    // readWorksheet.
    Sheet& sheet_;
    const std::vector<QString>& strings_;
    StyleTable& styles_;
    LossNotes& notes_;
    CellBudget& budget_;
    // The position of the last row or cell met, counted from 1; 0 means none yet.
    int row_ = 0, col_ = 0;
    std::string activePane_ = "topLeft";
    bool viewTaken_ = false;
    bool selectionTaken_ = false;
    // Held back until applySelection; either may be empty without the other.
    std::optional<CellAddress> active_;
    std::optional<CellRange> selection_;
    // Only its elements are used, as a store for what keepPageLayoutElement gathers.
    PageLayout layout_;
    std::size_t keptElements_ = 0;
};

}  // namespace

void readWorksheet(const std::string& xml, const std::string& part, Sheet& sheet, const std::vector<QString>& strings,
                   StyleTable& styles, LossNotes& notes, CellBudget& budget)
{
    WorksheetReader reader(sheet, strings, styles, notes, budget);
    reader.read(xml, part);
}

}  // namespace workbook::reading
