/*
 * Measures angles, planes, areas, plan sections and arcs for the roof model. Two sets of records
 * are served: RV_ vectors and planes, whose short vectors collapse to zero in MakeUnit, and the
 * host's coordinates, whose planes stay unnormalised. The larger functions build on the smaller
 * ones: GetPlaneAngle on VectAngle, CompareSections on InBetween and ComputeFiPtr, LineToArc on
 * MyArcGetOrigo. Degenerate input mostly gets a fixed answer or a return flag, so callers have to
 * check the flag before using an output.
 */
#include "RoofGeometry.hpp"

// ---------------------------------------------------------------- 3D vectors

double VectAngle (RV_Vector3D u, RV_Vector3D v)
{
    const double lu = u.GetLength ();
    const double lv = v.GetLength ();
    if (lu < RoofTol::NullVector || lv < RoofTol::NullVector)
        return 0.0;
    double c = VectProdDot (u, v) / (lu * lv);
    // Rounding can push parallel vectors a hair past +-1, where acos has no value.
    if (std::fabs (c + 1.0) < RoofTol::Real)
        c = -1.0;
    else if (std::fabs (c - 1.0) < RoofTol::Real)
        c = 1.0;
    return std::acos (c);
}

double GetPlaneAngle (RV_Vector3D u, RV_Vector3D w, RV_Vector3D p, RV_Vector3D q)
{
    // d points from q back to p, against the contour. For a ridge along x with 45 degree slopes, u
    // = (0,-1,1) and w = (0,1,1) before scaling: the contour runs towards -x, so d = (1,0,0), c =
    // (-1,0,0) and k = -1, which gives 90 + 180 = 270 degrees. A valley has the normals swapped, k
    // = 1, and gives 90.
    RV_Vector3D d = p - q;
    d.MakeUnit ();
    RV_Vector3D c = VectProdCross (u, w);
    c.MakeUnit ();
    // The exact comparison works because MakeUnit writes plain zeros for a cross product shorter
    // than 0.01; with unit normals that means planes less than about 0.57 degrees apart.
    if (c.x == 0.0 && c.y == 0.0 && c.z == 0.0)
        return RoofTol::Pi;     // parallel normals: the planes continue each other

    const double alpha = VectAngle (u, w);
    const double k = VectProdDot (c, d);
    if (std::fabs (k + 1.0) < RoofTol::AngleRad)
        return alpha + RoofTol::Pi;
    if (std::fabs (k - 1.0) < RoofTol::AngleRad)
        return alpha;
    // A short piece of a hip or valley between nodes the analysis joined runs a little off
    // the planes' common line, yet still along it, and the way it runs there tells convex
    // from concave; read otherwise, every such piece of a valley would be a hip.
    if (std::fabs (k) > std::cos (RoofTol::CommonLineRad))
        return k < 0.0 ? alpha + RoofTol::Pi : alpha;
    // The edge does not follow the common line, so k cannot tell the side and the pair is read as
    // convex: 90 degrees between the normals gives 270. An edge shorter than 0.01 ends here too,
    // as its d is zero and so is k.
    return RoofTol::TwoPi - alpha;
}

short GetTwist (const RV_Vector3D& v)
{
    if (v.GetLength () < RoofTol::ShortVector)
        return 0;
    // Small components count as 0 one by one, even in a long vector: (1, 1, 0.005) has signs 1, 1,
    // 0 and yields -1, while (1, 1, 1) yields 1.
    auto sign = [] (double c) -> short {
        return std::fabs (c) < RoofTol::ShortVector ? 0 : SignD (c);
    };
    const short sx = sign (v.x);
    const short sy = sign (v.y);
    const short sz = sign (v.z);
    return sx * sy == sz ? 1 : -1;
}

