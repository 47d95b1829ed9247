/*
 * Runs Evaluate on short texts and checks the optional double it returns. One table pairs
 * expressions with the values they must give, and a second lists texts that must give none. A
 * third test takes nesting and length up to kMaxDepth and kMaxLength and then just past them.
 */
#include "shell/expression_evaluator.h"

#include <gtest/gtest.h>

#include <string>

using expression_evaluator::Evaluate;

namespace {

struct ValueCase {
    const char* expression;
    double expected;  // worked by hand or from a closed form
};

TEST(ExpressionEvaluator, EvaluatesArithmeticAndFunctions)
{
    const ValueCase cases[] = {
        {"(3+54)*21", 1197},
        {"((3+54)*21)*2", 2394},
        {"atn(1)", 0.78539816339744830962},  // pi/4
        {"log(100)", 4.60517018598809136804},  // 2 ln 10
        {"-2^2", -4},
        {"2^3^2", 64},  // (2^3)^2
        {"SIN(0)", 0},
        {"Cos(0)", 1},
        {"tan(0)", 0},
        {"sqr(16)", 4},
        {"10-2-3", 5},
        {"7/2", 3.5},
        {"2*-3", -6},
        {"--2", 2},
        {"+-+2", -2},
        {"2^-1", 0.5},
        {"1+2*3^2", 19},
        {" 2 * ( 3 + 4 ) ", 14},
        {"\t1.5e3/3", 500},
        {".5+5.", 5.5},
        {"2E-2*100", 2},
        {"1e-400", 0},        // too small for a double: 0, as every number the program reads
        {"1+1e-400*5", 1},
    };
    // The value is asserted before it is read, since an empty optional must not be dereferenced.
    // EXPECT_DOUBLE_EQ allows 4 units in the last place.
    for (const auto& c : cases) {
        const auto value = Evaluate(c.expression);
        ASSERT_TRUE(value.has_value()) << c.expression;
        EXPECT_DOUBLE_EQ(*value, c.expected) << c.expression;
    }
}

TEST(ExpressionEvaluator, RefusesWhatIsNotArithmeticAndEveryFailingStep)
{
    // Overflow has to fail at the step where it occurs: were infinity let through, 1/(1/0) would
    // end as a plausible 0.
    const char* const refused[] = {
        "3+", "(1", "1)", "1,5", "abc", "", "   ", "2 3", "sin 1", "sin()", "foo(1)", "1e", "1e+", "..5",
        "1..5", "3 +* 4", "2^", "x^y", "pi", "1/0", "1/(1-1)", "sqr(-1)", "log(0)", "log(-1)", "2^2000",
        "1/(1/0)", "0^-1", "(-8)^(1/3)", "1e400", "10^400/10^399", "msgbox(1)", "1;2", "2−1" /* a typographic minus */,
    };
    for (const char* text : refused)
        EXPECT_FALSE(Evaluate(text).has_value()) << text;
}

TEST(ExpressionEvaluator, BoundsNestingAndLength)
{
    const auto nest = [](int depth) { return std::string(depth, '(') + "1" + std::string(depth, ')'); };
    EXPECT_EQ(Evaluate(nest(expression_evaluator::kMaxDepth)), 1.0);
    EXPECT_FALSE(Evaluate(nest(expression_evaluator::kMaxDepth + 1)).has_value());
    EXPECT_FALSE(Evaluate(nest(100000)).has_value());  // a pasted nest cannot reach the stack's end
    EXPECT_FALSE(Evaluate(std::string(50000, '(') + "1").has_value());
    // Functions nest like brackets.
    std::string calls;
    for (int i = 0; i < 200; ++i)
        calls += "sin(";
    // Balanced and only 1001 characters long, shorter than the run of 4001 accepted below, so the
    // nesting alone must cause the refusal.
    EXPECT_FALSE(Evaluate(calls + "0" + std::string(200, ')')).has_value());

    // Runs of signs are read without nesting.
    EXPECT_EQ(Evaluate(std::string(4000, '-') + "1"), 1.0);
    // The sum grows by two characters until two more would pass kMaxLength, so the last "+1" is
    // bound to exceed it.
    std::string longSum = "1";
    while (longSum.size() + 2 <= expression_evaluator::kMaxLength)
        longSum += "+1";
    EXPECT_TRUE(Evaluate(longSum).has_value());
    EXPECT_FALSE(Evaluate(longSum + "+1").has_value());
}

}  // namespace
