// The grid command set on real grids, the embedded workbook and the embedded drawing.

#include "exchange/grid/grid_commands.h"

#include "core/messages.h"
#include "core/point_sources.h"
#include "core/program_settings.h"
#include "exchange/cad/acad_commands.h"
#include "exchange/cad/point_marking.h"
#include "exchange/cad/tests/open_drawing.h"
#include "exchange/spreadsheet/excel_grid.h"
#include "exchange/spreadsheet/excel_hooks.h"
#include "exchange/spreadsheet/save_points_dialog.h"
#include "exchange/spreadsheet/tests/excel_fixture.h"
#include "grid/tabulon.h"
#include "platform/cad/drawing_application.h"
#include "platform/cad/entities.h"
#include "platform/cad/pick_source.h"
#include "testing/scripted_messages.h"
#include "testing/scripted_picks.h"

#include <QApplication>
#include <QRadioButton>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace grid_commands_test {

using namespace Grid_Commands;
using messages::ScopedAssistant;

namespace {

// A colour and a column given the wrong way round do not compile.
template <class A, class B>
concept ColorColumnTakes = requires(tabulon& grid, A a, B b, messages::MessageSink& sink) { ColorColumn(grid, a, b, sink); };
static_assert(ColorColumnTakes<std::int32_t, CellColour>);
static_assert(!ColorColumnTakes<CellColour, std::int32_t>);
// Two bare integers are refused because the constructor of CellColour is explicit: no number turns
// into a colour by itself.
static_assert(!ColorColumnTakes<std::int32_t, std::int32_t>);

using Rows = std::vector<std::vector<std::string>>;

// The program's windows around a pick, as the command set uses them.
class RecordingScreen : public point_sources::PickScreen {
public:
    void Hide_Main_Window() override { calls.push_back("hide main"); }
    void Show_Main_Window() override { calls.push_back("show main"); }
    void Show_Pick_Prompt(const std::string& text) override { calls.push_back("prompt: " + text); }
    void Close_Pick_Prompt() override { calls.push_back("close prompt"); }
    // The calls in the order they came, the prompt with its text, so that a test can compare the
    // whole sequence at once.
    std::vector<std::string> calls;
};

// A point grid, an open workbook, an open drawing answered by scripted picks and the
// program's windows recorded.
class GridCommandTest : public ExcelTest {
protected:
    void SetUp() override
    {
        ExcelTest::SetUp();
        settings.Layer = "Points";
        settings.Ακρίβεια = 3;
        // Three columns for code, X and Y, and one row, which is the empty input row: the same
        // state that kDeleteAll leaves.
        grid.setCols(3);
        grid.setRows(1);
    }
    void TearDown() override
    {
        ExcelTest::TearDown();
    }
    cad::Application& cad() { return open.app(); }
    cad::Drawing& drawing() { return open.drawing(); }

    // Sets the row count to the rows given and writes their texts from column 1 on. The caller
    // gives the empty input row too, as the last one, because the commands treat the last row as
    // such. Colours, the current row and the header are not touched.
    void fill(const Rows& rows)
    {
        grid.setRows(static_cast<int>(rows.size()));
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                grid.setTextMatrix(int(r) + 1, int(c) + 1, QString::fromStdString(rows[r][c]));
    }
    // Reads back rows 1 … Rows, so the header row is left out. The width follows the grid's
    // present column count, which lets a comparison also catch a column that was added or lost.
    Rows contents() const
    {
        Rows rows;
        for (int r = 1; r <= grid.Rows(); ++r) {
            rows.emplace_back();
            for (int c = 1; c <= grid.Cols(); ++c)
                rows.back().push_back(grid.TextMatrix(r, c).toStdString());
        }
        return rows;
    }
    // Runs the command with the screen installed and every message answered by the
    // given answers (then cancelled); returns the messages shown.
    std::vector<messages::AssistantRequest> run(std::int16_t item, Answers answers = {})
    {
        acad.setPickScreen(&screen);
        // The answers hold for this one command only: the box goes when the function returns,
        // after its requests have been handed out by value.
        ScopedAssistant box(sink, std::move(answers));
        gridCommands.GridCommand(item, grid);
        return box.requests();
    }
    // Draws a point block through the command set itself, so it looks just like one the program
    // made. The block definition has to be there before the insertion, and the connection is
    // released so that the command under test attaches on its own. A failed ASSERT ends only this
    // helper, not the test that called it.
    void addPointBlock(double x, double y, const std::string& code)
    {
        ScopedAssistant silent(sink);
        ASSERT_TRUE(acad.ACAD_Connect(true));
        ASSERT_TRUE(acad.ACAD_Create_Point_Block());
        ASSERT_TRUE(acad.ACAD_Insert_Point_Block({x, y, code}));
        acad.ACAD_Release();
    }
    std::vector<const cad::BlockReference*> pointBlocks()
    {
        return open.entitiesOf<cad::BlockReference>(cad::EntityKind::BlockReference);
    }

