/*
 * Computes the value of a typed arithmetic expression while reading it, with no token list or tree
 * in between. Evaluate bounds the length, then Parser walks the text once from left to right, one
 * method per precedence level, the looser ones calling the tighter ones. The methods share a read
 * position that never moves back, so each picks its branch from the next character. A failure at
 * any depth throws Refused, which unwinds the whole descent and becomes an empty result.
 */
#include "shell/expression_evaluator.h"

#include "platform/numbers/number_reading.h"

#include <cmath>
#include <string>

namespace expression_evaluator {
namespace {

// A failed step: thrown inside the parser only and caught by Evaluate.
struct Refused {};

// Infinity and NaN both fail here, so the operands of later steps stay finite.
double checked(double value)
{
    if (!std::isfinite(value))
        throw Refused{};
    return value;
}

// Plain ASCII ranges, independent of the locale: a byte of an accented or Greek letter matches
// neither test and ends up refused.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Expects the name already in lower case, as primary builds it; an unknown name falls through to
// the final throw.
double applyFunction(const std::string& name, double x)
{
    if (name == "sin")
        return checked(std::sin(x));
    if (name == "cos")
        return checked(std::cos(x));
    if (name == "tan")
        return checked(std::tan(x));
    if (name == "atn")
        return checked(std::atan(x));
    if (name == "sqr") {
        if (x < 0)
            throw Refused{};
        return checked(std::sqrt(x));
    }
    if (name == "log") {
        // Zero is refused along with the negatives.
        if (!(x > 0))
            throw Refused{};
        return checked(std::log(x));
    }
    throw Refused{};
}

// Recursive descent over the grammar
//   sum     = product { ("+" | "-") product }
//   product = signed { ("*" | "/") signed }
//   signed  = { "+" | "-" } power
//   power   = primary { "^" { "+" | "-" } primary }
//   primary = number | "(" sum ")" | name "(" sum ")"
// Runs of signs are read in loops; only brackets recurse, and their depth is bounded.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    double parseAll()
    {
        const double value = sum();
        skipBlanks();
        // Text left over means the expression ended early: "2 3" reads 2, stops at 3 and is
        // refused.
        if (pos_ != text_.size())
            throw Refused{};
        return value;
    }

private:
    void skipBlanks()
    {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t'))
            ++pos_;
    }

    // True (and consumed) when the next character after blanks is c.
    bool take(char c)
    {
        // Blanks stay skipped even when c is not found, which is harmless because every caller
        // allows them there.
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    double sum()
    {
        // Accumulating in a loop groups from the left: 10-4-3 goes 10, 6, 3.
        double value = product();
        for (;;) {
            if (take('+'))
                value = checked(value + product());
            else if (take('-'))
                value = checked(value - product());
            else
                return value;
        }
    }

    double product()
    {
        double value = signedPower();
        for (;;) {
            if (take('*')) {
                value = checked(value * signedPower());
            } else if (take('/')) {
                const double divisor = signedPower();
                // Also true for negative zero, so 1/-0 is refused too.
                if (divisor == 0)
                    throw Refused{};
                value = checked(value / divisor);
            } else {
                return value;
            }
        }
    }

    // The sign of a run of unary signs: true when it is negative.
    bool signs()
    {
        bool negative = false;
        for (;;) {
            if (take('-'))
                negative = !negative;
            else if (!take('+'))
                return negative;
        }
    }

    double signedPower()
    {
        // The signs are read first but applied after the power. Negating a finite value keeps it
        // finite, so no check is needed.
        const bool negative = signs();
        const double value = power();
        return negative ? -value : value;
    }

    double power()
    {
        double value = primary();
        while (take('^')) {
            const bool negative = signs();
            // Reads a primary, not a power, so the loop takes the next "^" itself: 2^3^2 becomes
            // 8, then 64.
            const double exponent = primary();
            // The check refuses powers without a real finite value, such as (-8)^0.5 or 0^-1.
            value = checked(std::pow(value, negative ? -exponent : exponent));
        }
        return value;
    }

    double primary()
    {
        skipBlanks();
        if (pos_ >= text_.size())
            throw Refused{};
        const char c = text_[pos_];
        if (c == '(')
            return bracketed();
        if (isDigit(c) || c == '.')
            return number();
        if (isLetter(c)) {
            std::string name;
            while (pos_ < text_.size() && isLetter(text_[pos_]))
                name += lower(text_[pos_++]);
            skipBlanks();
            // Only peeks at the bracket, since bracketed consumes it.
            if (pos_ >= text_.size() || text_[pos_] != '(')
                throw Refused{};
            return applyFunction(name, bracketed());
        }
        throw Refused{};
    }

    // "(" sum ")", with the bracket depth bounded.
    double bracketed()
    {
        if (!take('('))
            throw Refused{};
        // The hundredth open bracket still passes and the next is refused. A throw skips the
        // decrement below, which does no harm because the parser is then discarded.
        if (++depth_ > kMaxDepth)
            throw Refused{};
        const double value = sum();
        if (!take(')'))
            throw Refused{};
        --depth_;
        return value;
    }

    double number()
    {
        const std::size_t start = pos_;
        // Counted on both sides of the point, so "5." and ".5" pass with one digit while a lone
        // "." is refused.
        std::size_t digits = 0;
        while (pos_ < text_.size() && isDigit(text_[pos_])) {
            ++pos_;
            ++digits;
        }
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            while (pos_ < text_.size() && isDigit(text_[pos_])) {
                ++pos_;
                ++digits;
            }
        }
        if (digits == 0)
            throw Refused{};
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-'))
                ++pos_;
            // An exponent mark must be followed by digits: "2e" and "2e+" are refused, not read as
            // 2.
            if (pos_ >= text_.size() || !isDigit(text_[pos_]))
                throw Refused{};
            while (pos_ < text_.size() && isDigit(text_[pos_]))
                ++pos_;
        }
        // The literal's value as the program reads every number: a value too small
        // for a double is 0, one too large is no number.
        const auto value = number_reading::readNumber(text_.substr(start, pos_ - start));
        if (!value)
            throw Refused{};
        return checked(*value);
    }

    // A view only: the caller's text must outlive the parser.
    std::string_view text_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

}  // namespace

std::optional<double> Evaluate(std::string_view expression)
{
    if (expression.size() > kMaxLength)
        return std::nullopt;
    try {
        return Parser(expression).parseAll();
    } catch (const Refused&) {
        return std::nullopt;
    }
}

}  // namespace expression_evaluator
