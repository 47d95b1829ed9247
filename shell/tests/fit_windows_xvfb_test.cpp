// The fit windows in the real main window on an X server (ctest runs this suite under
// xvfb-run with the xcb platform; elsewhere it is skipped): menu items 22, 23, 24 and
// 26 open their windows in the workspace, and each computes the points typed into it.

#include "fits/tests/fit_test_support.h"
#include "workbench/window_names.h"
#include "shell/main_window.h"
#include "shell_test_support.h"
#include "workbench/computation_window.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

namespace {

class FitWindowsOnX11 : public ProgramWindowsOnX11 {};

// Each case takes the user's whole path: menu command, typing, "calc", reading the first output
// line, "ok". The next case starts only when the workspace is empty again, so the active
// sub-window is the one just opened.
TEST_F(FitWindowsOnX11, MenuItemsOpenTheFitWindowsWhichCompute)
{
    ASSERT_TRUE(showMain());
    workbench.programSettings().AddPrecision = 1;
    // Both settings are fixed before the first window opens, so the expected lines do not rest on
    // values left by the settings store.
    workbench.programSettings().CriticalAngle = 10;

    struct Case {
        int item;
        const char* name;
        std::vector<Points> sets;  // one per grid
        QString firstLine;
    };
    // The first case can be checked by hand: the means are x = 1050 and y = 517.50, the slope is
    // 2448.6 / 7000 = 0.3498, and 517.50 - 0.3498 * 1050 gives 150.21.
    const Case cases[] = {
        {22, "frmΣυν_Ευθεία",
         {{{"1", "1000.00", "500.02"}, {"2", "1020.00", "507.01"}, {"3", "1040.00", "513.97"},
           {"4", "1060.00", "521.01"}, {"5", "1080.00", "528.00"}, {"6", "1100.00", "534.99"}}},
         "y = 0.3498x + 150.21"},
        {23, "frmΣυν_Παράλ",
         {{{"1", "1000.00", "500.00"}, {"2", "1030.00", "510.52"}, {"3", "1060.00", "521.04"},
           {"4", "1090.00", "531.50"}},
          {{"5", "1003.00", "509.52"}, {"6", "1033.00", "520.02"}, {"7", "1063.00", "530.53"},
           {"8", "1093.00", "541.02"}, {"9", "1121.00", "550.83"}}},
         "y = 0.35006695x + 149.95"},
        {24, "frmΣυν_Κάθετες",
         {{{"1", "2001.71", "3001.03"}, {"2", "2005.57", "3003.35"}, {"3", "2009.43", "3005.66"},
           {"4", "2013.20", "3007.93"}},
          {{"5", "1999.08", "3001.54"}, {"6", "1996.97", "3005.06"}, {"7", "1995.00", "3008.31"}}},
         "y = 0.60086108x + 1798.28"},
        {26, "frmΣυν_Κύκλος",
         {{{"1", "1502.35", "2514.81"}, {"2", "1513.85", "2505.74"}, {"3", "1512.14", "2491.18"},
           {"4", "1497.65", "2485.19"}, {"5", "1485.73", "2495.36"}, {"6", "1488.60", "2509.74"}}},
         "x= 1499.999 , y= 2499.996"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main->m_Menus_Click(c.item);
        QMdiSubWindow* sub = main->workspace()->activeSubWindow();
        ASSERT_NE(sub, nullptr);
        auto* window = qobject_cast<ComputationWindow*>(sub->widget());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->objectName(), QString::fromUtf8(c.name));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Set i goes into the grid named Grid(i), so the order of the sets matters; the cases with
        // two sets fill Grid(0) and Grid(1).
        for (std::size_t i = 0; i < c.sets.size(); ++i)
            typePoints(*window->findChild<tabulon*>(QStringLiteral("Grid(%1)").arg(i)), c.sets[i]);
        press(*window, "calc");
        EXPECT_EQ(lines(window->txtOutput(0)).value(0), c.firstLine);
        EXPECT_TRUE(window->txtOutput(0)->isVisible());
        window->Toolbar1_ButtonClick(QStringLiteral("ok"));
        // Closing may finish only in the event loop, hence the retrying check.
        QTRY_VERIFY(main->workspace()->subWindowList().isEmpty());
    }
}

}  // namespace