    tabulon grid;
    OpenDrawing open;
    cad::ScriptedPicks& picks = open.picks;
    RecordingScreen screen;
    // Members are built in the order they are declared. This one takes the application out of
    // `open`, and gridCommands then binds to this one, so the three must stay in this order.
    ΕντολέςACAD::CommandSet acad{cad(), settings, sink};
    CommandSet gridCommands{excel, acad};
};

constexpr qint32 kShade = 0xE0E0E0;

}  // namespace

TEST_F(GridCommandTest, InsertAndDeleteMoveTextsAndKeepTheEmptyInputRow)
{
    fill({{"A", "1", "2"}, {"B", "3", "4"}, {"", "", ""}});
    // Only one cell of row 2 is shaded, so the checks after the insert can tell a copied colour
    // from a cell that kept the grid's own.
    grid.setCellBackColor(2, 2, kShade);
    grid.setRow(2);
    run(kInsertRow);
    EXPECT_EQ(contents(), (Rows{{"A", "1", "2"}, {"", "", ""}, {"B", "3", "4"}, {"", "", ""}}));
    EXPECT_EQ(grid.CellBackColor(2, 4), kShade);  // the new last row takes row 2's colours
    EXPECT_EQ(grid.CellBackColor(1, 4), grid.CellBackColor(1, 2));

    fill({{"A", "1", "2"}, {"B", "3", "4"}, {"", "", ""}});
    grid.setRow(2);
    run(kDeleteRow);
    EXPECT_EQ(contents(), (Rows{{"A", "1", "2"}, {"", "", ""}}));
    // B is gone and the input row has moved up into row 2. The current row stays 2, so the next
    // delete starts on the input row.
    EXPECT_EQ(grid.Row(), 2);

    // The empty input row is never deleted, and nothing is repainted then.
    const quint64 repaints = grid.RepaintCount();
    run(kDeleteRow);
    EXPECT_EQ(contents(), (Rows{{"A", "1", "2"}, {"", "", ""}}));
    EXPECT_EQ(grid.RepaintCount(), repaints);

    // Unlike kDeleteRow, this command empties the grid down to a single row and puts the current
    // cell back at its first column.
    run(kDeleteAll);
    EXPECT_EQ(contents(), (Rows{{"", "", ""}}));
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
}

TEST_F(GridCommandTest, TheHeaderRowCountsAsTheFirstRowAndNeverChanges)
{
    grid.setTextMatrix(0, 1, QStringLiteral("Κωδ"));
    fill({{"A", "1", "2"}, {"B", "3", "4"}, {"", "", ""}});
    grid.setRow(0);
    run(kInsertRow);
    EXPECT_EQ(contents(), (Rows{{"", "", ""}, {"A", "1", "2"}, {"B", "3", "4"}, {"", "", ""}}));
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Κωδ"));

    // Row 0 is taken as row 1 again, which is the empty row just inserted, so this delete undoes
    // the insert and the texts stand as before.
    grid.setRow(0);
    run(kDeleteRow);
    EXPECT_EQ(contents(), (Rows{{"A", "1", "2"}, {"B", "3", "4"}, {"", "", ""}}));
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Κωδ"));

    // On a grid of no rows or of one, delete does nothing.
    for (int rows : {0, 1}) {
        grid.setRows(rows);
        run(kDeleteRow);
        EXPECT_EQ(grid.Rows(), rows);
    }
}

