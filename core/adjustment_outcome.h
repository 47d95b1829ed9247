#pragma once
// What an adjustment routine gives back: its result, FitFailure when its equations
// have no solution (an expected case, nothing reported), or nothing at all after an
// unexpected failure, which the routine has already reported. The three are distinct
// and a caller cannot read a result out of the other two: result() throws there.

#include <stdexcept>
#include <utility>
#include <variant>

// The equations of a fit have no solution: an expected answer, not an error.
struct FitFailure {
    friend bool operator==(FitFailure, FitFailure) { return true; }
};

template <typename Result>
class AdjustmentOutcome {
public:
    // The empty value: an unexpected failure, already reported.
    AdjustmentOutcome() = default;
    AdjustmentOutcome(Result result) : value_(std::move(result)) {}
    AdjustmentOutcome(FitFailure failure) : value_(failure) {}

    bool hasResult() const { return std::holds_alternative<Result>(value_); }
    bool isFitFailure() const { return std::holds_alternative<FitFailure>(value_); }
    bool isEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    explicit operator bool() const { return hasResult(); }

    const Result& result() const
    {
        if (const auto* r = std::get_if<Result>(&value_))
            return *r;
        throw std::logic_error(isFitFailure() ? "the adjustment has no solution"
                                              : "the adjustment failed and has no result");
    }
    const Result& operator*() const { return result(); }
    const Result* operator->() const { return &result(); }

private:
    std::variant<std::monostate, FitFailure, Result> value_;
};
