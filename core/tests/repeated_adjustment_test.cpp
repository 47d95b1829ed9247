/*
 * Checks the repetition of an adjustment: a pass is run again from where the last one ended, until
 * start and end agree after rounding. Repeat_Step takes two callables, one that makes a pass and
 * one that compares its result with the start and moves the start on; they work together through a
 * start value that both capture. The tests bring a run to each of its ends: settled, unsettled at
 * the bound on passes, no solution, and failed. The point version is driven the same way with
 * invented steps that record where each pass began. One further test swaps a fit step for a while
 * and checks that the real one returns.
 */
#include "core/repeated_adjustment.h"

#include "core/tests/test_context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using adjustment::RepeatEnd;

namespace {

struct Slope {
    double a = 0;
};

// Newton's step towards √2, one pass at a time, settling at 9 decimals.
adjustment::Repeated<Slope> newtonToRootTwo(double start, bool repeat, int maxPasses = adjustment::kMaxPasses)
{
    // The only state between passes: the first lambda reads it and the second moves it, so both
    // must capture it by reference.
    double a0 = start;
    return adjustment::Repeat_Step<Slope>(
        [&] { return AdjustmentOutcome<Slope>(Slope{a0 - (a0 * a0 - 2) / (2 * a0)}); },
        [&](const Slope& r) {
            // Compared before a0 moves. If a0 were set first, it would be compared with itself and
            // the first pass would look settled.
            if (adjustment::Same_Rounded(a0, r.a, 9))
                return true;
            // Without this step forward each pass would start from the same value, and the run
            // would go on to its bound.
            a0 = r.a;
            return false;
        },
        repeat, maxPasses);
}

}  // namespace

TEST(RepeatStep, EndsAtTheFirstPassThatStartsWhereItEnds)
{
    const auto run = newtonToRootTwo(1.0, true);
    ASSERT_EQ(run.end, RepeatEnd::Settled);
    ASSERT_TRUE(run.result);
    // The result is what the last pass ended with, not where it started: the fourth value is still
    // about 1.6e-12 away from √2 and would miss this tolerance.
    EXPECT_NEAR(run.result->a, std::sqrt(2.0), 1e-15);
    // From 1: 1.5, 1.4167, 1.414216, 1.41421356237469, then 1.4142135623731, which
    // rounds to 9 decimals as its start did.
    EXPECT_EQ(run.passes, 5);

    // Without repetition the single pass counts as settled, although 1.5 is far from its start 1.
    const auto once = newtonToRootTwo(1.0, false);
    EXPECT_EQ(once.end, RepeatEnd::Settled);
    EXPECT_EQ(once.passes, 1);
    EXPECT_DOUBLE_EQ(once.result->a, 1.5);
}

TEST(RepeatStep, StopsAtTheBoundOrAtAPassWithoutResult)
{
    // Counted inside the step, so the number of passes reported can be held against the number
    // really run.
    int passes = 0;
    const auto never = adjustment::Repeat_Step<Slope>(
        [&] {
            ++passes;
            return AdjustmentOutcome<Slope>(Slope{static_cast<double>(passes % 2)});
        },
        [](const Slope&) { return false; }, true);
    EXPECT_EQ(never.end, RepeatEnd::Unsettled);
    EXPECT_EQ(never.passes, adjustment::kMaxPasses);
    // The literal pins the bound itself; the line above would hold for any value of kMaxPasses.
    EXPECT_EQ(passes, 1000);
    // The passes did give values, but an unsettled run hands none of them out.
    EXPECT_FALSE(never.result);

    int calls = 0;
    // Passes one and two give a slope and the third a FitFailure. The failing pass is counted, and
    // the earlier slopes are not returned in its place.
    const auto noSolution = adjustment::Repeat_Step<Slope>(
        [&] { return ++calls < 3 ? AdjustmentOutcome<Slope>(Slope{1}) : AdjustmentOutcome<Slope>(FitFailure{}); },
        [](const Slope&) { return false; }, true);
    EXPECT_EQ(noSolution.end, RepeatEnd::NoSolution);
    EXPECT_EQ(noSolution.passes, 3);
    EXPECT_FALSE(noSolution.result);

    // An outcome with neither result nor FitFailure means the step itself failed. It ends as
    // Failed even though the second callable would call any result settled.
    const auto failed = adjustment::Repeat_Step<Slope>([] { return AdjustmentOutcome<Slope>(); },
                                                       [](const Slope&) { return true; }, true);
    EXPECT_EQ(failed.end, RepeatEnd::Failed);
    EXPECT_FALSE(failed.result);
}

