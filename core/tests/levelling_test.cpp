/*
 * Checks the least-squares adjustment of levelling networks, which turns known heights and
 * observed height differences into adjusted heights, residuals and sigma0. Worked and published
 * networks check the numbers, and faulty networks must give an empty outcome with exactly one
 * message on the context's sink. The last group runs the same networks through the dense and the
 * sparse solver and requires equal results and equal error texts. Its large networks come from a
 * seeded generator, so each run sees the same data.
 */
#include "core/levelling.h"

#include "core/messages.h"
#include "core/tests/test_context.h"
#include "testing/scripted_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

using mthΣυνορθώσεις::KnownHeight;
using mthΣυνορθώσεις::LevellingObservation;
using mthΣυνορθώσεις::Χωροσταθμικό1;

namespace {

// Common to all fault reports; expectOneReport looks for it beside the particular cause.
const char* const kSentence = "Δεν είναι δυνατή η συνόρθωση του χωροσταθμικού δικτύου";

// Length comes last here, unlike in the record, so that it can be omitted; an omitted length is an
// empty optional, not 0.
LevellingObservation line(double dh, const char* from, const char* to, std::optional<double> length = {})
{
    return LevellingObservation{dh, length, from, to};
}

// Expects one error report with the levelling sentence whose cause contains `cause`.
void expectOneReport(const messages::ScopedAssistant& scripted, const std::string& cause)
{
    // Fatal, since the next line reads element 0. It ends only this helper, not the calling test.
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
    TestContext context;
    messages::ScopedAssistant scripted(context.sink);
    // A line's weight is the reciprocal of its length argument, so 36 stands for σ = 6 mm. The
    // outer loop misses closure by 10.509 + 5.360 − 8.523 − 7.348 = −0.002, which the adjustment
    // spreads over the lines.
    const auto outcome = Χωροσταθμικό1({"B", "C", "D"}, {KnownHeight{437.596, "A"}},
                                       {line(10.509, "A", "B", 36), line(5.360, "B", "C", 16),
                                        line(-8.523, "C", "D", 25), line(-7.348, "D", "A", 9),
                                        line(-3.167, "B", "D", 16), line(15.881, "A", "C", 144)}, context);
    ASSERT_TRUE(outcome.hasResult());
    const auto& heights = outcome->heights;
    ASSERT_EQ(heights.rows(), 3);
    // Rows are counted from 1 and follow the list of unknowns: 1 is B, 2 is C, 3 is D. Residual
    // rows follow the lines.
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
    TestContext context;
    // Each side is observed in both directions. Codes are text, so "1a" is as good a name as "4",
    // and the order of the unknowns need not be sorted.
    const auto outcome = Χωροσταθμικό1({"4", "3", "2"}, {KnownHeight{1000.000, "1a"}},
                                       {line(-1.225, "1a", "4"), line(-0.848, "4", "3"), line(1.342, "3", "2"),
                                        line(0.720, "2", "1a"), line(-0.724, "1a", "2"), line(-1.335, "2", "3"),
                                        line(0.842, "3", "4"), line(1.231, "4", "1a")}, context);
    ASSERT_TRUE(outcome.hasResult());
    EXPECT_NEAR(outcome->heights(1, 1), 998.775125, 1e-6);
    EXPECT_NEAR(outcome->heights(2, 1), 997.933250, 1e-6);
    EXPECT_NEAR(outcome->heights(3, 1), 999.274875, 1e-6);
    // Eight lines less three unknowns leave a redundancy of 5: the squared residuals add up to
    // about 0.0001466, and √(0.0001466 / 5) = 0.0054153.
    EXPECT_NEAR(outcome->sigma0, 0.0054153, 5e-8);
}

TEST(Levelling, SmallCasesByHand)
{
    TestContext context;
    // Residuals keep the direction in which a line was observed. For the reversed line the
    // adjusted difference is 100 − 101.002 = −1.002, so the residual is −1.000 + 1.002 = +0.002,
    // with the opposite sign to the forward case.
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
        const auto outcome = Χωροσταθμικό1({"B"}, {KnownHeight{100.000, "A"}}, c.lines, context);
        ASSERT_TRUE(outcome.hasResult()) << c.what;
        EXPECT_NEAR(outcome->heights(1, 1), c.height, 1e-9) << c.what;
        EXPECT_NEAR(outcome->residuals(1, 1), c.residual1, 1e-9) << c.what;
        EXPECT_NEAR(outcome->residuals(2, 1), c.residual2, 1e-9) << c.what;
        EXPECT_NEAR(outcome->sigma0, c.sigma0, 1e-9) << c.what;
    }
}