TEST_F(GridCommandTest, NumberingStartsAtTheFirstCodeRoundedHalfToEven)
{
    struct Case {
        const char* first;
        std::vector<std::string> codes;
    };
    // Halves go to the even neighbour: 6.5 starts at 6, but 7.5 at 8. A first text that is not
    // read as a number (P1, 12,5 with a comma, inf) starts the codes at 1. The code in row 1 is
    // itself written over, so 7.5 becomes 8 there.
    const Case cases[] = {
        {"12", {"12", "13", "14"}},         {"P1", {"1", "2", "3"}},
        {"7.5", {"8", "9", "10"}},          {"6.5", {"6", "7", "8"}},
        {"12,5", {"1", "2", "3"}},          {"inf", {"1", "2", "3"}},
        {"32767", {"32767", "32768", "32769"}},  // past 16 bits
        {"-1", {"-1", "0", "1"}},
    };
    for (const Case& c : cases) {
        // Four rows with the input row last: the numbering runs over rows 1 to 3 and stops before
        // row 4.
        fill({{c.first, "1", "1"}, {"x", "2", "2"}, {"y", "3", "3"}, {"", "", ""}});
        run(kNumberCodes);
        const Rows rows = contents();
        EXPECT_EQ((std::vector<std::string>{rows[0][0], rows[1][0], rows[2][0]}), c.codes) << c.first;
        EXPECT_EQ(rows[3][0], "") << "the empty input row is not numbered";
    }
}

TEST_F(GridCommandTest, SeparatorsAndOtherItemsChangeNothing)
{
    fill({{"A", "1", "2"}, {"", "", ""}});
    const quint64 repaints = grid.RepaintCount();
    // 0 stands for no choice, 4, 6 and 9 are the separators, and 12 and -1 lie just outside the
    // menu. All of them fall through both switches without a message.
    for (std::int16_t item : {0, 4, 6, 9, 12, -1})
        EXPECT_TRUE(run(item).empty());
    EXPECT_EQ(contents(), (Rows{{"A", "1", "2"}, {"", "", ""}}));
    EXPECT_EQ(grid.RepaintCount(), repaints);
    EXPECT_TRUE(screen.calls.empty());
}

TEST_F(GridCommandTest, AGridThatRefusesIsReportedAndTheCommandEnds)
{
    // The grid is already at its largest, so one more row is refused. insertEmptyRows grows the
    // grid before it moves any text, so the refusal comes while the rows are still as they were.
    grid.setRows(tabulon::MaxCount);
    grid.setRow(5);
    const auto shown = run(kInsertRow);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].AssistantType, 7);
    // The report names the procedure that GridCommand passes to runReporting, not the inner
    // function where the failure arose.
    EXPECT_NE(shown[0].strLabels.find("GridCommand"), std::string::npos);
    EXPECT_EQ(grid.Rows(), tabulon::MaxCount);
}

TEST_F(GridCommandTest, ColorColumnShadesTheRowsThereAreWithOneRepaint)
{
    grid.setRows(1000);
    const quint64 repaints = grid.RepaintCount();
    ColorColumn(grid, 2, CellColour{kShade}, sink);
    // A thousand cells change, yet the RepaintBatch inside ColorColumn lets the grid repaint only
    // once, when the batch ends.
    EXPECT_EQ(grid.RepaintCount(), repaints + 1);
    for (int r : {1, 500, 1000})
        EXPECT_EQ(grid.CellBackColor(2, r), kShade) << r;
    // A cell that was never coloured reads as -1, the negative value that means the grid's own
    // colour.
    EXPECT_EQ(grid.CellBackColor(1, 1), -1);
    grid.setRows(1001);
    EXPECT_EQ(grid.CellBackColor(2, 1001), -1);  // rows added later keep the grid's colour
    // Outside a batch every per-cell look call repaints at once.
    const quint64 before = grid.RepaintCount();
    grid.setCellBackColor(3, 1, kShade);
    EXPECT_EQ(grid.RepaintCount(), before + 1);
}

