// Rounding of reals to a number of decimal places, as the JSON writers and the
// attribute records print them.
#pragma once

namespace vemrox {

// v rounded to n decimals, halves away from zero (n <= 0 rounds to a whole number).
// A result below 1e-5 in magnitude, and a negative zero, become 0. A v that is not
// finite, or that is too large to be scaled by 10^n, comes back unchanged.
double RoundedReal (double v, int n);

// The same, in place.
void RoundReal (double& v, int n);

} // namespace vemrox
