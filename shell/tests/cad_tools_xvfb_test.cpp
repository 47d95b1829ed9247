// The CAD tools window opened from the real main window's menu on an X server (ctest
// runs this suite under xvfb-run with the xcb platform; elsewhere it is skipped): the
// main window steps aside, the tray icon (or its stand-in) appears, a line typed as
// y = a·x + b is drawn, and the tray menu brings the main window back.

#include "controls/textbox/morvexbox.h"
#include "controls/trayicon/ktrayicon.h"
#include "core/messages.h"
#include "exchange/cad/acad_commands.h"
#include "exchange/cad/tests/open_drawing.h"
#include "exchange/cad/tools/cad_tools_window.h"
#include "workbench/window_names.h"
#include "shell/main_window.h"
#include "shell/program_windows.h"
#include "shell_test_support.h"
#include "testing/scripted_messages.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

namespace {

using Answers = std::vector<messages::AssistantResult>;

class CadToolsOnX11 : public ProgramWindowsOnX11 {
protected:
    void SetUp() override
    {
        ProgramWindowsOnX11::SetUp();
        if (!setUpGoesOn())
            return;
        ASSERT_TRUE(showMain());
    }
    void TearDown() override
    {
        // The tools window is a window of its own, not in the workspace.
        delete tools();
        ProgramWindowsOnX11::TearDown();
    }

    static CadToolsWindow* tools()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<CadToolsWindow*>(w))
                return window;
        return nullptr;
    }
    CadToolsWindow* openFromMenu()
    {
        main->m_Menus_Click(3);
        CadToolsWindow* window = tools();
        if (!window || !QTest::qWaitForWindowExposed(window))
            return nullptr;
        return QTest::qWaitFor([window] { return window->Activated(); }) ? window : nullptr;
    }

    OpenDrawing drawing{workbench.drawing()};
};

}  // namespace

TEST_F(CadToolsOnX11, MenuItemThreeDrawsATypedLineAndTheTrayBringsTheMainWindowBack)
{
    CadToolsWindow* window = openFromMenu();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), window_names::frmAutoCAD);
    EXPECT_TRUE(workbench.acad().ACAD_Held());
    QTRY_VERIFY(!main->isVisible());
    EXPECT_TRUE(window->trayIcon()->TrayOn());

    QAction* line = window->findChild<QAction*>(QStringLiteral("line"));
    QTest::mouseClick(window->findChild<QToolBar*>(QStringLiteral("Toolbar1"))->widgetForAction(line),
                      Qt::LeftButton);
    QTest::keyClicks(window->findChild<MorvexBox*>(QStringLiteral("Morvex1"))->textBox(), QStringLiteral("0.5"));
    QTest::keyClicks(window->findChild<MorvexBox*>(QStringLiteral("Morvex2"))->textBox(), QStringLiteral("10"));
    {
        messages::ScopedAssistant noEquation(workbench.messages(), Answers{1});
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cmdOk")), Qt::LeftButton);
    }
    const auto lines = drawing.entitiesOf<cad::XlineEntity>(cad::EntityKind::Xline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0]->directionVector().y / lines[0]->directionVector().x, 0.5, 1e-12);

    window->trayMenu()->actions().at(1)->trigger();
    QTRY_VERIFY(main->isVisible());
    EXPECT_FALSE(workbench.acad().ACAD_Held());
}

TEST_F(CadToolsOnX11, TheMainWindowsUnloadClosesTheToolsWindow)
{
    QPointer<CadToolsWindow> window = openFromMenu();
    ASSERT_NE(window, nullptr);
    main->close();
    QTRY_VERIFY(!window || !window->isVisible());
    EXPECT_FALSE(workbench.acad().ACAD_Held());
}
