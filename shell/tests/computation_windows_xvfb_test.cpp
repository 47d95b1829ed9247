// The computation windows in the real main window on an X server (ctest runs this
// suite under xvfb-run with the xcb platform; elsewhere it is skipped): a menu item
// opens its window in the workspace, and the window computes as typed.

#include "controls/textbox/morvexbox.h"
#include "core/program_settings.h"
#include "shell/helpers/window_names.h"
#include "shell/main_window.h"
#include "shell/program_windows.h"
#include "shell_test_support.h"
#include "surveying/caption_label.h"
#include "surveying/computation_window.h"
#include "surveying/intersection_points_window.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>

namespace {

class ComputationWindowsOnX11 : public ShellFixture {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "runs on an X server (xvfb-run) only";
        ShellFixture::SetUp();
        saved = ProgramSettings();
        program_windows::Register_Program_Windows();
        registered << window_names::frmΑΘεμ << window_names::frmΒΘεμ << window_names::frmΓΘεμ;
    }
    void TearDown() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        ProgramSettings() = saved;
        ShellFixture::TearDown();
    }

    ProgramSettingsRecord saved;
};

TEST_F(ComputationWindowsOnX11, MenuItemFifteenOpensTheFirstProblemWhichComputes)
{
    frmMain main(*store);
    main.setQuitOnUnload(false);
    main.MDIForm_Load();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    ProgramSettings().AngleUnit = 2;
    ProgramSettings().AddPrecision = 1;

    main.m_Menus_Click(15);
    const QList<QMdiSubWindow*> subs = main.workspace()->subWindowList();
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
    QAction* calc = window->Toolbar1()->findChild<QAction*>(QStringLiteral("calc"));
    ASSERT_NE(calc, nullptr);
    QTest::mouseClick(window->Toolbar1()->widgetForAction(calc), Qt::LeftButton);
    EXPECT_EQ(window->txtOutput(0)->toPlainText(), "x = 1071.211\ny = 2070.961");
    EXPECT_TRUE(window->txtOutput(0)->isVisible());

    // Releasing the mouse on the result caption pops the main window's point menu up
    // with the point in PopUp_Point; dismissed, the value is empty again.
    QString shownMenu;
    bool heldThePoint = false;
    QTimer::singleShot(50, window, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shownMenu = menu->objectName();
            heldThePoint = std::holds_alternative<PopUpPointData>(main.PopUp_Point());
            menu->close();
        }
    });
    QTest::mouseClick(window->lblOutPut(0), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(shownMenu, "mnuPoint_Place1");
    EXPECT_TRUE(heldThePoint);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(main.PopUp_Point()));

    window->Toolbar1_ButtonClick(QStringLiteral("ok"));
    QTRY_VERIFY(main.workspace()->subWindowList().isEmpty());
}

TEST_F(ComputationWindowsOnX11, MenuItemThirtyFiveOpensTheIntersectionPointsOfTwoCircles)
{
    frmMain main(*store);
    main.setQuitOnUnload(false);
    main.MDIForm_Load();
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

    main.m_Menus_Click(35);
    const QList<QMdiSubWindow*> subs = main.workspace()->subWindowList();
    ASSERT_EQ(subs.size(), 1);
    auto* window = qobject_cast<IntersectionPointsWindow*>(subs.front()->widget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "frmΣημεία");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    QTest::mouseClick(window->optLine(2), Qt::LeftButton);
    ASSERT_EQ(window->Είδος_Τομής(), IntersectionPointsWindow::TwoCircles);
    const char* typed[] = {"100.5,200", "30.25", "130,210", "25"};
    for (int i = 0; i < 4; ++i)
        QTest::keyClicks(window->advLine(i)->textBox(), typed[i]);
    QAction* calc = window->Toolbar1()->findChild<QAction*>(QStringLiteral("calc"));
    ASSERT_NE(calc, nullptr);
    QTest::mouseClick(window->Toolbar1()->widgetForAction(calc), Qt::LeftButton);
    EXPECT_EQ(window->findChild<QPlainTextEdit*>(QStringLiteral("txtOutput"))->toPlainText(),
              "126.88 , 185.2\n112.44 , 227.79");

    // The second point's caption pops the point menu up with that point.
    double handedY = 0;
    QTimer::singleShot(50, window, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            if (const auto* point = std::get_if<PopUpPointData>(&main.PopUp_Point()))
                handedY = point->Y;
            menu->close();
        }
    });
    QTest::mouseClick(window->lblOutPut(1), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_NEAR(handedY, 227.7940756796688, 1e-9);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(main.PopUp_Point()));

    window->Toolbar1_ButtonClick(QStringLiteral("ok"));
    QTRY_VERIFY(main.workspace()->subWindowList().isEmpty());
}

}  // namespace
