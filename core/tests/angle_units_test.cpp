#include "core/angle_units.h"
#include "core/arithmetic_error.h"
#include "core/tests/settings_guard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace mthΜαθηματικά;

TEST(AngleUnits, ConversionPerUnit)
{
    struct Case { int unit; double angle; double radians; };
    const Case cases[] = {
        {2, 100.0, std::numbers::pi / 2}, {2, 400.0, 2 * std::numbers::pi}, {2, -50.0, -std::numbers::pi / 4},
        {0, 180.0, std::numbers::pi}, {0, 90.0, std::numbers::pi / 2},
        {1, 1.234, 1.234},
    };
    for (const auto& c : cases) {
        SettingsGuard settings(c.unit);
        EXPECT_NEAR(Σε_Ακτίνια(c.angle), c.radians, 1e-15) << c.unit << " " << c.angle;
        EXPECT_NEAR(Από_Ακτίνια(c.radians), c.angle, 1e-12) << c.unit << " " << c.angle;
    }
    SettingsGuard radians(1);
    EXPECT_EQ(Σε_Ακτίνια(1.234), 1.234);
    EXPECT_EQ(Από_Ακτίνια(1.234), 1.234);
}

TEST(AngleUnits, FullCircleAndUnknownUnitCountsAsGrads)
{
    {
        SettingsGuard s(0);
        EXPECT_EQ(Πλήρης_Κύκλος(), 360.0);
    }
    {
        SettingsGuard s(1);
        EXPECT_EQ(Πλήρης_Κύκλος(), 6.28318530717959);
        EXPECT_NE(Πλήρης_Κύκλος(), 2 * std::numbers::pi);
    }
    {
        SettingsGuard s(2);
        EXPECT_EQ(Πλήρης_Κύκλος(), 400.0);
    }
    SettingsGuard s(7);
    EXPECT_EQ(Πλήρης_Κύκλος(), 400.0);
    EXPECT_NEAR(Σε_Ακτίνια(200.0), std::numbers::pi, 1e-15);
    EXPECT_EQ(Αναγωγή_Γωνίας(-50.0), 350.0);
}

TEST(AngleUnits, ReductionKeepsClosedUpperEnd)
{
    SettingsGuard s(2);
    struct Case { double angle; double reduced; };
    const Case cases[] = {
        {-50, 350}, {-400, 0}, {-800, 0}, {0, 0}, {400, 400}, {401, 1}, {1200, 400},
        {399.5, 399.5}, {-0.25, 399.75}, {1e12 + 12.5, 12.5}, {-1e12 - 12.5, 387.5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Αναγωγή_Γωνίας(c.angle), c.reduced) << c.angle;
    EXPECT_FALSE(std::signbit(Αναγωγή_Γωνίας(-400)));
    EXPECT_TRUE(std::isnan(Αναγωγή_Γωνίας(std::nan(""))));

    SettingsGuard degrees(0);
    EXPECT_EQ(Αναγωγή_Γωνίας(-90), 270.0);
    EXPECT_EQ(Αναγωγή_Γωνίας(720), 360.0);
}

TEST(AngleUnits, CotangentExactZeroAtHalfPiAndFailureAtZero)
{
    EXPECT_EQ(Συνεφαπτομένη(Pi() / 2), 0.0);
    EXPECT_NEAR(Συνεφαπτομένη(Pi() / 4), 1.0, 1e-15);
    EXPECT_NEAR(Συνεφαπτομένη(Pi() / 6), std::sqrt(3.0), 1e-14);
    EXPECT_NEAR(Συνεφαπτομένη(3 * Pi() / 2), 0.0, 1e-15);  // the plain quotient, not exactly 0
    EXPECT_THROW(Συνεφαπτομένη(0.0), ArithmeticError);
    EXPECT_THROW(Συνεφαπτομένη(-0.0), ArithmeticError);
    EXPECT_EQ(Pi(), 4 * std::atan(1.0));
}
