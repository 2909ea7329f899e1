/*
 * Turns loose 3D contours into the indexed records of a body. AddPolygon cleans the contours
 * first, then finds or creates the normal's vector, the vertices and the edges between them, and
 * appends the polygon last. Three maps beside the body remember which index each coordinate,
 * vertex pair and vector received, so they must stay in step with its lists until Take resets them
 * all together.
 */
#include "model3d/Model3D.hpp"

#include "model3d/Tolerances.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace host::model3d {

namespace {

double Distance (const API_Coord3D& a, const API_Coord3D& b)
{
    return std::sqrt ((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

double Length (const API_Coord3D& v)
{
    return std::sqrt (v.x * v.x + v.y * v.y + v.z * v.z);
}

// -0.0 and 0.0 are one coordinate.
double KeyPart (double d)
{
    return d == 0.0 ? 0.0 : d;
}

} // namespace

Int32 MaterialTable::Index (API_AttributeIndex surface, const std::string& name)
{
    const Int32 found = Find (surface);
    if (found != 0)
        return found;
    entries.push_back ({surface, name});
    return static_cast<Int32> (entries.size ());
}

Int32 MaterialTable::Find (API_AttributeIndex surface) const
{
    for (size_t i = 0; i < entries.size (); ++i) {
        // Positions are returned plus one, which leaves 0 free to mean that there is no entry.
        if (entries[i].surface == surface)
            return static_cast<Int32> (i + 1);
    }
    return 0;
}

// Sums one term per edge, the last edge running back to the first point. For the unit square
// (0,0,0), (1,0,0), (1,1,0), (0,1,0) only the third edge adds to z, (1 - 0) * (1 + 1) = 2, which
// is twice the area and points up for a counter-clockwise run.
API_Coord3D NewellNormal (const Contour3& contour)
{
    API_Coord3D n {0.0, 0.0, 0.0};
    const size_t count = contour.size ();
    for (size_t i = 0; i < count; ++i) {
        const API_Coord3D& a = contour[i];
        const API_Coord3D& b = contour[(i + 1) % count];
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

API_Coord3D UnitNormal (const API_Coord3D& v)
{
    const double len = Length (v);
    if (len == 0.0)
        return {0.0, 0.0, 0.0};
    API_Coord3D n {v.x / len, v.y / len, v.z / len};
    // Setting z to 0 shortens the vector, so x and y are divided by their own length to make it a
    // unit vector again.
    if (std::fabs (n.z) < kVerticalNormal) {
        const double plan = std::sqrt (n.x * n.x + n.y * n.y);
        n = {n.x / plan, n.y / plan, 0.0};
    }
    return n;
}

Contour3 CleanContour (const Contour3& contour)
{
    Contour3 points;
    for (const API_Coord3D& p : contour) {
        if (points.empty () || Distance (points.back (), p) >= kSamePoint)
            points.push_back (p);
    }
    // This is a loop because several points at the end may lie close to the first one.
    while (points.size () > 1 && Distance (points.back (), points.front ()) < kSamePoint)
        points.pop_back ();

    // Neighbours have been merged, but a path such as A, B, A, B still has four points and just
    // two distinct ones, so the size of `points` is not enough.
    std::set<std::tuple<double, double, double>> distinct;
    for (const API_Coord3D& p : points)
        distinct.insert ({KeyPart (p.x), KeyPart (p.y), KeyPart (p.z)});
    if (distinct.size () < 3 || Length (NewellNormal (points)) / 2.0 < kMinArea)
        return {};
    return points;
}

bool BodyBuilder::AddPolygon (const std::vector<Contour3>& contours, Int32 material)
{
    for (const Contour3& contour : contours) {
        const Contour3 clean = CleanContour (contour);
        if (!clean.empty ())
            return AddPolygon (contours, material, UnitNormal (NewellNormal (clean)));
    }
    return false;
}

// All contours are cleaned before the body is touched, so a false return leaves it unchanged.
bool BodyBuilder::AddPolygon (const std::vector<Contour3>& contours, Int32 material, const API_Coord3D& normal)
{
    std::vector<Contour3> kept;
    for (const Contour3& contour : contours) {
        Contour3 clean = CleanContour (contour);
        if (!clean.empty ())
            kept.push_back (std::move (clean));
    }
    if (kept.empty ())
        return false;

    // The polygon's index is worked out before it is appended, because the edges made below record
    // it.
    const Int32 polygonIndex = static_cast<Int32> (body.polygons.size () + 1);
    Polygon polygon;
    // The range includes the separators. In an empty body, a square with a triangular hole gets
    // edges at 1 to 4, a 0 at 5 and the hole's edges at 6 to 8, so fpedg is 1 and lpedg is 8.
    polygon.fpedg = static_cast<Int32> (body.pedges.size () + 1);
    polygon.iumat = material;
    polygon.ivect = VectorIndex (normal);
    for (size_t c = 0; c < kept.size (); ++c) {
        if (c > 0)
            body.pedges.push_back (0);
        std::vector<Int32> vertices;
        for (const API_Coord3D& p : kept[c])
            vertices.push_back (VertexIndex (p));
        for (size_t i = 0; i < vertices.size (); ++i)
            body.pedges.push_back (EdgeIndex (vertices[i], vertices[(i + 1) % vertices.size ()], polygonIndex));
    }
    polygon.lpedg = static_cast<Int32> (body.pedges.size ());
    body.polygons.push_back (polygon);
    return true;
}

Body BodyBuilder::Take ()
{
    Body taken = std::move (body);
    body = Body ();
    // The maps have to go with the body; entries left here would give the next body indices of
    // vertices, edges and vectors it does not hold.
    vertexIndex.clear ();
    edgeIndex.clear ();
    vectorIndex.clear ();
    return taken;
}

Int32 BodyBuilder::VertexIndex (const API_Coord3D& p)
{
    const Key key {KeyPart (p.x), KeyPart (p.y), KeyPart (p.z)};
    const auto found = vertexIndex.find (key);
    if (found != vertexIndex.end ())
        return found->second;
    body.vertices.push_back ({std::get<0> (key), std::get<1> (key), std::get<2> (key)});
    const Int32 index = static_cast<Int32> (body.vertices.size ());
    vertexIndex.emplace (key, index);
    return index;
}

Int32 BodyBuilder::EdgeIndex (Int32 from, Int32 to, Int32 polygon)
{
    // The smaller vertex comes first in the key, so both directions of an edge find the same
    // record.
    const std::pair<Int32, Int32> key {std::min (from, to), std::max (from, to)};
    const auto found = edgeIndex.find (key);
    if (found != edgeIndex.end ()) {
        Edge& edge = body.edges[found->second - 1];
        // The second slot is filled once, by a different polygon. A polygon that meets its own
        // edge again changes nothing, and neither does a third one.
        if (edge.pgon2 == 0 && edge.pgon1 != polygon)
            edge.pgon2 = polygon;
        // The sign gives the direction relative to the first use. If edge 7 was created from
        // vertex 3 to 4, a neighbour that runs from 4 to 3 gets -7.
        return edge.vert1 == from ? found->second : -found->second;
    }
    body.edges.push_back ({from, to, polygon, 0});
    const Int32 index = static_cast<Int32> (body.edges.size ());
    edgeIndex.emplace (key, index);
    return index;
}

Int32 BodyBuilder::VectorIndex (const API_Coord3D& n)
{
    const Key key {KeyPart (n.x), KeyPart (n.y), KeyPart (n.z)};
    const auto found = vectorIndex.find (key);
    if (found != vectorIndex.end ())
        return found->second;
    // A vector facing the other way reuses the stored one with a minus sign: once (0, 0, 1) is
    // vector 1, (0, 0, -1) comes back as -1 and nothing is added.
    const auto opposite = vectorIndex.find (Key {KeyPart (-n.x), KeyPart (-n.y), KeyPart (-n.z)});
    if (opposite != vectorIndex.end ())
        return -opposite->second;
    body.vectors.push_back ({std::get<0> (key), std::get<1> (key), std::get<2> (key)});
    const Int32 index = static_cast<Int32> (body.vectors.size ());
    vectorIndex.emplace (key, index);
    return index;
}

} // namespace host::model3d
