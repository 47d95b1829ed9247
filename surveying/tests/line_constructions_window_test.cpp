/*
 * Drives the window that builds a line in seven ways, from points, angles, bearings or a known
 * line, and checks the equation shown, the line handed to the result menu and the messages of
 * calculations that stop. The fixture's calculate sets the option, the form of the known line and
 * the combo item before it types and presses "calc". The form of the known line outlives a change
 * of construction, so calculate compares it with the wanted one first. The last test puts a
 * scripted drawing behind the services to check when a coded point is picked.
 */
#include "surveying/line_constructions_window.h"
#include "workbench/tests/test_window_services.h"

#include "core/messages.h"
#include "workbench/tests/window_test_support.h"
#include "testing/scripted_messages.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

using Construction = LineConstructionsWindow::Construction;

// The texts typed in advLine(0) to advLine(3), empty for a box left alone.
using Boxes = std::array<const char*, 4>;

// Holds one shown window per test, so the form, the texts and the last line pass from one
// calculate call to the next within a test.
class LineConstructions : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Chooses the construction by clicking its option, sets the known line's form and
    // the combo item, types the boxes and presses "calc".
    void calculate(Construction which, const Boxes& boxes, bool xForm = false, int item = 0)
    {
        // The option goes first because it decides which boxes and buttons are visible and puts
        // the combo back to its first item.
        QTest::mouseClick(window.optLine(which), Qt::LeftButton);
        // The button toggles between "ax" and "ay", and choosing an option does not reset it. It
        // is clicked only when the present form differs from the wanted one; a click each time
        // would flip a form that was already right.
        if ((window.cmdLine()->text() == "ay") != xForm)
            QTest::mouseClick(window.cmdLine(), Qt::LeftButton);
        // Down moves one item on from the first, so a nonzero item means the second one. Item 0
        // needs no key because the option has just reset the combo: the row expecting "x = 3" from
        // item 0 follows one that chose item 1.
        if (which == Construction::ParallelAtDistance && item != 0) {
            window.Line_combo()->setFocus();
            QTest::keyClick(window.Line_combo(), Qt::Key_Down);
        }
        // All four boxes are typed, hidden ones included, so that no text of an earlier row is
        // left for a construction that uses the box later.
        for (int i = 0; i < 4; ++i)
            typeInto(window.advLine(i), QString::fromUtf8(boxes[static_cast<std::size_t>(i)]));
        press(window, "calc");
    }

    std::string shown() const
    {
        return window.findChild<QPlainTextEdit*>("txtLineOutput")->toPlainText().toStdString();
    }
    QLabel* label(const QString& name) const { return window.findChild<QLabel*>(name); }
    CaptionLabel* caption() const { return window.findChild<CaptionLabel*>("lblLineOutPut"); }

    // The :: reaches the free function, which this member of the same name hides. Kind and
    // Decimals come with the coefficients, so the form of the line is handed over too.
    PopUpLineData handedOver() { return ::handedOver<PopUpLineData>(caption(), mnΠεριβάλλον::ResultMenu::Line); }

    // Declared before the window, which is built from it and is destroyed first.
    TestWindowServices services;
    LineConstructionsWindow window{services};
};

