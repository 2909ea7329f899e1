#include "Sections.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "EdgeClassification.hpp"
#include "PlanBoxes.hpp"
#include "RoofGeometry.hpp"
#include "RoofPlanes.hpp"

MySections wallSections = {0, nullptr};
MySections hatchSections = {0, nullptr};

namespace {

// Plan lengths below this give no direction and no ratio to divide by.
constexpr double MinPlanLength = RoofTol::Point2D;
// The third vertex of the side test turns away from the edge by at least this (radians).
constexpr double SideTurn = 0.01;
// The side test passes when the crossing lies this close (radians) to the fall direction.
constexpr double SideDirection = 0.2;
// Lines closer to parallel than this (sine of their angle) do not cross for the side test.
constexpr double SideParallelSine = 1e-3;

API_Coord Plan (const API_Coord3D& p) { return {p.x, p.y}; }

// Difference of two directions on the circle, in [0, pi].
double DirectionDifference (double a, double b)
{
    double diff = std::fmod (std::fabs (a - b), RoofTol::TwoPi);
    if (diff > RoofTol::Pi)
        diff = RoofTol::TwoPi - diff;
    return diff;
}

bool IsCandidate (short code)
{
    switch (code) {
        case EdgeCode_FreeLower:
        case EdgeCode_FreeUpper:
        case EdgeCode_FreeFallLine:
        case EdgeCode_FreeOblique:
        case EdgeCode_OpeningLower:
        case EdgeCode_OpeningUpper:
        case EdgeCode_OpeningInclined:
            return true;
        default:
            return false;
    }
}

// The edge lies on the section (the same stretch, or inside it).
bool LiesOnSection (int relation)
{
    return relation == SectIdentical || relation == SectReversed || relation == SectBInsideA ||
           relation == SectBInsideAOpp;
}

GS::UIndex NextVertex (const myRoof_T& plane, GS::UIndex j)
{
    return (j + 1) % plane.vertices.GetSize ();
}

// Inserts plan point p after vertex j of the plane. The new vertex takes height z
// (interpolated along the edge when z is NaN), its unfolded position from the
// edge's ends and the codes and ridge object of edge j. False (and nothing
// inserted) for an edge too short in plan to divide.
bool SplitEdge (unsigned int p, GS::UIndex j, API_Coord point, double z)
{
    myRoof_T& plane = roofs[p];
    const API_Coord3D a = plane.vertices[j];
    const API_Coord3D b = plane.vertices[NextVertex (plane, j)];
    const API_Coord a2 = Plan (a);
    const API_Coord b2 = Plan (b);
    const double length = DistCPtr (&a2, &b2);
    if (length < MinPlanLength)
        return false;
    const double t = DistCPtr (&a2, &point) / length;
    const double height = std::isnan (z) ? a.z + t * (b.z - a.z) : z;

    const GS::UIndex n = plane.vertices.GetSize ();
    const bool unfolded = plane.poly2D.GetSize () >= n;
    const API_Coord pa = unfolded ? plane.poly2D[j] : API_Coord {0.0, 0.0};
    const API_Coord pb = unfolded ? plane.poly2D[NextVertex (plane, j)] : API_Coord {0.0, 0.0};
    const short status = plane.status.GetSize () > j ? plane.status[j] : short (0);
    const short geom = plane.geomStatus.GetSize () > j ? plane.geomStatus[j] : short (0);
    const API_Guid object = plane.edgeObjects.GetSize () > j ? plane.edgeObjects[j] : APINULLGuid;

    InsertRoofPoint (p, j + 1);
    plane.vertices[j + 1] = API_Coord3D {point.x, point.y, height};
    if (unfolded)
        plane.poly2D[j + 1] = API_Coord {pa.x + t * (pb.x - pa.x), pa.y + t * (pb.y - pa.y)};
    plane.status[j + 1] = status;
    plane.geomStatus[j + 1] = geom;
    plane.edgeObjects[j + 1] = object;
    return true;
}

// Splits edge j at the given plan points (heights interpolated), each in its
// order along the edge: the farthest goes in first, every later one before it.
void SplitAtPoints (unsigned int p, GS::UIndex j, std::vector<API_Coord> points)
{
    const myRoof_T& plane = roofs[p];
    const API_Coord a = Plan (plane.vertices[j]);
    const API_Coord b = Plan (plane.vertices[NextVertex (plane, j)]);
    points.erase (std::remove_if (points.begin (), points.end (), [&] (const API_Coord& q) {
                      return EquPoint2D (q, a) || EquPoint2D (q, b);
                  }), points.end ());
    std::sort (points.begin (), points.end (), [&] (const API_Coord& l, const API_Coord& r) {
        return DistCPtr (&a, &l) > DistCPtr (&a, &r);
    });
    points.erase (std::unique (points.begin (), points.end (), [] (const API_Coord& l, const API_Coord& r) {
                      return EquPoint2D (l, r);
                  }), points.end ());
    for (const API_Coord& q : points)
        SplitEdge (p, j, q, std::nan (""));
}

// The section ends that lie inside the edge, by the sections' relation.
std::vector<API_Coord> EndsInsideEdge (int relation, const MySection& section)
{
    switch (relation) {
        case SectAInsideB:
        case SectAInsideBOpp:
            return {section.begin, section.end};
        case SectOverlapAThenB:
        case SectOverlapAEndsInB:
            return {section.end};
        case SectOverlapBThenA:
        case SectOverlapAStartsInB:
            return {section.begin};
        default:
            return {};
    }
}

int RelationToEdge (const MySection& section, const API_Coord3D& a, const API_Coord3D& b)
{
    const API_Coord a2 = Plan (a);
    const API_Coord b2 = Plan (b);
    return CompareSections (&section.begin, &section.end, &a2, &b2);
}

// Re-codes an edge that lies against a wall or along a fill.
void Recode (unsigned int p, GS::UIndex j, const MySection& section)
{
    short& code = roofs[p].status[j];
    switch (code) {
        case EdgeCode_FreeLower:
            code = EdgeCode_WallLower;
            break;
        case EdgeCode_FreeUpper:
            code = EdgeCode_WallUpper;
            break;
        case EdgeCode_OpeningLower:
            code = EdgeCode_OpeningWallLower;
            break;
        case EdgeCode_OpeningUpper:
            code = EdgeCode_OpeningWallUpper;
            break;
        case EdgeCode_FreeFallLine:
        case EdgeCode_FreeOblique:
            code = SectionSideTest (p, static_cast<unsigned int> (j), section) ? EdgeCode_WallSidePass
                                                                               : EdgeCode_WallSideFail;
            break;
        case EdgeCode_OpeningInclined:
            code = SectionSideTest (p, static_cast<unsigned int> (j), section) ? EdgeCode_OpeningWallSidePass
                                                                               : EdgeCode_OpeningWallSideFail;
            break;
        default:
            break;
    }
}

bool AtOrBelow (double z, double limit) { return z < limit || EqD (z, limit); }
bool AtOrAbove (double z, double limit) { return z > limit || EqD (z, limit); }
bool Within (double z, double bottom, double top) { return AtOrAbove (z, bottom) && AtOrBelow (z, top); }

// Plan point where edge a-b reaches height z.
API_Coord Crossing (const API_Coord3D& a, const API_Coord3D& b, double z)
{
    const double t = (z - a.z) / (b.z - a.z);
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

// The plan index of the sections of the pass that runs; null outside a pass.
struct SectionIndex {
    const MySections* list = nullptr;
    GSHandle          handle = nullptr;
    unsigned long     count = 0;
    PlanBoxIndex      index;
};
const SectionIndex* runningIndex = nullptr;

PlanBox SectionBox (const MySection& section)
{
    return EdgeBox (section.begin.x, section.begin.y, 0.0, section.end.x, section.end.y, 0.0);
}

// Sets up the index of a pass's sections and takes it down again on every path.
class IndexedPass {
public:
    explicit IndexedPass (const MySections& list) : own {&list, list.sections, list.count, PlanBoxIndex (Boxes (list))}
    {
        runningIndex = &own;
    }
    ~IndexedPass () { runningIndex = nullptr; }
    IndexedPass (const IndexedPass&) = delete;
    IndexedPass& operator= (const IndexedPass&) = delete;

private:
    static std::vector<PlanBox> Boxes (const MySections& list)
    {
        std::vector<PlanBox> boxes;
        for (unsigned long k = 0; k < list.count; ++k)
            boxes.push_back (SectionBox (SectionAt (list, k)));
        return boxes;
    }
    SectionIndex own;
};

// The sections of the list that may touch edge j of plane p, in list order: those
// whose plan box meets the edge's, or all of them outside an indexed pass. A split
// only shortens the edge, so the answer holds for all its pieces.
std::vector<unsigned long> SectionsNear (const MySections& list, unsigned int p, unsigned int j)
{
    std::vector<unsigned long> ks;
    const SectionIndex* idx = runningIndex;
    if (idx != nullptr && idx->list == &list && idx->handle == list.sections && idx->count == list.count) {
        const API_Coord3D a = roofs[p].vertices[j];
        const API_Coord3D b = roofs[p].vertices[NextVertex (roofs[p], j)];
        std::vector<size_t> ids;
        idx->index.Meeting (EdgeBox (a.x, a.y, a.z, b.x, b.y, b.z), &ids);
        ks.assign (ids.begin (), ids.end ());
        return ks;
    }
    for (unsigned long k = 0; k < list.count; ++k)
        ks.push_back (k);
    return ks;
}

using PassStep = void (*) (unsigned int, unsigned int);

// One step over every edge of every plane. Splits add edges after the edge split;
// they carry its code and are visited in turn. False when the pieces of one edge
// outgrow what `sections` sections can add to it: numbers the plan arithmetic
// cannot take (coordinates far beyond a building's extent) split without end.
bool RunStep (PassStep step, unsigned long sections, const char* pass)
{
    const unsigned long budget = MaxSplitsPerSection * sections;
    for (GS::UIndex p = 0; p < roofs.GetSize (); ++p) {
        GS::UIndex j = 0;
        while (j < roofs[p].vertices.GetSize ()) {
            const GS::UIndex before = roofs[p].vertices.GetSize ();
            GS::UIndex end = j + 1;     // the first vertex after edge j's pieces
            for (GS::UIndex k = j; k < end && k < roofs[p].vertices.GetSize (); ++k) {
                if (k < roofs[p].status.GetSize () && IsCandidate (roofs[p].status[k]))
                    step (p, k);
                const unsigned long added = roofs[p].vertices.GetSize () - before;
                if (added > budget) {
                    DBPrintf ("%s pass: edge %u of plane %u split more than %lu times\n", pass,
                              static_cast<unsigned> (j), static_cast<unsigned> (p), budget);
                    return false;
                }
                end = j + 1 + static_cast<GS::UIndex> (added);
            }
            j = end;
        }
    }
    return true;
}

unsigned long RunPass (PassStep find, PassStep status, const MySections& list, const char* pass)
{
    if (roofs.IsEmpty ())
        return 0;
    const IndexedPass indexed (list);
    const unsigned long sections = list.count;
    for (PassStep step : {find, status}) {
        if (!RunStep (step, sections, pass))
            return SectionPassAborted;
    }
    return roofs.GetSize ();
}

bool ValidEdge (unsigned int p, unsigned int j)
{
    return p < roofs.GetSize () && j < roofs[p].vertices.GetSize () && j < roofs[p].status.GetSize () &&
           roofs[p].vertices.GetSize () >= 2;
}

} // namespace

// ---------------------------------------------------------------- lists

void SectionConstruct (MySections* list)
{
    list->count = 0;
    list->sections = nullptr;
}

void SectionDestruct (MySections* list)
{
    if (list->sections != nullptr)
        BMKillHandle (&list->sections);
    list->count = 0;
    list->sections = nullptr;
}

GSErrCode SectionAppend (MySections* list, API_Coord begin, API_Coord end, double bottom, double top)
{
    const Int32 size = static_cast<Int32> ((list->count + 1) * sizeof (MySection));
    GSHandle grown = list->sections == nullptr ? BMAllocateHandle (size, ALLOCATE_CLEAR, 0)
                                               : BMReallocHandle (list->sections, size, 0, 0);
    if (grown == nullptr)
        return APIERR_MEMFULL;
    list->sections = grown;
    reinterpret_cast<MySection*> (*grown)[list->count] = MySection {begin, end, bottom, top};
    ++list->count;
    return NoError;
}

const MySection& SectionAt (const MySections& list, unsigned long k)
{
    return reinterpret_cast<const MySection*> (*list.sections)[k];
}

// ---------------------------------------------------------------- passes

unsigned long WallStatusAll ()
{
    return RunPass (WallFindJoint, WallStatusOne, wallSections, "Wall");
}

unsigned long HatchStatusAll ()
{
    return RunPass (HatchFindJoint, HatchStatusOne, hatchSections, "Fill");
}

void WallFindJoint (unsigned int p, unsigned int j)
{
    if (!ValidEdge (p, j))
        return;
    for (unsigned long k : SectionsNear (wallSections, p, j)) {
        const MySection& section = SectionAt (wallSections, k);
        const API_Coord3D a = roofs[p].vertices[j];
        const API_Coord3D b = roofs[p].vertices[NextVertex (roofs[p], j)];
        if (section.bottom > std::max (a.z, b.z) || std::min (a.z, b.z) > section.top)
            continue;
        SplitAtPoints (p, j, EndsInsideEdge (RelationToEdge (section, a, b), section));
    }
}

void HatchFindJoint (unsigned int p, unsigned int j)
{
    if (!ValidEdge (p, j))
        return;
    for (unsigned long k : SectionsNear (hatchSections, p, j)) {
        const MySection& section = SectionAt (hatchSections, k);
        const API_Coord3D a = roofs[p].vertices[j];
        const API_Coord3D b = roofs[p].vertices[NextVertex (roofs[p], j)];
        const int relation = RelationToEdge (section, a, b);
        if (!LiesOnSection (relation)) {
            SplitAtPoints (p, j, EndsInsideEdge (relation, section));
            continue;
        }
        short& code = roofs[p].status[j];
        if (code == EdgeCode_FreeLower || code == EdgeCode_FreeUpper || code == EdgeCode_OpeningLower ||
            code == EdgeCode_OpeningUpper)
            Recode (p, j, section);     // inclined edges wait for the side test of the status step
    }
}

void WallStatusOne (unsigned int p, unsigned int j)
{
    if (!ValidEdge (p, j))
        return;
    for (unsigned long k : SectionsNear (wallSections, p, j)) {
        const MySection& section = SectionAt (wallSections, k);
        const double zb = section.bottom;
        const double zt = section.top;
        const API_Coord3D a = roofs[p].vertices[j];
        const API_Coord3D b = roofs[p].vertices[NextVertex (roofs[p], j)];
        // An edge at or above the wall's top (or at or below its bottom) is not against it.
        if ((AtOrBelow (a.z, zb) && AtOrBelow (b.z, zb)) || (AtOrAbove (a.z, zt) && AtOrAbove (b.z, zt)))
            continue;
        if (!LiesOnSection (RelationToEdge (section, a, b)))
            continue;

        // Crossings of the wall's bottom and top, nearer to a first.
        std::vector<double> crossings;
        bool recode = false;
        if (Within (a.z, zb, zt)) {
            if (b.z > zt && !EqD (b.z, zt))
                crossings.push_back (zt);
            else if (b.z < zb && !EqD (b.z, zb))
                crossings.push_back (zb);
            recode = true;
        } else if (a.z < zb) {
            crossings.push_back (zb);
            if (b.z > zt && !EqD (b.z, zt))
                crossings.push_back (zt);
        } else {
            crossings.push_back (zt);
            if (b.z < zb && !EqD (b.z, zb))
                crossings.push_back (zb);
        }
        for (auto z = crossings.rbegin (); z != crossings.rend (); ++z) {
            const API_Coord3D from = roofs[p].vertices[j];
            const API_Coord3D to = roofs[p].vertices[NextVertex (roofs[p], j)];
            if (EqD (to.z, from.z))
                continue;
            SplitEdge (p, j, Crossing (from, to, *z), *z);
        }
        if (recode)
            Recode (p, j, section);
    }
}

void HatchStatusOne (unsigned int p, unsigned int j)
{
    if (!ValidEdge (p, j))
        return;
    for (unsigned long k : SectionsNear (hatchSections, p, j)) {
        const MySection& section = SectionAt (hatchSections, k);
        const API_Coord3D a = roofs[p].vertices[j];
        const API_Coord3D b = roofs[p].vertices[NextVertex (roofs[p], j)];
        if (LiesOnSection (RelationToEdge (section, a, b)))
            Recode (p, j, section);
    }
}

// ---------------------------------------------------------------- side test

bool SectionSideTest (unsigned int p, unsigned int j, const MySection& section)
{
    if (!ValidEdge (p, j))
        return false;
    const myRoof_T& plane = roofs[p];
    const GS::UIndex n = std::min (plane.vertices.GetSize (), plane.status.GetSize ());
    // Contours end at their closing vertices, which the classification marked;
    // split points never carry that code, however near they lie to a contour's start.
    auto closing = [&plane] (GS::UIndex v) { return plane.status[v] == EdgeCode_NoEdge; };
    if (closing (j) || j + 1 >= n)
        return false;

    // The edge's own contour: vertices start .. close - 1, close repeating start.
    GS::UIndex start = j;
    while (start > 0 && !closing (start - 1))
        --start;
    GS::UIndex close = j + 1;
    while (close < n && !closing (close))
        ++close;
    if (close >= n)
        return false;
    const GS::UIndex count = close - start;

    const API_Coord3D P = plane.vertices[j];
    const API_Coord3D Q = plane.vertices[j + 1];
    const API_Coord P2 = Plan (P);
    const API_Coord Q2 = Plan (Q);
    if (DistCPtr (&P2, &Q2) < MinPlanLength)
        return false;
    const double dirPQ = ComputeFiPtr (&P2, &Q2);

    // Third point: the first vertex after Q, once round the contour, where the
    // contour turns away from the edge's direction.
    const GS::UIndex qLocal = (j + 1 - start) % count;
    const GS::UIndex pLocal = j - start;
    bool found = false;
    API_Coord3D R {};
    double dirQR = 0.0;
    for (GS::UIndex m = 1; m < count && !found; ++m) {
        const GS::UIndex local = (qLocal + m) % count;
        if (local == pLocal)
            break;
        R = plane.vertices[start + local];
        const API_Coord R2 = Plan (R);
        if (DistCPtr (&Q2, &R2) < MinPlanLength)
            continue;
        dirQR = ComputeFiPtr (&Q2, &R2);
        found = DirectionDifference (dirQR, dirPQ) >= SideTurn;
    }
    if (!found)
        return false;

    double turn = dirPQ + RoofTol::Pi - dirQR;
    while (turn < 0.0)
        turn += RoofTol::TwoPi;
    while (turn > RoofTol::TwoPi)
        turn -= RoofTol::TwoPi;
    const API_Coord D = turn <= RoofTol::Pi ? Plan (R) : P2;

    API_Coord3D o = GetAPlane (P, Q, R).normal;
    if (o.z < 0.0)
        o = MulVector (o, -1.0);
    const double oLength = VectLength (o);
    if (oLength <= 0.0)
        return false;
    const API_Coord fall {o.x / oLength, o.y / oLength};
    const double fallLength = LenVector2D (fall);
    if (fallLength < SideParallelSine)
        return false;       // a flat plane falls nowhere

    const API_Coord along = SubVector2D (section.end, section.begin);
    const double alongLength = LenVector2D (along);
    if (alongLength < MinPlanLength)
        return false;
    const double denominator = MulvVectors2D (fall, along);
    if (std::fabs (denominator) < SideParallelSine * fallLength * alongLength)
        return false;       // the fall runs along the section: no crossing
    const double s = MulvVectors2D (SubVector2D (section.begin, D), along) / denominator;
    const API_Coord X = AddVector2D (D, MulVector2D (fall, s));
    if (DistCPtr (&D, &X) < MinPlanLength)
        return false;
    const API_Coord fallEnd = AddVector2D (D, fall);
    return DirectionDifference (ComputeFiPtr (&D, &fallEnd), ComputeFiPtr (&D, &X)) < SideDirection;
}
