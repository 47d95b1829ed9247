#include "testing/test_scope.h"

#include <QApplication>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

std::unique_ptr<QObject> currentScope;

// Gives each test a scope object of its own and ends it with the test.
class ScopePerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { currentScope = std::make_unique<QObject>(); }
    void OnTestEnd(const ::testing::TestInfo&) override { currentScope.reset(); }
};

}  // namespace

namespace zarmeti_test {

QObject* scope()
{
    // Outside a test (a test suite's set-up) the scope lasts until the next test starts.
    if (!currentScope)
        currentScope = std::make_unique<QObject>();
    return currentScope.get();
}

}  // namespace zarmeti_test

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
    ::testing::UnitTest::GetInstance()->listeners().Append(new ScopePerTest);
    ::testing::UnitTest::GetInstance()->listeners().Append(new KeepApplicationRunning);
    const int result = RUN_ALL_TESTS();
    currentScope.reset();
    // Widgets that the tests closed with WA_DeleteOnClose or handed to deleteLater
    // go before the application does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
