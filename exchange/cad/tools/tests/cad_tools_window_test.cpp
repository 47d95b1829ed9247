// The CAD tools window driven through its real widgets, on the embedded drawing
// (scripted picks) and the embedded workbook, with scripted answers.

#include "exchange/cad/tools/cad_tools_window.h"

#include "controls/textbox/morvexbox.h"
#include "controls/trayicon/ktrayicon.h"
#include "core/messages.h"
#include "core/point_sources.h"
#include "core/point_text.h"
#include "core/popup_point.h"
#include "core/program_settings.h"
#include "exchange/cad/acad_commands.h"
#include "exchange/cad/tests/open_drawing.h"
#include "exchange/spreadsheet/tests/excel_fixture.h"
#include "exchange/cad/point_marking.h"
#include "exchange/cad/tools/progress_window.h"
#include "platform/cad/drawing.h"
#include "platform/cad/drawing_window.h"
#include "platform/spreadsheet/workbook.h"
#include "testing/scripted_messages.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <memory>

using messages::ScopedAssistant;
using messages::ScopedInputBox;

namespace {

// Fixture for the window tests. Each test gets an embedded drawing, a command set connected to it,
// and a plain widget standing as the main window. The workbook side comes from ExcelTest. Tests
// call openWindow() themselves, so they can first prepare the sheet, the drawing or the settings
// that the window will find.
class CadToolsWindowTest : public ExcelTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first. The main window is then made visible, so that a test can
        // tell whether the tools window hid it and later brought it back.
        ExcelTest::SetUp();
        mainWindow.show();
    }
    void TearDown() override
    {
        // The tools window was built on the excel and acad objects, so it is destroyed before the
        // base class takes the workbook side down.
        window.reset();
        ExcelTest::TearDown();
    }

    // The window shown and attached, as the main window's menu item opens it.
    CadToolsWindow& openWindow()
    {
        // The factory hands the tray backend over to the window and keeps just a raw pointer to it
        // in tray. That pointer is usable while this window lives; a second openWindow() would
        // replace both.
        window = std::make_unique<CadToolsWindow>(result_menus::Documents{excel, acad}, &mainWindow,
                                                  [this] {
                                                      auto fake = std::make_unique<FakeTrayBackend>();
                                                      tray = fake.get();
                                                      return fake;
                                                  });
        window->show();
        // Activation is called directly, so the attach, including any question it asks, has
        // finished when openWindow() returns and does not depend on the desktop giving the window
        // focus.
        window->Form_Activate();
        return *window;
    }
    // Finds a widget or action by its object name. A wrong name or type gives a null pointer,
    // which most callers dereference at once, so renaming a widget in the window breaks these
    // tests.
    template <class T>
    T* child(const char* name) const
    {
        return window->findChild<T*>(QString::fromUtf8(name));
    }
    MorvexBox* box(int n) const { return child<MorvexBox>(n == 1 ? "Morvex1" : "Morvex2"); }
    QPushButton* formatButton() const { return child<QPushButton>("cmdLineFormat"); }
    void type(int n, const char* text) const
    {
        // Key clicks add to what the box already holds, so the old text is cleared first. Sending
        // keys exercises the box's own key handling, which setText would bypass.
        box(n)->textBox()->clear();
        QTest::keyClicks(box(n)->textBox(), QString::fromUtf8(text));
    }
    void pressKey(const char* key) const { child<QAction>(key)->trigger(); }
    void draw() const { QTest::mouseClick(child<QPushButton>("cmdOk"), Qt::LeftButton); }

    // Collects the construction lines afresh on each call. The result is a snapshot, so call it
    // again after a command that may have drawn; the tests expect the newest line last.
    std::vector<const cad::XlineEntity*> constructionLines()
    {
        return open.entitiesOf<cad::XlineEntity>(cad::EntityKind::Xline);
    }
    std::size_t entityCount() { return open.drawing().modelSpace().entities().size(); }

    // Whether a construction line passes through the point.
    static bool passesThrough(const cad::XlineEntity& line, double x, double y)
    {
        const cad::Point3& b = line.basePoint();
        const cad::Point3& d = line.directionVector();
        // The cross product of (point − base) with the direction is zero when the point is on the
        // line. With base (0,1) and direction (2,1), the point (4,3) gives 4·1 − 2·2 = 0. The
        // value grows with the direction's length, so the tolerance is not a pure distance, and a
        // zero direction would accept any point. Z is ignored.
        return std::abs((x - b.x) * d.y - (y - b.y) * d.x) < 1e-6;
    }

    // Declaration order matters: acad is constructed from open.app(), so open must come before it,
    // and the reverse order of destruction removes acad while the drawing still exists.
    OpenDrawing open;
    ΕντολέςACAD::CommandSet acad{open.app(), settings, sink};
    QWidget mainWindow;
    FakeTrayBackend* tray = nullptr;
    std::unique_ptr<CadToolsWindow> window;
};

}  // namespace

