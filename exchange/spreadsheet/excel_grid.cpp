/*
 * Copies text cell by cell between the active sheet and a grid, anchored at the sheet's active
 * cell or its selection. Text leaving a grid goes through writeTextCell, which picks a number or a
 * text cell; text entering one comes from gridTextOfCell. Rows() is itself the index of the last
 * grid row, so a transfer into a grid enlarges it before filling it and stays within
 * tabulon::MaxCount. With no workbook open, nothing is copied.
 */
#include "exchange/spreadsheet/excel_grid.h"

#include "core/messages.h"
#include "core/number_text.h"
#include "exchange/spreadsheet/excel_commands.h"
#include "exchange/spreadsheet/excel_hooks.h"
#include "exchange/spreadsheet/save_points_dialog.h"
#include "exchange/spreadsheet/sheet_dialog_common.h"
#include "grid/tabulon.h"
#include "platform/spreadsheet/workbook.h"
#include "platform/spreadsheet/workbook_app.h"

#include <algorithm>

namespace ΕντολέςEXCEL {
namespace {

// The text a cell hands to a grid: numbers with "." and the decimals the cell
// shows, texts unchanged.
QString gridTextOfCell(const workbook::Sheet& sheet, int row, int col) { return sheet.text(row, col); }

// Stops at the first cell that shows text. With cols below 1 no cell is looked at and the row
// counts as empty.
bool rowIsEmpty(const workbook::Sheet& sheet, int row, int col0, int cols)
{
    for (int c = col0; c < col0 + cols; ++c)
        if (!gridTextOfCell(sheet, row, c).isEmpty())
            return false;
    return true;
}

}  // namespace

void CommandSet::EXCEL_Write_Grid(tabulon& Grid, std::int32_t Cols)
{
    workbook::Sheet* sheet = EXCEL_ActiveSheet();
    if (!sheet)
        return;
    const int cols = Cols == -1 ? Grid.Cols() : std::min<std::int32_t>(Cols, Grid.Cols());
    const int rows = Grid.Rows();
    // Read once as a fixed anchor, with 1 subtracted because grid indexes start at 1: from C4 (row
    // 4, column 3), grid row 2, column 1 lands in row 5, column 3, which is C5.
    const auto start = sheet->activeCell();
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            writeTextCell(*sheet, start.row + r - 1, start.col + c - 1, Grid.TextMatrix(r, c).toStdString());
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            sheet->editFormat(start.row + r - 1, start.col + c - 1,
                              [](workbook::CellFormat& f) { f.align = workbook::HAlign::Centre; });
}

void CommandSet::EXCEL_Read_Grid(tabulon& Grid, std::int32_t Cols)
{
    workbook::Sheet* sheet = EXCEL_ActiveSheet();
    if (!sheet || Cols < 1)
        return;
    const auto start = sheet->activeCell();
    // The block ends at the first empty row, at the sheet's end, or where the grid
    // can take no more rows.
    const int room = tabulon::MaxCount - Grid.Rows();
    // With the active cell in row 4, rows 4 to 6 filled and row 7 empty, n ends at 3. A grid
    // already at its limit gives no room and n stays 0.
    int n = 0;
    while (n < room && start.row + n <= workbook::kMaxRows && !rowIsEmpty(*sheet, start.row + n, start.col, Cols))
        ++n;
    if (n > 0) {
        // Texts go in from grid row 1 whatever the grid held before, so rows already there are
        // overwritten; callers empty the grid first.
        Grid.setRows(Grid.Rows() + n);
        // Emptiness is judged over all Cols sheet columns, but only those the grid has are copied.
        const int gridCols = std::min<int>(Cols, Grid.Cols());
        for (int k = 1; k <= n; ++k)
            for (int c = 1; c <= gridCols; ++c)
                Grid.setTextMatrix(k, c, gridTextOfCell(*sheet, start.row + k - 1, start.col + c - 1));
    }
    sheet->selectCell(start.row + n, 1);
    Grid.Refresh();
}

void CommandSet::EXCEL_Selection_To_Grid(tabulon& Grid)
{
    // The prompt blocks until the user is done, so the selection can be read only after it
    // returns.
    Hide_Main_Window();
    bringWorkbookForward(*this);
    Show_Selection_Prompt("Παρακαλώ επιλέξτε σημεία στο Excel\r\n(3 στήλες : Κωδ, Χ, Υ)");
    Show_Main_Window();

    // The workbook may have been closed while the prompt waited.
    const workbook::Sheet* sheet = EXCEL_ActiveSheet();
    if (!sheet)
        return;
    const workbook::CellRange selection = sheet->selection();
    // Filling starts on the grid's last row, not below it. With Rows() at 5 and three sheet rows
    // selected, rows 5 to 7 are filled and Rows() becomes 8, leaving row 8 as the new last row; an
    // empty grid starts at row 1.
    const int first = std::max(Grid.Rows(), 1);
    const int count = std::min(selection.bottom - selection.top + 1, tabulon::MaxCount - first);
    if (count < 1)
        return;
    Grid.setRows(first + count);
    const int cols = std::min(selection.right - selection.left + 1, static_cast<int>(Grid.Cols()));
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < cols; ++j)
            Grid.setTextMatrix(first + i, j + 1, gridTextOfCell(*sheet, selection.top + i, selection.left + j));
    Grid.Refresh();
}

void CommandSet::EXCEL_Save_Grid_Points(tabulon& Grid, std::int32_t EXCEL_Point_Columns)
{
    frmSavePoints dialog(application(), sink_, Main_Window());
    execBesideWorkbook(dialog);
    const std::optional<PointsDestination> destination = dialog.answer();
    if (!destination)
        return;

    std::vector<int> rows;
    if (destination->currentRowOnly) {
        // A current row outside 1 to Rows() leaves the list empty, and then no sheet row is
        // inserted.
        if (Grid.Row() >= 1 && Grid.Row() <= Grid.Rows())
            rows.push_back(Grid.Row());
    } else {
        for (int r = 1; r <= Grid.Rows(); ++r)
            rows.push_back(r);
    }
    if (!destination->newSheet.empty()) {
        const SheetCommandResult added = EXCEL_Sheet_Command(destination->newSheet, kAddAndName);
        if (added.refused()) {
            sink_.Show_Assistant("", "Τα σημεία δεν αποθηκεύτηκαν.|" + added.refusal, 5);
            return;
        }
    }
    // Fetched after the new sheet is added, because the points go to whichever sheet is active
    // now.
    workbook::Sheet* sheet = EXCEL_ActiveSheet();
    if (!sheet)
        return;
    const int row0 = sheet->activeCell().row;
    const int cols = std::min<int>(EXCEL_Point_Columns, Grid.Cols());
    // Each row is inserted just before it is filled, so grid order is kept and existing rows move
    // down: with row0 at 5, three points take rows 5 to 7 and the old row 5 becomes row 8. If the
    // sheet fills up midway, the points already written stay.
    for (size_t k = 0; k < rows.size(); ++k) {
        const int row = row0 + static_cast<int>(k);
        if (!sheet->insertRows(row, 1)) {
            sink_.Show_Assistant("", "Το φύλλο είναι γεμάτο.|Δεν χωράει άλλη γραμμή στο ενεργό φύλλο του Excel.", 5);
            return;
        }
        for (int f = 1; f <= cols; ++f)
            writeTextCell(*sheet, row, f, Grid.TextMatrix(rows[k], f).toStdString());
    }
}

}  // namespace ΕντολέςEXCEL
