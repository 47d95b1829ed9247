/*
 * Runs the command set on a drawing application inside the test process, with scripted picks in
 * place of the mouse and scripted answers in place of the user. The fixture gives each test an
 * empty drawing, a command set bound to it and a list in which the window hooks record their
 * calls. A test queues its picks and answers, runs a command, then reads the result from the
 * drawing, the recorded requests or that list. The version a command works by is the one read at
 * the latest attach, so a test that changes it must connect again.
 */
#include "exchange/cad/acad_commands.h"
#include "exchange/cad/point_marking.h"
#include "exchange/cad/drawing_point_source.h"

#include "core/messages.h"
#include "core/program_settings.h"
#include "platform/cad/drawing_application.h"
#include "platform/cad/drawing_window.h"
#include "testing/scripted_answers.h"
#include "testing/scripted_messages.h"
#include "testing/scripted_picks.h"
#include "testing/test_scope.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

namespace acad_commands_test {

using namespace ΕντολέςACAD;
using messages::ScopedAssistant;

namespace {

// An open empty drawing answered by scripted picks, default point-marking settings and
// no program windows.
class CadCommands : public ::testing::Test {
protected:
    // Also called by RebuildingTheBlockFollowsTheLatestSettings between two versions, so it must
    // bring back the drawing and every setting that test changes, not only prepare a new fixture.
    void SetUp() override
    {
        app().setVersion("15.0");
        app().setPickSource(&picks);
        app().newDrawing();
        settings.Layer = "Points";
        // Negative, so that the tests can tell the text height, which loses the sign, from the
        // text offset and the point size, which keep it.
        settings.Height1 = -3.0f;
        settings.Height2 = -3.0f;
        settings.PointColor = 5;
        settings.CodeColor = 1;
        // Each hook only records its call, so that a test can check which windows were touched and
        // in what order.
        acad.Set_Pick_Windows({[this](const std::string& text) { windowCalls.push_back("prompt:" + text); },
                          [this] { windowCalls.push_back("close prompt"); },
                          [this] { windowCalls.push_back("main window"); },
                          [this] { windowCalls.push_back("drawing window"); }});
    }
    cad::Application& app() { return application; }
    cad::Drawing& drawing() { return *app().activeDocument(); }
    bool connect()
    {
        // No answers are scripted, because a quiet attach asks nothing even when it fails.
        ScopedAssistant none(sink);
        return acad.ACAD_Connect(true);
    }
    std::vector<cad::Entity*> modelEntities() { return drawing().modelSpace().entities(); }
    // What the event loop does once the command that attached is back in it: the
    // command's hold on the drawing ends.
    static void commandReturns() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    recovery::Service recoveryService;
    cad::Application application{recoveryService};
    cad::ScriptedPicks picks;
    std::vector<std::string> windowCalls;
    ProgramSettingsRecord settings;
    messages::MessageSink sink;
    // Declared after the application, the settings and the sink, to which it keeps references, and
    // so destroyed before them. Because the settings are shared and not copied, a change a test
    // makes in them counts from the next command on.
    CommandSet acad{app(), settings, sink};
};

// The numbers are button positions counted from 0: with "Ξανά|Άκυρο", 0 retries and 1 cancels.
std::vector<messages::AssistantResult> answersOf(std::initializer_list<int> indices)
{
    return {indices.begin(), indices.end()};
}

std::string labelsOf(const messages::AssistantRequest& r)
{
    return r.strLabels;
}

}  // namespace

// Goes through the states of a connection in turn: attached, released, refused with no drawing
// open, asked for and cancelled, asked for and started, and at last held. Each block starts from
// the state the one before it left.
TEST_F(CadCommands, ConnectAttachesToTheOpenDrawingOrAsks)
{
    ASSERT_TRUE(connect());
    EXPECT_TRUE(acad.ACAD_Connected());
    EXPECT_EQ(acad.ACAD_Version(), "15.0");
    EXPECT_EQ(acad.ACAD_App(), &app());

    acad.ACAD_Release();
    EXPECT_EQ(acad.ACAD_App(), nullptr);
    app().shutDown();  // no drawing open: nothing runs
    EXPECT_FALSE(connect());
    EXPECT_FALSE(acad.ACAD_Connected());
    {
        ScopedAssistant answers(sink, answersOf({1}));  // "Άκυρο"
        EXPECT_FALSE(acad.ACAD_Connect(false));
        ASSERT_EQ(answers.requests().size(), 1u);
        EXPECT_EQ(answers.requests()[0].strButtons, "Ξανά|Άκυρο");
        EXPECT_EQ(answers.requests()[0].AssistantType, 4);
        // substr counts bytes: the eight Greek letters take two each in UTF-8, which makes 16.
        EXPECT_EQ(labelsOf(answers.requests()[0]).substr(0, 16), "Παρακαλώ");
    }
    {
        ScopedAssistant answers(sink, answersOf({0}));  // "Ξανά" starts the drawing application
        EXPECT_TRUE(acad.ACAD_Connect(false));
        EXPECT_TRUE(app().isRunning());
    }
    // While the tools window holds the connection nothing is attached again.
    {
        const ConnectionHold hold(acad);
        EXPECT_TRUE(acad.ACAD_Held());
        // The application now reports another version, so a second attach would show: the version
        // text that stays "15.0" proves that the held connection was answered for without
        // attaching.
        app().setVersion("14.0");
        EXPECT_TRUE(acad.ACAD_Connect(true));
        EXPECT_EQ(acad.ACAD_Version(), "15.0");
        // Under the hold a release must leave the attached application in place.
        acad.ACAD_Release();
        EXPECT_EQ(acad.ACAD_App(), &app());
    }
    // The hold ends with its scope: the next release lets the connection go.
    EXPECT_FALSE(acad.ACAD_Held());
    acad.ACAD_Release();
    EXPECT_EQ(acad.ACAD_App(), nullptr);
}

// A command holds the drawing from its attach while it waits for its questions (loops
// of their own), so that the drawing is not closed under it; the hold ends when the
// command is back in its event loop, or when it releases. A command run from inside
// the question leaves the outer one its hold and its connection.
TEST_F(CadCommands, ACommandHoldsTheDrawingUntilItIsBackInItsEventLoop)
{
    // The flags are filled inside the nested event loops and checked after both have ended, so
    // that a failed expectation cannot leave a loop running.
    bool heldWhileAsking = false, closed = true, heldAfterInnerCommand = false, attachedAfterInnerCommand = false,
         heldWhenDone = false;
    std::size_t refusals = 0;
    QEventLoop program;
    // A timer of 0 fires once program.exec() runs, so the command starts from inside an event
    // loop, which is what its hold is tied to.
    QTimer::singleShot(0, zarmeti_test::scope(), [&] {
        ASSERT_TRUE(connect());
        QEventLoop question;
        // Plays the inner command: it fires while question.exec() below keeps the outer command
        // waiting.
        QTimer::singleShot(0, zarmeti_test::scope(), [&] {
            heldWhileAsking = app().heldByCommand();
            // Takes the message with which the application refuses to close a held drawing;
            // exactly one is expected.
            questions::ScopedAnswers told(app());
            closed = app().closeDrawing();
            refusals = told.requests().size();
            // The inner command attaches and releases on the same command set. The release comes
            // from a deeper loop than the outer command's, so both the hold and the connection
            // must outlast it.
            ASSERT_TRUE(connect());
            acad.ACAD_Release();
            heldAfterInnerCommand = app().heldByCommand();
            attachedAfterInnerCommand = acad.ACAD_App() == &app();
            question.quit();
        });
        question.exec();
        // The question is over but the outer command has not returned to its loop yet, so the hold
        // must still be there.
        heldWhenDone = app().heldByCommand();
        program.quit();
    });
    program.exec();
    EXPECT_TRUE(heldWhileAsking);
    EXPECT_FALSE(closed);
    EXPECT_EQ(refusals, 1u);
    EXPECT_TRUE(heldAfterInnerCommand);
    EXPECT_TRUE(attachedAfterInnerCommand);
    EXPECT_TRUE(heldWhenDone);
    // The hold object is deleted by the event loop, not at the moment the command returns, so the
    // test lets events run until it is gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !app().heldByCommand(); }));
    EXPECT_TRUE(app().isRunning());

    // A release ends the hold at once.
    ASSERT_TRUE(connect());
    EXPECT_TRUE(app().heldByCommand());
    acad.ACAD_Release();
    EXPECT_FALSE(app().heldByCommand());
}

// Every drawing the command set attaches to is shown in its window: a hidden window
// comes back, and a drawing the user closed while the tools window held the
// connection is asked for as when none is open ("Ξανά" starts one in its window).
TEST_F(CadCommands, TheAttachedDrawingIsShownAndAClosedOneIsAskedForEvenWhileHeld)
{
    app().window().hide();
    ASSERT_TRUE(connect());
    EXPECT_TRUE(app().window().isVisible());

    const ConnectionHold hold(acad);
    // The release ends the command's hold on the drawing, without which the window could not
    // close, while the ConnectionHold keeps the connection. The posted deletions are then carried
    // out as the event loop would do it.
    acad.ACAD_Release();
    commandReturns();
    {
        questions::ScopedAnswers none(app());
        app().window().close();  // unchanged: closes without a question
    }
    ASSERT_FALSE(app().isRunning());
    // The connection is still held here, yet the attach must fail: a hold does not stand in for a
    // drawing that is no longer open.
    EXPECT_FALSE(connect());  // quiet: no question
    {
        ScopedAssistant cancel(sink, answersOf({1}));
        EXPECT_FALSE(acad.ACAD_Connect(false));
        ASSERT_EQ(cancel.requests().size(), 1u);
        EXPECT_EQ(cancel.requests()[0].strButtons, "Ξανά|Άκυρο");
    }
    ScopedAssistant retry(sink, answersOf({0}));
    ASSERT_TRUE(acad.ACAD_Connect(false));
    ASSERT_TRUE(app().isRunning());
    EXPECT_TRUE(app().window().isVisible());
    // Drawing works at once, so the connection has moved from the closed drawing to the new one.
    EXPECT_NE(acad.ACAD_Add_Line({0, 0, ""}, {1, 1, ""}), nullptr);
    EXPECT_EQ(retry.requests().size(), 1u);  // the question only: no report
}

TEST_F(CadCommands, LayerOperations)
{
    ASSERT_TRUE(connect());
    ScopedAssistant reports(sink);
    EXPECT_FALSE(acad.ACAD_Layer_Command("Points", 4));
    // False here is no failure: only op 4 can answer true, so the success of the others is read
    // from the active layer, the entity count or a following op 4.
    EXPECT_FALSE(acad.ACAD_Layer_Command("Points", 2));
    EXPECT_EQ(acad.ACAD_Active_Layer(), "Points");
    EXPECT_TRUE(acad.ACAD_Layer_Command("Points", 4));
    EXPECT_FALSE(acad.ACAD_Layer_Command("points", 4));  // exact comparison
    acad.ACAD_Add_Line({0, 0, ""}, {1, 1, ""});
    acad.ACAD_Add_Circle({0, 0, ""}, 1, 3);
    // Back on layer "0", so that the second line lies outside "Points": erasing that layer takes
    // the first line and the circle and leaves one entity of three.
    acad.ACAD_Layer_Command("0", 0);
    acad.ACAD_Add_Line({0, 0, ""}, {2, 2, ""});
    // Erasing a layer's entities uses a set of its own, deleted afterwards, and passes
    // over a set of that name that someone else keeps.
    drawing().selectionSets().add("ZuzozeDer1");
    acad.ACAD_Layer_Command("Points", 3);
    EXPECT_EQ(modelEntities().size(), 1u);
    EXPECT_EQ(drawing().selectionSets().count(), 1u);
    acad.ACAD_Layer_Command("Points", 5, "Σημεία");
    EXPECT_TRUE(acad.ACAD_Layer_Command("Σημεία", 4));
    EXPECT_TRUE(reports.requests().empty());
    // The layer can go now: its entities are erased and it is not the active one.
    acad.ACAD_Layer_Command("Σημεία", 1);
    EXPECT_FALSE(acad.ACAD_Layer_Command("Σημεία", 4));
    // A refused operation is reported and ends only that operation.
    acad.ACAD_Layer_Command("0", 1);
    ASSERT_EQ(reports.requests().size(), 1u);
    EXPECT_EQ(reports.requests()[0].AssistantType, 7);
    EXPECT_NE(reports.requests()[0].strLabels.find("ACAD_Layer_Command"), std::string::npos);
}

// A radius of 0, a coordinate that is not a number and a negative text height each give nullptr
// and one report of their own, and none leaves a half-made entity in model space.
TEST_F(CadCommands, RefusedGeometryIsReportedNotDrawn)
{
    ASSERT_TRUE(connect());
    ScopedAssistant reports(sink);
    EXPECT_EQ(acad.ACAD_Add_Circle({0, 0, ""}, 0), nullptr);
    EXPECT_EQ(acad.ACAD_Add_Line({NAN, 0, ""}, {1, 1, ""}), nullptr);
    EXPECT_EQ(acad.ACAD_Add_Text(0, 0, "x", -1), nullptr);
    EXPECT_EQ(reports.requests().size(), 3u);
    EXPECT_TRUE(modelEntities().empty());
}

TEST_F(CadCommands, CoordinateLabelSitsBesideThePoint)
{
    ASSERT_TRUE(connect());
    settings.Height1 = 3.0f;
    settings.Height2 = 3.0f;
    // With both heights at 3, the texts start 3 to the right of the point, at 103.456. The code
    // lies level with it, the coordinates 4.5 lower, at 196. Two decimals round 100.456 to 100.46,
    // while 200.5 gets no trailing zero.
    acad.ACAD_Label_Point({100.456, 200.5, "Σ1"}, true, 2);
    const auto entities = modelEntities();
    ASSERT_EQ(entities.size(), 2u);
    const auto& code = static_cast<cad::TextEntity&>(*entities[0]);
    const auto& coordinates = static_cast<cad::TextEntity&>(*entities[1]);
    EXPECT_EQ(code.textString(), "Σ1");
    EXPECT_EQ(code.insertionPoint(), (cad::Point3{103.456, 200.5, 0}));
    EXPECT_EQ(coordinates.textString(), "100.46, 200.5");
    EXPECT_EQ(coordinates.insertionPoint(), (cad::Point3{103.456, 196, 0}));
    EXPECT_DOUBLE_EQ(code.height(), 3.0);
    EXPECT_EQ(code.color(), 132);

    // An empty code and -1 decimals leave nothing to write, so the count stays at the two texts
    // from before.
    acad.ACAD_Label_Point({1, 1, ""}, true, -1);
    EXPECT_EQ(modelEntities().size(), 2u);
}

TEST_F(CadCommands, LineIsDrawnAsAConstructionLineWithItsEquation)
{
    ASSERT_TRUE(connect());
    struct Row {
        // Slope, constant and Kind: with Kind 0, {1, 0, 0} is y = x and {0, 5, 0} is y = 5; with
        // Kind 1 the line is vertical, so {0, 5, 1} is x = 5.
        LineRecord line;
        cad::Point3 base, direction;
        cad::Point3 pick;
        cad::Point3 textAt;
        double rotation;
    };
    // The text is 0.4 high and rises from its insertion point, so the two parallels leave the same
    // gap of 0.6: above the line it starts at 5.6, below it at 4 and ends at 4.4. A pick at y = 7
    // is 1.4 from the upper parallel and 3 from the lower; a pick at y = 3 is 2.6 and 1 away.
    const std::vector<Row> rows = {
        // y = 5: parallels y = 4 (1.0 below) and y = 5.6 (0.6 above); the pick above is
        // nearer the upper one.
        {{0, 5, 0}, {0, 5, 0}, {1, 0, 0}, {10, 7, 0}, {10, 5.6, 0}, 0.0},
        {{0, 5, 0}, {0, 5, 0}, {1, 0, 0}, {10, 3, 0}, {10, 4, 0}, 0.0},
        // x = 5: the vertical line, text turned a quarter.
        {{0, 5, 1}, {5, 0, 0}, {0, 1, 0}, {8, 0, 0}, {5.6, 0, 0}, M_PI / 2},
        // y = x: rotation 45 degrees.
        {{1, 0, 0}, {0, 0, 0}, {M_SQRT1_2, M_SQRT1_2, 0}, {0, 10, 0}, {}, M_PI / 4},
    };
    for (const auto& row : rows) {
        // Empties model space so that entities 0 and 1 are this row's construction line and
        // equation.
        drawing().modelSpace().clear();
        picks.addPoint(row.pick);
        windowCalls.clear();
        acad.ACAD_Draw_Line(row.line, true, true, std::nullopt, 2);
        const auto entities = modelEntities();
        ASSERT_EQ(entities.size(), 2u);
        const auto& xline = static_cast<cad::XlineEntity&>(*entities[0]);
        EXPECT_EQ(xline.basePoint(), row.base);
        // The direction is a unit vector, (0.7071, 0.7071) for y = x, and is compared with a
        // tolerance because it is computed.
        EXPECT_NEAR(xline.directionVector().x, row.direction.x, 1e-12);
        EXPECT_NEAR(xline.directionVector().y, row.direction.y, 1e-12);
        const auto& text = static_cast<cad::TextEntity&>(*entities[1]);
        EXPECT_EQ(text.textString().substr(0, 4), row.line.Kind == 0 ? "y = " : "x = ");
        EXPECT_DOUBLE_EQ(text.height(), 0.4);
        EXPECT_NEAR(text.rotation(), row.rotation, 1e-12);
        // The slanted row gives no expected place, so only its rotation is checked.
        if (row.rotation == 0.0 || row.rotation == M_PI / 2) {
            EXPECT_NEAR(text.insertionPoint().x, row.textAt.x, 1e-9);
            EXPECT_NEAR(text.insertionPoint().y, row.textAt.y, 1e-9);
        }
        EXPECT_EQ(windowCalls.front(), "prompt:Επιλέξτε ένα σημείο κοντά στο οποίο θα εμφανιστεί η εξίσωση...");
        EXPECT_EQ(windowCalls.back(), "main window");
    }
}

TEST_F(CadCommands, CancelledEquationPickEndsCleanly)
{
    ASSERT_TRUE(connect());
    const LineRecord line{2, 1, 0};
    // One cancel for each attempt: the first is answered with "Ναι", which starts the pick again,
    // the second with "Όχι", which gives up.
    picks.addCancel();
    picks.addCancel();
    ScopedAssistant answers(sink, answersOf({0, 1}));  // "Ναι" asks again, then "Όχι"
    acad.ACAD_Draw_Line(line, true, true, 3, 2);
    ASSERT_EQ(answers.requests().size(), 2u);
    EXPECT_EQ(answers.requests()[0].strButtons, "Ναι|Όχι");
    const auto entities = modelEntities();
    ASSERT_EQ(entities.size(), 1u);  // the construction line stays, no text
    EXPECT_EQ(entities[0]->color(), 3);
    // The prompt appears once although the pick ran twice, and even a pick given up closes the
    // prompt before the main window comes back.
    EXPECT_EQ(windowCalls, (std::vector<std::string>{"prompt:Επιλέξτε ένα σημείο κοντά στο οποίο θα εμφανιστεί η "
                                                     "εξίσωση...",
                                                     "drawing window", "close prompt", "main window"}));
    // With the older version the drawing window is not brought forward.
    app().setVersion("14.0");
    // Attaching again makes the command set read the new version.
    ASSERT_TRUE(connect());
    windowCalls.clear();
    ScopedAssistant decline(sink, answersOf({1}));
    acad.ACAD_Draw_Line(line, true, false, std::nullopt, 2);
    EXPECT_EQ(std::count(windowCalls.begin(), windowCalls.end(), "drawing window"), 0);
}

TEST_F(CadCommands, SelectPointsKeepsOrderAndLeavesNoSelectionSet)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(acad.ACAD_Create_Point_Block());
    acad.ACAD_Insert_Point_Block({5, 5, "Κ12"});
    drawing().modelSpace().addPoint({1, 1, 0});
    drawing().modelSpace().addCircle({1, 1, 0}, 0.2);
    drawing().selectionSets().add("SS1");  // left over: deleted first from version 15 on
    // The third click lies on the circle of radius 0.2 around (1, 1), which the filter passes
    // over, so three clicks give two entities. The block reference was drawn before the point but
    // is clicked after it, which shows that the result follows the clicks.
    picks.addClicks({{1, 1.0, 0}, {5, 5, 0}, {1, 1.2, 0}}, 0.01);
    const auto picked = acad.ACAD_Select_Points();
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_EQ(ACAD_Selected_Point(*picked[0]), (PointRecord{1, 1, ""}));
    EXPECT_EQ(ACAD_Selected_Point(*picked[1]), (PointRecord{5, 5, "Κ12"}));
    EXPECT_EQ(drawing().selectionSets().count(), 0u);

