/*
 * Checks the splitter's layout, dragging, pane hiding, notices and stored properties from the
 * outside. Properties are set in twips, while widget geometry is read in whole pixels, so the
 * expected numbers convert between the two at 15 to 1. Drags are simulated by sending mouse events
 * straight to the bar, which is found by object name, as is the ghost shown while dragging. The
 * storage tests write to a PropertyBag and read it into a second splitter, or build a bag by hand.
 */
#include "controls/splitter/splitter.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include "controls/common/tests/qt_printers.h"

#include <gtest/gtest.h>

// Sizes below are chosen as whole pixels: 15 twips to a pixel.
namespace {

// A shown window with a splitter and two panes; the default 400 × 200 pixels are 6000 × 3000
// twips. The splitter sits at 0, 0, so pane positions read the same in the window's coordinates
// and in the splitter's. Window is declared first and owns the widgets, which need no deletion.
struct SplitterFixture {
    QWidget window;
    Splitter* splitter;
    QWidget* left;
    QWidget* right;
    explicit SplitterFixture(int widthPixels = 400, int heightPixels = 200)
    {
        window.resize(widthPixels + 20, heightPixels + 20);
        splitter = new Splitter(&window);
        splitter->setGeometry(0, 0, widthPixels, heightPixels);
        left = new QWidget(&window);
        left->setObjectName("grid1");
        right = new QWidget(&window);
        right->setObjectName("grid2");
        splitter->setControl1(left);
        splitter->setControl2(right);
        window.show();
    }
    QWidget* bar() const { return splitter->findChild<QWidget*>("Splitter"); }
    QWidget* ghost() const { return splitter->findChild<QWidget*>("Splitter2"); }
};

// Delivers one event synchronously, so its effect can be checked on the next line. 'buttons' is
// the state after the event: the left button for a press or a move, none for a release.
void sendMouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButtons buttons)
{
    // A move is not caused by a button, so Qt expects NoButton here and reports the held one in
    // 'buttons'.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(local), target->mapToGlobal(QPointF(local)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Presses the bar at 'press' and releases it at 'release', both in the bar's
// own pixel coordinates (release may lie outside it, as when dragging).
void drag(QWidget* bar, QPoint press, QPoint release, bool moveOnly = false)
{
    sendMouse(bar, QEvent::MouseButtonPress, press, Qt::LeftButton);
    sendMouse(bar, QEvent::MouseMove, release, Qt::LeftButton);
    // With moveOnly the button stays down, which lets a test look at the splitter in mid-drag; the
    // test then has to send the release itself.
    if (!moveOnly)
        sendMouse(bar, QEvent::MouseButtonRelease, release, Qt::NoButton);
}

}  // namespace

TEST(Splitter, VerticalLayoutWithCaptions)
{
    SplitterFixture f;  // 6000 × 3000 twips
    f.splitter->setSplitter_Width(150);
    f.splitter->setLabel1_Visible(true);
    f.splitter->setLabel2_Visible(true);
    f.splitter->setLeftTopSize(3000);
    // 3000 twips are 200 pixels, the bar's 150 are 10 and the caption's 240 are 16. The right pane
    // therefore starts at 210 and keeps 400 − 210 = 190.
    EXPECT_EQ(f.left->geometry(), QRect(0, 16, 200, 184));    // 0, 240, 3000 × (H − 240)
    EXPECT_EQ(f.right->geometry(), QRect(210, 16, 190, 184)); // 3150, 240, 2850 × (H − 240)
    // The ratio is taken over the width without the bar: 6000 − 150 = 5850.
    EXPECT_DOUBLE_EQ(f.splitter->ratio(), 3000.0 / 5850.0);
    EXPECT_EQ(f.splitter->findChild<QLabel*>("Label1(1)")->geometry(), QRect(210, 0, 190, 16));
}

TEST(Splitter, HorizontalLayoutWithoutCaptions)
{
    SplitterFixture f;
    f.splitter->setSplitter_Width(150);
    f.splitter->setOrientation(Splitter::Horizontal);
    f.splitter->setLeftTopSize(1500);
    EXPECT_EQ(f.left->geometry(), QRect(0, 0, 400, 100));     // W × 1500
    // The first pane takes 100 pixels and the bar 10, which leaves 200 − 110 = 90 for the second.
    EXPECT_EQ(f.right->geometry(), QRect(0, 110, 400, 90));   // 0, 1650, W × (H − 1650)
    EXPECT_EQ(f.splitter->LeftTopSize().toFloat(), 1500.0f);
}

