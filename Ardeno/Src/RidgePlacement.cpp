/*
 * Places one library object along a ridge, hip or free edge of a roof plane. The edge is ordered
 * from its lower to its higher end, and each end gets a code from the edges of all planes that
 * meet there. Position, direction, length and slope are then derived from the two ends, and the
 * codes go into the object's parameters with the dialog's settings. The new object is linked to
 * its roof and recorded in the planes' edge objects, which is also what stops a second placement
 * on the same edge.
 */
#include "RidgePlacement.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Messages.hpp"
#include "PlaneVertexIndex.hpp"
#include "ResourceIds.hpp"
#include "RoofGeometry.hpp"
#include "RoofLinks.hpp"
#include "SettingsRecords.hpp"
#include "TileObjects.hpp"
#include "TilePlacement.hpp"
#include "Tolerances.hpp"
#include "generic/GenericHelpers.hpp"
#include "generic/Linking.hpp"
#include "libpart/LibraryManager.hpp"
#include "libpart/LibraryPart.hpp"
#include "libpart/MemoParams.hpp"
#include "utils/Utf8Text.hpp"

namespace {

namespace MP = vemrox::MP;

// Items of ErrorsStrListId.
constexpr short PartNotFoundItem = 27;
constexpr short DefaultsUnreadableItem = 28;
constexpr short RidgePlaceFailedItem = 29;
// Items of MessagesStrListId.
constexpr short RidgeIdItem = 17;

constexpr short FreeEdgeCode = 12;
constexpr short RidgeCode = 31;
constexpr short HipCode = 41;

// Plan lengths and rises below this count as none in the angle functions, which would otherwise
// divide by zero.
constexpr double NoLength = 1e-5;
constexpr double DegreesPerRadian = 57.29577951308232;
// The difference must stay below this: a target of 135 accepts angles between 125 and 145, both
// excluded.
constexpr double AngleSlack = 10.0;   // degrees
constexpr unsigned int ScriptFlags = 0x10000000;

bool IsRidgeType (short code)
{
    return code == FreeEdgeCode || code == RidgeCode || code == HipCode;
}

// An edge without a status entry counts as 0, which is no ridge type, so it is neither placed nor
// taken for a neighbour.
short EdgeCode (const myRoof_T& plane, unsigned long e)
{
    return e < plane.status.GetSize () ? plane.status[e] : 0;
}

// The direction does not matter, since two planes may run along a shared edge in opposite
// directions.
bool SameEdge (const API_Coord3D& a0, const API_Coord3D& a1, const API_Coord3D& b0, const API_Coord3D& b1)
{
    return (EquPoint (a0, b0) && EquPoint (a1, b1)) || (EquPoint (a0, b1) && EquPoint (a1, b0));
}

// An edge of some plane that has one end at the ridge end in question.
struct MeetingEdge {
    API_Coord3D near;
    API_Coord3D far;
    short code;
};

// Every edge (of every plane, edges 0 to n - 2) other than the ridge's own one end of
// which is `end`; an edge shared by several planes is listed once per plane.
std::vector<MeetingEdge> EdgesMeeting (const GS::Array<myRoof_T>& planes, const API_Coord3D& p0, const API_Coord3D& p1,
                                       const API_Coord3D& end)
{
    std::vector<MeetingEdge> edges;
    std::vector<size_t> nearby;
    // This only narrows the planes to look at; the point comparisons below decide.
    PlanesNearPoint (planes, end, &nearby);
    for (size_t i : nearby) {
        const myRoof_T& plane = planes[static_cast<GS::UIndex> (i)];
        const GS::USize n = plane.vertices.GetSize ();
        for (GS::USize j = 0; j + 1 < n; ++j) {
            // Consecutive vertices only: no edge is formed from the last vertex back to the first.
            const API_Coord3D a = plane.vertices[j];
            const API_Coord3D b = plane.vertices[j + 1];
            if (SameEdge (a, b, p0, p1))
                continue;
            // The meeting end is stored as near whichever way the edge runs, so far gives the
            // direction away from it. An edge with both ends here is listed once.
            if (EquPoint (a, end))
                edges.push_back ({a, b, EdgeCode (plane, j)});
            else if (EquPoint (b, end))
                edges.push_back ({b, a, EdgeCode (plane, j)});
        }
    }
    return edges;
}

// u and v are points, not directions, and heights are ignored: the angle is the one seen from
// above.
double PlanAngleDegrees (const API_Coord3D& from, const API_Coord3D& u, const API_Coord3D& v)
{
    return VectAngle (RV_Vector3D (u.x - from.x, u.y - from.y, 0.0), RV_Vector3D (v.x - from.x, v.y - from.y, 0.0)) *
           DegreesPerRadian;
}

bool Near (double degrees, double target)
{
    return std::fabs (degrees - target) < AngleSlack;
}

// Two hips meet the end of a horizontal ridge, each seen from both of its planes, none
// rising above the end, square to each other and at about 135 degrees to the ridge.
bool IsRegularHipEnd (const std::vector<MeetingEdge>& edges, const API_Coord3D& end, const API_Coord3D& away)
{
    // seen counts every listing and distinct counts each edge once, so two hips shared by two
    // planes each give 4 and 2.
    int seen = 0;
    std::vector<MeetingEdge> distinct;
    for (const MeetingEdge& edge : edges) {
        if (edge.code != RidgeCode && edge.code != HipCode)
            continue;
        // Edges with the ridge code are counted here like hips; all others, free edges included,
        // were skipped.
        ++seen;
        bool known = false;
        for (const MeetingEdge& d : distinct)
            known = known || SameEdge (d.near, d.far, edge.near, edge.far);
        if (!known)
            distinct.push_back (edge);
    }
    if (seen != 4 || distinct.size () != 2)
        return false;
    // The near point may lie slightly above the end within the point tolerance, so only a higher
    // point that is not the end itself rules the shape out.
    for (const MeetingEdge& d : distinct)
        for (const API_Coord3D& q : {d.near, d.far})
            if (q.z > end.z && !EquPoint (q, end))
                return false;
    // With the end at (0, 0) and the ridge running towards (1, 0), hips to (-1, 1) and (-1, -1)
    // are 90 degrees apart and 135 degrees from the ridge each.
    const API_Coord3D& a = distinct[0].far;
    const API_Coord3D& b = distinct[1].far;
    return Near (PlanAngleDegrees (end, a, b), 90.0) && Near (PlanAngleDegrees (end, a, away), 135.0) &&
           Near (PlanAngleDegrees (end, away, b), 135.0);
}

// Picks the code of one end. Here away is a direction in plan, while IsRegularHipEnd expects a
// point under that name.
short EndCode (const GS::Array<myRoof_T>& planes, short code, const API_Coord3D& p0, const API_Coord3D& p1,
               const API_Coord3D& end, const API_Coord3D& away, bool lower)
{
    const std::vector<MeetingEdge> edges = EdgesMeeting (planes, p0, p1, end);
    // For free edges and hips, any ridge-type neighbour makes the end plain. Without one, only the
    // lower end gets a code of its own.
    if (code == FreeEdgeCode || code == HipCode) {
        for (const MeetingEdge& edge : edges)
            if (IsRidgeType (edge.code))
                return PlainRidgeEnd;
        return lower ? FreeLowerEnd : PlainRidgeEnd;
    }
    // Free edges do not count as met here, so a ridge that touches nothing but free edges still
    // has a free end.
    bool met = false;
    for (const MeetingEdge& edge : edges)
        met = met || edge.code == RidgeCode || edge.code == HipCode;
    if (!met)
        return FreeRidgeEnd;
    // The ridge's direction away from this end, laid at the end.
    API_Coord3D ahead = end;
    ahead.x += away.x;
    ahead.y += away.y;
    return IsRegularHipEnd (edges, end, ahead) ? RegularHipEnd : PlainRidgeEnd;
}

double PlanDirection (double dx, double dy, double planLength)
{
    // Also covers a vertical edge, whose plan length of 0 would be the divisor below.
    if (std::fabs (dx) < NoLength && std::fabs (dy) < NoLength)
        return 0.0;
    const double ux = dx / planLength;
    // Rounding can push the quotient just past 1, where asin gives no number.
    const double uy = std::max (-1.0, std::min (1.0, dy / planLength));
    // asin covers only the right half, so the left half is mirrored. The result runs from -pi/2 to
    // 3/2 pi: dx = -1, dy = 1 gives pi - 0.785 = 2.356, which is 135 degrees.
    return ux >= 0.0 ? std::asin (uy) : M_PI - std::asin (uy);
}

double SlopeAngle (double planLength, double dz)
{
    if (planLength < NoLength && std::fabs (dz) < NoLength)
        return 0.0;
    // A plan length of 3 and a rise of 4 give asin (4 / 5) = 0.927 rad. A vertical edge gives
    // pi/2.
    return std::asin (dz / std::sqrt (planLength * planLength + dz * dz));
}

void LinkBothWays (const API_Guid& roof, const API_Guid& object, LinkFlag kind)
{
    vemrox::Linking::Link (roof, object, kind);
    vemrox::Linking::Link (object, roof, kind);
}

} // namespace

