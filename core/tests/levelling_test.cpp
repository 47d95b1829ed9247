#include "core/levelling.h"

#include "core/messages.h"

#include <gtest/gtest.h>

#include <cmath>

using mthΣυνορθώσεις::KnownHeight;
using mthΣυνορθώσεις::LevellingObservation;
using mthΣυνορθώσεις::Χωροσταθμικό1;

namespace {

const char* const kSentence = "Δεν είναι δυνατή η συνόρθωση του χωροσταθμικού δικτύου";

LevellingObservation line(double dh, const char* from, const char* to, std::optional<double> length = {})
{
    return LevellingObservation{dh, length, from, to};
}

// Expects one error report with the levelling sentence whose cause contains `cause`.
void expectOneReport(const messages::ScopedAssistant& scripted, const std::string& cause)
{
    ASSERT_EQ(scripted.requests().size(), 1u);
    const auto& labels = scripted.requests()[0].strLabels;
    EXPECT_NE(labels.find(kSentence), std::string::npos);
    EXPECT_NE(labels.find("Procedure : Χωροσταθμικό1"), std::string::npos);
    EXPECT_NE(labels.find("Module : mthΣυνορθώσεις"), std::string::npos);
    EXPECT_NE(labels.find(cause), std::string::npos) << labels;
}

}  // namespace

// A loop network with a fixed point A and weights 1/σ² (σ in mm, passed as the
// length); the adjusted heights are a published worked example.
TEST(Levelling, WeightedLoopNetworkMatchesPublishedHeights)
{
    messages::ScopedAssistant scripted;
    const auto outcome = Χωροσταθμικό1({"B", "C", "D"}, {KnownHeight{437.596, "A"}},
                                       {line(10.509, "A", "B", 36), line(5.360, "B", "C", 16),
                                        line(-8.523, "C", "D", 25), line(-7.348, "D", "A", 9),
                                        line(-3.167, "B", "D", 16), line(15.881, "A", "C", 144)});
    ASSERT_TRUE(outcome.hasResult());
    const auto& heights = outcome->heights;
    ASSERT_EQ(heights.rows(), 3);
    EXPECT_NEAR(heights(1, 1), 448.10871, 5e-6);
    EXPECT_NEAR(heights(2, 1), 453.46847, 5e-6);
    EXPECT_NEAR(heights(3, 1), 444.94361, 5e-6);
    EXPECT_EQ(outcome->residuals.rows(), 6);
    // The residual is observed minus adjusted: A→B 10.509 − (448.10871 − 437.596).
    EXPECT_NEAR(outcome->residuals(1, 1), 10.509 - (448.10871 - 437.596), 1e-5);
    EXPECT_TRUE(scripted.requests().empty());
}

// Eight unweighted lines around a square of four points, 1a fixed.
TEST(Levelling, UnweightedNetworkMatchesPublishedHeightsAndSigma)
{
    const auto outcome = Χωροσταθμικό1({"4", "3", "2"}, {KnownHeight{1000.000, "1a"}},
                                       {line(-1.225, "1a", "4"), line(-0.848, "4", "3"), line(1.342, "3", "2"),
                                        line(0.720, "2", "1a"), line(-0.724, "1a", "2"), line(-1.335, "2", "3"),
                                        line(0.842, "3", "4"), line(1.231, "4", "1a")});
    ASSERT_TRUE(outcome.hasResult());
    EXPECT_NEAR(outcome->heights(1, 1), 998.775125, 1e-6);
    EXPECT_NEAR(outcome->heights(2, 1), 997.933250, 1e-6);
    EXPECT_NEAR(outcome->heights(3, 1), 999.274875, 1e-6);
    EXPECT_NEAR(outcome->sigma0, 0.0054153, 5e-8);
}

