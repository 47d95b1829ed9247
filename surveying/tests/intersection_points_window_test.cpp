/*
 * Drives the window that intersects two lines, a line and a circle, or two circles with simulated
 * clicks and typing, then checks the output box, the points handed to the result menus and the
 * messages raised. The fixture's calculate chooses the case, fills the four boxes and presses
 * "calc", while shown and handedOver read the outcome back. One window lives through a whole test,
 * so the rows of a table run on the state that the rows before them left. The last two tests put a
 * scripted drawing behind the services to check how coded points are picked, even when the window
 * is deleted during the pick.
 */
#include "surveying/intersection_points_window.h"
#include "workbench/tests/test_window_services.h"

#include "core/messages.h"
#include "core/point_text.h"
#include "workbench/tests/window_test_support.h"
#include "testing/scripted_messages.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace {

using Case = IntersectionPointsWindow::Case;

// The texts typed in advLine(0) to advLine(3), empty for a box left alone.
using Boxes = std::array<const char*, 4>;

// Keeps one shown window per test. gtest builds a new fixture for each test, so results, forms and
// texts carry over between the rows of a table but not between tests.
class IntersectionPoints : public ::testing::Test {
protected:
    // The window has to be on screen: Qt reports the children of a window that is not shown as
    // invisible, which would break the isVisible checks. A failed ASSERT here makes gtest skip the
    // test body.
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Chooses the case by clicking its option, types the boxes and presses "calc".
    void calculate(Case which, const Boxes& boxes)
    {
        // The option comes before the typing because the case decides what a box accepts: box 2
        // takes a slope for two lines and a centre for a circle.
        QTest::mouseClick(window.optLine(which), Qt::LeftButton);
        for (int i = 0; i < 4; ++i)
            typeInto(window.advLine(i), QString::fromUtf8(boxes[static_cast<std::size_t>(i)]));
        press(window, "calc");
    }

    // One entry per line of the output, so one for two lines and two for the cases with a circle.
    QStringList shown() const { return lines(window.findChild<QPlainTextEdit*>("txtOutput")); }
    QString text(const QString& name) const { return window.findChild<QLabel*>(name)->text(); }

    // Returns the point that the caption's result menu offers; caption 0 is the first point, 1 the
    // second. The leading :: is needed because this member hides the free function of the same
    // name.
    PopUpPointData handedOver(int caption)
    {
        return ::handedOver<PopUpPointData>(window.lblOutPut(caption), mnΠεριβάλλον::ResultMenu::Point);
    }

    // The window is built from the services, so they have to be declared first; members are
    // destroyed in reverse order, which takes the window down before them.
    TestWindowServices services;
    IntersectionPointsWindow window{services};
};

// The tolerance of 1e-9 demands the unrounded coordinates even where the output rounds them. The
// decimals travel beside the point as a separate value.
void expectPoint(const PopUpPointData& point, double x, double y, int decimals, const char* what)
{
    EXPECT_NEAR(point.X, x, 1e-9) << what;
    EXPECT_NEAR(point.Y, y, 1e-9) << what;
    EXPECT_EQ(point.Decimals, decimals) << what;
}

