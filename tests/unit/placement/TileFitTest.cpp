// Whether a tile object's nodes fit a plane as it reads now, and angles a turn apart.
#include <gtest/gtest.h>

#include <vector>

#include "RefitMatching.hpp"

namespace {

constexpr double Pi = 3.14159265358979323846;

// A plane as the reader leaves it: contours of plan points in its own frame, each closed
// by a repeat of its first point, then the extra (0, 0).
myRoof_T Plane (const std::vector<std::vector<API_Coord>>& contours, bool turned = false, bool extra = true)
{
    myRoof_T plane;
    plane.turned = turned;
    for (const std::vector<API_Coord>& contour : contours) {
        std::vector<API_Coord> closed = contour;
        // The repeated first point is what marks the end of a contour here; Plane stores no
        // separate contour ends.
        closed.push_back (contour.front ());
        for (const API_Coord& p : closed) {
            // The arrays run in parallel, one entry for each point including the closing one.
            // Outer alone gives 5 entries in each, Outer with Hole gives 10; poly2D gets one more
            // when extra is set.
            plane.poly2D.Push (p);
            plane.vertices.Push ({p.x, p.y, 0.0});
            plane.status.Push (0);
            plane.edgeObjects.Push (APINULLGuid);
            plane.geomStatus.Push (0);
        }
    }
    if (extra)
        plane.poly2D.Push ({0.0, 0.0});
    return plane;
}

GS::Array<API_Coord> Nodes (const std::vector<API_Coord>& points)
{
    GS::Array<API_Coord> nodes;
    for (const API_Coord& p : points)
        nodes.Push (p);
    return nodes;
}

const std::vector<API_Coord> Outer = {{0, 0}, {10, 0}, {10, 6}, {0, 6}};
// Runs clockwise while Outer runs counter-clockwise.
const std::vector<API_Coord> Hole = {{2, 2}, {2, 3}, {3, 3}, {3, 2}};

TEST (TileFit, NodesAgainstPlanes)
{
    struct Case {
        const char* what;
        myRoof_T plane;
        std::vector<API_Coord> nodes;
        bool fits;
    };
    // The tolerance is tried on both sides, with 0.0009 inside and 0.002 outside. Nodes may
    // outnumber the plane's vertices if the additional ones lie on an edge, but each vertex needs
    // its node: the plane with (5, 0) fails for want of one. The node (0, 7) is in line with the
    // edge from (0, 6) to (0, 0) but past its end. The node (1, 1) lies halfway between (0, 0) and
    // (2, 2), where one contour closes and the next begins, and that step is no edge. For a turned
    // plane the signs are reversed before comparing, so (-10, 0) meets the node (10, 0).
    const Case cases[] = {
        {"the outline, closed", Plane ({Outer}), {{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}}, true},
        {"the outline, not closed", Plane ({Outer}), {{0, 0}, {10, 0}, {10, 6}, {0, 6}}, true},
        {"the outline after the classification (no extra entry)", Plane ({Outer}, false, false),
         {{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}}, true},
        {"within 0.001 of each vertex", Plane ({Outer}), {{0.0009, 0}, {10, -0.0009}, {10.0009, 6}, {0, 6.0009}}, true},
        {"a node the analysis inserted on an edge", Plane ({Outer}), {{0, 0}, {10, 0}, {10, 3.5355}, {10, 6}, {0, 6}, {0, 0}}, true},
        {"an inserted node 0.0009 off the edge", Plane ({Outer}), {{0, 0}, {4, 0.0009}, {10, 0}, {10, 6}, {0, 6}}, true},
        {"an inserted node 0.002 off the edge", Plane ({Outer}), {{0, 0}, {4, 0.002}, {10, 0}, {10, 6}, {0, 6}}, false},
        {"a node beyond the edge's end", Plane ({Outer}), {{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 7}}, false},
        {"the plane gained a vertex", Plane ({{{0, 0}, {5, 0}, {10, 0}, {10, 6}, {0, 6}}}), {{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}}, false},
        {"the plane grew", Plane ({{{0, 0}, {12, 0}, {12, 6}, {0, 6}}}), {{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}}, false},
        {"the plane shrank", Plane ({{{0, 0}, {8, 0}, {8, 6}, {0, 6}}}), {{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}}, false},
        {"with the hole", Plane ({Outer, Hole}), {{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}, {2, 2}, {2, 3}, {3, 3}, {3, 2}, {2, 2}}, true},
        {"without the hole", Plane ({Outer, Hole}), {{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}}, false},
        {"a node inserted on a hole edge", Plane ({Outer, Hole}),
         {{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}, {2, 2}, {2, 2.5}, {2, 3}, {3, 3}, {3, 2}, {2, 2}}, true},
        {"a node on the step from the outline to the hole", Plane ({Outer, Hole}),
         {{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}, {1, 1}, {2, 2}, {2, 3}, {3, 3}, {3, 2}, {2, 2}}, false},
        {"a turned plane against its negated outline", Plane ({{{0, 0}, {-10, 0}, {-10, -6}, {0, -6}}}, true),
         {{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}}, true},
        {"a turned plane against its outline as it stands", Plane ({{{0, 0}, {-10, 0}, {-10, -6}, {0, -6}}}, true),
         {{0, 0}, {-10, 0}, {-10, -6}, {0, -6}, {0, 0}}, false},
        {"no nodes", Plane ({Outer}), {}, false},
        {"no plane", myRoof_T (), {{0, 0}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ (TileFitsPlane (Nodes (c.nodes), c.plane), c.fits) << c.what;
}

TEST (TileFit, AnglesATurnApartAreTheSame)
{
    struct Case {
        const char* what;
        double a, b;
        double difference;
        bool same;
    };
    // The difference is a minus b, brought within half a turn by whole turns: 0 minus (Pi / 2 + 2
    // * Pi) is -5 * Pi / 2, and one turn added gives -Pi / 2. The sign is kept, so a quarter
    // either way stays distinct. Exactly half a turn comes out as Pi here, not as -Pi.
    const Case cases[] = {
        {"equal", 1.0, 1.0, 0.0, true},
        {"stored a turn lower", 2 * Pi, 0.0, 0.0, true},
        {"stored a turn higher", Pi / 2, 5 * Pi / 2, 0.0, true},
        {"two turns", -Pi / 2, 7 * Pi / 2, 0.0, true},
        {"within 0.001", 2 * Pi + 0.0009, 0.0, 0.0009, true},
        {"0.002 apart", 0.002, 2 * Pi, 0.002, false},
        {"a quarter", Pi / 2, 0.0, Pi / 2, false},
        {"a quarter the other way across a turn", 0.0, Pi / 2 + 2 * Pi, -Pi / 2, false},
        {"half a turn", Pi, 0.0, Pi, false},
    };
    for (const Case& c : cases) {
        // The tight 1e-9 only absorbs rounding from adding and removing turns; the 0.001 that
        // decides sameness belongs to SameAngle.
        EXPECT_NEAR (AngleDifference (c.a, c.b), c.difference, 1e-9) << c.what;
        EXPECT_EQ (SameAngle (c.a, c.b), c.same) << c.what;
    }
}

} // namespace
