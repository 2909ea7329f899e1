#include "EdgeClassification.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numeric>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ContourLoops.hpp"
#include "PlaneFrames.hpp"
#include "PlaneJoints.hpp"
#include "PointClusters.hpp"
#include "RoofPlanes.hpp"

namespace {

// Rounds of splitting pinched planes before a set that stays pinched fails.
constexpr size_t MaxSplitRounds = 4;

// Keeps t = -nA.z / (nB.z + this) finite where the neighbour plane is vertical.
constexpr double NeighbourZGuard = 0.001;

bool IsHorizontal (int slopeType)
{
    return slopeType == Slope_Horizontal || slopeType == Slope_NearHoriz;
}

bool IsInclined (int slopeType)
{
    return slopeType >= Slope_FallLine && slopeType <= Slope_Other;
}

// Angle between the two upward normals: how far the joint is from flat, the same
// on a convex joint as on a concave one.
double DeviationFromFlatDeg (const RV_Vector3D& nA, const RV_Vector3D& nB)
{
    return VectAngle (nA, nB) * RoofTol::DegPerRad;
}

EdgeCodes ClassifyShared (const TileVertex_T& edge, const RV_Vector3D& nA, const RV_Vector3D* nB)
{
    EdgeCodes codes {EdgeCode_Unclassified, GeomUnchanged};
    if (IsHorizontal (edge.slopeType)) {
        if (edge.angleType == Angle_Convex)
            codes = {EdgeCode_Ridge, Geom_SharedHorizConvex};
        if (nB != nullptr) {
            // The horizontal direction in which plane A's rise is cancelled by B's:
            // both planes fall to the same side of the edge when it lies on the same
            // side of both plan normals.
            const double t = -nA.z / (nB->z + NeighbourZGuard);
            const double nx = nA.x + t * nB->x;
            const double ny = nA.y + t * nB->y;
            if (SignD (nx * nB->x + ny * nB->y) == SignD (nx * nA.x + ny * nA.y))
                codes = {EdgeCode_OneSided, Geom_SharedHorizOneSide};
            const bool sameFall = nA.x * nB->x + nA.y * nB->y > 0.0;
            const bool bent = edge.angleType == Angle_Convex || edge.angleType == Angle_Concave;
            if (sameFall && bent && DeviationFromFlatDeg (nA, *nB) < NearFlatJointDeg)
                codes = {EdgeCode_Kink, Geom_SharedHorizOneSide};
        }
    } else if (IsInclined (edge.slopeType)) {
        if (edge.angleType == Angle_Convex)
            codes = {EdgeCode_Hip, Geom_SharedInclConvex};
        else if (edge.angleType == Angle_Concave)
            codes = {EdgeCode_Valley, Geom_SharedInclConcave};
        if (nB != nullptr && DeviationFromFlatDeg (nA, *nB) < NearFlatJointDeg)
            codes = {EdgeCode_FlatBend, Geom_SharedInclFlat};
    }
    return codes;
}

EdgeCodes ClassifyFree (const TileVertex_T& edge)
{
    if (IsHorizontal (edge.slopeType)) {
        if (edge.horizSide == Side_Upper)
            return {EdgeCode_FreeUpper, Geom_FreeUpper};
        if (edge.horizSide == Side_Lower)
            return {EdgeCode_FreeLower, Geom_FreeLower};
        return {EdgeCode_Unclassified, GeomUnchanged};
    }
    if (edge.slopeType == Slope_Other)
        return {EdgeCode_FreeOblique, Geom_FreeOblique};
    if (IsInclined (edge.slopeType))
        return {EdgeCode_FreeFallLine, Geom_FreeFallLine};
    return {EdgeCode_Unclassified, GeomUnchanged};
}

// Edges of an opening get codes of their own.
EdgeCodes ClassifyOpening (const TileVertex_T& edge, EdgeCodes codes)
{
    const bool shared = edge.connType == Conn_Shared;
    if (!shared && edge.connType != Conn_Free)
        return codes;
    if (IsHorizontal (edge.slopeType)) {
        if (edge.horizSide == Side_Upper)
            return {shared ? EdgeCode_OpeningSharedUpper : EdgeCode_OpeningUpper, Geom_OpeningUpper};
        if (edge.horizSide == Side_Lower)
            return {shared ? EdgeCode_OpeningSharedLower : EdgeCode_OpeningLower, Geom_OpeningLower};
        return codes;
    }
    if (IsInclined (edge.slopeType))
        return {shared ? EdgeCode_OpeningSharedInclined : EdgeCode_OpeningInclined, Geom_OpeningInclined};
    return codes;
}

// Frees the checker's work data on every path.
class CheckerInput {
public:
    explicit CheckerInput (unsigned long count) : nPolys (count)
    {
        polys = BMAllocateHandle (static_cast<Int32> (count * sizeof (TilePoly_T)), ALLOCATE_CLEAR, 0);
    }
    ~CheckerInput ()
    {
        if (polys == nullptr)
            return;
        for (unsigned long i = 0; i < nPolys; ++i) {
            TilePoly_T& poly = Poly (i);
            if (poly.verts != nullptr)
                BMKillHandle (&poly.verts);
        }
        BMKillHandle (&polys);
    }
    CheckerInput (const CheckerInput&) = delete;
    CheckerInput& operator= (const CheckerInput&) = delete;

