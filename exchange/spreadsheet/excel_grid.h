#pragma once
// The grid transfers of ΕντολέςEXCEL: blocks of a report sheet to and from a grid,
// the user's selection into a point grid, and a grid's points into sheet rows.
//
// Cell texts cross unchanged: a grid text that is a number in the program's own
// form ("." decimal point, as Number_To_Text writes it) becomes a number cell, any
// other text a text cell; reading back gives numbers in the same "." form and texts
// as they stand, whatever the locale. The user's clipboard is never touched.

#include <cstdint>

class tabulon;

namespace ΕντολέςEXCEL {

// Copies grid rows 1 … Rows, columns 1 … Cols (−1: all) as a block at the active
// cell and centres it; the active cell stays.
void EXCEL_Write_Grid(tabulon& Grid, std::int32_t Cols = -1);
// Reads the rows from the active cell down to the first row whose Cols cells are
// all empty into grid rows 1, 2, … (Rows grows by one per row read); leaves column A
// of the empty row active and refreshes the grid.
void EXCEL_Read_Grid(tabulon& Grid, std::int32_t Cols = 3);
// Lets the user select points in the workbook window (the prompt window waits),
// then writes the selection from the grid's last row on, within the grid's columns.
void EXCEL_Selection_To_Grid(tabulon& Grid);
// Asks with frmSavePoints, then inserts the chosen grid rows as point rows at the
// active cell's row (EXCEL_Point_Columns columns each), on a new sheet if asked.
void EXCEL_Save_Grid_Points(tabulon& Grid);

}  // namespace ΕντολέςEXCEL
