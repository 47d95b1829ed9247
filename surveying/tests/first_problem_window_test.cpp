#include "surveying/first_problem_window.h"
#include "workbench/tests/test_window_services.h"

#include "core/messages.h"
#include "core/point_text.h"
#include "workbench/tests/window_test_support.h"
#include "testing/scripted_messages.h"

#include <QClipboard>

#include <cmath>
#include <numbers>

namespace {

using Answers = std::vector<messages::AssistantResult>;

class FirstProblem : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void calculate(const QString& point, const QString& bearing, const QString& distance)
    {
        typeInto(window.txtInput(0), point);
        typeInto(window.txtInput(1), bearing);
        typeInto(window.txtInput(2), distance);
        press(window, "calc");
    }

    QStringList result() const { return lines(window.txtOutput(0)); }
    QStringList log() const { return lines(window.txtOutput(1)); }
    QString caption(const char* name) const { return window.findChild<QLabel*>(name)->text(); }

    // The point the caption hands over, with its decimals; fails when nothing is offered.
    PopUpPointData handedOver()
    {
        RecordedResultMenus menus(services);
        clickOn(window.lblOutPut(0));
        EXPECT_EQ(menus.offers.size(), 1u);
        if (menus.offers.empty())
            return {};
        EXPECT_EQ(menus.offers[0].menu, mnΠεριβάλλον::ResultMenu::Point);
        return std::get<PopUpPointData>(menus.offers[0].value);
    }

    TestWindowServices services;
    FirstProblemWindow window{services};
};

TEST_F(FirstProblem, ComputesTheNewPointAndHandsItOver)
{
    // X = X0 + S·sin G, Y = Y0 + S·cos G with G in grads; 100·sin(50 grad) = 50·√2.
    const double half = 50 * std::numbers::sqrt2;
    struct Case {
        const char* point;
        const char* bearing;
        const char* distance;
        QStringList shown;
        double x, y;
        int decimals;
    };
    const Case cases[] = {
        {"1000.5,2000.25", "50", "100", {"x = 1071.211", "y = 2070.961"}, 1000.5 + half, 2000.25 + half, 3},
        // The distance box refuses the minus sign; a negative bearing is taken as typed.
        {"0,0", "-50", "-100", {"x = -70.7", "y = 70.7"}, -half, half, 1},
        // Decimals come from the numbers read: 4.2300 counts two, and the bearing none.
        {"4.2300,1", "100.123456", "1", {"x = 5.23", "y = 0.998"}, 4.23 + std::cos(0.123456 * std::numbers::pi / 200),
         1 - std::sin(0.123456 * std::numbers::pi / 200), 3},
    };
    for (const Case& c : cases) {
        calculate(c.point, c.bearing, c.distance);
        EXPECT_EQ(result(), c.shown) << c.point;
        const PopUpPointData point = handedOver();
        EXPECT_NEAR(point.X, c.x, 1e-9) << c.point;
        EXPECT_NEAR(point.Y, c.y, 1e-9) << c.point;
        EXPECT_EQ(point.Decimals, c.decimals) << c.point;
    }
    EXPECT_EQ(window.txtInput(2)->Text(), "1");
}