    bool IsValid () const { return polys != nullptr; }
    TilePoly_T& Poly (unsigned long i) { return reinterpret_cast<TilePoly_T*> (*polys)[i]; }
    GSHandle Handle () const { return polys; }

private:
    unsigned long nPolys;
    GSHandle      polys = nullptr;
};

bool FillPolygon (TilePoly_T& poly, const myRoof_T& plane)
{
    const GS::USize n = plane.vertices.GetSize ();
    poly.polyType = TilePoly_Roof;
    poly.nVerts = n;
    poly.verts = BMAllocateHandle (static_cast<Int32> (n * sizeof (TileVertex_T)), ALLOCATE_CLEAR, 0);
    if (poly.verts == nullptr)
        return false;
    TileVertex_T* records = reinterpret_cast<TileVertex_T*> (*poly.verts);
    GS::UIndex contourStart = 0;
    for (GS::UIndex v = 0; v < n; ++v) {
        TileVertex_T& record = records[v];
        const API_Coord3D& p = plane.vertices[v];
        record.neigPolyIndex = TileNoIndex;
        record.neigEdgeIndex = TileNoIndex;
        record.pos = RV_Vector3D (p.x, p.y, p.z);
        record.inPos = RV_Vector3D (p.x, p.y, 0.0);
        const API_Coord3D& first = plane.vertices[contourStart];
        if (v != contourStart && EqD (p.x, first.x) && EqD (p.y, first.y) && EqD (p.z, first.z)) {
            record.contourEnd = true;
            contourStart = v + 1;
        }
    }
    return true;
}

// The vertex unfolded into the plane, from the plane's reference line and slope.
API_Coord Unfold (const myRoof_T& plane, const API_Coord3D& vertex)
{
    const double rx = plane.refLine[1].x - plane.refLine[0].x;
    const double ry = plane.refLine[1].y - plane.refLine[0].y;
    double phi = 0.0;
    if (!(EqD (rx, 0.0) && EqD (ry, 0.0))) {
        const double len = std::sqrt (rx * rx + ry * ry);
        const double ux = rx / len;
        const double uy = std::max (-1.0, std::min (1.0, ry / len));
        phi = ux >= 0.0 ? std::asin (uy) : RoofTol::Pi - std::asin (uy);
    }
    const double dx = vertex.x - plane.refLine[0].x;
    const double dy = vertex.y - plane.refLine[0].y;
    const double c = std::cos (phi);
    const double s = std::sin (phi);
    return {c * dx + s * dy, (c * dy - s * dx) / std::cos (plane.slope)};
}

void WriteBack (myRoof_T& plane, const TilePoly_T& poly, const TilePoly_T* allPolys, unsigned long nPolys)
{
    const GS::USize n = static_cast<GS::USize> (poly.nVerts);
    plane.vertices.SetSize (n);
    plane.status.SetSize (n);
    plane.poly2D.SetSize (n);
    plane.edgeObjects.SetSize (n);
    plane.geomStatus.SetSize (n);
    const TileVertex_T* records = reinterpret_cast<const TileVertex_T*> (*poly.verts);
    for (GS::UIndex k = 0; k < n; ++k) {
        const RV_Vector3D& p = records[k].pos;
        plane.vertices[k] = API_Coord3D {p.x, p.y, p.z};
    }
    for (GS::UIndex k = 0; k < n; ++k) {
        const TileVertex_T& edge = records[k];
        const bool validNeighbour = edge.connType == Conn_Shared && edge.neigPolyIndex < nPolys;
        const RV_Vector3D* nB = validNeighbour ? &allPolys[edge.neigPolyIndex].plane.up : nullptr;
        const EdgeCodes codes = ClassifyEdge (edge, poly.plane.up, nB);
        plane.status[k] = codes.status;
        if (codes.geom != GeomUnchanged)
            plane.geomStatus[k] = codes.geom;
    }
}

} // namespace

