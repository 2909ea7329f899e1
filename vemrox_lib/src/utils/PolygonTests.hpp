// True-or-false tests of the support library on plan points, lines, sections and closed
// polygons, with the crossing points they need: is a point on a line, a section, a
// polygon's boundary or inside a polygon; where do two lines or sections cross; do two
// polygons cross, does one hold the other, are they apart; is a section one of a list's
// edges, are two sections the same.
//
// Positions agree within 1e-6 (inclusive); the edge tests allow 1e-4 for the distance of a
// point from an edge and for section equality. A null pointer answers false and changes
// nothing. Everything is pure but InnerPoint (its own generator, seeded from the clock per
// call) and IsEdge (moves the list's cursor).
#pragma once

#include "APIdefs_Base.h"

namespace vemrox {
namespace geo {

namespace tol {

// Two positions that count as the same, a point on a line or section (inclusive); also
// how far inside a section's range a point must lie to be inside it.
constexpr double Position = 1e-6;
// Distance of a point from a polygon's edge that still puts it on the edge (inclusive).
constexpr double EdgeBand = 1e-4;
// Rays InnerPoint draws before it falls back on the winding number.
constexpr int InnerPointRays = 64;

} // namespace tol

// A plan section from start to end.
struct TSection {
    API_Coord start;
    API_Coord end;
};

// A section in space.
struct TSection3D {
    API_Coord3D start;
    API_Coord3D end;
};

// The line a*x + b*y + c = 0.
struct TLine {
    double a;
    double b;
    double c;
};

// A closed ring: coords[count - 1] repeats coords[0]; its edges run coords[i] -> coords[i + 1]
// for i = 0 .. count - 2.
struct TPolygon {
    int count;
    const API_Coord* coords;
};

// One node of a TPoly3D list.
struct TPoly3DNode {
    TSection3D section;
    TPoly3DNode* next;
};

// A list of 3D sections; IsEdge walks it with cursor.
struct TPoly3D {
    TPoly3DNode* first;
    TPoly3DNode* cursor;
    int count;
};

// ---------------------------------------------------------------- points, lines, sections

// p lies strictly left of the direction start -> end: (end - start) x (p - start) > 1e-6.
bool IsOnTheLeftSide (const API_Coord& p, const TSection& s);

// The line through p and q.
TLine Line (const API_Coord& p, const API_Coord& q);

// |l1.a * l2.b - l2.a * l1.b| <= 1e-6.
bool IsParalell (const TLine& l1, const TLine& l2);

// Crossing of two lines; test IsParalell first (parallel lines give infinities or NaN).
API_Coord CP_2Lines (const TLine& l1, const TLine& l2);

// p lies on the infinite line of s: an end of s, or within 1e-6 of the line measured along
// the axis across the line's main direction. A section whose ends lie within 1e-6 in x is
// vertical (a zero-length one too): its line is x = start.x, within 1e-6.
bool IsOnLine (const API_Coord& p, const TSection& s);

// p lies on s, ends included: as IsOnLine, and more than 1e-6 inside the section's range
// along its main direction (y for a vertical section; a zero-length one holds only its ends).
bool IsOnSection (const API_Coord& p, const TSection& s);

// *out = the crossing of the lines of s and t; true when it lies on both sections (ends
// included). Parallel (false, *out unchanged) when |s x t| <= 1e-6 * min (1, |s| * |t|),
// so that millimetre sections still cross. A null out takes no point.
bool CP_2Section (const TSection& s, const TSection& t, API_Coord* out);

// The same, but a crossing at an end of s or of t (within 1e-6) is false. *out is written
// as CP_2Section writes it, also when the lines cross outside the sections.
bool CP_2Section_2 (const TSection& s, const TSection& t, API_Coord* out);

// CP_2Section_2 of a1 - a2 and b1 - b2.
bool HasIntersection (const API_Coord& a1, const API_Coord& a2, const API_Coord& b1, const API_Coord& b2);

// ---------------------------------------------------------------- points and polygons

// p equals one of coords[0 .. count - 2] within 1e-6; false below 2 coordinates.
bool Vertex (const API_Coord& p, const TPolygon* poly);

// p lies on the boundary: a vertex, or more than 1e-6 inside an edge's range along its main
// direction and within 1e-4 of its line. Near a corner only the vertex itself counts.
bool IsOnEdge (const API_Coord& p, const TPolygon* poly);

// p lies inside the polygon or on its boundary (even-odd rule). A ray from p to a random
// point (a generator seeded from the clock once per call) counts the crossings; a ray
// through a vertex or along an edge is drawn again, and after 64 draws the winding
// number decides. Zero-length edges are skipped. False below 2 coordinates.
bool InnerPoint (const API_Coord& p, const TPolygon* poly);
// The same with a chosen seed.
bool InnerPoint (const API_Coord& p, const TPolygon* poly, unsigned seed);

// Some edge of P and some edge of Q cross inside both (CP_2Section_2): touching and
// collinear overlaps are no crossing.
bool IsIntersectingPolygons (const TPolygon* P, const TPolygon* Q);

// P lies within Q: they do not cross, and every vertex of P and the midpoint of every piece
// of P's edges between Q's vertices on them is an InnerPoint of Q.
bool IsInnerPolygon (const TPolygon* P, const TPolygon* Q);

// Neither lies within the other, they do not cross, and no vertex or piece midpoint of
// either lies strictly inside the other: touching polygons are disjoint.
bool IsDisjunctPolygons (const TPolygon* P, const TPolygon* Q);

// ---------------------------------------------------------------- section lists

// s is one of the list's sections in plan: equal (EqEdge) or both of the section's plan
// ends on s (PointOnSegment). Walks at most count nodes from first and stops at a missing
// one; the cursor is left on the matching node, or past the last one read.
bool IsEdge (const TSection* s, TPoly3D* list);

// The ends agree pairwise within 1e-4 per axis, in the same or the reversed order; in
// 3D, z within 1e-6.
bool EqEdge (const TSection* s, const TSection* t);
bool EqEdge (const TSection3D* s, const TSection3D* t);

// Exchanges start and end in place.
void SwapCoords (TSection* s);
void SwapCoords (TSection3D* s);

// Kept for the library's interface: no effect.
void ShiftSection (TSection& s, double d);
void ShiftSection (TSection3D& s, double d);

} // namespace geo
} // namespace vemrox
