#pragma once
// The cells of the network windows' report sheets: a grid text as the value a sheet
// cell takes, and a count read back from a cell.

#include "exchange/spreadsheet/excel_commands.h"

#include <QString>
#include <optional>

namespace sheet_cells {

// A number when the text is exactly how the program writes that number (so a sheet
// holds numbers, and reading them back gives the same text), any other text as text.
ΕντολέςEXCEL::Item Sheet_Item(const QString& text);

// The whole number a cell holds (a number cell, or a text that is one number);
// none for anything else.
std::optional<long long> Whole_Number(const ΕντολέςEXCEL::SheetValue& value);

}  // namespace sheet_cells