TEST_F(GridCommandTest, PointsFromTheDrawingGoInAtTheCurrentRowInSelectionOrder)
{
    settings.Ακρίβεια = 2;
    drawing().modelSpace().addPoint({10.125, 20.135, 0});  // halves to even: 10.12, 20.14
    addPointBlock(1.005, 2, "Σ2");
    drawing().modelSpace().addPoint({-5.5, 7.25, 0});
    picks.addClicks({{10.125, 20.135, 0}, {1.005, 2, 0}, {-5.5, 7.25, 0}}, 0.01);
    fill({{"A", "1", "2"}, {"B", "3", "4"}, {"", "", ""}});
    // Cutting the grid to two columns comes after the fill, so the Y texts of A and B are dropped
    // here, before the command runs.
    grid.setCols(2);  // raised to 3
    grid.setRow(2);

    EXPECT_TRUE(run(kPointsFromDrawing).empty());
    // The three points take rows 2 to 4 and B moves from row 2 to row 5. Plain points come without
    // a code, and only the block brings its own. The third column is back for the new Y values,
    // but A and B have an empty one, since their texts went with the column. Whole values are
    // written without decimals: 1.005 at two decimals becomes 1.
    EXPECT_EQ(contents(), (Rows{{"A", "1", ""},
                                {"", "10.12", "20.14"},
                                {"Σ2", "1", "2"},
                                {"", "-5.5", "7.25"},
                                {"B", "3", ""},
                                {"", "", ""}}));
    // The windows come back in the reverse order: the prompt closes first, then the main window
    // shows.
    EXPECT_EQ(screen.calls,
              (std::vector<std::string>{"hide main",
                                        "prompt: Επιλέξτε σημεία (points, point blocks) στο AutoCAD και πατήστε Enter...",
                                        "close prompt", "show main"}));
    EXPECT_EQ(acad.ACAD_App(), nullptr) << "the connection is released";
}

TEST_F(GridCommandTest, PointsFromTheDrawingOnRowZeroAndOnAnEmptyGrid)
{
    drawing().modelSpace().addPoint({1, 2, 0});
    picks.addClicks({{1, 2, 0}});
    fill({{"A", "1", "2"}, {"", "", ""}});
    // The header counts as row 1, so the point goes in above A.
    grid.setRow(0);
    run(kPointsFromDrawing);
    EXPECT_EQ(contents(), (Rows{{"", "1", "2"}, {"A", "1", "2"}, {"", "", ""}}));

    picks.addClicks({{1, 2, 0}});
    // Clear leaves no rows at all. The insertion row is held to Rows + 1, here 1, whatever the
    // current row is, and the point becomes the only row, with no input row below it.
    grid.Clear();
    run(kPointsFromDrawing);
    EXPECT_EQ(contents(), (Rows{{"", "1", "2"}}));
}

TEST_F(GridCommandTest, ACancelledSelectionOrAttachChangesNothingAndGivesTheWindowsBack)
{
    fill({{"A", "1", "2"}, {"", "", ""}});
    // The attach succeeds here and only the selection is cancelled, so the windows are hidden and
    // must come back: four calls, although no point arrives.
    picks.addCancel();
    run(kPointsFromDrawing);
    EXPECT_EQ(contents(), (Rows{{"A", "1", "2"}, {"", "", ""}}));
    ASSERT_EQ(screen.calls.size(), 4u);
    EXPECT_EQ(screen.calls.back(), "show main");

    // No drawing open: the attach asks, "Άκυρο" ends the command before anything.
    screen.calls.clear();
    cad().shutDown();
    // The answer 1 is the position, counted from 0, of the second button, "Άκυρο".
    const auto shown = run(kPointsFromDrawing, {1});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].strButtons, "Ξανά|Άκυρο");
    // The windows are hidden only once the connection stands, so a refused attach leaves no call
    // behind.
    EXPECT_TRUE(screen.calls.empty());
    // Marking asks the same question and ends before it reads a row or touches a layer.
    EXPECT_EQ(run(kMarkPointsInDrawing, {1}).size(), 1u);
    EXPECT_EQ(contents(), (Rows{{"A", "1", "2"}, {"", "", ""}}));
}

