// The computation windows in the real main window on an X server (ctest runs this
// suite under xvfb-run with the xcb platform; elsewhere it is skipped): a menu item
// opens its window in the workspace, and the window computes as typed.

#include "controls/textbox/morvexbox.h"
#include "core/point_sources.h"
#include "core/program_settings.h"
#include "grid/tabulon.h"
#include "workbench/window_names.h"
#include "platform/cad/drawing_window.h"
#include "shell/embedded_applications.h"
#include "shell/main_window.h"
#include "shell/pick_screen.h"
#include "shell/prompt_window.h"
#include "shell/program_windows.h"
#include "shell_test_support.h"
#include "workbench/caption_label.h"
#include "surveying/city_block_window.h"
#include "workbench/computation_window.h"
#include "workbench/result_offer.h"
#include "surveying/forward_intersection_window.h"
#include "surveying/intersection_points_window.h"
#include "surveying/resection_window.h"
#include "testing/scripted_messages.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

#include <functional>

namespace {

// Adds to the shared set-up a way to see what a window hands to the result menu, while the menu
// itself still pops up.
class ComputationWindowsOnX11 : public ProgramWindowsOnX11 {
protected:
    // Runs the action and returns the result that the main window's result menu was
    // popped up with (empty when none was).
    PopUpValue resultOfferedBy(const std::function<void()>& action)
    {
        // The handler is copied and put back at the end, because the one set below refers to
        // locals of this call and must not stay behind.
        const mnΠεριβάλλον::ResultMenus shown = workbench.resultMenus();
        PopUpValue handed;
        workbench.resultMenus() = [&](mnΠεριβάλλον::ResultMenu menu, const PopUpValue& PopUp_Point, const QPoint& at) {
            // Kept before the menu is shown, then passed on, so the caller can look at both the
            // value and the real menu.
            handed = PopUp_Point;
            shown(menu, PopUp_Point, at);
        };
        action();
        workbench.resultMenus() = shown;
        return handed;
    }
};

TEST_F(ComputationWindowsOnX11, MenuItemFifteenOpensTheFirstProblemWhichComputes)
{
    ASSERT_TRUE(showMain());
    // With unit 2 a full circle is 400, so the 50 typed below is 45 degrees. It is set before the
    // calculation, as the result depends on it.
    workbench.programSettings().AngleUnit = 2;
    workbench.programSettings().AddPrecision = 1;

    main->m_Menus_Click(15);
    const QList<QMdiSubWindow*> subs = main->workspace()->subWindowList();
    ASSERT_EQ(subs.size(), 1);
    QMdiSubWindow* sub = subs.front();
    auto* window = qobject_cast<ComputationWindow*>(sub->widget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "frmΑΘεμ");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);

    const char* typed[] = {"1000.5,2000.25", "50", "100"};
    for (int i = 0; i < 3; ++i)
        QTest::keyClicks(window->txtInput(i)->textBox(), typed[i]);
    // The action is not a widget; its button in the toolbar is what gets the click, as from the
    // user.
    QAction* calc = window->Toolbar1()->findChild<QAction*>(QStringLiteral("calc"));
    ASSERT_NE(calc, nullptr);
    QTest::mouseClick(window->Toolbar1()->widgetForAction(calc), Qt::LeftButton);
    // 100 along 45 degrees adds 70.7107 to each coordinate: 1000.5 + 70.7107 = 1071.211 and
    // 2000.25 + 70.7107 = 2070.961, to three decimals.
    EXPECT_EQ(window->txtOutput(0)->toPlainText(), "x = 1071.211\ny = 2070.961");
    EXPECT_TRUE(window->txtOutput(0)->isVisible());

    // Releasing the mouse on the result caption pops the main window's point menu up
    // with the point.
    QString shownMenu;
    // Started before the click that opens the menu, it finds the popup, notes its name and closes
    // it, so that an open menu does not hold up the test.
    QTimer::singleShot(50, window, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shownMenu = menu->objectName();
            menu->close();
        }
    });
    const PopUpValue handed = resultOfferedBy([&] { QTest::mouseClick(window->lblOutPut(0), Qt::LeftButton, {}, QPoint(3, 3)); });
    EXPECT_EQ(shownMenu, "mnuPoint_Place1");
    EXPECT_TRUE(std::holds_alternative<PopUpPointData>(handed));

    window->Toolbar1_ButtonClick(QStringLiteral("ok"));
    QTRY_VERIFY(main->workspace()->subWindowList().isEmpty());
}

