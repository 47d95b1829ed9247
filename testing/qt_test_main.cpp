#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// A test that ends the program's event loop (the main window's unload, a termination
// signal) can leave the application quitting: QCoreApplication::exit() called after
// the loop has returned, for example by a window deleted when exec() cleans up, makes
// every later event loop, a modal dialog's included, return at once. Each test starts
// with the application running again, so that no test depends on the one before it.
bool applicationIsQuitting()
{
    QEventLoop probe;
    QTimer::singleShot(0, &probe, [&probe] { probe.exit(0); });
    return probe.exec() != 0;
}

class KeepApplicationRunning : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        // exec() clears the quitting state when its loop returns.
        for (int attempt = 0; attempt < 3 && applicationIsQuitting(); ++attempt) {
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            QCoreApplication::exec();
        }
    }
};

}  // namespace

// Widget tests run headless: without a display they use Qt's offscreen platform.
int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new KeepApplicationRunning);
    return RUN_ALL_TESTS();
}