    // A cancelled selection gives nothing and leaves no set either.
    picks.addCancel();
    EXPECT_TRUE(acad.ACAD_Select_Points().empty());
    EXPECT_EQ(drawing().selectionSets().count(), 0u);

    // With "14.0" a set "SS1" of someone else's is kept and a free name is used.
    app().setVersion("14.0");
    ASSERT_TRUE(connect());
    drawing().selectionSets().add("SS1");
    // The window takes in both the plain point at (1, 1) and the circle around it; the type word
    // leaves only the circle.
    picks.addWindow({0, 0, 0}, {2, 2, 0});
    const auto circles = acad.ACAD_Select_Points("CIRCLE");
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0]->entityName(), "AcDbCircle");
    // The one set left is the foreign "SS1"; the command has deleted its own.
    EXPECT_EQ(drawing().selectionSets().count(), 1u);
}

TEST_F(CadCommands, MarkedPointIsAReferenceOnThePointLayerWithItsCode)
{
    ASSERT_TRUE(connect());
    drawing().layers().add("Άξονες");
    // A layer other than "0" and the point layer is active, so that a restored layer cannot be
    // mistaken for a default.
    drawing().setActiveLayer("Άξονες");
    ScopedAssistant reports(sink);
    ASSERT_TRUE(acad.ACAD_Mark_Points({{1000.5, 2000.25, "Σ7"}, {1, 2, ""}}));
    EXPECT_TRUE(reports.requests().empty());
    EXPECT_EQ(drawing().activeLayer(), "Άξονες");  // restored

    const auto entities = modelEntities();
    ASSERT_EQ(entities.size(), 2u);
    const auto& ref = static_cast<cad::BlockReference&>(*entities[0]);
    EXPECT_EQ(ref.name(), "DovuzeVizaz");
    EXPECT_EQ(ref.layer(), "Points");
    EXPECT_EQ(ref.insertionPoint(), (cad::Point3{1000.5, 2000.25, 0}));
    ASSERT_EQ(ref.getAttributes().size(), 1u);
    EXPECT_EQ(ref.getAttributes()[0]->tagString(), "DIZORIZEVEDIVAZ");
    EXPECT_EQ(ACAD_Point_Block_Code(ref), "Σ7");
    EXPECT_EQ(ACAD_Point_Block_Code(*entities[1]), " ");  // empty code: one blank

    const cad::Block& block = drawing().blocks().item("DovuzeVizaz");
    // The point comes first and the attribute second, in the order in which the block is built;
    // the casts below rely on it.
    ASSERT_EQ(block.count(), 2u);
    EXPECT_EQ(block.item(0)->kind(), cad::EntityKind::Point);
    EXPECT_EQ(block.item(0)->color(), 5);
    const auto& def = static_cast<const cad::AttributeDefinition&>(*block.item(1));
    EXPECT_EQ(def.tagString(), "DIZORIZEVEDIVAZ");
    EXPECT_EQ(def.promptString(), "Point Code : ");
    // This is the definition's default text, which each reference replaces with its own code.
    EXPECT_EQ(def.textString(), "1");
    EXPECT_EQ(def.mode(), 0);
    EXPECT_DOUBLE_EQ(def.height(), 3.0);
    EXPECT_EQ(def.insertionPoint(), (cad::Point3{-3, -3, 0}));
    EXPECT_EQ(def.color(), 1);
    EXPECT_EQ(drawing().pointMode(), 3);
    EXPECT_DOUBLE_EQ(drawing().pointSize(), -3.0);
}

