#include "platform/cad/drawing_application.h"
#include "platform/cad/drawing_view.h"
#include "platform/cad/drawing_window.h"
#include "platform/cad/tests/dxf_test_files.h"
#include "platform/cad/tests/held_reads.h"

#include "platform/questions/questions.h"
#include "testing/test_scope.h"
#include "testing/scripted_answers.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QStatusBar>
#include <QLineEdit>
#include <QAction>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace drawing_window_test {

using namespace cad;

namespace {

// The real window answers picks; each test schedules what the user does while the
// pick's own event loop runs.
class DrawingWindowPicks : public ::testing::Test {
protected:
    void SetUp() override
    {
        Drawing& d = app().newDrawing();
        d.modelSpace().addPoint({0, 0, 0});
        d.modelSpace().addPoint({100, 100, 0});
        d.modelSpace().addLine({0, 100, 0}, {100, 0, 0});
        window().resize(800, 600);
        window().show();
        view().zoomExtents();
    }
    Application& app() { return application; }
    DrawingWindow& window() { return app().window(); }
    DrawingView& view() { return window().view(); }
    Drawing& drawing() { return *app().activeDocument(); }
    QPoint pixelOf(double x, double y) { return view().toScreen(x, y).toPoint(); }

    // Runs `user` once the pick has started.
    void whilePicking(std::function<void()> user)
    {
        QTimer::singleShot(0, zarmeti_test::scope(), [this, user] {
            ASSERT_TRUE(window().isPicking());
            user();
        });
    }

    recovery::Service recoveryService;
    Application application{recoveryService};
};

}  // namespace

TEST_F(DrawingWindowPicks, ClickGivesThePointInDrawingUnits)
{
    whilePicking([this] { QTest::mouseClick(&view(), Qt::LeftButton, {}, pixelOf(25, 75)); });
    const auto picked = drawing().utility().getPoint(Point3{0, 0, 0}, "Select a point");
    ASSERT_TRUE(picked);
    EXPECT_NEAR(picked->x, 25, 1.0 / view().scale());
    EXPECT_NEAR(picked->y, 75, 1.0 / view().scale());
    EXPECT_FALSE(window().isPicking());
}

TEST_F(DrawingWindowPicks, EscRightClickEmptyEnterAndClosingFailThePick)
{
    const std::vector<std::pair<const char*, std::function<void()>>> cancels = {
        {"Esc", [this] { QTest::keyClick(&window(), Qt::Key_Escape); }},
        {"right click", [this] { QTest::mouseClick(&view(), Qt::RightButton, {}, pixelOf(50, 50)); }},
        {"Enter on an empty line", [this] { QTest::keyClick(&window().commandLine(), Qt::Key_Return); }},
        {"closing the window", [this] { window().close(); }},
    };
    for (const auto& [name, cancel] : cancels) {
        window().show();
        whilePicking(cancel);
        EXPECT_FALSE(drawing().utility().getPoint(std::nullopt, "Point")) << name;
    }
    // Closing during a pick keeps the drawing open.
    EXPECT_TRUE(app().isRunning());
}

TEST_F(DrawingWindowPicks, TypedCoordinatesAnswerAPointPick)
{
    whilePicking([this] {
        QTest::keyClicks(&window().commandLine(), "4343.32,-6532.21");
        QTest::keyClick(&window().commandLine(), Qt::Key_Return);
    });
    const auto picked = drawing().utility().getCorner({0, 0, 0}, "Other corner");
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, (Point3{4343.32, -6532.21, 0}));

    // A typed text that is not "X,Y" leaves the pick running until Esc.
    whilePicking([this] {
        QTest::keyClicks(&window().commandLine(), "1,2,3");
        QTest::keyClick(&window().commandLine(), Qt::Key_Return);
        QTimer::singleShot(0, zarmeti_test::scope(), [this] {
            EXPECT_TRUE(window().isPicking());
            QTest::keyClick(&window(), Qt::Key_Escape);
        });
    });
    EXPECT_FALSE(drawing().utility().getPoint(std::nullopt, "Point"));
}