// Runs the rows in one window, so a row also checks that nothing of the row before it leaks in.
// The steps of calculate are repeated here because the form button has to be clicked between
// choosing the case and typing.
TEST_F(IntersectionPoints, CommonPointsOfTheThreeCases)
{
    // Expected points by hand: the lines solved as equations, the circles by the chord
    // of their common points (x² + (x + 0.5)² = 4 for the first line and circle).
    const double root = (-1 + std::sqrt(1 + 4 * 2 * 3.75)) / 4;
    // The boxes hold a, b, a, b for two lines, a, b, centre, radius for a line and a circle, and
    // centre, radius twice for two circles. x2 and y2 are left at 0 for two lines, where no second
    // point is compared.
    struct Computed {
        Case which;
        bool firstInYForm;  // "ay" on the first line
        Boxes boxes;
        QStringList shown;
        double x1, y1, x2, y2;
        int decimals;
    };
    // The output is rounded to the row's decimals and drops trailing zeros: with 30.25 giving two
    // decimals, 185.19548... is shown as 185.2. In the third row 3 / 0.833333 is about 3.6 and is
    // shown as 4, since no constant has decimals.
    const Computed cases[] = {
        {Case::TwoLines, false, {"2", "1", "-1", "4"}, {"1 , 3"}, 1, 3, 0, 0, 0},
        {Case::TwoLines, true, {"0", "2", "0", "5"}, {"2 , 5"}, 2, 5, 0, 0, 0},
        // The slopes' six decimals do not count; the constant 12.50 counts two.
        {Case::TwoLines, false, {"0.333333", "1", "-0.5", "4"}, {"4 , 2"}, 3 / 0.833333, 4 - 1.5 / 0.833333, 0, 0, 0},
        {Case::TwoLines, false, {"2", "12.50", "-1", "0"}, {"-4.17 , 4.17"}, -12.5 / 3, 12.5 / 3, 0, 0, 2},
        {Case::LineAndCircle, false, {"1", "0.50", "0,0", "2"}, {"1.14 , 1.64", "-1.64 , -1.14"}, root, root + 0.5,
         -root - 0.5, -root, 2},
        {Case::TwoCircles, false, {"0,0", "5", "8,0", "5"}, {"4 , -3", "4 , 3"}, 4, -3, 4, 3, 0},
        {Case::TwoCircles, false, {"100.5,200", "30.25", "130,210", "25"}, {"126.88 , 185.2", "112.44 , 227.79"},
         126.87970716421982, 185.19548886555154, 112.43950824418006, 227.7940756796688, 2},
    };
    for (const Computed& c : cases) {
        // The click has to put the line back to y = ax + b even when its case is already chosen.
        // The third row follows one that used x = ay + b, and its expected x of about 3.6 comes
        // out only with both lines in the y form; otherwise it would be about 2.
        QTest::mouseClick(window.optLine(c.which), Qt::LeftButton);
        if (c.firstInYForm)
            QTest::mouseClick(window.cmdLine(0), Qt::LeftButton);
        for (int i = 0; i < 4; ++i)
            typeInto(window.advLine(i), QString::fromUtf8(c.boxes[static_cast<std::size_t>(i)]));
        press(window, "calc");
        const char* what = c.boxes[1];
        EXPECT_EQ(shown(), c.shown) << what;
        expectPoint(handedOver(0), c.x1, c.y1, c.decimals, what);
        // The second caption is there only for the cases that give two points, so the second point
        // is read only then.
        EXPECT_EQ(window.lblOutPut(1)->isVisible(), c.which != Case::TwoLines) << what;
        if (c.which != Case::TwoLines)
            expectPoint(handedOver(1), c.x2, c.y2, c.decimals, what);
    }
}

// A tangent is a result with a notice, not a stop: the message is raised, yet the point is shown,
// stored as solved and offered by both captions.
TEST_F(IntersectionPoints, TouchingFiguresSayThereIsOnePointAndShowItTwice)
{
    struct Touching {
        Case which;
        Boxes boxes;
        std::string labels;
        QStringList shown;
        double x, y;
    };
    // Exact whole numbers make the contact exact: the line y = 5 lies 5 from the centre of a
    // circle of radius 5, and centres 10 apart equal the radii 5 + 5.
    const Touching cases[] = {
        {Case::LineAndCircle, {"0", "5", "0,0", "5"}, "Υπάρχει μόνο ένα κοινό σημείο ! Η ευθεία εφάπτεται στον κύκλο.",
         {"0 , 5", "0 , 5"}, 0, 5},
        {Case::TwoCircles, {"0,0", "5", "10,0", "5"}, "Υπάρχει μόνο ένα κοινό σημείο ! Οι κύκλοι εφάπτονται.",
         {"5 , 0", "5 , 0"}, 5, 0},
    };
    for (const Touching& c : cases) {
        // Made anew for each row, so the one request expected below belongs to this row's
        // calculation.
        messages::ScopedAssistant box(services.messages);
        calculate(c.which, c.boxes);
        ASSERT_EQ(box.requests().size(), 1u) << c.labels;
        EXPECT_EQ(box.requests()[0].strLabels, c.labels);
        EXPECT_EQ(box.requests()[0].AssistantType, 5);
        EXPECT_EQ(box.requests()[0].strButtons, "");
        EXPECT_EQ(box.requests()[0].X, -1);
        EXPECT_EQ(shown(), c.shown) << c.labels;
        EXPECT_TRUE(window.Λύθηκε());
        // Reads the second caption, which has to offer the same point as the first rather than
        // nothing.
        expectPoint(handedOver(1), c.x, c.y, 0, c.labels.c_str());
    }
}

