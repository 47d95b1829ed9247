#include "core/angle_units.h"
#include "core/lines.h"
#include "core/messages.h"
#include "core/tests/test_context.h"
#include "testing/scripted_messages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lines_test {

using namespace mthΓεωμετρία;
using namespace ΕντολέςAPI;

namespace {

// Whether the point lies on the line, to a relative rounding tolerance.
bool onLine(const LineRecord& line, double x, double y)
{
    const double residual = line.Kind == 0 ? y - line.a * x - line.b : x - line.a * y - line.b;
    return std::fabs(residual) <= 1e-9 * (1.0 + std::fabs(x) + std::fabs(y));
}

// The line's direction as an angle from the +X axis in radians, in [0, π).
double directionOf(const LineRecord& line)
{
    const double angle = line.Kind == 0 ? std::atan2(line.a, 1.0) : std::atan2(1.0, line.a);
    return std::fmod(angle + 2 * mthΜαθηματικά::Pi(), mthΜαθηματικά::Pi());
}

// The difference of two line directions, folded into [0, π/2].
double directionGap(double first, double second)
{
    const double pi = mthΜαθηματικά::Pi();
    const double d = std::fmod(std::fabs(first - second), pi);
    return std::min(d, pi - d);
}

}  // namespace

TEST(Lines, ThroughTwoPointsChoosesFormBySteepness)
{
    TestContext settings(2, 10);
    struct Case { PointRecord p, q; int kind; double a, b; };
    const Case cases[] = {
        {{3, 4, ""}, {3, 4, ""}, 1, 0, 3},          // coincident points
        {{3, 4, ""}, {3, 9, ""}, 1, 0, 3},          // vertical
        {{0, 0, ""}, {1, 6.3138, ""}, 1, 1 / 6.3138, 0},
        {{0, 0, ""}, {1, 6.0, ""}, 0, 6.0, 0},
        {{1, 1, ""}, {3, 2, ""}, 0, 0.5, 0.5},
        {{0, 5, ""}, {4, 5, ""}, 0, 0, 5},           // horizontal
    };
    for (const auto& c : cases) {
        const auto line = Ευθεία_Δύο_Σημείων(c.p, c.q, settings);
        EXPECT_EQ(line.Kind, c.kind) << c.q.X << "," << c.q.Y;
        EXPECT_NEAR(line.a, c.a, 1e-12) << c.q.X << "," << c.q.Y;
        EXPECT_NEAR(line.b, c.b, 1e-12) << c.q.X << "," << c.q.Y;
    }
    TestContext wide(2, 100);  // beyond the editor's range: a horizontal pair must not divide by 0
    const auto flat = Ευθεία_Δύο_Σημείων({0, 5, ""}, {4, 5, ""}, wide);
    EXPECT_EQ(flat, (LineRecord{0, 5, 0}));
}

TEST(Lines, FromAngleAndBearing)
{
    TestContext settings(2, 10);
    const PointRecord P{2, 3, ""};
    struct Case { double θ; int kind; };
    for (const auto& c : {Case{95, 1}, Case{90, 0}, Case{110, 0}, Case{300, 1}, Case{-100, 1}, Case{50, 0},
                          Case{700, 1}}) {
        const auto line = Line_From_Azimuth(P, c.θ, settings);
        EXPECT_EQ(line.Kind, c.kind) << c.θ;
        EXPECT_TRUE(onLine(line, P.X, P.Y)) << c.θ;
        EXPECT_NEAR(directionGap(directionOf(line), c.θ * mthΜαθηματικά::Pi() / 200), 0, 1e-12) << c.θ;
    }
    EXPECT_NEAR(Line_From_Azimuth(P, 300, settings).a, 0, 1e-15);
    for (const double G : {0.0, 200.0, 400.0, -400.0}) {
        const auto line = Normal_Line_From_Azimuth(P, G, settings);
        EXPECT_EQ(line.Kind, 1) << G;
        EXPECT_NEAR(line.a, 0, 1e-15) << G;
        EXPECT_NEAR(line.b, 2, 1e-14) << G;
    }
    const auto east = Normal_Line_From_Azimuth(P, 100, settings);
    EXPECT_EQ(east.Kind, 0);
    EXPECT_NEAR(east.a, 0, 1e-15);
    EXPECT_NEAR(east.b, 3, 1e-14);
    // Bearing 50 grads runs north-east: the angle from the X axis is 50 grads too.
    const auto ne = Normal_Line_From_Azimuth(P, 50, settings);
    EXPECT_NEAR(ne.a, 1, 1e-15);
    const auto nw = Normal_Line_From_Azimuth(P, 350, settings);
    EXPECT_NEAR(nw.a, -1, 1e-14);
}

