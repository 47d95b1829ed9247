/*
 * Types a bearing and an angle into a window that computes the bearing of the next side, and
 * checks the result, the log and the point subscripts. A single run only shows its result. In
 * chained mode, switched by "refresh", a run also writes to the log, puts its result into the
 * bearing input and moves the subscripts on, so the next run needs just an angle.
 */
#include "surveying/third_problem_window.h"
#include "workbench/tests/test_window_services.h"

#include "core/messages.h"
#include "workbench/tests/window_test_support.h"
#include "testing/scripted_messages.h"

namespace {

class ThirdProblem : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void calculate(const QString& bearing, const QString& angle)
    {
        typeInto(window.txtInput(0), bearing);
        typeInto(window.txtInput(1), angle);
        press(window, "calc");
    }

    QString result() const { return window.txtOutput(0)->toPlainText(); }
    QStringList log() const { return lines(window.txtOutput(1)); }
    // In the order bearing given, angle, bearing found. The labels are looked up by object name,
    // so the window must keep these three names.
    QStringList subscripts() const
    {
        QStringList texts;
        for (const char* name : {"lblPoints(0)", "lblPoints(1)", "lblPoints(2)"})
            texts << window.findChild<QLabel*>(name)->text();
        return texts;
    }

    TestWindowServices services;
    ThirdProblemWindow window{services};
};

TEST_F(ThirdProblem, CarriesTheBearingThroughTheAngleInGrads)
{
    // G23 = G12 + θ + 200, reduced into [0, 400), whatever the angle unit.
    struct Case {
        const char* bearing;
        const char* angle;
        const char* shown;
        int angleUnit;
    };
    // 350 + 100 + 200 = 650 comes down by 400 to 250, and exactly 400 becomes 0. A negative sum
    // goes up instead: −300 + 0 + 200 = −100 gives 300. The pair 350 and 100 is run under units 2
    // and 0 to show that the result does not change.
    const Case cases[] = {
        {"50.1234", "120", "370.1234", 2}, {"350", "100", "250", 2}, {"100", "100", "0", 2},
        {"-300", "0", "300", 2},           {"350", "100", "250", 0}, {"0.5", "0.25", "200.75", 1},
    };
    for (const Case& c : cases) {
        services.ProgramSettings.AngleUnit = static_cast<std::uint8_t>(c.angleUnit);
        calculate(c.bearing, c.angle);
        EXPECT_EQ(result(), c.shown) << c.bearing << " " << c.angle;
    }
}

TEST_F(ThirdProblem, ChainedRunLogsEveryStepAndMovesTheSubscripts)
{
    const int height = window.height();
    press(window, "refresh");
    EXPECT_TRUE(window.txtOutput(1)->isVisible());
    calculate("50.1234", "120");
    // Four decimals in 50.1234 plus one.
    EXPECT_EQ(window.Δεκαδικά(), 5);
    EXPECT_EQ(log(), QStringList({"Γωνία Διεύθυνσης G12 : 50.1234", "  Γωνία θλάσης θ123 : 120",
                                  "Γωνία Διεύθυνσης G23 : 370.1234"}));
    EXPECT_EQ(subscripts(), QStringList({"23", "234", "34"}));
    EXPECT_EQ(window.txtInput(0)->Text(), "370.1234");
    EXPECT_TRUE(window.txtInput(1)->Text().isEmpty());
    EXPECT_TRUE(window.txtInput(1)->textBox()->hasFocus());

    // Only the angle is typed, as the first run left its result in the bearing input: 370.1234 +
    // 85.5 + 200 = 655.6234, less 400 is 255.6234.
    typeInto(window.txtInput(1), "85.5");
    press(window, "calc");
    EXPECT_EQ(result(), "255.6234");
    // The first run logs three lines and the second adds two, because its starting bearing G23 is
    // already there.
    EXPECT_EQ(log().size(), 5);
    EXPECT_EQ(log().mid(3), QStringList({"  Γωνία θλάσης θ234 : 85.5", "Γωνία Διεύθυνσης G34 : 255.6234"}));
    EXPECT_EQ(subscripts(), QStringList({"34", "345", "45"}));
    // The count starts at 2 and goes up by one with each run, so two runs give 4.
    EXPECT_EQ(window.Τρέχον_Σημείο(), 4);

    // Erase keeps chained mode and the log box, and restarts the subscripts.
    press(window, "erase");
    EXPECT_TRUE(log().isEmpty());
    EXPECT_TRUE(window.txtOutput(1)->isVisible());
    EXPECT_EQ(subscripts(), QStringList({"12", "123", "23"}));
    EXPECT_EQ(window.Τρέχον_Σημείο(), 2);
    press(window, "refresh");
    EXPECT_FALSE(window.txtOutput(1)->isVisible());
    EXPECT_EQ(window.height(), height);
}

TEST_F(ThirdProblem, MissingInputChangesNothing)
{
    calculate("50.1234", "120");
    // One input is missing in each turn. The decimals must stay at 5 from the first calculation;
    // the whole numbers typed here would give 1.
    for (const auto& [bearing, angle] : {std::pair{"50", ""}, std::pair{"", "120"}}) {
        messages::ScopedAssistant box(services.messages);
        calculate(bearing, angle);
        ASSERT_EQ(box.requests().size(), 1u);
        EXPECT_EQ(box.requests()[0].AssistantType, 5);
        EXPECT_EQ(box.requests()[0].strButtons, "&Ok");
        EXPECT_EQ(box.requests()[0].strLabels, "Προσοχή, τα δεδομένα που δώσατε δεν είναι αρκετά !|"
                                               "Συμπληρώστε τις γωνίες θλάσης και διεύθυνσης.");
        EXPECT_EQ(result(), "370.1234");
        EXPECT_EQ(window.Δεκαδικά(), 5);
    }
}

TEST_F(ThirdProblem, ResultCaptionHandsNothingOver)
{
    RecordedResultMenus menus(services);
    calculate("50", "120");
    clickOn(window.lblOutPut(0));
    clickOn(window.lblOutPut(0), Qt::RightButton);
    EXPECT_TRUE(menus.offers.empty());
    // The plain look matches the behaviour: the caption does not pose as a link when neither
    // button offers a menu.
    EXPECT_EQ(captionLook(window.lblOutPut(0)), Look::Plain);
}

}  // namespace
