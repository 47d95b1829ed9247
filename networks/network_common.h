#pragma once
// What the levelling and traverse windows share around their counts: the question for
// the number of vertices when the window opens, the cells of their report sheets (a
// grid text as the value a sheet cell takes) and the count read back from a sheet.

#include "exchange/spreadsheet/report_sheet.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

namespace messages {
class MessageSink;
}

namespace network_common {

// A number when the text is exactly how the program writes that number (so a sheet
// holds numbers, and reading them back gives the same text), any other text as text.
ΕντολέςEXCEL::Item Sheet_Item(const QString& text);

// Asks through the message box (type 2, a whole-number field) for a count from 1 to
// limit; a larger answer is refused with the message tooLarge (type 5) and asked
// again, a few times at most. 0 for 0, a cancel, or no valid answer.
int Ask_Count(const messages::MessageSink& sink, const std::string& buttons, const std::string& labels, int limit,
              const std::string& tooLarge);

// The count of a sheet cell, from 1 to limit; otherwise the message refused (type 5)
// and none.
std::optional<int> Read_Sheet_Count(ΕντολέςEXCEL::ReportSheet& sheet, const messages::MessageSink& sink, std::int32_t row,
                                    std::int32_t col, int limit, const std::string& refused);

}  // namespace network_common
