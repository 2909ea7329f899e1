// Edge flagging: after the checks, every edge of every polygon learns how it meets
// the other polygons, how it slopes, on which side of its contour a horizontal
// edge lies and, when it is shared, its neighbour and the dihedral angle there.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ACAPinc.h"
#include "EdgeFlags.hpp"
#include "PolygonChecker.hpp"

namespace {

// Horizontal: the ends' heights differ by less than this.
constexpr double HorizontalRise = 0.01;
// Nearly horizontal: the rise is below this share of the edge's length (plus HorizontalRise).
constexpr double NearHorizontalGrade = 0.025;
// A short edge may rise less than HorizontalRise and still be a piece of a hip or valley
// (between skeleton nodes a few centimetres apart): it counts as horizontal only while its
// rise stays below SliverGrade of its length. Only edges under HorizontalRise / SliverGrade
// (about 6.7 cm) can rise that steeply by less than HorizontalRise. Rounding of merged
// nodes tilts a true ridge of 1 cm by a millimetre at most.
constexpr double SliverGrade = 0.15;
// A level edge shorter than that, shared by two planes falling towards it from either side,
// is what is left of a valley whose nodes were joined (across the neck between two wings
// meeting corner to corner): a gutter of a few centimetres carries no gutter.
constexpr double SliverLength = HorizontalRise / SliverGrade;
// Along the fall line: plan directions parallel or opposite within this (degrees).
constexpr double FallLineDeg = 0.01;
// ... and rising at least this share of what the plane's slope gives over the edge's run.
constexpr double FallLineRiseShare = 0.5;
// Nearly coplanar: within 2 degrees of flat (radians).
constexpr double NearFlatRad = 0.03490658503988659;
// The upper side of a horizontal edge: the contour's inward direction rises by more than this.
constexpr double SideRise = 0.01;

bool IsClosing (const TileVertex_T* v, unsigned long k) { return v[k].contourEnd; }

int ClassifyPlaneAngle (double angle)
{
    const double pi = RoofTol::Pi;
    const double tol = RoofTol::AngleRad;
    if (std::fabs (angle - pi) < tol || std::fabs (angle) < tol)
        return Angle_Coplanar;
    if (IsNearD (angle, pi, NearFlatRad, tol) || IsNearD (angle, 0.0, NearFlatRad, tol))
        return Angle_NearFlat;
    if (LessD (angle, pi, tol, false))
        return Angle_Concave;
    if (BiggD (angle, pi, tol, false))
        return Angle_Convex;
    return Angle_NotSet;
}

} // namespace

bool Tiling::SetStatuses ()
{
    return FlagEdges ();
}

