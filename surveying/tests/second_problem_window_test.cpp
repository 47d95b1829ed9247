/*
 * Types two points into a window that computes the bearing, the distance and the line through
 * them, then compares the texts shown with the line handed over by a click on the equation
 * caption. calculate() fills both inputs and presses "calc"; shown() joins the two output boxes
 * into one list. The later tests check what a failed calculation or "erase" does to the texts, the
 * stored line and the look of the caption.
 */
#include "surveying/second_problem_window.h"
#include "workbench/tests/test_window_services.h"

#include "core/messages.h"
#include "workbench/tests/window_test_support.h"
#include "testing/scripted_messages.h"

namespace {

class SecondProblem : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void calculate(const QString& first, const QString& second)
    {
        typeInto(window.txtInput(0), first);
        typeInto(window.txtInput(1), second);
        press(window, "calc");
    }

    // G and S, then the equation.
    QStringList shown() const { return lines(window.txtOutput(0)) + lines(window.txtOutput(1)); }

    // Declared before the window, which is built on it and so also destroyed before it.
    TestWindowServices services;
    SecondProblemWindow window{services};
};

TEST_F(SecondProblem, BearingDistanceAndLineOfTwoPoints)
{
    // Bearings in grads clockwise from north: atan2(ΔX, ΔY)·200/π, with AddPrecision + 4
    // decimals; the distance and the intercept with the coordinates' decimals + 1.
    struct Case {
        const char* first;
        const char* second;
        QStringList shown;
        PopUpLineData line;
    };
    // Kind 0 is y = ax + b and Kind 1 is x = ay + b, which can also hold a vertical line: "x = 2"
    // is a = 0, b = 2. From 0,0 to 1,10 the line is x = 0.1y, and the distance √101 = 10.0499 at
    // one decimal shows as "10". In the third case three coordinate decimals plus one give four:
    // 94.1164.
    const Case cases[] = {
        {"0,0", "3,4", {"40.96655", "5", "y = 1.33333333x + 0"}, {4.0 / 3.0, 0, 0, 1}},
        {"0,0", "1,10", {"6.3451", "10", "x = 0.1y + 0"}, {0.1, 0, 1, 1}},
        {"500.25,300.5", "420.75,250.125", {"264.04411", "94.1164", "y = 0.6336478x - 16.4823"},
         {50.375 / 79.5, 300.5 - 50.375 / 79.5 * 500.25, 0, 4}},
        // Due north, east, south and west of the first point.
        {"0,0", "0,5", {"0", "5", "x = 0"}, {0, 0, 1, 1}},
        {"0,0", "5,0", {"100", "5", "y = 0"}, {0, 0, 0, 1}},
        {"2,2", "2,-3", {"200", "5", "x = 2"}, {0, 2, 1, 1}},
        {"0,0", "-5,0", {"300", "5", "y = 0"}, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        calculate(c.first, c.second);
        EXPECT_EQ(shown(), c.shown) << c.first << " " << c.second;
        // Made inside the loop, so each case counts only its own click.
        RecordedResultMenus menus(services);
        clickOn(window.lblOutPut(2));
        ASSERT_EQ(menus.offers.size(), 1u);
        EXPECT_EQ(menus.offers[0].menu, mnΠεριβάλλον::ResultMenu::Line);
        const auto& line = std::get<PopUpLineData>(menus.offers[0].value);
        // The line carries unrounded values: the shown 1.33333333 is about 3e-9 away from 4/3 and
        // would fail here. The intercept gets a wider margin, as it is the difference of two
        // numbers near 300 in the third case.
        EXPECT_NEAR(line.a, c.line.a, 1e-12) << c.first << " " << c.second;
        EXPECT_NEAR(line.b, c.line.b, 1e-9) << c.first << " " << c.second;
        EXPECT_EQ(line.Kind, c.line.Kind) << c.first << " " << c.second;
        EXPECT_EQ(line.Decimals, c.line.Decimals) << c.first << " " << c.second;
    }
}

TEST_F(SecondProblem, OnlyAClickOnTheEquationCaptionHandsOver)
{
    // One recorder for the whole test: the count has to stay at 0 through the other captions and
    // the right button, and reach 1 only with the last click.
    RecordedResultMenus menus(services);
    clickOn(window.lblOutPut(2));
    EXPECT_TRUE(menus.offers.empty()) << "before the first calculation";
    calculate("0,0", "3,4");
    EXPECT_EQ(captionLook(window.lblOutPut(2)), Look::Link);
    EXPECT_EQ(captionLook(window.lblOutPut(0)), Look::Plain);
    clickOn(window.lblOutPut(0));
    clickOn(window.lblOutPut(1));
    clickOn(window.lblOutPut(2), Qt::RightButton);
    EXPECT_TRUE(menus.offers.empty());
    clickOn(window.lblOutPut(2));
    EXPECT_EQ(menus.offers.size(), 1u);
}

TEST_F(SecondProblem, CoincidentPointsKeepTheTextsTheLineAndTheDecimals)
{
    calculate("0,0", "3,4");
    messages::ScopedAssistant box(services.messages);
    // Points with two decimals would raise the count to 2 + 1 = 3, so the 1 expected below shows
    // that the failed calculation did not store its own.
    calculate("1.25,1.25", "1.25,1.25");
    ASSERT_EQ(box.requests().size(), 1u);
    EXPECT_EQ(box.requests()[0].AssistantType, 6);
    EXPECT_EQ(shown(), QStringList({"40.96655", "5", "y = 1.33333333x + 0"}));
    EXPECT_EQ(window.Δεκαδικά(), 1);
    EXPECT_EQ(captionLook(window.lblOutPut(2)), Look::Link);
    RecordedResultMenus menus(services);
    clickOn(window.lblOutPut(2));
    ASSERT_EQ(menus.offers.size(), 1u);
    const auto& line = std::get<PopUpLineData>(menus.offers[0].value);
    EXPECT_NEAR(line.a, 4.0 / 3.0, 1e-12);
    EXPECT_EQ(line.Decimals, 1);
}

TEST_F(SecondProblem, SecondPointIsNotReadWhenTheFirstFails)
{
    messages::ScopedAssistant box(services.messages);
    // Both inputs are unusable as numbers, but only one message may come: reading stops at the
    // first point.
    calculate("", "#7");
    ASSERT_EQ(box.requests().size(), 1u);
    EXPECT_EQ(box.requests()[0].AssistantType, 4);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(window.Λύθηκε());
}

TEST_F(SecondProblem, EraseEmptiesEverythingAndTurnsTheLinkOff)
{
    calculate("0,0", "3,4");
    press(window, "erase");
    EXPECT_TRUE(window.txtInput(0)->Text().isEmpty());
    EXPECT_TRUE(window.txtInput(1)->Text().isEmpty());
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(captionLook(window.lblOutPut(2)), Look::Plain);
    EXPECT_EQ(window.lblOutPut(2)->text(), "Εξίσωση Ευθείας : ");
    RecordedResultMenus menus(services);
    clickOn(window.lblOutPut(2));
    // The stored line must go along with the link look, or a click would still offer the erased
    // result.
    EXPECT_TRUE(menus.offers.empty());
}

}  // namespace