TEST(RepeatStep, RoundedComparison)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double a, b;
        int decimals;
        bool same;
    };
    // Both values are rounded and then compared, so nearness alone does not decide. At 5 decimals
    // 4201234.567894 and 4201234.567886 both give .56789, while 4201234.567806 gives .56781. NaN
    // and infinity never count as the same, so a run that diverges cannot pass for settled.
    const Case cases[] = {
        {0.6008610846738712, 0.6008610846738713, 9, true},
        {0.6008610844, 0.6008610856, 9, false},
        {0.0000000005, 0.0, 9, true},     // the half goes to the even 0
        {0.0000000015, 0.000000002, 9, true},
        {-0.0000000001, 0.0, 9, true},    // "-0" and "0" are one
        {4201234.567894, 4201234.567886, 5, true},
        {4201234.567894, 4201234.567806, 5, false},
        {1e300, 1e300, 16, true},         // no overflow from scaling
        {nan, nan, 5, false},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(adjustment::Same_Rounded(c.a, c.b, c.decimals), c.same) << c.a << " " << c.b;
}

TEST(FitSteps, AReplacedStepIsUsedUntilTheScopeEnds)
{
    const TestContext context;
    mthΣυνορθώσεις::FitSteps fitSteps;
    // The first points lie on a line of slope 1 and the second pair on one of slope -1, so the
    // lines are exactly perpendicular and the real fit has a known answer, a1 = 1.
    const std::vector<double> x{0, 1, 2}, y{0, 1, 2}, x2{0, 1}, y2{5, 4};
    {
        mthΣυνορθώσεις::ScopedFitSteps steps(fitSteps, [](mthΣυνορθώσεις::FitSteps& s) {
            s.perpendicular = [](const auto&, const auto&, const auto&, const auto&, double a0, const CoreContext&) {
                mthΣυνορθώσεις::LinePairFitResult r;
                // Gives -0.5 for a start of 0.5, which shows that the call reached the replacement
                // and that its start was passed through.
                r.a1 = -a0;
                return AdjustmentOutcome<mthΣυνορθώσεις::LinePairFitResult>(r);
            };
        });
        const auto replaced = fitSteps.perpendicular(x, y, x2, y2, 0.5, context);
        ASSERT_TRUE(replaced.hasResult());
        EXPECT_EQ(replaced->a1, -0.5);
    }
    // Called after the inner scope has closed: the same member must hold the real step again.
    const auto real = fitSteps.perpendicular(x, y, x2, y2, 1.0, context);
    ASSERT_TRUE(real.hasResult());
    EXPECT_NEAR(real->a1, 1.0, 1e-12);
}

namespace {

// A point step that moves M by (dX, dY) from where the pass starts, recording the starts.
struct MovingStep {
    double dX = 0;
    double dY = 0;
    // Not owned, and it must be set before the first call. Being a pointer, it lets copies of the
    // step write to one list and lets the const call operator add to it.
    std::vector<PointRecord>* starts = nullptr;
    AdjustmentOutcome<mthΣυνορθώσεις::PointFitResult> operator()(const std::vector<double>&,
                                                                  const std::vector<double>&,
                                                                  const std::vector<double>&, const PointRecord& M,
                                                                  const CoreContext&) const
    {
        starts->push_back(M);
        mthΣυνορθώσεις::PointFitResult r;
        r.X = M.X + dX;
        r.Y = M.Y + dY;
        return r;
    }
};

}  // namespace

