// Rounding of reals to decimal places, as the JSON writers print them.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "utils/Rounding.hpp"

namespace {

// Checks RoundedReal, which returns its result, and RoundReal, which changes its argument, against
// one table of values. Results are compared exactly, so each must be the very double that the
// expected literal gives.
constexpr double kInf = std::numeric_limits<double>::infinity ();

TEST (Rounding, HalvesAwayFromZeroAndTinyResultsAsZero)
{
    struct Case {
        const char* what;
        double v;
        int n;
        double rounded;
    };
    // 1.25 and 2.5 are exact in binary and so true halves. 0.000004 with six decimals would stay
    // as it is, but anything below 1e-5 becomes 0. Adding 0.5 and cutting off would turn
    // 0.49999999999999994 into 1 and 4503599627370497 into 4503599627370498.
    const Case cases[] = {
        {"half up", 1.25, 1, 1.3},
        {"negative half away from zero", -1.25, 1, -1.3},
        {"half to a whole number", 2.5, 0, 3.0},
        {"negative half to a whole number", -2.5, 0, -3.0},
        {"below 1e-5 after rounding", 0.000004, 5, 0.0},
        {"rounds up to 1e-5", 0.000006, 5, 0.00001},
        {"below 1e-5 even with more decimals", 0.000004, 6, 0.0},
        {"colour component", 0.123456, 5, 0.12346},
        {"whole number stays", 1.0, 5, 1.0},
        {"negative n rounds to a whole number", 7.5, -3, 8.0},
        {"largest double below a half", 0.49999999999999994, 0, 0.0},
        {"odd integer above 2^52 stays", 4503599627370497.0, 0, 4503599627370497.0},
        {"10^n overflows: unchanged", 1e300, 10, 1e300},
        {"huge n: unchanged, and quickly", 1.5, INT_MAX, 1.5},
        {"infinity unchanged", kInf, 5, kInf},
        {"minus infinity unchanged", -kInf, 5, -kInf},
    };
    for (const Case& c : cases) {
        EXPECT_EQ (vemrox::RoundedReal (c.v, c.n), c.rounded) << c.what;
        double inPlace = c.v;
        vemrox::RoundReal (inPlace, c.n);
        EXPECT_EQ (inPlace, c.rounded) << c.what;
    }
    // Kept out of the table because NaN is not equal even to itself.
    EXPECT_TRUE (std::isnan (vemrox::RoundedReal (std::nan (""), 5)));
}

TEST (Rounding, NoNegativeZero)
{
    for (const double v : {-0.0, -0.000004, -0.4}) {
        // -0.4 needs zero decimals to round to zero.
        const double r = vemrox::RoundedReal (v, v == -0.4 ? 0 : 5);
        EXPECT_EQ (r, 0.0) << v;
        // -0.0 equals 0.0 in a comparison, so only the sign bit tells them apart.
        EXPECT_FALSE (std::signbit (r)) << v;
    }
}

} // namespace