TEST(Splitter, ResizeKeepsTheRatioAndTheBarSpansTheSplitter)
{
    SplitterFixture f;
    EXPECT_DOUBLE_EQ(f.splitter->barRect().left(), 2950);  // (6000 − 100) × 0.5
    // 800 × 300 pixels are 12000 × 4500 twips. The bar keeps its thickness of 100, so only the
    // remaining 11900 are divided by the ratio.
    f.splitter->resize(800, 300);
    EXPECT_DOUBLE_EQ(f.splitter->barRect().left(), 5950);  // (12000 − 100) × 0.5
    EXPECT_DOUBLE_EQ(f.splitter->barRect().height(), 4500);
}

TEST(Splitter, LeftTopSizeTakesLengthsAndPercentages)
{
    SplitterFixture f;
    f.splitter->setLeftTopSize("50%");
    // A percentage counts the whole width, bar included: half of 6000 is 3000, whereas the ratio
    // 0.5 gives 2950.
    EXPECT_DOUBLE_EQ(f.splitter->barRect().left(), 3000);
    f.splitter->setLeftTopSize("1500");
    EXPECT_DOUBLE_EQ(f.splitter->barRect().left(), 1500);
    // A text without a leading number counts as 0 and is not ignored: the bar leaves 1500 for the
    // left edge.
    f.splitter->setLeftTopSize("abc");
    EXPECT_DOUBLE_EQ(f.splitter->barRect().left(), 0);
    f.splitter->setLeftTopSize(QStringLiteral("12,5%"));  // the number stops at the comma
    // 12% of 6000 twips.
    EXPECT_DOUBLE_EQ(f.splitter->barRect().left(), 720);
}

TEST(Splitter, SizeGivenBeforeTheWindowIsShownSurvivesTheLayout)
{
    QWidget window;
    auto* splitter = new Splitter(&window);
    // Given before the splitter has its geometry. The length must be kept as 3000 and not be
    // turned into a share of whatever size the widget has at this moment.
    splitter->setLeftTopSize(3000);
    splitter->setGeometry(0, 0, 400, 200);
    window.show();
    EXPECT_DOUBLE_EQ(splitter->barRect().left(), 3000);
    window.resize(900, 400);
    // There is no layout in the window, so the splitter is resized by hand. The ratio 3000 / 5900
    // applied to 11900 puts the bar at about 6051 twips.
    splitter->resize(800, 200);  // from now on the ratio rules
    EXPECT_DOUBLE_EQ(splitter->barRect().left(), 3000.0 / 5900.0 * 11900.0);
}

TEST(Splitter, DragRespectsTheMinimumWidths)
{
    SplitterFixture f;  // bar at 2950 twips = pixel 197
    // Without live mode only the ghost follows the pointer, and the bar and panes are placed on
    // release.
    f.splitter->setSplitter_Active(false);
    f.splitter->setMinWidth1(400);
    f.splitter->setMinWidth2(250);
    QSignalSpy start(f.splitter, &Splitter::StartDrag);
    QSignalSpy end(f.splitter, &Splitter::EndDrag);

    // The release point lies far beyond the left edge, so the minimum width decides where the bar
    // ends, not the pointer.
    drag(f.bar(), {3, 50}, {-500, 50}, true);
    EXPECT_TRUE(f.ghost()->isVisible());
    EXPECT_EQ(f.left->width(), 197);  // without live mode the panes wait for the release
    sendMouse(f.bar(), QEvent::MouseButtonRelease, {-500, 50}, Qt::NoButton);
    EXPECT_FALSE(f.ghost()->isVisible());
    // The first minimum of 400 is the limit, and the bar comes to rest two thirds of its own width
    // of 100 further on, at about 466.7.
    EXPECT_DOUBLE_EQ(f.splitter->barRect().left(), 400 + 200.0 / 3);
    EXPECT_EQ(f.left->width(), 31);  // 466.7 twips

    drag(f.bar(), {3, 50}, {900, 50});
    // The right end gives about 5216.7 twips. With the bar's 100 that leaves some 683 for the
    // right pane, more than its minimum of 250.
    EXPECT_DOUBLE_EQ(f.splitter->barRect().left(), 6000 - 100 - 750 + 200.0 / 3);
    // Each of the two drags announces its start and its end once, including the one that was
    // paused to look at the ghost.
    EXPECT_EQ(start.count(), 2);
    EXPECT_EQ(end.count(), 2);
}

