// The result menus' handlers on the embedded workbook and drawing, with scripted
// answers.

#include "exchange/results/result_menus.h"

#include "core/messages.h"
#include "core/popup_point.h"
#include "core/program_settings.h"
#include "exchange/cad/acad_commands.h"
#include "exchange/cad/tests/open_drawing.h"
#include "exchange/spreadsheet/tests/excel_fixture.h"
#include "platform/cad/drawing_application.h"
#include "platform/cad/entities.h"
#include "platform/cad/pick_source.h"
#include "testing/scripted_messages.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace result_menus_test {

using namespace result_menus;
using messages::ScopedAssistant;
using messages::ScopedInputBox;
using workbook::CellValue;

namespace {

// Runs the handlers against two live documents: ExcelTest supplies the settings, the message sink
// and the workbook side, and this class adds a drawing. Tests script the answers with Scoped
// objects on the shared sink, call a handler, then inspect the sheet or the model space directly.
class ResultMenusTest : public ExcelTest {
protected:
    void SetUp() override
    {
        ExcelTest::SetUp();
        // These two values feed the expectations below. Marked points must land on the layer
        // "Points", whose name also shows up in the question's text, and AddPrecision = 1 is added
        // to a line's own decimals, giving 1 + 7 = 8 for the slope and 1 + 2 = 3 for the
        // intercept.
        settings.Layer = "Points";
        settings.AddPrecision = 1;
    }
    cad::Drawing& drawing() { return open.drawing(); }
    template <class T>
    std::vector<const T*> entitiesOf(cad::EntityKind kind)
    {
        return open.entitiesOf<T>(kind);
    }
    // Makes a layer current the way a user's drawing would have it, then releases, so that a
    // handler starts detached and a later null ACAD_App() shows that the handler itself let go.
    // The assertion leaves this helper alone: a test calling it carries on after a failed
    // connection.
    void useLayer(const std::string& name)
    {
        ScopedAssistant silent(sink);
        ASSERT_TRUE(acad.ACAD_Connect(true));
        acad.ACAD_Layer_Command(name, 2);
        acad.ACAD_Release();
    }

    // Must stay declared before acad, which is built from open.app(); members are constructed in
    // declaration order.
    OpenDrawing open;
    ΕντολέςACAD::CommandSet acad{open.app(), settings, sink};

    Documents documents() { return {excel, acad}; }
};

}  // namespace

// Both cases are needed to pin the rounding. With 0 decimals, 2.5 must give 2, which rules out
// rounding halves up, and 3.5 must give 4, which rules out cutting the fraction off.
TEST_F(ResultMenusTest, SavingAPointInsertsACodedRowRoundedHalfToEven)
{
    struct Case {
        double x;
        double expected;
    };
    for (const Case c : {Case{2.5, 2}, Case{3.5, 4}}) {
        ScopedAssistant box(sink, {std::string("P")});
        mnuPoint_Place_Click(documents(), PopUpPointData{c.x, 1.25, 0}, 0);
        ASSERT_EQ(box.requests().size(), 1u);
        EXPECT_EQ(box.requests()[0].strButtons, "Ok|Ακύρωση");
        EXPECT_EQ(box.requests()[0].strLabels, "Κωδικός σημείου");
        // Row 1 is read in both passes because the new row goes in at the active cell's row, which
        // stays 1, and pushes the earlier row down.
        EXPECT_EQ(active().value(1, 2), CellValue(c.expected)) << c.x;
    }
    // The second "P" went in above the first, under a code of its own.
    EXPECT_EQ(text(1, 1), "P0");
    EXPECT_EQ(text(2, 1), "P");

    // An empty code writes nothing.
    ScopedAssistant cancelled(sink, {std::string()});
    mnuPoint_Place_Click(documents(), PopUpPointData{1, 2, 3}, 0);
    EXPECT_EQ(active().usedRows(), 2);
}

// The line {0.123456789012, 10.123456, 1, 2} goes into one row: the code in column 1, then the
// slope to 8 decimals and the intercept to 3, so 10.123456 is stored as 10.123.
TEST_F(ResultMenusTest, SavingALineRoundsTheSlopeAndTheIntercept)
{
    ScopedInputBox code(sink, {std::string("E1")});
    mnuLine_Click(documents(), PopUpLineData{0.123456789012, 10.123456, 1, 2}, 0);
    ASSERT_EQ(code.requests().size(), 1u);
    EXPECT_EQ(code.requests()[0].prompt, "Κωδικός ευθείας :");
    EXPECT_EQ(code.requests()[0].title, "EXCEL - Αποθήκευση Ευθείας");
    EXPECT_EQ(code.requests()[0].defaultText, "1");
    EXPECT_EQ(text(1, 1), "E1");
    EXPECT_EQ(active().value(1, 2), CellValue(0.12345679));  // 1 + 7 decimals
    EXPECT_EQ(active().value(1, 3), CellValue(10.123));      // 1 + 2 decimals
    EXPECT_EQ(active().value(1, 4), CellValue(1.0));

    // A cancelled code does not even attach.
    ScopedInputBox cancel(sink, {std::nullopt});
    mnuLine_Click(documents(), PopUpLineData{1, 2, 0, 2}, 0);
    EXPECT_EQ(active().usedRows(), 1);
}

