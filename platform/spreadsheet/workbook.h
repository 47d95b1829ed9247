#pragma once
// The workbook model of the embedded spreadsheet application, without widgets.
//
// A workbook is an ordered list of sheets, one of them active. A sheet holds cells
// addressed by one-based row and column (A = 1); a cell holds nothing, a number or
// a text, and carries its own format. Each sheet keeps its column widths, its active
// cell and its selection, so that the exchange command set can use the active cell
// as a cursor exactly as it would in an outside spreadsheet application.

#include "platform/spreadsheet/cell.h"
#include "platform/spreadsheet/cell_store.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace workbook {

// A number as the program writes it: "." as decimal point, fixed notation, the
// shortest text that reads back to the same number ("-0" is written as "0").
QString numberText(double value);

// A number with a fixed count of decimals (0 to kMaxDecimals), "." as decimal point,
// the double's exact value rounded half away from zero; a negative number that
// rounds to zero shows no sign ("0.000").
QString fixedNumberText(double value, int decimals);

// The value as the program's readers see it: numbers by numberText, texts as they
// stand, nothing as "".
QString valueText(const CellValue& value);
// The value as a cell of that format shows it, "." as decimal point: a number with
// the format's decimals, anything else as valueText.
QString formattedText(const CellValue& value, const CellFormat& format);

// An element of a loaded file kept as it stood, to be written back unchanged: the
// page layout of a sheet (margins, paper, header and footer, page breaks) is small
// and self-contained, and nothing here edits it.
struct KeptElement {
    std::string name;  // without a prefix
    std::vector<std::pair<std::string, std::string>> attributes;  // decoded values
    std::string text;  // decoded
    std::vector<KeptElement> children;
    bool operator==(const KeptElement&) const = default;
};

// How a sheet is printed, as the file it came from held it.
struct PageLayout {
    std::vector<KeptElement> elements;  // in the order a worksheet part lists them
    // The ranges of the print area and of the rows and columns printed on every page
    // ("$A$1:$D$20", "$1:$2,$A:$A"), without the sheet's name, which is the sheet's own.
    std::string printArea;
    std::string printTitles;
    bool isEmpty() const { return elements.empty() && printArea.empty() && printTitles.empty(); }
    bool operator==(const PageLayout&) const = default;
};

// How a sheet is shown, as the file it came from held it: kept and written back.
struct SheetView {
    int zoom = 100;  // percent, 10 to 400
    bool showGridLines = true;
    bool showZeros = true;
    bool rightToLeft = false;
    bool operator==(const SheetView&) const = default;
};

// What a file says about the document itself (its title, author and the like).
struct DocumentProperties {
    QString title;
    QString subject;
    QString author;
    QString keywords;
    QString comments;
    QString category;
    bool operator==(const DocumentProperties&) const = default;
    bool isEmpty() const { return *this == DocumentProperties{}; }
};

class Workbook;

class Sheet {
public:
    explicit Sheet(QString name, Workbook* owner = nullptr);

    const QString& name() const { return name_; }

    // nullptr when the cell was never written.
    const Cell* cell(int row, int col) const;
    CellValue value(int row, int col) const;
    CellFormat format(int row, int col) const;
    // The text the cell shows (formattedText), "." as decimal point.
    QString text(int row, int col) const;

    // Out-of-range addresses are ignored. A cell left without a value and without a
    // format of its own is not stored.
    void setValue(int row, int col, CellValue value);
    void setFormat(int row, int col, const CellFormat& format);
    // Value and format at once.
    void setCell(int row, int col, const Cell& cell);
    // Changes the format of a cell in place (created when needed).
    void editFormat(int row, int col, const std::function<void(CellFormat&)>& edit);
    void clearCell(int row, int col);
    // The values in the range (cut to the sheet), as the Delete key clears them: a
    // cell with a format of its own keeps it. One change, whatever the range's size.
    void clearValues(const CellRange& range);
    // Values and formats of every cell; widths, active cell and selection stay.
    void clear();

    // Inserts count whole rows at row; the rows from there move down. Refused (false,
    // nothing changed) when filled cells would be pushed past the last sheet row.
    bool insertRows(int row, int count);
    // Inserts the range's cells, shifting the cells below it in its columns down.
    bool insertCellsDown(const CellRange& range);

    // First row, from the top, whose cell in col has the whole text sought (numbers
    // compared by the text they show, texts exactly, case included); 0 when none.
    int findInColumn(int col, const QString& sought) const;
    // The last row holding a value in col; 0 when the column is empty.
    int lastFilledRow(int col) const;
    // The last row / column that holds any written cell; 0 for an empty sheet.
    int usedRows() const;
    int usedCols() const;
    // Every stored cell, row by row and left to right within a row. Only written
    // cells are stored: a row costs nothing for the empty cells before its last one.
    void forEachCell(const std::function<void(int row, int col, const Cell&)>& visit) const;
    // The stored cells of one row, left to right.
    void forEachCellInRow(int row, const std::function<void(int col, const Cell&)>& visit) const;
    // The stored cells of one column, from the top.
    void forEachCellInColumn(int col, const std::function<void(int row, const Cell&)>& visit) const;
    // The nearest column left of col whose cell in row holds a value; 0 when none does.
    int filledColumnBefore(int row, int col) const { return cells_.filledColumnBefore(row, col); }
    // The first row below row that holds stored cells; 0 when none does.
    int rowAfter(int row) const { return cells_.rowAfter(row); }
    // How many cells are stored.
    std::size_t storedCells() const { return cells_.size(); }
    // How often a change wrote into the sheet's store of cells, a part of it at a
    // time: tests read it to see that a change touches only what it changes.
    std::uint64_t storeWrites() const { return cells_.blockWrites(); }