EdgeCodes ClassifyEdge (const TileVertex_T& edge, const RV_Vector3D& nA, const RV_Vector3D* nB)
{
    EdgeCodes codes {EdgeCode_Unclassified, GeomUnchanged};
    switch (edge.connType) {
        case Conn_Shared:
            codes = ClassifyShared (edge, nA, nB);
            break;
        case Conn_Free:
            codes = ClassifyFree (edge);
            break;
        case Conn_NotSet:
            if (edge.contourEnd)
                codes.status = EdgeCode_NoEdge;
            break;
        default:
            break;
    }
    if (edge.isHole)
        codes = ClassifyOpening (edge, codes);
    return codes;
}

namespace {

// The area of the plane's outer contour, in its own plane.
double OuterArea (const myRoof_T& plane)
{
    std::vector<API_Coord3D> outer;
    for (GS::UIndex k = 0; k < plane.vertices.GetSize (); ++k) {
        const API_Coord3D& p = plane.vertices[k];
        if (k > 0 && p.x == outer.front ().x && p.y == outer.front ().y && p.z == outer.front ().z)
            break;
        outer.push_back (p);
    }
    return contourloops::LoopArea (outer);
}

// The plane's vertices become `positions`, those flagged in `closing` closing their
// contours; its edge codes and objects start afresh.
void SetVertices (myRoof_T& plane, const std::vector<RV_Vector3D>& positions, const std::vector<bool>& closing)
{
    const GS::USize n = static_cast<GS::USize> (positions.size ());
    plane.vertices.SetSize (n);
    plane.status.SetSize (n);
    plane.edgeObjects.SetSize (n);
    plane.geomStatus.SetSize (n);
    plane.poly2D.SetSize (n);
    for (GS::UIndex k = 0; k < n; ++k) {
        const RV_Vector3D& p = positions[k];
        plane.vertices[k] = API_Coord3D {p.x, p.y, p.z};
        plane.status[k] = closing[k] ? RoofVertexClosing : 0;
        plane.edgeObjects[k] = APINULLGuid;
        plane.geomStatus[k] = 0;
    }
}

// The plane's contour becomes the loop (in the plane's own frame), with its area.
void TakeLoop (myRoof_T& plane, const std::vector<RV_Vector3D>& loop)
{
    std::vector<RV_Vector3D> closed = loop;
    closed.push_back (loop.front ());
    std::vector<bool> closing (closed.size (), false);
    closing.back () = true;
    SetVertices (plane, closed, closing);
    plane.netArea = contourloops::LoopArea (loop);
}

// The plane of a polygon's corners is the plane it was read with, until the node sharing
// moves them: then it may say little of the plane's slope. A face of a finger under 2 cm
// wide, its ridge joined to its eaves, is left level, and every edge of a level plane runs
// along its fall line; a small face may be left rising the wrong way. So the edges are
// flagged against the slope each plane was read with (a sloped one's upward normal, which
// leans from the plane's reference line a quarter turn to the left, `lean`, turned into
// the frame of its vertices).
void KeepReadSlope (Tiling& checker, unsigned long j, const myRoof_T& plane, API_Coord lean)
{
    TilePoly_T* poly = checker.Poly (j);
    const TileVertex_T* v = checker.Verts (j);
    const double length = std::hypot (lean.x, lean.y);
    if (poly == nullptr || v == nullptr || poly->nVerts == 0 || !(plane.slope > 0.0) || !(length > 0.0))
        return;
    const double s = std::sin (plane.slope) / length;
    poly->plane = RV_Plane (v[0].pos, RV_Vector3D (lean.x * s, lean.y * s, std::cos (plane.slope)));
    poly->slope = plane.slope;
}

// The plane's vertices become those the checker left: the nodes it shared stay shared.
// A plane's contour ends where its first vertex comes again, so a contour the checker left
// passing through its first node twice (a pinched plane) starts at a node it meets once.
void TakeCheckedPositions (myRoof_T& plane, const TilePoly_T& poly)
{
    const TileVertex_T* records = reinterpret_cast<const TileVertex_T*> (*poly.verts);
    std::vector<RV_Vector3D> positions;
    std::vector<bool> closing;
    unsigned long start = 0;
    for (unsigned long k = 0; k < poly.nVerts; ++k) {
        if (!records[k].contourEnd)
            continue;
        std::vector<RV_Vector3D> contour;
        for (unsigned long m = start; m < k; ++m)
            contour.push_back (records[m].pos);
        contourloops::StartAtNodeMetOnce (contour);
        for (const RV_Vector3D& p : contour) {
            positions.push_back (p);
            closing.push_back (false);
        }
        positions.push_back (contour.empty () ? records[k].pos : contour.front ());
        closing.push_back (true);
        start = k + 1;
    }
    for (unsigned long k = start; k < poly.nVerts; ++k) {
        positions.push_back (records[k].pos);
        closing.push_back (false);
    }
    SetVertices (plane, positions, closing);
}

// The directed edges of a set of planes, by their ends' exact positions.
class PlaneEdges {
public:
    explicit PlaneEdges (const std::vector<GS::UIndex>& planes)
    {
        for (GS::UIndex p : planes) {
            const myRoof_T& plane = roofs[p];
            for (GS::UIndex k = 0; k + 1 < plane.vertices.GetSize (); ++k) {
                if ((plane.status[k] & RoofVertexClosing) == 0)
                    edges.insert (KeyOf (plane.vertices[k], plane.vertices[k + 1]));
            }
        }
    }