bool Tiling::FlagEdges ()
{
    char line[512];
    const IndexedEdges indexed (*this);     // flags change here, records do not move
    outerLowest.assign (nPolys, 0.0);
    for (unsigned long i = 0; i < nPolys; ++i) {
        const std::vector<RV_Vector3D> outer = OuterPositions (i);
        for (size_t k = 0; k < outer.size (); ++k)
            outerLowest[i] = k == 0 ? outer[k].z : std::min (outerLowest[i], outer[k].z);
    }
    for (unsigned long i = 0; i < nPolys; ++i) {
        const TilePoly_T* poly = Poly (i);
        if (poly == nullptr || poly->nVerts < 2 || Verts (i) == nullptr)
            continue;
        for (unsigned long k = 0; k + 1 < poly->nVerts; ++k) {
            const TileVertex_T* v = Verts (i);
            if (IsClosing (v, k))
                continue;
            EdgeRel_T rel {};
            SetConnectionForEdge (v[k].pos, v[k + 1].pos, i, k, &rel);
            if (rel.relation == EdgeRel_Cross && rel.srcPoly == rel.actPoly) {
                ++nErrors;
                std::snprintf (line, sizeof line, "Intersecting polygon edges found at polygon %u, edge %u",
                               static_cast<unsigned> (i), static_cast<unsigned> (k));
                AddToErrTxt (line);
                return false;
            }
            if (rel.relation == EdgeRel_Multiple) {
                ++nErrors;
                std::snprintf (line, sizeof line,
                               "Multiple (morer than 2) connecting polygon edges found at polygon %u, edge %u",
                               static_cast<unsigned> (i), static_cast<unsigned> (k));
                AddToErrTxt (line);
                return false;
            }
        }
    }

    for (unsigned long i = 0; i < nPolys; ++i) {
        const TilePoly_T* poly = Poly (i);
        TileVertex_T* v = Verts (i);
        if (poly == nullptr || poly->nVerts < 2 || v == nullptr)
            continue;
        for (unsigned long k = 0; k + 1 < poly->nVerts; ++k) {
            if (v[k].connType != Conn_Shared)
                continue;
            const TilePoly_T* neighbour = Poly (v[k].neigPolyIndex);
            if (v[k].neigPolyIndex >= nPolys || neighbour == nullptr) {
                ++nErrors;
                std::snprintf (line, sizeof line, "FlagEdges: invalid neigPolyIndex for poly:%u, edge:%u",
                               static_cast<unsigned> (i), static_cast<unsigned> (k));
                AddToErrTxt (line);
                continue;
            }
            v[k].planeAngle = GetPlaneAngle (poly->plane.up, neighbour->plane.up, v[k].pos, v[k + 1].pos);
            v[k].angleType = ClassifyPlaneAngle (v[k].planeAngle);
            const RV_Vector3D& nA = poly->plane.up;
            const RV_Vector3D& nB = neighbour->plane.up;
            const bool gutter = v[k].angleType == Angle_Concave && nA.x * nB.x + nA.y * nB.y < 0.0;
            const bool level = v[k].slopeType == Slope_Horizontal || v[k].slopeType == Slope_NearHoriz;
            if (level && gutter && (v[k + 1].pos - v[k].pos).GetLength () < SliverLength)
                v[k].slopeType = Slope_Other;
        }
    }
    return true;
}