TEST_F(FirstProblem, ThePastedBoxAndTheWindowReadOneNumber)
{
    // A paste goes in as typed keys: the blanks around it (a no-break space from a web
    // page or a document) are dropped and a decimal comma becomes the point, so that
    // the calculation takes the number the user copied. 100·sin(12.5 grad) = 100·sin(π/16).
    struct Case {
        const char* bearing;
        const char* typed;
        QStringList shown;
    };
    const Case cases[] = {
        {"50\u00A0", "50", {"x = 70.7", "y = 70.7"}},
        {"\u202F50\u2009", "50", {"x = 70.7", "y = 70.7"}},
        {"12,5", "12.5", {"x = 19.5", "y = 98.1"}},
    };
    for (const Case& c : cases) {
        messages::ScopedAssistant box(services.messages);
        typeInto(window.txtInput(0), "0,0");
        typeInto(window.txtInput(2), "100");
        window.txtInput(1)->setText("");
        QApplication::clipboard()->setText(QString::fromUtf8(c.bearing));
        window.txtInput(1)->textBox()->setFocus();
        QTest::keyClick(window.txtInput(1)->textBox(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(window.txtInput(1)->Text(), QString::fromUtf8(c.typed));
        EXPECT_TRUE(window.txtInput(1)->Correct_Entry()) << c.bearing;
        press(window, "calc");
        EXPECT_TRUE(box.requests().empty()) << c.bearing;
        EXPECT_EQ(result(), c.shown) << c.bearing;
    }
}

TEST_F(FirstProblem, ChainedRunLogsEveryStepAndMovesTheNumbering)
{
    const int height = window.height();
    press(window, "refresh");
    EXPECT_TRUE(window.txtOutput(1)->isVisible());
    EXPECT_GT(window.height(), height);

    calculate("1000.5,2000.25", "50", "100");
    EXPECT_EQ(result(), QStringList({"x = 1071.211", "y = 2070.961"}));
    EXPECT_EQ(log(), QStringList({"Σημείο 1 : 1000.5 , 2000.25", "  Γωνία G12 : 50", "  Απόσταση S12 : 100",
                                  "Σημείο 2 : 1071.211 , 2070.961"}));
    EXPECT_EQ(window.txtInput(0)->Text(), "1071.21,2070.96");
    EXPECT_TRUE(window.txtInput(1)->Text().isEmpty());
    EXPECT_TRUE(window.txtInput(2)->Text().isEmpty());
    EXPECT_TRUE(window.txtInput(1)->textBox()->hasFocus());
    // The captions name the next point while the result and hand-over keep point 2.
    EXPECT_EQ(caption("lblInput(0)"), "Σημείο 2       :");
    EXPECT_EQ(caption("lblOutPut(0)"), "Σημείο 3       :");
    EXPECT_EQ(caption("lblPoints(0)"), "23");
    EXPECT_EQ(caption("lblPoints(1)"), "23");
    EXPECT_NEAR(handedOver().X, 1000.5 + 50 * std::numbers::sqrt2, 1e-9);

    // The next step starts from the point as the box shows it.
    typeInto(window.txtInput(1), "150");
    typeInto(window.txtInput(2), "50");
    press(window, "calc");
    EXPECT_EQ(result(), QStringList({"x = 1106.565", "y = 2035.605"}));
    EXPECT_EQ(log().size(), 7);
    EXPECT_EQ(log().mid(4), QStringList({"  Γωνία G23 : 150", "  Απόσταση S23 : 50", "Σημείο 3 : 1106.565 , 2035.605"}));
    EXPECT_EQ(window.txtInput(0)->Text(), "1106.57,2035.6");
    EXPECT_EQ(window.Αριθμός_Σημείου(), 4);

    // Released: the log hides with its text, the window returns to its height.
    press(window, "refresh");
    EXPECT_FALSE(window.txtOutput(1)->isVisible());
    EXPECT_EQ(window.txtOutput(1)->toPlainText().count('\n'), 7);
    EXPECT_EQ(window.height(), height);
    // Chained mode off: the log and the numbering stay.
    typeInto(window.txtInput(1), "10");
    typeInto(window.txtInput(2), "1");
    press(window, "calc");
    EXPECT_EQ(log().size(), 7);
    EXPECT_EQ(window.Αριθμός_Σημείου(), 4);
}

TEST_F(FirstProblem, EraseRestartsTheNumberingAndKeepsChainedMode)
{
    press(window, "refresh");
    const int height = window.height();
    calculate("1000.5,2000.25", "50", "100");
    press(window, "erase");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(window.txtInput(i)->Text().isEmpty()) << i;
    EXPECT_TRUE(window.txtOutput(0)->toPlainText().isEmpty());
    EXPECT_TRUE(window.txtOutput(1)->toPlainText().isEmpty());
    EXPECT_TRUE(window.txtOutput(1)->isVisible());
    EXPECT_TRUE(window.Button_Value("refresh"));
    EXPECT_EQ(window.height(), height);
    EXPECT_TRUE(window.txtInput(0)->textBox()->hasFocus());
    EXPECT_EQ(caption("lblInput(0)"), "Σημείο 1 :");
    EXPECT_EQ(caption("lblOutPut(0)"), "Σημείο 2 :");
    EXPECT_EQ(caption("lblPoints(0)"), "12");
    EXPECT_EQ(window.Αριθμός_Σημείου(), 2);
    EXPECT_FALSE(window.Λύθηκε());
    EXPECT_EQ(captionLook(window.lblOutPut(0)), Look::Plain);
}

TEST_F(FirstProblem, CalculationThatStopsKeepsTheResultAndItsHandOver)
{
    calculate("1000.5,2000.25", "50", "100");
    const QStringList shown = result();

    struct Case {
        const char* point;
        const char* bearing;
        const char* distance;
        int messageType;
        const char* title;
    };
    const Case cases[] = {
        // The point is read first: its message comes before the missing distance's.
        {"1000.5", "50", "", 5, "Τα δεδομένα που δώσατε για τα σημεία δεν είναι σωστά."},
        {"", "50", "100", 4, "Λάθος στα σημεία!"},
        {"1,2", "50", "", 7, "Προσοχή, δεν δώσατε επαρκή δεδομένα"},
        {"1,2", "", "100", 7, "Προσοχή, δεν δώσατε επαρκή δεδομένα"},
    };
    for (const Case& c : cases) {
        messages::ScopedAssistant box(services.messages);
        calculate(c.point, c.bearing, c.distance);
        ASSERT_EQ(box.requests().size(), 1u) << c.point;
        EXPECT_EQ(box.requests()[0].AssistantType, c.messageType) << c.point;
        EXPECT_TRUE(QString::fromStdString(box.requests()[0].strLabels).startsWith(c.title)) << c.point;
        EXPECT_EQ(result(), shown) << c.point;
        EXPECT_EQ(captionLook(window.lblOutPut(0)), Look::Link) << c.point;
        EXPECT_EQ(handedOver().Decimals, 3) << c.point;
    }
    EXPECT_EQ(window.Αριθμός_Σημείου(), 2);
}

TEST_F(FirstProblem, CaptionHandsOverOnlyWhileAResultIsHeld)
{
    RecordedResultMenus menus(services);
    clickOn(window.lblOutPut(0));
    clickOn(window.lblOutPut(0), Qt::RightButton);
    EXPECT_TRUE(menus.offers.empty()) << "before the first calculation";
    EXPECT_EQ(captionLook(window.lblOutPut(0)), Look::Plain);

    calculate("1,2", "0", "1");
    EXPECT_EQ(captionLook(window.lblOutPut(0)), Look::Link);
    clickOn(window.lblOutPut(0), Qt::RightButton);  // any button hands over
    EXPECT_EQ(menus.offers.size(), 1u);

    press(window, "erase");
    EXPECT_EQ(captionLook(window.lblOutPut(0)), Look::Plain);
    clickOn(window.lblOutPut(0));
    EXPECT_EQ(menus.offers.size(), 1u) << "after erase";
}

TEST_F(FirstProblem, UnknownKeyChangesNothing)
{
    calculate("1,2", "0", "1");
    window.Toolbar1_ButtonClick("gon");
    window.Toolbar1_ButtonClick("CALC");
    EXPECT_EQ(result(), QStringList({"x = 1", "y = 3"}));
    EXPECT_EQ(window.txtInput(0)->Text(), "1,2");
    EXPECT_TRUE(window.isVisible());
}

TEST_F(FirstProblem, DrawingPointIsPickedBeforeTheComputation)
{
    calculate("1,2", "0", "1");
    ScriptedDrawing drawing{services};
    drawing.selection = {{false, true, 500.25, 300.5, ""}};
    messages::ScopedAssistant box(services.messages);

    calculate("&76", "100", "10");
    EXPECT_EQ(drawing.picks, 1);
    ASSERT_EQ(drawing.prompts.size(), 1u);
    EXPECT_NE(drawing.prompts[0].find("76"), std::string::npos);
    EXPECT_EQ(result(), QStringList({"x = 510.25", "y = 300.5"}));

    // A pick the user gives up keeps the previous result and its hand-over.
    drawing.selection.clear();
    calculate("&77", "0", "10");
    EXPECT_EQ(drawing.picks, 2);
    EXPECT_EQ(result(), QStringList({"x = 510.25", "y = 300.5"}));
    EXPECT_NEAR(handedOver().X, 510.25, 1e-9);
    drawing.attaches = false;
    calculate("&78", "0", "10");
    EXPECT_EQ(drawing.picks, 2);
    EXPECT_EQ(result(), QStringList({"x = 510.25", "y = 300.5"}));
}

TEST_F(FirstProblem, EscInABoxLeavesTheWindowOpen)
{
    typeInto(window.txtInput(1), "12");
    QTest::keyClick(window.txtInput(1)->textBox(), Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
