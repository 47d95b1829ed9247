#pragma once
// The failure handling that every adjustment routine of the module shares: the body
// runs once; a fault inside it (a refused input, a division by zero, a matrix error, a
// non-finite number) is reported once through the context's message sink with the
// routine's own sentence and procedure name, and the routine returns the empty value.

#include "core/adjustment_outcome.h"
#include "core/core_context.h"

#include <cmath>
#include <exception>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace adjustment {

inline const std::string kModule = "mthΣυνορθώσεις";
inline const std::string kKind = "Function";

// A fault of the computation; what() is the text the report shows as its cause.
class Fault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline const char* const kDivisionByZero = "Division by zero";
inline const char* const kOverflow = "Overflow";
inline const char* const kSubscriptOutOfRange = "Subscript out of range";
inline const char* const kInvalidArgument = "Invalid procedure call or argument";

// numerator / denominator; a zero denominator or a quotient that overflows is a fault.
inline double divide(double numerator, double denominator)
{
    if (denominator == 0.0)
        throw Fault(kDivisionByZero);
    const double q = numerator / denominator;
    if (!std::isfinite(q))
        throw Fault(kOverflow);
    return q;
}

inline double squareRoot(double x)
{
    if (!(x >= 0.0) || !std::isfinite(x))
        throw Fault(kInvalidArgument);
    return std::sqrt(x);
}

inline void requireFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            throw Fault(kOverflow);
}

template <typename Container>
void requireFiniteAll(const Container& values)
{
    for (double v : values)
        if (!std::isfinite(v))
            throw Fault(kOverflow);
}

inline void require(bool condition, const char* cause)
{
    if (!condition)
        throw Fault(cause);
}

// Runs body() and returns its outcome; on any exception reports once and returns empty.
template <typename Result, typename Body>
AdjustmentOutcome<Result> guarded(const std::string& sentence, const std::string& procedure, Body&& body,
                                  const CoreContext& context)
{
    std::string cause;
    try {
        return body();
    } catch (const std::exception& e) {
        cause = e.what();
    } catch (...) {
        cause = "Unknown error";
    }
    context.sink.Report_Error(sentence, procedure, kKind, kModule, cause);
    return {};
}

}  // namespace adjustment