TEST(Levelling, LineBetweenBenchmarksOnlyAddsItsMisclosure)
{
    TestContext context;
    // A→B twice as above, plus a line between two benchmarks with a misclosure of
    // 0.003: B is unchanged; the line adds to Ω and to the redundancy.
    const auto outcome = Χωροσταθμικό1({"B"}, {KnownHeight{100.000, "A"}, KnownHeight{102.000, "K"}},
                                       {line(1.000, "A", "B"), line(1.004, "A", "B"), line(2.003, "A", "K")}, context);
    ASSERT_TRUE(outcome.hasResult());
    EXPECT_NEAR(outcome->heights(1, 1), 101.002, 1e-9);
    EXPECT_NEAR(outcome->residuals(3, 1), 0.003, 1e-9);
    // Three lines less one unknown give a redundancy of 2, so sigma0 is about 0.0029 instead of
    // 0.0028 without the benchmark line.
    EXPECT_NEAR(outcome->sigma0, std::sqrt((0.000008 + 0.000009) / 2), 1e-9);
}

TEST(Levelling, FaultsAreReportedOnceAndGiveNoResult)
{
    TestContext context;
    const std::vector<KnownHeight> known{{100.0, "A"}};
    // `cause` is a fragment searched for in the message, not its whole text.
    struct Case {
        const char* what;
        std::vector<std::string> unknowns;
        std::vector<LevellingObservation> lines;
        const char* cause;
    };
    // In the first two rows there are more lines than unknowns, so only the missing link to a
    // benchmark makes them fail. One line for one unknown fails differently: the redundancy is 1 −
    // 1 = 0 and sigma0 would divide by it. Once the first line has a length, the later ones each
    // need a positive one.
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
        // A fresh recorder for each case keeps the count of one from including earlier cases.
        messages::ScopedAssistant scripted(context.sink);
        const auto outcome = Χωροσταθμικό1(c.unknowns, known, c.lines, context);
        EXPECT_TRUE(outcome.isEmpty());
        // An empty outcome and a fit failure are separate states; input faults must produce the
        // former, and asking for its result throws.
        EXPECT_FALSE(outcome.isFitFailure());
        EXPECT_THROW(outcome.result(), std::logic_error);
        expectOneReport(scripted, c.cause);
    }
}

