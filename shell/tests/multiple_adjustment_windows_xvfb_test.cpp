// The multiple intersection and resection windows in the real main window on an X
// server (ctest runs this suite under xvfb-run with the xcb platform; elsewhere it is
// skipped): menu items 28 and 29 and the angle-resection toolbar button open their
// windows in the workspace, and each computes M as typed.

#include "networks/multiple_intersection_window.h"
#include "networks/multiple_resection_window.h"
#include "networks/tests/point_adjustment_support.h"
#include "shell_test_support.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Fixture for tests that start a command in the shown main window and then use the window it
// opened.
class MultipleAdjustmentWindowsOnX11 : public ProgramWindowsOnX11 {
protected:
    void SetUp() override
    {
        ProgramWindowsOnX11::SetUp();
        // A skip or a fatal failure in the base SetUp leaves only that function, so without this
        // return the rest would run with no main window.
        if (!setUpGoesOn())
            return;
        ASSERT_TRUE(showMain());
        // Set before a test runs a command, so the angles typed and the coordinates compared below
        // belong to these two settings.
        workbench.programSettings().AngleUnit = 2;
        workbench.programSettings().AddPrecision = 1;
    }

    // The window the last command opened in the workspace.
    template <typename Window>
    Window* opened()
    {
        // Relies on the command having activated its new subwindow. Null comes back when none is
        // active or when it holds another type, so callers must assert before use.
        QMdiSubWindow* sub = main->workspace()->activeSubWindow();
        if (!sub)
            return nullptr;
        auto* window = qobject_cast<Window*>(sub->widget());
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        }
        return window;
    }
};

const std::vector<QStringList> kKnown{
    {"Τ1", "476380.125", "4204612.480"},
    {"Τ2", "476655.902", "4204597.315"},
    {"Τ3", "476690.430", "4204355.208"},
    {"Τ4", "476402.777", "4204340.664"},
};

// Takes the rows by copy, so kKnown stays as it is for the other tests. It stops at the shorter
// list, and a row without a value keeps its cells: row 0 with "180.974" becomes Τ1, its two
// coordinates and 180.974.
std::vector<QStringList> withColumn(std::vector<QStringList> rows, const QStringList& values)
{
    for (std::size_t i = 0; i < rows.size() && i < static_cast<std::size_t>(values.size()); ++i)
        rows[i] << values[static_cast<int>(i)];
    return rows;
}

TEST_F(MultipleAdjustmentWindowsOnX11, ItemTwentyNineOpensTheResectionByDistances)
{
    main->m_Menus_Click(29);
    auto* window = opened<MultipleResectionWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "frmΣυνορθώσειςΟπισθ");
    EXPECT_EQ(window->mode(), MultipleResectionWindow::ByDistances);
    // Four distances for two unknowns, so M fits them closely but not exactly: from the expected
    // M, Τ1 lies 132.223 and 123.562 away, about 180.971 against the 180.974 typed.
    typeRows(*window->Grid(), withColumn(kKnown, {"180.974", "179.877", "222.697", "184.345"}));
    press(*window, "calc");
    EXPECT_EQ(window->txtOutput(0)->toPlainText(), "x= 476512.348\ny= 4204488.918");
}

TEST_F(MultipleAdjustmentWindowsOnX11, AngleButtonOpensTheResectionByAngles)
{
    QToolBar* band = main->Toolbar(1);
    ASSERT_NE(band, nullptr);
    QAction* byAngles = nullptr;
    for (QAction* action : band->actions())
        if (action->toolTip() == QStringLiteral("Πολλαπλή Οπισθοτομία με Γωνίες"))
            byAngles = action;
    ASSERT_NE(byAngles, nullptr);
    // The click goes to the button's widget, so the toolbar's own path is tested and not just the
    // action.
    QTest::mouseClick(band->widgetForAction(byAngles), Qt::LeftButton);
    auto* window = opened<MultipleResectionWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->mode(), MultipleResectionWindow::ByAngles);
    EXPECT_EQ(window->subWindow()->windowTitle(), "Πολλαπλή Γωνιακή Οπισθοτομία");
    // An angle stands in the row of its first point and runs to the next one, so the fifth point
    // has none. From M, the directions to Τ1 and Τ2 differ by about 99.88 degrees, which is 110.98
    // gon.
    auto rows = withColumn(kKnown, {"110.9837", "82.1729", "99.5184", "53.8109"});
    rows.push_back({"Τ5", "476300.512", "4204470.003"});
    typeRows(*window->Grid(), rows);
    press(*window, "calc");
    EXPECT_EQ(window->txtOutput(0)->toPlainText(), "x= 476512.3471\ny= 4204488.9212");
}

TEST_F(MultipleAdjustmentWindowsOnX11, ItemTwentyEightOpensTheIntersection)
{
    main->m_Menus_Click(28);
    auto* window = opened<MultipleIntersectionWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "frmΣυνορθώσειςΕμπροσθ");
    typeRows(*window->Grid(0), {{"Τ1", "476420.310", "4204520.872"},
                                {"Τ2", "476395.604", "4204905.117"},
                                {"Τ3", "476810.295", "4204980.663"}});
    std::vector<QStringList> angles;
    // Two angles at each known point, one on either side of the sight to M: at Τ1, 5.4937 is
    // between M and Τ3, and 43.3758 between Τ2 and M.
    for (const char* angle : {"5.4937", "43.3758", "55.0891", "52.2965", "38.5807", "5.166"})
        angles.push_back({QString(), angle});
    typeRows(*window->Grid(1), angles);
    press(*window, "calc");
    EXPECT_EQ(window->txtOutput(0)->toPlainText(), "x= 476589.996\ny= 4204760.0022");
}

}  // namespace
