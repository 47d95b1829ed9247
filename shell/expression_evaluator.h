#pragma once
// The calculator's arithmetic: evaluates one typed expression and nothing else.
//
// Accepted: numbers with "." as the decimal point and an optional exponent ("2.5",
// ".5", "5.", "1.5e3", "2E-4"); the operators + - * / ^ and brackets; unary signs;
// the functions sin cos tan atn sqr log, written in any case, each with its argument
// in brackets. Angles are in radians and log is the natural logarithm.
//
// Precedence, from the loosest: + and -, then * and /, then unary signs, then ^.
// So -2^2 is -4, as the calculator has always read it. ^ chains from the left
// (2^3^2 is 64), and its right operand may carry signs of its own (2^-1 is 0.5).
//
// Every step is checked: a division by zero, a root or logarithm outside its domain,
// an overflow or any other result that is not a finite number fails the whole
// expression, as does anything that is not in the list above. Text longer than
// kMaxLength characters or brackets nested deeper than kMaxDepth fail too, so that a
// pasted text can neither exhaust the stack nor keep the program busy.
//
// Plain C++ without Qt: no script engine, nothing run but this arithmetic.

#include <cstddef>
#include <optional>
#include <string_view>

namespace expression_evaluator {

inline constexpr std::size_t kMaxLength = 4096;
inline constexpr int kMaxDepth = 100;

// The value of the expression, or nothing when it is not one the calculator accepts
// or one of its steps fails.
std::optional<double> Evaluate(std::string_view expression);

}  // namespace expression_evaluator
