#include "shell/first_paint.h"

#include <QtTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The marker is asked for through the environment, as the start-up benchmark asks.
class ScopedFirstPaintMarker {
public:
    ScopedFirstPaintMarker() { qputenv(first_paint::kMarkerVariable, "1"); }
    ~ScopedFirstPaintMarker() { qunsetenv(first_paint::kMarkerVariable); }
};

TEST(FirstPaint, ActionsRunAfterTheFirstPaintOfAWindowWhoseFirstPaintIsMarked)
{
    const ScopedFirstPaintMarker marker;
    QWidget window;
    window.resize(200, 100);
    window.show();
    first_paint::markFirstPaintWhenAsked(&window);
    int ran = 0;
    first_paint::afterFirstPaint(&window, [&ran] { ++ran; });
    first_paint::afterFirstPaint(&window, [&ran] { ran *= 10; });
    EXPECT_TRUE(QTest::qWaitFor([&ran] { return ran != 0; }, 60000));
    EXPECT_EQ(ran, 10) << "both actions, in the order given";
}

}  // namespace
