// Checks of the 3D model's invariants, shared by the model3d tests.
#pragma once

#include <gtest/gtest.h>

#include "model3d/Model3D.hpp"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace model3dtest {

using host::model3d::Body;
using host::model3d::Polygon;

inline const API_Coord3D& Vertex (const Body& body, Int32 index)
{
    return body.vertices.at (static_cast<size_t> (index - 1));
}

inline API_Coord3D NormalOf (const Body& body, const Polygon& polygon)
{
    const API_Coord3D& v = body.vectors.at (static_cast<size_t> (std::abs (polygon.ivect) - 1));
    return polygon.ivect < 0 ? API_Coord3D {-v.x, -v.y, -v.z} : v;
}

// The start vertex of a signed edge, and its end.
inline Int32 EdgeStart (const Body& body, Int32 e)
{
    const host::model3d::Edge& edge = body.edges.at (static_cast<size_t> (std::abs (e) - 1));
    return e > 0 ? edge.vert1 : edge.vert2;
}

inline Int32 EdgeEnd (const Body& body, Int32 e)
{
    const host::model3d::Edge& edge = body.edges.at (static_cast<size_t> (std::abs (e) - 1));
    return e > 0 ? edge.vert2 : edge.vert1;
}

// The contours of a polygon as vertex indices, read the way a reader walks them; every
// break of the rules is a test failure.
inline std::vector<std::vector<Int32>> Contours (const Body& body, const Polygon& polygon)
{
    std::vector<std::vector<Int32>> contours;
    std::vector<Int32> edges;
    const auto finish = [&] () {
        EXPECT_GE (edges.size (), 3u) << "contour with fewer than three edges";
        std::vector<Int32> vertices;
        for (size_t i = 0; i < edges.size (); ++i) {
            const Int32 next = edges[(i + 1) % edges.size ()];
            EXPECT_EQ (EdgeEnd (body, edges[i]), EdgeStart (body, next)) << "edge chain broken";
            vertices.push_back (EdgeStart (body, edges[i]));
        }
        contours.push_back (vertices);
        edges.clear ();
    };
    EXPECT_LT (polygon.fpedg, polygon.lpedg);
    for (Int32 k = polygon.fpedg; k <= polygon.lpedg; ++k) {
        const Int32 e = body.pedges.at (static_cast<size_t> (k - 1));
        if (e == 0) {
            EXPECT_FALSE (edges.empty ()) << "0 at a contour's start";
            finish ();
        } else {
            EXPECT_LE (std::abs (e), static_cast<Int32> (body.edges.size ()));
            edges.push_back (e);
        }
    }
    EXPECT_FALSE (edges.empty ()) << "0 at the polygon's end";
    finish ();
    return contours;
}

inline std::vector<API_Coord3D> Points (const Body& body, const std::vector<Int32>& contour)
{
    std::vector<API_Coord3D> points;
    for (Int32 v : contour)
        points.push_back (Vertex (body, v));
    return points;
}

