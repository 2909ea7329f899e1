// The tolerant comparisons of the roof model: every bound and its strictness.
#include <gtest/gtest.h>

#include "RoofGeometry.hpp"
#include "model3d/Tolerances.hpp"

namespace {

// What the add-on writes into elements is held to the bound of the host's model.
static_assert (RoofTol::MaxCoordinate == host::model3d::kMaxCoordinate, "the add-on's bound is the model's");

TEST (RoofTolerances, ScalarComparisons)
{
    // The calls run while the table is built and the loop only compares stored results, so what is
    // the one clue to the call that failed. LessD and BiggD treat values closer than the bound as
    // equal, and orEqual decides what equal returns. IsNearD widens dist by its bound: with 1.0
    // and 0.01, 1.005 still passes.
    struct Case { const char* what; bool result; bool expected; };
    const Case cases[] = {
        // EqD without a bound is the one non-strict comparison.
        {"EqD at 1e-5",                   EqD (1e-5, 0.0), true},
        {"EqD beyond 1e-5",               EqD (1.1e-5, 0.0), false},
        {"EqD with bound 1e-5 at 1e-5",   EqD (1e-5, 0.0, 1e-5), false},
        {"EqD with bound inside",         EqD (0.5e-5, 0.0, 1e-5), true},
        {"EqD with bound 0.01",           EqD (3.0, 3.005, 0.01), true},
        {"LessD clearly less",            LessD (1.0, 2.0, 0.1, false), true},
        {"LessD equal, not orEqual",      LessD (1.0, 1.05, 0.1, false), false},
        {"LessD equal, orEqual",          LessD (1.0, 1.05, 0.1, true), true},
        {"LessD greater, orEqual",        LessD (2.0, 1.0, 0.1, true), false},
        {"LessD at the bound",            LessD (0.0, 0.5, 0.5, true), false},
        {"BiggD clearly bigger",          BiggD (2.0, 1.0, 0.1, false), true},
        {"BiggD equal, not orEqual",      BiggD (1.05, 1.0, 0.1, false), false},
        {"BiggD equal, orEqual",          BiggD (1.05, 1.0, 0.1, true), true},
        {"BiggD less, orEqual",           BiggD (1.0, 2.0, 0.1, true), false},
        {"IsNearD well within dist",      IsNearD (0.0, 0.5, 1.0, 0.01), true},
        {"IsNearD at dist",               IsNearD (0.0, 1.0, 1.0, 0.01), true},
        {"IsNearD just over dist",        IsNearD (0.0, 1.005, 1.0, 0.01), true},
        {"IsNearD beyond dist",           IsNearD (0.0, 1.5, 1.0, 0.01), false},
        {"IsNearD beyond dist, negative", IsNearD (-1.5, 0.0, 1.0, 0.01), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ (c.result, c.expected) << c.what;
}

TEST (RoofTolerances, PointAndVectorComparisons)
{
    // The result is an int because EquVector has three answers: 1 for equal, -1 for opposite and 0
    // for neither. EquPoint compares axis by axis, not by distance: 0.0099 off on all three axes
    // is 0.017 away and still equal.
    struct Case { const char* what; int result; int expected; };
    const API_Coord3D o {0.0, 0.0, 0.0};
    const Case cases[] = {
        {"EquPoint 0.01 apart in x",      EquPoint (o, API_Coord3D {0.01, 0.0, 0.0}), false},
        {"EquPoint 0.01 apart in z",      EquPoint (o, API_Coord3D {0.0, 0.0, 0.01}), false},
        {"EquPoint 0.0099 apart",         EquPoint (o, API_Coord3D {0.0099, -0.0099, 0.0099}), true},
        {"EquPoint2D 0.001 apart",        EquPoint2D (API_Coord {0.0, 0.0}, API_Coord {0.0, 0.001}), false},
        {"EquPoint2D 0.0009 apart",       EquPoint2D (API_Coord {0.0, 0.0}, API_Coord {0.0009, 0.0009}), true},
        {"EquVector equal",               EquVector (API_Coord3D {1, 0, 0}, API_Coord3D {1.005, 0, 0}), 1},
        {"EquVector opposite",            EquVector (API_Coord3D {1, 0, 0}, API_Coord3D {-1, 0, 0}), -1},
        {"EquVector perpendicular",       EquVector (API_Coord3D {1, 0, 0}, API_Coord3D {0, 1, 0}), 0},
        {"EquVector opposite, 0.01 off",  EquVector (API_Coord3D {0, 1, 0}, API_Coord3D {0, -1, 0.01}), 0},
        {"EqPoint within eps",            EqPoint (RV_Vector3D (1, 2, 3), RV_Vector3D (1.04, 2, 3), 0.05), true},
        {"EqPoint at eps",                EqPoint (RV_Vector3D (0, 0, 0), RV_Vector3D (0, 0, 0.05), 0.05), false},
        {"RV_Vector3D == within 1e-5",    RV_Vector3D (0, 0, 0) == RV_Vector3D (0.9e-5, 0, 0), true},
        {"RV_Vector3D == at 1e-5",        RV_Vector3D (0, 0, 0) == RV_Vector3D (0, 1e-5, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ (c.result, c.expected) << c.what;
}

TEST (RoofTolerances, InBetweenIncludesEnds)
{
    // The detour is the way from a over b to c less the direct way. For b at (1, 0.001) it is 2 *
    // sqrt (1 + 1e-6) - 2, about 1e-6. The sideways slack is therefore no fixed distance but grows
    // with the length of the section.
    struct Case { API_Coord b; bool expected; };
    const API_Coord a {0.0, 0.0};
    const API_Coord c {2.0, 0.0};
    const Case cases[] = {
        {{1.0, 0.0}, true},
        {{0.0, 0.0}, true},
        {{2.0, 0.0}, true},
        {{1.0, 0.001}, true},      // detour 1e-6
        {{1.0, 0.01}, false},      // detour 1e-4
        {{2.1, 0.0}, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ (InBetween (&a, &k.b, &c), k.expected) << k.b.x << ", " << k.b.y;
}

// What counts as too short to have a direction, per function.
TEST (RoofTolerances, NullVectors)
{
    // MakeUnit turns a vector 0.005 long into the zero vector, while UnitVector below scales the
    // same one to length 1. Replacing one with the other changes which short vectors survive.
    RV_Vector3D shortVector (0.005, 0.0, 0.0);
    shortVector.MakeUnit ();
    EXPECT_EQ (shortVector.x, 0.0);

    // The length is 0.05, above the limit, so the components become 0.03 / 0.05 = 0.6 and 0.04 /
    // 0.05 = 0.8.
    RV_Vector3D longEnough (0.0, 0.03, 0.04);
    longEnough.MakeUnit ();
    EXPECT_DOUBLE_EQ (longEnough.y, 0.6);
    EXPECT_DOUBLE_EQ (longEnough.z, 0.8);

    const API_Coord3D u = UnitVector (API_Coord3D {0.005, 0.0, 0.0});
    EXPECT_DOUBLE_EQ (u.x, 1.0);
    // For UnitVector 1e-5 is already too short, and the result is zero and not the input.
    const API_Coord3D z = UnitVector (API_Coord3D {1e-5, 0.0, 0.0});
    EXPECT_EQ (z.x, 0.0);

    const API_Coord u2 = UnitVector2D (API_Coord {1e-9, 0.0});
    EXPECT_DOUBLE_EQ (u2.x, 1.0);
    // The 2D version never hands a zero vector back for this input: without a direction it answers
    // with the x axis, so callers cannot recognise the case from the result.
    const API_Coord none = UnitVector2D (API_Coord {0.0, 0.0});
    EXPECT_EQ (none.x, 1.0);
    EXPECT_EQ (none.y, 0.0);

    EXPECT_TRUE (RV_Vector3D (0.0, 0.009, 0.0).IsNull (0.01));
    // The limit itself no longer counts as null: 0.009 is below 0.01, but an edge exactly 0.01
    // long is kept.
    EXPECT_FALSE (RV_Edge3D (0, 0, 0, 0, 0.01, 0).IsNull (0.01));
    // A vector that is too short gives the angle 0, the same answer as for parallel vectors. Code
    // that must tell them apart has to check the length first.
    EXPECT_EQ (VectAngle (RV_Vector3D (0.9e-5, 0, 0), RV_Vector3D (0, 1, 0)), 0.0);

    const API_Coord a {1.0, 1.0};
    // The offset of 0.9e-5 on each axis points to 7pi / 4, but points this close count as one and
    // the direction is reported as 0.
    const API_Coord b {1.0 + 0.9e-5, 1.0 - 0.9e-5};
    EXPECT_EQ (ComputeFiPtr (&a, &b), 0.0);
}

} // namespace