TEST_F(CadCommands, RebuildingTheBlockFollowsTheLatestSettings)
{
    // The two versions rebuild in different ways: "15.0" empties the existing definition in place,
    // while "14.0" first removes it, as no reference uses it yet. Both must end with the same two
    // entities.
    for (const char* version : {"15.0", "14.0"}) {
        app().setVersion(version);
        ASSERT_TRUE(connect());
        ASSERT_TRUE(acad.ACAD_Create_Point_Block());
        // Someone added an entity in front of the definition's own.
        drawing().blocks().item("DovuzeVizaz").addLine({0, 0, 0}, {1, 1, 0});
        settings.Height1 = 0.3f;
        settings.Height2 = 0.3f;
        settings.CodeColor = 2;
        ASSERT_TRUE(acad.ACAD_Create_Point_Block());
        const cad::Block& block = drawing().blocks().item("DovuzeVizaz");
        ASSERT_EQ(block.count(), 2u) << version;
        const auto& def = static_cast<const cad::AttributeDefinition&>(*block.item(1));
        EXPECT_DOUBLE_EQ(def.height(), 0.3);
        EXPECT_EQ(def.insertionPoint(), (cad::Point3{0.3, 0.3, 0}));
        EXPECT_EQ(def.color(), 2);
        EXPECT_EQ(drawing().pointSize(), 0.3);  // through the decimal text, exactly
        // The insertion reads the code's attribute from the reference, so it also shows that the
        // rebuilt definition still supplies one.
        ASSERT_TRUE(acad.ACAD_Insert_Point_Block({0, 0, "A"}));
        EXPECT_EQ(drawing().modelSpace().item(0)->kind(), cad::EntityKind::BlockReference);
        // The next version starts again from an empty drawing with no block and from the first
        // settings, not from 0.3.
        SetUp();
    }
}

