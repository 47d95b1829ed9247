// The city-block solution on its own, against blocks worked by hand: a 100 m square
// block between streets 10 m wide (its corners 5 m in from each axis), a U-shaped
// block, and the checks in their order.

#include "surveying/city_block_solution.h"

#include "core/messages.h"
#include "workbench/tests/window_test_support.h"
#include "testing/scripted_messages.h"

#include <gtest/gtest.h>

namespace city_block_solution_test {

namespace {

using namespace city_block;
namespace M = city_block::messages_of_checks;

using Row2 = std::array<std::string, 2>;
using Row3 = std::array<std::string, 3>;

// A block of kind 0 from its intersections, all streets `width` wide, no perimeter
// points and each side's one frontage typed as `frontage`.
Tables blockOf(const std::vector<std::array<const char*, 2>>& S, const std::string& width = "10",
               const std::string& frontage = "1")
{
    Tables tables;
    for (std::size_t k = 0; k < S.size(); ++k) {
        const std::string number = std::to_string(k + 1);
        tables.symbols.push_back({"S" + number, "V" + number});
        tables.axes.push_back({S[k][0], S[k][1], ""});
        tables.streets.push_back({width, "0"});
        tables.frontages.push_back(frontage);
    }
    tables.symbols.push_back({"", ""});
    return tables;
}

// The square S 0,0 / 0,100 / 100,100 / 100,0 with one perimeter point on side 1.
Tables square()
{
    Tables tables = blockOf({{"0", "0"}, {"0", "100"}, {"100", "100"}, {"100", "0"}});
    tables.streets[0][1] = "1";
    tables.frontages = {"30", "59", "90", "90", "90"};
    return tables;
}

std::vector<std::pair<double, double>> xy(const std::vector<PointRecord>& points)
{
    std::vector<std::pair<double, double>> out;
    for (const PointRecord& p : points)
        out.emplace_back(p.X, p.Y);
    return out;
}

class CityBlockSolution : public ::testing::Test {
protected:
    // The settings in force: grads, one added decimal.
    ProgramSettingsRecord settings;
    messages::MessageSink sink;
    messages::ScopedAssistant box{sink};

