// Geometry of the roof model: 3D vectors, planes and edges, and free functions
// on them and on the host's coordinate records. Pure value code: no state, no
// allocation, no host call. The tolerances are those of Tolerances.hpp.
#pragma once

#include <cmath>

#include "APIdefs_Base.h"
#include "Tolerances.hpp"

// ---------------------------------------------------------------- 3D vector

struct RV_Vector3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    RV_Vector3D () = default;
    RV_Vector3D (double xx, double yy, double zz) : x (xx), y (yy), z (zz) {}
    RV_Vector3D (const RV_Vector3D&) = default;
    RV_Vector3D& operator= (const RV_Vector3D&) = default;

    double GetLength () const { return std::sqrt (x * x + y * y + z * z); }
    bool   IsNull (double eps) const { return GetLength () < eps; }

    // Divides by the length; a vector shorter than 0.01 has no usable direction
    // and becomes the zero vector.
    void MakeUnit ()
    {
        const double len = GetLength ();
        if (len < RoofTol::ShortVector) {
            x = y = z = 0.0;
            return;
        }
        x /= len;
        y /= len;
        z /= len;
    }
};

inline RV_Vector3D operator+ (const RV_Vector3D& u, const RV_Vector3D& v) { return {u.x + v.x, u.y + v.y, u.z + v.z}; }
inline RV_Vector3D operator- (const RV_Vector3D& u, const RV_Vector3D& v) { return {u.x - v.x, u.y - v.y, u.z - v.z}; }
inline RV_Vector3D operator* (const RV_Vector3D& v, double s) { return {v.x * s, v.y * s, v.z * s}; }
inline RV_Vector3D operator* (double s, const RV_Vector3D& v) { return v * s; }

// Every axis within 1e-5 (strict).
inline bool operator== (const RV_Vector3D& p, const RV_Vector3D& q)
{
    return EqD (p.x, q.x, RoofTol::Real) && EqD (p.y, q.y, RoofTol::Real) && EqD (p.z, q.z, RoofTol::Real);
}
inline bool operator!= (const RV_Vector3D& p, const RV_Vector3D& q) { return !(p == q); }