TEST(RepeatPointStep, EachPassStartsFromTheLastPointUntilFourDecimalsRepeat)
{
    TestContext context;
    const std::vector<double> none;
    // The code "M" travels with the coordinates and is checked on the first recorded start.
    const PointRecord start{1000, 2000, "M"};
    struct Case {
        const char* what;
        double dX, dY;
        bool iterate;
        adjustment::RepeatEnd end;
        int passes;
    };
    const Case cases[] = {
        // Moves below half a unit of the 4th decimal are settled at once.
        {"within rounding", 0.00004, -0.00004, true, adjustment::RepeatEnd::Settled, 1},
        // A move of one unit of the 4th decimal never repeats: the bound ends it.
        {"never repeats", 0.0001, 0, true, adjustment::RepeatEnd::Unsettled, adjustment::kMaxPasses},
        {"in Y alone", 0, 0.0001, true, adjustment::RepeatEnd::Unsettled, adjustment::kMaxPasses},
        // Without repetition one pass is the result, however far it moved.
        {"one pass", 5, 5, false, adjustment::RepeatEnd::Settled, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Repetition is switched on or off through the context, not by an argument of the call.
        context.values.Iterate_Adjustments = c.iterate;
        std::vector<PointRecord> starts;
        const auto run = mthΣυνορθώσεις::Repeat_Point_Step(MovingStep{c.dX, c.dY, &starts}, none, none, none,
                                                            start, context);
        EXPECT_EQ(run.end, c.end);
        EXPECT_EQ(run.passes, c.passes);
        ASSERT_EQ(starts.size(), static_cast<std::size_t>(c.passes));
        EXPECT_EQ(starts.front().Code, "M");
        // The last pass starts one move short of where it ends. With 1000 passes of 0.0001 that is
        // 1000 + 999 * 0.0001 = 1000.0999; the tolerance takes up the error of adding so many
        // small steps.
        EXPECT_NEAR(starts.back().X, 1000 + c.dX * (c.passes - 1), 1e-6);
        // An unsettled run has no result to look into.
        if (c.end == adjustment::RepeatEnd::Settled) {
            // The result is not rounded: the first case must give 1000.00004, although the
            // comparison saw 1000.0000.
            EXPECT_DOUBLE_EQ(run.result->X, 1000 + c.dX * c.passes);
        }
    }
}

TEST(RepeatPointStep, AJumpToTheSolutionSettlesOnTheSecondPass)
{
    TestContext context;
    std::vector<PointRecord> starts;
    // Ends at the same point wherever it starts. The first pass is a long way from (0, 0); the
    // second starts at the solution and stays there, which is what settles the run.
    const auto jump = [&](const auto&, const auto&, const auto&, const PointRecord& M, const CoreContext&) {
        starts.push_back(M);
        mthΣυνορθώσεις::PointFitResult r;
        r.X = 4201234.56789;
        r.Y = 3712345.12345;
        return AdjustmentOutcome<mthΣυνορθώσεις::PointFitResult>(r);
    };
    const std::vector<double> none;
    const auto run = mthΣυνορθώσεις::Repeat_Point_Step(jump, none, none, none, PointRecord{0, 0, ""}, context);
    EXPECT_EQ(run.end, adjustment::RepeatEnd::Settled);
    EXPECT_EQ(run.passes, 2);
    ASSERT_EQ(starts.size(), 2u);
    // Compared exactly, because the next pass must start from the full value. Rounded to the 4
    // decimals of the comparison, X would be 4201234.5679.
    EXPECT_EQ(starts[1].X, 4201234.56789);
    EXPECT_EQ(starts[1].Y, 3712345.12345);

    // No solution and a failed step end the repetition with their own ends.
    const auto noSolution = mthΣυνορθώσεις::Repeat_Point_Step(
        [](const auto&, const auto&, const auto&, const PointRecord&, const CoreContext&) {
            // A FitFailure says that there is no solution, while the empty outcome in the next
            // call says that the step failed. The two must stay apart on their way through the
            // repetition.
            return AdjustmentOutcome<mthΣυνορθώσεις::PointFitResult>(FitFailure{});
        },
        none, none, none, PointRecord{}, context);
    EXPECT_EQ(noSolution.end, adjustment::RepeatEnd::NoSolution);
    const auto failed = mthΣυνορθώσεις::Repeat_Point_Step(
        [](const auto&, const auto&, const auto&, const PointRecord&, const CoreContext&) {
            return AdjustmentOutcome<mthΣυνορθώσεις::PointFitResult>();
        },
        none, none, none, PointRecord{}, context);
    EXPECT_EQ(failed.end, adjustment::RepeatEnd::Failed);
}