// Dividing by a negative component also reverses the vector: (2, 4, -2) scaled on z becomes (-1,
// -2, 1). The result is built before it is assigned, so out may point to v itself.
bool SetVectorUp (const RV_Vector3D& v, RV_Vector3D* out, RV_VECTORDIR dir)
{
    double s = 0.0;
    switch (dir) {
        case RV_VECTORDIR_X: s = v.x; break;
        case RV_VECTORDIR_Y: s = v.y; break;
        case RV_VECTORDIR_Z: s = v.z; break;
        default: return true;
    }
    if (std::fabs (s) < RoofTol::ScaleAxis)
        return true;
    *out = RV_Vector3D (v.x / s, v.y / s, v.z / s);
    return true;
}

// ---------------------------------------------------------------- planes

namespace {

// The normal turned to positive z and made unit; `fallback` for a vertical plane.
RV_Vector3D UpwardNormal (const RV_Vector3D& normal, const RV_Vector3D& fallback)
{
    RV_Vector3D up = fallback;
    // Division by z turns a downward normal over as it scales: (0, 1, -1) becomes (0, -1, 1). A
    // zero normal has z = 0 and takes the fallback, as a vertical plane does.
    if (std::fabs (normal.z) >= RoofTol::VerticalNormalZ)
        up = RV_Vector3D (normal.x / normal.z, normal.y / normal.z, 1.0);
    up.MakeUnit ();
    return up;
}

} // namespace

RV_Plane::RV_Plane (const RV_Vector3D& pnt, const RV_Vector3D& nrm) :
    point (pnt),
    normal (nrm)
{
    normal.MakeUnit ();
    up = UpwardNormal (normal, RV_Vector3D ());
}

bool RV_Plane::Set (const RV_Vector3D& p, const RV_Vector3D& q, const RV_Vector3D& r)
{
    normal = VectProdCross (p - q, p - r);
    normal.MakeUnit ();
    point = p;
    up = UpwardNormal (normal, up);
    // After MakeUnit the length is either 1 or 0, so the real limit is the 0.01 there, applied to
    // the cross product: legs of 0.05 and 0.1 at a right angle give 0.005 and count as no plane.
    // The point is stored even then.
    return normal.GetLength () >= RoofTol::Real;
}

bool RV_Plane::EqSurf (const RV_Plane& p, const RV_Plane& q)
{
    return p.up == q.up;
}

// ---------------------------------------------------------------- host 3D records

Plane GetAPlane (API_Coord3D p1, API_Coord3D p2, API_Coord3D p3)
{
    Plane plane {};
    plane.normal = MultiVect (SubVector (p1, p2), SubVector (p1, p3));
    plane.A = plane.normal.x;
    plane.B = plane.normal.y;
    plane.C = plane.normal.z;
    // Chosen so that p1 satisfies the equation. Through (0,0,3), (1,0,3) and (0,1,3) the normal is
    // (0,0,1) and D = -3.
    plane.D = -(plane.A * p1.x + plane.B * p1.y + plane.C * p1.z);
    plane.point = p1;
    return plane;
}

// Keeps x and y and solves the plane equation for z; with A = B = 0, C = 1 and D = -3 each point
// lands at z = 3.
short ProjectPointToPlane (API_Coord3D p, Plane plane, API_Coord3D* out)
{
    if (plane.C == 0.0) {
        *out = p;
        return 1;
    }
    *out = {p.x, p.y, -(plane.A * p.x + plane.B * p.y + plane.D) / plane.C};
    return 0;
}

short LinePlaneIntersect (Line_ line, Plane plane, API_Coord3D* out)
{
    const API_Coord3D& p = line.point;
    const API_Coord3D& d = line.direction;
    const double denom = plane.A * d.x + plane.B * d.y + plane.C * d.z;
    if (denom == 0.0)
        return 1;
    // t counts in lengths of the direction vector and may be negative, so a crossing behind
    // line.point is found as well. From (0,0,5) along (0,0,-2) to the plane z = 3: denom = -2, t =
    // 1.
    const double t = -(plane.A * p.x + plane.B * p.y + plane.C * p.z + plane.D) / denom;
    *out = AddVector (p, MulVector (d, t));
    return 0;
}