TEST(Lines, ExactlyVerticalDirectionWithZeroCriticalAngle)
{
    TestContext settings(2, 0);
    for (const double θ : {100.0, 300.0}) {
        const auto line = Line_From_Azimuth(PointRecord{2, 3, ""}, θ, settings);
        EXPECT_EQ(line.Kind, 1) << θ;
        EXPECT_NEAR(line.a, 0, 1e-15);
    }
    EXPECT_EQ(Normal_Line_From_Azimuth(PointRecord{2, 3, ""}, 0, settings).Kind, 1);
    EXPECT_EQ(Line_From_Azimuth(PointRecord{2, 3, ""}, 99, settings).Kind, 0);
}

TEST(Lines, EquationText)
{
    TestContext settings(2, 10, 1);
    struct Case { LineRecord line; int decimals; const char* text; };
    const Case cases[] = {
        {{1.5, -2.35, 0}, 2, "y = 1.5x - 2.35"},
        {{0.04, 3, 0}, 2, "y = 0.04x + 3"},
        {{0, -3, 0}, 2, "y = - 3"},
        {{0, 3, 0}, 2, "y = 3"},
        {{0.04, 3, 1}, 2, "x = 0.04y + 3"},
        {{-0.5, 10, 1}, 2, "x = -0.5y + 10"},
        {{2, 0, 0}, 2, "y = 2x + 0"},
        {{1.5, -12.25, 0}, 2, "y = 1.5x - 12.25"},
        {{0.123456789012, 1.23456, 0}, 3, "y = 0.12345679x + 1.235"},
        {{0.000000004, 1, 1}, 2, "x = 1"},
        {{0.00000006, 1, 0}, 2, "y = 0.00000006x + 1"},
        {{0.000000004, 1, 0}, 2, "y = 1"},
        {{1, 1, 2}, 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Εξίσωση_Ευθείας(c.line, static_cast<std::int16_t>(c.decimals), settings), c.text) << c.text;
}

TEST(Lines, DistancesFromLineAndBetweenParallels)
{
    TestContext context;
    messages::ScopedAssistant scripted(context.sink);
    EXPECT_NEAR(*Απόσταση_Σημείου_Ευθείας({1, 0, 0}, {0, 2, ""}), std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(*Απόσταση_Σημείου_Ευθείας({0, 5, 1}, {1, 2, ""}), 4, 1e-15);
    EXPECT_NEAR(*Απόσταση_Σημείου_Ευθείας({2, 1, 1}, {1, 0, ""}), 0, 1e-15);
    EXPECT_FALSE(Απόσταση_Σημείου_Ευθείας({1e200, 0, 0}, {1e200, 0, ""}));

    EXPECT_NEAR(*Απόσταση_Παραλλήλων({2, 1, 0}, {2, -4, 0}, context), 5 / std::sqrt(5.0), 1e-15);
    EXPECT_NEAR(*Απόσταση_Παραλλήλων({2, 1, 1}, {2, -4, 1}, context), 5 / std::sqrt(5.0), 1e-15);
    EXPECT_TRUE(scripted.requests().empty());
    EXPECT_FALSE(Απόσταση_Παραλλήλων({2, 1, 0}, {2, 1, 1}, context));
    EXPECT_FALSE(Απόσταση_Παραλλήλων({2, 1, 0}, {3, 1, 0}, context));
    ASSERT_EQ(scripted.requests().size(), 2u);
    const auto& message = scripted.requests()[0];
    EXPECT_EQ(message.AssistantType, 5);
    EXPECT_EQ(message.strButtons, "");
    EXPECT_EQ(message.strLabels,
              "Δεν μπορεί να γίνει ο υπολογισμός της απόστασης μεταξύ αυτών των δυο ευθειών.|Οι δυο ευθείες "
              "πρέπει να είναι παράλληλες (a1=a2) και του ίδιου τύπου (ax ή ay).");
}

TEST(Lines, ParallelsAndPerpendiculars)
{
    TestContext settings(2, 10);
    EXPECT_EQ(Παράλληλη_Από_Σημείο({2, 7, 0}, {1, 1, ""}), (LineRecord{2, -1, 0}));
    EXPECT_EQ(Παράλληλη_Από_Σημείο({2, 7, 1}, {1, 1, ""}), (LineRecord{2, -1, 1}));
    EXPECT_EQ(Παράλληλη_Σε_Απόσταση({0, 1, 0}, 2, 1), (LineRecord{0, 3, 0}));
    EXPECT_EQ(Παράλληλη_Σε_Απόσταση({0, 1, 0}, 2, 0), (LineRecord{0, -1, 0}));
    const auto shifted = Παράλληλη_Σε_Απόσταση({1, 0, 1}, 1, 1);
    EXPECT_NEAR(*Απόσταση_Σημείου_Ευθείας(shifted, {0, 0, ""}), 1, 1e-15);
    EXPECT_GT(shifted.b, 0);

    // The perpendicular keeps the line's form; only a horizontal or vertical line
    // changes it. Slopes and constants by hand: a' = −1/a, b' = Y − a'·X (or X − a'·Y).
    struct Case { LineRecord line; PointRecord p; LineRecord expected; };
    const Case cases[] = {
        {{2, 1, 1}, {3, 4, ""}, {-0.5, 5, 1}},
        {{2, 1, 0}, {3, 4, ""}, {-0.5, 5.5, 0}},
        {{0, 7, 0}, {3, 4, ""}, {0, 3, 1}},   // horizontal → vertical
        {{0, 7, 1}, {3, 4, ""}, {0, 4, 0}},   // vertical → horizontal
        {{0.05, 7, 0}, {3, 4, ""}, {-20, 64, 0}},   // nearly horizontal: still y = a·x + b
        {{0.05, 7, 1}, {3, 4, ""}, {-20, 83, 1}},   // nearly vertical: still x = a·y + b
        {{1e-17, 7, 1}, {3, 4, ""}, {-1e17, 3 + 4e17, 1}},
        {{1e-320, 7, 0}, {3, 4, ""}, {0, 4, 0}},   // −1/a overflows: the slope stays 0
        {{1, 1, 5}, {3, 4, ""}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const auto r = Κάθετη_Από_Σημείο(c.line, c.p);
        EXPECT_EQ(r.Kind, c.expected.Kind) << c.line.a << " " << c.line.Kind;
        EXPECT_NEAR(r.a, c.expected.a, 1e-15 * (1 + std::fabs(c.expected.a))) << c.line.a << " " << c.line.Kind;
        EXPECT_NEAR(r.b, c.expected.b, 1e-14 * (1 + std::fabs(c.expected.b))) << c.line.a << " " << c.line.Kind;
    }
    // Its text at 0 decimals passes through the point (3, 4).
    EXPECT_EQ(Εξίσωση_Ευθείας(Κάθετη_Από_Σημείο({0.05, 7, 0}, {3, 4, ""}), 0, settings), "y = -20x + 64");
}

TEST(Lines, TurnedLineKeepsItsForm)
{
    TestContext settings(2, 10);
    const PointRecord P{1, 2, ""};
    EXPECT_EQ(Ευθεία_Υπό_Γωνία({0, 5, 1}, P, 0, settings), (LineRecord{0, 1, 1}));
    EXPECT_EQ(Ευθεία_Υπό_Γωνία({0, 5, 0}, P, 0, settings), (LineRecord{0, 2, 0}));
    // y = 0 turned by 95 grads: a' = −tan(85.5°), whatever the critical angle.
    const auto steep = Ευθεία_Υπό_Γωνία({0, 0, 0}, {0, 0, ""}, 95, settings);
    EXPECT_EQ(steep.Kind, 0);
    EXPECT_NEAR(steep.a, -12.706204736174696, 1e-12);
    EXPECT_EQ(Εξίσωση_Ευθείας(steep, 0, settings), "y = -12.70620474x + 0");
    // A right angle turns y = 0 onto the Y axis, which y = a·x + b cannot express:
    // only there the other form holds the line.
    for (const LineRecord& line : {LineRecord{0, 5, 1}, LineRecord{0, 5, 0}}) {
        const auto turned = Ευθεία_Υπό_Γωνία(line, P, 100, settings);
        EXPECT_EQ(turned.Kind, 1 - line.Kind);
        EXPECT_NEAR(turned.a, 0, 1e-15);
        EXPECT_NEAR(turned.b, line.Kind == 0 ? P.X : P.Y, 1e-14);
    }
    // Every turn of several lines: through the point, its bearing grown by θ, in
    // the line's own form.
    for (const LineRecord& line : {LineRecord{0.3, 1, 0}, LineRecord{-2, 1, 1}, LineRecord{0, 0, 0},
                                   LineRecord{0, 0, 1}, LineRecord{4, -3, 0}}) {
        for (double θ = -400; θ <= 400; θ += 12.5) {
            const auto r = Ευθεία_Υπό_Γωνία(line, P, θ, settings);
            const bool ontoTheOtherAxis = line.a == 0 && std::fmod(std::fabs(θ), 200) == 100;
            EXPECT_EQ(r.Kind, ontoTheOtherAxis ? 1 - line.Kind : line.Kind) << line.Kind << " " << θ;
            EXPECT_TRUE(onLine(r, P.X, P.Y)) << θ;
            // Turning clockwise lowers the angle from the X axis.
            EXPECT_NEAR(directionGap(directionOf(r), directionOf(line) - θ * mthΜαθηματικά::Pi() / 200), 0,
                        1e-12)
                << line.a << " " << line.Kind << " " << θ;
        }
    }
    TestContext degrees(0, 10);
    const auto diagonal = Ευθεία_Υπό_Γωνία({0, 0, 0}, P, 45, degrees);
    EXPECT_NEAR(diagonal.a, -1, 1e-15);
}

}  // namespace lines_test