TEST(TypedPointText, EachCoordinateReadsAsTheProgramReadsNumbers)
{
    struct Case {
        const char* text;
        std::optional<Point3> point;
    };
    const Case cases[] = {
        {"4343.32,-6532.21", Point3{4343.32, -6532.21, 0}},
        {"+5,1e3", Point3{5, 1000, 0}},
        {"5\t,\u00A03", Point3{5, 3, 0}},     // a tab and a no-break space around the numbers
        {".5,2.", Point3{0.5, 2, 0}},
        {"1e-400,2", Point3{0, 2, 0}},        // too small for a double: 0
        {"1e400,2", std::nullopt},            // too large: no number
        {"1,2,3", std::nullopt},
        {"5,", std::nullopt},
        {",5", std::nullopt},
        {"1 000,2", std::nullopt},
        {"inf,0", std::nullopt},
        {"0x10,0", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseTypedPoint(c.text), c.point) << c.text;
}

TEST_F(DrawingWindowPicks, SelectionByClicksAndWindowEndsWithEnter)
{
    auto& set = drawing().selectionSets().add("SS1");
    whilePicking([this] {
        QTest::mouseClick(&view(), Qt::LeftButton, {}, pixelOf(100, 100));
        QTest::mouseClick(&view(), Qt::LeftButton, {}, pixelOf(50, 50));  // the line: filtered out
        // A window from left to right around the origin.
        QTest::mousePress(&view(), Qt::LeftButton, {}, pixelOf(-5, -5));
        QTest::mouseMove(&view(), pixelOf(5, 5));
        QTest::mouseRelease(&view(), Qt::LeftButton, {}, pixelOf(5, 5));
        QTest::keyClick(&window().commandLine(), Qt::Key_Return);
    });
    ASSERT_TRUE(set.selectOnScreen({{0, "POINT"}}));
    ASSERT_EQ(set.count(), 2u);
    EXPECT_EQ(static_cast<PointEntity*>(set.item(0))->coordinates(), (Point3{100, 100, 0}));
    EXPECT_EQ(static_cast<PointEntity*>(set.item(1))->coordinates(), (Point3{0, 0, 0}));

    auto& other = drawing().selectionSets().add("SS2");
    whilePicking([this] {
        QTest::mouseClick(&view(), Qt::LeftButton, {}, pixelOf(100, 100));
        // Esc in the middle of a window: the window goes with the cancelled selection.
        QTest::mousePress(&view(), Qt::LeftButton, {}, pixelOf(-5, -5));
        QTest::keyClick(&window(), Qt::Key_Escape);
    });
    EXPECT_FALSE(other.selectOnScreen());
    EXPECT_EQ(other.count(), 0u);

    // The button let go during the next selection starts no window from the old corner.
    auto& next = drawing().selectionSets().add("SS3");
    whilePicking([this] {
        QTest::mouseMove(&view(), pixelOf(5, 5));
        QTest::mouseRelease(&view(), Qt::LeftButton, {}, pixelOf(5, 5));
        QTest::keyClick(&window().commandLine(), Qt::Key_Return);
    });
    ASSERT_TRUE(next.selectOnScreen({{0, "POINT"}}));
    EXPECT_EQ(next.count(), 0u);
}

// A surveyor picks a point by the code written beside it as well as by its mark.
// What a selection has picked so far is shown highlighted, an entity picked again as
// well; the highlight goes with the pick.
TEST_F(DrawingWindowPicks, PickedEntitiesAreHighlightedUntilThePickEnds)
{
    const QRgb highlight = qRgb(255, 160, 0);
    const QPointF line = view().toScreen(25, 75);
    const QPointF point = view().toScreen(100, 100);
    auto& set = drawing().selectionSets().add("SS1");
    std::pair<bool, bool> during;
    whilePicking([&] {
        QTest::mouseClick(&view(), Qt::LeftButton, {}, pixelOf(25, 75));
        // A window over the line and the point: the line is picked again.
        QTest::mousePress(&view(), Qt::LeftButton, {}, pixelOf(-10, 110));
        QTest::mouseMove(&view(), pixelOf(110, -10));
        QTest::mouseRelease(&view(), Qt::LeftButton, {}, pixelOf(110, -10));
        ASSERT_TRUE(cad_testing::waitForFrame(view()));
        const QImage shown = view().grab().toImage();
        during = {cad_testing::colourNear(shown, line, highlight), cad_testing::colourNear(shown, point, highlight)};
        QTest::keyClick(&window().commandLine(), Qt::Key_Return);
    });
    ASSERT_TRUE(set.selectOnScreen());
    EXPECT_EQ(set.count(), 3u);
    EXPECT_EQ(during, std::make_pair(true, true));
    ASSERT_TRUE(cad_testing::waitForFrame(view()));
    EXPECT_FALSE(cad_testing::colourNear(view().grab().toImage(), line, highlight));
}

TEST_F(DrawingWindowPicks, AClickOnAPointsCodeSelectsThePoint)
{
    Block& block = drawing().blocks().add("Σημείο", {0, 0, 0});
    block.addPoint({0, 0, 0});
    block.addAttribute(5.0, 0, "Κωδικός", {5, 5, 0}, "CODE", "1");
    BlockReference& p2 = drawing().modelSpace().insertBlock({20, 20, 0}, "Σημείο", 1, 1, 1, 0);
    p2.getAttributes()[0]->setTextString("P2");  // over x 25..33, y 25..30
    auto& set = drawing().selectionSets().add("SS1");
    whilePicking([this] {
        QTest::mouseClick(&view(), Qt::LeftButton, {}, pixelOf(28, 27));
        QTest::keyClick(&window().commandLine(), Qt::Key_Return);
    });
    ASSERT_TRUE(set.selectOnScreen({{0, "INSERT"}}));
    ASSERT_EQ(set.count(), 1u);
    EXPECT_EQ(set.item(0), &p2);
}

TEST_F(DrawingWindowPicks, APicksPromptIsInGreekAndGoesWhenThePickEnds)
{
    drawing().utility().prompt("Επιλέξτε γραμμή ή σημείο...");
    auto& set = drawing().selectionSets().add("SS1");
    QString during;
    whilePicking([this, &during] {
        during = window().promptLabel().text();
        QTest::keyClick(&window().commandLine(), Qt::Key_Return);
    });
    ASSERT_TRUE(set.selectOnScreen({{0, "POINT"}}));
    EXPECT_FALSE(during.contains(QRegularExpression("[A-Za-z]"))) << during.toStdString();
    EXPECT_FALSE(during.isEmpty());

    // A finished or a cancelled pick leaves the command line as before and the status line empty.
    const auto expectCleared = [this](const char* ended) {
        EXPECT_EQ(window().promptLabel().text(), "Εντολή:") << ended;
        EXPECT_EQ(window().statusBar()->currentMessage(), "") << ended;
    };
    expectCleared("finished selection");
    whilePicking([this] { QTest::keyClick(&window(), Qt::Key_Escape); });
    EXPECT_FALSE(drawing().utility().getPoint(std::nullopt, "Σημείο :"));
    expectCleared("cancelled point");
}

TEST_F(DrawingWindowPicks, OtherWindowsAreBlockedDuringAPick)
{
    QWidget mainWindow;
    mainWindow.show();
    whilePicking([&] {
        EXPECT_FALSE(mainWindow.isEnabled());
        // No new or other drawing meanwhile.
        EXPECT_FALSE(window().findChild<QAction*>("actNew")->isEnabled());
        EXPECT_FALSE(window().findChild<QAction*>("actCloseDrawing")->isEnabled());
        QTest::keyClick(&window(), Qt::Key_Escape);
    });
    drawing().utility().getPoint(std::nullopt, "Point");
    EXPECT_TRUE(mainWindow.isEnabled());
}

// The program cannot end under a command that waits for a pick (the command would
// return into a destroyed drawing): the pick fails and the exit is called off.
TEST_F(DrawingWindowPicks, ExitDuringAPickEndsThePickAndIsCalledOff)
{
    bool exitAllowed = true;
    std::size_t questions = 0;
    whilePicking([&] {
        questions::ScopedAnswers answers(app());
        exitAllowed = Ask_Save_Drawing_Before_Exit(app());
        questions = answers.requests().size();
        window().cancelPick();  // in case the pick was left running
    });
    EXPECT_FALSE(drawing().utility().getPoint(std::nullopt, "Point"));
    EXPECT_FALSE(exitAllowed);
    EXPECT_EQ(questions, 0u);
    EXPECT_TRUE(app().isRunning());
}

TEST_F(DrawingWindowPicks, ClosingWithUnsavedChangesAsks)
{
    {
        questions::ScopedAnswers cancel(app(), {2});  // "Άκυρο"
        window().close();
        ASSERT_EQ(cancel.requests().size(), 1u);
        EXPECT_EQ(cancel.requests()[0].strButtons, "Ναι|Όχι|Άκυρο");
        EXPECT_TRUE(app().isRunning());
    }
    questions::ScopedAnswers drop(app(), {1});  // "Όχι"
    window().close();
    EXPECT_FALSE(app().isRunning());
}

// Closing the window or opening a file under a command that holds the drawing is
// refused at once: the window and the drawing stay, and no file dialog opens.
TEST_F(DrawingWindowPicks, ClosingOrOpeningUnderACommandKeepsTheWindowAndTheDrawing)
{
    const CommandHold hold(app());
    bool fileDialogShown = false;
    QTimer::singleShot(0, zarmeti_test::scope(), [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            fileDialogShown = true;
            dialog->close();
        }
    });
    questions::ScopedAnswers told(app());
    window().close();
    window().findChild<QAction*>("actOpen")->trigger();
    EXPECT_FALSE(fileDialogShown);
    EXPECT_EQ(told.requests().size(), 2u);
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(app().isRunning());
}