TEST(Splitter, DragToAPixelGivesThePaneSizes)
{
    SplitterFixture f;
    f.splitter->setSplitter_Width(150);
    f.splitter->setLeftTopSize(2925);  // pixel 195
    ASSERT_EQ(f.bar()->x(), 195);
    // The pointer at splitter pixel 100: 1500 twips; the ghost is centred on it.
    drag(f.bar(), {5, 50}, {100 - 195, 50}, true);
    EXPECT_EQ(f.left->width(), 97);  // live mode: the panes follow at once (1450 twips)
    sendMouse(f.bar(), QEvent::MouseButtonRelease, {100 - 195, 50}, Qt::NoButton);
    // The pointer's 1500 less a third of the bar's width of 150.
    EXPECT_DOUBLE_EQ(f.splitter->barRect().left(), 1450);
    EXPECT_EQ(f.left->geometry(), QRect(0, 0, 97, 200));
    // 1450 plus the bar's 150 is 1600 twips, or 106.7 pixels, rounded to 107; the pane takes the
    // other 293.
    EXPECT_EQ(f.right->geometry(), QRect(107, 0, 293, 200));  // from 1600 twips
}

TEST(Splitter, HorizontalDragAndClickWithoutMove)
{
    SplitterFixture f;
    f.splitter->setSplitter_Width(150);
    f.splitter->setOrientation(Splitter::Horizontal);
    f.splitter->setLeftTopSize(1500);
    drag(f.bar(), {50, 2}, {50, 2 - 40});  // pointer at 1500 + 2·15 − 600 = 930
    // Gives 880, again a third of the bar's width before the pointer at 930. The height checked
    // next is 880 / 15 = 58.7, rounded to 59.
    EXPECT_DOUBLE_EQ(f.splitter->barRect().top(), 930 - 150 + 100);
    EXPECT_EQ(f.left->height(), 59);
    const double before = f.splitter->barRect().top();
    // Press and release at one point with no move between them. Placing the bar from the pointer,
    // as a drag does, would shift it here.
    sendMouse(f.bar(), QEvent::MouseButtonPress, {50, 2}, Qt::LeftButton);
    sendMouse(f.bar(), QEvent::MouseButtonRelease, {50, 2}, Qt::NoButton);
    EXPECT_DOUBLE_EQ(f.splitter->barRect().top(), before);  // a click does not move the bar
}