TEST_F(GridCommandTest, MarkingSkipsRowsWithoutCoordinatesAndTellsOfRefusedOnes)
{
    {
        ScopedAssistant silent(sink);
        ASSERT_TRUE(acad.ACAD_Connect(true));
        // Another layer than the marking layer is made active first. Otherwise the check that the
        // active layer is given back would pass without anything being restored.
        acad.ACAD_Layer_Command("Οικόπεδα", 2);
        acad.ACAD_Release();
    }
    // Rows 1 and 2 are marked, the second without a code. Row 3 has no Y and is passed over
    // silently. Rows 4 and 5 have both texts, but "12,5" and "inf" are not accepted as numbers, so
    // they are refused: the first is named by its code D, the other by its row number. Row 6 is
    // the input row, which the loop does not reach.
    fill({{"Α&1", "1", "2"},
          {"", "3", "4"},
          {"C", "5", ""},
          {"D", "12,5", "6"},
          {"", "inf", "1"},
          {"", "", ""}});
    const auto shown = run(kMarkPointsInDrawing);

    const auto blocks = pointBlocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0]->insertionPoint().x, 1);
    EXPECT_EQ(blocks[0]->insertionPoint().y, 2);
    EXPECT_EQ(blocks[0]->getAttributes()[0]->textString(), "Α&1");
    EXPECT_EQ(blocks[1]->insertionPoint().x, 3);
    EXPECT_EQ(blocks[1]->getAttributes()[0]->textString(), "") << "an empty code stays empty";
    for (const auto* block : blocks)
        EXPECT_EQ(block->layer(), "Points");
    // The marking layer was active only during the command, and the scope guard has put the
    // earlier one back.
    EXPECT_EQ(drawing().activeLayer(), "Οικόπεδα");

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].AssistantType, 5);
    // Only the text before the first bar is compared, the part that lists the refused rows.
    EXPECT_EQ(shown[0].strLabels.substr(0, shown[0].strLabels.find('|')),
              "Τα σημεία D, στη γραμμή 5 δεν ραπορταρίστηκαν.");
}

TEST_F(GridCommandTest, PointsFromAndToTheWorkbook)
{
    active().setValue(2, 1, QStringLiteral("Σ1"));
    active().setValue(2, 2, 1.5);
    active().setValue(2, 3, 2.5);
    // The hook takes the place of the user: when the command asks for a selection, it selects the
    // cells filled above, the code, X and Y in row 2.
    excel.Shell_Hooks().showSelectionPrompt = [this](const std::string&) { active().select({2, 1, 2, 3}); };
    fill({{"A", "1", "2"}, {"", "", ""}});
    run(kPointsFromWorkbook);
    // The point lands above the empty input row, which stays last.
    EXPECT_EQ(contents(), (Rows{{"A", "1", "2"}, {"Σ1", "1.5", "2.5"}, {"", "", ""}}));

    useSheets({"Φύλλο1"});
    // The save dialog is modal, so the command does not return until it is closed. The clicks are
    // therefore queued before the command starts and run from the dialog's own event loop.
    QTimer::singleShot(0, &grid, [] {
        auto* dialog = dynamic_cast<ΕντολέςEXCEL::frmSavePoints*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->option2(0)->click();
        dialog->cmdOk()->click();
    });
    run(kSavePointsToWorkbook);
    EXPECT_EQ(text(1, 1), "A");
    EXPECT_EQ(text(2, 1), "Σ1");
    // The grid keeps the coordinates as texts, but the workbook must receive them as numbers.
    EXPECT_EQ(active().value(2, 2), workbook::CellValue(1.5));
    EXPECT_EQ(active().value(2, 3), workbook::CellValue(2.5));  // code, X and Y
}

TEST_F(GridCommandTest, ACancelledWorkbookAttachChangesNothing)
{
    // With no workbook adopted and the connection released, EXCEL_Connect has to ask, and both
    // commands stop there, before they touch the grid.
    app().adopt(nullptr);
    excel.EXCEL_Release();
    fill({{"A", "1", "2"}, {"", "", ""}});
    for (std::int16_t item : {kPointsFromWorkbook, kSavePointsToWorkbook}) {
        // As with the drawing, 1 picks the second button, "Άκυρο".
        const auto shown = run(item, {1});
        ASSERT_EQ(shown.size(), 1u) << item;
        EXPECT_EQ(shown[0].strButtons, "Ξανά|Άκυρο");
    }
    EXPECT_EQ(contents(), (Rows{{"A", "1", "2"}, {"", "", ""}}));
    if (app().visibleWindow())
        app().visibleWindow()->hide();
}

}  // namespace grid_commands_test
