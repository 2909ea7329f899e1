#include "PlaneJoints.hpp"

#include <algorithm>
#include <tuple>
#include <vector>

#include "PlanBoxes.hpp"
#include "RoofGeometry.hpp"
#include "RoofPlanes.hpp"

struct PlaneJointScope::Index {
    GS::USize    planes;
    PlanBoxIndex boxes;
};

namespace {

PlaneJointScope::Index* runningJoints = nullptr;

PlanBox SegmentBox (const API_Coord3D& a, const API_Coord3D& b)
{
    return EdgeBox (a.x, a.y, a.z, b.x, b.y, b.z);
}

// Every edge of the plane with the reach of the comparisons, closings included.
PlanBox PlaneBox (const myRoof_T& plane)
{
    PlanBox box;
    const GS::UIndex n = plane.vertices.GetSize ();
    for (GS::UIndex i = 0; i + 1 < n; ++i)
        box.Add (SegmentBox (plane.vertices[i], plane.vertices[i + 1]));
    if (n == 1)
        box.Add (SegmentBox (plane.vertices[0], plane.vertices[0]));
    return box;
}

std::vector<PlanBox> PlaneBoxes ()
{
    std::vector<PlanBox> boxes;
    for (const myRoof_T& plane : roofs)
        boxes.push_back (PlaneBox (plane));
    return boxes;
}

const PlaneJointScope::Index* CurrentIndex ()
{
    return runningJoints != nullptr && runningJoints->planes == roofs.GetSize () ? runningJoints : nullptr;
}

// The planes to compare edge a-b of a plane with, ascending.
std::vector<GS::UIndex> PlanesNear (const API_Coord3D& a, const API_Coord3D& b)
{
    std::vector<GS::UIndex> planes;
    const PlaneJointScope::Index* index = CurrentIndex ();
    if (index == nullptr) {
        for (GS::UIndex k = 0; k < roofs.GetSize (); ++k)
            planes.push_back (k);
        return planes;
    }
    std::vector<size_t> ids;
    index->boxes.Meeting (SegmentBox (a, b), &ids);
    planes.assign (ids.begin (), ids.end ());
    return planes;
}

} // namespace

PlaneJointScope::PlaneJointScope () : index (new Index {roofs.GetSize (), PlanBoxIndex (PlaneBoxes ())})
{
    runningJoints = index.get ();
}

PlaneJointScope::~PlaneJointScope ()
{
    if (runningJoints == index.get ())
        runningJoints = nullptr;
}

std::vector<bool> ClosingVertices (const myRoof_T& plane)
{
    const GS::UIndex n = plane.vertices.GetSize ();
    std::vector<bool> closing (n, false);
    bool contourStarts = true;
    API_Coord3D start {};
    for (GS::UIndex i = 0; i < n; ++i) {
        if (contourStarts) {
            start = plane.vertices[i];
            contourStarts = false;
        } else if (EquPoint (plane.vertices[i], start)) {
            closing[i] = true;
            contourStarts = true;
        }
    }
    return closing;
}

