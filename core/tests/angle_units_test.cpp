/*
 * Checks angle conversion, reduction to one circle and the cotangent against fixed values. The
 * number given to TestContext selects the angle unit that the conversions and the reduction read;
 * the cotangent takes radians and no context. Exact comparison marks results that must hold to the
 * last bit, a tolerance those where rounding is accepted.
 */
#include "core/angle_units.h"
#include "core/arithmetic_error.h"
#include "core/tests/test_context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace angle_units_test {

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
        TestContext settings(c.unit);
        EXPECT_NEAR(Σε_Ακτίνια(c.angle, settings), c.radians, 1e-15) << c.unit << " " << c.angle;
        // The tolerance is wider on the way back because doubles near 400 are about 6e-14 apart.
        EXPECT_NEAR(Από_Ακτίνια(c.radians, settings), c.angle, 1e-12) << c.unit << " " << c.angle;
    }
    // Radians must pass through unchanged, hence equality instead of a tolerance.
    TestContext radians(1);
    EXPECT_EQ(Σε_Ακτίνια(1.234, radians), 1.234);
    EXPECT_EQ(Από_Ακτίνια(1.234, radians), 1.234);
}

TEST(AngleUnits, FullCircleAndUnknownUnitCountsAsGrads)
{
    {
        TestContext s(0);
        EXPECT_EQ(Πλήρης_Κύκλος(s), 360.0);
    }
    {
        TestContext s(1);
        EXPECT_EQ(Πλήρης_Κύκλος(s), 6.28318530717959);
        // The full circle in radians is the 15-digit literal, about 4e-15 above 2π, so the two
        // must not be interchanged.
        EXPECT_NE(Πλήρης_Κύκλος(s), 2 * std::numbers::pi);
    }
    {
        TestContext s(2);
        EXPECT_EQ(Πλήρης_Κύκλος(s), 400.0);
    }
    TestContext s(7);
    EXPECT_EQ(Πλήρης_Κύκλος(s), 400.0);
    EXPECT_NEAR(Σε_Ακτίνια(200.0, s), std::numbers::pi, 1e-15);
    EXPECT_EQ(Αναγωγή_Γωνίας(-50.0, s), 350.0);
}

TEST(AngleUnits, ReductionKeepsClosedUpperEnd)
{
    TestContext s(2);
    struct Case { double angle; double reduced; };
    // Positive multiples of the circle stay at the upper end (1200 gives 400), while zero and
    // negative multiples give 0. The 1e12 cases are exact because 1e12 is a multiple of 400.
    const Case cases[] = {
        {-50, 350}, {-400, 0}, {-800, 0}, {0, 0}, {400, 400}, {401, 1}, {1200, 400},
        {399.5, 399.5}, {-0.25, 399.75}, {1e12 + 12.5, 12.5}, {-1e12 - 12.5, 387.5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Αναγωγή_Γωνίας(c.angle, s), c.reduced) << c.angle;
    // Needs its own check, since -0.0 compares equal to 0.
    EXPECT_FALSE(std::signbit(Αναγωγή_Γωνίας(-400, s)));
    EXPECT_TRUE(std::isnan(Αναγωγή_Γωνίας(std::nan(""), s)));

    TestContext degrees(0);
    EXPECT_EQ(Αναγωγή_Γωνίας(-90, degrees), 270.0);
    EXPECT_EQ(Αναγωγή_Γωνίας(720, degrees), 360.0);
}

TEST(AngleUnits, CotangentExactZeroAtHalfPiAndFailureAtZero)
{
    // Exactly 0 is required here, although the tangent of the double nearest π/2 is finite and its
    // reciprocal is not 0.
    EXPECT_EQ(Συνεφαπτομένη(Pi() / 2), 0.0);
    EXPECT_NEAR(Συνεφαπτομένη(Pi() / 4), 1.0, 1e-15);
    EXPECT_NEAR(Συνεφαπτομένη(Pi() / 6), std::sqrt(3.0), 1e-14);
    EXPECT_NEAR(Συνεφαπτομένη(3 * Pi() / 2), 0.0, 1e-15);  // the plain quotient, not exactly 0
    EXPECT_THROW(Συνεφαπτομένη(0.0), ArithmeticError);
    EXPECT_THROW(Συνεφαπτομένη(-0.0), ArithmeticError);
    EXPECT_EQ(Pi(), 4 * std::atan(1.0));
}

}  // namespace angle_units_test