// Each row first computes a good result in the same case and then a failing one. The output, the
// decimals, the link look of the caption and the point offered must all still be those of the good
// one.
TEST_F(IntersectionPoints, StoppedCalculationsKeepThePreviousResult)
{
    const std::string lineForms = "\r\nax : y = ax + b\r\nay : x = ay +b";
    struct Stopped {
        Case which;
        Boxes boxes;
        std::string labels;
        int type;
    };
    // Several rows leave more than one box wrong, and the single message expected tells which
    // check runs first. The geometric rows are plain sums: y = 10 is 10 away from a centre with
    // radius 5, centres 10 apart exceed 1 + 1, and a centre 1 away with radius 2 lies well inside
    // radius 10.
    const Stopped cases[] = {
        {Case::TwoLines, {"1", "-", "2", "3"},
         "Δεν συμπληρώσατε σωστά την Ευθεία 1.|Δώστε τα στοιχεία της ευθείας a και b και τον τύπο της ευθείας." +
             lineForms,
         5},
        {Case::TwoLines, {"1", "2", "3", ""},
         "Δεν συμπληρώσατε σωστά την Ευθεία 2.|Δώστε τα στοιχεία της ευθείας a και b και τον τύπο της ευθείας." +
             lineForms,
         5},
        // Line 1 is checked before circle 2, and circle 2 (centre, radius) before circle 1.
        {Case::LineAndCircle, {"", "1", "", ""},
         "Δεν συμπληρώσατε σωστά την Ευθεία 1.|Δώστε τα στοιχεία της ευθείας a και b και τον τύπο της ευθείας." +
             lineForms,
         5},
        {Case::LineAndCircle, {"1", "1", "0,0", ""}, "Συμπληρώστε την ακτίνα R του Κύκλου 2.", 6},
        {Case::TwoCircles, {"", "", "0,0", "."}, "Συμπληρώστε την ακτίνα R του Κύκλου 2.", 6},
        {Case::TwoCircles, {"5,5", "", "0,0", "1"}, "Συμπληρώστε την ακτίνα R του Κύκλου 1.", 6},
        {Case::LineAndCircle, {"0", "10", "0,0", "5"},
         "Δεν υπάρχει κοινό σημείο !|Η ευθεία απέχει από το κέντρο του κύκλου απόσταση μεγαλύτερη από την ακτίνα του.",
         5},
        {Case::TwoCircles, {"0,0", "1", "10,0", "1"},
         "Δεν υπάρχει κοινό σημείο !|Η απόσταση μεταξή των κέντρων των κύκλων είναι μεγαλύτερη από το άθροισμα των "
         "ακτίνων τους.",
         5},
        // What used to show a point that is none: parallel or identical lines, a circle
        // inside the other, one centre.
        {Case::TwoLines, {"2", "1", "2", "3"}, "Δεν υπάρχει κοινό σημείο !|Οι δύο ευθείες είναι παράλληλες ή ταυτίζονται.",
         5},
        {Case::TwoLines, {"0.5", "1", "0.5", "1"},
         "Δεν υπάρχει κοινό σημείο !|Οι δύο ευθείες είναι παράλληλες ή ταυτίζονται.", 5},
        {Case::TwoCircles, {"1,0", "2", "0,0", "10"}, "Δεν υπάρχει κοινό σημείο !|Ο ένας κύκλος βρίσκεται μέσα στον άλλο.",
         5},
        {Case::TwoCircles, {"0,0", "3", "0,0", "5"}, "Δεν υπάρχει κοινό σημείο !|Οι κύκλοι είναι ομόκεντροι.", 5},
    };
    // A result of the same case first: a stop leaves it as it was.
    struct Held {
        Boxes boxes;
        QStringList shown;
        double x, y;
        int decimals;
    };
    // Gives the good result for a case. For two lines and two circles it has one decimal, from
    // "0.5" or "5.0", while the failing rows of those cases would give none, so decimals
    // overwritten by a stopped calculation would show. A trailing zero counts here: "5.0" is one
    // decimal.
    const auto held = [](Case which) -> Held {
        switch (which) {
        case Case::TwoLines: return {{"1", "0.5", "-1", "1.5"}, {"0.5 , 1"}, 0.5, 1, 1};
        case Case::LineAndCircle: return {{"0", "3", "0,0", "5"}, {"4 , 3", "-4 , 3"}, 4, 3, 0};
        default: return {{"0,0", "5", "8,0", "5.0"}, {"4 , -3", "4 , 3"}, 4, -3, 1};
        }
    };
    for (const Stopped& c : cases) {
        const Held before = held(c.which);
        // The result must be computed in the row's own case, because changing the case drops the
        // result and there would be nothing left to keep.
        calculate(c.which, before.boxes);
        ASSERT_EQ(shown(), before.shown) << c.labels;
        // Opened after the good calculation, so only the failing one is recorded.
        messages::ScopedAssistant box(services.messages);
        calculate(c.which, c.boxes);
        ASSERT_EQ(box.requests().size(), 1u) << c.labels;
        EXPECT_EQ(box.requests()[0].strLabels, c.labels);
        EXPECT_EQ(box.requests()[0].AssistantType, c.type) << c.labels;
        EXPECT_EQ(box.requests()[0].strButtons, "");
        EXPECT_EQ(shown(), before.shown) << c.labels;
        EXPECT_EQ(window.Δεκαδικά(), before.decimals) << c.labels;
        EXPECT_EQ(captionLook(window.lblOutPut(0)), Look::Link) << c.labels;
        expectPoint(handedOver(0), before.x, before.y, before.decimals, c.labels.c_str());
    }

    // A centre the parser cannot read: its message only.
    calculate(Case::LineAndCircle, held(Case::LineAndCircle).boxes);
    messages::ScopedAssistant box(services.messages);
    calculate(Case::LineAndCircle, {"1", "1", "5,", "5"});
    ASSERT_EQ(box.requests().size(), 1u);
    // rfind with position 0 matches only at the start of the text, so this checks the first part
    // of the message and leaves what follows it open.
    EXPECT_EQ(box.requests()[0].strLabels.rfind("Το σημείο που δώσατε δεν είναι έγκυρο.|", 0), 0u);
    EXPECT_EQ(shown(), held(Case::LineAndCircle).shown);
}

