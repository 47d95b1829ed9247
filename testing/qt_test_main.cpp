#include "testing/test_scope.h"

#include <QApplication>
#include <QObject>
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

// Widget tests run headless: without a display they use Qt's offscreen platform.
int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ScopePerTest);
    const int result = RUN_ALL_TESTS();
    currentScope.reset();
    // Widgets that the tests closed with WA_DeleteOnClose or handed to deleteLater
    // go before the application does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
