/*
 * Drives the main window's menu and toolbar handlers by number and checks which tool window
 * results. The fixture registers the program's windows and actions before it loads the main
 * window, so a command travels the registered route to a real window. Options must stay one
 * instance, each calculator command must add a workspace window, and the about box must block as a
 * modal dialog. The update search is judged by the program and arguments recorded in the fixture's
 * lists.
 */
#include "core/messages.h"
#include "shell/about_window.h"
#include "shell/calculator_window.h"
#include "shell/main_window.h"
#include "shell/options_window.h"
#include "shell/program_windows.h"
#include "shell_test_support.h"
#include "testing/scripted_messages.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

// The main window's commands reach the real small tools once they are registered.
class SmallToolsTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        program_windows::Register_Program_Windows(workbench, desktop);
        program_windows::Register_Program_Actions(workbench, desktop, *store);
        main = loadedMain();
    }
    void TearDown() override
    {
        // The main window goes first, so it never outlives the registrations its commands rely on.
        main.reset();
        ShellFixture::TearDown();  // takes the registrations back
    }

    QList<frmOptions*> optionsWindows() const
    {
        QList<frmOptions*> shown;
        // Only visible windows count, so one that was closed but not yet deleted does not pass for
        // an open instance.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* options = qobject_cast<frmOptions*>(widget); options && options->isVisible())
                shown << options;
        return shown;
    }

    std::unique_ptr<frmMain> main;
};

TEST_F(SmallToolsTest, OptionsOpenAsOneInstance)
{
    main->m_Menus_Click(4);
    ASSERT_EQ(optionsWindows().size(), 1);
    frmOptions* first = optionsWindows().front();
    EXPECT_EQ(first->objectName(), "frmΕπιλογές");
    first->txtPMLayerName()->setText("typed");
    main->Toolbar_ButtonClick(3, 2);
    main->m_Menus_Click(4);
    ASSERT_EQ(optionsWindows().size(), 1);
    EXPECT_EQ(optionsWindows().front(), first);
    EXPECT_EQ(first->txtPMLayerName()->text(), "typed");  // the values the user left in it
    first->cmdCancel()->click();
    QCoreApplication::processEvents();
    // processEvents() leaves deferred deletions pending, so they are sent explicitly; a window
    // closed that way is then gone before the next command.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main->m_Menus_Click(4);
    ASSERT_EQ(optionsWindows().size(), 1);
    EXPECT_EQ(optionsWindows().front()->txtPMLayerName()->text(), "Points");  // reloaded
}

TEST_F(SmallToolsTest, EachCalculatorCommandOpensANewWorkspaceWindow)
{
    messages::ScopedAssistant noMessage(workbench.messages());
    main->m_Menus_Click(2);
    main->Toolbar_ButtonClick(3, 3);
    const auto frames = main->workspace()->subWindowList();
    ASSERT_EQ(frames.size(), 2);
    auto* calculator = qobject_cast<frmCalculator*>(frames[0]->widget());
    ASSERT_NE(calculator, nullptr);
    calculator->txtEquation()->setText("(3+54)*21");
    // Return evaluates the equation: 3+54 is 57, and 57*21 gives 1197. The second calculator keeps
    // its initial text, which shows that the two windows share no state.
    QTest::keyClick(calculator->txtEquation(), Qt::Key_Return);
    EXPECT_EQ(calculator->txtOutPut()->text(), " = 1197");
    EXPECT_EQ(qobject_cast<frmCalculator*>(frames[1]->widget())->txtOutPut()->text(), "= [ Αποτέλεσμα ]");
}

TEST_F(SmallToolsTest, AboutIsModalAndTheUpdateSearchStartsKupdate)
{
    QString version;
    bool modal = false;
    // The menu command lets pending events run before it opens the box: wait for it.
    QTimer poll;
    // The menu call below blocks while the modal box is open, so this timer reads the box from
    // inside that call and sends Escape to let it return.
    QObject::connect(&poll, &QTimer::timeout, main.get(), [&] {
        auto* box = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        version = box->lblVersion()->text();
        modal = box->isModal();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    poll.start(1);
    main->m_Menus_Click(48);
    poll.stop();
    EXPECT_EQ(version, "Beta 1.3.0");
    EXPECT_TRUE(modal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    messages::ScopedAssistant report(workbench.messages());
    main->m_Menus_Click(46);
    // Stops the test here if nothing was started, since the next lines index the first entry.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], QDir(folder.path()).filePath("kupdate"));
    EXPECT_EQ(startedArguments[0].front(), "--check");
    EXPECT_EQ(report.requests().size(), 1u);  // the fixture's starter fails
}

}  // namespace
