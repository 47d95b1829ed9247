#include "core/run_reporting.h"
#include "testing/scripted_messages.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A command that ends normally is not reported; any failure is reported once, as the
// program's error report, with the failure's own description when it has one.
TEST(RunReporting, ReportsEveryFailureOnceAndTellsWhetherTheCommandEnded)
{
    messages::MessageSink sink;
    messages::ScopedAssistant box(sink);
    int runs = 0;
    EXPECT_TRUE(messages::runReporting(sink, [&] { ++runs; }, "Πρόταση", "Διαδικασία", "Sub", "Μονάδα"));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(box.requests().empty());

    EXPECT_FALSE(messages::runReporting(sink, [] { throw std::runtime_error("Division by zero"); }, "Πρόταση",
                                        "Διαδικασία", "Sub", "Μονάδα"));
    EXPECT_FALSE(messages::runReporting(sink, [] { throw 7; }, "Άλλη", "Δεύτερη", "Sub", ""));
    ASSERT_EQ(box.requests().size(), 2u);
    const std::string& first = box.requests()[0].strLabels;
    EXPECT_EQ(box.requests()[0].AssistantType, 7);
    EXPECT_NE(first.find("'Πρόταση'\r\nProcedure : Διαδικασία\r\nModule : Μονάδα\r\nΑρχ. Σφάλμα : Division by zero|"),
              std::string::npos)
        << first;
    EXPECT_NE(box.requests()[1].strLabels.find("'Άλλη'\r\nProcedure : Δεύτερη\r\nModule : \r\nΑρχ. Σφάλμα : |"),
              std::string::npos)
        << box.requests()[1].strLabels;
}

}  // namespace
