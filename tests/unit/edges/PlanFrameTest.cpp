// The roof's own plan frame: turned with the roof's eaves, and a point taken in comes back
// bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PlanFrame.hpp"

namespace {

constexpr double kPi = 3.14159265358979323846;

API_Coord3D Turned (double x, double y, double z, double degrees)
{
    const double a = degrees * kPi / 180.0;
    return {2500000.0 + std::cos (a) * x - std::sin (a) * y, 1200000.0 + std::sin (a) * x + std::cos (a) * y, z};
}

// The closed contour through the corners, turned and moved to survey coordinates.
std::vector<PlanFrame::Edge> Contour (const std::vector<API_Coord3D>& corners, double degrees)
{
    std::vector<PlanFrame::Edge> edges;
    for (size_t k = 0; k < corners.size (); ++k) {
        const API_Coord3D& a = corners[k];
        const API_Coord3D& b = corners[(k + 1) % corners.size ()];
        edges.emplace_back (Turned (a.x, a.y, a.z, degrees), Turned (b.x, b.y, b.z, degrees));
    }
    return edges;
}

// How far the edge's plan direction is from the nearest axis, in degrees.
double OffAxis (const API_Coord3D& a, const API_Coord3D& b)
{
    const double d = std::fabs (std::atan2 (b.y - a.y, b.x - a.x)) * 180.0 / kPi;
    return std::fabs (d - 90.0 * std::round (d / 90.0));
}

TEST (PlanFrame, TurnsAnOutlineOntoTheAxesWhicheverWayItFaces)
{
    // An L with one wall a degree off square: the frame follows the length-weighted
    // direction, so the long walls lie within a fraction of a degree of the axes.
    const std::vector<API_Coord3D> l = {{0, 0, 3}, {12, 0, 3}, {12, 5, 3}, {5, 5, 3}, {5.0 + 9 * std::tan (kPi / 180.0), 14, 3}, {0, 14, 3}};
    for (double degrees : {0.0, 17.0, 45.0, 90.0, 123.4, 301.0}) {
        SCOPED_TRACE (degrees);
        const std::vector<PlanFrame::Edge> edges = Contour (l, degrees);
        PlanFrame frame = PlanFrame::OfEdges (edges);
        for (size_t k : {0u, 1u, 5u}) {
            EXPECT_LT (OffAxis (frame.In (edges[k].first), frame.In (edges[k].second)), 0.2);
        }
    }
}

TEST (PlanFrame, PointsTakenInComeBackExactlyAndNewOnesTurnBack)
{
    const std::vector<PlanFrame::Edge> edges = Contour ({{0, 0, 3}, {10, 0, 3}, {10, 6, 3}, {0, 6, 3}}, 33.3);
    PlanFrame frame = PlanFrame::OfEdges (edges);
    ASSERT_FALSE (frame.IsPlan ());
    const API_Coord3D p = edges[1].first;
    const API_Coord3D q = frame.In (p);
    const API_Coord3D back = frame.Out (q);
    EXPECT_EQ (back.x, p.x);
    EXPECT_EQ (back.y, p.y);
    EXPECT_EQ (back.z, p.z);
    // A node the analysis made, a metre along the frame's x from q, lies a metre from p.
    const API_Coord3D made = frame.Out ({q.x + 1.0, q.y, 4.0});
    EXPECT_NEAR (std::hypot (made.x - p.x, made.y - p.y), 1.0, 1e-9);
    EXPECT_EQ (made.z, 4.0);
}

TEST (PlanFrame, StaysThePlansWithoutADirectionToFollow)
{
    struct Case {
        const char*                what;
        std::vector<PlanFrame::Edge> edges;
    };
    const double h = std::tan (kPi / 6.0);
    const Case cases[] = {
        {"no edges", {}},
        {"square to the axes", Contour ({{0, 0, 3}, {8, 0, 3}, {8, 5, 3}, {0, 5, 3}}, 0.0)},
        {"only sloped edges", {{{0, 0, 3}, {4, 4, 3 + 4 * h}}, {{8, 0, 3}, {4, 4, 3 + 4 * h}}}},
        {"edges shorter than 10 cm", {{{0, 0, 3}, {0.05, 0.03, 3}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.what);
        PlanFrame frame = PlanFrame::OfEdges (c.edges);
        EXPECT_TRUE (frame.IsPlan ());
        const API_Coord3D p {2500001.25, 1200002.5, 3.0};
        const API_Coord3D q = frame.In (p);
        EXPECT_TRUE (q.x == p.x && q.y == p.y && q.z == p.z);
    }
}

TEST (PlanFrame, AnOctagonFollowsItsLongestSide)
{
    // Sides every 45 degrees cancel in the weighted sum; the longest side sets the frame.
    std::vector<API_Coord3D> octagon;
    for (int k = 0; k < 8; ++k) {
        const double a = (22.5 + 45.0 * k) * kPi / 180.0;
        const double r = k == 2 || k == 3 ? 5.3 : 5.0;
        octagon.push_back ({r * std::cos (a), r * std::sin (a), 3.0});
    }
    const std::vector<PlanFrame::Edge> edges = Contour (octagon, 10.0);
    PlanFrame frame = PlanFrame::OfEdges (edges);
    size_t longest = 0;
    for (size_t k = 1; k < edges.size (); ++k) {
        const auto length = [] (const PlanFrame::Edge& e) { return std::hypot (e.second.x - e.first.x, e.second.y - e.first.y); };
        if (length (edges[k]) > length (edges[longest]))
            longest = k;
    }
    EXPECT_LT (OffAxis (frame.In (edges[longest].first), frame.In (edges[longest].second)), 1e-9);
}

} // namespace