inline API_Coord3D Newell (const std::vector<API_Coord3D>& c)
{
    API_Coord3D n {0, 0, 0};
    for (size_t i = 0; i < c.size (); ++i) {
        const API_Coord3D& a = c[i];
        const API_Coord3D& b = c[(i + 1) % c.size ()];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// Every invariant of the model's form: exact edge chains, closed contours without short or
// zero edges, unit normals (vertical ones with z exactly 0), planar polygons whose outer
// contour turns about their normal, no two vertices at one place, no polygon twice.
inline void CheckBody (const Body& body, double planeTolerance = 1e-9)
{
    for (const host::model3d::Edge& edge : body.edges) {
        ASSERT_GE (edge.vert1, 1);
        ASSERT_GE (edge.vert2, 1);
        ASSERT_LE (edge.vert1, static_cast<Int32> (body.vertices.size ()));
        ASSERT_LE (edge.vert2, static_cast<Int32> (body.vertices.size ()));
        const API_Coord3D& a = Vertex (body, edge.vert1);
        const API_Coord3D& b = Vertex (body, edge.vert2);
        EXPECT_GT (std::hypot (a.x - b.x, a.y - b.y, a.z - b.z), 1e-6) << "edge of no length";
    }
    for (const API_Coord3D& n : body.vectors) {
        EXPECT_NEAR (std::hypot (n.x, n.y, n.z), 1.0, 1e-12);
        if (std::fabs (n.z) < 1e-6) {
            EXPECT_EQ (n.z, 0.0) << "vertical face's normal has z " << n.z;
        }
    }
    for (size_t i = 0; i < body.vertices.size (); ++i) {
        for (size_t j = i + 1; j < body.vertices.size (); ++j) {
            const API_Coord3D& a = body.vertices[i];
            const API_Coord3D& b = body.vertices[j];
            if (std::hypot (a.x - b.x, a.y - b.y, a.z - b.z) <= 1e-6)
                ADD_FAILURE () << "vertices " << i + 1 << " and " << j + 1 << " nearly equal";
        }
    }
    std::set<std::set<Int32>> polygonVertexSets;
    std::set<Int32> used;
    for (const Polygon& polygon : body.polygons) {
        const std::vector<std::vector<Int32>> contours = Contours (body, polygon);
        const API_Coord3D n = NormalOf (body, polygon);
        ASSERT_FALSE (contours.empty ());
        const API_Coord3D origin = Vertex (body, contours[0][0]);
        std::set<Int32> vertexSet;
        for (const std::vector<Int32>& contour : contours) {
            for (Int32 v : contour) {
                const API_Coord3D& p = Vertex (body, v);
                EXPECT_NEAR ((p.x - origin.x) * n.x + (p.y - origin.y) * n.y + (p.z - origin.z) * n.z, 0.0, planeTolerance)
                    << "vertex off its polygon's plane";
                vertexSet.insert (v);
                used.insert (v);
            }
        }
        const API_Coord3D outer = Newell (Points (body, contours[0]));
        EXPECT_GT (outer.x * n.x + outer.y * n.y + outer.z * n.z, 0.0) << "outer contour turns against the normal";
        for (size_t c = 1; c < contours.size (); ++c) {
            const API_Coord3D hole = Newell (Points (body, contours[c]));
            EXPECT_LT (hole.x * n.x + hole.y * n.y + hole.z * n.z, 0.0) << "hole turns with the normal";
        }
        EXPECT_TRUE (polygonVertexSets.insert (vertexSet).second) << "polygon twice";
    }
    EXPECT_EQ (used.size (), body.vertices.size ()) << "vertices no polygon uses";
}

// A closed solid: every edge is walked as often one way as the other, and once each way
// unless the solid pinches there (a hole touching the outline at a corner).
inline void CheckClosed (const Body& body, bool manifold = true)
{
    std::map<Int32, int> forward, backward;
    for (const Polygon& polygon : body.polygons) {
        for (Int32 k = polygon.fpedg; k <= polygon.lpedg; ++k) {
            const Int32 e = body.pedges[static_cast<size_t> (k - 1)];
            if (e > 0)
                ++forward[e];
            else if (e < 0)
                ++backward[-e];
        }
    }
    for (Int32 e = 1; e <= static_cast<Int32> (body.edges.size ()); ++e) {
        EXPECT_EQ (forward[e], backward[e]) << "edge " << e;
        if (manifold)
            EXPECT_EQ (forward[e], 1) << "edge " << e;
        else
            EXPECT_GE (forward[e], 1) << "edge " << e;
    }
}

// Polygons the roof reader takes as planes: the top material, normal pointing up.
inline std::vector<const Polygon*> TopPolygons (const Body& body, Int32 topMaterial)
{
    std::vector<const Polygon*> tops;
    for (const Polygon& polygon : body.polygons) {
        if (polygon.iumat == topMaterial && NormalOf (body, polygon).z > 1e-5)
            tops.push_back (&polygon);
    }
    return tops;
}

} // namespace model3dtest