    // Columns of one width, first to last (inclusive); neighbouring runs of the same
    // width are one run, so a width over a range costs one record, not one per column.
    struct ColumnRun {
        int first;
        int last;
        double width;
        bool operator==(const ColumnRun&) const = default;
    };
    // A column's own width, or the sheet's default width.
    double columnWidth(int col) const;
    double defaultColumnWidth() const { return defaultWidth_; }
    void setDefaultColumnWidth(double width);
    void setColumnWidth(int col, double width) { setColumnWidths(col, col, width); }
    void setColumnWidths(int first, int last, double width);
    // The columns with a width of their own, left to right.
    std::vector<ColumnRun> columnWidths() const;

    const PageLayout& pageLayout() const { return pageLayout_; }
    void setPageLayout(PageLayout layout) { pageLayout_ = std::move(layout); }
    const SheetView& view() const { return view_; }
    void setView(const SheetView& view) { view_ = view; }

    CellAddress activeCell() const { return active_; }
    CellRange selection() const { return selection_; }
    // Selects a range; its first cell becomes the active cell.
    void select(const CellRange& range);
    void selectCell(int row, int col) { select({row, col, row, col}); }
    // Moves the active cell inside the selection (or selects that cell alone).
    void setActiveCell(int row, int col);

private:
    friend class Workbook;
    void changed();

    QString name_;
    Workbook* owner_;
    CellStore cells_;
    std::map<int, ColumnRun> widths_;  // by first column; runs never overlap
    double defaultWidth_ = kDefaultColumnWidth;
    PageLayout pageLayout_;
    SheetView view_;
    CellAddress active_;
    CellRange selection_;
};

// Why a sheet name is refused.
enum class SheetNameProblem { None, Empty, TooLong, ForbiddenCharacter, Apostrophe, Taken };

class Workbook {
public:
    // An empty workbook has one sheet named "Φύλλο1".
    Workbook();
    explicit Workbook(std::vector<QString> sheetNames);
    // Takes the sheets a reader built, as they are (none: one empty sheet).
    explicit Workbook(std::vector<std::unique_ptr<Sheet>> sheets);
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
    // A copy of the content, sheet by sheet, that another thread can write to a file
    // while this workbook goes on changing; it tells no listener of changes.
    std::unique_ptr<Workbook> copyForWriting() const;

    int sheetCount() const { return static_cast<int>(sheets_.size()); }
    Sheet& sheet(int index) { return *sheets_.at(static_cast<size_t>(index)); }
    const Sheet& sheet(int index) const { return *sheets_.at(static_cast<size_t>(index)); }
    // Exact, case-sensitive match; -1 when none.
    int indexOf(const QString& name) const;
    // Case-insensitive match, as a spreadsheet treats names when it keeps them unique.
    int indexOfIgnoringCase(const QString& name) const;
    Sheet* sheetNamed(const QString& name);

    int activeIndex() const { return active_; }
    Sheet& activeSheet() { return sheet(active_); }
    const Sheet& activeSheet() const { return sheet(active_); }
    void activate(int index);

    // The complete test of a name: length 1 to 31, none of : \ / ? * [ ], no
    // apostrophe at either end, unique ignoring case (except the sheet ignoreIndex).
    SheetNameProblem checkSheetName(const QString& name, int ignoreIndex = -1) const;
    // The test of a name by itself, without the other sheets' names.
    static SheetNameProblem checkSheetNameForm(const QString& name);
    static QString problemText(SheetNameProblem problem);

    // Adds a sheet at the end and makes it active; nullptr (workbook unchanged)
    // when the name is refused.
    Sheet* addSheet(const QString& name);
    bool renameSheet(int index, const QString& name);
    // A workbook keeps at least one sheet: deleting the last one is refused.
    bool deleteSheet(int index);
    bool moveSheet(int from, int to);
    // prefix followed by the smallest n ≥ 1 that names no sheet, case ignored.
    QString freeSheetName(const QString& prefix) const;

    // Where the workbook was loaded from or last saved to; empty for a new one.
    const QString& filePath() const { return filePath_; }
    void setFilePath(const QString& path) { filePath_ = path; }
    // Content of the loaded file that the workbook could not keep; when not empty,
    // saving must go to a new name so that the original file is not overwritten.
    const std::vector<QString>& lostOnLoad() const { return lostOnLoad_; }
    void setLostOnLoad(std::vector<QString> notes) { lostOnLoad_ = std::move(notes); }
    bool mustSaveUnderNewName() const;
    const DocumentProperties& properties() const { return properties_; }
    void setProperties(DocumentProperties properties) { properties_ = std::move(properties); }

    bool isModified() const { return modified_; }
    void setModified(bool modified);
    // Counts every change, so that a view or a recovery timer can tell what is new.
    std::uint64_t revision() const { return revision_; }
    // Called after every change (cells, formats, sheets, active sheet or cell).
    void setChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

    void noteChange(bool modifiesContent = true);

private:
    std::vector<std::unique_ptr<Sheet>> sheets_;
    int active_ = 0;
    QString filePath_;
    std::vector<QString> lostOnLoad_;
    DocumentProperties properties_;
    bool modified_ = false;
    std::uint64_t revision_ = 0;
    std::function<void()> listener_;
};

}  // namespace workbook