TEST_F(CadCommands, FailedBlockBuildIsReportedAndStopsTheSeries)
{
    ASSERT_TRUE(connect());
    struct Row {
        const char* name;
        std::function<void()> spoil;
    };
    // The rows fail at different depths: a colour of 300 is above 256 and refused before the block
    // is touched, while a height of 0 passes the colour checks and is refused only when the
    // definition is being filled.
    const std::vector<Row> rows = {
        {"colour out of range", [this] { settings.CodeColor = 300; }},
        {"text height zero", [this] { settings.Height1 = 0.0f; }},
    };
    for (const auto& row : rows) {
        // Both settings go back to valid values first, so that each row fails for its own reason
        // alone.
        settings.CodeColor = 1;
        settings.Height1 = -3.0f;
        row.spoil();
        ScopedAssistant reports(sink);
        EXPECT_FALSE(acad.ACAD_Mark_Points({{1, 2, "A"}, {3, 4, "B"}})) << row.name;
        // One report for two points: after the failed build no insertion is tried, which would
        // have brought a report for each.
        ASSERT_EQ(reports.requests().size(), 1u) << row.name;
        EXPECT_NE(reports.requests()[0].strLabels.find("Σφάλμα κατά τη δημιουργία/τροποποίηση του block σημείου"),
                  std::string::npos);
        EXPECT_NE(reports.requests()[0].strLabels.find("ACAD_Create_Point_Block"), std::string::npos);
        EXPECT_NE(reports.requests()[0].strLabels.find("Module : \r\n"), std::string::npos);  // no module name
        EXPECT_TRUE(modelEntities().empty()) << row.name;
        EXPECT_EQ(drawing().activeLayer(), "0");  // the previous layer is back
    }
}

