// The levelling network and traverse windows in the real main window on an X server
// (ctest runs this suite under xvfb-run with the xcb platform; elsewhere it is
// skipped): menu items 31 and 32 open them, the question for the number of vertices is
// answered, the values typed, and "calc" shows the results.

#include "core/messages.h"
#include "core/program_settings.h"
#include "grid/tabulon.h"
#include "networks/levelling_window.h"
#include "networks/traverse_window.h"
#include "workbench/window_names.h"
#include "shell/main_window.h"
#include "shell/program_windows.h"
#include "shell_test_support.h"
#include "testing/scripted_messages.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QToolBar>

namespace {

using Answers = std::vector<messages::AssistantResult>;

// Fixture that opens a network window by its menu item and fills its grids key by key.
class NetworkWindowsOnX11 : public ProgramWindowsOnX11 {
protected:
    void SetUp() override
    {
        ProgramWindowsOnX11::SetUp();
        if (!setUpGoesOn())
            return;
        ASSERT_TRUE(showMain());
        workbench.programSettings().AddPrecision = 1;
    }

    // Opens the menu item's window, answering its question for the count.
    template <typename Window>
    Window* openFromMenu(int item, const std::string& count)
    {
        // The answer must be queued before the click, because the question comes while the command
        // runs. This assistant ends with the function, so later messages need one of their own.
        messages::ScopedAssistant user(workbench.messages(), Answers{count});
        main->m_Menus_Click(item);
        const QList<QMdiSubWindow*> subs = main->workspace()->subWindowList();
        // Just one subwindow may be open, so call this with an empty workspace. The request count
        // is tested before the first request is read.
        if (subs.size() != 1 || user.requests().size() != 1 || user.requests()[0].strInputBox != "1|0|1")
            return nullptr;
        auto* window = qobject_cast<Window*>(subs.front()->widget());
        return window && QTest::qWaitForWindowExposed(window) ? window : nullptr;
    }

    // Types into a cell as the user does: the first key opens the editor.
    static void typeCell(tabulon& grid, int row, int col, const QString& text)
    {
        // The keys act on the current cell, so focus, row and column come first. The text must not
        // be empty, since its first character is what opens the editor that the final Return goes
        // to.
        grid.setFocus();
        grid.setRow(row);
        grid.setCol(col);
        for (int i = 0; i < text.size(); ++i) {
            // For "36" the grid gets the 3 and the editor gets the 6.
            QWidget* target = i == 0 ? static_cast<QWidget*>(&grid)
                                     : grid.findChild<QLineEdit*>(QStringLiteral("txtEdit"));
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(text[i]), Qt::NoModifier);
        }
        QTest::keyClick(grid.findChild<QLineEdit*>(QStringLiteral("txtEdit")), Qt::Key_Return);
    }
    static void pressCalc(const ComputationWindow& window)
    {
        QAction* calc = window.Toolbar1()->findChild<QAction*>(QStringLiteral("calc"));
        QTest::mouseClick(window.Toolbar1()->widgetForAction(calc), Qt::LeftButton);
    }

};

TEST_F(NetworkWindowsOnX11, MenuItemThirtyOneAdjustsALevellingNetwork)
{
    LevellingWindow* window = openFromMenu<LevellingWindow>(31, "4");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "frmΧωροσταθμικό");
    // Four points make 4 * 3 / 2 = 6 pairs, one row for each height difference.
    EXPECT_EQ(window->Grid()->Rows(), 6);
    tabulon& points = *window->GridRep();
    typeCell(points, 1, 2, "437.596");
    points.setRow(1);
    points.setCol(3);
    // Space goes to the grid itself, with row 1, column 3 as the current cell, and not to an
    // editor.
    QTest::keyClick(&points, Qt::Key_Space);
    // The pairs run 1-2, 1-3, 1-4, 2-3, 2-4, 3-4. They nearly agree: 15.881 - 10.509 = 5.372
    // against the 5.360 typed for 2-3.
    const char* typed[][2] = {{"10.509", "36"}, {"15.881", "144"}, {"7.348", "9"},
                              {"5.360", "16"}, {"-3.167", "16"}, {"-8.523", "25"}};
    for (int r = 1; r <= 6; ++r) {
        typeCell(*window->Grid(), r, 2, typed[r - 1][0]);
        typeCell(*window->Grid(), r, 3, typed[r - 1][1]);
    }
    // Created after the typing, so it records just what the calculation asks or reports, which
    // must be nothing.
    messages::ScopedAssistant none(workbench.messages());
    pressCalc(*window);
    EXPECT_TRUE(none.requests().empty());
    // Point 4 directly from point 1 would be 437.596 + 7.348 = 444.944; the adjustment moves it by
    // 0.4 mm.
    EXPECT_EQ(points.TextMatrix(4, 2), "444.9436");
    EXPECT_EQ(window->txtOutput(0)->toPlainText(), "σ : 0.0007");
    EXPECT_TRUE(window->txtOutput(0)->isVisible());
}

TEST_F(NetworkWindowsOnX11, MenuItemThirtyTwoAdjustsATraverse)
{
    TraverseWindow* window = openFromMenu<TraverseWindow>(32, "1");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "frmΌδευση");
    const char* known[][3] = {{"A", "1000", "1000"}, {"B", "1100", "1000"}, {"C", "1300", "1000"},
                              {"D", "1299.997", "1200"}};
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c)
            typeCell(*window->Grid(0), r, c, known[r - 1][c - 1]);
    // One vertex between B and C needs three angles, at B, at the vertex and at C, and two sides.
    const char* angles[] = {"170.4833", "259.0334", "70.4843"};
    for (int r = 1; r <= 3; ++r)
        typeCell(*window->Grid(1), r, 2, angles[r - 1]);
    for (int r = 1; r <= 2; ++r)
        typeCell(*window->Grid(2), r, 2, "111.803");
    messages::ScopedAssistant none(workbench.messages());
    pressCalc(*window);
    EXPECT_TRUE(none.requests().empty());
    // In gon, the direction from A to B is 100, and 100 + 500.0010 - 600 leaves 0.0010 for C to D.
    // The coordinates give about -0.0010, so the misclosure is about -0.0020 gon, or -20 cc.
    EXPECT_EQ(window->txtOutput(0)->toPlainText(), "Wβ  : -20 cc");
    // The vertex lies about 100 and 50 from B, as 111.803 squared is nearly 100 squared plus 50
    // squared. The last millimetre comes from the adjustment.
    EXPECT_EQ(window->Grid(3)->TextMatrix(2, 2), "1200");
    EXPECT_EQ(window->Grid(3)->TextMatrix(2, 3), "1049.999");
}

TEST_F(NetworkWindowsOnX11, NoVerticesClosesTheWindowOnceTheCommandHasReturned)
{
    for (int item : {31, 32}) {
        messages::ScopedAssistant user(workbench.messages(), Answers{std::string("0")});
        main->m_Menus_Click(item);
        ASSERT_EQ(user.requests().size(), 1u) << item;
        // The window may still be there when the click returns, so the check is repeated while
        // events are processed. It also leaves the workspace empty for the next item.
        QTRY_VERIFY(main->workspace()->subWindowList().isEmpty());
    }
}

}  // namespace
