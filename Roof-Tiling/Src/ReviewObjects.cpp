/*
 * Carries the planes' edge codes out into placed objects and brings the edited ones back. Placing
 * builds an object per joint group from the global `roofs` and notes in the global `dummies` where
 * each one stood. Confirming walks the project's objects, matches the review objects against those
 * records, writes changed codes into `roofs` and deletes each object as it goes. The records must
 * therefore survive from placing to confirming, and freeing them in between makes every review
 * object fail. The deleting functions go by the project's objects alone and leave the records as
 * they are.
 */
#include "ReviewObjects.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "Messages.hpp"
#include "ObjectPart.hpp"
#include "ResourceIds.hpp"
#include "ReviewCodes.hpp"
#include "ReviewEdges.hpp"
#include "ReviewedRoofs.hpp"
#include "RoofPlanes.hpp"
#include "TileObjects.hpp"
#include "Tolerances.hpp"
#include "generic/GenericHelpers.hpp"
#include "generic/Selection.hpp"
#include "generic/Story.hpp"
#include "libpart/LibraryManager.hpp"
#include "libpart/LibraryPart.hpp"
#include "libpart/MemoParams.hpp"

// `count` is the number of records filled, not the room in the handle: that is sized for all joint
// groups, and groups without edges fill none.
Dummies_T dummies = {0, nullptr};
bool dummy_veglegesites_folyamatban = false;

void FreeDummies ()
{
    // Placing calls this before its first allocation as well, so having no handle is a normal
    // case.
    if (dummies.records != nullptr)
        BMKillHandle (&dummies.records);
    dummies.records = nullptr;
    dummies.count = 0;
    ForgetReviewedRoofs ();
}

namespace {

// Items of MessagesStrListId.
constexpr short PlaceFailedItem = 9;
constexpr short PartMissingItem = 10;
constexpr short DefaultsFailedItem = 11;
constexpr short PlaceStoriesFailedItem = 12;
constexpr short LeftoverReviewObjectsItem = 23;
// Items of ErrorsStrListId.
constexpr short DeleteFailedItem = 3;
constexpr short ObjectUnreadableItem = 6;
constexpr short PartUnreadableItem = 7;
constexpr short MemoUnreadableItem = 8;
constexpr short ConfirmStoriesFailedItem = 13;
constexpr short NoMemoryItem = 17;

// Distance a review object may have moved and still be where it was placed.
constexpr double PlacementTolerance = 0.01;
// The x, y, z of an edge's start, then the x, y, z of its end.
constexpr int CoordColumns = 6;

// The story table, freed on every path.
class StoryTable {
public:
    // Zeroed so that `data` is null until Read fills it; LevelOf then counts no entries and gives
    // false.
    StoryTable () { std::memset (static_cast<void*> (&info), 0, sizeof info); }
    ~StoryTable () { BMKillHandle (reinterpret_cast<GSHandle*> (&info.data)); }
    // A copy would free the same handle a second time.
    StoryTable (const StoryTable&) = delete;
    StoryTable& operator= (const StoryTable&) = delete;

    GSErrCode Read () { return vemrox::Story::GetSettings (info); }

    // The level of the story of that index; false when the table does not hold it.
    bool LevelOf (short index, double& level) const
    {
        // The number of stories comes from the size of the handle, so the entry check below holds
        // for the memory really there.
        const Int32 count = info.data == nullptr ? 0
            : BMGetHandleSize (reinterpret_cast<GSConstHandle> (info.data)) / static_cast<Int32> (sizeof (API_StoryType));
        // Story indices can be negative: with firstStory -2, story 0 is entry 2.
        const Int32 entry = static_cast<Int32> (index) - info.firstStory;
        if (entry < 0 || entry >= count)
            return false;
        level = (*info.data)[entry].level;
        return true;
    }

