/*
 * Turns grid text into sheet values and obtains a count, either by asking the user or by reading a
 * sheet cell. Both ways of getting a count check it against the caller's limit, but a typed answer
 * is cut to a whole number while a cell with a fraction is refused.
 */
#include "networks/network_common.h"

#include "core/messages.h"
#include "core/number_text.h"

#include <cmath>

namespace network_common {

ΕντολέςEXCEL::Item Sheet_Item(const QString& text)
{
    const std::string plain = text.toStdString();
    // The text must survive the round trip: "007" would come back as "7", so it stays text and
    // keeps its zeros.
    if (const auto number = number_text::Read_Number(plain);
        number && number_text::Number_To_Text(*number, number_text::kUnrounded) == plain)
        return *number;
    return plain;
}

namespace {

// The whole number a cell holds (a number cell, or a text that is one number).
std::optional<long long> Whole_Number(const ΕντολέςEXCEL::SheetValue& value)
{
    const auto number = number_text::Read_Number(ΕντολέςEXCEL::Value_Text(value));
    // Far inside the range of long long, so that the conversion is exact.
    if (!number || *number != std::floor(*number) || std::abs(*number) > 1e15)
        return std::nullopt;
    // An infinite value equals its own floor, so it is the size test that keeps it from this cast.
    return static_cast<long long>(*number);
}

}  // namespace

int Ask_Count(const messages::MessageSink& sink, const std::string& buttons, const std::string& labels, int limit,
              const std::string& tooLarge)
{
    // Bounds the loop if the sink keeps giving an answer that is too large.
    constexpr int kQuestions = 10;
    for (int question = 0; question < kQuestions; ++question) {
        const auto answer = sink.Show_Assistant(buttons, labels, 2, "1|0|1", -1, -1);
        const std::string* text = std::get_if<std::string>(&answer);
        const double value = text ? number_text::Read_Leading_Number(*text) : 0.0;
        // With a limit of 50, 7.9 gives 7 and 50.5 is asked again; 0.5, a negative number or an
        // answer that is not text gives 0.
        if (value <= limit)
            return value >= 1 ? static_cast<int>(value) : 0;
        sink.Show_Assistant("", tooLarge, 5, {}, -1, -1);
    }
    return 0;
}

std::optional<int> Read_Sheet_Count(ΕντολέςEXCEL::ReportSheet& sheet, const messages::MessageSink& sink, std::int32_t row,
                                    std::int32_t col, int limit, const std::string& refused)
{
    const auto count = Whole_Number(sheet.EXCEL_Read_Cell(row, col));
    if (!count || *count < 1 || *count > limit) {
        sink.Show_Assistant("", refused, 5, {}, -1, -1);
        return std::nullopt;
    }
    // The count is at most limit, itself an int, so narrowing loses nothing.
    return static_cast<int>(*count);
}

}  // namespace network_common
