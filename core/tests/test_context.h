#pragma once
// The context one test computes with: the angle unit, critical angle and added
// precision it wants, and a fresh message sink of its own that a scripted assistant
// (messages::ScopedAssistant on `sink`) answers. It passes wherever a routine takes
// a CoreContext.

#include "core/core_context.h"
#include "testing/scripted_messages.h"

class TestContext {
public:
    explicit TestContext(int angleUnit = 2, int criticalAngle = 10, int addPrecision = 1)
        : values{sink, angleUnit, criticalAngle, addPrecision}
    {
    }
    TestContext(const TestContext&) = delete;
    TestContext& operator=(const TestContext&) = delete;

    operator const CoreContext&() const { return values; }

    messages::MessageSink sink;
    CoreContext values;  // reports to `sink`
};

// Degrees-minutes-seconds in the unit of the given angle unit (0, 1, 2).
inline double dmsIn(int unit, double degrees, double minutes, double seconds)
{
    const double deg = degrees + minutes / 60.0 + seconds / 3600.0;
    switch (unit) {
    case 0: return deg;
    case 1: return deg * 3.14159265358979323846 / 180.0;
    default: return deg * 200.0 / 180.0;
    }
}