namespace {

using mthΣυνορθώσεις::LevellingResult;
using mthΣυνορθώσεις::LevellingSolver;

struct Network {
    std::vector<std::string> unknowns;
    std::vector<KnownHeight> known;
    std::vector<LevellingObservation> lines;
};

// A table of every pair of `points` vertices (vertex 1 the benchmark), as the window
// sends a full table, or a chain with random further lines; heights between 100 and
// 600 m, observations off by up to ±5 mm, lengths 0.1 to 5 km when weighted.
Network randomNetwork(int points, int extraLines, bool everyPair, bool weighted, std::uint64_t seed)
{
    std::uint64_t state = seed;
    auto next = [&state](int bound) {
        // A linear congruential step; unsigned overflow wraps by definition, so the sequence is
        // the same on every platform.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat quickly, so they are dropped. The remaining 31
        // bits fit an int after the remainder, which lies between 0 and bound − 1.
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(bound));
    };
    // Vertices are numbered from 1, so slot 0 is spare. It still takes a random draw; skipping it
    // would change every network made from a given seed.
    std::vector<double> height(static_cast<std::size_t>(points) + 1);
    for (auto& h : height)
        h = 100.0 + next(500000) * 0.001;
    Network net;
    // The benchmark gets its exact height, while only the observed differences carry errors.
    net.known.push_back({height[1], "1"});
    for (int i = 2; i <= points; ++i)
        net.unknowns.push_back(std::to_string(i));
    auto addLine = [&](int a, int b) {
        // Height of b minus height of a, the direction that the observation from a to b needs;
        // next(11) − 5 gives −5 to +5 mm.
        const double dh = height[static_cast<std::size_t>(b)] - height[static_cast<std::size_t>(a)] +
                          (next(11) - 5) * 0.001;
        std::optional<double> length;
        if (weighted)
            length = 0.1 + next(50) * 0.1;
        net.lines.push_back({dh, length, std::to_string(a), std::to_string(b)});
    };
    if (everyPair) {
        // Each unordered pair appears once, n(n − 1)/2 lines: 4005 for 90 vertices. The number of
        // extra lines is not used in this branch.
        for (int a = 1; a < points; ++a)
            for (int b = a + 1; b <= points; ++b)
                addLine(a, b);
    } else {
        // The chain ties every vertex to the benchmark, so no random choice afterwards can leave a
        // floating part.
        for (int i = 2; i <= points; ++i)
            addLine(i - 1, i);
        while (extraLines > 0) {
            const int a = 1 + next(points), b = 1 + next(points);
            // A line from a vertex to itself would be refused as a fault. The retry does not lower
            // the counter, so the number of extra lines is exact; at least two vertices are needed
            // for the loop to end.
            if (a == b)
                continue;
            addLine(a, b);
            --extraLines;
        }
    }
    return net;
}

void expectSameAdjustment(const LevellingResult& dense, const LevellingResult& sparse)
{
    // Sizes come first and are fatal, because the loops index both results with the bounds of the
    // dense one.
    ASSERT_EQ(dense.heights.rows(), sparse.heights.rows());
    ASSERT_EQ(dense.residuals.rows(), sparse.residuals.rows());
    double heightGap = 0, residualGap = 0;
    // Only the largest gap is kept, so a bad solver yields one failure and not one for each of
    // thousands of lines.
    for (int j = 1; j <= dense.heights.rows(); ++j)
        heightGap = std::max(heightGap, std::abs(dense.heights(j, 1) - sparse.heights(j, 1)));
    for (int i = 1; i <= dense.residuals.rows(); ++i)
        residualGap = std::max(residualGap, std::abs(dense.residuals(i, 1) - sparse.residuals(i, 1)));
    EXPECT_LT(heightGap, 1e-9);
    EXPECT_LT(residualGap, 1e-9);
    // Relative above 1 and absolute below, since sigma0 scales with the weights.
    EXPECT_NEAR(dense.sigma0, sparse.sigma0, 1e-9 * std::max(1.0, dense.sigma0));
}

}  // namespace

