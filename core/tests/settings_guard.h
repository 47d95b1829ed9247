#pragma once
// Sets the angle unit, critical angle and added precision for one test and gives
// the program-wide settings back afterwards.

#include "core/program_settings.h"

#include <cstdint>

class SettingsGuard {
public:
    explicit SettingsGuard(int angleUnit = 2, int criticalAngle = 10, int addPrecision = 1)
        : saved_(ProgramSettings())
    {
        ProgramSettings().AngleUnit = static_cast<std::uint8_t>(angleUnit);
        ProgramSettings().CriticalAngle = static_cast<std::int16_t>(criticalAngle);
        ProgramSettings().AddPrecision = static_cast<std::int16_t>(addPrecision);
    }
    ~SettingsGuard() { ProgramSettings() = saved_; }
    SettingsGuard(const SettingsGuard&) = delete;
    SettingsGuard& operator=(const SettingsGuard&) = delete;

private:
    ProgramSettingsRecord saved_;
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