TEST_F(CadCommands, MarkedDrawingReopensFromItsFileWithTheSameEntities)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(acad.ACAD_Mark_Points({{1, 2, "Σ1"}, {3.25, -4.5, "Γ-2"}}));
    // Serves the equation text of the line drawn next, so that the file holds a construction line
    // and a text besides the two marks.
    picks.addPoint({0, 20, 0});
    acad.ACAD_Draw_Line({0.5, 10, 0}, true, true, std::nullopt, 3);
    QTemporaryDir dir;
    const std::string path = dir.filePath("marked.dxf").toStdString();
    ASSERT_TRUE(app().saveAs(path));
    EXPECT_FALSE(drawing().isModified());
    std::vector<std::string> before;
    // Each entity becomes a line of kind, layer and code; the code is empty for those that are not
    // block references. Comparing the lists also checks the number and the order of the entities.
    for (cad::Entity* e : modelEntities())
        before.push_back(e->entityName() + " " + e->layer() + " " + ACAD_Point_Block_Code(*e));

    // Ends the hold of the attached command, since a held drawing refuses to be closed and opening
    // the file puts another in its place.
    commandReturns();
    ASSERT_TRUE(app().openFile(path));
    ASSERT_TRUE(connect());
    std::vector<std::string> after;
    for (cad::Entity* e : modelEntities())
        after.push_back(e->entityName() + " " + e->layer() + " " + ACAD_Point_Block_Code(*e));
    EXPECT_EQ(after, before);
    // The lists carry no coordinates, so the second mark is read back on its own, with a fraction
    // and a negative value.
    EXPECT_EQ(ACAD_Selected_Point(*modelEntities()[1]), (PointRecord{3.25, -4.5, "Γ-2"}));
}