void RidgeEndPoints (const myRoof_T& plane, unsigned long e, API_Coord3D& lower, API_Coord3D& higher)
{
    const API_Coord3D p0 = plane.vertices[e];
    const API_Coord3D p1 = plane.vertices[e + 1];
    // At equal heights the edge keeps its own direction, with its first vertex as lower. e + 1
    // must be a valid vertex, which the callers in this file check first.
    lower = p1.z < p0.z ? p1 : p0;
    higher = p1.z < p0.z ? p0 : p1;
}

RidgeEnds RidgeEndCodes (const GS::Array<myRoof_T>& planes, unsigned long p, unsigned long e)
{
    RidgeEnds ends;
    // An index out of range, like an edge of another type, returns the codes a new RidgeEnds
    // starts with.
    if (p >= planes.GetSize () || e + 1 >= planes[p].vertices.GetSize ())
        return ends;
    const myRoof_T& plane = planes[p];
    const short code = EdgeCode (plane, e);
    if (!IsRidgeType (code))
        return ends;
    API_Coord3D low, high;
    RidgeEndPoints (plane, e, low, high);
    // Each end is given the direction that leads from it along the edge, so the higher end gets
    // the reversed one.
    const API_Coord3D up = {high.x - low.x, high.y - low.y, 0.0};
    const API_Coord3D down = {-up.x, -up.y, 0.0};
    const API_Coord3D p0 = plane.vertices[e], p1 = plane.vertices[e + 1];
    ends.lower = EndCode (planes, code, p0, p1, low, up, true);
    ends.higher = EndCode (planes, code, p0, p1, high, down, false);
    return ends;
}

