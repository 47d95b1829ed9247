#include "shell/startup.h"

#include "shell/main_window.h"
#include "shell/splash_window.h"
#include "shell_test_support.h"
#include "testing/test_scope.h"

#include <csignal>

namespace {

class StartupTest : public ShellFixture {
protected:
    // Runs the event loop until the program ends, at most ten seconds; the exit code.
    int runEventLoop()
    {
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [this] {
            timedOut = true;
            QCoreApplication::exit(99);
        });
        guard.start(10000);
        return QCoreApplication::exec();
    }

    bool timedOut = false;
};

TEST_F(StartupTest, StartShowsTheLoadedMainWindowBehindTheSplash)
{
    auto main = General::Start(*qApp, *store, workbench, desktop);
    EXPECT_TRUE(main->isLoaded());
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->isEnabled()) << "no input until the splash closes";
    EXPECT_EQ(main->windowTitle(), "Ζαρμέτη  (beta 1)");
    EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
    closeSplashWindows();
    EXPECT_TRUE(main->isEnabled());
    main->setQuitOnUnload(false);
    main->close();
}

TEST_F(StartupTest, AKeyTypedWhereTheFocusIsClosesTheSplash)
{
    auto main = General::Start(*qApp, *store, workbench, desktop);
    frmSplash* splash = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<frmSplash*>(w))
            splash = s;
    ASSERT_NE(splash, nullptr);
    splash->timer()->stop();  // only the key may close it
    const QPointer<frmSplash> shown(splash);
    // A window manager activates the main window that maps after the splash: the key
    // arrives there.
    QTest::keyClick(main->windowHandle(), Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown || !shown->isVisible(); }, 2000));
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    main->setQuitOnUnload(false);
    main->close();
}

TEST_F(StartupTest, HiddenMainWindowSurvivesItsLastWindowButItsCloseEndsTheProgram)
{
    auto main = General::Start(*qApp, *store, workbench, desktop);
    bool stillRunning = false;
    QWidget outside;  // stands for a sheet dialog or the return window
    QWidget modeless;  // a modeless window left open at the end
    QTimer::singleShot(0, zarmeti_test::scope(), [&] {
        closeSplashWindows();
        main->hide();
        outside.show();
        outside.close();  // the last visible window
    });
    QTimer::singleShot(200, zarmeti_test::scope(), [&] {
        stillRunning = true;
        main->show();
        modeless.show();
        main->close();
    });
    EXPECT_EQ(runEventLoop(), 0);
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(stillRunning);
    EXPECT_TRUE(main->isUnloaded());
    EXPECT_EQ(store->GetSetting("Version", "Serial", ""), " 2");
}

TEST_F(StartupTest, TerminationSignalStillWritesTheSettings)
{
    auto main = General::Start(*qApp, *store, workbench, desktop);
    QTimer::singleShot(0, zarmeti_test::scope(), [] {
        closeSplashWindows();
        std::raise(SIGTERM);
    });
    EXPECT_EQ(runEventLoop(), 0);
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(main->isUnloaded());
    EXPECT_TRUE(store->contains("Version", "Serial"));
}

}  // namespace