    bool Has (const RV_Vector3D& from, const RV_Vector3D& to) const { return edges.count (KeyOf (from, to)) > 0; }

private:
    using Key = std::array<double, 6>;
    struct KeyHash {
        size_t operator() (const Key& k) const
        {
            const pointclusters::ExactKeyHash h;
            return h ({k[0], k[1], k[2]}) ^ (h ({k[3], k[4], k[5]}) * 0x9E3779B97F4A7C15ull);
        }
    };
    template <typename P>
    static Key KeyOf (const P& a, const P& b)
    {
        return {a.x, a.y, a.z, b.x, b.y, b.z};
    }

    std::unordered_set<Key, KeyHash> edges;
};

// The corners of the outer contour the checker left of a polygon.
std::vector<RV_Vector3D> OuterCorners (const TilePoly_T& poly)
{
    const TileVertex_T* records = reinterpret_cast<const TileVertex_T*> (*poly.verts);
    std::vector<RV_Vector3D> corners;
    for (unsigned long k = 0; k < poly.nVerts && !records[k].contourEnd; ++k)
        corners.push_back (records[k].pos);
    return corners;
}

// True when no two of the corners lie further apart than RoofTol::SmallFaceSpan.
bool IsSmallFace (const std::vector<RV_Vector3D>& corners)
{
    for (const RV_Vector3D& p : corners) {
        for (const RV_Vector3D& q : corners) {
            if ((p - q).GetLength () > RoofTol::SmallFaceSpan)
                return false;
        }
    }
    return true;
}

// True when a small face (its corners within RoofTol::SmallFaceSpan of each other) left out
// leaves a hole among the remaining planes: an edge of it above its lowest height that one of
// them runs the other way and none runs its way. A sliver along the eaves, or a needle whose
// two sides the planes beside it run both ways, leaves none.
bool LeavesHole (const std::vector<RV_Vector3D>& corners, const PlaneEdges& remaining)
{
    if (corners.size () < 2 || !IsSmallFace (corners))
        return false;
    double lowest = corners.front ().z;
    for (const RV_Vector3D& p : corners)
        lowest = std::min (lowest, p.z);
    for (size_t k = 0; k < corners.size (); ++k) {
        const RV_Vector3D& p = corners[k];
        const RV_Vector3D& q = corners[(k + 1) % corners.size ()];
        const bool atEaves = std::fabs (p.z - lowest) < RoofTol::LevelRounding && std::fabs (q.z - lowest) < RoofTol::LevelRounding;
        if (!atEaves && remaining.Has (q, p) && !remaining.Has (p, q))
            return true;
    }
    return false;
}

// Small faces that leave holes, each closed over: its corners become one node in every plane,
// the lowest of them (the least by coordinates of those as low), so that eaves stay at their
// height. Faces sharing a corner become one node together.
class ClosedFaces {
public:
    void Add (const std::vector<RV_Vector3D>& corners) { faces.push_back (corners); }
    bool Empty () const { return faces.empty (); }