    CoreContext context() { return coreContextOf(settings, sink); }
};

TEST_F(CityBlockSolution, SquareFromIntersections)
{
    const Solution s = Solve(square(), context());
    ASSERT_EQ(s.outcome, Outcome::Solved);
    EXPECT_EQ(s.decimals, 1);
    EXPECT_EQ(s.caption, "Εξισώσεις Αξόνων");
    EXPECT_EQ(s.axesText, "S1 S2\t: x = 0\nS2 S3\t: y = 100\nS3 S4\t: x = 100\nS4 S1\t: y = 0");
    EXPECT_EQ(s.sidesText, "V1 V2\t: x = 5\nV2 V3\t: y = 95\nV3 V4\t: x = 95\nV4 V1\t: y = 5\n" +
                               std::string(33, '_') +
                               "\nΑζιμούθια , Μήκη\nV1 V2\t: 0 , 90\nV2 V3\t: 100 , 90\nV3 V4\t: 200 , 90\n"
                               "V4 V1\t: 300 , 90\n");
    // The corners from the second on, the first last, then the perimeter point: side 1
    // is 90 long against 89 typed, so 30 becomes 30·90/89 = 30.337 from V1 northwards.
    EXPECT_EQ(s.points, (std::vector<Row3>{{"V2", "5", "95"},
                                           {"V3", "95", "95"},
                                           {"V4", "95", "5"},
                                           {"V1", "5", "5"},
                                           {"1", "5", "35.3"}}));
    EXPECT_EQ(s.corrections, (std::vector<std::string>{"0.5", "0.5", "0", "0", "0"}));
    EXPECT_EQ(xy(s.intersections), (std::vector<std::pair<double, double>>{{0, 0}, {0, 100}, {100, 100}, {100, 0}}));
    EXPECT_EQ(xy(s.corners), (std::vector<std::pair<double, double>>{{5, 5}, {5, 95}, {95, 95}, {95, 5}}));
    EXPECT_TRUE(box.requests().empty());
}

TEST_F(CityBlockSolution, SquareFromAxisEquations)
{
    Tables tables = square();
    tables.kind = AxisEquations;
    tables.axes = {{"0", "0", "1"}, {"0", "100", "0"}, {"0", "100", "1"}, {"0", "0", "0"}};
    const Solution s = Solve(tables, context());
    ASSERT_EQ(s.outcome, Outcome::Solved);
    EXPECT_EQ(s.caption, "Αξονοδιασταυρώσεις");
    EXPECT_EQ(s.axesText, "S1\t: 0 , 0\nS2\t: 0 , 100\nS3\t: 100 , 100\nS4\t: 100 , 0\n");
    EXPECT_EQ(s.points, Solve(square(), context()).points);
}

TEST_F(CityBlockSolution, BuildingLinesOfAUBlockLieOnTheBlocksSideInEitherOrder)
{
    const std::vector<std::array<const char*, 2>> U = {{"0", "0"},    {"0", "100"},  {"30", "100"}, {"30", "40"},
                                                       {"70", "40"},  {"70", "100"}, {"100", "100"}, {"100", "0"}};
    const std::vector<std::pair<double, double>> corners = {{5, 5},   {5, 95},  {25, 95}, {25, 35},
                                                            {75, 35}, {75, 95}, {95, 95}, {95, 5}};
    const Solution clockwise = Solve(blockOf(U), context());
    ASSERT_EQ(clockwise.outcome, Outcome::Solved);
    EXPECT_EQ(xy(clockwise.corners), corners);

    // The same block listed anticlockwise gives the same corners, in its own order.
    const std::vector<std::array<const char*, 2>> reversed(U.rbegin(), U.rend());
    const Solution anticlockwise = Solve(blockOf(reversed), context());
    ASSERT_EQ(anticlockwise.outcome, Outcome::Solved);
    // Corner k is the one at the crossing S(k): reversed, the first is at (100, 0).
    const std::vector<std::pair<double, double>> reversedCorners(corners.rbegin(), corners.rend());
    EXPECT_EQ(xy(anticlockwise.corners), reversedCorners);
}

TEST_F(CityBlockSolution, FrontagesOfASideAreScaledToItsLength)
{
    // A 41 m side with one perimeter point and frontages 10 and 30: corrected to 10.25
    // and 30.75, the point 10.25 m along the side, each row's correction 1 / 2.
    settings.AddPrecision = 2;
    Tables tables = blockOf({{"0", "0"}, {"0", "51"}, {"100", "51"}, {"100", "0"}});
    tables.streets[0][1] = "1";
    tables.frontages = {"10", "30", "90", "41", "90"};
    const Solution s = Solve(tables, context());
    ASSERT_EQ(s.outcome, Outcome::Solved);
    ASSERT_EQ(s.points.size(), 5u);
    EXPECT_EQ(s.points[4], (Row3{"1", "5", "15.25"}));
    EXPECT_EQ(s.corrections, (std::vector<std::string>{"0.5", "0.5", "0", "0", "0"}));
}

TEST_F(CityBlockSolution, ABlockWithoutPerimeterPointsSolvesToItsCorners)
{
    const Solution s =
        Solve(blockOf({{"0", "0"}, {"0", "100"}, {"100", "100"}, {"100", "0"}}, "10", "90"), context());
    ASSERT_EQ(s.outcome, Outcome::Solved);
    EXPECT_EQ(s.points.size(), 4u);
    EXPECT_EQ(s.corrections, (std::vector<std::string>(4, "0")));
}

TEST_F(CityBlockSolution, ThreeCornersAreEnough)
{
    const Solution s = Solve(blockOf({{"0", "0"}, {"0", "100"}, {"100", "0"}}), context());
    ASSERT_EQ(s.outcome, Outcome::Solved);
    EXPECT_EQ(s.points.size(), 3u);
    EXPECT_EQ(xy({s.corners[0]}), (std::vector<std::pair<double, double>>{{5, 5}}));
}

TEST_F(CityBlockSolution, DecimalsFollowTheNumbersRead)
{
    // Three decimals in the first X, none elsewhere: 3 + AddPrecision.
    Tables tables = blockOf({{"0.125", "0"}, {"0", "100"}, {"100", "100"}, {"100", "0"}});
    EXPECT_EQ(Solve(tables, context()).decimals, 4);
    // 12.50 counts one decimal; in kind 1 the slopes do not count.
    tables = blockOf({{"0", "0"}, {"0", "100"}, {"100", "100"}, {"100", "0"}}, "12.50");
    EXPECT_EQ(Solve(tables, context()).decimals, 2);
    tables = square();
    tables.kind = AxisEquations;
    tables.axes = {{"0.0001", "0", "1"}, {"0", "100", "0"}, {"0", "100", "1"}, {"0", "0", "0"}};
    EXPECT_EQ(Solve(tables, context()).decimals, 1);
}

TEST_F(CityBlockSolution, BearingsShowFiveDecimalsWhateverTheOutputDecimals)
{
    // Side 4 runs along the axis from (100, 30) to (0, 0): bearing 200 + atan(100 / 30)
    // in grads = 281.445283…
    const Solution s = Solve(blockOf({{"0", "0"}, {"0", "100"}, {"100", "100"}, {"100", "30"}}), context());
    ASSERT_EQ(s.outcome, Outcome::Solved);
    const std::size_t line = s.sidesText.find("V4 V1\t: 281.44528 , ");
    EXPECT_NE(line, std::string::npos) << s.sidesText;
}

TEST_F(CityBlockSolution, HalfOfAFifteenMetreStreetIsSevenAndAHalf)
{
    const Solution s =
        Solve(blockOf({{"0", "0"}, {"0", "100"}, {"100", "100"}, {"100", "0"}}, "15"), context());
    ASSERT_EQ(s.outcome, Outcome::Solved);
    EXPECT_EQ(s.sidesText.substr(0, s.sidesText.find('\n')), "V1 V2\t: x = 7.5");
}

TEST_F(CityBlockSolution, ChecksRefuseInTheirOrder)
{
    struct Case {
        const char* what;
        void (*change)(Tables&);
        const Message& message;
    };
    const Case cases[] = {
        {"two corners", [](Tables& t) { t.symbols.erase(t.symbols.begin(), t.symbols.begin() + 2); },
         M::kTooFewCorners},
        {"corner code before axis code",
         [](Tables& t) {
             t.symbols[0] = {"", ""};
             t.axes[0][0] = "";
         },
         M::kCornerCodes},
        {"axis code before the axis table", [](Tables& t) {
             t.symbols[0][0] = "";
             t.axes[0][0] = "";
         },
         M::kAxisCodes},
        {"axis rows out of step", [](Tables& t) { t.axes.pop_back(); }, M::kTablesOutOfStep},
        {"empty X", [](Tables& t) { t.axes[2][0] = ""; }, M::kCoordinates},
        {"no number in Y", [](Tables& t) { t.axes[2][1] = "-"; }, M::kCoordinates},
        {"empty width", [](Tables& t) { t.streets[3][0] = ""; }, M::kWidths},
        {"no number in a width", [](Tables& t) { t.streets[3][0] = "1.2.3"; }, M::kWidths},
        {"empty count", [](Tables& t) { t.streets[1][1] = ""; }, M::kCounts},
        {"negative count", [](Tables& t) { t.streets[1][1] = "-1"; }, M::kCountsNotWhole},
        {"fractional count", [](Tables& t) { t.streets[1][1] = "0.5"; }, M::kCountsNotWhole},
        {"segments out of step", [](Tables& t) { t.frontages.pop_back(); }, M::kSegmentsOutOfStep},
        {"empty frontage", [](Tables& t) { t.frontages[4] = ""; }, M::kFrontages},
        {"no number in a frontage", [](Tables& t) { t.frontages[4] = "."; }, M::kFrontages},
    };
    for (const Case& c : cases) {
        Tables tables = square();
        c.change(tables);
        const Solution s = Solve(tables, context());
        EXPECT_EQ(s.outcome, Outcome::Refused) << c.what;
        EXPECT_EQ(s.message, c.message) << c.what;
        EXPECT_TRUE(s.points.empty()) << c.what;
    }
    // Frontages that add up to nothing cannot be scaled.
    Tables tables = square();
    tables.frontages[0] = "-59";
    EXPECT_EQ(Solve(tables, context()).message, M::Zero_Frontages("V1", "V2"));
}

TEST_F(CityBlockSolution, FormsOfAxisEquationsAreExactlyZeroOrOne)
{
    for (const char* form : {"2", "1.0", " 1", ""}) {
        Tables tables = square();
        tables.kind = AxisEquations;
        tables.axes = {{"0", "0", "1"}, {"0", "100", form}, {"0", "100", "1"}, {"0", "0", "0"}};
        EXPECT_EQ(Solve(tables, context()).message, M::kForms) << form;
    }
}

TEST_F(CityBlockSolution, ParallelBuildingLinesStopWithTheCornersFoundBefore)
{
    // S2 lies on the axis S1 S3: the first corner computed, V2, has no crossing.
    Solution s = Solve(blockOf({{"0", "0"}, {"0", "100"}, {"0", "200"}, {"100", "100"}}), context());
    EXPECT_EQ(s.outcome, Outcome::Stopped);
    EXPECT_EQ(s.message, M::kParallelSides);
    EXPECT_TRUE(s.points.empty());
    // S4 lies on the axis S3 S1: V2 and V3 are found, V4 is not.
    s = Solve(blockOf({{"0", "0"}, {"0", "100"}, {"100", "100"}, {"50", "50"}}), context());
    EXPECT_EQ(s.outcome, Outcome::Stopped);
    ASSERT_EQ(s.points.size(), 2u);
    EXPECT_EQ(s.points[0], (Row3{"V2", "5", "95"}));
    EXPECT_EQ(s.points[1][0], "V3");
    EXPECT_NE(s.sidesText.find("V4 V1"), std::string::npos) << "the building lines are shown";
    // Kind 1: two parallel axes have no intersection.
    Tables tables = square();
    tables.kind = AxisEquations;
    tables.axes = {{"0", "0", "1"}, {"0", "100", "1"}, {"0", "100", "0"}, {"0", "0", "0"}};
    s = Solve(tables, context());
    EXPECT_EQ(s.outcome, Outcome::Stopped);
    EXPECT_EQ(s.message, M::kParallelSides);
    EXPECT_EQ(s.axesText, "S1\t: 0 , 0\n");
    EXPECT_TRUE(box.requests().empty());
}

TEST_F(CityBlockSolution, CoincidentCornersStopAfterTheBearingMessage)
{
    // A block 10 m deep between streets 10 m wide: the building lines of both long sides
    // are y = 5, so V1 and V2 fall together.
    const Solution s = Solve(blockOf({{"0", "0"}, {"0", "10"}, {"100", "10"}, {"100", "0"}}), context());
    EXPECT_EQ(s.outcome, Outcome::Stopped);
    EXPECT_FALSE(s.message);
    ASSERT_EQ(box.requests().size(), 1u);
    EXPECT_EQ(box.requests()[0].AssistantType, 6);
    EXPECT_NE(box.requests()[0].strLabels.find("Δx=0 και Δy=0"), std::string::npos);
    EXPECT_EQ(s.points.size(), 4u);
}

TEST(CityBlockPointCount, WholeNumbersOfAtLeastZero)
{
    EXPECT_EQ(Point_Count("0"), 0);
    EXPECT_EQ(Point_Count("3"), 3);
    EXPECT_EQ(Point_Count("2.0"), 2);
    EXPECT_EQ(Point_Count("1e20"), 1000000000);
    for (const char* refused : {"", "-1", "1.5", "x", "inf"})
        EXPECT_FALSE(Point_Count(refused)) << refused;
}

}  // namespace

}  // namespace city_block_solution_test
