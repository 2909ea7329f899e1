// The roof model's geometry and the support library's share function names but not
// tolerances: both sets in one file, each giving its own answers.
#include <gtest/gtest.h>

#include <cmath>

#include "RoofGeometry.hpp"
#include "utils/Geometry.hpp"

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST (GeometrySets, SameNamesOwnTolerances)
{
    const API_Coord3D p {1, 2, 3};
    const API_Coord3D q {4, 6, 3};
    // Unqualified calls on host records find the roof model's set.
    const API_Coord3D roof = SubVector (p, q);
    const API_Coord3D lib = vemrox::geo::SubVector (p, q);
    EXPECT_EQ (roof.x, lib.x);
    EXPECT_EQ (roof.y, lib.y);
    EXPECT_EQ (roof.z, lib.z);
    EXPECT_EQ (VectLength (roof), vemrox::geo::VectLength (lib));

    // A vector of 1e-9 has no direction for the roof model; the library divides by any
    // length but 0.
    const API_Coord3D tiny {1e-9, 0, 0};
    EXPECT_EQ (UnitVector (tiny).x, 0.0);
    EXPECT_EQ (vemrox::geo::UnitVector (tiny).x, 1.0);

    // 0.001 rad: the roof model snaps the cosine to 1, the library cuts it to six decimals.
    const double a = 0.001;
    EXPECT_EQ (VectAngle (RV_Vector3D (1, 0, 0), RV_Vector3D (std::cos (a), std::sin (a), 0)), 0.0);
    EXPECT_NEAR (vemrox::geo::VectAngle (API_Coord3D {1, 0, 0}, API_Coord3D {std::cos (a), std::sin (a), 0}),
                 std::acos (0.999999), 1e-15);

    // Directions agree where both are defined.
    const API_Coord o {0, 0};
    const API_Coord s {0, -1};
    EXPECT_NEAR (ComputeFiPtr (&o, &s), 3.0 * kPi / 2.0, 1e-15);
    EXPECT_NEAR (vemrox::geo::ComputeFiPtr (&o, &s, false), 3.0 * kPi / 2.0, 1e-15);

    // The rounding lives in vemrox itself, beside both sets.
    EXPECT_EQ (vemrox::RoundedReal (roof.x / 7.0, 3), 0.429);
}

} // namespace