inline RV_Vector3D VectProdCross (const RV_Vector3D& u, const RV_Vector3D& v)
{
    return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

inline double VectProdDot (const RV_Vector3D& u, const RV_Vector3D& v)
{
    return u.x * v.x + u.y * v.y + u.z * v.z;
}

// Every axis within eps (strict).
inline bool EqPoint (const RV_Vector3D& p, const RV_Vector3D& q, double eps)
{
    return EqD (p.x, q.x, eps) && EqD (p.y, q.y, eps) && EqD (p.z, q.z, eps);
}

// Angle between u and v in [0, pi]; 0 when either is shorter than 1e-5.
double VectAngle (RV_Vector3D u, RV_Vector3D v);

// Dihedral angle in [0, 2pi) of two planes with upward normals u and w at their
// common edge p -> q, as the first plane's counter-clockwise outer contour runs
// it: above pi where the planes fall away from each other (ridge, hip), below pi
// where they rise away from each other (valley), pi when coplanar.
double GetPlaneAngle (RV_Vector3D u, RV_Vector3D w, RV_Vector3D p, RV_Vector3D q);

// 0 for a vector shorter than 0.01; otherwise 1 when sign(x)*sign(y) equals
// sign(z), else -1 (components below 0.01 count as sign 0).
short GetTwist (const RV_Vector3D& v);

// The axis that SetVectorUp scales to 1.
enum RV_VECTORDIR : int {
    RV_VECTORDIR_X = 1,
    RV_VECTORDIR_Y = 2,
    RV_VECTORDIR_Z = 3
};

// *out = v scaled so that its dir component is 1; *out unchanged when that
// component is below 1e-5 or dir is no axis. Always true.
bool SetVectorUp (const RV_Vector3D& v, RV_Vector3D* out, RV_VECTORDIR dir);

inline short SignD (double x)
{
    return x < 0.0 ? -1 : (x > 0.0 ? 1 : 0);
}

inline bool SetFlag (unsigned long* flags, unsigned long bits)
{
    *flags |= bits;
    return true;
}

inline bool IsFlagSet (unsigned long flags, unsigned long bits)
{
    return (flags & bits) == bits;
}

// ---------------------------------------------------------------- plane and edge

struct RV_Plane {
    RV_Vector3D point;      // a point of the plane
    RV_Vector3D normal;     // unit normal, or zero for a degenerate plane
    RV_Vector3D up;         // unit normal turned upwards (positive z); zero for a vertical plane

    RV_Plane () = default;
    RV_Plane (const RV_Vector3D& pnt, const RV_Vector3D& nrm);
    RV_Plane (const RV_Plane&) = default;
    RV_Plane& operator= (const RV_Plane&) = default;

    void ClearVectors () { point = normal = up = RV_Vector3D (); }

    // The plane through p, q and r; false when they span no plane (normal zero).
    // A vertical or degenerate triple keeps the previous up, so one object Set
    // again and again remembers the last upward side it had.
    bool Set (const RV_Vector3D& p, const RV_Vector3D& q, const RV_Vector3D& r);

    // The two planes face the same way (their up vectors agree); points are not compared.
    static bool EqSurf (const RV_Plane& p, const RV_Plane& q);
};

struct RV_Edge3D {
    RV_Vector3D a;
    RV_Vector3D b;

    RV_Edge3D () = default;
    RV_Edge3D (const RV_Vector3D& aa, const RV_Vector3D& bb) : a (aa), b (bb) {}
    RV_Edge3D (double x1, double y1, double z1, double x2, double y2, double z2) : a (x1, y1, z1), b (x2, y2, z2) {}
    ~RV_Edge3D () = default;

    double GetLength () const { return (a - b).GetLength (); }
    bool   IsNull (double eps) const { return GetLength () < eps; }
};

// ---------------------------------------------------------------- host 3D records

// Plane A x + B y + C z + D = 0; normal = (A, B, C), not normalised.
struct Plane {
    double      A;
    double      B;
    double      C;
    double      D;
    API_Coord3D normal;
    API_Coord3D point;      // the point it was built through
};

struct Line_ {
    API_Coord3D point;
    API_Coord3D direction;  // not normalised
};

// The names under which the polygon checker keeps its copies.
using ACPlane = Plane;
using ACLine  = Line_;

inline double VectLength (API_Coord3D v) { return std::sqrt (v.x * v.x + v.y * v.y + v.z * v.z); }

inline double PointDistance3 (API_Coord3D p, API_Coord3D q)
{
    return VectLength (API_Coord3D {q.x - p.x, q.y - p.y, q.z - p.z});
}

// v / |v|; the zero vector when |v| <= 1e-5.
inline API_Coord3D UnitVector (API_Coord3D v)
{
    const double len = VectLength (v);
    if (len <= RoofTol::NullVector)
        return {0.0, 0.0, 0.0};
    return {v.x / len, v.y / len, v.z / len};
}

// q - p: the vector from the first argument to the second.
inline API_Coord3D SubVector (API_Coord3D p, API_Coord3D q) { return {q.x - p.x, q.y - p.y, q.z - p.z}; }
inline API_Coord3D AddVector (API_Coord3D u, API_Coord3D v) { return {u.x + v.x, u.y + v.y, u.z + v.z}; }
inline API_Coord3D MulVector (API_Coord3D v, double s) { return {s * v.x, s * v.y, s * v.z}; }

// u x v.
inline API_Coord3D MultiVect (API_Coord3D u, API_Coord3D v)
{
    return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

// The plane through p1, p2, p3 with normal (p2 - p1) x (p3 - p1).
Plane GetAPlane (API_Coord3D p1, API_Coord3D p2, API_Coord3D p3);

// Vertical projection of p on the plane; 1 and *out = p for a vertical plane (C == 0).
short ProjectPointToPlane (API_Coord3D p, Plane plane, API_Coord3D* out);

// Crossing of line and plane; 1 and *out untouched when the line runs along the plane.
short LinePlaneIntersect (Line_ line, Plane plane, API_Coord3D* out);

// Area of the planar polygon V[0..n] (V[n] repeats V[0]) with normal N: positive
// when the contour runs counter-clockwise about the dominant axis of N.
double Polygon3DArea (long n, const API_Coord3D* V, API_Coord3D N);

// ---------------------------------------------------------------- host plan records

inline double LenVector2D (API_Coord v) { return std::sqrt (v.x * v.x + v.y * v.y); }
inline double PointDistance2 (API_Coord p, API_Coord q) { return LenVector2D (API_Coord {q.x - p.x, q.y - p.y}); }
inline double EdgeLen2D (API_Coord p, API_Coord q) { return PointDistance2 (p, q); }
inline double DistCPtr (const API_Coord* p, const API_Coord* q) { return PointDistance2 (*p, *q); }
inline double MyDistCPtr2D (const API_Coord* p, const API_Coord* q) { return PointDistance2 (*p, *q); }
inline API_Coord MiddleCoord2D (const API_Coord* p, const API_Coord* q) { return {(p->x + q->x) / 2.0, (p->y + q->y) / 2.0}; }

// v / |v|; (1, 0) for a vector of no length.
inline API_Coord UnitVector2D (API_Coord v)
{
    const double len = LenVector2D (v);
    if (len > RoofTol::UnitVector2D)
        return {v.x / len, v.y / len};
    return {1.0, 0.0};
}

// v turned 90 degrees counter-clockwise.
inline API_Coord NormVector2D (API_Coord v) { return {-v.y, v.x}; }
inline API_Coord AddVector2D (API_Coord u, API_Coord v) { return {u.x + v.x, u.y + v.y}; }
// u - v (unlike SubVector, which goes from its first argument to its second).
inline API_Coord SubVector2D (API_Coord u, API_Coord v) { return {u.x - v.x, u.y - v.y}; }
inline double MulvVectors2D (API_Coord u, API_Coord v) { return u.x * v.y - u.y * v.x; }
inline double MulsVectors2D (API_Coord u, API_Coord v) { return u.x * v.x + u.y * v.y; }
inline API_Coord MulVector2D (API_Coord v, double s) { return {s * v.x, s * v.y}; }

// Direction of b - a in [0, 2pi); 0 for a vector of no length.
double ComputeFiPtr (const API_Coord* a, const API_Coord* b);

// Direction of b - a in [0, 2pi].
double Angle2D (API_Coord a, API_Coord b);

// b lies on the segment a - c, ends included.
bool InBetween (const API_Coord* a, const API_Coord* b, const API_Coord* c);

// How plan section A = a1 -> a2 relates to section B = b1 -> b2.
enum SectionRelation {
    SectNone            = 0,    // apart, crossing, or touching at one end only
    SectIdentical       = 1,
    SectReversed        = 2,
    SectBInsideA        = 3,    // same direction
    SectBInsideAOpp     = 4,    // other direction
    SectAInsideB        = 5,    // same direction
    SectAInsideBOpp     = 6,    // other direction
    SectOverlapAThenB   = 7,    // same direction, order a1, b1, a2, b2
    SectOverlapBThenA   = 8,    // same direction, order b1, a1, b2, a2
    SectOverlapAEndsInB = 9,    // other direction, a2 inside B
    SectOverlapAStartsInB = 10  // other direction, a1 inside B
};

int CompareSections (const API_Coord* a1, const API_Coord* a2, const API_Coord* b1, const API_Coord* b2);

// Centre of the arc from a to b with central angle `angle` (counter-clockwise
// when positive); false and (0, 0) for a straight or zero-length chord.
bool MyArcGetOrigo (const API_Coord* a, const API_Coord* b, double angle, API_Coord* centre);

// Start and end direction, radius and centre of the arc on chord a - b.
bool LineToArc (API_Coord a, API_Coord b, double angle, double* fi1, double* fi2, double* r, API_Coord* centre);
