// The host's 3D model, in the form in which the model-access functions hand it out.
//
// A Model is a list of bodies and one model-wide material table. Within a body every
// index is counted from 1, as the component reads count them, and every record refers
// to the others by those indices, so a component read is one array access:
//
//   body i of the model          bodies[i - 1]
//   polygon p of a body          polygons[p - 1]: polygon edges fpedg..lpedg (inclusive),
//                                material iumat (model-wide), normal vector ivect
//                                (negative: the vector negated)
//   polygon edge k               pedges[k - 1]: signed edge index; + runs the edge from
//                                vert1 to vert2, - from vert2 to vert1; 0 separates contours
//   edge e                       edges[e - 1]: vert1, vert2, and the (at most two)
//                                polygons that use it, pgon1 and pgon2 (0 = none)
//   vertex v, vector n           vertices[v - 1], vectors[n - 1]
//   material m of the model      materials.Entries ()[m - 1]
//
// A polygon's edges list its outer contour first, then each hole after a single 0. The
// outer contour runs counter-clockwise seen from the side its normal points to, holes the
// other way. Along a contour, each edge starts where the one before it ended, and the last
// ends where the first starts: a contour is closed by its indices, never by a repeated
// vertex. No contour has fewer than three distinct vertices, no edge has zero length, and
// nothing of a skipped contour is indexed. Vertices, edges and vectors are shared: equal
// coordinates are one vertex, so neighbouring faces meet exactly. Normals are unit
// vectors; those of vertical faces have z exactly 0.
#pragma once

#include "APIdefs_Base.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace host::model3d {

struct Polygon {
    Int32 fpedg = 0;
    Int32 lpedg = 0;
    Int32 iumat = 0;
    Int32 ivect = 0;
};

struct Edge {
    Int32 vert1 = 0;
    Int32 vert2 = 0;
    Int32 pgon1 = 0;
    Int32 pgon2 = 0;
};

struct Body {
    std::vector<API_Coord3D> vertices;
    std::vector<Edge>        edges;
    std::vector<Int32>       pedges;
    std::vector<Polygon>     polygons;
    std::vector<API_Coord3D> vectors;
};

struct Material {
    API_AttributeIndex surface;     // the surface material the entry stands for
    std::string        name;        // that surface material's name (UTF-8)
};

// One entry per surface material used anywhere in the model.
class MaterialTable {
public:
    // The model-wide index (from 1) of a surface material; the name is taken on first use.
    Int32 Index (API_AttributeIndex surface, const std::string& name);
    // 0 when the surface material has no entry yet.
    Int32 Find (API_AttributeIndex surface) const;
    const std::vector<Material>& Entries () const { return entries; }
    void Clear () { entries.clear (); }
private:
    std::vector<Material> entries;
};

struct Model {
    std::vector<Body> bodies;
    MaterialTable     materials;
};

// A contour of 3D points in order, without a repeat of its first point at the end
// (a repeat is tolerated and dropped).
using Contour3 = std::vector<API_Coord3D>;

// Collects the polygons of one body and shares their vertices, edges and vectors.
class BodyBuilder {
public:
    // Adds one planar polygon: the first contour that survives is the outer one.
    // Consecutive points closer than kSamePoint are one point; a contour with fewer than
    // three distinct points or no area is dropped. Returns false (and indexes nothing)
    // when no contour survives. The normal must be a unit vector.
    bool AddPolygon (const std::vector<Contour3>& contours, Int32 material, const API_Coord3D& normal);
    // The same, with the normal taken from the outer contour's orientation (Newell).
    bool AddPolygon (const std::vector<Contour3>& contours, Int32 material);

    const Body& Current () const { return body; }
    Body Take ();

private:
    using Key = std::tuple<double, double, double>;
    Int32 VertexIndex (const API_Coord3D& p);
    Int32 EdgeIndex (Int32 from, Int32 to, Int32 polygon);
    Int32 VectorIndex (const API_Coord3D& n);

    Body body;
    std::map<Key, Int32>                    vertexIndex;
    std::map<std::pair<Int32, Int32>, Int32> edgeIndex;
    std::map<Key, Int32>                    vectorIndex;
};

// Cleans a contour the way AddPolygon does: near-equal consecutive points merged, the
// closing repeat dropped. Empty when fewer than three distinct points or no area remain.
Contour3 CleanContour (const Contour3& contour);

// Newell's normal of a contour (not normalised): its length is twice the area.
API_Coord3D NewellNormal (const Contour3& contour);

// Unit vector of v; vertical faces get z exactly 0. (0, 0, 0) for a zero vector.
API_Coord3D UnitNormal (const API_Coord3D& v);

} // namespace host::model3d
