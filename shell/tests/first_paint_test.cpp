/*
 * Shows a window with the first-paint marker switched on and checks that two actions queued behind
 * its first paint both run.
 */
#include "shell/first_paint.h"

#include "testing/scoped_environment.h"

#include <QtTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(FirstPaint, ActionsRunAfterTheFirstPaintOfAWindowWhoseFirstPaintIsMarked)
{
    // The marker is asked for through the environment, as the start-up benchmark asks.
    const testing_support::ScopedEnvironment marker({{first_paint::kMarkerVariable, "1"}});
    QWidget window;
    window.resize(200, 100);
    window.show();
    first_paint::markFirstPaintWhenAsked(&window);
    int ran = 0;
    first_paint::afterFirstPaint(&window, [&ran] { ++ran; });
    // The result shows the order: 0 + 1, then 1 * 10, gives 10, while the reverse would leave 1.
    first_paint::afterFirstPaint(&window, [&ran] { ran *= 10; });
    EXPECT_TRUE(QTest::qWaitFor([&ran] { return ran != 0; }, 60000));
    EXPECT_EQ(ran, 10) << "both actions, in the order given";
}

}  // namespace
