#pragma once
// Grid_Commands: the commands that every point grid shares, behind the grid context
// menu, and the shading of a result column.
//
//     Grid_Commands::ColorColumn(*grid, 4, Grid_Commands::CellColour{0xE0E0E0}, sink);
//     gridCommands.GridCommand(item, *grid);   // the item chosen in m_GridPopUp
//
// The commands are a CommandSet bound to the spreadsheet and CAD command sets they
// move points through (the program's Workbench owns one).
//
// A point grid holds the code in column 1, X in column 2 and Y in column 3; row 0 is
// the header row, the data rows are 1 … Rows and the last row is the empty input row.
// No command throws: a failure of the grid, the workbook or the drawing ends the
// command with the program's error report, and the main window, the prompt window
// and the drawing's active layer are given back on every path.

#include "exchange/command_sets_fwd.h"

#include <cstdint>

class tabulon;

namespace messages {
class MessageSink;
}

namespace Grid_Commands {

// A cell colour, 0x00BBGGRR (negative: the grid's own colour). A type of its own, so
// that a colour and a column number given the wrong way round do not compile.
struct CellColour {
    explicit constexpr CellColour(std::int32_t colour) : value(colour) {}
    std::int32_t value;
};

// The items of the grid context menu (the item number is the position in the menu,
// separators 4, 6 and 9 included).
enum Item : std::int16_t {
    kInsertRow = 1,
    kDeleteRow = 2,
    kDeleteAll = 3,
    kNumberCodes = 5,
    kPointsFromWorkbook = 7,
    kPointsFromDrawing = 8,
    kSavePointsToWorkbook = 10,
    kMarkPointsInDrawing = 11,
};

// CellBackColor(column, r) = colour for every data row r = 1 … Rows as the grid is
// now (rows added later keep the grid's own colour), with one repaint at the end.
void ColorColumn(tabulon& Grid, std::int32_t Col, CellColour Color, const messages::MessageSink& sink);

class CommandSet {
public:
    CommandSet(ΕντολέςEXCEL::CommandSet& excel, ΕντολέςACAD::CommandSet& acad) : excel_(excel), acad_(acad) {}

    // Carries out the chosen item on the grid; any other number (0 for no choice, the
    // separators) does nothing.
    void GridCommand(std::int16_t Item, tabulon& Grid);

private:
    void runCommand(std::int16_t item, tabulon& grid);
    void pointsFromWorkbook(tabulon& grid);
    void savePointsToWorkbook(tabulon& grid);

    ΕντολέςEXCEL::CommandSet& excel_;
    ΕντολέςACAD::CommandSet& acad_;
};

}  // namespace Grid_Commands
