// Polygon tests of the support library: points on lines and sections, section crossings,
// points on and in polygons (every seed the same answer), polygon pairs, section lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "PolygonRings.hpp"

namespace {

namespace geo = vemrox::geo;
using geo::TSection;
using geo::TSection3D;
using polytest::Reversed;
using polytest::Ring;
using polytest::StartedAt;

// Ordered comparisons with NaN are false, so the rows that use it demand a plain false answer and,
// for crossings, an output point that was never written.
const double kNaN = std::nan ("");

// Seeds every InnerPoint answer is checked with, besides the clock's.
const unsigned kSeeds[] = {0u, 1u, 7u, 42u, 2024u, 123456789u, 4294967295u};

// Counter-clockwise, and closed by Ring, so Poly () reports 5 coordinates. Poly () hands out a
// pointer into the ring's own vector, so a ring has to outlive the polygons taken from it.
const Ring kSquare ({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
// A 4 x 2 block with a V notch from its top edge down to (2, 1).
const Ring kNotched ({{0, 0}, {4, 0}, {4, 2}, {3, 2}, {2, 1}, {1, 2}, {0, 2}});

// std::to_string prints six decimals, which is enough to show the whole and half coordinates of
// the random sections exactly in a failure message.
std::string Text (const API_Coord& p)
{
    return "(" + std::to_string (p.x) + ", " + std::to_string (p.y) + ")";
}

// Pins the sign conventions the rest relies on: which side is left, and the signs and scale of a
// line's a, b and c.
TEST (PolygonTestsLines, SidesLinesAndTheirCrossing)
{
    struct Side {
        const char* what;
        API_Coord p;
        bool left;
    };
    // The section is 2 long along +x, so the cross product with a point is 2 * y: y = 4e-7 gives
    // 8e-7 and counts as on the line, y = 6e-7 gives 1.2e-6 and counts as left. The x of the point
    // has no influence, which is why (5, 1) beyond the end is still left.
    const TSection s {{0, 0}, {2, 0}};
    const Side sides[] = {
        {"above, walking +x", {1, 1}, true},
        {"below", {1, -1}, false},
        {"on the line", {1, 0}, false},
        {"cross product 8e-7", {1, 4e-7}, false},
        {"cross product 1.2e-6", {1, 6e-7}, true},
        {"beyond the end, above", {5, 1}, true},
    };
    for (const Side& c : sides)
        EXPECT_EQ (geo::IsOnTheLeftSide (c.p, s), c.left) << c.what;
    // With the direction turned to (-2, 0), the offset from the start to the point is (-1, -1) and
    // the cross product is (-2) * (-1) - 0 * (-1) = 2, so below has become left.
    EXPECT_TRUE (geo::IsOnTheLeftSide ({1, -1}, {{2, 0}, {0, 0}})) << "the other direction";

    // The coefficients are not normalised: a = 2 - 5, b = 3 - 1, and c makes a * x + b * y + c
    // zero on the line. At (1, 2) that is -3 + 4 - 1 = 0, at (3, 5) it is -9 + 10 - 1 = 0.
    const geo::TLine l = geo::Line ({1, 2}, {3, 5});
    EXPECT_DOUBLE_EQ (l.a, -3.0);
    EXPECT_DOUBLE_EQ (l.b, 2.0);
    EXPECT_DOUBLE_EQ (l.c, -1.0);

    EXPECT_TRUE (geo::IsParalell (geo::Line ({0, 0}, {2, 0}), geo::Line ({0, 1}, {5, 1})));
    // Opposite directions, (2, 2) against (-4, -4), and even the same line y = x: both still count
    // as parallel.
    EXPECT_TRUE (geo::IsParalell (geo::Line ({0, 0}, {2, 2}), geo::Line ({5, 5}, {1, 1})));
    EXPECT_FALSE (geo::IsParalell (geo::Line ({0, 0}, {1, 0}), geo::Line ({0, 0}, {0, 1})));

    const API_Coord x = geo::CP_2Lines (geo::Line ({0, 0}, {2, 2}), geo::Line ({0, 2}, {2, 0}));
    EXPECT_DOUBLE_EQ (x.x, 1.0);
    EXPECT_DOUBLE_EQ (x.y, 1.0);
    // A horizontal and a vertical line, where a form built on slopes would have to divide by zero.
    const API_Coord y = geo::CP_2Lines (geo::Line ({-1, 3}, {5, 3}), geo::Line ({2, -7}, {2, 9}));
    EXPECT_DOUBLE_EQ (y.x, 2.0);
    EXPECT_DOUBLE_EQ (y.y, 3.0);
}

TEST (PolygonTestsLines, PointsOnLinesAndSections)
{
    // A point on the section is also on its line in each row, but not the other way round: beyond
    // an end onLine stays true while onSection turns false.
    struct Case {
        const char* what;
        API_Coord p;
        TSection s;
        bool onLine;
        bool onSection;
    };
    // Distances up to about 1e-6 are accepted and 1.1e-6 is not. The rows with a section 1e-6 wide
    // show the switch to the vertical rule: at y = 100 the sloping line would be at x = 1e-5, yet
    // that point is refused and x = 5e-7, close to start.x = 0, is accepted.
    const Case cases[] = {
        {"inside a diagonal", {1, 1}, {{0, 0}, {2, 2}}, true, true},
        {"beyond a diagonal's end", {3, 3}, {{0, 0}, {2, 2}}, true, false},
        {"inside, ends reversed", {1, 1}, {{2, 2}, {0, 0}}, true, true},
        {"an end", {2, 2}, {{0, 0}, {2, 2}}, true, true},
        {"an end within 1e-6", {2.0000009, 1.9999995}, {{0, 0}, {2, 2}}, true, true},
        {"2e-6 beyond an end", {2.000002, 2.000002}, {{0, 0}, {2, 2}}, true, false},
        {"off a horizontal by 9e-7", {2, 9e-7}, {{0, 0}, {4, 0}}, true, true},
        {"off a horizontal by 1.1e-6", {2, 1.1e-6}, {{0, 0}, {4, 0}}, false, false},
        {"inside a vertical", {0, 2}, {{0, 0}, {0, 4}}, true, true},
        {"off a vertical by 5e-7", {5e-7, 2}, {{0, 4}, {0, 0}}, true, true},
        {"off a vertical by 2e-6", {2e-6, 2}, {{0, 0}, {0, 4}}, false, false},
        {"above a vertical", {0, 5}, {{0, 0}, {0, 4}}, true, false},
        // A steep section is measured across in x: 1e-7 off, not 1e-3 in y.
        {"1e-7 off a steep section", {0.0005001, 5}, {{0, 0}, {0.001, 10}}, true, true},
        {"1e-7 off a 1:100 section", {0.5000001, 50}, {{0, 0}, {1, 100}}, true, true},
        {"2e-6 off a 1:100 section", {0.500002, 50}, {{0, 0}, {1, 100}}, false, false},
        {"on a 1:100 section from its top", {0.25, 25}, {{1, 100}, {0, 0}}, true, true},
        {"a zero-length section's end", {1, 1}, {{1, 1}, {1, 1}}, true, true},
        // Without width in x a section is vertical: its line is x = start.x.
        {"above a zero-length section", {1, 5}, {{1, 1}, {1, 1}}, true, false},
        {"beside a zero-length section", {1.000002, 5}, {{1, 1}, {1, 1}}, false, false},
        {"on the line of a section 1e-6 wide", {5e-7, 100}, {{0, 0}, {1e-6, 10}}, true, false},
        {"off x = start.x beyond a section 1e-6 wide", {1e-5, 100}, {{0, 0}, {1e-6, 10}}, false, false},
        {"NaN point", {kNaN, 1}, {{0, 0}, {2, 2}}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ (geo::IsOnLine (c.p, c.s), c.onLine) << c.what;
        EXPECT_EQ (geo::IsOnSection (c.p, c.s), c.onSection) << c.what;
    }
}

TEST (PolygonTestsLines, SectionCrossings)
{
    // Separates three outcomes: the lines meet at all (written), the meeting point lies on both
    // sections with their ends included (found), or it lies strictly between the ends of both
    // (foundInside).
    struct Case {
        const char* what;
        TSection s;
        TSection t;
        bool found;         // CP_2Section
        bool written;       // the point is written (the lines are not parallel)
        API_Coord point;
        bool foundInside;   // CP_2Section_2, and HasIntersection
    };
    // Doubles near 2.6e6 are about 4.7e-10 apart, so the 1e-9 checks below leave the far row's x
    // about two steps of rounding.
    const double X = 2.6e6;
    const double Y = -1.3e6;
    // A false answer does not mean an unwritten point: in "lines cross outside s" the lines meet
    // at (2, 0), past the end of s at (1, 0), so the point is delivered although both functions
    // say no. Parallel, collinear, zero-length and NaN rows must leave it alone.
    const Case cases[] = {
        {"cross inside both", {{0, 0}, {2, 0}}, {{1, -1}, {1, 1}}, true, true, {1, 0}, true},
        {"cross at t's middle, s's end", {{0, 0}, {2, 0}}, {{2, -1}, {2, 1}}, true, true, {2, 0}, false},
        {"t ends on s", {{0, 0}, {2, 0}}, {{1, 0}, {1, 1}}, true, true, {1, 0}, false},
        {"shared end", {{0, 0}, {2, 0}}, {{2, 0}, {3, 5}}, true, true, {2, 0}, false},
        {"lines cross outside s", {{0, 0}, {1, 0}}, {{2, -1}, {2, 1}}, false, true, {2, 0}, false},
        {"nearly vertical t", {{0, 5}, {10, 5}}, {{3, 0}, {3.0000015, 10}}, true, true, {3.00000075, 5}, true},
        {"millimetre sections", {{0, 0}, {0.001, 0}}, {{0.0005, -0.0005}, {0.0005, 0.0005}}, true, true, {0.0005, 0}, true},
        {"collinear overlap", {{0, 0}, {2, 0}}, {{1, 0}, {3, 0}}, false, false, {0, 0}, false},
        {"parallel apart", {{0, 0}, {2, 0}}, {{0, 1}, {2, 1}}, false, false, {0, 0}, false},
        {"zero-length t", {{0, 0}, {2, 0}}, {{1, 0}, {1, 0}}, false, false, {0, 0}, false},
        {"far from the origin", {{X - 3, Y - 4}, {X + 3, Y + 4}}, {{X - 5, Y + 2}, {X + 5, Y - 2}}, true, true, {X, Y}, true},
        {"NaN end", {{kNaN, 0}, {2, 0}}, {{1, -1}, {1, 1}}, false, false, {0, 0}, false},
    };
    // No row crosses at (-7, -7), so a write that should not have happened shows up, and so does a
    // missing one.
    const API_Coord untouched {-7, -7};
    for (const Case& c : cases) {
        const API_Coord expected = c.written ? c.point : untouched;
        API_Coord out = untouched;
        EXPECT_EQ (geo::CP_2Section (c.s, c.t, &out), c.found) << c.what;
        EXPECT_NEAR (out.x, expected.x, 1e-9) << c.what;
        EXPECT_NEAR (out.y, expected.y, 1e-9) << c.what;
        // A fresh output point, so that a missing write here cannot be hidden by the result of the
        // call before.
        API_Coord out2 = untouched;
        EXPECT_EQ (geo::CP_2Section_2 (c.s, c.t, &out2), c.foundInside) << c.what;
        EXPECT_NEAR (out2.x, expected.x, 1e-9) << c.what;
        EXPECT_NEAR (out2.y, expected.y, 1e-9) << c.what;
        EXPECT_EQ (geo::HasIntersection (c.s.start, c.s.end, c.t.start, c.t.end), c.foundInside) << c.what;
        // The output point is optional: callers that want the answer alone pass null.
        EXPECT_EQ (geo::CP_2Section (c.s, c.t, nullptr), c.found) << c.what << ", no point asked";
        EXPECT_EQ (geo::CP_2Section (c.t, c.s, nullptr), c.found) << c.what << ", swapped";
    }
}

// Crossings taken from the lines' constant terms were lost at these coordinates: sections
// through a common midpoint far from the origin must all cross there.
TEST (PolygonTestsLines, SectionsFarFromTheOriginCrossWhereTheyShould)
{
    // The fixed seed keeps the engine's numbers the same on each run, but the standard leaves the
    // distributions' algorithms open, so another standard library may draw other sections.
    std::mt19937 draw (15);
    std::uniform_int_distribution<int> half (1, 1000);
    std::uniform_real_distribution<double> where (2.0e6, 3.0e6);
    int checked = 0;
    while (checked < 1000) {
        // Whole X and Y with whole or half offsets are exact in a double, so both sections have
        // exactly (X, Y) as their midpoint and the expected crossing carries no rounding of its
        // own.
        const double X = std::round (where (draw));
        const double Y = std::round (where (draw));
        const double a = half (draw), b = half (draw) - 500.5, c = half (draw) - 500.5, d = half (draw);
        // a * d - b * c is zero for parallel directions, so nearly parallel draws are left out.
        // For example a = d = 1 with b = c = 0.5 gives 0.75 and is skipped. Skipped draws are not
        // counted, so 1000 pairs are still checked.
        if (std::fabs (a * d - b * c) < 1.0)
            continue;
        const TSection s {{X - a, Y - b}, {X + a, Y + b}};
        const TSection t {{X - c, Y - d}, {X + c, Y + d}};
        API_Coord out {};
        // Stops at the first miss and prints all four ends, since the point compared below has no
        // meaning without a crossing.
        ASSERT_TRUE (geo::CP_2Section_2 (s, t, &out)) << Text (s.start) << Text (s.end) << Text (t.start) << Text (t.end);
        EXPECT_NEAR (out.x, X, 1e-6);
        EXPECT_NEAR (out.y, Y, 1e-6);
        ++checked;
    }
}

// The two questions have different tolerances: about 1e-6 for a vertex and about 1e-4 for an edge,
// so a point can be off the vertices and still on the boundary.
TEST (PolygonTestsPoints, VerticesAndBoundary)
{
    struct Case {
        const char* what;
        Ring ring;
        API_Coord p;
        bool vertex;
        bool onEdge;
    };
    // The edge from (0, 0) to (1, 100) is at x = 0.5 for y = 50. A point at 0.50005 is 5e-5 off
    // across the edge but 5e-3 off in y, so the edge tolerance has to be measured across.
    const Ring steep ({{0, 0}, {1, 100}, {-1, 100}});
    // The tolerance does not reach past an edge's ends: (4.00005, 4.00005) is within 5e-5 of the
    // lines of the top and right edges, but beyond the end of both, so it is not on the boundary.
    const Case cases[] = {
        {"first vertex", kSquare, {0, 0}, true, true},
        {"a corner", kSquare, {4, 4}, true, true},
        {"a corner within 1e-6", kSquare, {9e-7, -9e-7}, true, true},
        {"2e-6 along from a corner", kSquare, {2e-6, 0}, false, true},
        {"5e-5 above the top edge", kSquare, {2, 4.00005}, false, true},
        {"2e-4 above the top edge", kSquare, {2, 4.0002}, false, false},
        {"5e-5 right of the right edge", kSquare, {4.00005, 2}, false, true},
        {"5e-5 off a corner on both axes", kSquare, {4.00005, 4.00005}, false, false},
        {"the centre", kSquare, {2, 2}, false, false},
        {"5e-5 across a steep edge", steep, {0.50005, 50}, false, true},
        {"2e-4 across a steep edge", steep, {0.5002, 50}, false, false},
        {"the notch's bottom", kNotched, {2, 1}, true, true},
        {"on the notch's side", kNotched, {2.5, 1.5}, false, true},
        {"NaN point", kSquare, {kNaN, 0}, false, false},
    };
    for (const Case& c : cases) {
        const geo::TPolygon poly = c.ring.Poly ();
        EXPECT_EQ (geo::Vertex (c.p, &poly), c.vertex) << c.what;
        EXPECT_EQ (geo::IsOnEdge (c.p, &poly), c.onEdge) << c.what;
    }
    // The closing coordinate is no vertex of its own: a ring cut short at count 2 has one.
    geo::TPolygon cut = kSquare.Poly ();
    // The coordinates left are (0, 0) and (4, 0). They form one edge, which holds (3, 0), while
    // (4, 0) now stands in the closing place and is not reported as a vertex.
    cut.count = 2;
    EXPECT_TRUE (geo::Vertex ({0, 0}, &cut));
    EXPECT_FALSE (geo::Vertex ({4, 0}, &cut));
    EXPECT_TRUE (geo::IsOnEdge ({3, 0}, &cut));
    // One coordinate makes no edge, so even the point itself is neither vertex nor boundary.
    cut.count = 1;
    EXPECT_FALSE (geo::Vertex ({0, 0}, &cut));
    EXPECT_FALSE (geo::IsOnEdge ({0, 0}, &cut));
    // The count claims five coordinates but there is no array, so a check of the count alone would
    // not do.
    const geo::TPolygon empty {5, nullptr};
    EXPECT_FALSE (geo::Vertex ({0, 0}, &empty));
    EXPECT_FALSE (geo::IsOnEdge ({0, 0}, &empty));
    EXPECT_FALSE (geo::Vertex ({0, 0}, nullptr));
    EXPECT_FALSE (geo::IsOnEdge ({0, 0}, nullptr));
}

TEST (PolygonTestsPoints, InnerPointGivesTheSameAnswerForEverySeed)
{
    struct Case {
        const char* what;
        Ring ring;
        API_Coord p;
        bool inner;
    };
    // Adding 2 or 4 to 2^20 is exact in a double, so farSquare is kSquare moved without rounding
    // and must give the same answers.
    const double F = 1048576.0;   // 2^20
    const Ring farSquare ({{F, F}, {F + 4, F}, {F + 4, F + 4}, {F, F + 4}});
    // The boundary belongs to the inside, with the same 1e-4 margin as IsOnEdge. In the notch the
    // side from (2, 1) to (3, 2) is at y = 1.5 for x = 2.5, so (2.5, 1.6) lies just above it and
    // is outside. The repeated vertices and the flat rings bring in edges without length and
    // shapes without area.
    const Case cases[] = {
        {"square's centre", kSquare, {2, 2}, true},
        {"right of the square", kSquare, {5, 2}, false},
        {"on the right edge", kSquare, {4, 2}, true},
        {"a corner", kSquare, {4, 4}, true},
        {"5e-5 above the top edge", kSquare, {2, 4.00005}, true},
        {"2e-4 above the top edge", kSquare, {2, 4.0002}, false},
        {"5e-5 off a corner on both axes", kSquare, {4.00005, 4.00005}, false},
        {"1e-3 inside a corner", kSquare, {0.001, 0.001}, true},
        {"below the square", kSquare, {2, -3}, false},
        {"centre, a vertex repeated", Ring ({{0, 0}, {4, 0}, {4, 0}, {4, 4}, {0, 4}}), {2, 2}, true},
        {"outside, a vertex repeated", Ring ({{0, 0}, {4, 0}, {4, 0}, {4, 4}, {0, 4}}), {6, 2}, false},
        {"in the block under the notch", kNotched, {2, 0.5}, true},
        {"in the notch", kNotched, {2, 1.5}, false},
        {"in the notch, near its side", kNotched, {2.5, 1.6}, false},
        {"in the block left of the notch", kNotched, {0.5, 1.9}, true},
        {"square's centre 2^20 out", farSquare, {F + 2, F + 2}, true},
        {"beside the square 2^20 out", farSquare, {F + 5, F + 2}, false},
        {"all one point, the point", Ring ({{1, 1}, {1, 1}, {1, 1}}), {1, 1}, true},
        {"all one point, elsewhere", Ring ({{1, 1}, {1, 1}, {1, 1}}), {0, 0}, false},
        {"collinear ring, off it", Ring ({{0, 0}, {2, 0}, {4, 0}}), {1, 1}, false},
        {"collinear ring, on it", Ring ({{0, 0}, {2, 0}, {4, 0}}), {1, 0}, true},
        {"NaN point", kSquare, {kNaN, 2}, false},
    };
    for (const Case& c : cases) {
        const geo::TPolygon poly = c.ring.Poly ();
        // Has to be a named ring: a polygon taken from the temporary result of Reversed () would
        // point into freed memory.
        const Ring backwards = Reversed (c.ring);
        const geo::TPolygon reversed = backwards.Poly ();
        EXPECT_EQ (geo::InnerPoint (c.p, &poly), c.inner) << c.what << ", clock seed";
        for (unsigned seed : kSeeds) {
            EXPECT_EQ (geo::InnerPoint (c.p, &poly, seed), c.inner) << c.what << ", seed " << seed;
            EXPECT_EQ (geo::InnerPoint (c.p, &reversed, seed), c.inner) << c.what << ", reversed, seed " << seed;
        }
    }
}

// Counting crossings by an x ratio from a ray 2e6 long dropped those within about 2 of p:
// the square's own centre came out outside for about one seed in six.
TEST (PolygonTestsPoints, InnerPointNearTheBoundaryHoldsForManySeeds)
{
    const geo::TPolygon square = kSquare.Poly ();
    const geo::TPolygon notched = kNotched.Poly ();
    // ASSERT ends the loop at the first seed that fails and names it, which is enough to repeat
    // the case with the seeded overload.
    for (unsigned seed = 0; seed < 2000; ++seed) {
        ASSERT_TRUE (geo::InnerPoint ({2, 2}, &square, seed)) << "seed " << seed;
        ASSERT_FALSE (geo::InnerPoint ({4.5, 2}, &square, seed)) << "seed " << seed;
        ASSERT_TRUE (geo::InnerPoint ({3.5, 1.9}, &notched, seed)) << "seed " << seed;
        // At y = 1.9 the notch runs from x = 1.1 to x = 2.9, so x = 2 is outside, with block on
        // both sides of it.
        ASSERT_FALSE (geo::InnerPoint ({2, 1.9}, &notched, seed)) << "seed " << seed;
    }
}

TEST (PolygonTestsPoints, InnerPointLeavesTheSharedGeneratorAlone)
{
    const geo::TPolygon square = kSquare.Poly ();
    std::srand (99);
    const int expected = std::rand ();
    // Seeding again makes the next std::rand () return `expected` once more. If InnerPoint drew
    // from or seeded the shared generator in between, the last line would see a different number.
    std::srand (99);
    EXPECT_TRUE (geo::InnerPoint ({2, 2}, &square));
    EXPECT_FALSE (geo::InnerPoint ({5, 2}, &square));
    EXPECT_EQ (std::rand (), expected);
}

TEST (PolygonTestsPoints, InnerPointOfTooFewCoordinatesIsFalse)
{
    // The coordinate equals the point asked about, so a match on the lone coordinate would wrongly
    // give true and be noticed.
    const API_Coord one[] = {{0, 0}};
    const geo::TPolygon single {1, one};
    const geo::TPolygon none {0, one};
    // The count is signed and may be negative; turned into an unsigned size it would become a huge
    // number of coordinates to read.
    const geo::TPolygon negative {-3, one};
    const geo::TPolygon noCoords {4, nullptr};
    for (const geo::TPolygon* poly : {&single, &none, &negative, &noCoords}) {
        EXPECT_FALSE (geo::InnerPoint ({0, 0}, poly));
        EXPECT_FALSE (geo::InnerPoint ({0, 0}, poly, 1u));
    }
    EXPECT_FALSE (geo::InnerPoint ({0, 0}, nullptr));
}

TEST (PolygonTestsPairs, CrossingInsideAndDisjoint)
{
    // Crossing means that edges cut properly through each other, and disjoint means no common
    // area, so touching polygons are still disjoint. The two are not opposites: where edges merely
    // overlap or meet at ends, as in "overlap by half", all four answers are false.
    struct Case {
        const char* what;
        Ring P;
        Ring Q;
        bool crossing;
        bool pInQ;
        bool qInP;
        bool disjoint;
    };
    const Ring A ({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    const Case cases[] = {
        {"sharing an edge", A, Ring ({{2, 0}, {4, 0}, {4, 2}, {2, 2}}), false, false, false, true},
        {"sharing a corner", A, Ring ({{2, 2}, {4, 2}, {4, 4}, {2, 4}}), false, false, false, true},
        {"the same, other start and way", A, Ring ({{2, 2}, {2, 0}, {0, 0}, {0, 2}}), false, true, true, false},
        {"inside, touching the left side", Ring ({{0, 1}, {2, 1}, {2, 3}, {0, 3}}), kSquare, false, true, false, false},
        // Overlapping with no proper crossing: an edge of each runs through the other.
        {"overlap by half", A, Ring ({{1, 0}, {3, 0}, {3, 2}, {1, 2}}), false, false, false, false},
        // Every vertex of P on Q's boundary, P's top edge across the notch.
        {"over the notch", Ring ({{1, 0}, {3, 0}, {3, 2}, {1, 2}}), kNotched, false, false, false, false},
        {"a cross", Ring ({{0, 1}, {4, 1}, {4, 2}, {0, 2}}), Ring ({{1, 0}, {2, 0}, {2, 3}, {1, 3}}), true, false, false, false},
        {"triangle touching a side", Ring ({{4, 2}, {6, 1}, {6, 3}}), kSquare, false, false, false, true},
        {"side by side apart", kSquare, Ring ({{5, 0}, {9, 0}, {9, 4}, {5, 4}}), false, false, false, true},
        {"a smaller square inside", kSquare, Ring ({{1, 1}, {3, 1}, {3, 3}, {1, 3}}), false, false, true, false},
        {"triangle in the notch", Ring ({{1.8, 1.9}, {2.2, 1.9}, {2, 1.5}}), kNotched, false, false, false, true},
        {"far apart", kSquare, Ring ({{100, 100}, {101, 100}, {101, 101}}), false, false, false, true},
    };
    for (const Case& c : cases) {
        // Orientation and start make no difference; swapping the two swaps containment.
        const Ring Ps[] = {c.P, Reversed (c.P), StartedAt (c.P, 2)};
        // For the open list (2, 0), (4, 0), (4, 2), (2, 2) the second variant walks (4, 2), (4,
        // 0), (2, 0), (2, 2). With three variants of P, each row is checked on six pairs.
        const Ring Qs[] = {c.Q, StartedAt (Reversed (c.Q), 1)};
        for (const Ring& pr : Ps) {
            for (const Ring& qr : Qs) {
                const geo::TPolygon P = pr.Poly ();
                const geo::TPolygon Q = qr.Poly ();
                EXPECT_EQ (geo::IsIntersectingPolygons (&P, &Q), c.crossing) << c.what;
                EXPECT_EQ (geo::IsIntersectingPolygons (&Q, &P), c.crossing) << c.what << ", swapped";
                EXPECT_EQ (geo::IsInnerPolygon (&P, &Q), c.pInQ) << c.what;
                EXPECT_EQ (geo::IsInnerPolygon (&Q, &P), c.qInP) << c.what;
                EXPECT_EQ (geo::IsDisjunctPolygons (&P, &Q), c.disjoint) << c.what;
                EXPECT_EQ (geo::IsDisjunctPolygons (&Q, &P), c.disjoint) << c.what << ", swapped";
            }
        }
    }
}

// A missing polygon is neither crossing, inside nor disjoint, so a caller must not read "not
// disjoint" as "overlapping".
TEST (PolygonTestsPairs, MissingPolygonsAnswerFalse)
{
    const geo::TPolygon square = kSquare.Poly ();
    const geo::TPolygon noCoords {5, nullptr};
    // The cast gives both list elements one type; a bare nullptr beside &noCoords would leave the
    // loop's list type undeducible.
    for (const geo::TPolygon* other : {static_cast<const geo::TPolygon*> (nullptr), &noCoords}) {
        EXPECT_FALSE (geo::IsIntersectingPolygons (&square, other));
        EXPECT_FALSE (geo::IsIntersectingPolygons (other, &square));
        EXPECT_FALSE (geo::IsInnerPolygon (&square, other));
        EXPECT_FALSE (geo::IsInnerPolygon (other, &square));
        EXPECT_FALSE (geo::IsDisjunctPolygons (&square, other));
        EXPECT_FALSE (geo::IsDisjunctPolygons (other, &square));
    }
}

// ---------------------------------------------------------------- section lists

TEST (PolygonTestsSections, EqualSections)
{
    struct Case2 {
        const char* what;
        TSection s;
        TSection t;
        bool equal;
    };
    // Ends match in either order, with about 1e-4 allowed on x and y. Each end needs its own
    // partner: in "both ends at one" the two ends of t both fit (0, 0), but (1, 0) is left without
    // a match.
    const Case2 plan[] = {
        {"the same", {{0, 0}, {1, 0}}, {{0, 0}, {1, 0}}, true},
        {"reversed, 5e-5 off", {{0, 0}, {1, 0}}, {{1, 0.00005}, {0, 0}}, true},
        {"1e-4 off", {{0, 0}, {1, 0}}, {{0, 0}, {1, 0.0001}}, true},
        {"1.1e-4 off", {{0, 0}, {1, 0}}, {{0, 0}, {1, 0.00011}}, false},
        {"one end shared", {{0, 0}, {1, 0}}, {{0, 0}, {2, 0}}, false},
        {"both ends at one", {{0, 0}, {1, 0}}, {{0, 0}, {0, 0}}, false},
    };
    for (const Case2& c : plan) {
        EXPECT_EQ (geo::EqEdge (&c.s, &c.t), c.equal) << c.what;
        EXPECT_EQ (geo::EqEdge (&c.t, &c.s), c.equal) << c.what << ", swapped";
    }
    struct Case3 {
        const char* what;
        TSection3D s;
        TSection3D t;
        bool equal;
    };
    // Heights are held far tighter than x and y: 1e-6 off in z still matches and 2e-6 does not,
    // while 1e-4 in x and y passes.
    const Case3 space[] = {
        {"reversed, z 1e-6 off", {{0, 0, 0}, {1, 0, 0}}, {{1, 0, 1e-6}, {0, 0, 0}}, true},
        {"z 2e-6 off", {{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {1, 0, 2e-6}}, false},
        {"x and y 1e-4 off", {{0, 0, 3}, {1, 1, 3}}, {{1.0001, 0.9999, 3}, {-0.0001, 0.0001, 3}}, true},
        {"different heights", {{0, 0, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 1}}, false},
    };
    for (const Case3& c : space) {
        EXPECT_EQ (geo::EqEdge (&c.s, &c.t), c.equal) << c.what;
        EXPECT_EQ (geo::EqEdge (&c.t, &c.s), c.equal) << c.what << ", swapped";
    }
    const TSection s {{0, 0}, {1, 0}};
    const TSection3D s3 {{0, 0, 0}, {1, 0, 0}};
    // The typed argument selects the 2D or 3D overload, and the null one on either side must give
    // false.
    EXPECT_FALSE (geo::EqEdge (&s, nullptr));
    EXPECT_FALSE (geo::EqEdge (nullptr, &s));
    EXPECT_FALSE (geo::EqEdge (&s3, nullptr));
}

TEST (PolygonTestsSections, SwapAndShift)
{
    TSection s {{1, 2}, {3, 4}};
    geo::SwapCoords (&s);
    EXPECT_EQ (s.start.x, 3);
    EXPECT_EQ (s.start.y, 4);
    EXPECT_EQ (s.end.x, 1);
    EXPECT_EQ (s.end.y, 2);
    TSection3D s3 {{1, 2, 3}, {4, 5, 6}};
    geo::SwapCoords (&s3);
    EXPECT_EQ (s3.start.z, 6);
    EXPECT_EQ (s3.end.x, 1);
    // The casts choose the overload, which a bare nullptr could not. Getting past these two calls
    // is the whole check.
    geo::SwapCoords (static_cast<TSection*> (nullptr));
    geo::SwapCoords (static_cast<TSection3D*> (nullptr));

    // Copied after the swaps, so the comparison below covers the shifts alone: both sections must
    // keep the same bytes for a positive and a negative distance.
    const TSection before = s;
    const TSection3D before3 = s3;
    geo::ShiftSection (s, 2.5);
    geo::ShiftSection (s3, -1.0);
    EXPECT_EQ (std::memcmp (&s, &before, sizeof s), 0);
    EXPECT_EQ (std::memcmp (&s3, &before3, sizeof s3), 0);
}

// Three sections of a sloping outline, their cursor and count set per case.
class PolygonTestsList : public ::testing::Test {
protected:
    // An open chain (0, 0), (4, 0), (4, 4), (0, 4) with z rising from 0 to 3. Taking the address
    // of a later element inside the initialiser is fine because nothing is read through it yet.
    // Each test gets a new fixture, so changes to the cursor and count do not carry over.
    geo::TPoly3DNode nodes[3] {
        {{{0, 0, 0}, {4, 0, 1}}, &nodes[1]},
        {{{4, 0, 1}, {4, 4, 2}}, &nodes[2]},
        {{{4, 4, 2}, {0, 4, 3}}, nullptr},
    };
    geo::TPoly3D list {&nodes[0], nullptr, 3};
};

TEST_F (PolygonTestsList, FindsEdgesAndLeavesTheCursorOnThem)
{
    struct Case {
        const char* what;
        TSection s;
        int count;
        bool edge;
        int cursor;   // node index, -1 for none
    };
    // The match runs one way: the third edge lies inside the longer section (-1, 4) to (5, 4) and
    // is found, but a piece lying inside the second edge is not. With count 2 the walk passes two
    // nodes, finds nothing and leaves the cursor on the third; when the chain runs out first the
    // cursor ends null.
    const Case cases[] = {
        {"the first, its heights ignored", {{0, 0}, {4, 0}}, 3, true, 0},
        {"the second, reversed", {{4, 4}, {4, 0}}, 3, true, 1},
        {"the second, 5e-5 off", {{4, 0.00005}, {4, 4}}, 3, true, 1},
        {"a longer section over the third", {{-1, 4}, {5, 4}}, 3, true, 2},
        {"a piece of the second", {{4, 1}, {4, 3}}, 3, false, -1},
        {"no edge", {{9, 9}, {9, 10}}, 3, false, -1},
        {"the third, beyond the count", {{0, 4}, {4, 4}}, 2, false, 2},
        {"count past the nodes: stops at the end", {{9, 9}, {9, 10}}, 5, false, -1},
        {"the first, count past the nodes", {{0, 0}, {4, 0}}, 5, true, 0},
    };
    for (const Case& c : cases) {
        // Set anew for each row, because IsEdge moves the cursor of the list it is given.
        list.count = c.count;
        list.cursor = &nodes[2];   // IsEdge starts from the first node whatever the cursor
        EXPECT_EQ (geo::IsEdge (&c.s, &list), c.edge) << c.what;
        EXPECT_EQ (list.cursor, c.cursor < 0 ? nullptr : &nodes[c.cursor]) << c.what;
    }
}

TEST_F (PolygonTestsList, EmptyOrMissingListsAreNoEdge)
{
    const TSection s {{0, 0}, {4, 0}};
    for (int count : {0, -1}) {
        list.count = count;
        // A cursor that is not null, so that both a reset and a move would be seen; for an empty
        // count the call must return before touching it.
        list.cursor = &nodes[1];
        EXPECT_FALSE (geo::IsEdge (&s, &list)) << count;
        EXPECT_EQ (list.cursor, &nodes[1]) << "untouched for count " << count;
    }
    list.count = 3;
    EXPECT_FALSE (geo::IsEdge (nullptr, &list));
    EXPECT_FALSE (geo::IsEdge (&s, nullptr));
    // Unlike an empty count, a missing first node does change the cursor: it starts at nodes[0]
    // here and must end null.
    geo::TPoly3D noFirst {nullptr, &nodes[0], 3};
    EXPECT_FALSE (geo::IsEdge (&s, &noFirst));
    EXPECT_EQ (noFirst.cursor, nullptr);
}

} // namespace
