// The coordinate grid: its rounding, lines and labels computed by hand, the options
// dialog driven by keys, and the grid drawn through the tools window's command.

#include "exchange/cad/tools/coordinate_grid.h"
#include "exchange/cad/tools/grid_options_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace coordinate_grid_test {

using namespace cad_tools;

namespace {

std::vector<std::string> texts(const std::vector<GridLabel>& labels)
{
    std::vector<std::string> out;
    for (const auto& l : labels)
        out.push_back(l.text);
    return out;
}

}  // namespace

TEST(CoordinateGrid, SquaresAtOneToTwoHundredRoundTheCornersToTheNearestNodes)
{
    const GridPlan grid = Plan_Grid(200, 1, {1013.4, 2007.9}, {1108.2, 2051.0});
    EXPECT_EQ(grid.step, 20);
    EXPECT_DOUBLE_EQ(grid.height, 0.6);
    EXPECT_EQ(grid.x1, 1020);
    EXPECT_EQ(grid.y1, 2000);
    EXPECT_EQ(grid.x2, 1100);
    EXPECT_EQ(grid.y2, 2060);
    ASSERT_EQ(grid.lines.size(), 9u);  // five vertical, four horizontal
    EXPECT_DOUBLE_EQ(grid.lines[0].from.x, 1020);
    EXPECT_DOUBLE_EQ(grid.lines[0].to.y, 2060);
    EXPECT_DOUBLE_EQ(grid.lines[5].from.y, 2000);
    EXPECT_DOUBLE_EQ(grid.lines[5].to.x, 1100);
    EXPECT_EQ(texts(grid.rowLabels), (std::vector<std::string>{"2000", "2020", "2040", "2060"}));
    EXPECT_EQ(texts(grid.columnLabels), (std::vector<std::string>{"1020", "1040", "1060", "1080", "1100"}));
    // Right-aligned, ending half a text height left of and below the edges.
    EXPECT_DOUBLE_EQ(grid.rowLabels[0].at.x, 1019.7);
    EXPECT_DOUBLE_EQ(grid.rowLabels[0].at.y, 1999.7);
    EXPECT_DOUBLE_EQ(grid.columnLabels[0].at.x, 1020.3);
    EXPECT_DOUBLE_EQ(grid.columnLabels[0].at.y, 1999.7);
    EXPECT_EQ(Grid_Entity_Count(200, 1, {1013.4, 2007.9}, {1108.2, 2051.0}), 9 + 4 + 5);
}

TEST(CoordinateGrid, HalvesGoToTheEvenNodeAndNegativeLabelsKeepTheirSign)
{
    EXPECT_EQ(Round_To_Step(1010, 20), 1000);
    EXPECT_EQ(Round_To_Step(1030, 20), 1040);
    EXPECT_EQ(Round_To_Step(-210, 20), -200);
    const GridPlan grid = Plan_Grid(200, 1, {-5, -200}, {5, -190});
    EXPECT_EQ(texts(grid.rowLabels), (std::vector<std::string>{"-200"}));
    EXPECT_EQ(texts(grid.columnLabels), (std::vector<std::string>{"0"}));
}

TEST(CoordinateGrid, CrossesDrawTheBorderInnerCrossesAndEdgeTicks)
{
    struct Case {
        GridPoint upperRight;
        std::size_t lines;  // border + crosses + ticks
    };
    const Case cases[] = {
        {{60, 60}, 4 + 2 * 4 + 2 * 2 + 2 * 2},  // 3 × 3 steps: 2 × 2 inner nodes
        {{20, 60}, 4 + 0 + 2 * 2 + 0},          // one step wide: ticks on the left and right only
        {{20, 20}, 4},                          // one step both ways: the border alone
    };
    for (const Case& c : cases) {
        const GridPlan grid = Plan_Grid(200, 2, {0, 0}, c.upperRight);
        EXPECT_EQ(grid.lines.size(), c.lines) << c.upperRight.x << "," << c.upperRight.y;
        EXPECT_EQ(Grid_Entity_Count(200, 2, {0, 0}, c.upperRight),
                  std::int64_t(c.lines + grid.rowLabels.size() + grid.columnLabels.size()));
    }
    // A cross arm reaches half the cross size (2 at 1 : 200) from its node.
    const GridPlan grid = Plan_Grid(200, 2, {0, 0}, {60, 60});
    EXPECT_DOUBLE_EQ(grid.lines[4].from.x, 19);
    EXPECT_DOUBLE_EQ(grid.lines[4].to.x, 21);
    EXPECT_DOUBLE_EQ(grid.lines[4].from.y, 20);
}

TEST(CoordinateGrid, AHugeGridIsCountedWithoutBeingBuilt)
{
    // 1 : 100 over 100 km × 100 km: ten thousand steps each way.
    EXPECT_EQ(Grid_Entity_Count(100, 1, {0, 0}, {100000, 100000}), 4 * 10001);
    EXPECT_GT(Grid_Entity_Count(100, 2, {0, 0}, {100000, 100000}), 100000000);
}

TEST(GridOptionsDialog, StartsAtOneToTwoHundredAndAnswersByItsKeys)
{
    {
        GridOptionsDialog dialog;
        EXPECT_EQ(dialog.objectName(), "frmAutoCAD_Grid_Options");
        EXPECT_EQ(dialog.Κλίμακα(), 200);
        EXPECT_EQ(dialog.findChild<QLabel*>("lblStep")->text(), " 20 m");
        auto* scale = dialog.findChild<QComboBox*>("cmbScale");
        scale->setCurrentIndex(5);
        EXPECT_EQ(dialog.Κλίμακα(), 5000);
        EXPECT_EQ(dialog.findChild<QLabel*>("lblStep")->text(), " 500 m");
        scale->setCurrentIndex(0);
        EXPECT_EQ(dialog.Κλίμακα(), 100);
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(dialog.Grid_Style(), 0);
    }
    {
        GridOptionsDialog dialog;
        dialog.show();
        dialog.findChild<QRadioButton*>("optStyle(1)")->setChecked(true);
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_EQ(dialog.Grid_Style(), 2);
    }
    {
        GridOptionsDialog dialog;
        dialog.show();
        dialog.close();  // the close box draws nothing
        EXPECT_EQ(dialog.Grid_Style(), 0);
    }
}

}  // namespace coordinate_grid_test
