// Plan polygons the roof model can take: a table of contours (outline first, then holes)
// with the fault each has, or none.
#include <gtest/gtest.h>

#include <cmath>

#include "model3d/PolygonValidity.hpp"

namespace host::model3d {

namespace {

using Contours = std::vector<Contour2>;

// The outline of each case with holes, so the first hole is contour 1 and the second contour 2.
// The reasons count holes from 0 instead: contour 1 is "hole 0" there.
const Contour2 Square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

// One polygon and the verdict expected for it. The contour and reason are compared only where
// valid is false, so the valid rows leave them 0 and empty.
struct Case {
    const char* what;
    Contours    contours;
    bool        valid;
    size_t      contour;        // the contour at fault
    // Compared whole with the reason reported, so a changed wording breaks the test. Points in it
    // count from 0, and the last edge runs back to point 0.
    const char* reason;
};

TEST (PolygonValidity, RefusesWhatTheRoofToolRefuses)
{
    // Where a polygon has several faults, the row fixes which one is named: too few distinct
    // points goes before a repeated point, and no area before crossing edges. The symmetric
    // bow-tie crosses itself too, but its doubled area is 60 - 60 = 0 and that is reported; the
    // other one, with 60 - 72 = -12, gets as far as the edges.
    const Case cases[] = {
        {"a square", {Square}, true, 0, ""},
        {"a square with two holes", {Square, {{1, 1}, {1, 2}, {2, 2}, {2, 1}}, {{5, 5}, {6, 5}, {6, 6}}}, true, 0, ""},
        {"a concave outline (an L)", {{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}}, true, 0, ""},
        {"a straight run with a point in it", {{{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}}, true, 0, ""},
        {"contours closer than a micrometre that do not touch", {Square, {{1e-7, 1}, {1, 1}, {1, 2}}}, true, 0, ""},
        {"a clockwise outline", {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}}, true, 0, ""},
        {"four identical points", {{{2, 2}, {2, 2}, {2, 2}, {2, 2}}}, false, 0, "fewer than 3 distinct points"},
        {"two points, one repeated", {{{0, 0}, {1, 0}, {0, 0}, {1, 0}}}, false, 0, "fewer than 3 distinct points"},
        {"a first point repeated", {{{0, 0}, {0, 0}, {10, 0}, {10, 6}, {0, 6}}}, false, 0, "point 1 repeats point 0 (an edge of zero length)"},
        {"points less than a micrometre apart", {{{0, 0}, {10, 0}, {10, 6}, {10, 6 + 1e-7}, {0, 6}}}, false, 0,
         "point 3 repeats point 2 (an edge of zero length)"},
        {"a last point near the first", {{{0, 0}, {10, 0}, {10, 6}, {1e-9, 0}}}, false, 0, "point 0 repeats point 3 (an edge of zero length)"},
        {"collinear points", {{{0, 0}, {5, 0}, {10, 0}}}, false, 0, "the contour has no area"},
        {"a symmetric bow-tie", {{{0, 0}, {10, 0}, {0, 6}, {10, 6}}}, false, 0, "the contour has no area"},
        {"a bow-tie", {{{0, 0}, {10, 0}, {0, 6}, {12, 6}}}, false, 0,
         "the contour is not simple: the edge from point 1 to 2 meets the edge from point 3 to 0"},
        {"an outline touching itself at a point", {{{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}}}, false, 0,
         "the contour is not simple: the edge from point 0 to 1 meets the edge from point 3 to 4"},
        {"a spike turning back along its edge", {{{0, 0}, {10, 0}, {10, 10}, {10, 5}, {0, 10}}}, false, 0,
         "the contour is not simple: the edge from point 1 to 2 meets the edge from point 3 to 4"},
        {"a quadrilateral folding back on itself", {{{0, 0}, {10, 0}, {10, 10}, {10, 5}}}, false, 0,
         "the contour is not simple: the edge from point 1 to 2 meets the edge from point 3 to 0"},
        {"a hole outside", {Square, {{20, 20}, {21, 20}, {21, 21}}}, false, 1, "the hole lies outside the outline"},
        {"a hole crossing the outline", {Square, {{8, 8}, {12, 8}, {12, 9}}}, false, 1,
         "the edge from point 0 to 1 meets the outline (the edge from point 1 to 2)"},
        {"a hole touching the outline", {Square, {{0, 5}, {2, 4}, {2, 6}}}, false, 1,
         "the edge from point 0 to 1 meets the outline (the edge from point 3 to 0)"},
        {"holes crossing each other", {Square, {{1, 1}, {4, 1}, {4, 4}, {1, 4}}, {{3, 3}, {6, 3}, {6, 6}}}, false, 2,
         "the edge from point 2 to 0 meets hole 0 (the edge from point 2 to 3)"},
        {"a hole inside a hole", {Square, {{1, 1}, {8, 1}, {8, 8}, {1, 8}}, {{3, 3}, {4, 3}, {4, 4}}}, false, 2, "the hole lies inside hole 0"},
        {"a degenerate hole", {Square, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}}, false, 1, "fewer than 3 distinct points"},
    };
    for (const Case& c : cases) {
        // A new fault per case, so that no contour or reason is carried over from the case before.
        PolygonFault fault;
        EXPECT_EQ (CheckPlanPolygon (c.contours, fault), c.valid) << c.what;
        if (!c.valid) {
            EXPECT_EQ (fault.contour, c.contour) << c.what;
            EXPECT_EQ (fault.reason, c.reason) << c.what;
        }
    }
}

// Fifty points in a square, joined in the order given, cross themselves many times: the
// check finds it at once, where the skeleton would not end.
TEST (PolygonValidity, RandomPointsInASquareAreNotSimple)
{
    Contour2 points;
    // A fixed seed and unsigned arithmetic, which wraps instead of overflowing, give the same
    // points on each run.
    unsigned state = 12345;
    for (int i = 0; i < 50; ++i) {
        state = state * 1103515245u + 12345u;
        // Drops the low 8 bits, which repeat after short cycles in such a generator. The rest
        // gives 0 to 9.999 in steps of 0.001: 12345 becomes 2345, then 2.345.
        double x = (state >> 8) % 10000 / 1000.0;
        state = state * 1103515245u + 12345u;
        double y = (state >> 8) % 10000 / 1000.0;
        points.push_back ({x, y});
    }
    PolygonFault fault;
    EXPECT_FALSE (CheckPlanPolygon ({points}, fault));
    // rfind from position 0 can match only at the start, so this tests the prefix. Which two edges
    // are named is left open.
    EXPECT_EQ (fault.reason.rfind ("the contour is not simple", 0), 0u) << fault.reason;
}

// A circle of many points is simple, and its check does not compare every pair of edges.
TEST (PolygonValidity, ALargeSimpleOutlinePasses)
{
    Contour2 circle;
    // One edge is about 0.031 m long, far above the micrometre at which points count as repeated.
    // Comparing all pairs would mean about 200 million of them.
    const int n = 20000;
    for (int i = 0; i < n; ++i)
        circle.push_back ({100.0 * std::cos (2.0 * M_PI * i / n), 100.0 * std::sin (2.0 * M_PI * i / n)});
    PolygonFault fault;
    EXPECT_TRUE (CheckPlanPolygon ({circle}, fault)) << fault.reason;
}

} // namespace

} // namespace host::model3d
