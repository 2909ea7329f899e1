#include "utils/Rounding.hpp"

#include <cmath>

namespace vemrox {

namespace {

// Rounded results smaller than this are printed as 0.
constexpr double RoundedZero = 1e-5;

} // namespace

double RoundedReal (double v, int n)
{
    if (v == 0.0)
        return 0.0;     // a negative zero too
    // 10^n by repeated products; stops once it overflows, so a huge n cannot spin.
    double f = 1.0;
    for (int i = 0; i < n && std::isfinite (f); ++i)
        f *= 10.0;
    const double scaled = v * f;
    if (!std::isfinite (v) || !std::isfinite (scaled))
        return v;
    // std::round is exact on halves away from zero; floor (x + 0.5) is not: it turns
    // 0.49999999999999994 into 1 and odd integers above 2^52 into the next one.
    const double r = std::round (scaled) / f;
    if (std::fabs (r) < RoundedZero)
        return 0.0;
    return r;
}

void RoundReal (double& v, int n)
{
    v = RoundedReal (v, n);
}

} // namespace vemrox
