// Plan regions the straight skeleton cannot take are refused with the reason, never built.
#include <gtest/gtest.h>

#include "model3d/SkeletonInput.hpp"
#include "model3d/StraightSkeleton.hpp"
#include "model3d/Tolerances.hpp"

#include <cmath>
#include <limits>
#include <string>

using namespace host::model3d;

namespace {

// Checks that plan regions unfit for the straight skeleton are refused with a reason that says
// where the fault lies. Small helpers build contours as corner lists, and one table pairs each
// region with a part of the expected reason, or with an empty string where the region should be
// taken. The loop asks SkeletonInputFault first, then BuildSkeleton unless building would be slow,
// and the two must agree on verdict and wording. The outline is contour 1 and holes follow from
// contour 2.
Contour2 Rect (double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// A hole runs clockwise.
Contour2 Hole (double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

// n points spread over a 20 m square from a fixed sequence: their polygon crosses itself.
Contour2 RandomPoints (size_t n)
{
    Contour2 points;
    unsigned state = 3;
    const auto next = [&state] () {
        // Unsigned arithmetic wraps, so the fixed start gives the same points on each run.
        // Dropping the low 8 bits of a 32-bit state leaves 24, and dividing by 2^24 gives a value
        // in [0, 1), so coordinates lie in [0, 20).
        state = state * 1664525u + 1013904223u;
        return 20.0 * static_cast<double> (state >> 8) / static_cast<double> (1u << 24);
    };
    for (size_t i = 0; i < n; ++i) {
        const double x = next ();
        points.push_back ({x, next ()});
    }
    return points;
}

// Runs counter-clockwise from (r, 0), as an outline must. The index stops at n - 1, so the first
// point is not repeated at the end. With 2,000 corners at 20 m an edge is still about 6 cm long.
Contour2 Circle (size_t n, double r)
{
    Contour2 points;
    for (size_t i = 0; i < n; ++i) {
        const double a = 2.0 * 3.14159265358979323846 * static_cast<double> (i) / static_cast<double> (n);
        points.push_back ({r * std::cos (a), r * std::sin (a)});
    }
    return points;
}

} // namespace

TEST (SkeletonInput, RegionsTheSkeletonCannotTakeAreRefusedWithTheReason)
{
    const double nan = std::numeric_limits<double>::quiet_NaN ();
    const double inf = std::numeric_limits<double>::infinity ();
    struct Case {
        const char* what;
        PlanRegion  region;
        const char* fault;      // a part of the reason; empty: taken
    };
    // The reasons count contours and vertices from 1, but repeated points and holes from 0. In the
    // repeated point case {10, 0} stands second and third and is reported as point 2 repeating
    // point 1; in the 1e200 case the bad corner stands third and is vertex 3.
    const Case cases[] = {
        {"rectangle", {Rect (0, 0, 10, 6), {}}, ""},
        {"courtyard", {Rect (0, 0, 10, 10), {Hole (3, 3, 7, 7)}}, ""},
        {"two holes side by side", {Rect (0, 0, 10, 10), {Hole (1, 1, 4, 4), Hole (6, 6, 9, 9)}}, ""},
        {"2,000 corners on a circle", {Circle (2000, 20.0), {}}, ""},
        {"a coordinate of 1e200", {{{0, 0}, {10, 0}, {10, 1e200}, {0, 6}}, {}}, "contour 1 at vertex 3 lies beyond 10000000 m"},
        {"just beyond the bound", {{{0, 0}, {kMaxCoordinate * 1.000001, 0}, {0, 6}}, {}}, "contour 1 at vertex 2 lies beyond"},
        {"NaN", {{{0, 0}, {10, nan}, {10, 6}, {0, 6}}, {}}, "contour 1 at vertex 2 lies beyond 10000000 m or is no number"},
        {"infinity in a hole", {Rect (0, 0, 10, 10), {{{3, 3}, {3, inf}, {7, 7}}}}, "contour 2 at vertex 2"},
        {"two points", {{{0, 0}, {10, 0}}, {}}, "contour 1: fewer than 3 distinct points"},
        {"repeated point", {{{0, 0}, {10, 0}, {10, 0}, {10, 6}, {0, 6}}, {}}, "contour 1: point 2 repeats point 1 (an edge of zero length)"},
        {"edge of a tenth of a micrometre", {{{0, 0}, {10, 0}, {10, 1e-7}, {10, 6}, {0, 6}}, {}}, "repeats point 1 (an edge of zero length)"},
        // Its two halves cancel out: no area, before it is found not simple.
        {"bow tie", {{{0, 0}, {10, 6}, {10, 0}, {0, 6}}, {}}, "contour 1: the contour has no area"},
        {"50 random points", {RandomPoints (50), {}}, "contour 1: the contour is not simple"},
        {"figure eight through one point", {{{0, 0}, {5, 3}, {10, 0}, {10, 6}, {5, 3}, {0, 6}}, {}}, "contour 1: the contour is not simple"},
        {"corner on another edge", {{{0, 0}, {10, 0}, {10, 6}, {5, 6}, {5, 0}, {0, 6}}, {}}, "contour 1: the contour is not simple"},
        // The edge folding back also touches the one before it: either reason will do.
        {"spike folding back", {{{0, 0}, {10, 0}, {10, 6}, {5, 6}, {5, 8}, {5, 7}, {0, 6}}, {}}, "contour 1: the contour is not simple"},
        {"flat triangle", {{{0, 0}, {10, 0}, {5, 0}}, {}}, "contour 1: the contour has no area"},
        {"clockwise outline", {{{0, 0}, {0, 6}, {10, 6}, {10, 0}}, {}}, "contour 1 does not run counter-clockwise"},
        {"counter-clockwise hole", {Rect (0, 0, 10, 10), {Rect (3, 3, 7, 7)}}, "contour 2 does not run clockwise"},
        {"hole outside", {Rect (0, 0, 10, 10), {Hole (12, 3, 14, 7)}}, "contour 2: the hole lies outside the outline"},
        {"hole crossing the outline", {Rect (0, 0, 10, 10), {Hole (8, 3, 12, 7)}}, "meets the outline"},
        {"hole touching the outline at a corner", {Rect (0, 0, 10, 10), {{{0, 0}, {2, 3}, {3, 2}}}}, "meets the outline"},
        {"holes overlapping", {Rect (0, 0, 10, 10), {Hole (1, 1, 5, 5), Hole (4, 4, 8, 8)}}, "meets hole 0"},
        {"hole inside a hole", {Rect (0, 0, 10, 10), {Hole (1, 1, 9, 9), Hole (3, 3, 5, 5)}}, "contour 3: the hole lies inside hole 0"},
        {"2,001 corners", {Circle (2001, 20.0), {}}, "it has 2001 vertices, more than the 2000 a multi-plane roof can take"},
    };
    for (const Case& c : cases) {
        const std::string fault = SkeletonInputFault (c.region);
        // An empty expectation needs its own branch: find with an empty string succeeds at
        // position 0 of whatever came back, so a wrongly refused region would pass.
        if (c.fault[0] == '\0') {
            EXPECT_EQ (fault, "") << c.what;
        } else {
            EXPECT_NE (fault.find (c.fault), std::string::npos) << c.what << ": " << fault;
        }
        // The skeleton refuses what the check refuses, with the same reason, and builds the rest.
        if (c.region.outer.size () > 100 && c.fault[0] == '\0')
            continue;   // the skeleton of many corners on one circle takes seconds
        // Fresh for each case, so a reason left by an earlier refusal cannot pass for this one's.
        Skeleton skeleton;
        std::string reason;
        EXPECT_EQ (BuildSkeleton (c.region, skeleton, &reason), fault.empty ()) << c.what;
        EXPECT_EQ (reason, fault) << c.what;
    }
}