// A point code "&76" makes the calculation ask for a pick in the drawing; the prompt
// above the drawing says "…πατήστε ENTER", and Enter then ends the selection although
// the prompt is the window the user last saw appear.
TEST_F(ComputationWindowsOnX11, EnterEndsAPickStartedFromAWindowWhateverWindowHoldsTheFocus)
{
    ASSERT_TRUE(showMain(Documents::Embedded));
    main->m_Menus_Click(15);
    auto* window = qobject_cast<ComputationWindow*>(main->workspace()->subWindowList().front()->widget());
    ASSERT_NE(window, nullptr);
    const char* typed[] = {"&76", "50", "100"};
    for (int i = 0; i < 3; ++i)
        QTest::keyClicks(window->txtInput(i)->textBox(), typed[i]);

    cad::DrawingWindow& drawing = workbench.drawing().window();
    // The context of the timers below: if an assertion leaves the test early, it is destroyed and
    // the timers with it, so their callbacks cannot reach locals that are gone.
    QObject testScope;
    // promptTookTheFocus starts true, so the test fails when the callback stops before it has
    // looked at the prompt.
    bool picking = false, promptTookTheFocus = true, hung = false;
    QString promptText;
    // Queued before the click on calc, which does not return until the pick is over; the callback
    // works while the pick is waiting.
    QTimer::singleShot(0, &testScope, [&] {
        picking = QTest::qWaitFor([&] { return drawing.isPicking() && main->pickScreen().prompt(); });
        if (!picking)
            return;
        // A way out: if Enter does not end the pick, it is cancelled after 3 seconds, and hung
        // tells this apart from a proper end.
        QTimer::singleShot(3000, &testScope, [&] {
            if (drawing.isPicking()) {
                hung = true;
                drawing.cancelPick();
            }
        });
        frmΜηνύματα* prompt = main->pickScreen().prompt();
        promptText = prompt->text();
        if (!QTest::qWaitForWindowExposed(prompt))
            return;
        // The prompt is shown without activation and never accepts the focus: its
        // window says so to the window system, so no later focus change can reach it.
        promptTookTheFocus = QGuiApplication::focusWindow() == prompt->windowHandle()
                             || !prompt->testAttribute(Qt::WA_ShowWithoutActivating)
                             || !prompt->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus);
        // Sent to the prompt's own window, not to the drawing: the key has to end the pick even
        // when it arrives there.
        QTest::keyClick(prompt->windowHandle(), Qt::Key_Return);
    });
    // Records the message that ends the selection, so it has to be in place before the click.
    messages::ScopedAssistant answers(workbench.messages());
    QAction* calc = window->Toolbar1()->findChild<QAction*>(QStringLiteral("calc"));
    QTest::mouseClick(window->Toolbar1()->widgetForAction(calc), Qt::LeftButton);

    ASSERT_TRUE(picking);
    EXPECT_TRUE(promptText.endsWith("πατήστε ENTER.")) << promptText.toStdString();
    EXPECT_FALSE(promptTookTheFocus);
    EXPECT_FALSE(hung) << "Enter did not reach the drawing";
    // Nothing was selected: the selection ends with its message, and no result.
    ASSERT_FALSE(answers.requests().empty());
    EXPECT_NE(answers.requests().front().strLabels.find("Δεν επιλέξατε αρκετά σημεία"), std::string::npos);
    EXPECT_TRUE(window->txtOutput(0)->toPlainText().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->isVisible(); }));
}

