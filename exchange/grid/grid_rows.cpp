#include "exchange/grid/grid_rows.h"

#include "core/messages.h"
#include "core/number_text.h"
#include "core/run_reporting.h"
#include "exchange/grid/grid_commands.h"
#include "grid/tabulon.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Grid_Commands {

// The current row as the row commands take it: the header row counts as row 1.
std::int32_t currentDataRow(const tabulon& grid)
{
    return std::max<std::int32_t>(grid.Row(), 1);
}

namespace {

void copyRowTexts(tabulon& grid, std::int32_t from, std::int32_t to)
{
    for (std::int32_t column = 1; column <= grid.Cols(); ++column)
        grid.setTextMatrix(to, column, grid.TextMatrix(from, column));
}

}  // namespace

void insertEmptyRows(tabulon& grid, std::int32_t c, std::int32_t count)
{
    const tabulon::RepaintBatch batch(grid);
    const std::int32_t oldRows = grid.Rows();
    grid.setRows(oldRows + count);
    const std::int32_t last = grid.Rows();
    for (std::int32_t r = last; r >= c + count; --r)
        copyRowTexts(grid, r - count, r);
    for (std::int32_t t = 0; t < count; ++t)
        for (std::int32_t column = 1; column <= grid.Cols(); ++column) {
            grid.setTextMatrix(c + t, column, QString());
            grid.setCellBackColor(column, oldRows + 1 + t, grid.CellBackColor(column, c + t));
        }
    grid.Refresh();
}

namespace {

// 1: an empty row at the current row.
void insertRow(tabulon& grid)
{
    insertEmptyRows(grid, std::min(currentDataRow(grid), grid.Rows() + 1), 1);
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

}  // namespace

bool runGridOnlyCommand(std::int16_t item, tabulon& grid)
{
    switch (item) {
    case kInsertRow: insertRow(grid); return true;
    case kDeleteRow: deleteRow(grid); return true;
    case kDeleteAll: deleteAll(grid); return true;
    case kNumberCodes: numberCodes(grid); return true;
    default: return false;
    }
}

void ColorColumn(tabulon& Grid, std::int32_t Col, CellColour Color, const messages::MessageSink& sink)
{
    messages::runReporting(
        sink,
        [&] {
            const tabulon::RepaintBatch batch(Grid);
            for (std::int32_t r = 1; r <= Grid.Rows(); ++r)
                Grid.setCellBackColor(Col, r, Color.value);
        },
        kCommandFailed, "ColorColumn", "Sub", kModule);
}

}  // namespace Grid_Commands
