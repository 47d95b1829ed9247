#pragma once
// The texts of an .xlsx package: the shared strings part, the string items it and
// the cells with inline text hold, and the escapes of characters XML cannot hold.

#include "platform/spreadsheet/workbook_readers.h"

#include <QString>

#include <cstddef>
#include <string>
#include <vector>

namespace workbook {
class XmlScanner;
}

namespace workbook::reading {

// Texts in a package escape characters that XML cannot hold as "_xHHHH_", and a
// literal "_x" that would read as such an escape as "_x005F_x...".
QString unescapedText(const std::string& utf8);

// The text of a string item (<si> or <is>) the scanner stands on: its <t> and the
// <t> of its runs, not the phonetic guides (<rPh>). Runs with their own format are
// noted.
QString readStringItem(XmlScanner& x, LossNotes& notes);

// The strings of a shared strings part, in order; throws PackageError past
// maxStrings or when the part is no well-formed XML.
std::vector<QString> readSharedStrings(const std::string& xml, const std::string& part, LossNotes& notes,
                                       std::size_t maxStrings);

}  // namespace workbook::reading