TEST(LevellingSolvers, SparseAndDenseAgreeToANanometre)
{
    TestContext context;
    struct Case {
        const char* what;
        Network net;
    };
    // Dense full tables and a thin chain stress the solvers in opposite ways: 89 unknowns with
    // 4005 lines, against 399 unknowns with 1199 lines.
    const Case cases[] = {
        {"every pair of 90 vertices, weighted", randomNetwork(90, 0, true, true, 7)},
        {"every pair of 40 vertices, unweighted", randomNetwork(40, 0, true, false, 11)},
        {"chain of 400 with 800 further lines, weighted", randomNetwork(400, 800, false, true, 3)},
        {"the published loop", {{"B", "C", "D"}, {KnownHeight{437.596, "A"}},
                                {line(10.509, "A", "B", 36), line(5.360, "B", "C", 16), line(-8.523, "C", "D", 25),
                                 line(-7.348, "D", "A", 9), line(-3.167, "B", "D", 16),
                                 line(15.881, "A", "C", 144)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages::ScopedAssistant none(context.sink);
        const auto dense = Χωροσταθμικό1(c.net.unknowns, c.net.known, c.net.lines, context, LevellingSolver::Dense);
        const auto sparse = Χωροσταθμικό1(c.net.unknowns, c.net.known, c.net.lines, context, LevellingSolver::Sparse);
        // Both outcomes must hold a result before they are dereferenced below.
        ASSERT_TRUE(dense.hasResult());
        ASSERT_TRUE(sparse.hasResult());
        expectSameAdjustment(*dense, *sparse);
        EXPECT_TRUE(none.requests().empty());
    }
}

TEST(LevellingSolvers, LargeNetworksTakeTheSparsePathWithTheSameResults)
{
    TestContext context;
    // 600 unknowns and 1 800 lines is above the dense limit; Automatic must equal
    // both forced paths.
    const Network net = randomNetwork(601, 1200, false, true, 5);
    // Guards the premise: if the limit were raised above 600 · 1800 = 1 080 000, the test would
    // merely compare the dense path with itself.
    ASSERT_GT(static_cast<double>(net.lines.size()) * static_cast<double>(net.unknowns.size()),
              mthΣυνορθώσεις::kDenseDesignLimit);
    // No solver is named, so the choice is left to the network's size.
    const auto automatic = Χωροσταθμικό1(net.unknowns, net.known, net.lines, context);
    const auto dense = Χωροσταθμικό1(net.unknowns, net.known, net.lines, context, LevellingSolver::Dense);
    ASSERT_TRUE(automatic.hasResult());
    ASSERT_TRUE(dense.hasResult());
    expectSameAdjustment(*dense, *automatic);
}

TEST(LevellingSolvers, BothPathsReportTheSameCause)
{
    TestContext context;
    const std::vector<KnownHeight> known{{100.0, "A"}};
    struct Case {
        const char* what;
        std::vector<std::string> unknowns;
        std::vector<KnownHeight> known;
        std::vector<LevellingObservation> lines;
    };
    // In the overflow row, 1.5e308 + 1.5e308 exceeds the largest double, about 1.8e308, although
    // each input is finite. In the last row the weights are 1e300 and 1e-10, some 310 powers of
    // ten apart, so C is lost beside B even though the network is connected.
    const Case cases[] = {
        {"floating pair C, D",
         {"B", "C", "D"},
         known,
         {line(1, "A", "B"), line(1.1, "B", "A"), line(2, "C", "D"), line(-2, "D", "C")}},
        {"unknown in no line", {"B", "C"}, known, {line(1, "A", "B"), line(1.1, "A", "B"), line(1, "A", "B")}},
        {"no redundancy", {"B"}, known, {line(1, "A", "B")}},
        {"negative length", {"B"}, known, {line(1, "A", "B", 2), line(1, "A", "B", -1)}},
        {"code of no point", {"B"}, known, {line(1, "A", "B"), line(1, "A", "Q")}},
        // Finite heights whose reduced observation overflows: the dense products refuse it.
        {"reduced observation overflows", {"B"}, {{1.5e308, "A"}}, {line(1.5e308, "A", "B"), line(1, "A", "B")}},
        // Weights so disparate that the rank-revealing solve calls the system singular.
        {"weights beyond the precision", {"B", "C"}, known,
         {line(1, "A", "B", 1e-300), line(1, "A", "B", 1e-300), line(1, "B", "C", 1e10), line(1, "B", "C", 1e10)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> causes;
        for (const auto solver : {LevellingSolver::Dense, LevellingSolver::Sparse}) {
            // Recreated for each solver, so each must raise its own single message.
            messages::ScopedAssistant scripted(context.sink);
            const auto outcome = Χωροσταθμικό1(c.unknowns, c.known, c.lines, context, solver);
            EXPECT_TRUE(outcome.isEmpty());
            ASSERT_EQ(scripted.requests().size(), 1u);
            causes.push_back(scripted.requests()[0].strLabels);
        }
        // The whole label text is compared, so which solver ran must not be visible in the report.
        EXPECT_EQ(causes[0], causes[1]);
    }
}