TEST_F(ComputationWindowsOnX11, MenuItemThirtyFiveOpensTheIntersectionPointsOfTwoCircles)
{
    ASSERT_TRUE(showMain());

    main->m_Menus_Click(35);
    const QList<QMdiSubWindow*> subs = main->workspace()->subWindowList();
    ASSERT_EQ(subs.size(), 1);
    auto* window = qobject_cast<IntersectionPointsWindow*>(subs.front()->widget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "frmΣημεία");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    QTest::mouseClick(window->optLine(2), Qt::LeftButton);
    ASSERT_EQ(window->Είδος_Τομής(), IntersectionPointsWindow::TwoCircles);
    // Centre and radius of each circle in turn: (100.5, 200) with 30.25 and (130, 210) with 25.
    const char* typed[] = {"100.5,200", "30.25", "130,210", "25"};
    for (int i = 0; i < 4; ++i)
        QTest::keyClicks(window->advLine(i)->textBox(), typed[i]);
    QAction* calc = window->Toolbar1()->findChild<QAction*>(QStringLiteral("calc"));
    ASSERT_NE(calc, nullptr);
    QTest::mouseClick(window->Toolbar1()->widgetForAction(calc), Qt::LeftButton);
    // Each point lies on both circles: the first is 26.38 and -14.8 away from the first centre,
    // and the root of 26.38² + 14.8² is 30.25. The text has two decimals without trailing zeros,
    // so 185.20 is written 185.2.
    EXPECT_EQ(window->findChild<QPlainTextEdit*>(QStringLiteral("txtOutput"))->toPlainText(),
              "126.88 , 185.2\n112.44 , 227.79");

    // The second point's caption pops the point menu up with that point.
    bool menuShown = false;
    QTimer::singleShot(50, window, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            menuShown = true;
            menu->close();
        }
    });
    const PopUpValue handed = resultOfferedBy([&] { QTest::mouseClick(window->lblOutPut(1), Qt::LeftButton, {}, QPoint(3, 3)); });
    EXPECT_TRUE(menuShown);
    const auto* point = std::get_if<PopUpPointData>(&handed);
    ASSERT_NE(point, nullptr);
    // The value handed over is the computed one, not the 227.79 of the text; reading it back from
    // the text would be off by 0.004.
    EXPECT_NEAR(point->Y, 227.7940756796688, 1e-9);

    window->Toolbar1_ButtonClick(QStringLiteral("ok"));
    QTRY_VERIFY(main->workspace()->subWindowList().isEmpty());
}

TEST_F(ComputationWindowsOnX11, MenuItemTwentyOpensTheResectionWhichComputes)
{
    ASSERT_TRUE(showMain());
    workbench.programSettings().AngleUnit = 2;
    workbench.programSettings().AddPrecision = 1;

    main->m_Menus_Click(20);
    const QList<QMdiSubWindow*> subs = main->workspace()->subWindowList();
    ASSERT_EQ(subs.size(), 1);
    auto* window = qobject_cast<ResectionWindow*>(subs.front()->widget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "frmΟπισθοτομία");
    EXPECT_EQ(subs.front()->windowTitle(), "Οπισθοτομία");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // Three known points, then two angles; the third angle is left empty for the window to derive
    // from the full circle: 400 - 161.5736 - 118.638 = 119.7884.
    const char* typed[] = {"100.25,300.5", "400.1,100.2", "-100.3,50.4", "161.5736", "118.638", ""};
    for (int i = 0; i < 6; ++i)
        QTest::keyClicks(window->txtInput(i)->textBox(), typed[i]);
    QAction* calc = window->Toolbar1()->findChild<QAction*>(QStringLiteral("calc"));
    ASSERT_NE(calc, nullptr);
    QTest::mouseClick(window->Toolbar1()->widgetForAction(calc), Qt::LeftButton);
    EXPECT_EQ(window->txtOutput(0)->toPlainText(), "x= 120.33\ny= 150.47");
    EXPECT_TRUE(window->txtOutput(0)->isVisible());
    // The derived third angle in the closure box, brought into view below.
    EXPECT_EQ(window->txtOutput(1)->toPlainText(), "Γωνία γ :  119.7884");
    EXPECT_TRUE(window->txtOutput(1)->isVisible());
    // The box of the third angle lies lower, so the window has to be high enough to hold its
    // bottom edge.
    EXPECT_GE(window->height(), window->txtOutput(1)->geometry().bottom());
    // The sub-window puts its frame around the window, so it must be the taller of the two; had it
    // kept a smaller size, the window would be cut off.
    EXPECT_GT(subs.front()->height(), window->height()) << "the sub-window grew with it";

    window->Toolbar1_ButtonClick(QStringLiteral("ok"));
    QTRY_VERIFY(main->workspace()->subWindowList().isEmpty());
}