    API_StoryInfo info;
};

DummyRecord* Records ()
{
    return dummies.records == nullptr ? nullptr : reinterpret_cast<DummyRecord*> (*dummies.records);
}

// Every review object of the project, or the host's code.
GSErrCode ListObjects (GS::Array<API_Guid>& objects)
{
    // The host lists objects of every library part here; the callers pick out the review objects
    // with KindOf.
    return ACAPI_Element_GetElemList (API_ElemType (API_ObjectID), &objects, APIFilt_None, APINULLGuid);
}

enum class PartKind { Review, Other, Missing };

// Whether the object is a review object; the host's code when its part cannot be read.
GSErrCode KindOf (const API_Element& element, PartKind& kind)
{
    API_LibPart part;
    std::memset (static_cast<void*> (&part), 0, sizeof part);
    part.index = element.object.libInd;
    const GSErrCode err = vemrox::LibraryManager::GetLibraryPart (part, false);
    // The host may allocate the location and leaves it to the caller. Freed before the error
    // checks so that every return path is covered; the memset keeps it null otherwise.
    delete part.location;
    // An object whose library part is not loaded is no error, only not a review object: one such
    // object elsewhere in the project must not stop confirming or deleting.
    if (err == APIERR_MISSINGDEF) {
        kind = PartKind::Missing;
        return NoError;
    }
    if (err != NoError)
        return err;
    kind = IsPartOf (part.ownUnID, dummy_guid_short) ? PartKind::Review : PartKind::Other;
    return NoError;
}

// ---------------------------------------------------------------- placing

// The review objects placed so far go again when placing fails.
void Abandon (const GS::Array<API_Guid>& placed)
{
    if (!placed.IsEmpty ())
        ACAPI_Element_Delete (placed);
    FreeDummies ();
}

// Fills one array row per edge, with coordinates relative to `low`, which becomes the object's
// position. False as soon as one parameter cannot be set; the object is not created yet at that
// point.
bool WriteParameters (API_ElementMemo& memo, int count, const std::vector<ReviewEdge>& edges, const API_Coord3D& low,
                      unsigned long group)
{
    std::vector<std::vector<double>> coords;
    GS::Array<int> codes;
    GS::Array<double> hotspots;
    for (const ReviewEdge& e : edges) {
        coords.push_back ({e.from.x - low.x, e.from.y - low.y, e.from.z - low.z, e.to.x - low.x, e.to.y - low.y, e.to.z - low.z});
        codes.Push (e.code);
        hotspots.Push (0.0);
    }
    using namespace vemrox::MP;
    // The codes are written twice: iEdgeStatus holds the value that may be edited, iApiStatus the
    // value as placed. ConfirmOne compares the two to find the edges that were changed.
    return SetIntegerParam (memo, "nEdge", count, static_cast<int> (edges.size ())) &&
           SetDoubleParamArray (memo, "edgeCoords", count, coords) &&
           SetIntegerParamArray (memo, "iEdgeStatus", count, codes) &&
           SetIntegerParamArray (memo, "iApiStatus", count, codes) &&
           SetDoubleParamArray (memo, "edgeHotspotsX", count, hotspots) &&
           SetDoubleParamArray (memo, "edgeHotspotsY", count, hotspots) &&
           SetDoubleParamArray (memo, "edgeHotspotsY2", count, hotspots) &&
           SetIntegerParam (memo, "dummyIndex", count, static_cast<int> (group));
}

// Places the review object of one group; false when it was reported.
bool PlaceOne (const std::vector<ReviewEdge>& edges, unsigned long group, short story, double storyLevel,
               GS::Array<API_Guid>& placed)
{
    // Needs at least one edge, which PlaceDummies ensures. Only the starts count: for starts (5,
    // 3, 4) and (2, 7, 4) `low` is (2, 3, 4), and the first edge is stored as starting at (3, 0,
    // 0).
    API_Coord3D low = edges.front ().from;
    for (const ReviewEdge& e : edges) {
        low.x = std::min (low.x, e.from.x);
        low.y = std::min (low.y, e.from.y);
        low.z = std::min (low.z, e.from.z);
    }

    API_LibPart part;
    std::memset (static_cast<void*> (&part), 0, sizeof part);
    part.typeID = APILib_ObjectID;
    std::strncpy (part.ownUnID, dummy_guid, sizeof part.ownUnID - 1);
    GSErrCode err = vemrox::LibraryManager::Search (part, false, false, false);
    if (err != NoError) {
        GiveMessage_Err (strres (MessagesStrListId, PartMissingItem), err, true);
        return false;
    }

    API_Element element;
    std::memset (static_cast<void*> (&element), 0, sizeof element);
    element.header.type = API_ElemType (API_ObjectID);
    ObjectPart::Memo memo;
    err = ACAPI_Element_GetDefaults (&element, &memo.memo);
    int partCount = 0;
    if (err == NoError) {
        // The defaults carry the parameters of whatever part the object tool is set to. They are
        // released and replaced by the review part's own, in which WriteParameters then looks for
        // its names.
        ACAPI_DisposeAddParHdl (&memo.memo.params);
        double a = 0.0, b = 0.0;
        err = vemrox::LibraryPart::GetParameters (part.index, a, b, partCount, memo.memo.params);
    }
    if (err != NoError) {
        GiveMessage_Err (strres (MessagesStrListId, DefaultsFailedItem), err, true);
        return false;
    }
    element.object.libInd = part.index;
    element.object.pos = {low.x, low.y};
    element.object.angle = 0.0;
    element.object.reflected = false;
    // With a lowest z of 7.2 on a story at 3.0 the level is 4.2; ConfirmOne adds the story's level
    // again.
    element.object.level = low.z - storyLevel;
    element.header.floorInd = story;
    element.header.layer = API_AttributeIndex (1);

    const int count = std::min (partCount, vemrox::MP::GetParamsCount (memo.memo.params));
    if (!WriteParameters (memo.memo, count, edges, low, group)) {
        GiveMessage_Err (strres (MessagesStrListId, PlaceFailedItem), APIERR_BADPARS, true);
        return false;
    }
    err = ACAPI_Element_Create (&element, &memo.memo);
    if (err != NoError) {
        GiveMessage_Err (strres (MessagesStrListId, PlaceFailedItem), err, true);
        return false;
    }
    placed.Push (element.header.guid);
    vemrox::BringToFront ({element.header.guid});

    // Recorded only once the object exists, so that its guid is known. The index stays within the
    // handle because each group gets here at most once and there is room for nDummyGroup records.
    DummyRecord& record = Records ()[dummies.count++];
    record.group = static_cast<Int64> (group);
    record.origin = {low.x, low.y};
    record.level = element.object.level;
    record.edgeCount = static_cast<Int64> (edges.size ());
    record.guid = element.header.guid;
    record.story = story;
    return true;
}

// ---------------------------------------------------------------- confirming

// The record this object still stands for; null when none does.
DummyRecord* RecordOf (const API_Element& element, Int64 group, Int64 edgeCount, std::vector<bool>& used)
{
    DummyRecord* records = Records ();
    const API_ObjectType& o = element.object;
    // The remainder drops full turns, so an angle of 2 pi counts as not turned, while half a turn
    // does not.
    const bool turned = std::fabs (std::remainder (o.angle, RoofTol::TwoPi)) > RoofTol::Real;
    if (records == nullptr || turned || o.reflected)
        return nullptr;
    for (Int64 r = 0; r < dummies.count; ++r) {
        DummyRecord& record = records[r];
        // A record already used is passed over, so a copy of a review object finds no record left
        // and fails the confirmation.
        if (used[static_cast<size_t> (r)] || record.group != group || record.edgeCount != edgeCount ||
            record.story != element.header.floorInd)
            continue;
        // The tolerance applies to the distance in space, not to each axis: 0.006 in x with 0.009
        // in y makes about 0.0108 and is too far.
        const double dx = o.pos.x - record.origin.x, dy = o.pos.y - record.origin.y, dz = o.level - record.level;
        if (std::sqrt (dx * dx + dy * dy + dz * dz) > PlacementTolerance)
            continue;
        used[static_cast<size_t> (r)] = true;
        return &record;
    }
    return nullptr;
}

// A whole number a record can hold, truncated; false for NaN or one out of range.
bool Truncated (double value, Int64& result)
{
    // The bound also keeps the cast below defined, since converting a double outside the integer's
    // range is not.
    if (!std::isfinite (value) || std::fabs (value) > 1e9)
        return false;
    result = static_cast<Int64> (value);
    return true;
}

// The edge's review code as the person left it: 0 when unchanged or out of range.
short ChangedCode (double now, double placed)
{
    Int64 a = 0, b = 0;
    // Compared after truncation, so 7.0 against 7.4 counts as unchanged. The upper bound is the
    // largest short, which makes the cast below exact.
    if (!Truncated (now, a) || !Truncated (placed, b) || a == b || a < 0 || a > 32767)
        return 0;
    return static_cast<short> (a);
}

// An edge shared by planes was collected only once, so a change has to reach every plane of the
// group that has it, in either direction. Each plane translates the code with its own geometry
// code: review code 7 can become 21 on one plane and 22 on its neighbour.
void WriteBack (Int64 group, const API_Coord3D& from, const API_Coord3D& to, short code)
{
    for (myRoof_T& plane : roofs) {
        if (static_cast<Int64> (plane.dummyGroup) != group)
            continue;
        ForEachRealEdge (plane, [&] (GS::USize i, const API_Coord3D& a, const API_Coord3D& b) {
            if (i < plane.status.GetSize () && SameEdge (from, to, a, b))
                plane.status[i] = FromDummyStatus (code, i < plane.geomStatus.GetSize () ? plane.geomStatus[i] : 0);
        });
    }
}

// Reads one review object back into the planes and deletes it; false fails the confirmation.
bool ConfirmOne (const API_Element& element, const StoryTable& stories, std::vector<bool>& used)
{
    const API_Guid guid = element.header.guid;
    ObjectPart::Memo memo;
    const GSErrCode err = ACAPI_Element_GetMemo (guid, &memo.memo, APIMemoMask_AddPars);
    if (err != NoError) {
        GiveMessage_Err (strres (ErrorsStrListId, MemoUnreadableItem), err, true);
        return false;
    }
    const int count = vemrox::MP::GetParamsCount (memo.memo.params);
    double index = 0.0, edges = 0.0;
    if (count <= 0 || !vemrox::MP::GetDoubleParam (memo.memo, "dummyIndex", count, index) ||
        !vemrox::MP::GetDoubleParam (memo.memo, "nEdge", count, edges))
        return false;
    Int64 group = 0, edgeCount = 0;
    // Joint groups count from 1 and a group without edges gets no object, so zero in either place
    // cannot come from PlaceOne.
    if (!Truncated (index, group) || !Truncated (edges, edgeCount) || group == 0 || edgeCount <= 0)
        return false;
    // A match also marks the record as used, so this may run only once per object.
    if (RecordOf (element, group, edgeCount, used) == nullptr)
        return false;
    double storyLevel = 0.0;
    if (!stories.LevelOf (element.header.floorInd, storyLevel))
        return false;

    const auto coords = ObjectPart::ReadNumberRows (memo.memo, "edgeCoords", count);
    const auto now = ObjectPart::ReadNumberRows (memo.memo, "iEdgeStatus", count);
    const auto placed = ObjectPart::ReadNumberRows (memo.memo, "iApiStatus", count);
    const size_t n = static_cast<size_t> (edgeCount);
    if (coords.size () < n || now.size () < n || placed.size () < n)
        return false;
    // The loop below reads columns 0 to 5 and the first code of each row. All rows are checked
    // before the first WriteBack, so an object with a malformed row changes no edge code.
    for (size_t e = 0; e < n; ++e)
        if (coords[e].size () != CoordColumns || now[e].empty () || placed[e].empty ())
            return false;

    const API_ObjectType& o = element.object;
    // Undoes the shift of PlaceOne: level 4.2 on a story at 3.0 gives 7.2, to which each stored z
    // is added. The home story's level is used, whichever story is active now.
    const double z0 = o.level + storyLevel;
    for (size_t e = 0; e < n; ++e) {
        const short code = ChangedCode (now[e][0], placed[e][0]);
        if (code <= 0)
            continue;
        const std::vector<double>& c = coords[e];
        const API_Coord3D from = {c[0] + o.pos.x, c[1] + o.pos.y, c[2] + z0};
        const API_Coord3D to = {c[3] + o.pos.x, c[4] + o.pos.y, c[5] + z0};
        WriteBack (group, from, to, code);
    }
    return ACAPI_Element_Delete ({guid}) == NoError;
}

} // namespace

