/*
 * Runs arithmetic over lists of loosely typed values and counts the decimals a value carries.
 * Element operations go through one loop that turns each failure into an error report and an empty
 * slot, so a bad element does not stop the rest. Sums and extremes work the other way: the
 * ValueList forms convert the whole list with toNumbers, then call the vector forms, and one
 * unusable element throws before any result exists. The decimal count picks a text or a number
 * rule per value and keeps the largest.
 */
#include "core/list_arithmetic.h"

#include "core/arithmetic_error.h"
#include "core/core_context.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace mthΜαθηματικά {
namespace {

// One element operation: the result, or the description of its failure.
struct ElementOutcome {
    // Filled exactly when failure is null; elementWise tests this member to choose between storing
    // and reporting.
    std::optional<double> result;
    const char* failure = nullptr;
};

ElementOutcome applyOperation(const Value& left, const Value* right, std::int32_t operation)
{
    if (right == nullptr)
        return {std::nullopt, "Subscript out of range"};
    const auto x = left.asNumber();
    const auto y = right->asNumber();
    if (!x || !y)
        return {std::nullopt, "Type mismatch"};
    double result = 0.0;
    switch (operation) {
    case Add: result = *x + *y; break;
    case Subtract: result = *x - *y; break;
    case Multiply: result = *x * *y; break;
    // Stands for Divide, since elementWise lets only codes 1 to 4 through. An empty divisor counts
    // as 0 and ends here as a division by zero.
    default:
        if (*y == 0.0)
            return {std::nullopt, "Division by zero"};
        result = *x / *y;
    }
    // Catches results beyond the double range, such as 1e300 * 1e10, and NaN, so neither is
    // stored.
    if (!std::isfinite(result))
        return {std::nullopt, "Overflow"};
    return {result, nullptr};
}

// The shared loop of both forms of Πράξεις_Λιστών: `operandAt` gives the operand of
// index i, or null when there is none.
ValueList elementWise(const ValueList& list, std::int32_t operation,
                      const std::function<const Value*(std::size_t)>& operandAt, const CoreContext& context)
{
    ValueList result(list.size());
    // Returning before the loop keeps an unknown code silent; inside it, the default case would
    // divide.
    if (operation < Add || operation > Divide)
        return result;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto outcome = applyOperation(list[i], operandAt(i), operation);
        if (outcome.result)
            result[i] = *outcome.result;
        else
            context.sink.Report_Error("Σφάλμα κατά την πράξη μεταξύ λιστών", "Πράξεις_Λιστών", "Function",
                                      "mthΜαθηματικά", outcome.failure);
    }
    return result;
}

template <typename Better>
double extreme(const std::vector<double>& list, Better better)
{
    // front() needs an element, so the empty list must be refused first.
    if (list.empty())
        throw ArithmeticError("Subscript out of range");
    double held = list.front();
    for (std::size_t i = 1; i < list.size(); ++i)
        if (better(list[i], held))
            held = list[i];
    return held;
}

std::int16_t clampToInt16(long count)
{
    // A count beyond 32767 would wrap in the cast, so it is held at that limit; negative counts
    // become 0.
    return static_cast<std::int16_t>(std::clamp<long>(count, 0, std::numeric_limits<std::int16_t>::max()));
}

std::int16_t decimalsOfText(const std::string& text)
{
    const auto point = text.find('.');
    if (point == std::string::npos)
        return 0;
    // A second point ends the count: "1.25.7" gives 4 − 1 − 1 = 2.
    auto end = text.find('.', point + 1);
    if (end == std::string::npos)
        end = text.find_last_not_of(' ') + 1;  // trailing blanks are not decimals
    return clampToInt16(static_cast<long>(end) - static_cast<long>(point) - 1);
}