namespace {

// Distance of p from the line through a and b (from a when the two coincide).
double DistanceFromLine (API_Coord3D p, API_Coord3D a, API_Coord3D b)
{
    const API_Coord3D dir = UnitVector (SubVector (a, b));
    const API_Coord3D ap = SubVector (a, p);
    if (VectLength (dir) == 0.0)
        return VectLength (ap);
    return VectLength (MultiVect (ap, dir));
}

// A point of another plane's edge counts as lying on edge a-b only when it is
// within the vertex tolerance of the line: a direction test alone lets the
// allowed offset grow with the distance along the edge.
bool NearLine (API_Coord3D p, API_Coord3D a, API_Coord3D b)
{
    return DistanceFromLine (p, a, b) < RoofTol::Point3D;
}

API_Coord Plan (API_Coord3D p) { return {p.x, p.y}; }

enum class PairResult { Nothing, Joined, SplitAt };

// Edge a-b of the plane against edge c-d of another plane: the ends of c-d that lie inside
// a-b go into `inside`.
PairResult ComparePair (API_Coord3D a, API_Coord3D b, API_Coord3D c, API_Coord3D d, std::vector<API_Coord3D>* inside)
{
    if ((EquPoint (a, c) && EquPoint (b, d)) || (EquPoint (a, d) && EquPoint (b, c)))
        return PairResult::Joined;

    const API_Coord3D u = UnitVector (SubVector (a, b));
    const int parallel = EquVector (u, UnitVector (SubVector (c, d)));
    if (parallel == 0)
        return PairResult::Nothing;
    const API_Coord3D s = parallel < 0 ? d : c;    // s -> e runs the way a -> b runs
    const API_Coord3D e = parallel < 0 ? c : d;

    const bool eOnLine = NearLine (e, a, b);
    const bool sOnLine = NearLine (s, a, b);
    const bool collinear = (EquVector (UnitVector (SubVector (a, e)), u) != 0 && eOnLine) ||
                           (EquVector (UnitVector (SubVector (b, s)), u) != 0 && sOnLine);
    if (!collinear)
        return PairResult::Nothing;

    // A corner within the vertex tolerance of either end is that end, not a point
    // inside: splitting there would leave an edge shorter than 0.01 that the checker
    // then removes again, so such a pair is joined or left alone instead.
    auto strictlyInside = [&] (API_Coord3D p, bool onLine) {
        return onLine && !EquPoint (p, a) && !EquPoint (p, b) &&
               EquVector (UnitVector (SubVector (a, p)), UnitVector (SubVector (b, p))) == -1;
    };
    const size_t before = inside->size ();
    if (strictlyInside (e, eOnLine))
        inside->push_back (e);
    if (strictlyInside (s, sOnLine))
        inside->push_back (s);
    if (inside->size () > before)
        return PairResult::SplitAt;
    const API_Coord a2 = Plan (a);
    const API_Coord b2 = Plan (b);
    const API_Coord s2 = Plan (s);
    const API_Coord e2 = Plan (e);
    if (CompareSections (&a2, &b2, &s2, &e2) != SectNone)
        return PairResult::Joined;
    return PairResult::Nothing;
}

// Inserts q after vertex i of plane p; the new vertex takes the codes of edge i
// and its unfolded position from the ends of the edge it splits.
void SplitEdge (unsigned int p, GS::UIndex i, API_Coord3D q)
{
    myRoof_T& plane = roofs[p];
    const API_Coord3D a = plane.vertices[i];
    const API_Coord3D b = plane.vertices[i + 1];
    const bool unfolded = plane.poly2D.GetSize () > i + 1;
    const API_Coord pa = unfolded ? plane.poly2D[i] : API_Coord {0.0, 0.0};
    const API_Coord pb = unfolded ? plane.poly2D[i + 1] : API_Coord {0.0, 0.0};
    const double length = PointDistance3 (a, b);
    const double t = length > 0.0 ? PointDistance3 (a, q) / length : 0.0;

    InsertRoofPoint (p, i + 1);
    plane.vertices[i + 1] = q;
    if (runningJoints != nullptr && runningJoints->planes == roofs.GetSize ()) {
        PlanBox grown = SegmentBox (a, q);
        grown.Add (SegmentBox (q, b));
        runningJoints->boxes.Widen (p, grown);
    }
    if (unfolded)
        plane.poly2D[i + 1] = API_Coord {pa.x + t * (pb.x - pa.x), pa.y + t * (pb.y - pa.y)};
    if (plane.status.GetSize () > i + 1)
        plane.status[i + 1] = plane.status[i];
    if (plane.geomStatus.GetSize () > i + 1)
        plane.geomStatus[i + 1] = plane.geomStatus[i];
}

void MergeGroups (unsigned int p, GS::UIndex k)
{
    myRoof_T& other = roofs[k];
    const unsigned long group = roofs[p].dummyGroup;
    if (other.dummyGroup == 0) {
        other.dummyGroup = group;
        return;
    }
    if (other.dummyGroup == group)
        return;
    const unsigned long target = other.dummyGroup;
    for (myRoof_T& plane : roofs) {
        if (plane.dummyGroup == group)
            plane.dummyGroup = target;
    }
}

// Compares edge i of plane p with every edge of every other plane and splits it at all the
// corners found inside it at once; gives how many went in. Split at one corner at a time,
// the next were judged against the piece it left, which runs on another line: a corner a
// centimetre beside the edge went in or not by the order the planes come in, and the two
// planes sharing the edge could get different corners.
GS::USize ExamineEdge (unsigned int p, GS::UIndex i)
{
    const API_Coord3D a = roofs[p].vertices[i];
    const API_Coord3D b = roofs[p].vertices[i + 1];
    std::vector<API_Coord3D> inside;
    for (GS::UIndex k : PlanesNear (a, b)) {
        if (k == p)
            continue;
        const myRoof_T& other = roofs[k];
        const GS::UIndex m = other.vertices.GetSize ();
        if (m < 2)
            continue;
        const std::vector<bool> pseudo = ClosingVertices (other);
        bool joined = false;
        for (GS::UIndex j = 0; j + 1 < m; ++j) {
            if (!pseudo[j] && ComparePair (a, b, other.vertices[j], other.vertices[j + 1], &inside) != PairResult::Nothing)
                joined = true;
        }
        if (joined)
            MergeGroups (p, k);
    }
    // Of corners that are one vertex, the least by coordinates: the same for both planes
    // sharing the edge, whichever way each runs along it.
    const auto least = [] (const API_Coord3D& l, const API_Coord3D& r) {
        return std::make_tuple (l.x, l.y, l.z) < std::make_tuple (r.x, r.y, r.z);
    };
    std::sort (inside.begin (), inside.end (), least);
    std::vector<API_Coord3D> kept;
    for (const API_Coord3D& q : inside) {
        if (std::none_of (kept.begin (), kept.end (), [&q] (const API_Coord3D& k) { return EquPoint (k, q); }))
            kept.push_back (q);
    }
    std::sort (kept.begin (), kept.end (), [&a] (const API_Coord3D& l, const API_Coord3D& r) {
        return PointDistance3 (a, l) < PointDistance3 (a, r);
    });
    // The furthest first: each goes in right after the edge's start.
    for (auto q = kept.rbegin (); q != kept.rend (); ++q)
        SplitEdge (p, i, *q);
    return static_cast<GS::USize> (kept.size ());
}

} // namespace