// After "Νέο" the title names no file, and after saving it names the new one.
TEST_F(DrawingWindowPicks, TheTitleFollowsTheDrawingsFileThroughNew)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("lines.dxf");
    ASSERT_TRUE(app().saveAs(file.toStdString()));
    EXPECT_EQ(window().windowTitle().toStdString(), "Σχέδιο - lines.dxf");
    window().findChild<QAction*>("actNew")->trigger();
    EXPECT_EQ(window().windowTitle().toStdString(), "Σχέδιο - Χωρίς όνομα");
    ASSERT_TRUE(app().saveAs(dir.filePath("other.dxf").toStdString()));
    EXPECT_EQ(window().windowTitle().toStdString(), "Σχέδιο - other.dxf");
}

// The window's first place lies within the screen's available area, frame included:
// centred, and smaller than asked for where the screen is too small. Worked by hand
// from the area less the frame.
TEST(DrawingWindowPlace, FirstPlaceLiesWithinTheAvailableArea)
{
    struct Case {
        const char* what;
        QRect available;
        QSize wanted;
        QMargins frame;
        QRect expected;
    };
    const Case cases[] = {
        // 1600 × 1000 less the frame is 1592 × 972 from (4, 24): 1000 × 700 centred.
        {"fits", {0, 0, 1600, 1000}, {1000, 700}, {4, 24, 4, 4}, {300, 160, 1000, 700}},
        // A panel above: the area starts at y 40 and is 960 high; 932 less the frame.
        {"below a panel", {0, 40, 1600, 960}, {1000, 700}, {4, 24, 4, 4}, {300, 180, 1000, 700}},
        // 800 × 600 less the frame is 784 × 560: the window takes all of it.
        {"too small", {0, 0, 800, 600}, {1000, 700}, {8, 32, 8, 8}, {8, 32, 784, 560}},
        // Only the height is short: 1000 wide centred in 1904 from x 8, 1040 high from y 32.
        {"short", {0, 0, 1920, 1080}, {1000, 1200}, {8, 32, 8, 8}, {460, 32, 1000, 1040}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect place = firstPlaceWithin(c.available, c.wanted, c.frame);
        EXPECT_EQ(place, c.expected);
        EXPECT_TRUE(c.available.contains(place.marginsAdded(c.frame)));
    }
}

// Shown the first time, the window lies within the screen, whatever size it asks for.
TEST(DrawingWindowPlace, TheFirstShowPlacesTheWindowWithinTheScreen)
{
    recovery::Service recoveryService;
    Application app(recoveryService);
    app.newDrawing();
    app.window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.window()));
    const QRect available = app.window().screen()->availableGeometry();
    EXPECT_TRUE(available.contains(app.window().frameGeometry()))
        << app.window().frameGeometry().width() << "x" << app.window().frameGeometry().height();
}