// Walks through the three cases and back, since the same four boxes and labels serve as lines or
// circles and each switch has to relabel them.
TEST_F(IntersectionPoints, CaseLaysTheGroupsOutAndResetsTheForms)
{
    QTest::mouseClick(window.cmdLine(0), Qt::LeftButton);
    EXPECT_EQ(window.cmdLine(0)->text(), "ay");
    EXPECT_EQ(text("lblLine_y(0)"), "x =");
    EXPECT_EQ(text("lblLine_x(0)"), "y +");
    // The second line is turned to x = ay + b as well, so that the "ax" found after coming back to
    // two lines proves the reset and not an untouched button.
    QTest::mouseClick(window.cmdLine(1), Qt::LeftButton);

    // A click on the text beside an option chooses it too.
    clickOn(window.findChild<QLabel*>("Line_Label(1)"));
    EXPECT_EQ(window.Είδος_Τομής(), Case::LineAndCircle);
    EXPECT_TRUE(window.optLine(1)->isChecked());
    EXPECT_EQ(window.cmdLine(0)->text(), "ax");
    EXPECT_EQ(text("lblLine_y(0)"), "y =");
    EXPECT_EQ(text("Line_Input(1)"), "Κύκλος 2    :");
    EXPECT_EQ(text("lblLine_y(1)"), "K :");
    EXPECT_EQ(text("lblLine_x(1)"), "R :");
    EXPECT_FALSE(window.cmdLine(1)->isVisible());
    // Box 2 now takes a centre, so its entry type, its acceptance of point codes and its tip all
    // change together; the way back to two lines has to undo each of them.
    EXPECT_EQ(window.advLine(2)->Enter_Type(), 2);
    EXPECT_TRUE(window.advLine(2)->Allow_Codes());
    EXPECT_EQ(window.advLine(2)->ToolTipText(), "π.χ. 32.4345,65.234 ή  #43 ή &76");
    EXPECT_EQ(window.advLine(3)->ToolTipText(), "π.χ. 12.43");
    EXPECT_TRUE(window.lblOutPut(1)->isVisible());

    QTest::mouseClick(window.optLine(2), Qt::LeftButton);
    EXPECT_EQ(text("Line_Input(0)"), "Κύκλος 1    :");
    EXPECT_FALSE(window.cmdLine(0)->isVisible());

    QTest::mouseClick(window.optLine(0), Qt::LeftButton);
    EXPECT_EQ(text("Line_Input(1)"), "Ευθεία 2    :");
    EXPECT_EQ(text("lblLine_y(1)"), "y =");
    EXPECT_EQ(window.cmdLine(1)->text(), "ax");
    EXPECT_TRUE(window.cmdLine(1)->isVisible());
    EXPECT_EQ(window.advLine(2)->Enter_Type(), 1);
    EXPECT_FALSE(window.advLine(2)->Allow_Codes());
    EXPECT_EQ(window.advLine(2)->ToolTipText(), "π.χ. 1.877654");
    EXPECT_EQ(window.advLine(3)->ToolTipText(), "π.χ. -541.84");
    EXPECT_FALSE(window.lblOutPut(1)->isVisible());
}