TEST_F(CadToolsWindowTest, WithoutADrawingTheRetryQuestionAndCancelBringsTheMainWindowBack)
{
    open.app().shutDown();
    // An answer is the zero-based position of a button in strButtons, so 1 picks "Άκυρο" from
    // "Ξανά|Άκυρο". The script must be in place before openWindow(), because activation asks the
    // question.
    ScopedAssistant cancel(sink, Answers{1});
    openWindow();
    ASSERT_EQ(cancel.requests().size(), 1u);
    EXPECT_EQ(cancel.requests()[0].strButtons, "Ξανά|Άκυρο");
    EXPECT_EQ(cancel.requests()[0].strLabels, "Εργαλεία AutoCAD|Παρακαλώ ανοίξτε το AutoCAD");
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_FALSE(acad.ACAD_Held());
    // The tray pointer is dereferenced here, so the window must have created its backend even
    // though the attach was given up.
    EXPECT_FALSE(tray->shown());
}

TEST_F(CadToolsWindowTest, RetryAttachesOnceTheDrawingIsOpen)
{
    open.app().shutDown();
    int asked = 0;
    // The drawing is opened from inside the question, as if the user started it while the box was
    // waiting. Returning 0 presses "Ξανά", and a count of one shows that the next attempt
    // succeeded without asking again.
    ScopedAssistant retry(sink, [this, &asked](const messages::AssistantRequest&) -> messages::AssistantResult {
        ++asked;
        open.app().newDrawing();
        return 0;
    });
    openWindow();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(window->Activated());
    EXPECT_TRUE(acad.ACAD_Held());
}