TEST_F(CadCommands, PointReaderSeesPointBlocksAndPlainPointsInPickOrder)
{
    ASSERT_TRUE(connect());
    // A block coded "False" is read as any other.
    ASSERT_TRUE(acad.ACAD_Mark_Points({{10, 20, "Τ5"}, {50, 60, "False"}}));
    drawing().modelSpace().addPoint({30, 40, 0});
    // The plain point was added last but is clicked first, so the expected order is that of the
    // clicks and not that of the drawing.
    picks.addClicks({{30, 40, 0}, {10, 20, 0}, {50, 60, 0}}, 0.01);
    DrawingPointSource& source = acad.Drawing_Point_Source();
    // Attaches once more through the reader's own side, as a pick does, and then selects through
    // it, so both calls pass through the adapter to the command set.
    ASSERT_TRUE(source.ACAD_Connect());
    const auto objects = source.ACAD_Select_Points();
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_FALSE(objects[0].pointBlock);
    EXPECT_EQ(objects[0].X, 30);
    EXPECT_EQ(objects[0].Y, 40);
    EXPECT_TRUE(objects[0].readable);
    for (std::size_t i : {1u, 2u}) {
        EXPECT_TRUE(objects[i].pointBlock) << i;
        EXPECT_TRUE(objects[i].readable) << i;
    }
    EXPECT_EQ(objects[1].code, "Τ5");
    EXPECT_EQ(objects[2].code, "False");
    EXPECT_EQ(objects[2].X, 50);
    EXPECT_EQ(objects[2].Y, 60);
}

}  // namespace acad_commands_test