TEST_F(IntersectionPoints, BoxesReadAsTheyNowShowAndASwitchDropsTheOldResult)
{
    // Slope 7 typed in case 0, retyped as 5 while the box took a centre: 5 is used.
    typeInto(window.advLine(2), "7");
    QTest::mouseClick(window.optLine(1), Qt::LeftButton);
    typeInto(window.advLine(2), "5");
    QTest::mouseClick(window.optLine(0), Qt::LeftButton);
    typeInto(window.advLine(0), "1");
    // The two decimals are what make the check sharp. y = x and y = 5x + 1 meet at x = -1/4, shown
    // as -0.25, while the old slope 7 would give -1/6, shown as -0.17.
    typeInto(window.advLine(1), "0.00");
    typeInto(window.advLine(3), "1");
    press(window, "calc");
    EXPECT_EQ(shown(), QStringList({"-0.25 , -0.25"}));

    // One point of two lines, then the case of two points: the second point was never
    // computed, so nothing is shown or offered until "calc".
    QTest::mouseClick(window.optLine(1), Qt::LeftButton);
    EXPECT_TRUE(window.lblOutPut(1)->isVisible());
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(window.Λύθηκε());
    for (int caption : {0, 1}) {
        EXPECT_EQ(captionLook(window.lblOutPut(caption)), Look::Plain) << caption;
        // An old point could still be offered by a click although the output is empty, so the
        // captions are clicked and the recorder must stay empty.
        RecordedResultMenus menus(services);
        clickOn(window.lblOutPut(caption));
        EXPECT_TRUE(menus.offers.empty()) << caption;
    }

    calculate(Case::LineAndCircle, {"0", "3", "0,0", "5"});
    ASSERT_EQ(shown(), QStringList({"4 , 3", "-4 , 3"}));
    // Clicking the current case again keeps the result; the other form of the line drops it.
    QTest::mouseClick(window.optLine(1), Qt::LeftButton);
    EXPECT_EQ(shown(), QStringList({"4 , 3", "-4 , 3"}));
    expectPoint(handedOver(1), -4, 3, 0, "the same case");
    // The boxes now describe another line, x = 0y + 3, so the points computed for y = 0x + 3 no
    // longer belong to them.
    QTest::mouseClick(window.cmdLine(0), Qt::LeftButton);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(captionLook(window.lblOutPut(0)), Look::Plain);
}