// The user closed the drawing while the window holds the connection: its commands
// ask for a drawing as when none is open, never report an unexpected failure, and
// after "Ξανά" the line goes into a new drawing shown in its window.
TEST_F(CadToolsWindowTest, CommandsAfterTheDrawingWasClosedAskForOne)
{
    openWindow();
    // The activation's attach is over once the window is back in the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing the drawing's own window ends the embedded application, which the assertion below
    // confirms before the commands are tried.
    open.app().window().show();
    open.app().window().close();
    ASSERT_FALSE(open.app().isRunning());
    struct Case {
        const char* key;
        const char* first;
        const char* second;
        Answers answers;  // the last one "Άκυρο" to the attach question
    };
    const Case cases[] = {
        {"line", "1", "0", {1, 1}},  // no equation, then the attach question
        {"circle", "10,20", "2.5", {1}},
        {"point", "10,20", "", {1}},
        {"id", "", "", {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A point also asks for a code, so one is supplied in each round. Whether the box was used
        // is not checked, since the other commands need none.
        ScopedInputBox code(sink, {std::string("Σ1")});
        ScopedAssistant answers(sink, c.answers);
        pressKey(c.key);  // the identification runs at once, the others on "Σχεδίαση"
        // The modes show different boxes and buttons. Filling in and clicking just what is visible
        // lets one loop body serve the four commands.
        if (box(1)->isVisible())
            type(1, c.first);
        if (box(2)->isVisible())
            type(2, c.second);
        if (child<QPushButton>("cmdOk")->isVisible())
            draw();
        // The number of scripted answers is also the number of questions expected. An additional
        // failure message, or a second attach question after "Άκυρο", would make the counts
        // differ.
        ASSERT_EQ(answers.requests().size(), c.answers.size());
        EXPECT_EQ(answers.requests().back().strButtons, "Ξανά|Άκυρο");
        EXPECT_EQ(answers.requests().back().AssistantType, 4);
        // Cancelling must leave the application closed, otherwise the next case would find a
        // drawing and skip the question it is meant to test.
        EXPECT_FALSE(open.app().isRunning());
    }
    pressKey("line");
    type(1, "1");
    type(2, "0");
    ScopedAssistant retry(sink, Answers{1, 0});  // no equation, "Ξανά"
    draw();
    EXPECT_EQ(retry.requests().size(), 2u);
    ASSERT_TRUE(open.app().isRunning());
    EXPECT_TRUE(open.app().window().isVisible());
    ASSERT_EQ(constructionLines().size(), 1u);
    // The typed values 1 and 0 mean y = 1·x + 0, so the line must contain (2,2).
    EXPECT_TRUE(passesThrough(*constructionLines()[0], 2, 2));
}

TEST_F(CadToolsWindowTest, ActivationHoldsTheDrawingHidesTheMainWindowAndShowsOneTrayIcon)
{
    openWindow();
    EXPECT_TRUE(acad.ACAD_Held());
    EXPECT_FALSE(mainWindow.isVisible());
    EXPECT_EQ(window->objectName(), "frmAutoCAD");
    EXPECT_EQ(window->windowTitle(), "Εργαλεία του AutoCAD");
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // A second activation attaches nothing more.
    window->Form_Activate();
    // Running the event loop lets activation events still in the queue arrive too. The tray icon
    // must have been added just once even after those.
    QCoreApplication::processEvents();
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->addCount(), 1);
    EXPECT_EQ(tray->toolTip(), " Ζαρμέτη ");
    EXPECT_EQ(window->trayIcon()->Traymenu(), window->trayMenu());

    // The tray item "Πάντα σε πρώτο πλάνο" toggles the topmost state.
    QAction* onTop = window->trayMenu()->actions().at(0);
    // setChecked changes the tick without emitting triggered(), so the click handler is called by
    // hand afterwards. Its argument is the item's position in the tray menu.
    onTop->setChecked(false);
    window->mnuTrayMenuItem_Click(0);
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // "Επιστροφή στην Kel" closes the window and brings the main window back.
    EXPECT_EQ(window->trayMenu()->actions().at(1)->text(), "Επιστροφή στην Kel");
    window->mnuTrayMenuItem_Click(1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_FALSE(tray->shown());
    // Closing the window must also release the connection, not just hide the tray icon and show
    // the main window.
    EXPECT_FALSE(acad.ACAD_Held());
}

TEST_F(CadToolsWindowTest, TheToolbarKeysCarryTheirToolTips)
{
    openWindow();
    const std::pair<const char*, const char*> keys[] = {
        {"line", "Σχεδίαση Ευθείας"},
        {"point", "Ραπορτάρισμα Σημείου"},
        {"circle", "Σχεδίαση Κύκλου"},
        {"id", "Λήψη Ιδιοτήτων Γραμμών ή Σημείων"},
        {"fromExcel", "Ραπορτάρισμα Σημείων από το Excel"},
        {"toExcel", "Εξαγωγή Σημείων στο Excel"},
        {"grid", "Δημιουργία Καννάβου"},
        {"building", "Διαγράμμιση Κτιρίων"},
        {"help", "Βοήθεια"},
        {"ok", "Κλείσιμο"},
    };
    for (const auto& [key, tip] : keys) {
        QAction* action = child<QAction>(key);
        // This is an assertion because the next line dereferences the action; the key is printed
        // to tell which one is missing.
        ASSERT_NE(action, nullptr) << key;
        EXPECT_EQ(action->toolTip().toStdString(), tip);
    }
    // "ok" closes the window.
    pressKey("ok");
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(mainWindow.isVisible());
}

TEST_F(CadToolsWindowTest, TheFormatSwitchCyclesAndLineAlwaysStartsAtAx)
{
    // The window is opened once and the format is carried from step to step: "ax", "ay", "Σ" and
    // back to "ax". The checks after the loop therefore describe "ax" again, including the label
    // that "Σ" had changed.
    openWindow();
    pressKey("line");
    EXPECT_EQ(window->InputMode(), CadToolsWindow::LineMode);
    EXPECT_EQ(formatButton()->text(), "ax");
    EXPECT_TRUE(box(2)->isVisible());
    const char* expected[] = {"ay", "Σ", "ax"};
    for (const char* caption : expected) {
        QTest::mouseClick(formatButton(), Qt::LeftButton);
        EXPECT_EQ(formatButton()->text().toStdString(), caption);
        // The caption is wrapped in std::string so that the text is compared and not the pointers.
        if (std::string(caption) == "Σ") {
            EXPECT_EQ(child<QLabel>("Label1")->text(), "Σ1");
            EXPECT_EQ(box(1)->ToolTipText(), "π.χ. 32.4345,65.234 ή  #43 ή &76");
        }
    }
    EXPECT_EQ(box(1)->ToolTipText(), "π.χ. 1.877654");
    EXPECT_EQ(box(2)->ToolTipText(), "π.χ. -541.84");
    EXPECT_EQ(child<QLabel>("Label1")->text(), "y =");

    // From "ay" the "line" key still starts at "ax".
    QTest::mouseClick(formatButton(), Qt::LeftButton);
    pressKey("line");
    EXPECT_EQ(formatButton()->text(), "ax");
}

TEST_F(CadToolsWindowTest, AnEquationTypedAsAxOrAyIsDrawnThroughTheMainWindowsLineHandler)
{
    openWindow();
    pressKey("line");
    // In "ax" the boxes hold a and b of y = a·x + b. With 0.5 and 1, x = 0 gives 1 and x = 4 gives
    // 3, the two points checked below.
    type(1, "0.5");
    type(2, "1");
    {
        // Answer 1 is "Όχι" to the question about writing the equation. The inner scope ends this
        // script before the second drawing sets up its own.
        ScopedAssistant noEquation(sink, Answers{1});
        draw();
        ASSERT_EQ(noEquation.requests().size(), 1u);
        EXPECT_EQ(noEquation.requests()[0].strButtons, "Ναι|Όχι|Άκυρο");
    }
    ASSERT_EQ(constructionLines().size(), 1u);
    EXPECT_TRUE(passesThrough(*constructionLines()[0], 0, 1));
    EXPECT_TRUE(passesThrough(*constructionLines()[0], 4, 3));
    // The held connection survives the handler.
    EXPECT_TRUE(acad.ACAD_Held());
    EXPECT_NE(acad.ACAD_App(), nullptr);

    // x = 0.5·y + 1.
    QTest::mouseClick(formatButton(), Qt::LeftButton);
    // The boxes keep 0.5 and 1 through the format switch, but now they are read as x = 0.5·y + 1:
    // y = 0 gives 1 and y = 4 gives 3. The same input therefore draws a different line.
    ScopedAssistant noEquation(sink, Answers{1});
    draw();
    ASSERT_EQ(constructionLines().size(), 2u);
    EXPECT_TRUE(passesThrough(*constructionLines()[1], 1, 0));
    EXPECT_TRUE(passesThrough(*constructionLines()[1], 3, 4));
}

TEST_F(CadToolsWindowTest, TwoPointsBySheetCodeAndCoordinatesDrawTheLineThroughThem)
{
    active().setValue(1, 1, QStringLiteral("Κωδικός"));
    // Sheet rows hold the code in column 1 and the coordinates in columns 2 and 3, below a header
    // row. "#32" must therefore resolve to (10,20).
    active().setValue(2, 1, QStringLiteral("32"));
    active().setValue(2, 2, 10.0);
    active().setValue(2, 3, 20.0);
    openWindow();
    pressKey("line");
    // Two clicks lead from "ax" through "ay" to "Σ", where each box takes a point instead of a
    // number.
    QTest::mouseClick(formatButton(), Qt::LeftButton);
    QTest::mouseClick(formatButton(), Qt::LeftButton);
    ASSERT_EQ(formatButton()->text(), "Σ");
    type(1, "#32");
    type(2, "100,200");
    {
        ScopedAssistant noEquation(sink, Answers{1});
        draw();
    }
    ASSERT_EQ(constructionLines().size(), 1u);
    EXPECT_TRUE(passesThrough(*constructionLines()[0], 10, 20));
    EXPECT_TRUE(passesThrough(*constructionLines()[0], 100, 200));

    // A code that is not in the sheet: the parser's message, nothing drawn.
    type(1, "#99");
    ScopedAssistant message(sink);
    draw();
    // The second box still holds a good point, so the unknown code alone stops the command. A
    // single message also shows that the equation question was not reached.
    EXPECT_EQ(message.requests().size(), 1u);
    EXPECT_EQ(constructionLines().size(), 1u);
}

TEST_F(CadToolsWindowTest, InputThatWouldDrawAtTheOriginOrAnEmptyCircleIsRefused)
{
    openWindow();
    struct Case {
        const char* key;
        int formatPresses;  // after "line": 2 gives "Σ"
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"line", 2, "&5", "100,200"},  // a drawing code has no coordinates here
        {"line", 2, "1,1", "&7"},
        {"line", 0, "", "5"},          // an empty box is no number
        {"line", 1, "0.5", ""},
        {"point", 0, "&3", ""},
        {"circle", 0, "&3", "5"},
        {"circle", 0, "10,20", "0"},   // a radius must be positive
        {"circle", 0, "10,20", ""},
    };
    for (const Case& c : cases) {
        // Pressing "line" sets the format back to "ax", so formatPresses counts from the same
        // start in each case, whatever format the previous one left behind.
        pressKey(c.key);
        for (int i = 0; i < c.formatPresses; ++i)
            QTest::mouseClick(formatButton(), Qt::LeftButton);
        // The text is set directly here because some cases need an empty box, and leftovers from
        // the previous case must be replaced in both.
        box(1)->setText(QString::fromUtf8(c.first));
        box(2)->setText(QString::fromUtf8(c.second));
        ScopedInputBox noCode(sink);
        ScopedAssistant message(sink);
        draw();
        EXPECT_EQ(message.requests().size(), 1u) << c.key << " " << c.first << " " << c.second;
        // The drawing is shared by all the cases, so the count must stay at zero throughout; one
        // wrongly accepted input would show here.
        EXPECT_EQ(entityCount(), 0u) << c.first;
    }
}

TEST_F(CadToolsWindowTest, PointAndCircleModesDrawWhatIsTyped)
{
    settings.Layer = "Points";
    active().setValue(2, 1, QStringLiteral("54"));
    active().setValue(2, 2, 5.0);
    active().setValue(2, 3, 6.0);
    openWindow();
    pressKey("point");
    EXPECT_FALSE(box(2)->isVisible());
    EXPECT_EQ(child<QLabel>("Label3")->text(), "Σημείο :");
    type(1, "#54");
    {
        ScopedInputBox code(sink, {std::string("Σ7")});
        // Answer 0 has the point inserted as a block, which is why a block reference is looked for
        // below. The scripted input box supplies the code for that block.
        ScopedAssistant asBlock(sink, Answers{0});
        draw();
        EXPECT_EQ(code.requests().size(), 1u);
    }
    const auto blocks = open.entitiesOf<cad::BlockReference>(cad::EntityKind::BlockReference);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_DOUBLE_EQ(blocks[0]->insertionPoint().x, 5.0);
    EXPECT_DOUBLE_EQ(blocks[0]->insertionPoint().y, 6.0);
    EXPECT_TRUE(acad.ACAD_Held());

    pressKey("circle");
    // The row's caption shows whole, left of the centre's label.
    const QLabel* caption = child<QLabel>("Label3");
    EXPECT_EQ(caption->text(), "Κύκλος :");
    // The label's width is compared with the measured width of its text, so the check holds for
    // whatever font the platform uses.
    EXPECT_GE(caption->width(), caption->fontMetrics().horizontalAdvance(caption->text()));
    EXPECT_LE(caption->geometry().right(), child<QLabel>("Label1")->x());
    EXPECT_EQ(child<QLabel>("Label1")->text(), "Κ :");
    EXPECT_EQ(child<QLabel>("Label2")->text(), "R :");
    type(1, "10,20");
    type(2, "2.5");
    draw();
    const auto circles = open.entitiesOf<cad::CircleEntity>(cad::EntityKind::Circle);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_DOUBLE_EQ(circles[0]->center().x, 10.0);
    EXPECT_DOUBLE_EQ(circles[0]->center().y, 20.0);
    EXPECT_DOUBLE_EQ(circles[0]->radius(), 2.5);
}

TEST_F(CadToolsWindowTest, IdentificationPutsALineOrAPointIntoTheInputRow)
{
    // Three decimals are the rounding limit, not a fixed width: 1234.56789 becomes "1234.568",
    // while 987.1 stays as it is.
    settings.Ακρίβεια = 3;
    cad::Drawing& d = open.drawing();
    d.modelSpace().addLine({0, 0, 0}, {10, 5, 0});
    d.modelSpace().addLine({5, 0, 0}, {5, 10, 0});
    d.modelSpace().addPoint({1234.56789, 987.1, 0});
    // The second argument is another point on the line, not a direction. From (100,100) to
    // (101,102) the slope is 2, so y = 2·x − 100, which are the values expected in the third case.
    d.modelSpace().addXline({100, 100, 0}, {101, 102, 0});
    // Two names are taken in advance, so the identification has to find a free one and must not
    // delete sets that it did not create.
    d.selectionSets().add("ZuzozeDer1");
    d.selectionSets().add("ZuzozeDer2");
    openWindow();

    struct Case {
        cad::Point3 click;
        const char* format;
        const char* first;
        const char* second;
    };
    // Each click lies on its entity. The vertical line x = 5 cannot be written as y = a·x + b, so
    // it must switch the row to "ay" with x = 0·y + 5.
    const Case cases[] = {
        {{4, 2, 0}, "ax", "0.5", "0"},
        {{5, 7, 0}, "ay", "0", "5"},
        {{100.5, 101, 0}, "ax", "2", "-100"},
    };
    for (const Case& c : cases) {
        open.picks.addClicks({c.click}, 0.01);
        pressKey("id");
        EXPECT_EQ(formatButton()->text().toStdString(), c.format);
        EXPECT_EQ(box(1)->Text().toStdString(), c.first);
        EXPECT_EQ(box(2)->Text().toStdString(), c.second);
        EXPECT_TRUE(box(2)->isVisible());
        EXPECT_TRUE(child<QLabel>("lblCommandLine")->text().isEmpty());
    }

    open.picks.addClicks({{1234.56789, 987.1, 0}}, 0.01);
    pressKey("id");
    EXPECT_EQ(box(1)->Text(), "1234.568,987.1");
    // A point needs one box and has no equation format, so the row left by the line cases must
    // shrink to the point layout.
    EXPECT_FALSE(box(2)->isVisible());
    EXPECT_FALSE(formatButton()->isVisible());

    // The free name after the two taken ones was used and is gone again.
    EXPECT_NE(d.selectionSets().find("ZuzozeDer1"), nullptr);
    EXPECT_NE(d.selectionSets().find("ZuzozeDer2"), nullptr);
    EXPECT_EQ(d.selectionSets().find("ZuzozeDer3"), nullptr);

    // A cancelled selection clears the command line and changes nothing.
    open.picks.addCancel();
    pressKey("id");
    EXPECT_EQ(box(1)->Text(), "1234.568,987.1");
    EXPECT_EQ(d.selectionSets().find("ZuzozeDer3"), nullptr);
}

TEST(TemporarySelectionSet, TakesTheFirstFreeNameAndDeletesItsSet)
{
    OpenDrawing open;
    cad::Drawing& d = open.drawing();
    d.selectionSets().add("ZuzozeDer1");
    d.selectionSets().add("ZuzozeDer2");
    {
        // The set lives as long as this object. The inner scope makes the destructor run before
        // the check that the name is gone.
        cad_tools::TemporarySelectionSet set(d);
        EXPECT_EQ(set.name(), "ZuzozeDer3");
        EXPECT_NE(d.selectionSets().find("ZuzozeDer3"), nullptr);
    }
    EXPECT_EQ(d.selectionSets().find("ZuzozeDer3"), nullptr);
    {
        cad_tools::TemporarySelectionSet set(d);
        EXPECT_EQ(set.name(), "ZuzozeDer3");  // the name is free again
    }
}

TEST_F(CadToolsWindowTest, TheGridIsDrawnBetweenRoundedCornersAndWrongOrderDrawsNothing)
{
    openWindow();
    open.picks.addPoint({1013.4, 2007.9, 0});
    open.picks.addPoint({1108.2, 2051.0, 0});
    // At 1 : 200 the step is 20, so the picks round to (1020,2000) and (1100,2060). That makes
    // five vertical and four horizontal lines, with one label each: 9 lines and 9 texts.
    window->Σχεδίαση_Κανάβου(200, 1);
    const auto lines = open.entitiesOf<cad::LineEntity>(cad::EntityKind::Line);
    const auto texts = open.entitiesOf<cad::TextEntity>(cad::EntityKind::Text);
    ASSERT_EQ(lines.size(), 9u);
    ASSERT_EQ(texts.size(), 9u);
    EXPECT_EQ(texts[0]->textString(), "2000");
    EXPECT_EQ(texts[0]->alignment(), 2);
    // The label ends half a text height left of the grid: 1020 − 0.6 / 2 = 1019.7. Being
    // right-aligned, it is checked by its alignment point.
    EXPECT_DOUBLE_EQ(texts[0]->textAlignmentPoint().x, 1019.7);
    // Row labels are drawn first, four of them, so index 4 is the first column label, which stands
    // upright.
    EXPECT_EQ(texts[4]->textString(), "1020");
    EXPECT_NEAR(texts[4]->rotation(), std::numbers::pi / 2, 1e-12);
    EXPECT_TRUE(child<QLabel>("lblCommandLine")->text().isEmpty());

    // The upper-right pick left of the lower-left one.
    open.picks.addPoint({1108.2, 2007.9, 0});
    // Only x is in the wrong order here; y still rises from 2007.9 to 2051. One reversed axis must
    // be enough to refuse the grid, so the count stays at 18.
    open.picks.addPoint({1013.4, 2051.0, 0});
    window->Σχεδίαση_Κανάβου(200, 1);
    EXPECT_EQ(entityCount(), 18u);
    EXPECT_EQ(child<QLabel>("lblCommandLine")->text(),
              "ΛΑΘΟΣ - Επιλέξτε πρώτα το κάτω-αριστερά άκρο και στη συνέχεια το πάνω-δεξιά.");

    // A grid of more than 20 000 lines and labels is asked for first; "Όχι" draws nothing.
    open.picks.addPoint({0, 0, 0});
    open.picks.addPoint({100000, 100000, 0});
    // At 1 : 100 this area has 10 000 steps each way, giving 4 · 10 001 = 40 004 lines and labels,
    // well above the limit. Answer 1 is "Όχι".
    ScopedAssistant no(sink, Answers{1});
    window->Σχεδίαση_Κανάβου(100, 1);
    ASSERT_EQ(no.requests().size(), 1u);
    EXPECT_EQ(no.requests()[0].strButtons, "Ναι|Όχι");
    EXPECT_EQ(entityCount(), 18u);

    // A cancelled pick ends quietly.
    open.picks.addCancel();
    window->Σχεδίαση_Κανάβου(200, 2);
    EXPECT_EQ(entityCount(), 18u);
}

TEST_F(CadToolsWindowTest, SheetRowsBecomeCodedPointBlocksAndBadRowsAreSkippedAndListed)
{
    settings.Layer = "Points";
    active().setValue(1, 1, QStringLiteral("Κωδικός"));
    // Rows 2 to 11 are good, and their coordinates follow from the row number, so each block can
    // be traced to its row. Row 5 has no Z, and row 12 below has text where X belongs.
    for (int r = 2; r <= 11; ++r) {
        active().setValue(r, 1, QStringLiteral("Σ%1").arg(r));
        active().setValue(r, 2, 100.0 + r);
        active().setValue(r, 3, 200.0 + r);
        if (r != 5)  // an empty Z is 0
            active().setValue(r, 4, 10.0 * r);
    }
    active().setValue(12, 1, QStringLiteral("Χ"));
    active().setValue(12, 2, QStringLiteral("abc"));
    active().setValue(12, 3, 1.0);
    openWindow();
    ScopedAssistant report(sink);
    pressKey("fromExcel");
    const auto blocks = open.entitiesOf<cad::BlockReference>(cad::EntityKind::BlockReference);
    ASSERT_EQ(blocks.size(), 10u);
    for (int r = 2; r <= 11; ++r) {
        // Blocks are expected in sheet order, so the block of row r is at index r − 2.
        const cad::BlockReference& b = *blocks[std::size_t(r - 2)];
        EXPECT_EQ(ΕντολέςACAD::ACAD_Point_Block_Code(b), "Σ" + std::to_string(r));
        EXPECT_DOUBLE_EQ(b.insertionPoint().x, 100.0 + r);
        EXPECT_DOUBLE_EQ(b.insertionPoint().z, r == 5 ? 0.0 : 10.0 * r);
        EXPECT_EQ(b.layer(), "Points");
    }
    ASSERT_EQ(report.requests().size(), 1u);
    EXPECT_NE(report.requests()[0].strLabels.find("Οι γραμμές 12 του φύλλου"), std::string::npos);
    ASSERT_NE(window->frmGradient(), nullptr);
    EXPECT_EQ(window->frmGradient()->Tag(), "Excel");
    // The maximum is the last used row, 12, and not the ten points drawn: the header and the
    // skipped row count as well.
    EXPECT_EQ(window->frmGradient()->ProgressBar()->maximum(), 12);
    EXPECT_TRUE(window->frmGradient()->cmdOk()->isEnabled());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(CadToolsWindowTest, AHeaderOnlySheetTransfersNothingAndSaysNothing)
{
    active().setValue(1, 1, QStringLiteral("Κωδικός"));
    openWindow();
    ScopedAssistant none(sink);
    pressKey("fromExcel");
    EXPECT_TRUE(none.requests().empty());
    EXPECT_EQ(open.entitiesOf<cad::BlockReference>(cad::EntityKind::BlockReference).size(), 0u);
    // With no data rows the progress window must not even be created, so callers of frmGradient()
    // have to expect null.
    EXPECT_EQ(window->frmGradient(), nullptr);
}

TEST_F(CadToolsWindowTest, PickedPointsGoBeforeTheActiveRowInColumnsAToDWhateverTheActiveColumn)
{
    settings.Layer = "Points";
    settings.Ακρίβεια = 3;
    {
        ScopedAssistant silent(sink);
        // The three blocks are prepared through the command set itself: the layer and the block
        // definition come before the insertions. The connection is then released, so that the
        // window makes its own attach.
        acad.ACAD_Connect(true);
        acad.ACAD_Layer_Command("Points", 2);
        acad.ACAD_Create_Point_Block();
        acad.ACAD_Insert_Point_Block({10, 10, "A"});
        acad.ACAD_Insert_Point_Block({1234.56789, 20, "B"});
        acad.ACAD_Insert_Point_Block({30, 30, "C"});
        acad.ACAD_Release();
    }
    active().setValue(5, 1, QStringLiteral("old"));
    active().setValue(5, 5, QStringLiteral("E5"));
    active().setValue(5, 6, QStringLiteral("F5"));
    // Row 5 is where the points go. Column 3 is selected on purpose, because the transfer must
    // still start at column A.
    active().selectCell(5, 3);
    openWindow();
    open.picks.addClicks({{10, 10, 0}, {1234.56789, 20, 0}, {30, 30, 0}}, 0.01);
    {
        ScopedAssistant byMouse(sink, Answers{1});
        pressKey("toExcel");
        ASSERT_EQ(byMouse.requests().size(), 1u);
        EXPECT_EQ(byMouse.requests()[0].strButtons, "1|2|Άκυρο");
    }
    // Each point is inserted before row 5 and pushes the earlier ones down, so the picks A, B, C
    // end up as C, B, A and "old" moves from row 5 to row 8.
    EXPECT_EQ(text(5, 1), "C");
    EXPECT_EQ(text(6, 1), "B");
    EXPECT_EQ(text(7, 1), "A");
    EXPECT_EQ(active().value(6, 2), workbook::CellValue(1234.568));
    EXPECT_EQ(active().value(7, 4), workbook::CellValue(0.0));
    EXPECT_EQ(text(8, 1), "old");
    // Cells in columns E and F stay in row 5, so the transfer must shift just columns A to D and
    // not insert whole sheet rows.
    EXPECT_EQ(text(5, 5), "E5");
    EXPECT_EQ(text(5, 6), "F5");
    EXPECT_EQ(window->frmGradient()->Tag(), "Acad");
    EXPECT_EQ(open.drawing().selectionSets().find("ZuzozeDer1"), nullptr);

    // "Άκυρο" deletes the set and leaves the window topmost again.
    ScopedAssistant cancel(sink, Answers{2});
    pressKey("toExcel");
    EXPECT_EQ(open.drawing().selectionSets().find("ZuzozeDer1"), nullptr);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(text(8, 1), "old");

    // All points of the layer, once more before the active row.
    ScopedAssistant all(sink, Answers{0});
    pressKey("toExcel");
    // The layer holds the same three points and the active row is still 5, so "old" moves three
    // rows further, from 8 to 11.
    EXPECT_EQ(text(11, 1), "old");
}

TEST_F(CadToolsWindowTest, TheBuildingHatchIsOneHatchWithItsLoopsAndNoLinesLeftBehind)
{
    // The first setting is the width of the hatched strip along the outline, and the second
    // becomes the pattern scale.
    settings.Πλάτος_Διαγράμμισης = 2;
    settings.Πυκνότητα_Διαγράμμισης = 0.3;
    openWindow();
    // The outline is a 10 × 10 square closed by picking its first corner again. The cancel that
    // follows ends the picking and does not abandon the command.
    for (const cad::Point3& p : {cad::Point3{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}, {0, 0, 0}})
        open.picks.addPoint(p);
    open.picks.addCancel();  // Enter
    pressKey("building");
    const auto hatches = open.entitiesOf<cad::Hatch>(cad::EntityKind::Hatch);
    ASSERT_EQ(hatches.size(), 1u);
    EXPECT_EQ(hatches[0]->patternName(), "ANSI31");
    EXPECT_DOUBLE_EQ(hatches[0]->patternScale(), 0.3);
    // Its file gives other programs ANSI31's lines at that density: at 45°, 3.175 · 0.3
    // apart, as the drawing window draws it.
    ASSERT_EQ(hatches[0]->pattern().lines.size(), 1u);
    const cad::HatchPatternLine& line = hatches[0]->pattern().lines[0];
    EXPECT_DOUBLE_EQ(line.angle, 45);
    EXPECT_NEAR(std::hypot(line.offsetX, line.offsetY), 3.175 * 0.3, 1e-12);
    // The offset between neighbouring lines must be perpendicular to them: 45° + 90° = 135°. A
    // wrong direction would change the real spacing even if the length were right.
    EXPECT_NEAR(std::atan2(line.offsetY, line.offsetX) * 180 / std::numbers::pi, 135, 1e-9);
    ASSERT_EQ(hatches[0]->loops().size(), 2u);
    EXPECT_TRUE(hatches[0]->loops()[0].outer);
    EXPECT_FALSE(hatches[0]->loops()[1].outer);
    const auto& inner = hatches[0]->loops()[1].vertices;
    // The inner loop is the outline moved inwards by the width 2, so the corner (0,10) becomes
    // (2,8) and (10,0) becomes (8,2). It has four vertices, so the closing point is not repeated.
    ASSERT_EQ(inner.size(), 4u);
    EXPECT_DOUBLE_EQ(inner[0].x, 2);
    EXPECT_DOUBLE_EQ(inner[0].y, 8);
    EXPECT_DOUBLE_EQ(inner[2].x, 8);
    EXPECT_DOUBLE_EQ(inner[2].y, 2);
    EXPECT_EQ(entityCount(), 1u);  // the temporary lines are gone

    // Two picks: the message, nothing drawn, nothing left.
    open.picks.addPoint({50, 50, 0});
    open.picks.addPoint({60, 50, 0});
    open.picks.addCancel();
    // The earlier hatch is still in the drawing, so a count of one afterwards means that the
    // refused outline and its temporary lines added nothing.
    ScopedAssistant message(sink);
    pressKey("building");
    ASSERT_EQ(message.requests().size(), 1u);
    EXPECT_EQ(message.requests()[0].strLabels, "Παρακαλώ επιλέξτε τουλάχιστον 3 σημεία.|");
    EXPECT_EQ(entityCount(), 1u);

    // A closed outline without area: refused, nothing left behind.
    for (const cad::Point3& p : {cad::Point3{0, 0, 0}, {0, 5, 0}, {0, 10, 0}, {0, 0, 0}})
        open.picks.addPoint(p);
    // These four picks all lie on x = 0. They pass the minimum of three points, so it is the
    // missing area that must stop the command.
    open.picks.addCancel();
    ScopedAssistant refused(sink);
    pressKey("building");
    EXPECT_EQ(refused.requests().size(), 1u);
    EXPECT_EQ(entityCount(), 1u);
}