// Compares two outcomes for each row: the rounded equation in the output and the exact
// coefficients handed over. The rows follow one another in one window, so changes of form and
// combo item between rows are covered as well.
TEST_F(LineConstructions, SevenConstructionsInGradsWithOneAddedDecimal)
{
    // Lines by hand; a line from points, an angle or a bearing within 10 grads of
    // north or south takes x = a·y + b.
    struct Case {
        Construction which;
        Boxes boxes;
        bool xForm;
        int item;
        std::string shown;
        // In the order a, b, Kind, Decimals, where Kind 0 is y = ax + b and 1 is x = ay + b. So
        // {0, 3.5, 1, 1} is x = 3.5 with one decimal.
        PopUpLineData line;
    };
    // Angles are in grads, 100 to a right angle, so 50 gives slope 1. From (0,0) to (1,10) the
    // direction is about 6.3 grads off north, within the 10, hence x = 0.1y. The perpendicular
    // through (1.5,1) to slope 2 has b = 1 + 0.5 * 1.5 = 1.75, shown as 1.8 with one decimal. A
    // positive angle turns the known line clockwise: 50 grads from y = 0 gives slope -1.
    const Case cases[] = {
        {Construction::ThroughTwoPoints, {"0,0", "10,10", "", ""}, false, 0, "y = 1x + 0", {1, 0, 0, 0}},
        {Construction::ThroughTwoPoints, {"0,0", "0,5", "", ""}, false, 0, "x = 0", {0, 0, 1, 0}},
        {Construction::ThroughTwoPoints, {"3.5,2", "3.5,2", "", ""}, false, 0, "x = 3.5", {0, 3.5, 1, 1}},
        {Construction::ThroughTwoPoints, {"0,0", "1,10", "", ""}, false, 0, "x = 0.1y + 0", {0.1, 0, 1, 0}},
        // 100.50 counts one decimal, 200.125 three.
        {Construction::ThroughTwoPoints, {"100.50,200.125", "101.5,201.125", "", ""}, false, 0, "y = 1x + 99.625",
         {1, 99.625, 0, 3}},
        {Construction::AngleToXAxis, {"0,0", "50", "", ""}, false, 0, "y = 1x + 0", {1, 0, 0, 0}},
        {Construction::Bearing, {"0,0", "50", "", ""}, false, 0, "y = 1x + 0", {1, 0, 0, 0}},
        {Construction::Bearing, {"0,0", "0", "", ""}, false, 0, "x = 0", {0, 0, 1, 0}},
        {Construction::Bearing, {"0,0", "200", "", ""}, false, 0, "x = 0", {0, 0, 1, 0}},
        {Construction::Bearing, {"10.5,20", "150", "", ""}, false, 0, "y = -1x + 30.5", {-1, 30.5, 0, 1}},
        {Construction::ParallelThroughPoint, {"1,1", "2", "1", ""}, false, 0, "y = 2x - 1", {2, -1, 0, 0}},
        // The slope's six decimals do not count.
        {Construction::ParallelThroughPoint, {"2,3", "0.123456", "1", ""}, false, 0, "y = 0.123456x + 3",
         {0.123456, 3 - 2 * 0.123456, 0, 0}},
        // "higher" is the larger b of y = a·x + b; for x = a·y + b the items keep their order.
        {Construction::ParallelAtDistance, {"2", "0", "5", ""}, false, 0, "y = 7", {0, 7, 0, 0}},
        {Construction::ParallelAtDistance, {"2", "0", "5", ""}, false, 1, "y = 3", {0, 3, 0, 0}},
        {Construction::ParallelAtDistance, {"2", "0", "5", ""}, true, 0, "x = 3", {0, 3, 1, 0}},
        {Construction::ParallelAtDistance, {"2", "0", "5", ""}, true, 1, "x = 7", {0, 7, 1, 0}},
        {Construction::PerpendicularThroughPoint, {"2,0", "0", "5", ""}, false, 0, "x = 2", {0, 2, 1, 0}},
        {Construction::PerpendicularThroughPoint, {"1.5,1", "2", "1", ""}, false, 0, "y = -0.5x + 1.8",
         {-0.5, 1.75, 0, 1}},
        // The perpendicular and the turned line keep the known line's form, however steep.
        {Construction::PerpendicularThroughPoint, {"3,4", "0.05", "7", ""}, false, 0, "y = -20x + 64",
         {-20, 64, 0, 0}},
        {Construction::PerpendicularThroughPoint, {"3,4", "0.05", "7", ""}, true, 0, "x = -20y + 83",
         {-20, 83, 1, 0}},
        {Construction::AngleToLine, {"95", "0", "0", "0,0"}, false, 0, "y = -12.70620474x + 0",
         {-12.706204736174696, 0, 0, 0}},
        {Construction::AngleToLine, {"50", "0", "0", "0,0"}, false, 0, "y = -1x + 0", {-1, 0, 0, 0}},
        // Turned to north, y = 0x + 0 has no line in its own form: the other form is shown.
        {Construction::AngleToLine, {"100", "0", "0", "0,0"}, false, 0, "x = 0", {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        calculate(c.which, c.boxes, c.xForm, c.item);
        const QString what = QStringLiteral("%1: %2 %3 %4").arg(c.which).arg(c.boxes[0], c.boxes[1], c.boxes[2]);
        EXPECT_EQ(shown(), c.shown) << what.toStdString();
        const PopUpLineData line = handedOver();
        // The tight tolerance shows that rounding affects only the text: the row shown as
        // "0.123456x + 3" must hand over b = 2.753088.
        EXPECT_NEAR(line.a, c.line.a, 1e-12) << what.toStdString();
        EXPECT_NEAR(line.b, c.line.b, 1e-12) << what.toStdString();
        EXPECT_EQ(line.Kind, c.line.Kind) << what.toStdString();
        EXPECT_EQ(line.Decimals, c.line.Decimals) << what.toStdString();
    }
}

// A single good line is computed before the loop and has to outlast every row, although the rows
// change the construction. In this window neither a new option nor a stopped calculation drops the
// line.
TEST_F(LineConstructions, StoppedCalculationsKeepThePreviousLine)
{
    struct Stopped {
        Construction which;
        Boxes boxes;
        std::string labels;
        int type;
    };
    const std::string lineLabels = "Λάθος στην εξίσωση της ευθείας !|Συμπληρώστε σωστά τις παραμέτρους α και β.";
    // The last two rows fail in two places at once, and the message expected tells which input is
    // checked first.
    const Stopped cases[] = {
        {Construction::AngleToXAxis, {"1,1", "", "", ""}, "Προσοχή στη γωνία θ !!!|", 7},
        {Construction::Bearing, {"1,1", ".", "", ""}, "Προσοχή στη γωνία θ !!!|", 7},
        {Construction::AngleToLine, {"", "1", "2", "0,0"}, "Προσοχή στη γωνία θ !!!|", 6},
        {Construction::ParallelThroughPoint, {"1,1", "2", "-", ""}, lineLabels, 5},
        {Construction::ParallelAtDistance, {"", "1", "2", ""}, "Προσοχή στην απόσταση d !!!|", 6},
        // The angle before the known line, the known line before the distance.
        {Construction::AngleToLine, {"", "", "", "0,0"}, "Προσοχή στη γωνία θ !!!|", 6},
        {Construction::ParallelAtDistance, {"", "", "", ""}, lineLabels, 5},
    };
    // The slope is 1.5 / 3 = 0.5, and "1.5" gives one decimal. The numbers in the failing rows are
    // whole, so a stopped calculation that stored its own decimals would be noticed.
    calculate(Construction::ThroughTwoPoints, {"0,0", "3,1.5", "", ""});
    ASSERT_EQ(shown(), "y = 0.5x + 0");
    for (const Stopped& c : cases) {
        // Lives for one row, so the single request counted belongs to the calculation that
        // follows.
        messages::ScopedAssistant box(services.messages);
        calculate(c.which, c.boxes);
        ASSERT_EQ(box.requests().size(), 1u) << c.labels;
        EXPECT_EQ(box.requests()[0].strLabels, c.labels);
        EXPECT_EQ(box.requests()[0].AssistantType, c.type) << c.labels;
        EXPECT_EQ(box.requests()[0].strButtons, "&Ok");
        EXPECT_EQ(shown(), "y = 0.5x + 0") << c.labels;
        EXPECT_EQ(window.Δεκαδικά(), 1);
        EXPECT_EQ(captionLook(caption()), Look::Link);
        EXPECT_NEAR(handedOver().a, 0.5, 1e-12) << c.labels;
    }

    // Construction 6 reads its point in box 3 before the angle in box 0.
    messages::ScopedAssistant box(services.messages);
    calculate(Construction::AngleToLine, {"", "", "", "5,"});
    ASSERT_EQ(box.requests().size(), 1u);
    // Compares only the start of the message, since rfind from position 0 can match nowhere else.
    EXPECT_EQ(box.requests()[0].strLabels.rfind("Το σημείο που δώσατε δεν είναι έγκυρο.|", 0), 0u);
    EXPECT_EQ(shown(), "y = 0.5x + 0");
}

// Moves through four constructions and checks labels, tips, entry types and visibility, because
// one box means different things in turn: box 0 is a distance, an angle and a point.
TEST_F(LineConstructions, OptionSetsTheBoxesUpAndKeepsWhatWasTyped)
{
    // The form is turned and box 1 filled before any option is chosen, so the checks below can
    // tell what a switch keeps from what it sets.
    QTest::mouseClick(window.cmdLine(), Qt::LeftButton);
    EXPECT_EQ(window.cmdLine()->text(), "ay");
    typeInto(window.advLine(1), "12");

    // A click on the text beside an option chooses it too.
    clickOn(label("Line_Label(4)"));
    EXPECT_EQ(window.Είδος_Κατασκευής(), Construction::ParallelAtDistance);
    EXPECT_TRUE(window.optLine(4)->isChecked());
    EXPECT_TRUE(window.Line_combo()->isVisible());
    EXPECT_EQ(window.Line_combo()->currentIndex(), 0);
    EXPECT_EQ(window.Line_combo()->currentText(), "Η νέα ευθεία θα είναι ψηλότερα");
    EXPECT_EQ(label("Line_Input(0)")->text(), "Απόσταση d :");
    EXPECT_EQ(window.advLine(0)->ToolTipText(), "π.χ. 10");
    EXPECT_EQ(window.advLine(0)->Enter_Type(), 1);
    EXPECT_EQ(label("Line_Input(1)")->text(), "Ευθεία :");
    EXPECT_EQ(window.advLine(1)->ToolTipText(), "π.χ. 1.877654");
    EXPECT_EQ(window.advLine(2)->ToolTipText(), "π.χ. -541.84");
    EXPECT_TRUE(window.advLine(2)->isVisible());
    EXPECT_FALSE(window.advLine(3)->isVisible());
    EXPECT_EQ(window.cmdLine()->text(), "ay") << "the form is not reset";
    EXPECT_EQ(label("lblLine_y")->text(), "x =");
    EXPECT_EQ(window.advLine(1)->Text(), "12") << "texts stay";

    QTest::mouseClick(window.optLine(6), Qt::LeftButton);
    EXPECT_FALSE(window.Line_combo()->isVisible());
    EXPECT_TRUE(window.advLine(3)->isVisible());
    EXPECT_TRUE(label("Line_Input(3)")->isVisible());
    EXPECT_EQ(label("Line_Input(0)")->text(), "Γωνία θ :");
    EXPECT_EQ(window.advLine(0)->ToolTipText(), "π.χ. 24.4220");

    QTest::mouseClick(window.optLine(1), Qt::LeftButton);
    EXPECT_EQ(label("Line_Input(0)")->text(), "Σημείο 1 :");
    EXPECT_EQ(window.advLine(0)->Enter_Type(), 2);
    EXPECT_EQ(label("Line_Input(1)")->text(), "Γωνία θ :");
    // The casts give the list a single element type, as the widgets have different classes and a
    // braced list cannot deduce a common base from them.
    for (QWidget* hidden : {static_cast<QWidget*>(window.advLine(2)), static_cast<QWidget*>(window.cmdLine()),
                            static_cast<QWidget*>(label("lblLine_x")), static_cast<QWidget*>(label("lblLine_y")),
                            static_cast<QWidget*>(window.advLine(3))})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();

    QTest::mouseClick(window.optLine(0), Qt::LeftButton);
    EXPECT_EQ(label("Line_Input(1)")->text(), "Σημείο 2 :");
    EXPECT_EQ(window.advLine(1)->ToolTipText(), "π.χ. 32.4345,65.234 ή  #43 ή &76");
}

// Erasing clears the texts and the line while the three choices stay, so the next calculation
// starts from the same setup.
TEST_F(LineConstructions, EraseKeepsTheConstructionTheFormAndTheCombo)
{
    // Uses the x form and the second combo item so that neither choice is at its starting value;
    // an erase that reset them would then be seen. The line is x = 5 + 2 = 7.
    calculate(Construction::ParallelAtDistance, {"2", "0", "5", ""}, true, 1);
    ASSERT_EQ(shown(), "x = 7");
    press(window, "erase");
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(window.advLine(i)->Text().isEmpty()) << i;
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(window.Λύθηκε());
    EXPECT_EQ(window.Είδος_Κατασκευής(), Construction::ParallelAtDistance);
    EXPECT_EQ(window.cmdLine()->text(), "ay");
    EXPECT_EQ(window.Line_combo()->currentIndex(), 1);
    EXPECT_EQ(captionLook(caption()), Look::Plain);
    RecordedResultMenus menus(services);
    // With no line computed the click must not open a menu, even though the caption is still
    // there.
    clickOn(caption());
    EXPECT_TRUE(menus.offers.empty());
}

// Picking interrupts the user in the drawing, so the other inputs have to pass their checks before
// a coded point is asked for.
TEST_F(LineConstructions, DrawingPointIsPickedAfterEveryCheck)
{
    ScriptedDrawing drawing{services};
    // The picked point is (2.5, 0); the second calculation turns it into b = 0 - 1 * 2.5 = -2.5.
    drawing.selection = {{false, true, 2.5, 0, ""}};
    {
        // The inner block ends the recorder before the second calculation, which is expected to
        // succeed. Here the empty angle stops the run with one message before the point is needed.
        messages::ScopedAssistant box(services.messages);
        calculate(Construction::AngleToXAxis, {"&1", "", "", ""});
        EXPECT_EQ(box.requests().size(), 1u);
        EXPECT_EQ(drawing.picks, 0) << "no pick for a calculation that stops";
    }
    // The same code with the angle filled in now leads to one pick in all, so the stopped attempt
    // left no pick behind.
    calculate(Construction::AngleToXAxis, {"&1", "50", "", ""});
    EXPECT_EQ(drawing.picks, 1);
    EXPECT_EQ(shown(), "y = 1x - 2.5");
    EXPECT_EQ(handedOver().Decimals, 1) << "the picked point's decimals";
}

}  // namespace
