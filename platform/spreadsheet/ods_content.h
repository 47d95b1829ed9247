#pragma once
// Reads content.xml of an .ods package: its tables as sheets, with their cells'
// values and formats and their column widths. What the sheets cannot keep is noted.

#include "platform/spreadsheet/workbook_readers.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace workbook::reading {

class OdsStyles;

struct OdsContent {
    std::unique_ptr<Workbook> book;
    // The names the file gave its sheets, in order, with the index of each sheet.
    std::vector<std::pair<std::string, int>> originalNames;
};

// styles holds the styles of styles.xml; content.xml's automatic styles are added
// to it. Throws PackageError when the part is no well-formed XML or past the bounds
// on cells, styles and repeated blanks.
OdsContent readContent(const std::string& xml, OdsStyles& styles, LossNotes& notes);

}  // namespace workbook::reading