// Compares edge k of polygon i with every edge of the other polygons and with the
// earlier, non-adjacent edges of its own (those out of reach in plan relate to it in
// no way and are skipped), and decides only after the whole scan. It
// scans to the end rather than stopping at the first overlap or crossing, so an edge
// that more than one other edge repeats is found shared by three or more planes
// whatever order the polygons come in, and an edge crossed by one plane still finds
// the plane it shares.
bool Tiling::SetConnectionForEdge (const RV_Vector3D& a, const RV_Vector3D& b, unsigned long i, unsigned long k,
                                   EdgeRel_T* rel)
{
    TilePoly_T* poly = Poly (i);
    if (poly == nullptr || Verts (i) == nullptr || k + 1 >= poly->nVerts || rel == nullptr)
        return false;

    {
        TileVertex_T& edge = Verts (i)[k];
        edge.slopeType = Slope_Other;
        const double length = (a - b).GetLength ();
        const bool steepSliver = std::fabs (a.z - b.z) >= SliverGrade * length;
        if (!steepSliver && EqD (a.z, b.z, HorizontalRise)) {
            edge.slopeType = Slope_Horizontal;
            SetHorizSecFlag (i, k);
        } else if (!steepSliver && IsNearD (a.z, b.z, NearHorizontalGrade * length, HorizontalRise)) {
            edge.slopeType = Slope_NearHoriz;
            SetHorizSecFlag (i, k);
        }
        SetOrthoFlag (i, k);
    }

    const RV_Edge3D A (a, b);
    unsigned long sameCount = 0;
    unsigned long samePoly = TileNoIndex;
    unsigned long sameEdge = TileNoIndex;
    bool overlapOrCrossing = false;
    bool crossesItself = false;
    EdgeRel_T last {};
    for (const auto& [d, j] : EdgesNear (a, b)) {
        const TilePoly_T* other = Poly (d);
        const TileVertex_T* w = Verts (d);
        if (other == nullptr || w == nullptr || other->nVerts < 2)
            continue;
        if (IsClosing (w, j))
            continue;
        if (d == i && j + 2 > k)
            continue;   // own polygon: only the earlier, non-adjacent edges
        EdgeRel_T r {};
        r.srcPoly = i;
        r.actPoly = d;
        GetEdgeRelation (A, RV_Edge3D (w[j].pos, w[j + 1].pos), &r);
        last = r;
        switch (r.relation) {
            case EdgeRel_Reversed:
            case EdgeRel_Same:
                if (++sameCount == 1) {
                    samePoly = d;
                    sameEdge = j;
                }
                break;
            case EdgeRel_BothInside:
            case EdgeRel_OneInside:
                overlapOrCrossing = true;
                break;
            case EdgeRel_Cross:
                overlapOrCrossing = true;
                if (d == i)
                    crossesItself = true;
                break;
            default:
                break;
        }
    }

    TileVertex_T& edge = Verts (i)[k];
    *rel = last;
    rel->srcPoly = i;
    if (sameCount >= 2) {
        edge.connType = Conn_Multiple;
        edge.neigPolyType = 0;
        edge.neigPolyIndex = TileNoIndex;
        edge.neigEdgeIndex = TileNoIndex;
        rel->relation = EdgeRel_Multiple;
        return false;
    }
    if (crossesItself) {
        rel->relation = EdgeRel_Cross;
        rel->actPoly = i;
        return false;
    }
    if (sameCount == 1) {
        const TileVertex_T& partner = Verts (samePoly)[sameEdge];
        edge.connType = Conn_Shared;
        edge.neigPolyType = Poly (samePoly)->polyType;
        edge.neigPolyIndex = samePoly;
        edge.neigEdgeIndex = sameEdge;
        SetFlag (&edge.flags, IsFlagSet (partner.flags, EdgeFlag_FirstOfPair) ? EdgeFlag_SecondOfPair
                                                                               : EdgeFlag_FirstOfPair);
        return !overlapOrCrossing;
    }
    if (overlapOrCrossing)
        return false;       // an overlap the node insertion left: neither free nor shared
    edge.connType = Conn_Free;
    edge.neigPolyType = 0;
    edge.neigPolyIndex = TileNoIndex;
    edge.neigEdgeIndex = TileNoIndex;
    return true;
}

bool Tiling::SetHorizSecFlag (unsigned long i, unsigned long k)
{
    const TilePoly_T* poly = Poly (i);
    TileVertex_T* v = Verts (i);
    if (poly == nullptr || v == nullptr || k + 1 >= poly->nVerts)
        return false;
    TileVertex_T& edge = v[k];
    edge.horizSide = Side_NotSet;
    RV_Vector3D dir = v[k].pos - v[k + 1].pos;
    dir.MakeUnit ();
    RV_Vector3D up = poly->plane.up;
    up.MakeUnit ();
    RV_Vector3D inward = VectProdCross (up, dir);
    inward.MakeUnit ();
    bool upper = inward.z > SideRise;
    // An upper edge has its plane below it. A plane bent by the joining of near nodes (a
    // face narrower than the join gone, its neighbour running on in its place) may have an
    // edge whose inward direction rises by the plane's normal though no corner of the plane
    // lies more than the horizontal bound below it: the corners decide.
    if (upper && !edge.isHole && i < outerLowest.size ())
        upper = outerLowest[i] <= std::min (v[k].pos.z, v[k + 1].pos.z) - HorizontalRise;
    if (upper)
        edge.horizSide = edge.isHole ? Side_Lower : Side_Upper;
    else
        edge.horizSide = edge.isHole ? Side_Upper : Side_Lower;
    return true;
}

