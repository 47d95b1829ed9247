#pragma once
// mnΠεριβάλλον, grid side: what every computation window does with its point grids.
//
// A point grid holds the code in column 1, X in column 2 and Y in column 3; its data
// rows are 1 … Rows and a grid that takes any number of points keeps an empty last
// row for new input. Usage in a window:
//
//     mnΠεριβάλλον::Follow_Grid_Focus(*grid);     // at load: border 5 with the focus, else 6
//     mnΠεριβάλλον::Attach_Grid_Menu(services(), *grid);  // at load: right button -> grid menu
//     ...
//     mnΠεριβάλλον::End_Grid_Edit(*grid, Messages());   // first thing in every calculate/save command
//     const auto check = mnΠεριβάλλον::Check_Grid_Points(Messages(), *grid, false, {4});
//     if (check.code != 0) return;               // code 1: the user has been told
//     std::int32_t count = -1;
//     const ValueList xs = mnΠεριβάλλον::Grid_Column(Messages(), *grid, 2, true, count);
//     {
//         mnΠεριβάλλον::Grid_Repaint_Batch batch(*grid);   // one repaint at its end
//         for (...) grid->setCellBackColor(column, row, colour);
//     }
//
// None of these throws: a grid member that fails (tabulon_error) counts as an empty
// cell or a skipped step.

#include "core/messages.h"
#include "core/value_list.h"
#include "grid/tabulon.h"

#include <QPoint>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class WindowServices;

namespace mnΠεριβάλλον {

// The answer of Check_Grid_Points. code 0: every row checked is valid (row 0);
// 1: X or Y of `row` is not a number, and the user has been told; 2: one of the
// further columns is not a number in `row`, and nobody has been told.
struct GridCheckResult {
    std::int32_t row = 0;
    int code = 0;
};

// Ends an open edit first, then checks rows 1 … Rows (includeLast) or 1 … Rows − 1:
// columns 2 and 3 of each row, then the further columns in the order given, with the
// program's number reader (number_text::Is_Number: "12,5", "inf" and "" fail). At the
// first failing X or Y it shows the invalid-point message (type 5) naming the row's
// code, or "στη γραμμή" and the row number when the code is empty.
GridCheckResult Check_Grid_Points(const messages::MessageSink& sink, tabulon& grid, bool includeLast,
                                  const std::vector<std::int32_t>& furtherColumns = {});

// Ends an open edit first, then reads rows 1 … count of the column. count −1 means
// all rows: it becomes Rows (also in the caller's variable), and when the last row's
// cell is empty the list ends before it. As texts, or as numbers when asNumber
// (the leading number of the text, 0 when it has none). The list's size is the
// number of rows read: iterate by size(), not by count.
ValueList Grid_Column(const messages::MessageSink& sink, tabulon& grid, std::int32_t column, bool asNumber,
                      std::int32_t& count);
ValueList Grid_Column(const messages::MessageSink& sink, tabulon& grid, std::int32_t column, bool asNumber);

// A cell's text; a cell the grid refuses to give (outside the grid) counts as empty.
std::string cellText(const tabulon& grid, std::int32_t row, std::int32_t column);

// Ends an open cell edit keeping its text, as Enter in the editor does (the grid
// tells its host through AfterEdit). Nothing when no edit is open. A host's AfterEdit
// handler that fails is reported through the sink and does not stop the caller.
void End_Grid_Edit(tabulon& grid, const messages::MessageSink& sink);

// A scoped repaint batch of the grid: inside it the per-cell look members and Refresh
// only mark the grid, which is repainted once at its end.
using Grid_Repaint_Batch = tabulon::RepaintBatch;

// Keeps the grid's border at 5 (thick inset) while the focus is in the grid, its cell
// editor included, and at 6 (etched) otherwise; sets it now. For the grid's lifetime.
void Follow_Grid_Focus(tabulon& grid);

// The main window's grid menu, which a grid's right button pops up: the chosen item,
// 0 for none.
using GridMenu = std::function<int(const QPoint& globalPos)>;

// Carries out the item chosen in the grid menu (0 for none) on the grid: the grid
// command set's GridCommand in the program.
using GridMenuCommands = std::function<void(std::int16_t item, tabulon& grid)>;

// The grid context menu: ends an open edit (its failure reported to the sink), shows
// the grid menu at the point (global pixels) when there is one and hands the chosen
// item (0 for none) with the grid to the commands.
void Show_Grid_Menu(const GridMenu& menu, const GridMenuCommands& commands, const messages::MessageSink& sink,
                    tabulon& grid, const QPoint& globalPos);
// Shows the services' grid context menu whenever the right button goes down on the
// grid; the services must outlive the grid.
void Attach_Grid_Menu(WindowServices& services, tabulon& grid);

}  // namespace mnΠεριβάλλον
