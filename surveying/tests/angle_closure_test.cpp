/*
 * Checks the number text of the angle closure against a table of values, decimals and expected
 * strings.
 */
#include "surveying/angle_closure.h"

#include <gtest/gtest.h>

namespace {

TEST(ShortNumberText, BlankBeforeAValueThatIsNotNegativeAndNoZeroBeforeThePoint)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // With -1 the value keeps its own digits; a count rounds it first, which clears the
    // floating-point residue of 200 - 60.1234 - 55.4321 to 84.4445.
    const Case cases[] = {
        {70, -1, " 70"},
        {0.5, -1, " .5"},
        {-20, -1, "-20"},
        {-0.25, -1, "-.25"},
        {0, -1, " 0"},
        {-0.0, -1, " 0"},
        {1.0 / 3, -1, " .333333333333333"},  // 15 significant digits
        {200 - 60.1234 - 55.4321, 4, " 84.4445"},
        {0.00001, -1, " .00001"},  // never an exponent
        {-0.04, 1, " 0"},          // rounds to zero: no "-0"
    };
    for (const Case& c : cases)
        EXPECT_EQ(angle_closure::Short_Number_Text(c.value, c.decimals), c.text) << c.value;
}

}  // namespace