    // Moves the planes' vertices to their nodes; a vertex that then repeats the one before it
    // goes, and so does a hole left with no area. Gives the planes changed, in order.
    std::vector<GS::UIndex> Apply (const std::vector<GS::UIndex>& planes) const
    {
        std::unordered_map<pointclusters::ExactKey, size_t, pointclusters::ExactKeyHash> index;
        std::vector<RV_Vector3D> points;
        for (const auto& face : faces) {
            for (const RV_Vector3D& p : face) {
                if (index.emplace (pointclusters::KeyOf (p), points.size ()).second)
                    points.push_back (p);
            }
        }
        pointclusters::DisjointSets sets (points.size ());
        for (const auto& face : faces) {
            for (const RV_Vector3D& p : face)
                sets.Join (index.at (pointclusters::KeyOf (face.front ())), index.at (pointclusters::KeyOf (p)));
        }
        std::vector<size_t> lowest (points.size ());
        std::iota (lowest.begin (), lowest.end (), size_t (0));
        for (size_t k = 0; k < points.size (); ++k) {
            size_t& node = lowest[sets.Root (k)];
            const RV_Vector3D& p = points[k];
            const RV_Vector3D& n = points[node];
            const bool asLow = std::fabs (p.z - n.z) < RoofTol::LevelRounding;
            if ((!asLow && p.z < n.z) || (asLow && (p.x < n.x || (p.x == n.x && p.y < n.y))))
                node = k;
        }
        const auto same = [] (const RV_Vector3D& a, const RV_Vector3D& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
        std::vector<GS::UIndex> changed;
        for (GS::UIndex p : planes) {
            myRoof_T& plane = roofs[p];
            std::vector<RV_Vector3D> positions;
            std::vector<bool> closing;
            std::vector<RV_Vector3D> contour;
            bool moved = false;
            for (GS::UIndex k = 0; k < plane.vertices.GetSize (); ++k) {
                RV_Vector3D c (plane.vertices[k].x, plane.vertices[k].y, plane.vertices[k].z);
                const auto at = index.find (pointclusters::KeyOf (c));
                if (at != index.end ()) {
                    c = points[lowest[sets.Root (at->second)]];
                    moved = true;
                }
                if ((plane.status[k] & RoofVertexClosing) == 0) {
                    if (contour.empty () || !same (contour.back (), c))
                        contour.push_back (c);
                    continue;
                }
                while (contour.size () > 1 && same (contour.back (), contour.front ()))
                    contour.pop_back ();
                if (positions.empty () || contour.size () >= 3) {
                    for (const RV_Vector3D& q : contour) {
                        positions.push_back (q);
                        closing.push_back (false);
                    }
                    positions.push_back (contour.empty () ? c : contour.front ());
                    closing.push_back (true);
                }
                contour.clear ();
            }
            for (const RV_Vector3D& q : contour) {
                positions.push_back (q);
                closing.push_back (false);
            }
            if (moved) {
                SetVertices (plane, positions, closing);
                changed.push_back (p);
            }
        }
        std::sort (changed.begin (), changed.end ());
        return changed;
    }

private:
    std::vector<std::vector<RV_Vector3D>> faces;
};

// Joins, checks and writes back the selected planes; `vanished` gets the planes left out.
// Where the set fails the checks and the node sharing pinched a plane, or a pinched plane
// runs along an eave and straight back between two of its parts, the plane goes on as the
// parts it makes, each a plane of its own (appended to `roofs`, turning back with the plane
// in `frames`), and the set is checked again.
bool ClassifySelected (std::vector<GS::UIndex>& vanished, PlanesInFrames& frames)
{
    {
        const PlaneJointScope nearOnly;
        for (GS::UIndex p = 0; p < roofs.GetSize (); ++p) {
            if (roofs[p].selected == 1)
                RoofFindJoint (p);
        }
    }

    // A plane read with an area that the joints left with none (a sliver a millimetre wide
    // beside the edge of another, whose corner went into its third side) vanished there.
    std::vector<GS::UIndex> planeOf;
    for (GS::UIndex p = 0; p < roofs.GetSize (); ++p) {
        if (roofs[p].selected != 1)
            continue;
        if (roofs[p].netArea >= RoofTol::MinPlaneArea && OuterArea (roofs[p]) < RoofTol::MinPlaneArea)
            vanished.push_back (p);
        else
            planeOf.push_back (p);
    }
    // A plane narrower than the checker can tell apart (beside a jog of a few centimetres)
    // may vanish once near nodes are shared: it carries no tiles, and its neighbours meet
    // across it. The set is checked again without it, from the vertices the checker left,
    // so that the nodes shared across it stay shared; each round drops at least one. A
    // round that splits pinched planes splits every one found; a set still pinched after
    // a few such rounds fails rather than being checked again and again.
    size_t splitRounds = 0;
    for (;;) {
        const unsigned long nPolys = static_cast<unsigned long> (planeOf.size ());
        CheckerInput input (nPolys);
        if (nPolys > 0 && !input.IsValid ())
            return false;
        for (unsigned long j = 0; j < nPolys; ++j) {
            if (!FillPolygon (input.Poly (j), roofs[planeOf[j]]))
                return false;
        }

        Tiling checker (Tiling::Silent {});
        checker.nPolys = nPolys;
        bool checked = checker.tg_GiveHandler (input.Handle ()) && checker.CheckPolys ();
        if (checked) {
            for (unsigned long j = 0; j < nPolys; ++j) {
                const myRoof_T& plane = roofs[planeOf[j]];
                const API_Coord along {plane.refLine[1].x - plane.refLine[0].x, plane.refLine[1].y - plane.refLine[0].y};
                KeepReadSlope (checker, j, plane, frames.Direction (planeOf[j], {-along.y, along.x}));
            }
            checked = checker.SetStatuses ();
        }
        if (!checked && !checker.Vanished ().empty () && checker.Vanished ().size () < nPolys) {
            const TilePoly_T* allPolys = reinterpret_cast<const TilePoly_T*> (*input.Handle ());
            for (unsigned long j = 0; j < nPolys; ++j)
                TakeCheckedPositions (roofs[planeOf[j]], allPolys[j]);
            // A small plane that vanished is one node, where its neighbours would otherwise
            // be left open around it; a neighbour that leaves without area goes as well.
            std::vector<bool> gone (nPolys, false);
            for (unsigned long j : checker.Vanished ())
                gone[j] = true;
            std::vector<GS::UIndex> remaining;
            for (unsigned long j = 0; j < nPolys; ++j) {
                if (!gone[j])
                    remaining.push_back (planeOf[j]);
            }
            const PlaneEdges edges (remaining);
            ClosedFaces holes;
            for (unsigned long j : checker.Vanished ()) {
                const std::vector<RV_Vector3D> corners = OuterCorners (allPolys[j]);
                if (LeavesHole (corners, edges))
                    holes.Add (corners);
            }
            const std::vector<GS::UIndex> closed = holes.Empty () ? std::vector<GS::UIndex> () : holes.Apply (remaining);
            for (unsigned long j = 0; j < nPolys; ++j) {
                if (std::binary_search (closed.begin (), closed.end (), planeOf[j]) && OuterArea (roofs[planeOf[j]]) < RoofTol::MinPlaneArea)
                    gone[j] = true;
            }
            for (unsigned long j = nPolys; j-- > 0;) {
                if (!gone[j])
                    continue;
                vanished.push_back (planeOf[j]);
                planeOf.erase (planeOf.begin () + static_cast<std::ptrdiff_t> (j));
            }
            continue;
        }
        // A set that passed is split too where a plane runs along an eave and straight back
        // between two of its parts: the eave then reads as shared with the plane itself.
        const auto split = [checked] (const PinchedPolygon& p) { return !checked || p.foldsBack; };
        if (std::any_of (checker.Pinched ().begin (), checker.Pinched ().end (), split) && ++splitRounds <= MaxSplitRounds) {
            // A small loop left out as it is cut off may leave a hole as a vanished plane does
            // and is closed over the same way, from the positions the checker left.
            const auto small = [] (const std::vector<RV_Vector3D>& loop) {
                return contourloops::LoopArea (loop) > 0.0 && IsSmallFace (loop);
            };
            bool closing = false;
            for (const PinchedPolygon& pinched : checker.Pinched ())
                closing = closing || (split (pinched) && std::any_of (pinched.dropped.begin (), pinched.dropped.end (), small));
            if (closing) {
                const TilePoly_T* allPolys = reinterpret_cast<const TilePoly_T*> (*input.Handle ());
                for (unsigned long j = 0; j < nPolys; ++j)
                    TakeCheckedPositions (roofs[planeOf[j]], allPolys[j]);
            }
            for (const PinchedPolygon& pinched : checker.Pinched ()) {
                if (!split (pinched))
                    continue;
                const GS::UIndex whole = planeOf[pinched.poly];
                for (size_t l = 1; l < pinched.loops.size (); ++l) {
                    myRoof_T part = roofs[whole];
                    TakeLoop (part, pinched.loops[l]);
                    roofs.Push (std::move (part));
                    planeOf.push_back (roofs.GetSize () - 1);
                    frames.Follow (roofs.GetSize () - 1, whole);
                }
                TakeLoop (roofs[whole], pinched.loops.front ());
            }
            if (closing) {
                const std::vector<GS::UIndex> remaining (planeOf.begin (), planeOf.end ());
                const PlaneEdges edges (remaining);
                ClosedFaces holes;
                for (const PinchedPolygon& pinched : checker.Pinched ()) {
                    for (const std::vector<RV_Vector3D>& loop : pinched.dropped) {
                        if (split (pinched) && small (loop) && LeavesHole (loop, edges))
                            holes.Add (loop);
                    }
                }
                const std::vector<GS::UIndex> closed = holes.Empty () ? std::vector<GS::UIndex> () : holes.Apply (remaining);
                for (size_t j = planeOf.size (); j-- > 0;) {
                    if (std::binary_search (closed.begin (), closed.end (), planeOf[j]) && OuterArea (roofs[planeOf[j]]) < RoofTol::MinPlaneArea) {
                        vanished.push_back (planeOf[j]);
                        planeOf.erase (planeOf.begin () + static_cast<std::ptrdiff_t> (j));
                    }
                }
            }
            continue;
        }
        if (!checked) {
            if (checker.GetErrText () != nullptr)
                DBPrintf ("%s", checker.GetErrText ());
            return false;
        }

        const TilePoly_T* allPolys = reinterpret_cast<const TilePoly_T*> (*input.Handle ());
        for (unsigned long j = 0; j < nPolys; ++j)
            WriteBack (roofs[planeOf[j]], allPolys[j], allPolys, nPolys);
        return true;
    }
}

} // namespace

bool RoofStatusAll ()
{
    std::vector<GS::UIndex> vanished;
    bool classified = false;
    {
        PlanesInFrames inFrames;
        classified = ClassifySelected (vanished, inFrames);
    }
    if (!classified)
        return false;
    for (myRoof_T& plane : roofs) {
        if (plane.selected != 1)
            continue;
        for (GS::UIndex k = 0; k < plane.vertices.GetSize (); ++k)
            plane.poly2D[k] = Unfold (plane, plane.vertices[k]);
    }
    std::sort (vanished.begin (), vanished.end (), std::greater<GS::UIndex> ());
    for (GS::UIndex p : vanished)
        roofs.Delete (p);
    return true;
}