// Does nothing when placement was stopped, an index is out of range, the edge is of another type
// or it already has an object. The planes are changed only after the object was created, so a
// failure leaves them as they were and the edge can be tried again.
void RoofPlaceRidge (GS::Array<myRoof_T>& planes, unsigned long p, unsigned long e, double levelBase)
{
    if (p >= planes.GetSize () || PlacementStopped ())
        return;
    {
        const myRoof_T& plane = planes[p];
        if (e + 1 >= plane.vertices.GetSize () || e >= plane.edgeObjects.GetSize ())
            return;
        if (plane.edgeObjects[e] != APINULLGuid || !IsRidgeType (EdgeCode (plane, e)))
            return;
    }
    const short code = EdgeCode (planes[p], e);
    API_Coord3D low, high;
    RidgeEndPoints (planes[p], e, low, high);
    const double dx = high.x - low.x, dy = high.y - low.y, dz = high.z - low.z;
    const double planLength = std::sqrt (dx * dx + dy * dy);
    // Worked out before anything is allocated; it only reads the planes.
    const RidgeEnds ends = RidgeEndCodes (planes, p, e);

    API_LibPart part;
    std::memset (static_cast<void*> (&part), 0, sizeof part);
    part.typeID = APILib_ObjectID;
    std::snprintf (part.ownUnID, sizeof part.ownUnID, "%s", ridge_guid);
    GSErrCode err = vemrox::LibraryManager::Search (part, false, false, false);
    if (err != NoError) {
        GiveMessage_Err (strres (ErrorsStrListId, PartNotFoundItem), err, true);
        return;
    }

    API_Element element;
    std::memset (static_cast<void*> (&element), 0, sizeof element);
    element.header.type = API_ElemType (API_ObjectID);
    API_ElementMemo memo;
    std::memset (static_cast<void*> (&memo), 0, sizeof memo);
    err = ACAPI_Element_GetDefaults (&element, &memo);
    if (err != NoError) {
        ACAPI_DisposeElemMemoHdls (&memo);
        GiveMessage_Err (strres (ErrorsStrListId, DefaultsUnreadableItem), err, true);
        return;
    }
    // These parameters belong to the default object. They are released before the handle is filled
    // with the ridge part's own, or they would leak.
    ACAPI_DisposeAddParHdl (&memo.params);
    double a = 0.0, b = 0.0;
    int count = 0;
    err = vemrox::LibraryPart::GetParameters (part.index, a, b, count, memo.params);
    if (err != NoError) {
        ACAPI_DisposeElemMemoHdls (&memo);
        GiveMessage_Err (strres (ErrorsStrListId, DefaultsUnreadableItem), err, true);
        return;
    }
    // The smaller count is used, so the setters below are not told of more entries than the handle
    // holds.
    count = std::min (count, MP::GetParamsCount (memo.params));

    element.object.libInd = part.index;
    element.object.angle = PlanDirection (dx, dy, planLength);
    // The lower end is the origin because the direction and the slope are measured from there.
    element.object.pos = {low.x, low.y};
    // Height above the given base: a low end at 5.5 over a base of 3.0 gives 2.5.
    element.object.level = low.z - levelBase;
    // The length seen from above, not the sloping one.
    element.object.xRatio = planLength;
    // The object's sizes are the ridge's own, not the part's: "A" follows xRatio.
    element.object.useXYFixSize = true;
    if (memo.elemInfoString == nullptr)
        memo.elemInfoString = new GS::UniString (vemrox::FromUTF8 (strres (MessagesStrListId, RidgeIdItem)));
    else
        *memo.elemInfoString = vemrox::FromUTF8 (strres (MessagesStrListId, RidgeIdItem));

    // Never negative here, because dz is taken from the lower to the higher end.
    MP::SetDoubleParam (memo, "alpha", count, SlopeAngle (planLength, dz));
    MP::SetStringParam (memo, "gcstyp", count, dlgres.ridgeTypeCode);
    MP::SetStringParam (memo, "fam", count, dlgres.familyCode);
    MP::SetStringParam (memo, "gcolor", count, dlgres.ridgeColor);
    MP::SetDoubleParam (memo, "ratart", count, dlgres.ratart);
    MP::SetDoubleParam (memo, "stat1", count, static_cast<double> (ends.lower));
    MP::SetDoubleParam (memo, "stat2", count, static_cast<double> (ends.higher));
    MP::SetDoubleParam (memo, "pen1", count, static_cast<double> (dlgres.pen));
    // The rise belongs with xRatio and "alpha": all three describe the same triangle and have to
    // change together.
    MP::SetDoubleParam (memo, "ZZYZX", count, dz);
    MP::SetStringParam (memo, "typ", count, dlgres.bondCode);
    MP::SetStringParam (memo, "tond_tile3d", count, dlgres.tile3dCode);
    MP::SetStringParam (memo, "coating", count, dlgres.surface);

    element.header.layer = API_AttributeIndex (dlgres.layer);
    element.header.floorInd = initial_actStory;
    err = ACAPI_Element_Create (&element, &memo);
    if (err != NoError) {
        // The memo still owns its handles after a refused creation, so this path releases them
        // like the others. The general message is left out when the layer check has dealt with the
        // error.
        ACAPI_DisposeElemMemoHdls (&memo);
        if (!StopOnLayerRefusal (err, dlgres.layer))
            GiveMessage_Err (strres (ErrorsStrListId, RidgePlaceFailedItem), err, true);
        return;
    }
    // Creation wrote the new element's guid into the header.
    const API_Guid ridge = element.header.guid;
    const API_Guid roof = planes[p].roofGuid;
    ACAPI_Element_AttachObserver (roof);
    ACAPI_Element_AttachObserver (ridge);
    LinkBothWays (roof, ridge, RidgeObjectLink);

    planes[p].edgeObjects[e] = ridge;
    // A shared edge's object is recorded by every plane holding it, so none places a
    // second one. No further link marks it shared: a second link between the same two
    // elements is refused, and one replacing the kind would hide the ridge from the re-fit.
    if (code >= RidgeCode) {
        // Only ridges and hips get here. A free edge has the smaller code 12 and is recorded in
        // its own plane alone.
        std::vector<size_t> nearby;
        // Searching around one end is enough, since a plane that holds the edge has both of its
        // ends.
        PlanesNearPoint (planes, low, &nearby);
        for (size_t i : nearby) {
            if (i == p)
                continue;
            myRoof_T& other = planes[static_cast<GS::UIndex> (i)];
            const GS::USize n = other.vertices.GetSize ();
            // The second bound is needed because a plane may have fewer object entries than edges.
            for (GS::USize j = 0; j + 1 < n && j < other.edgeObjects.GetSize (); ++j)
                if (SameEdge (low, high, other.vertices[j], other.vertices[j + 1]))
                    other.edgeObjects[j] = ridge;
        }
    }

    // Released on success too: the created element does not take over the memo.
    ACAPI_DisposeElemMemoHdls (&memo);
    API_Elem_Head head;
    std::memset (static_cast<void*> (&head), 0, sizeof head);
    head.guid = ridge;
    // Comes last, when the links and the planes' records are already in place.
    vemrox::RunParameterScript (head, ScriptFlags);
}