void RoofFindJoint (unsigned int p)
{
    if (p >= roofs.GetSize ())
        return;
    if (roofs[p].dummyGroup == 0)
        roofs[p].dummyGroup = ++nDummyGroup;
    if (roofs[p].vertices.GetSize () < 2)
        return;

    bool contourStarts = true;
    API_Coord3D contourStart {};
    for (GS::UIndex i = 0; i + 1 < roofs[p].vertices.GetSize (); ++i) {
        const API_Coord3D a = roofs[p].vertices[i];
        if (contourStarts) {
            contourStart = a;
            contourStarts = false;
        } else if (EquPoint (a, contourStart)) {
            contourStarts = true;       // the closing vertex: no edge starts here
            continue;
        }
        // The first piece is compared anew; the loop then comes to the others.
        while (ExamineEdge (p, i) > 0) {
        }
    }
}

bool CommonEdge (unsigned long a, unsigned long b, unsigned long c, unsigned long d)
{
    if (roofs.IsEmpty ())
        return false;
    const myRoof_T& first = roofs[static_cast<GS::UIndex> (a % roofs.GetSize ())];
    const myRoof_T& second = roofs[static_cast<GS::UIndex> (c % roofs.GetSize ())];
    const GS::UIndex n = first.vertices.GetSize ();
    const GS::UIndex m = second.vertices.GetSize ();
    if (n == 0 || m == 0)
        return false;
    const API_Coord3D p1 = first.vertices[static_cast<GS::UIndex> (b % n)];
    const API_Coord3D p2 = first.vertices[static_cast<GS::UIndex> ((b + 1) % n)];
    const API_Coord3D q1 = second.vertices[static_cast<GS::UIndex> (d % m)];
    const API_Coord3D q2 = second.vertices[static_cast<GS::UIndex> ((d + 1) % m)];
    return (EquPoint (p1, q1) && EquPoint (p2, q2)) || (EquPoint (p1, q2) && EquPoint (p2, q1));
}