bool Tiling::SetOrthoFlag (unsigned long i, unsigned long k)
{
    const TilePoly_T* poly = Poly (i);
    TileVertex_T* v = Verts (i);
    if (poly == nullptr || v == nullptr || k + 1 >= poly->nVerts)
        return false;
    RV_Vector3D dir = v[k].pos - v[k + 1].pos;
    dir.MakeUnit ();
    dir.z = 0.0;
    RV_Vector3D fall = poly->plane.up;
    fall.z = 0.0;
    const double deg = VectAngle (dir, fall) * RoofTol::DegPerRad;
    if (!(std::fabs (deg) < FallLineDeg || std::fabs (deg - 180.0) < FallLineDeg))
        return true;
    // Along the fall line of a sloped plane an edge rises with the plane. One that the node
    // sharing left level there (the eave of a jog's face that went, now an edge of the
    // face beside it) is no verge.
    const RV_Vector3D d = v[k + 1].pos - v[k].pos;
    const double run = std::hypot (d.x, d.y);
    const double rise = std::fabs (d.z);
    const double upZ = std::fabs (poly->plane.up.z);
    if (upZ > RoofTol::VerticalNormalZ && rise < FallLineRiseShare * run * fall.GetLength () / upZ)
        return true;
    v[k].slopeType = Slope_FallLine;
    return true;
}

bool Tiling::SetHorizExtremums ()
{
    if (polys == nullptr || nPolys == 0)
        return false;
    for (unsigned long i = 0; i < nPolys; ++i) {
        const TilePoly_T* poly = Poly (i);
        TileVertex_T* v = Verts (i);
        if (poly == nullptr || v == nullptr)
            continue;
        bool started = false;
        double minZ = 0.0;
        double maxZ = 0.0;
        unsigned long lowest = TileNoIndex;
        unsigned long highest = TileNoIndex;
        for (unsigned long k = 0; k < poly->nVerts; ++k) {
            if (v[k].slopeType != Slope_Horizontal && v[k].slopeType != Slope_NearHoriz)
                continue;
            const double z = v[k].pos.z;
            if (!started) {
                minZ = maxZ = z;
                started = true;
            }
            if (v[k].horizSide == Side_Lower && z <= minZ) {
                minZ = z;
                lowest = k;
            }
            if (v[k].horizSide == Side_Upper && z >= maxZ) {
                maxZ = z;
                highest = k;
            }
        }
        if (highest != TileNoIndex)
            v[highest].horizSide = Side_Highest;
        if (lowest != TileNoIndex)
            v[lowest].horizSide = Side_Lowest;
    }
    return true;
}

// A debug label at the plan midpoint of an edge: a text element of the host's
// defaults with the given pen and a copy of the text as its content.
bool Tiling::td_DbgPutEdgeSign (unsigned long i, unsigned long k, const char* text, short pen)
{
    if (i == TileNoIndex || k == TileNoIndex)
        return false;
    const TilePoly_T* poly = Poly (i);
    const TileVertex_T* v = Verts (i);
    if (poly == nullptr || v == nullptr || k + 1 >= poly->nVerts)
        return false;
    API_Element element {};
    std::memset (static_cast<void*> (&element), 0, sizeof element);
    API_ElementMemo memo {};
    std::memset (static_cast<void*> (&memo), 0, sizeof memo);
    element.header.type = API_ElemType (API_TextID);
    bool created = false;
    if (ACAPI_Element_GetDefaults (&element, &memo) == NoError) {
        const size_t length = text != nullptr ? std::strlen (text) : 0;
        ACAPI_DisposeElemMemoHdls (&memo);
        memo.textContent = reinterpret_cast<char**> (
            BMAllocateHandle (static_cast<Int32> (length + 1), ALLOCATE_CLEAR, 0));
        if (memo.textContent != nullptr) {
            if (length > 0)
                std::memcpy (*memo.textContent, text, length);
            element.text.pen = pen;
            element.text.loc = API_Coord {(v[k].pos.x + v[k + 1].pos.x) / 2.0, (v[k].pos.y + v[k + 1].pos.y) / 2.0};
            created = ACAPI_Element_Create (&element, &memo) == NoError;
        }
    }
    ACAPI_DisposeElemMemoHdls (&memo);
    return created;
}