bool PlaceDummies ()
{
    StoryTable stories;
    GSErrCode err = stories.Read ();
    double storyLevel = 0.0;
    // A missing active story is turned into an error code so that it shares the report below.
    if (err == NoError && !stories.LevelOf (stories.info.actStory, storyLevel))
        err = APIERR_BADINDEX;
    if (err != NoError) {
        GiveMessage_Err (strres (MessagesStrListId, PlaceStoriesFailedItem), err, true);
        return false;
    }
    const short story = stories.info.actStory;

    // Has to come before the allocation, as it would free the new handle too. It follows the story
    // check, so a failure there leaves the earlier records in place.
    FreeDummies ();
    const Int64 room = static_cast<Int64> (nDummyGroup) * static_cast<Int64> (sizeof (DummyRecord));
    // The handle's size is an Int32, so larger needs are refused before the cast. With no joint
    // group nothing is allocated, and the loop below does not run either.
    if (room > 0x7fffffff || (room > 0 && (dummies.records = BMAllocateHandle (static_cast<Int32> (room), ALLOCATE_CLEAR, 0)) == nullptr)) {
        GiveMessage (strres (ErrorsStrListId, NoMemoryItem), true);
        return false;
    }

    GS::Array<API_Guid> placed;
    std::vector<std::vector<GS::UIndex>> groupPlanes;
    try {
        groupPlanes = PlanesByReviewGroup (roofs, nDummyGroup);
    } catch (const std::bad_alloc&) {
        GiveMessage (strres (ErrorsStrListId, NoMemoryItem), true);
        // Nothing is placed yet, so this only frees the records.
        Abandon (placed);
        return false;
    }
    // Group numbers index `groupPlanes` directly, which is why it has an unused entry 0.
    for (unsigned long group = 1; group <= nDummyGroup; ++group) {
        std::vector<ReviewEdge> edges;
        try {
            edges = CollectReviewEdges (roofs, groupPlanes[group]);
        } catch (const std::bad_alloc&) {
            GiveMessage (strres (ErrorsStrListId, NoMemoryItem), true);
            Abandon (placed);
            return false;
        }
        // PlaceOne takes the first edge without checking, so empty groups must stop here.
        if (edges.empty ())
            continue;
        if (!PlaceOne (edges, group, story, storyLevel, placed)) {
            Abandon (placed);
            return false;
        }
    }

    if (!placed.IsEmpty ()) {
        GS::Array<API_Neig> neigs;
        for (const API_Guid& guid : placed) {
            API_Neig neig (guid);
            neig.neigID = APINeig_Symb;
            neigs.Push (neig);
        }
        vemrox::Selection::Select (neigs, true);
    }
    return true;
}

