/*
 * Drives the window for a circle through three points as a user would: points are typed, "calc" is
 * pressed, and the shown lines, the messages and the circle handed over are compared. The tests
 * cover the number of decimals, input that gives no circle, erasing and a point picked in the
 * drawing. In the failure tests a good circle is calculated first, so that its survival can be
 * checked.
 */
#include "surveying/circle_three_points_window.h"
#include "workbench/tests/test_window_services.h"

#include "core/messages.h"
#include "core/point_text.h"
#include "workbench/tests/window_test_support.h"
#include "testing/scripted_messages.h"
#include "testing/scoped_critical_box.h"

#include <QLabel>
#include <cmath>
#include <numbers>

namespace {

class CircleThreePoints : public ::testing::Test {
protected:
    // The window must be exposed before keys and clicks are sent to it; the assertion ends the
    // test if it is not.
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void calculate(const QString& a, const QString& b, const QString& c)
    {
        typeInto(window.txtInput(0), a);
        typeInto(window.txtInput(1), b);
        typeInto(window.txtInput(2), c);
        press(window, "calc");
    }

    QStringList shown() const { return lines(window.txtOutput(0)); }

    PopUpCircleData handedOver()
    {
        // The leading :: calls the helper outside the fixture; without it the name would find this
        // member.
        return ::handedOver<PopUpCircleData>(window.lblOutPut(0), mnΠεριβάλλον::ResultMenu::Circle);
    }

    // Declared before the window, which takes it in its initializer and is destroyed first.
    TestWindowServices services;
    CircleThreePointsWindow window{services};
};

TEST_F(CircleThreePoints, CentreAndRadiusWithTheTypedDecimalsPlusOne)
{
    // Centres by hand: the crossing of two perpendicular bisectors.
    struct Case {
        const char* a;
        const char* b;
        const char* c;
        QStringList shown;
        double x, y, r;
    };
    // In the first case the bisectors are x = 1 and y = 1, so the radius is the square root of 2;
    // whole numbers typed give 0 + 1 decimals, hence 1.4. In the third, 2.00 gives 2 + 1, hence
    // 1.414.
    const Case cases[] = {
        {"0,0", "2,0", "0,2", {"x= 1", "y= 1", "R = 1.4"}, 1, 1, std::numbers::sqrt2},
        // A centre at X = 0 is a result like any other.
        {"-1,0", "1,0", "0,1", {"x= 0", "y= 0", "R = 1"}, 0, 0, 1},
        // Typed decimals count trailing zeros: 2.00 counts two.
        {"0.0,0", "2,0", "0,2.00", {"x= 1", "y= 1", "R = 1.414"}, 1, 1, std::numbers::sqrt2},
        // 3, 1 and 0 decimals typed: four shown.
        {"10.5,20.25", "30.125,5", "0,0", {"x= 14.6018", "y= 5.2759", "R = 15.5257"}, 14.601763494198755,
         5.275937447452497, 15.525688812092913},
    };
    for (const Case& c : cases) {
        calculate(c.a, c.b, c.c);
        EXPECT_EQ(shown(), c.shown) << c.a;
        const PopUpCircleData circle = handedOver();
        EXPECT_NEAR(circle.X, c.x, 1e-9) << c.a;
        EXPECT_NEAR(circle.Y, c.y, 1e-9) << c.a;
        // The tolerance tells the full radius from the shown one: 1.4 would miss the square root
        // of 2 by about 0.014.
        EXPECT_NEAR(circle.Radius, c.r, 1e-12) << c.a << ": the radius unrounded";
        EXPECT_EQ(captionLook(window.lblOutPut(0)), Look::Link);
    }
}

TEST_F(CircleThreePoints, CollinearPointsShowTheCriticalBoxAndKeepTheCircle)
{
    calculate("0,0", "2,0", "0,2");
    // The second triple repeats 3,4: two equal points and any third lie on one line, so the same
    // message is expected.
    for (const auto& points : {std::array{"0,0", "1,1", "2,2"}, std::array{"3,4", "3,4", "7,1"}}) {
        // Made anew in each round, so the single request counted below belongs to this calculation
        // alone.
        ScopedCriticalBox critical{services.messages};
        messages::ScopedAssistant box(services.messages);
        calculate(points[0], points[1], points[2]);
        ASSERT_EQ(critical.requests().size(), 1u) << points[1];
        EXPECT_EQ(critical.requests()[0], (messages::CriticalBoxRequest{"ΣΦΑΛΜΑ - Εισαγωγή σημείων", "Τα σημεία είναι συνευθειακά"}));
        EXPECT_TRUE(box.requests().empty());
        EXPECT_EQ(shown(), QStringList({"x= 1", "y= 1", "R = 1.4"}));
        EXPECT_EQ(window.Δεκαδικά(), 1);
        EXPECT_NEAR(handedOver().Radius, std::numbers::sqrt2, 1e-12);
    }
}

TEST_F(CircleThreePoints, UnreadablePointStopsBeforeTheNextBox)
{
    calculate("0,0", "2,0", "0,2");
    ScopedCriticalBox critical{services.messages};
    messages::ScopedAssistant box(services.messages);
    // The third box would give a message of its own if it were read.
    calculate("1,1", "5,", "x");
    ASSERT_EQ(box.requests().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks the heading
    // and leaves the rest of the message open.
    EXPECT_EQ(box.requests()[0].strLabels.rfind("Το σημείο που δώσατε δεν είναι έγκυρο.|", 0), 0u);
    EXPECT_TRUE(critical.requests().empty());
    EXPECT_EQ(shown(), QStringList({"x= 1", "y= 1", "R = 1.4"}));
}

TEST_F(CircleThreePoints, CaptionHandsOverOnlyWhileAResultIsHeld)
{
    // One recorder lives through the whole test, so the last check covers the clicks before the
    // calculation and after the erase.
    RecordedResultMenus menus(services);
    clickOn(window.lblOutPut(0));
    EXPECT_TRUE(menus.offers.empty()) << "before the first calculation";
    EXPECT_EQ(captionLook(window.lblOutPut(0)), Look::Plain);
    calculate("-1,0", "1,0", "0,1");
    press(window, "erase");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(window.txtInput(i)->Text().isEmpty());
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(captionLook(window.lblOutPut(0)), Look::Plain);
    clickOn(window.lblOutPut(0), Qt::RightButton);
    EXPECT_TRUE(menus.offers.empty()) << "after erase";
}

TEST_F(CircleThreePoints, DrawingPointIsPickedAndCountsNoTypedDecimals)
{
    ScriptedDrawing drawing{services};
    drawing.selection = {{false, true, 2.123456, 0, ""}};
    calculate("0,0", "&5", "0,2");
    EXPECT_EQ(drawing.picks, 1);
    // The picked X is 2.123456, so the centre lies at 1.061728 and the radius is about 1.4585.
    // Shown with one decimal they are 1.1 and 1.5; had the picked decimals counted, seven would
    // appear.
    EXPECT_EQ(shown(), QStringList({"x= 1.1", "y= 1", "R = 1.5"}));
}

}  // namespace