// Erasing clears the texts and the result but not the choices: the case stays, and so does the
// form the line was given after the case was chosen.
TEST_F(IntersectionPoints, EraseKeepsTheCaseAndTheForms)
{
    calculate(Case::TwoLines, {"2", "1", "-1", "4"});
    QTest::mouseClick(window.cmdLine(1), Qt::LeftButton);
    calculate(Case::LineAndCircle, {"0", "3", "0,0", "5"});
    QTest::mouseClick(window.cmdLine(0), Qt::LeftButton);
    press(window, "erase");
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(window.advLine(i)->Text().isEmpty()) << i;
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(window.Λύθηκε());
    EXPECT_EQ(window.Είδος_Τομής(), Case::LineAndCircle);
    EXPECT_EQ(window.cmdLine(0)->text(), "ay");
    EXPECT_TRUE(window.lblOutPut(1)->isVisible());
    EXPECT_EQ(captionLook(window.lblOutPut(0)), Look::Plain);
    EXPECT_EQ(captionLook(window.lblOutPut(1)), Look::Plain);
    RecordedResultMenus menus(services);
    clickOn(window.lblOutPut(0));
    // The right button is tried on the second caption, so neither way of clicking may open a menu
    // without a result.
    clickOn(window.lblOutPut(1), Qt::RightButton);
    EXPECT_TRUE(menus.offers.empty());
}

// Both codes are gathered into one pick, and the prompt must name them in the order in which the
// points will be assigned.
TEST_F(IntersectionPoints, DrawingCentresArePickedTogetherInTheOrderRead)
{
    ScriptedDrawing drawing{services};
    // The third and fourth values are the picked coordinates, here (0, 0) and (8, 0), handed out
    // in this order. Circle 2 takes the first and circle 1 the second.
    drawing.selection = {{false, true, 0, 0, ""}, {false, true, 8, 0, ""}};
    // Circle 2 is read first: its code is picked first.
    calculate(Case::TwoCircles, {"&1", "5", "&2", "5"});
    EXPECT_EQ(drawing.picks, 1);
    ASSERT_EQ(drawing.prompts.size(), 1u);
    EXPECT_NE(drawing.prompts[0].find("2, 1"), std::string::npos) << drawing.prompts[0];
    QStringList points = shown();
    // Which circle gets which centre can change the order of the two points, so they are sorted.
    // With equal radii of 5 the pair itself is the same either way.
    points.sort();
    EXPECT_EQ(points, QStringList({"4 , -3", "4 , 3"}));
}

// A pick during which the window is closed: the calculation touches it no more.
class ClosingDrawing : public ScriptedDrawing {
public:
    using ScriptedDrawing::ScriptedDrawing;
    std::vector<point_sources::PickedObject> ACAD_Select_Points() override
    {
        // Runs while the window's own "calc" is still on the call stack, so once this returns the
        // calculation may not use any member of the window.
        delete window.data();
        // The points are still returned as usual, so the calculation gets a valid pick and cannot
        // stop merely for lack of one.
        return ScriptedDrawing::ACAD_Select_Points();
    }
    // Qt sets a QPointer to null when its object is destroyed, which lets the test see the
    // deletion without touching freed memory.
    QPointer<IntersectionPointsWindow> window;
};

// Does without the fixture, whose window is a member and so cannot be deleted by the pick.
TEST(IntersectionPointsPick, WindowClosedDuringThePickIsLeftAlone)
{
    TestWindowServices services;
    ClosingDrawing drawing{services};
    drawing.selection = {{false, true, 0, 0, ""}};
    // On the heap, and owned by the pick that deletes it; the test does not delete it itself.
    drawing.window = new IntersectionPointsWindow(services);
    // The handlers are called directly here, as the window is never shown and cannot be clicked
    // like the fixture's.
    drawing.window->optLine_Click(Case::LineAndCircle);
    typeInto(drawing.window->advLine(0), "0");
    typeInto(drawing.window->advLine(1), "5");
    typeInto(drawing.window->advLine(2), "&3");
    typeInto(drawing.window->advLine(3), "5");
    drawing.window->Toolbar1_ButtonClick("calc");
    EXPECT_TRUE(drawing.window.isNull());
    EXPECT_EQ(drawing.picks, 1);
}

}  // namespace