TEST_F(ComputationWindowsOnX11, DistanceButtonOpensTheForwardIntersectionByDistances)
{
    ASSERT_TRUE(showMain());
    // Widgets get the focus only in the active window, which the check of the first box below
    // depends on.
    QApplication::setActiveWindow(main.get());

    main->Toolbar_ButtonClick(0, 6);  // "Πλευρική Εμπροσθοτομία - Υπολογ. Απρόσιτου Σημείου"
    main->m_Menus_Click(19);          // "Ε&μπροσθοτομία"
    // The list is in the order of creation by default, so the toolbar's window is first and the
    // menu's second. Both are of the same class and differ in their mode.
    const QList<QMdiSubWindow*> subs = main->workspace()->subWindowList();
    ASSERT_EQ(subs.size(), 2);
    auto* byDistances = qobject_cast<ForwardIntersectionWindow*>(subs[0]->widget());
    auto* byAngles = qobject_cast<ForwardIntersectionWindow*>(subs[1]->widget());
    ASSERT_TRUE(byDistances && byAngles);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(byDistances));
    EXPECT_TRUE(byDistances->Button_Value(QStringLiteral("ple")));
    EXPECT_FALSE(byDistances->txtInput(4)->isVisible());
    EXPECT_TRUE(byAngles->Button_Value(QStringLiteral("gon")));
    // Opened while another window is active, the new one takes what is typed next in
    // its first box, not in its frame.
    EXPECT_TRUE(QTest::qWaitFor([&] { return byAngles->txtInput(0)->textBox()->hasFocus(); }, 2000));

    // Activated again, it keeps the mode the user has.
    main->workspace()->setActiveSubWindow(subs[0]);
    // The activation is awaited before the mode is read again; otherwise the check could pass
    // before anything had happened.
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->workspace()->activeSubWindow() == subs[0]; }, 2000));
    EXPECT_TRUE(byDistances->Button_Value(QStringLiteral("ple")));
}

}  // namespace

namespace {

// Types into a cell of a grid as the user does: the first key opens the cell's editor,
// Enter commits.
void typeCell(tabulon* grid, int row, int col, const QString& text)
{
    // Keys typed into the grid go to its current cell, so the row and column are set first.
    grid->setRow(row);
    grid->setCol(col);
    QTest::keyClicks(grid, text.left(1));
    // Looked up after the first key, which opens the editor; for "100" the grid gets "1" and the
    // editor "00". A text of one character leaves only Enter for the editor.
    QLineEdit* editor = grid->findChild<QLineEdit*>(QStringLiteral("txtEdit"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
}

TEST_F(ComputationWindowsOnX11, MenuItemThirtyNineOpensTheCityBlockWhichSolvesASquare)
{
    ASSERT_TRUE(showMain());
    workbench.programSettings().AngleUnit = 2;
    workbench.programSettings().AddPrecision = 1;

    main->m_Menus_Click(39);
    const QList<QMdiSubWindow*> subs = main->workspace()->subWindowList();
    ASSERT_EQ(subs.size(), 1);
    auto* window = qobject_cast<CityBlockWindow*>(subs.front()->widget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "frmΤετράγωνο");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // The corners of a 100 by 100 square, in order around it. The cells are filled from row 1,
    // hence k - 1 below.
    const QStringList x{"0", "0", "100", "100"}, y{"0", "100", "100", "0"};
    for (int k = 1; k <= 4; ++k) {
        typeCell(window->grdΣύμβολα(), k, 1, QStringLiteral("S%1").arg(k));
        typeCell(window->grdΣύμβολα(), k, 2, QStringLiteral("V%1").arg(k));
    }
    for (int k = 1; k <= 4; ++k) {
        typeCell(window->grdΑξονες(), k, 2, x[k - 1]);
        typeCell(window->grdΑξονες(), k, 3, y[k - 1]);
        typeCell(window->grdΠλάτη(), k, 2, QStringLiteral("10"));
        typeCell(window->grdΠλάτη(), k, 3, k == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    }
    const QStringList frontages{"30", "59", "90", "90", "90"};
    for (int r = 1; r <= 5; ++r)
        typeCell(window->grdΑποστάσεις(), r, 2, frontages[r - 1]);
    QAction* calc = window->Toolbar1()->findChild<QAction*>(QStringLiteral("calc"));
    ASSERT_NE(calc, nullptr);
    QTest::mouseClick(window->Toolbar1()->widgetForAction(calc), Qt::LeftButton);

    // The calculation brings the second tab to the front. The visibility checks below depend on
    // this, as widgets on a tab that is not current are not visible.
    EXPECT_EQ(window->SSTab()->currentIndex(), 1);
    EXPECT_TRUE(window->grdPoints()->isVisible());
    EXPECT_TRUE(window->txtOutput(1)->isVisible());
    // Asserted before row 5 is read; that is the last row, as the results count from 1.
    ASSERT_EQ(window->grdPoints()->Rows(), 5);
    EXPECT_EQ(window->grdPoints()->TextMatrix(5, 3), "35.3");
    // Index 2 is the third tab, which has to be open to the user once the block is solved.
    EXPECT_TRUE(window->SSTab()->isTabEnabled(2));

    window->Toolbar1_ButtonClick(QStringLiteral("ok"));
    QTRY_VERIFY(main->workspace()->subWindowList().isEmpty());
}

}  // namespace