// The decimals of a number written with at most 15 significant digits and no
// trailing zeros, in fixed notation: from the scientific form d.ddd…e±x, the
// fraction digits left after dropping trailing zeros, less the exponent.
std::int16_t decimalsOfNumber(double number)
{
    if (!std::isfinite(number) || number == 0.0)
        return 0;
    char buffer[64];
    // Fourteen digits after the point plus the leading one make 15 significant, which rounds away
    // binary noise: 0.1 + 0.2 becomes 3.00000000000000e-01 and counts 1 decimal.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number,
                                            std::chars_format::scientific, 14);
    if (error != std::errc())
        return 0;
    const std::string text(buffer, end);
    const auto e = text.find('e');
    const auto point = text.find('.');
    long fractionDigits = 0;
    if (point != std::string::npos && point < e) {
        auto last = e;
        while (last > point + 1 && text[last - 1] == '0')
            --last;
        fractionDigits = static_cast<long>(last - point - 1);
    }
    int exponent = 0;
    const char* exponentBegin = text.data() + e + 1;
    // from_chars rejects a leading plus but reads a minus.
    if (*exponentBegin == '+')
        ++exponentBegin;
    std::from_chars(exponentBegin, text.data() + text.size(), exponent);
    // 0.00125 is 1.25e-03, so 2 + 3 = 5; 1200 is 1.2e+03, so 1 − 3 = −2, which the clamp turns
    // into 0.
    return clampToInt16(fractionDigits - exponent);
}

}  // namespace

std::vector<double> toNumbers(const ValueList& list)
{
    std::vector<double> numbers;
    numbers.reserve(list.size());
    for (const auto& value : list) {
        const auto number = value.asNumber();
        if (!number)
            throw ArithmeticError("Type mismatch");
        numbers.push_back(*number);
    }
    return numbers;
}

ValueList Πράξεις_Λιστών(const ValueList& list, const ValueList& operand, std::int32_t operation,
                         const CoreContext& context)
{
    // Bounds are tested here, so a longer operand list has its surplus ignored and a shorter one
    // yields null.
    return elementWise(list, operation, [&operand](std::size_t i) -> const Value* {
        return i < operand.size() ? &operand[i] : nullptr;
    }, context);
}

ValueList Πράξεις_Λιστών(const ValueList& list, const Value& operand, std::int32_t operation,
                         const CoreContext& context)
{
    // Hands out the same operand for every index; the pointer stays valid because the loop ends
    // before this call returns.
    return elementWise(list, operation, [&operand](std::size_t) { return &operand; }, context);
}

double Άθροισμα(const std::vector<double>& list)
{
    double sum = 0.0;
    for (const double x : list)
        sum += x;
    return sum;
}

double Άθροισμα(const ValueList& list)
{
    return Άθροισμα(toNumbers(list));
}

double Άθροισμα_Τετραγώνων(const std::vector<double>& list)
{
    double sum = 0.0;
    for (const double x : list)
        sum += x * x;
    return sum;
}

double Άθροισμα_Τετραγώνων(const ValueList& list)
{
    return Άθροισμα_Τετραγώνων(toNumbers(list));
}

double Μέγιστο(const std::vector<double>& list)
{
    return extreme(list, std::greater<double>());
}

double Μέγιστο(const ValueList& list)
{
    return Μέγιστο(toNumbers(list));
}

double Ελάχιστο(const std::vector<double>& list)
{
    return extreme(list, std::less<double>());
}

double Ελάχιστο(const ValueList& list)
{
    return Ελάχιστο(toNumbers(list));
}

std::int16_t decimalsOf(const Value& value)
{
    if (value.isText())
        return decimalsOfText(value.text());
    if (value.isNumber())
        return decimalsOfNumber(value.number());
    return 0;
}

std::int16_t Μέγιστα_Δεκαδικά(const std::vector<NestedValue>& values)
{
    std::int16_t largest = 0;
    for (const auto& element : values) {
        if (const auto* list = std::get_if<ValueList>(&element)) {
            for (const auto& value : *list)
                largest = std::max(largest, decimalsOf(value));
        } else {
            largest = std::max(largest, decimalsOf(std::get<Value>(element)));
        }
    }
    return largest;
}

}  // namespace mthΜαθηματικά
