#pragma once
// Shared fixtures of the shell's widget tests: a temporary settings store and
// program folder, recorded sounds, addresses and started programs, and windows
// registered under every name the main window opens.

#include "core/messages.h"
#include "core/point_sources.h"
#include "core/program_settings.h"
#include "platform/cad/drawing_application.h"
#include "platform/settings/settings_store.h"
#include "platform/spreadsheet/recovery.h"
#include "platform/spreadsheet/workbook_app.h"
#include "shell/assistant_message.h"
#include "shell/desktop.h"
#include "shell/embedded_applications.h"
#include "workbench/window_contract.h"
#include "workbench/window_names.h"
#include "workbench/workbench.h"
#include "shell/main_window.h"
#include "shell/platform_api.h"
#include "shell/program_windows.h"
#include "shell/splash_window.h"
#include "workbench/window_registry.h"
#include "workbench/computation_window.h"
#include "testing/test_scope.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

// The program's message box (a desktop's) as the sink's one handler for the scope;
// the handler before it comes back at the end.
class ScopedAssistantMessageBox {
public:
    ScopedAssistantMessageBox(AssistantMessageBox& box, messages::MessageSink& sink)
        : box_(box), sink_(sink), previous_(sink.setAssistantHandler({}))
    {
        box_.install(sink_, settings_);
    }
    ~ScopedAssistantMessageBox()
    {
        box_.unload();
        sink_.setAssistantHandler(std::move(previous_));
    }
    ScopedAssistantMessageBox(const ScopedAssistantMessageBox&) = delete;
    ScopedAssistantMessageBox& operator=(const ScopedAssistantMessageBox&) = delete;

private:
    AssistantMessageBox& box_;
    const ProgramSettingsRecord settings_;  // the box plays its sounds
    messages::MessageSink& sink_;
    messages::AssistantHandler previous_;
};

// A computation window stand-in that records what the main window did with it.
class RecordingWindow : public QWidget, public window_contract::ShellWindow {
    Q_OBJECT
public:
    explicit RecordingWindow(const QString& name, QWidget* parent) : QWidget(parent)
    {
        setObjectName(name);
    }
    bool Set_Opening_Flag(window_contract::OpeningFlag flag) override
    {
        openingFlag = flag;
        return true;
    }
    bool Asks_For_Vertices() const override { return true; }
    void AskForVertices() override { askedForVertices = true; }
    bool askedForVertices = false;
    window_contract::OpeningFlag openingFlag = window_contract::OpeningFlag::None;
};

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        quitOnLastWindowClosed = QGuiApplication::quitOnLastWindowClosed();
        ASSERT_TRUE(folder.isValid());
        desktop.setProgramFolder(folder.path());
        // The start offers recovery copies: only this test's own may be found.
        workbench.recovery().setFolder(recoveryFolder());
        QDir(folder.path()).mkpath(QStringLiteral("help/Manual"));
        QFile home(folder.filePath(QStringLiteral("help/Manual/Home.htm")));
        ASSERT_TRUE(home.open(QIODevice::WriteOnly));
        home.write("<html><body><h1>Home</h1></body></html>");
        home.close();
        store = std::make_unique<SettingsStore>(folder.filePath(QStringLiteral("store.ini")));
        desktop.setSoundPlayer([this](const QString& f) { sounds.push_back(f); });
        desktop.setUrlOpener([this](const QUrl& u) {
            opened.push_back(u.toString());
            return true;
        });
        desktop.setProgramStarter([this](const QString& p, const QStringList& arguments) {
            started.push_back(p);
            startedArguments.push_back(arguments);
            return false;  // as if the program were missing
        });
    }

    void TearDown() override
    {
        closeSplashWindows();
        QGuiApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed);
    }

    // Registers a recording window under each name.
    void registerWindows(const QStringList& names)
    {
        for (const QString& name : names) {
            workbench.windows().registerWindow(name, [this, name](QWidget* parent) {
                auto* window = new RecordingWindow(name, parent);
                created.push_back(window);
                return window;
            });
        }
    }

    // Closes the splash windows that a start opened, as their timer would.
    static void closeSplashWindows()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* splash = qobject_cast<frmSplash*>(w))
                splash->close();
    }

    // A loaded and shown main window that does not end the program when it closes;
    // beforeShow runs between the load and the show.
    std::unique_ptr<frmMain> loadedMain(const std::function<void(frmMain&)>& beforeShow = {})
    {
        auto main = std::make_unique<frmMain>(workbench, desktop, *store);
        main->setQuitOnUnload(false);
        main->MDIForm_Load();
        if (beforeShow)
            beforeShow(*main);
        main->show();
        return main;
    }

    QString recoveryFolder() const { return folder.filePath(QStringLiteral("recovery")); }

    QString sound(int number) const { return desktop.soundFile(number); }

    // What the shell holds of the desktop, with the test's folder and recording
    // actions, and what the program holds while it runs, fresh for every test; they
    // outlive the main windows and windows a test makes.
    Desktop desktop;
    Workbench workbench;
    QTemporaryDir folder;
    std::unique_ptr<SettingsStore> store;
    std::vector<QString> sounds;
    std::vector<QString> opened;
    std::vector<QString> started;
    std::vector<QStringList> startedArguments;
    std::vector<QPointer<RecordingWindow>> created;
    bool quitOnLastWindowClosed = true;
};

// The program's windows in the real main window on an X server: ctest runs such
// suites under xvfb-run with the xcb platform, and elsewhere they are skipped. Every
// window is registered in the test's own workbench; the tear-down drops the main
// window first, which takes its pick screen out of the workbench.
class ProgramWindowsOnX11 : public ShellFixture {
protected:
    void SetUp() override
    {
        if (!onX11())
            GTEST_SKIP() << "runs on an X server (xvfb-run) only";
        ShellFixture::SetUp();
        program_windows::Register_Program_Windows(workbench, desktop);
    }
    void TearDown() override
    {
        if (!onX11())
            return;
        main.reset();
        ShellFixture::TearDown();
    }

    // What the main window starts with: nothing else, or the embedded workbook and
    // drawing opened before it and joined to it, as the program starts.
    enum class Documents { None, Embedded };

    // Loads and shows the main window (`main`); false when it was not exposed.
    bool showMain(Documents documents = Documents::None)
    {
        std::function<void(frmMain&)> joinDocuments;
        if (documents == Documents::Embedded) {
            embedded_applications::Open_Documents(workbench);
            joinDocuments = [](frmMain& shown) { embedded_applications::Connect_Main_Window(shown); };
        }
        main = loadedMain(joinDocuments);
        return QTest::qWaitForWindowExposed(main.get());
    }

    // The set-up of a suite that goes on after this one's: not when it skipped or failed.
    bool setUpGoesOn() const { return !IsSkipped() && !HasFatalFailure(); }

    std::unique_ptr<frmMain> main;

private:
    static bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }
};

// Chooses the item with that number in the next pop-up menu, or closes the menu
// without a choice for 0.
inline void chooseInNextPopUp(int number)
{
    QTimer::singleShot(0, zarmeti_test::scope(), [number] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        if (number == 0) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return;
        }
        for (QAction* action : menu->actions())
            if (action->data().toInt() == number) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        menu->close();
    });
}
