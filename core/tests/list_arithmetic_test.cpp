/*
 * Checks element-wise list arithmetic and the sum, extreme, swap and decimal-count helpers against
 * fixed values. In the element-wise operations a zero divisor, a missing partner or an unusable
 * operand leaves an empty Value at that position and sends one message to the context's sink,
 * whereas the sums and extremes throw ArithmeticError. A ScopedAssistant collects the messages
 * sent while it is in scope, so it must exist before the call under test.
 */
#include "core/arithmetic_error.h"
#include "core/list_arithmetic.h"
#include "core/messages.h"
#include "core/tests/test_context.h"
#include "testing/scripted_messages.h"

#include <gtest/gtest.h>

namespace list_arithmetic_test {

using namespace mthΜαθηματικά;

namespace {

// The error reports a call made: one entry per report, its title text.
std::vector<std::string> reportTitles(const messages::ScopedAssistant& scripted)
{
    std::vector<std::string> titles;
    for (const auto& r : scripted.requests()) {
        EXPECT_EQ(r.AssistantType, 7);
        // The title is the part of the labels before the first '|'; with no '|' present, find
        // returns npos and substr keeps the whole text.
        titles.push_back(r.strLabels.substr(0, r.strLabels.find('|')));
    }
    return titles;
}

}  // namespace

TEST(ListArithmetic, ElementWiseWithPerElementReports)
{
    TestContext context;
    struct Case {
        ValueList list;
        std::variant<ValueList, Value> operand;
        int operation;
        ValueList expected;
        int reports;
    };
    // The first case gives 1/1 = 1, then 2/0 = empty with one report, then 3/2 = 1.5. The result
    // takes the left list's length, so surplus right-hand elements are ignored without a report.
    // Operation 5 yields empty elements but no report, and an empty Value multiplies as 0.
    const std::vector<Case> cases = {
        {{1, 2, 3}, ValueList{1, 0, 2}, Divide, {1, Value(), 1.5}, 1},
        {{1, 2, 3}, ValueList{10, 20}, Add, {11, 22, Value()}, 1},
        {{4, 6}, Value(2), Subtract, {2, 4}, 0},
        {{4, 6}, Value(2), 5, {Value(), Value()}, 0},
        {{4, 6}, Value(0), Divide, {Value(), Value()}, 2},
        {{1, 2}, ValueList{3, 4, 5}, Multiply, {3, 8}, 0},
        {{Value(), "2.5", "x", true}, Value(2), Multiply, {0, 5, Value(), Value()}, 2},
        {{}, Value(2), Add, {}, 0},
    };
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const auto& c = cases[n];
        // A new recorder for each case makes the report count start at zero.
        messages::ScopedAssistant scripted(context.sink);
        const auto result = std::visit(
            [&](const auto& operand) { return Πράξεις_Λιστών(c.list, operand, c.operation, context); }, c.operand);
        EXPECT_EQ(result, c.expected) << "case " << n;
        EXPECT_EQ(static_cast<int>(scripted.requests().size()), c.reports) << "case " << n;
    }
}

TEST(ListArithmetic, ReportNamesSentenceProcedureModuleAndCause)
{
    TestContext context;
    messages::ScopedAssistant scripted(context.sink);
    Πράξεις_Λιστών({1, 2, 3}, ValueList{0, 1}, Divide, context);
    const auto titles = reportTitles(scripted);
    // Three elements give two reports in element order: 1/0 fails, 2/1 succeeds, and the third has
    // no divisor.
    ASSERT_EQ(titles.size(), 2u);
    for (const char* part : {"'Σφάλμα κατά την πράξη μεταξύ λιστών'", "Procedure : Πράξεις_Λιστών",
                             "Module : mthΜαθηματικά"})
        EXPECT_NE(titles[0].find(part), std::string::npos) << part;
    EXPECT_NE(titles[0].find("Αρχ. Σφάλμα : Division by zero"), std::string::npos);
    EXPECT_NE(titles[1].find("Αρχ. Σφάλμα : Subscript out of range"), std::string::npos);
}

TEST(ListArithmetic, SumsExtremesAndSwap)
{
    // Empty elements add nothing, so the sum is 1 + 2.5.
    EXPECT_EQ(Άθροισμα(ValueList{1, Value(), 2.5}), 3.5);
    EXPECT_EQ(Άθροισμα(ValueList{}), 0.0);
    EXPECT_EQ(Άθροισμα_Τετραγώνων(ValueList{3, Value(), -4}), 25.0);
    EXPECT_EQ(Άθροισμα(std::vector<double>{1, 2, 3}), 6.0);
    EXPECT_THROW(Άθροισμα(ValueList{1, "a"}), ArithmeticError);

    EXPECT_EQ(Μέγιστο(ValueList{3, 7, 7, 1}), 7.0);
    EXPECT_EQ(Ελάχιστο(ValueList{3}), 3.0);
    EXPECT_EQ(Ελάχιστο(std::vector<double>{3, -2, 5, -2}), -2.0);
    // An empty list has no extreme and throws, unlike the sum, which is 0.
    EXPECT_THROW(Μέγιστο(std::vector<double>{}), ArithmeticError);
    EXPECT_THROW(Ελάχιστο(ValueList{}), ArithmeticError);

    Value a = 1, b = "b";
    Εναλλαγή(a, b);
    EXPECT_EQ(a, Value("b"));
    EXPECT_EQ(b, Value(1));
}

TEST(ListArithmetic, LargestDecimals)
{
    EXPECT_EQ(Μέγιστα_Δεκαδικά({Value("12.5"), ValueList{"1.234", 7}, Value(0.25)}), 3);
    EXPECT_EQ(Μέγιστα_Δεκαδικά({Value("100")}), 0);
    EXPECT_EQ(Μέγιστα_Δεκαδικά({}), 0);
    EXPECT_EQ(Μέγιστα_Δεκαδικά({toValueList(std::vector<double>{1.5, 2.125}),
                                toValueList(std::vector<std::string>{"3.1234", "x"})}),
              4);

    struct Case { Value value; int decimals; };
    // Text keeps its trailing zero, so "12.50" counts 2. Numbers must not expose binary rounding:
    // 0.1 + 0.2 is stored as 0.30000000000000004 yet counts 1, while 2.5e-7 is 0.00000025 and
    // counts 8.
    const Case cases[] = {
        {"12.345", 3}, {"7", 0}, {0.5, 1}, {"12.50", 2}, {"1.2.3", 1}, {"3.25 ", 2},
        {0.1 + 0.2, 1}, {1.0 / 3.0, 15}, {123456.789, 3}, {-2.75, 2}, {1e-7, 7}, {2.5e-7, 8},
        {1e20, 0}, {Value(), 0}, {true, 0}, {0.0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decimalsOf(c.value), c.decimals) << (c.value.isText() ? c.value.text() : "number");
}

}  // namespace list_arithmetic_test