// Stops at the first object that fails. The records are still there afterwards, whatever the
// result; freeing them is left to the caller.
bool FinalizeDummies ()
{
    StoryTable stories;
    GSErrCode err = stories.Read ();
    if (err != NoError) {
        GiveMessage_Err (strres (ErrorsStrListId, ConfirmStoriesFailedItem), err, true);
        return false;
    }
    GS::Array<API_Guid> objects;
    if (ListObjects (objects) != NoError || objects.IsEmpty ())
        return false;

    // Without records, a review object matches none (and fails); no review object at all
    // is a review of nothing, confirmed.
    std::vector<bool> used (static_cast<size_t> (std::max<Int64> (dummies.count, 0)), false);
    Int64 processed = 0;
    for (const API_Guid& guid : objects) {
        API_Element element;
        std::memset (static_cast<void*> (&element), 0, sizeof element);
        element.header.guid = guid;
        err = ACAPI_Element_Get (&element, 0);
        if (err != NoError) {
            GiveMessage_Err (strres (ErrorsStrListId, ObjectUnreadableItem), err, true);
            return false;
        }
        PartKind kind = PartKind::Other;
        err = KindOf (element, kind);
        if (err != NoError) {
            GiveMessage_Err (strres (ErrorsStrListId, PartUnreadableItem), err, true);
            return false;
        }
        if (kind != PartKind::Review)
            continue;
        if (!ConfirmOne (element, stories, used))
            return false;
        ++processed;
    }
    // Every confirmed object used up a record of its own, so equal counts mean that no record is
    // left over. With three records and one review object deleted by hand, two are processed and
    // the result is false.
    return processed == dummies.count;
}