// Three runs share one drawing, so the counts build up: two texts from the first, one block from
// the second, nothing from the third. "Οικόπεδα" has to be current again after each of them.
TEST_F(ResultMenusTest, MarkingAPointUsesThePointLayerAndGivesTheLayerBack)
{
    useLayer("Οικόπεδα");
    // The second way: code and coordinates as texts on the point-marking layer.
    {
        ScopedInputBox code(sink, {std::string("Σ1")});
        // Answers are zero-based button positions, so 1 presses the button labelled "2" and the 0
        // further down presses "1".
        ScopedAssistant way(sink, Answers{1});
        mnuPoint_Place_Click(documents(), PopUpPointData{100.125, 200, 2}, 1);
        ASSERT_EQ(code.requests().size(), 1u);
        EXPECT_EQ(code.requests()[0].title, "AutoCAD - Ραπορτάρισμα σημείου");
        ASSERT_EQ(way.requests().size(), 1u);
        EXPECT_EQ(way.requests()[0].strButtons, "1|2");
        EXPECT_NE(way.requests()[0].strLabels.find("     1. Στο layer Points ως point blocks"), std::string::npos);
    }
    const auto texts = entitiesOf<cad::TextEntity>(cad::EntityKind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->textString(), "Σ1");
    // 100.125 lies exactly halfway at two decimals and goes to the even digit, 100.12, while 200
    // is written without trailing zeros.
    EXPECT_EQ(texts[1]->textString(), "100.12, 200");
    for (const auto* t : texts)
        EXPECT_EQ(t->layer(), "Points");
    EXPECT_EQ(drawing().activeLayer(), "Οικόπεδα");
    EXPECT_EQ(acad.ACAD_App(), nullptr);

    // The first way: a point block carrying the code.
    {
        ScopedInputBox code(sink, {std::string("Σ2")});
        ScopedAssistant way(sink, Answers{0});
        mnuPoint_Place_Click(documents(), PopUpPointData{5, 6, 2}, 1);
    }
    const auto blocks = entitiesOf<cad::BlockReference>(cad::EntityKind::BlockReference);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0]->getAttributes()[0]->textString(), "Σ2");
    EXPECT_EQ(blocks[0]->layer(), "Points");
    EXPECT_EQ(drawing().activeLayer(), "Οικόπεδα");

    // A cancelled code marks nothing and gives the layer back.
    const auto before = drawing().modelSpace().count();
    {
        ScopedInputBox cancel(sink, {std::nullopt});
        ScopedAssistant none(sink);
        mnuPoint_Place_Click(documents(), PopUpPointData{7, 8, 2}, 1);
        // The code is asked for before the way of marking, so cancelling it must leave the second
        // question unasked.
        EXPECT_TRUE(none.requests().empty());
    }
    EXPECT_EQ(drawing().modelSpace().count(), before);
    EXPECT_EQ(drawing().activeLayer(), "Οικόπεδα");
    EXPECT_EQ(acad.ACAD_App(), nullptr);
}

// The same line is sent twice, cancelled first, so the empty model space is checked before
// anything has been drawn. The second run must then produce a single xline and no text.
TEST_F(ResultMenusTest, DrawingALineAsksAboutItsEquationFirst)
{
    const PopUpValue PopUp_Point = PopUpLineData{0.5, 3, 0, 2};
    {
        ScopedAssistant cancel(sink, Answers{2});  // "Άκυρο": nothing drawn, nothing attached
        mnuLine_Click(documents(), PopUp_Point, 1);
        EXPECT_EQ(cancel.requests()[0].strButtons, "Ναι|Όχι|Άκυρο");
    }
    EXPECT_EQ(drawing().modelSpace().count(), 0);
    EXPECT_EQ(acad.ACAD_App(), nullptr);
    {
        ScopedAssistant no(sink, Answers{1});  // "Όχι": the line without its equation
        mnuLine_Click(documents(), PopUp_Point, 1);
    }
    const auto xlines = entitiesOf<cad::XlineEntity>(cad::EntityKind::Xline);
    ASSERT_EQ(xlines.size(), 1u);
    EXPECT_TRUE(entitiesOf<cad::TextEntity>(cad::EntityKind::Text).empty());
    // y = 0.5·x + 3: through (0, 3) with slope 0.5.
    EXPECT_NEAR(xlines[0]->basePoint().x, 0, 1e-9);
    EXPECT_NEAR(xlines[0]->basePoint().y, 3, 1e-9);
    // The ratio is compared rather than the components, since a direction vector of another length
    // or the opposite sense describes the same line.
    EXPECT_NEAR(xlines[0]->directionVector().y / xlines[0]->directionVector().x, 0.5, 1e-9);
}

// Exact comparison is deliberate: the centre and radius must arrive as given, with no rounding on
// the way.
TEST_F(ResultMenusTest, DrawingACircle)
{
    mnuDraw_Circle_Click(documents(), PopUpCircleData{1, 2, 3});
    const auto circles = entitiesOf<cad::CircleEntity>(cad::EntityKind::Circle);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0]->center().x, 1);
    EXPECT_EQ(circles[0]->center().y, 2);
    EXPECT_EQ(circles[0]->radius(), 3);
    EXPECT_EQ(circles[0]->color(), 0);
}

// Neither scope has answers scripted; they are there to record requests, so a handler that asked
// before checking its input would show up in the lists. The calls cover a wrong form for each
// handler and the index 2 for a point.
TEST_F(ResultMenusTest, AHandlerGivenAnotherFormOrIndexDoesNothing)
{
    ScopedAssistant box(sink);
    ScopedInputBox input(sink);
    const PopUpValue circle = PopUpCircleData{1, 2, 3};
    mnuPoint_Place_Click(documents(), circle, 0);
    mnuLine_Click(documents(), circle, 1);
    const PopUpValue point = PopUpPointData{1, 2, 3};
    mnuPoint_Place_Click(documents(), point, 2);
    mnuDraw_Circle_Click(documents(), point);
    EXPECT_TRUE(box.requests().empty());
    EXPECT_TRUE(input.requests().empty());
    EXPECT_EQ(drawing().modelSpace().count(), 0);
}

}  // namespace result_menus_test
