#pragma once
// The grid transfers of ΕντολέςEXCEL: blocks of a report sheet to and from a grid,
// the user's selection into a point grid, and a grid's points into sheet rows.
//
// Cell texts cross unchanged: a grid text that is a number in the program's own
// form ("." decimal point, as Number_To_Text writes it, or with a fixed count of
// decimals such as "1.730") becomes a number cell that shows those decimals, any
// other text a text cell; reading back gives numbers in the same "." form and texts
// as they stand, whatever the locale. The user's clipboard is never touched.

// The transfers are members of the command set: EXCEL_Write_Grid, EXCEL_Read_Grid,
// EXCEL_Selection_To_Grid and EXCEL_Save_Grid_Points.

#include "exchange/spreadsheet/excel_commands.h"
