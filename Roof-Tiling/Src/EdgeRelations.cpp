#include "EdgeRelations.hpp"

namespace {

// Two vertices of roof edges are the same vertex.
bool SameVertex (const RV_Vector3D& p, const RV_Vector3D& q)
{
    return EqPoint (p, q, RoofTol::Point3D);
}

bool IsShort (const RV_Vector3D& d)
{
    return std::fabs (d.x) < RoofTol::ShortVector && std::fabs (d.y) < RoofTol::ShortVector &&
           std::fabs (d.z) < RoofTol::ShortVector;
}

bool StrictlyBetween (double mu)
{
    return mu > RoofTol::CrossEndFraction && mu < 1.0 - RoofTol::CrossEndFraction;
}

} // namespace

bool IsPointOnEdge (const RV_Vector3D& p, const RV_Edge3D& e)
{
    if (SameVertex (p, e.a) || SameVertex (p, e.b))
        return true;
    // Seen from a, p lies towards b; seen from b, towards a. The allowed distance
    // from the line therefore grows with the distance from the ends. VectAngle
    // reads angles below about 0.256 degree as 0, which makes that the real bound.
    const RV_Vector3D d = e.a - e.b;
    const double alpha = VectAngle (p - e.a, d);
    const double beta = VectAngle (p - e.b, d);
    if (!(std::fabs (alpha - RoofTol::Pi) < RoofTol::AngleRad && std::fabs (beta) < RoofTol::AngleRad))
        return false;
    // Metres from the ends, that bound lets a point a few centimetres off the line count
    // as on it, where a sliver plane a centimetre wide runs along a long hip or valley: the
    // point must also lie within a vertex's reach of the line.
    const double length = d.GetLength ();
    return length > 0.0 && VectProdCross (p - e.a, d).GetLength () / length < RoofTol::Point3D;
}

// Closest points of the two lines (p1 + mua d21 and p3 + mub d43); the edges cross
// where these meet inside both edges.
bool EdgesIntersect (const RV_Edge3D& A, const RV_Edge3D& B, RV_Vector3D* out)
{
    const RV_Vector3D& p1 = A.a;
    const RV_Vector3D& p2 = A.b;
    const RV_Vector3D& p3 = B.a;
    const RV_Vector3D& p4 = B.b;

    const RV_Vector3D d43 = p4 - p3;
    if (IsShort (d43))
        return false;
    const RV_Vector3D d21 = p2 - p1;
    if (IsShort (d21))
        return false;

    const RV_Vector3D d13 = p1 - p3;
    const double d1343 = VectProdDot (d13, d43);
    const double d4321 = VectProdDot (d43, d21);
    const double d1321 = VectProdDot (d13, d21);
    const double d4343 = VectProdDot (d43, d43);
    const double d2121 = VectProdDot (d21, d21);
    const double denom = d2121 * d4343 - d4321 * d4321;
    if (std::fabs (denom) < RoofTol::CrossDenominator)
        return false;

    const double mua = (d1343 * d4321 - d1321 * d4343) / denom;
    const double mub = (d1343 + mua * d4321) / d4343;
    const RV_Vector3D pa = p1 + mua * d21;
    const RV_Vector3D pb = p3 + mub * d43;

    if ((pa - pb).GetLength () < RoofTol::CrossGap && StrictlyBetween (mua) && StrictlyBetween (mub)) {
        if (out != nullptr)
            *out = pa;
        return true;
    }
    return false;
}

bool EdgesCoincident (const RV_Edge3D& A, const RV_Edge3D& B, EdgeRel_T* rel)
{
    const RV_Vector3D& a1 = A.a;
    const RV_Vector3D& a2 = A.b;
    const RV_Vector3D& b1 = B.a;
    const RV_Vector3D& b2 = B.b;

    RV_Vector3D dA = a1 - a2;
    RV_Vector3D dB = b1 - b2;
    dA.MakeUnit ();
    dB.MakeUnit ();
    // A zero direction gives an angle of 0 and so counts as parallel; as in
    // IsPointOnEdge, VectAngle makes the real bound about 0.256 degree.
    const double t = VectAngle (dA, dB) * RoofTol::DegPerRad;
    const bool sameWay = std::fabs (t) < RoofTol::AngleDeg;
    if (!sameWay && std::fabs (t - 180.0) >= RoofTol::AngleDeg)
        return false;

    if (SameVertex (a1, b2) && SameVertex (a2, b1)) {
        rel->relation = EdgeRel_Reversed;
        return true;
    }
    if (SameVertex (a1, b1) && SameVertex (a2, b2)) {
        rel->relation = EdgeRel_Same;
        return true;
    }

    const bool on1 = IsPointOnEdge (a1, B);
    const bool on2 = IsPointOnEdge (a2, B);
    const bool a1AtEnd = SameVertex (a1, b1) || SameVertex (a1, b2);
    const bool a2AtEnd = SameVertex (a2, b1) || SameVertex (a2, b2);

    auto insertOne = [rel] (const RV_Vector3D& p) {
        rel->relation = EdgeRel_OneInside;
        rel->insPointn = 1;
        rel->insPoint1 = p;
        return true;
    };

    if (on1 && on2) {
        if (a1AtEnd)
            return insertOne (a2);
        if (a2AtEnd)
            return insertOne (a1);
        rel->relation = EdgeRel_BothInside;
        rel->insPointn = 2;
        // Insert points follow B's direction of travel.
        rel->insPoint1 = sameWay ? a1 : a2;
        rel->insPoint2 = sameWay ? a2 : a1;
        return true;
    }
    if (on1)
        return a1AtEnd ? false : insertOne (a1);
    if (on2)
        return a2AtEnd ? false : insertOne (a2);
    return false;
}

bool RelateEdges (const RV_Edge3D& A, const RV_Edge3D& B, EdgeRel_T* rel, CrossingMarker mark)
{
    RV_Vector3D crossing;
    if (EdgesIntersect (A, B, &crossing)) {
        rel->relation = EdgeRel_Cross;
        if (mark != nullptr)
            mark (crossing, CrossingMarkerPen);
        return false;
    }
    EdgesCoincident (A, B, rel);
    return true;
}
