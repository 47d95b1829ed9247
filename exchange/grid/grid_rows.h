#pragma once
// The grid menu's commands that work on the grid alone: inserting, deleting and
// numbering rows. They need neither the workbook nor the drawing, so that what runs
// them (the command set of grid_commands.h, a window's test) links neither.

#include <cstdint>
#include <string>

class tabulon;

namespace Grid_Commands {

// Where the grid commands report a failure (messages::runReporting).
inline const std::string kCommandFailed = "Η εντολή του πίνακα δεν ολοκληρώθηκε";
inline const std::string kModule = "Grid_Commands";

// The current row as the row commands take it: the header row counts as row 1.
std::int32_t currentDataRow(const tabulon& grid);

// Inserts `count` empty rows at row c: the rows from c down move `count` rows down.
// Each new last row takes the colours of the row at c + t, as `count` single inserts
// at c, c + 1, … would give them (colours stay with their rows, texts move).
void insertEmptyRows(tabulon& grid, std::int32_t c, std::int32_t count);

// Carries out an item of the grid menu that works on the grid alone (kInsertRow,
// kDeleteRow, kDeleteAll, kNumberCodes of grid_commands.h) and answers true; false,
// with nothing done, for any other item.
bool runGridOnlyCommand(std::int16_t item, tabulon& grid);

}  // namespace Grid_Commands