double Polygon3DArea (long n, const API_Coord3D* V, API_Coord3D N)
{
    if (n < 3)
        return 0.0;
    const double ax = std::fabs (N.x);
    const double ay = std::fabs (N.y);
    const double az = std::fabs (N.z);
    // A zero normal names no plane to project on; an area of 0 rather than 0/0.
    if (ax == 0.0 && ay == 0.0 && az == 0.0)
        return 0.0;

    enum { DropX, DropY, DropZ } drop = DropZ;
    // The axis with the largest normal component is dropped, which keeps the divisor below away
    // from zero; a tie with z keeps z as the dropped axis.
    if (ax > ay && ax > az)
        drop = DropX;
    else if (ay >= ax && ay > az)
        drop = DropY;
    auto u = [drop] (const API_Coord3D& c) { return drop == DropX ? c.y : c.x; };
    auto v = [drop] (const API_Coord3D& c) { return drop == DropZ ? c.y : c.z; };

    double s = 0.0;
    for (long i = 1; i <= n; ++i) {
        // V[n] repeats V[0], so the neighbour after the last corner is V[1]; V[0] itself is read
        // only as the one before V[1].
        const API_Coord3D& next = (i == n) ? V[1] : V[i + 1];
        s += u (V[i]) * (v (next) - v (V[i - 1]));
    }
    const double dropped = drop == DropX ? ax : (drop == DropY ? ay : az);
    // s is twice the projected area, and the factor undoes the projection. A unit square in plan
    // rising at 45 degrees, N = (0,-1,1), has s = 2 and gives 2 * 1.414 / 2 = 1.414.
    return s * VectLength (N) / (2.0 * dropped);
}

// ---------------------------------------------------------------- host plan records

double ComputeFiPtr (const API_Coord* a, const API_Coord* b)
{
    const double dx = b->x - a->x;
    const double dy = b->y - a->y;
    if (std::fabs (dx) < RoofTol::NullVector && std::fabs (dy) < RoofTol::NullVector)
        return 0.0;
    double fi = std::atan2 (dy, dx);
    // atan2 answers negative angles below the x axis; straight down comes as -pi/2 and becomes
    // 3pi/2.
    if (fi < 0.0)
        fi += RoofTol::TwoPi;
    return fi;
}

double Angle2D (API_Coord a, API_Coord b)
{
    double fi = ComputeFiPtr (&a, &b);
    if (fi < 0.0)
        fi += RoofTol::TwoPi;
    else if (fi > RoofTol::TwoPi)
        fi -= RoofTol::TwoPi;
    return fi;
}

bool InBetween (const API_Coord* a, const API_Coord* b, const API_Coord* c)
{
    // Going by way of b costs nothing extra when b is on the segment. The tolerance limits this
    // detour, not the sideways offset: on a segment of length 4, an offset of 0.01 at the middle
    // adds only 0.00005.
    const double detour = PointDistance2 (*a, *b) + PointDistance2 (*b, *c) - PointDistance2 (*a, *c);
    return std::fabs (detour) < RoofTol::OnSegment;
}

namespace {

bool SamePlanPoint (const API_Coord* p, const API_Coord* q)
{
    return EqD (p->x, q->x, RoofTol::Section) && EqD (p->y, q->y, RoofTol::Section);
}

// Directions are angles on a circle: 0.0001 and 2pi - 0.0001 are 0.0002 apart.
bool SameDirection (double fa, double fb)
{
    double diff = std::fmod (std::fabs (fa - fb), RoofTol::TwoPi);
    if (diff > RoofTol::Pi)
        diff = RoofTol::TwoPi - diff;
    return diff < RoofTol::Section;
}

} // namespace