TEST(Levelling, SmallCasesByHand)
{
    struct Case {
        const char* what;
        std::vector<LevellingObservation> lines;
        double height, residual1, residual2, sigma0;
    };
    const Case cases[] = {
        // Mean of 1.000 and 1.004; residuals L − A·X; σ0 = √(0.000008 / 1).
        {"equal weights", {line(1.000, "A", "B"), line(1.004, "A", "B")}, 101.002, -0.002, 0.002,
         std::sqrt(0.000008)},
        // Weights 1 and 1/3: σ0 = √(0.000001 + 0.000009 / 3) = 0.002.
        {"lengths 1 and 3", {line(1.000, "A", "B", 1), line(1.004, "A", "B", 3)}, 101.001, -0.001, 0.003, 0.002},
        // The same line written backwards.
        {"reversed line", {line(-1.000, "B", "A"), line(1.004, "A", "B")}, 101.002, 0.002, 0.002,
         std::sqrt(0.000008)},
        // A first length of 0 means no lengths: the later ones are not read.
        {"no lengths", {line(1.000, "A", "B", 0), line(1.004, "A", "B", 3)}, 101.002, -0.002, 0.002,
         std::sqrt(0.000008)},
    };
    for (const auto& c : cases) {
        const auto outcome = Χωροσταθμικό1({"B"}, {KnownHeight{100.000, "A"}}, c.lines);
        ASSERT_TRUE(outcome.hasResult()) << c.what;
        EXPECT_NEAR(outcome->heights(1, 1), c.height, 1e-9) << c.what;
        EXPECT_NEAR(outcome->residuals(1, 1), c.residual1, 1e-9) << c.what;
        EXPECT_NEAR(outcome->residuals(2, 1), c.residual2, 1e-9) << c.what;
        EXPECT_NEAR(outcome->sigma0, c.sigma0, 1e-9) << c.what;
    }
}

TEST(Levelling, LineBetweenBenchmarksOnlyAddsItsMisclosure)
{
    // A→B twice as above, plus a line between two benchmarks with a misclosure of
    // 0.003: B is unchanged; the line adds to Ω and to the redundancy.
    const auto outcome = Χωροσταθμικό1({"B"}, {KnownHeight{100.000, "A"}, KnownHeight{102.000, "K"}},
                                       {line(1.000, "A", "B"), line(1.004, "A", "B"), line(2.003, "A", "K")});
    ASSERT_TRUE(outcome.hasResult());
    EXPECT_NEAR(outcome->heights(1, 1), 101.002, 1e-9);
    EXPECT_NEAR(outcome->residuals(3, 1), 0.003, 1e-9);
    EXPECT_NEAR(outcome->sigma0, std::sqrt((0.000008 + 0.000009) / 2), 1e-9);
}

TEST(Levelling, FaultsAreReportedOnceAndGiveNoResult)
{
    const std::vector<KnownHeight> known{{100.0, "A"}};
    struct Case {
        const char* what;
        std::vector<std::string> unknowns;
        std::vector<LevellingObservation> lines;
        const char* cause;
    };
    const Case cases[] = {
        {"floating pair C, D",
         {"B", "C", "D"},
         {line(1, "A", "B"), line(1.1, "B", "A"), line(2, "C", "D"), line(-2, "D", "C")},
         "Matrix evaluation:\r\nSingular base-matrix"},
        {"unknown in no line", {"B", "C"}, {line(1, "A", "B"), line(1.1, "A", "B"), line(1, "A", "B")},
         "Singular base-matrix"},
        {"no redundancy", {"B"}, {line(1, "A", "B")}, "Division by zero"},
        {"zero length after a first length", {"B"}, {line(1, "A", "B", 2), line(1, "A", "B", 0)}, "length"},
        {"negative length", {"B"}, {line(1, "A", "B", 2), line(1, "A", "B", -1)}, "length"},
        {"missing length", {"B"}, {line(1, "A", "B", 2), line(1, "A", "B")}, "length"},
        {"code of no point", {"B"}, {line(1, "A", "B"), line(1, "A", "Q")}, "neither known nor sought"},
        {"line from a point to itself", {"B"}, {line(1, "A", "B"), line(1.1, "A", "B"), line(0.001, "B", "B")},
         "runs from a point to itself"},
        {"line from a benchmark to itself", {"B"}, {line(1, "A", "B"), line(1.1, "A", "B"), line(0, "A", "A")},
         "runs from a point to itself"},
        {"code known and sought", {"A"}, {line(1, "A", "B"), line(1, "B", "A")}, "names two points"},
        {"no lines", {"B"}, {}, "Subscript out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages::ScopedAssistant scripted;
        const auto outcome = Χωροσταθμικό1(c.unknowns, known, c.lines);
        EXPECT_TRUE(outcome.isEmpty());
        EXPECT_FALSE(outcome.isFitFailure());
        EXPECT_THROW(outcome.result(), std::logic_error);
        expectOneReport(scripted, c.cause);
    }
}