TEST_F(DrawingWindowPicks, WheelZoomKeepsThePointUnderTheCursorAndDragPans)
{
    const QPoint cursor = pixelOf(25, 75);
    const double before = view().scale();
    const Point3 fixed = view().toDrawing(cursor);
    QWheelEvent wheel(cursor, view().mapToGlobal(cursor), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view(), &wheel);
    EXPECT_NEAR(view().scale(), before * 1.25 * 1.25, 1e-9);
    const Point3 under = view().toDrawing(cursor);
    EXPECT_NEAR(under.x, fixed.x, 1e-9);
    EXPECT_NEAR(under.y, fixed.y, 1e-9);

    // Dragging with the left button outside a pick moves the drawing with the mouse.
    const Point3 grabbed = view().toDrawing(QPointF(100, 100));
    QTest::mousePress(&view(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&view(), QPoint(160, 130));
    QTest::mouseRelease(&view(), Qt::LeftButton, {}, QPoint(160, 130));
    const Point3 now = view().toDrawing(QPointF(160, 130));
    EXPECT_NEAR(now.x, grabbed.x, 1e-6);
    EXPECT_NEAR(now.y, grabbed.y, 1e-6);
}

// A reference inside a block is painted where both references put it, not where the
// inner one alone would.
TEST(DrawingViewPaint, NestedReferencesArePaintedWhereTheyLie)
{
    Drawing d;
    d.blocks().add("B", {}).addLine({0, 0, 0}, {10, 0, 0}).setColor(1);
    d.blocks().add("A", {}).addReference({50, 50, 0}, "B", 1, 1, 1, 0);
    d.modelSpace().addReference({100, 100, 0}, "A", 1, 1, 1, 0);
    d.modelSpace().addPoint({0, 0, 0});
    DrawingView view;
    view.resize(400, 400);
    view.setDrawing(&d);
    view.zoomExtents();
    QImage image(400, 400, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        view.render(painter);
    }
    const QColor background = image.pixelColor(1, 1);
    auto colourAt = [&](double x, double y) { return image.pixelColor(view.toScreen(x, y).toPoint()); };
    // The line runs from (150, 150) to (160, 150) in the drawing.
    EXPECT_EQ(colourAt(155, 150), QColor(255, 0, 0));
    EXPECT_EQ(colourAt(55, 50), background);
}

// The window's status line says when a frame's bound cut the paint (blocks stacked 20
// deep, each inserting the one below twice in the same place: 2^19 placements), and
// stops saying it once a frame is whole again.
TEST_F(DrawingWindowPicks, TheStatusLineSaysWhenTheBoundCutsAPaint)
{
    Drawing& d = drawing();
    d.blocks().add("S0", {}).addLine({0, 0, 0}, {100, 100, 0});
    for (int k = 1; k < 20; ++k) {
        Block& b = d.blocks().add("S" + std::to_string(k), {});
        for (int twice = 0; twice < 2; ++twice)
            b.addReference({0, 0, 0}, "S" + std::to_string(k - 1), 1, 1, 1, 0);
    }
    Entity& top = d.modelSpace().addReference({0, 0, 0}, "S19", 1, 1, 1, 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    QLabel& note = window().paintLimitNote();
    ASSERT_TRUE(cad_testing::waitForFrame(view()));
    EXPECT_TRUE(view().lastPaint().cut);
    EXPECT_TRUE(note.isVisible());
    EXPECT_TRUE(note.text().startsWith(QStringLiteral("Η σχεδίαση περιορίστηκε:"))) << note.text().toStdString();

    top.erase();
    ASSERT_TRUE(cad_testing::waitForFrame(view()));
    EXPECT_FALSE(view().lastPaint().cut);
    EXPECT_FALSE(note.isVisible());
}

// Reads of drawings in the window: the same window and drawing as the picks, and a
// file whose reads are held at their first report of progress.
class DrawingWindowReads : public DrawingWindowPicks {
protected:
    void SetUp() override
    {
        DrawingWindowPicks::SetUp();
        ASSERT_TRUE(cad_testing::writeLinesDrawing(plan, 2000));
        app().setReadObserver(hold.observer());
    }
    // The reads' threads end before what they were held by.
    void TearDown() override { app().shutDown(); }
    QTemporaryDir dir;
    const std::string plan = dir.filePath("plan.dxf").toStdString();
    cad_testing::ReadHold hold;
};

// A read that lasts over a second shows its progress in the status line, with a button
// that cancels it; the drawing open before stays as it was.
TEST_F(DrawingWindowReads, ALongReadShowsItsProgressAndItsButtonCancelsIt)
{
    Drawing* before = &drawing();
    const bool modified = before->isModified();
    app().startOpening(plan);
    ASSERT_TRUE(hold.waitUntilHeld());

    QWidget& box = window().readProgressBox();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.isVisible(); }, 60000));
    const auto* bar = box.findChild<QProgressBar*>("ReadProgressBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->value(), 0);
    EXPECT_LT(bar->value(), bar->maximum());
    EXPECT_NE(box.findChild<QLabel*>()->text().indexOf("plan.dxf"), -1);

    QTest::mouseClick(box.findChild<QPushButton*>("CancelRead"), Qt::LeftButton);
    EXPECT_FALSE(app().isReading());
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(&drawing(), before);
    EXPECT_EQ(drawing().isModified(), modified);
    EXPECT_EQ(app().fileName(), "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return hold.cancelledWhileHeld() == 1; }, 60000));
}

// A command waiting for a pick holds the open drawing: a read that ends meanwhile
// waits (and says so) until the pick is answered, and only then takes its place.
TEST_F(DrawingWindowReads, AReadThatEndsDuringAPickWaitsForThePick)
{
    questions::ScopedAnswers answers(app(), {1});  // "Όχι": the picked drawing's changes go
    Drawing* before = &drawing();
    std::optional<bool> opened;
    app().startOpening(plan, [&](bool ok) { opened = ok; });
    ASSERT_TRUE(hold.waitUntilHeld());
    whilePicking([&] {
        hold.release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return app().readWaits(); }, 60000));
        EXPECT_TRUE(window().readProgressBox().isVisible());
        EXPECT_EQ(app().activeDocument(), before);
        EXPECT_TRUE(window().isPicking());
        QTest::mouseClick(&view(), Qt::LeftButton, {}, pixelOf(25, 75));
    });
    const auto picked = before->utility().getPoint(std::nullopt, "Σημείο");
    EXPECT_TRUE(picked.has_value()) << "the pick was answered, not failed by the drawing going";
    before->modelSpace().addPoint(*picked);  // what the command does with it
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.has_value(); }, 60000));
    EXPECT_TRUE(*opened);
    EXPECT_EQ(answers.requests().size(), 1u);
    EXPECT_EQ(app().fileName(), plan);
    EXPECT_EQ(drawing().modelSpace().count(), 2000u);
    EXPECT_FALSE(window().readProgressBox().isVisible());
}

}  // namespace drawing_window_test
