/*
 * Checks the permissible misclosures of a traverse: an angular one of k·√N and a linear one of
 * c1·√S + c2, with k, c1 and c2 chosen by scale, terrain and class. The tests cover one worked
 * case, the whole table and arguments outside it.
 */
#include "core/traverse_tolerances.h"

#include <gtest/gtest.h>

using mthΤοπογραφία::Όρια_Όδευσης;

TEST(TraverseTolerances, WorkedExample)
{
    // k = 8, √9 = 3; c1 = 0.04, √400 = 20, c2 = 0.2.
    const auto t = Όρια_Όδευσης(1000, 2, 2, 9, 400);
    EXPECT_DOUBLE_EQ(t.angularCentigrads, 24.0);
    EXPECT_DOUBLE_EQ(t.linearMetres, 1.0);
}

TEST(TraverseTolerances, EveryCellOfTheTable)
{
    // With N = 4 and S = 100 the tolerances are 2k and 10·c1 + c2.
    struct Row {
        std::int16_t terrain, cls;
        double k[5], c1[5], c2[5];
    };
    // The five columns follow the order of scales below. For terrain 2, class 2 and scale 1000 the
    // results are 2·8 = 16 and 10·0.04 + 0.2 = 0.6.
    const Row rows[] = {
        {1, 1, {1, 2, 2, 2, 3}, {0.005, 0.005, 0.01, 0.02, 0.04}, {0.05, 0.05, 0.1, 0.1, 0.2}},
        {1, 2, {1.5, 3, 5, 5, 5}, {0.01, 0.01, 0.02, 0.04, 0.06}, {0.05, 0.05, 0.1, 0.1, 0.2}},
        {2, 1, {2, 3, 5, 5, 5}, {0.01, 0.01, 0.02, 0.04, 0.06}, {0.1, 0.1, 0.2, 0.2, 0.4}},
        {2, 2, {3, 5, 8, 8, 8}, {0.02, 0.02, 0.04, 0.08, 0.1}, {0.1, 0.1, 0.2, 0.2, 0.4}},
    };
    const std::int16_t scales[] = {200, 500, 1000, 2000, 5000};
    for (const auto& row : rows)
        for (int s = 0; s < 5; ++s) {
            const auto t = Όρια_Όδευσης(scales[s], row.terrain, row.cls, 4, 100);
            EXPECT_DOUBLE_EQ(t.angularCentigrads, 2 * row.k[s]) << row.terrain << row.cls << scales[s];
            EXPECT_DOUBLE_EQ(t.linearMetres, 10 * row.c1[s] + row.c2[s]) << row.terrain << row.cls << scales[s];
        }
}

TEST(TraverseTolerances, OutsideTheTableGivesZero)
{
    struct Case {
        std::int16_t scale, terrain, cls, count;
        double length;
    };
    // An unlisted scale, terrain and class in turn, then all zeros, then a negative count and a
    // negative length with an otherwise valid row.
    const Case cases[] = {
        {10000, 1, 1, 4, 100}, {1000, 3, 1, 4, 100}, {1000, 1, 0, 4, 100}, {0, 0, 0, 0, 0},
        {1000, 1, 1, -1, 100}, {1000, 1, 1, 4, -5},
    };
    for (const auto& c : cases) {
        const auto t = Όρια_Όδευσης(c.scale, c.terrain, c.cls, c.count, c.length);
        EXPECT_EQ(t.angularCentigrads, 0.0);
        EXPECT_EQ(t.linearMetres, 0.0);
    }
}
