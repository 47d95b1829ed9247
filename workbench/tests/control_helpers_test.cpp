// Locking controls, the link look, and placing controls in a workspace window.

#include "workbench/control_helpers.h"

#include "controls/common/twips.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace control_helpers_test {

using namespace mnΠεριβάλλον;

TEST(LockControls, LockedControlsAreReadOnlyDisabledAndGreyed)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* combo = new QComboBox(&window);
    // Only an editable combo has an inner line edit; without this, lineEdit() below would be null.
    combo->setEditable(true);
    auto* label = new QLabel(&window);
    const QColor buttonFace = QPalette().color(QPalette::Button);
    const QColor windowBackground = QPalette().color(QPalette::Base);

    Lock_Controls(true, {edit, combo, label, nullptr});
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(combo->lineEdit()->isReadOnly());
    for (QWidget* w : std::initializer_list<QWidget*>{edit, combo, label})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(edit->palette().color(QPalette::Base), buttonFace);
    EXPECT_EQ(combo->palette().color(QPalette::Base), buttonFace);

    Lock_Controls(false, {edit, combo, label});
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_TRUE(label->isEnabled());
    EXPECT_EQ(edit->palette().color(QPalette::Base), windowBackground);
}

TEST(LinkLabel, OnGivesTheLinkLookOffTakesItBackOtherStatesDoNothing)
{
    QLabel label(QStringLiteral("Σημείο"));
    Link_Label(label, kLinkOn);
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(label.font().underline());
    // The colour number keeps blue in its high byte and red in its low one, so FF there gives blue
    // 255 and red 0.
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 0, 255));  // &H00FF0000

    // A state that is neither on nor off must not fall through to the off case, which would take
    // the underline away.
    Link_Label(label, 1);  // nothing
    EXPECT_TRUE(label.font().underline());

    Link_Label(label, kLinkOff);
    EXPECT_EQ(label.cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(label.font().underline());
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QPalette().color(QPalette::ButtonText));
}

namespace {

// Twips round to whole pixels on the way in and out: two pixels of slack.
constexpr double kSlack = 2 * 1440.0 / 96.0 + 1;

// A workspace window of 6000 × 4000 twips inside a sub-window, with a control at
// (300, 200), 1000 × 500 twips.
class PlaceControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        area.resize(1200, 900);
        window->setObjectName(QStringLiteral("frmΔοκιμή"));
        sub = area.addSubWindow(window);
        area.show();
        sub->show();
        // Sized only after the window sits in a shown sub-window, since setWindowSize measures the
        // frame from the sizes of the two.
        setWindowSize(6000, 4000);
        reset();
    }
    void setWindowSize(double width, double height)
    {
        // Sub-window size less content size is the frame, which is added to the wanted content
        // size. At 96 dots per inch a pixel is 15 twips, so a width of 6000 asks for 400 pixels
        // plus the frame.
        sub->resize(sub->size() - window->size()
                    + QSize(twips::toPixels(width), twips::toPixels(height)));
    }
    void reset() { control->setGeometry(px(300), px(200), px(1000), px(500)); }
    static int px(double value) { return twips::toPixels(value); }
    static double tw(int pixels) { return twips::fromPixels(pixels); }

    struct Case {
        int mode;
        double value;
        const char* what;  // the measure the mode changes
        double expected;
    };
    // Places the control afresh for each case against the container and compares the
    // measure in twips.
    void expectPlaced(QWidget& container, const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            reset();
            Place_Control(*control, container, c.mode, c.value);
            const QRect g = control->geometry();
            const std::string what = c.what;
            const double actual = what == "width" ? tw(g.width()) : what == "left" ? tw(g.x())
                                  : what == "top"  ? tw(g.y())     : tw(g.height());
            EXPECT_NEAR(actual, c.expected, kSlack) << "mode " << c.mode << " " << c.value;
        }
    }

    QMdiArea area;
    QWidget* window = new QWidget;
    QWidget* control = new QWidget(window);
    QMdiSubWindow* sub = nullptr;
};

}  // namespace

TEST_F(PlaceControlTest, ModesAgainstTheWindow)
{
    // Mode 1 leaves the left margin on the right as well, 6000 − 2 × 300; mode 2 centres, (6000 −
    // 1000) / 2; mode 3 keeps the value free below, 4000 − 500 − 100; mode 9 stretches down to
    // within the value, 4000 − 200 − 10; mode 10 stretches right to within a fixed 10, 6000 − 300
    // − 10. Modes 4 and 5 take the value as a least height or width: 800 raises the height of 500,
    // 300 leaves it.
    expectPlaced(*window, {
                              {1, 10, "width", 5400},
                              {2, 10, "left", 2500},
                              {3, 100, "top", 3400},
                              {9, 10, "height", 3790},
                              {10, 500, "width", 5690},  // the value is not used
                              {4, 800, "height", 800},
                              {4, 300, "height", 500},
                              {5, 1500, "width", 1500},
                              {5, 900, "width", 1000},
                          });
    reset();
    Place_Control(*control, *window, 11);  // no such mode
    EXPECT_EQ(control->geometry(), QRect(px(300), px(200), px(1000), px(500)));
}

TEST_F(PlaceControlTest, AWindowKeepsItsMinimumHeightItselfAndNothingMovesWhileMinimized)
{
    setWindowSize(6000, 3000);
    // The window is control and container at once. 4000 acts as a minimum: the height of 3000
    // grows to it, the 5000 set next stays.
    Place_Control(*window, *window, 4, 4000);
    EXPECT_NEAR(tw(window->height()), 4000, kSlack);
    setWindowSize(6000, 5000);
    Place_Control(*window, *window, 4, 4000);
    EXPECT_NEAR(tw(window->height()), 5000, kSlack);

    sub->showMinimized();
    const QRect before = control->geometry();
    // With the window on show, mode 1 would widen the control from 1000 to 5400, so an unchanged
    // rectangle shows that the minimized state stopped it.
    Place_Control(*control, *window, 1);
    EXPECT_EQ(control->geometry(), before);
}

TEST_F(PlaceControlTest, ModesAgainstASibling)
{
    auto* below = new QWidget(window);
    below->setGeometry(px(600), px(2000), px(3000), px(400));  // its outer size is the reference
    // Mode 6 gives 3300, which puts the right edge at 3600 like the sibling's. Modes 7 and 8 both
    // end the control 100 above the sibling's top: 7 stretches it to 1700 from its top at 200, 8
    // moves it to 1400 at its height of 500. Mode 1 uses the sibling's width but not its left:
    // 3000 − 2 × 300.
    expectPlaced(*below, {
                             {6, 10, "width", 600 + 3000 - 300},  // right edges lined up
                             {7, 100, "height", 2000 - 200 - 100},
                             {8, 100, "top", 2000 - 500 - 100},
                             {1, 10, "width", 3000 - 600},
                         });
}

}  // namespace control_helpers_test