namespace {

// Deletes every review object of the project and counts them; false, reported, as
// DeleteDummies.
bool DeleteReviewObjects (GS::USize& deleted)
{
    deleted = 0;
    GS::Array<API_Guid> objects;
    if (ListObjects (objects) != NoError || objects.IsEmpty ())
        return true;
    GS::Array<API_Guid> review;
    try {
        // Reserves for the case that every object is a review object, so that running out of
        // memory shows before anything is deleted.
        review.Std ().reserve (objects.GetSize ());
    } catch (const std::bad_alloc&) {
        GiveMessage (strres (ErrorsStrListId, NoMemoryItem), true);
        return false;
    }
    for (const API_Guid& guid : objects) {
        API_Element element;
        std::memset (static_cast<void*> (&element), 0, sizeof element);
        element.header.guid = guid;
        GSErrCode err = ACAPI_Element_Get (&element, 0);
        if (err != NoError) {
            GiveMessage_Err (strres (ErrorsStrListId, ObjectUnreadableItem), err, true);
            return false;
        }
        PartKind kind = PartKind::Other;
        err = KindOf (element, kind);
        if (err != NoError) {
            GiveMessage_Err (strres (ErrorsStrListId, PartUnreadableItem), err, true);
            return false;
        }
        // Only collected here and deleted together after the loop: an object that cannot be read
        // ends the function with all review objects still in place.
        if (kind == PartKind::Review)
            review.Push (guid);
    }
    if (review.IsEmpty ())
        return true;
    const GSErrCode err = ACAPI_Element_Delete (review);
    if (err != NoError) {
        GiveMessage_Err (strres (ErrorsStrListId, DeleteFailedItem), err, true);
        return false;
    }
    // Set only after the deletion succeeded; until then the caller sees 0.
    deleted = review.GetSize ();
    return true;
}

} // namespace

// The count is of no interest here. `dummies` keeps its records, so a caller that is done with the
// review has to free them separately.
bool DeleteDummies ()
{
    GS::USize deleted = 0;
    return DeleteReviewObjects (deleted);
}

bool DeleteLeftoverDummies ()
{
    GS::USize deleted = 0;
    if (!DeleteReviewObjects (deleted))
        return false;
    // Stays silent in the usual case that nothing was left over.
    if (deleted > 0)
        GiveMessage (strres (MessagesStrListId, LeftoverReviewObjectsItem), false);
    return true;
}
