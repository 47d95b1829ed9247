#include "core/gridcommands/grid_commands.h"

#include "core/messages.h"
#include "core/number_text.h"
#include "exchange/spreadsheet/excel_commands.h"
#include "exchange/spreadsheet/excel_grid.h"
#include "grid/tabulon.h"

#include <cmath>
#include <limits>
#include <string>

namespace Grid_Commands {
namespace {

const std::string kModule = "Grid_Commands";
const std::string kCommandFailed = "Η εντολή του πίνακα δεν ολοκληρώθηκε";

// The current row as the row commands take it: the header row counts as row 1.
std::int32_t currentDataRow(const tabulon& grid)
{
    return std::max<std::int32_t>(grid.Row(), 1);
}

void copyRowTexts(tabulon& grid, std::int32_t from, std::int32_t to)
{
    for (std::int32_t column = 1; column <= grid.Cols(); ++column)
        grid.setTextMatrix(to, column, grid.TextMatrix(from, column));
}

// 1: an empty row at the current row; the rows from there down move one row down.
void insertRow(tabulon& grid)
{
    const std::int32_t c = currentDataRow(grid);
    const tabulon::RepaintBatch batch(grid);
    grid.setRows(grid.Rows() + 1);
    const std::int32_t last = grid.Rows();
    if (c > last)
        return;
    for (std::int32_t r = last; r > c; --r)
        copyRowTexts(grid, r - 1, r);
    for (std::int32_t column = 1; column <= grid.Cols(); ++column) {
        grid.setTextMatrix(c, column, QString());
        grid.setCellBackColor(column, last, grid.CellBackColor(column, c));
    }
    grid.Refresh();
}

// 2: the current row goes, the rows below move up; never the empty input row.
void deleteRow(tabulon& grid)
{
    const std::int32_t c = currentDataRow(grid);
    if (grid.Rows() <= 1 || c >= grid.Rows())
        return;
    for (std::int32_t r = c; r < grid.Rows(); ++r)
        copyRowTexts(grid, r + 1, r);
    const tabulon::RepaintBatch batch(grid);
    grid.setRows(grid.Rows() - 1);
    grid.setRow(c);
    grid.Refresh();
}

// 3: one empty row, the current cell at its first column.
void deleteAll(tabulon& grid)
{
    const tabulon::RepaintBatch batch(grid);
    grid.Clear();
    grid.setRows(1);
    grid.setRow(1);
    grid.setCol(1);
    grid.Refresh();
}

std::string wholeNumberText(long double value)
{
    if (std::fabs(value) < 9.0e18L)
        return std::to_string(static_cast<long long>(value));
    return number_text::Number_To_Text(static_cast<double>(value), 0);
}

// 5: codes first, first + 1, … into rows 1 … Rows − 1; the first is the number in
// row 1 rounded half to even, or 1. Counted wide: a first code may pass 16 bits.
void numberCodes(tabulon& grid)
{
    long double first = 1;
    if (grid.Rows() >= 1)
        if (const auto number = number_text::Read_Number(grid.TextMatrix(1, 1).toStdString()))
            first = std::nearbyint(static_cast<long double>(*number));
    for (std::int32_t r = 1; r < grid.Rows(); ++r)
        grid.setTextMatrix(r, 1, QString::fromStdString(wholeNumberText(first + (r - 1))));
    grid.Refresh();
}

void pointsFromWorkbook(tabulon& grid)
{
    if (ΕντολέςEXCEL::EXCEL_Connect())
        ΕντολέςEXCEL::EXCEL_Selection_To_Grid(grid);
}

void savePointsToWorkbook(tabulon& grid)
{
    if (ΕντολέςEXCEL::EXCEL_Connect())
        ΕντολέςEXCEL::EXCEL_Save_Grid_Points(grid);
}

void pointsFromDrawing(tabulon& grid);
void markPointsInDrawing(tabulon& grid);

void runCommand(std::int16_t item, tabulon& grid)
{
    switch (item) {
    case kInsertRow: insertRow(grid); break;
    case kDeleteRow: deleteRow(grid); break;
    case kDeleteAll: deleteAll(grid); break;
    case kNumberCodes: numberCodes(grid); break;
    case kPointsFromWorkbook: pointsFromWorkbook(grid); break;
    case kPointsFromDrawing: pointsFromDrawing(grid); break;
    case kSavePointsToWorkbook: savePointsToWorkbook(grid); break;
    case kMarkPointsInDrawing: markPointsInDrawing(grid); break;
    default: break;
    }
}

void pointsFromDrawing(tabulon&) {}
void markPointsInDrawing(tabulon&) {}

}  // namespace

void ColorColumn(tabulon& Grid, std::int32_t Col, CellColour Color)
{
    try {
        const tabulon::RepaintBatch batch(Grid);
        for (std::int32_t r = 1; r <= Grid.Rows(); ++r)
            Grid.setCellBackColor(Col, r, Color.value);
    } catch (...) {
        messages::Report_Error(kCommandFailed, "ColorColumn", "Sub", kModule);
    }
}

void GridCommand(std::int16_t Item, tabulon& Grid)
{
    // A failure must not leave the menu's slot: it would end the program.
    try {
        runCommand(Item, Grid);
    } catch (...) {
        messages::Report_Error(kCommandFailed, "GridCommand", "Sub", kModule);
    }
}

}  // namespace Grid_Commands
