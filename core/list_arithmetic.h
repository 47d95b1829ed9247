#pragma once
// Element-wise arithmetic on lists, sums, the largest and smallest element, a swap
// and the count of decimals that decides how many decimals a window shows.

#include "core/core_context.h"
#include "core/value_list.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace mthΜαθηματικά {

// Operation codes of Πράξεις_Λιστών.
enum ListOperation : std::int32_t { Add = 1, Subtract = 2, Multiply = 3, Divide = 4 };

// A new list with the indexes of `list`: element i is list(i) ∘ operand(i), or
// list(i) ∘ operand for a single operand. An element that fails (division by zero,
// a missing operand element, a value that is not a number) is reported through
// the error report and left empty, and the next element follows. An operation code
// other than 1…4 leaves every element empty without a report. Empty elements
// count as 0.
ValueList Πράξεις_Λιστών(const ValueList& list, const ValueList& operand, std::int32_t operation,
                         const CoreContext& context);
ValueList Πράξεις_Λιστών(const ValueList& list, const Value& operand, std::int32_t operation,
                         const CoreContext& context);

// The elements as numbers, empty ones as 0; an element that is not a number
// throws ArithmeticError.
std::vector<double> toNumbers(const ValueList& list);

// Σ list(i) and Σ list(i)², empty elements as 0. An element that is not a number
// throws ArithmeticError.
double Άθροισμα(const ValueList& list);
double Άθροισμα(const std::vector<double>& list);
double Άθροισμα_Τετραγώνων(const ValueList& list);
double Άθροισμα_Τετραγώνων(const std::vector<double>& list);

// The largest / smallest element: the first one, replaced by each later element
// that is strictly larger / smaller. An empty list or an element that is not a
// number throws ArithmeticError.
double Μέγιστο(const ValueList& list);
double Μέγιστο(const std::vector<double>& list);
double Ελάχιστο(const ValueList& list);
double Ελάχιστο(const std::vector<double>& list);

template <typename T>
void Εναλλαγή(T& first, T& second)
{
    T held = std::move(first);
    first = std::move(second);
    second = std::move(held);
}

// The largest number of decimals among the values, looking one level into the
// elements that are lists. A text counts the characters after its first "." (up
// to a second one); a number counts the decimals of its shortest text of at most
// 15 significant digits, written without exponent; empty values, booleans and
// non-finite numbers count 0.
std::int16_t Μέγιστα_Δεκαδικά(const std::vector<NestedValue>& values);

// The decimals of one value, as Μέγιστα_Δεκαδικά counts them.
std::int16_t decimalsOf(const Value& value);

}  // namespace mthΜαθηματικά