int CompareSections (const API_Coord* a1, const API_Coord* a2, const API_Coord* b1, const API_Coord* b2)
{
    // Equal sections must be caught first, since each also lies inside the other and would pass
    // the containment tests below.
    if (SamePlanPoint (a1, b1) && SamePlanPoint (a2, b2))
        return SectIdentical;
    if (SamePlanPoint (a1, b2) && SamePlanPoint (a2, b1))
        return SectReversed;

    const bool b1OnA = InBetween (a1, b1, a2);
    const bool b2OnA = InBetween (a1, b2, a2);
    const bool a1OnB = InBetween (b1, a1, b2);
    const bool a2OnB = InBetween (b1, a2, b2);

    if (SameDirection (ComputeFiPtr (a1, a2), ComputeFiPtr (b1, b2))) {
        // Containment goes before overlap: A from 0 to 4 and B from 1 to 4 on one line would pass
        // the first overlap test too, as a2 lies on B at the shared end.
        if (b1OnA && b2OnA)
            return SectBInsideA;
        if (a1OnB && a2OnB)
            return SectAInsideB;
        // A from 0 to 4 and B from 2 to 6 overlap. With B starting at 4 both conditions still
        // hold, but the sections only meet end to end, which the last condition rules out.
        if (b1OnA && a2OnB && !SamePlanPoint (a2, b1))
            return SectOverlapAThenB;
        if (a1OnB && b2OnA && !SamePlanPoint (a1, b2))
            return SectOverlapBThenA;
        return SectNone;
    }
    // All other directions come here, not just opposite ones. Crossing sections have no end on
    // each other, and a T or corner contact fails one of the paired conditions, so these fall
    // through to SectNone.
    if (b1OnA && b2OnA)
        return SectBInsideAOpp;
    if (a1OnB && a2OnB)
        return SectAInsideBOpp;
    if (b2OnA && a2OnB && !SamePlanPoint (a2, b2))
        return SectOverlapAEndsInB;
    if (a1OnB && b1OnA && !SamePlanPoint (a1, b1))
        return SectOverlapAStartsInB;
    return SectNone;
}

bool MyArcGetOrigo (const API_Coord* a, const API_Coord* b, double angle, API_Coord* centre)
{
    *centre = {0.0, 0.0};
    if (std::fabs (angle) < RoofTol::Arc)
        return false;
    const API_Coord m = MiddleCoord2D (a, b);
    const double h = PointDistance2 (*a, m);
    if (h < RoofTol::Arc)
        return false;
    // Signed distance from the chord's middle to the centre, along the left normal of a -> b; a
    // negative angle puts it on the right. For a = (0,0), b = (2,0) and pi/2, h = 1 and s = 1, so
    // the centre is (1,1). A half circle has its centre on the chord, where tan has no usable
    // value.
    const double s = std::fabs (std::fabs (angle) - RoofTol::Pi) < RoofTol::Arc ? 0.0 : h / std::tan (angle / 2.0);
    const API_Coord u = UnitVector2D (API_Coord {b->x - m.x, b->y - m.y});
    *centre = AddVector2D (m, MulVector2D (NormVector2D (u), s));
    return true;
}

bool LineToArc (API_Coord a, API_Coord b, double angle, double* fi1, double* fi2, double* r, API_Coord* centre)
{
    const bool found = MyArcGetOrigo (&a, &b, angle, centre);
    // The ends are swapped for a negative angle, so the arc runs counter-clockwise from fi1 to fi2
    // either way; fi2 is the smaller number when it passes direction 0. Without a centre these
    // values are measured from (0,0) and mean nothing, so check the result first.
    if (angle > 0.0) {
        *fi1 = Angle2D (*centre, a);
        *fi2 = Angle2D (*centre, b);
    } else {
        *fi1 = Angle2D (*centre, b);
        *fi2 = Angle2D (*centre, a);
    }
    *r = PointDistance2 (*centre, a);
    return found;
}
