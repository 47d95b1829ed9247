#pragma once
// Reads one worksheet part of an .xlsx package into a sheet: its cells with their
// values and formats, the column widths, the view and selection of its first
// window and its page layout. What the sheet cannot keep is noted.

#include "platform/spreadsheet/workbook_readers.h"

#include <QString>

#include <string>
#include <vector>

namespace workbook::reading {

class StyleTable;

// strings are the package's shared strings, styles its style table; every cell
// stored is taken from budget. Throws PackageError when the part is no well-formed
// XML or the budget runs out.
void readWorksheet(const std::string& xml, const std::string& part, Sheet& sheet, const std::vector<QString>& strings,
                   StyleTable& styles, LossNotes& notes, CellBudget& budget);

}  // namespace workbook::reading
