#include "networks/sheet_cells.h"

#include "core/number_text.h"

#include <cmath>

namespace sheet_cells {

ΕντολέςEXCEL::Item Sheet_Item(const QString& text)
{
    const std::string plain = text.toStdString();
    if (const auto number = number_text::Read_Number(plain);
        number && number_text::Number_To_Text(*number, number_text::kUnrounded) == plain)
        return *number;
    return plain;
}

std::optional<long long> Whole_Number(const ΕντολέςEXCEL::SheetValue& value)
{
    const auto number = number_text::Read_Number(ΕντολέςEXCEL::Value_Text(value));
    // Far inside the range of long long, so that the conversion is exact.
    if (!number || *number != std::floor(*number) || std::abs(*number) > 1e15)
        return std::nullopt;
    return static_cast<long long>(*number);
}

}  // namespace sheet_cells