// The bar gets other events than the mouse's (enter, leave, keys, wheel); they pass
// through its handler without being taken for mouse events.
TEST(Splitter, EventsOtherThanTheMouseOnTheBarChangeNothing)
{
    SplitterFixture f;
    QSignalSpy start(f.splitter, &Splitter::StartDrag);
    const QRectF before = f.splitter->barRect();
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    // The wheel event reports the left button as held, so a handler that looked at the buttons
    // without checking the event type could take it for a drag.
    QWheelEvent wheel(QPointF(3, 50), f.bar()->mapToGlobal(QPointF(3, 50)), {}, {0, 120}, Qt::LeftButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    for (QEvent* event : std::initializer_list<QEvent*>{&enter, &key, &wheel, &leave})
        QApplication::sendEvent(f.bar(), event);
    EXPECT_EQ(start.count(), 0);
    EXPECT_EQ(f.splitter->barRect(), before);
    EXPECT_FALSE(f.ghost()->isVisible());
}

TEST(Splitter, DisabledSplitterIgnoresDragsButKeepsItsPanesUsable)
{
    SplitterFixture f;
    QSignalSpy start(f.splitter, &Splitter::StartDrag);
    // Switches off dragging through its own property, not by disabling the widgets; the last check
    // confirms that the pane stays enabled.
    f.splitter->setDragEnabled(false);
    drag(f.bar(), {3, 50}, {-100, 50});
    EXPECT_EQ(start.count(), 0);
    EXPECT_DOUBLE_EQ(f.splitter->barRect().left(), 2950);
    EXPECT_TRUE(f.left->isEnabled());
}

TEST(Splitter, HideAndShowAPane)
{
    SplitterFixture f;
    f.splitter->setOrientation(Splitter::Horizontal);
    f.splitter->setLeftTopSize(1500);
    f.splitter->setLabel1_Visible(true);
    f.splitter->setLabel2_Visible(true);
    f.splitter->HidePane(Splitter::LeftTopPane);
    EXPECT_FALSE(f.left->isVisible());
    EXPECT_FALSE(f.bar()->isVisible());
    // The remaining pane fills the whole height except its caption: 200 − 16 = 184 pixels.
    EXPECT_EQ(f.right->geometry(), QRect(0, 16, 400, 184));
    // While one pane is hidden, a request to hide the other has no effect, so one pane stays on
    // view.
    f.splitter->HidePane(Splitter::RightBottomPane);  // not nested
    EXPECT_TRUE(f.right->isVisible());
    f.splitter->ShowHiddenPane();
    EXPECT_TRUE(f.left->isVisible());
    EXPECT_TRUE(f.splitter->Label1_Visible());
    // The bar returns to where it was before hiding. The pane gets 1500 / 15 = 100 pixels less the
    // caption's 16, which is 84.
    EXPECT_DOUBLE_EQ(f.splitter->barRect().top(), 1500);
    EXPECT_EQ(f.left->geometry(), QRect(0, 16, 400, 84));
}

TEST(Splitter, OrientationCarriesTheBarOverUnscaled)
{
    SplitterFixture f;
    f.splitter->setLeftTopSize(3000);
    QStringList notices;
    // Connected after the size is set, so that the list holds only the notices of the calls below.
    QObject::connect(f.splitter, &Splitter::propertyChanged, [&](const QString& n) { notices << n; });
    f.splitter->setOrientation(Splitter::Horizontal);
    f.splitter->setOrientation(Splitter::Horizontal);  // no change: no notice
    // The offset is kept as a length and not converted by ratio, even if it puts the bar at the
    // lower edge of a splitter 3000 twips high.
    EXPECT_DOUBLE_EQ(f.splitter->barRect().top(), 3000);  // even though H is 3000
    f.splitter->setSplitter_Width(200);
    EXPECT_DOUBLE_EQ(f.splitter->barRect().height(), 200);
    EXPECT_DOUBLE_EQ(f.splitter->barRect().width(), 6000);
    EXPECT_EQ(notices, (QStringList{"Orientation", "Splitter_Width"}));
}

TEST(Splitter, MembersAndNotices)
{
    Splitter s;
    QStringList notices;
    QObject::connect(&s, &Splitter::propertyChanged, [&](const QString& n) { notices << n; });
    s.setMinWidth1(10);
    // The setter raises values below 50 to 50.
    EXPECT_EQ(s.MinWidth1(), 50);
    s.setMinWidth1(400);
    EXPECT_EQ(s.MinWidth1(), 400);
    QWidget pane;
    s.setControl1(&pane);
    EXPECT_EQ(s.Control1(), &pane);
    // The notice carries the name "Control1_Hwnd", which differs from that of the setter and
    // getter; listeners have to compare with this one.
    EXPECT_EQ(notices.last(), "Control1_Hwnd");
    // Detached before the end of the test, where pane is destroyed ahead of s because it was
    // declared later.
    s.setControl1(nullptr);
    EXPECT_EQ(s.Control1(), nullptr);
}

TEST(Splitter, PropertySet)
{
    SplitterFixture f;
    f.splitter->setOrientation(Splitter::Horizontal);
    // At half the height the size is left out of the bag, and so is MinWidth1, since 10 is raised
    // to 50.
    f.splitter->setLeftTopSize(1500);  // H / 2
    f.splitter->setLabel2_Caption("Label1(1)");
    f.splitter->setMinWidth1(10);
    PropertyBag bag;
    f.splitter->WriteProperties(bag);
    // Splitter_Width and Label1_Caption are stored although the test did not touch them, so a
    // short list of changes is not to be expected in the bag.
    EXPECT_EQ(bag.names(), (QStringList{"Orientation", "Splitter_Width", "Label1_Caption", "Label2_Caption"}));

    // "Label1" is the text at which the second caption is left out, as the check on 'saved' shows.
    f.splitter->setLabel2_Caption("Label1");
    f.splitter->setLeftTopSize(900);
    f.splitter->setMinWidth2(300);
    f.splitter->setLabel1_Visible(true);
    f.splitter->setSplitter_Active(false);
    PropertyBag saved;
    f.splitter->WriteProperties(saved);
    EXPECT_FALSE(saved.contains("Label2_Caption"));

    // Going through JSON shows that the values also survive as text, not only in memory.
    const auto json = PropertyBag::fromJson(saved.toJson());
    ASSERT_TRUE(json);
    SplitterFixture g;
    QString error;
    ASSERT_TRUE(g.splitter->ReadProperties(*json, &error)) << error.toStdString();
    EXPECT_EQ(g.splitter->Orientation(), 1);
    EXPECT_EQ(g.splitter->MinWidth2(), 300);
    EXPECT_FALSE(g.splitter->Splitter_Active());
    EXPECT_DOUBLE_EQ(g.splitter->barRect().top(), 900);
    EXPECT_TRUE(g.splitter->Label1_Visible());
    PropertyBag again;
    g.splitter->WriteProperties(again);
    // Writing the loaded splitter gives the same bag again, so neither reading nor writing loses
    // or adds an entry.
    EXPECT_EQ(again, saved);
}

TEST(Splitter, StoredFormInLowerCase)
{
    // Names in lower case must be found like the usual spelling. Properties missing from the bag,
    // such as the orientation, are expected at their defaults.
    PropertyBag bag;
    bag.write("splitter_width", 150);
    bag.write("minwidth1", 10);
    bag.write("minwidth2", 80);
    bag.write("lefttopsize", 2000);
    bag.write("label1_visible", true);
    bag.write("label2_visible", true);
    bag.write("label1_caption", QString::fromUtf8("Γωνίες"));
    bag.write("label2_caption", QString::fromUtf8("Πλευρές"));
    SplitterFixture f;
    ASSERT_TRUE(f.splitter->ReadProperties(bag));
    EXPECT_EQ(f.splitter->Orientation(), Splitter::Vertical);
    EXPECT_TRUE(f.splitter->Splitter_Active());
    EXPECT_TRUE(f.splitter->Enabled());
    EXPECT_EQ(f.splitter->BorderStyle(), 0);
    EXPECT_EQ(f.splitter->MinWidth1(), 10);  // stored values skip the floor
    EXPECT_DOUBLE_EQ(f.splitter->barRect().left(), 2000);
    EXPECT_EQ(f.splitter->Label2_Caption(), QString::fromUtf8("Πλευρές"));
    // Only the height changes, so the left pane keeps 2000 / 15 = 133 pixels and its height
    // becomes 300 − 16 = 284.
    f.splitter->resize(400, 300);
    EXPECT_EQ(f.left->geometry(), QRect(0, 16, 133, 284));
}

TEST(Splitter, LoadThatFailsPartWayLeavesTheSplitterUsable)
{
    PropertyBag bag;
    // The orientation can be read and the width after it cannot. The splitter is horizontal in the
    // last check, so a failed load does not take back what was read before the error.
    bag.write("orientation", 1);
    bag.write("splitter_width", "wide");
    SplitterFixture f;
    QString error;
    EXPECT_FALSE(f.splitter->ReadProperties(bag, &error));
    EXPECT_TRUE(error.contains("Splitter_Width"));
    f.splitter->resize(400, 300);  // resizes still lay the panes out
    EXPECT_EQ(f.left->geometry(), QRect(0, 0, 400, 147));  // (4500 − 100) × 0.5 = 2200 twips
}

TEST(Splitter, CaptionShownLaterMovesItsControlBelowIt)
{
    SplitterFixture f;
    f.splitter->setLabel2_Caption(QString::fromUtf8("Πλευρές & γωνίες"));
    f.splitter->setLabel2_Visible(true);
    // The right pane moves down by the caption's 16 pixels, while the left pane, whose caption is
    // hidden, stays at the top.
    EXPECT_EQ(f.right->y(), 16);
    EXPECT_EQ(f.left->y(), 0);
    // The second pane's caption is the label named "Label1(1)", and its ampersand is kept as a
    // plain character in the text.
    EXPECT_EQ(f.splitter->findChild<QLabel*>("Label1(1)")->text(), QString::fromUtf8("Πλευρές & γωνίες"));
}
