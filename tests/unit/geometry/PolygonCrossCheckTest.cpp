// The polygon tests against CGAL's exact answers on random simple polygons of integer
// points: point location, proper crossings, containment and disjointness, on the grid as
// drawn and again scaled by 1024 and moved by 2^20.
#include <gtest/gtest.h>

#include <CGAL/Boolean_set_operations_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/Polygon_with_holes_2.h>
#include <CGAL/random_polygon_2.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "PolygonRings.hpp"

namespace {

namespace geo = vemrox::geo;
using polytest::Ring;

using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using Point = Kernel::Point_2;
using Polygon = CGAL::Polygon_2<Kernel>;
using PolygonWithHoles = CGAL::Polygon_with_holes_2<Kernel>;

constexpr int kPairs = 3000;
constexpr int kGrid = 8;          // vertices on the integer points 0 .. 8
constexpr double kScale = 1024.0;
constexpr double kShift = 1048576.0;   // 2^20

// A random simple polygon of 3 to 10 distinct grid points, no three on one line (CGAL's
// generator can loop forever on collinear points), counter-clockwise as CGAL makes it.
Polygon RandomPolygon (std::mt19937& draw)
{
    std::uniform_int_distribution<int> coordinate (0, kGrid);
    const size_t n = std::uniform_int_distribution<size_t> (3, 10) (draw);
    std::vector<Point> points;
    int refused = 0;
    while (points.size () < n) {
        if (refused > 1000) {   // the points drawn so far leave no room: start again
            points.clear ();
            refused = 0;
        }
        const Point c (coordinate (draw), coordinate (draw));
        bool free = true;
        for (size_t i = 0; i < points.size () && free; ++i) {
            free = points[i] != c;
            for (size_t j = i + 1; j < points.size () && free; ++j)
                free = !CGAL::collinear (points[i], points[j], c);
        }
        if (free)
            points.push_back (c);
        else
            ++refused;
    }
    Polygon poly;
    CGAL::random_polygon_2 (n, std::back_inserter (poly), points.begin ());
    return poly;
}

// Our ring of the polygon in either orientation from a random start, scaled and moved.
Ring ToRing (const Polygon& poly, std::mt19937& draw, double scale, double shift)
{
    std::vector<API_Coord> open;
    for (const Point& p : poly.vertices ())
        open.push_back ({CGAL::to_double (p.x ()) * scale + shift, CGAL::to_double (p.y ()) * scale + shift});
    if (draw () % 2 == 1)
        std::reverse (open.begin (), open.end ());
    std::rotate (open.begin (), open.begin () + static_cast<long> (draw () % open.size ()), open.end ());
    return Ring (open);
}

// Some edge of each cross at a point inside both, by exact orientations.
bool ProperlyCrossing (const Polygon& P, const Polygon& Q)
{
    for (auto e = P.edges_begin (); e != P.edges_end (); ++e) {
        for (auto f = Q.edges_begin (); f != Q.edges_end (); ++f) {
            const int o1 = CGAL::orientation (e->source (), e->target (), f->source ());
            const int o2 = CGAL::orientation (e->source (), e->target (), f->target ());
            const int o3 = CGAL::orientation (f->source (), f->target (), e->source ());
            const int o4 = CGAL::orientation (f->source (), f->target (), e->target ());
            if (o1 * o2 < 0 && o3 * o4 < 0)
                return true;
        }
    }
    return false;
}

bool Within (const Polygon& P, const Polygon& Q)
{
    std::vector<PolygonWithHoles> rest;
    CGAL::difference (P, Q, std::back_inserter (rest));
    return rest.empty ();
}

std::string Describe (const Polygon& P, const Polygon& Q)
{
    std::ostringstream text;
    text << "P:";
    for (const Point& p : P.vertices ())
        text << " (" << p << ")";
    text << "  Q:";
    for (const Point& p : Q.vertices ())
        text << " (" << p << ")";
    return text.str ();
}

struct Expected {
    bool crossing;
    bool pInQ;
    bool qInP;
    bool disjoint;
};

int CheckPair (const Polygon& P, const Polygon& Q, const Expected& e, std::mt19937& draw, double scale, double shift)
{
    const Ring pr = ToRing (P, draw, scale, shift);
    const Ring qr = ToRing (Q, draw, scale, shift);
    const geo::TPolygon p = pr.Poly ();
    const geo::TPolygon q = qr.Poly ();
    int mismatches = 0;
    const auto check = [&] (bool got, bool want, const char* what) {
        if (got == want)
            return;
        if (++mismatches <= 3)
            ADD_FAILURE () << what << " at scale " << scale << ": " << Describe (P, Q);
    };
    check (geo::IsIntersectingPolygons (&p, &q), e.crossing, "IsIntersectingPolygons");
    check (geo::IsInnerPolygon (&p, &q), e.pInQ, "IsInnerPolygon (P, Q)");
    check (geo::IsInnerPolygon (&q, &p), e.qInP, "IsInnerPolygon (Q, P)");
    check (geo::IsDisjunctPolygons (&p, &q), e.disjoint, "IsDisjunctPolygons");

    // Every half-grid point against P, with two seeds.
    const unsigned seeds[] = {static_cast<unsigned> (draw ()), static_cast<unsigned> (draw ())};
    for (int i = 0; i <= 2 * kGrid; ++i) {
        for (int j = 0; j <= 2 * kGrid; ++j) {
            const Point exact (i / 2.0, j / 2.0);
            const CGAL::Bounded_side side = P.bounded_side (exact);
            const API_Coord at {i / 2.0 * scale + shift, j / 2.0 * scale + shift};
            check (geo::IsOnEdge (at, &p), side == CGAL::ON_BOUNDARY, "IsOnEdge");
            for (unsigned seed : seeds)
                check (geo::InnerPoint (at, &p, seed), side != CGAL::ON_UNBOUNDED_SIDE, "InnerPoint");
        }
    }
    return mismatches;
}

TEST (PolygonCrossCheck, AgreesWithExactAnswersOnRandomPolygons)
{
    std::mt19937 draw (108);
    int mismatches = 0;
    int crossing = 0, inside = 0, disjoint = 0;
    for (int pair = 0; pair < kPairs && mismatches < 20; ++pair) {
        const Polygon P = RandomPolygon (draw);
        const Polygon Q = RandomPolygon (draw);
        const Expected e {ProperlyCrossing (P, Q), Within (P, Q), Within (Q, P), !CGAL::do_intersect (P, Q)};
        crossing += e.crossing;
        inside += e.pInQ || e.qInP;
        disjoint += e.disjoint;
        mismatches += CheckPair (P, Q, e, draw, 1.0, 0.0);
        mismatches += CheckPair (P, Q, e, draw, kScale, kShift);
    }
    EXPECT_EQ (mismatches, 0);
    // The draw reaches every kind of pair.
    EXPECT_GT (crossing, 100);
    EXPECT_GT (inside, 10);
    EXPECT_GT (disjoint, 10);
}

} // namespace
