/*
 * Places the tile object of a roof plane and the ridge objects of its edges, and offers a debug
 * entry that runs a tiling on the selection. ArdenoDebug_StartTilingRun fills the global
 * tilingRunSettings, puts its address and StandInPlaceOne into the callback record and starts
 * RoofTiling with it. The settings must therefore be filled before the run and left alone until
 * its last callback. StandInPlaceOne also advances the shared globalIndex and, while ridges are
 * placed, borrows the layer and story globals that RoofPlaceRidge works with.
 */
#include "TilingStandIn.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Ardeno.hpp"
#include "Messages.hpp"
#include "ObjectPart.hpp"
#include "ResourceIds.hpp"
#include "RidgePlacement.hpp"
#include "ReviewObjects.hpp"
#include "RoofLinks.hpp"
#include "SettingsRecords.hpp"
#include "TileObjects.hpp"
#include "generic/Grouping.hpp"
#include "generic/Linking.hpp"
#include "generic/Story.hpp"
#include "libpart/MemoParams.hpp"

// The callback record points here instead of holding a copy, so this object has to outlive every
// run; a change during a run would affect the planes still to be placed.
TilingRunSettings tilingRunSettings;

namespace {

namespace MP = vemrox::MP;

// Items of ErrorsStrListId.
constexpr short LibraryLoadFailedItem = 9;
constexpr short SuspensionFailedItem = 18;
constexpr short TilePlaceFailedItem = 30;
// Items of MessagesStrListId.
constexpr short StoryUnreadableItem = 15;
constexpr short ReviewPendingItem = 39;

// Written for a vertex that has no entry in the plane's status array.
constexpr short ClosingCode = -1;
// Status 13 goes into the object as 12, so the two cannot be told apart when the object's "stat"
// is read.
constexpr short WrittenAsRidgeCode = 13;
constexpr short FreeRidgeCode = 12;

// What the placement writes itself; an earlier tile's values of these are not taken over.
const char* const placementParams[] = {"alpha", "num", "nodes", "stat", "surf", "num_acc", "acces", "cod_acc", "mat_acc"};

bool IsPlacementParam (const char* name)
{
    for (const char* p : placementParams)
        if (std::strcmp (p, name) == 0)
            return true;
    return false;
}

// Gives the new memo's parameters the values of the earlier tile's parameters of the same
// name, but for those the placement writes. The values change hands: the copy frees the
// records they replaced.
void TakeEarlierParameters (API_ElementMemo& memo, int count, const API_ElementMemo& earlier, int earlierCount)
{
    // Swapping with a copy leaves the earlier object's memo intact for its own owner to release.
    // If the copy fails, the new tile simply keeps the part's defaults.
    API_AddParType** copy = nullptr;
    if (MP::CopyParams (earlier.params, copy) != NoError || copy == nullptr)
        return;
    // Each loop is limited by the smaller of the count passed in and the count the handle reports,
    // so neither handle is indexed past its end.
    const int copied = std::min (earlierCount, MP::GetParamsCount (copy));
    const int own = std::min (count, MP::GetParamsCount (memo.params));
    for (int i = 0; i < own; ++i) {
        API_AddParType& param = (*memo.params)[i];
        if (IsPlacementParam (param.name))
            continue;
        for (int k = 0; k < copied; ++k) {
            API_AddParType& old = (*copy)[k];
            // A parameter of the same name but another type, or one that is an array on one side
            // and a single value on the other, is no match; the new part's default stays.
            if (std::strcmp (old.name, param.name) != 0 || old.typeID != param.typeID || old.typeMod != param.typeMod)
                continue;
            // The whole record changes places, array handle included, so each handle keeps exactly
            // one owner and is freed once.
            std::swap (param, old);
            break;
        }
    }
    ACAPI_DisposeAddParHdl (&copy);
}

// Writes the plane's outline as n rows of x and y in "nodes" and n rows of one code in "stat", row
// i of both belonging to vertex i. "num" must agree with the row count.
void WritePlaneParameters (API_ElementMemo& memo, int count, const myRoof_T& plane)
{
    const GS::USize n = plane.vertices.GetSize ();
    // A turned plane has both coordinates negated, a half turn about its origin: (3, 2) is written
    // as (-3, -2).
    const double sign = plane.turned ? -1.0 : 1.0;
    std::vector<std::vector<double>> nodes, codes;
    for (GS::USize i = 0; i < n; ++i) {
        // Rows are counted by vertices, so a missing 2D point becomes (0, 0) instead of shifting
        // the rows after it.
        const API_Coord p = i < plane.poly2D.GetSize () ? plane.poly2D[i] : API_Coord {0.0, 0.0};
        nodes.push_back ({p.x * sign, p.y * sign});
        const short code = i < plane.status.GetSize () ? plane.status[i] : ClosingCode;
        codes.push_back ({static_cast<double> (code == WrittenAsRidgeCode ? FreeRidgeCode : code)});
    }
    MP::SetDoubleParam (memo, "alpha", count, plane.slope);
    MP::SetDoubleParam (memo, "num", count, static_cast<double> (n));
    // With no vertices "num" is 0 and the two arrays keep their previous contents.
    if (n > 0) {
        MP::SetDoubleParamArray (memo, "nodes", count, nodes);
        MP::SetDoubleParamArray (memo, "stat", count, codes);
    }
    MP::SetDoubleParam (memo, "surf", count, plane.netArea);
}

void Observe (const API_Guid& guid)
{
    ACAPI_Element_AttachObserver (guid);
}

void LinkBothWays (const API_Guid& roof, const API_Guid& object, LinkFlag kind)
{
    vemrox::Linking::Link (roof, object, kind);
    vemrox::Linking::Link (object, roof, kind);
}

// Ridge objects of the plane's edges. Until the tile page hands over its settings the
// run's layer and story stand in for the page's; the other settings stay as loaded.
void PlaceRidges (const TilingRunSettings& settings, GS::Array<myRoof_T>& planes, unsigned long p)
{
    // RoofPlaceRidge has no parameter for layer or story, so the globals are set around the calls
    // and put back afterwards; otherwise the run's values would stay in the page's settings.
    const int layer = dlgres.layer;
    const short story = initial_actStory;
    dlgres.layer = settings.layer;
    initial_actStory = settings.story;
    const GS::USize n = planes[p].vertices.GetSize ();
    // The last vertex starts no edge: 5 vertices give e = 0 to 3. Written as e + 1 < n because n -
    // 1 would wrap around for an empty plane, n being unsigned.
    for (GS::USize e = 0; e + 1 < n; ++e)
        RoofPlaceRidge (planes, p, e, planes[p].storyLevel);
    dlgres.layer = layer;
    initial_actStory = story;
}

void ObserveSkylights (const API_Guid& roof)
{
    GS::Array<API_Guid> skylights;
    if (ACAPI_Element_GetElemList (API_ElemType (API_SkylightID), &skylights, APIFilt_None, roof) != NoError)
        return;
    for (const API_Guid& skylight : skylights)
        Observe (skylight);
}

} // namespace

void StandInPlaceOne (const void* userData, GS::Array<myRoof_T>& planes, unsigned long index)
{
    if (userData == nullptr || index >= planes.GetSize ())
        return;
    const TilingRunSettings& settings = *static_cast<const TilingRunSettings*> (userData);
    // A copy, so results meant for the caller, such as tileGuid below, have to be written to
    // planes[index].
    const myRoof_T plane = planes[index];

    API_LibPart part;
    std::memset (static_cast<void*> (&part), 0, sizeof part);
    // Without the tile part the plane gets no ridges either.
    if (!ObjectPart::Find (tile_guid, part))
        return;

    ObjectPart::Placement placement;
    placement.layer = settings.layer;
    placement.story = settings.story;
    placement.angle = plane.fallAngle;
    placement.level = plane.baseLevel;
    placement.pos = plane.origin;

    // A re-fit's earlier tile hands over its layer and its settings.
    API_Element earlier;
    ObjectPart::Memo earlierMemo;
    int earlierCount = 0;
    // The null test comes first, so a plane without an earlier tile is never looked up. If the
    // earlier object cannot be read, the plane is treated as new, with the run's layer and the
    // part's defaults.
    const bool fromEarlier = plane.oldTileGuid != APINULLGuid &&
                             ObjectPart::ReadObject (plane.oldTileGuid, tile_guid_short, earlier, earlierMemo, earlierCount) == NoError;
    // Only the layer is taken from the earlier element's header; the story remains the run's.
    if (fromEarlier)
        placement.layer = earlier.header.layer.ToInt32_Deprecated ();

    char id[32];
    // The number is padded to at least three digits and grows beyond them: 7 ends in 007, 1234 in
    // 1234. It is used up even when the object cannot be created.
    std::snprintf (id, sizeof id, "Ardeno_%03ld", static_cast<long> (globalIndex));
    ++globalIndex;
    API_Guid tile = APINULLGuid;
    const GSErrCode err = ObjectPart::Create (part, placement, [&] (API_ElementMemo& memo, int count) {
        if (fromEarlier)
            TakeEarlierParameters (memo, count, earlierMemo.memo, earlierCount);
        WritePlaneParameters (memo, count, plane);
        ObjectPart::SetIdText (memo, GS::UniString (id));
    }, false, tile);
    if (err != NoError) {
        // The failure is reported but does not end the callback: the ridges below are still
        // placed.
        GiveMessage_Err (strres (ErrorsStrListId, TilePlaceFailedItem), err, true);
    } else {
        // Observers and links are set only after success, when `tile` names a real object.
        Observe (plane.roofGuid);
        ObserveSkylights (plane.roofGuid);
        Observe (tile);
        LinkBothWays (plane.roofGuid, tile, TileObjectLink);
        planes[index].tileGuid = tile;
    }
    PlaceRidges (settings, planes, index);
}

// The story is stored before the layer is known, so a false result can leave `settings` half
// changed. A negative layer counts as 0.
bool PrepareTilingRunSettings (Int32 layer, TilingRunSettings& settings)
{
    API_StoryInfo stories;
    std::memset (static_cast<void*> (&stories), 0, sizeof stories);
    if (vemrox::Story::GetSettings (stories, 0) != NoError)
        return false;
    settings.story = stories.actStory;
    // The host allocated the story table for the caller; only actStory is needed, so it is freed
    // before any of the returns below.
    BMKillHandle (reinterpret_cast<GSHandle*> (&stories.data));
    if (layer > 0) {
        settings.layer = layer;
        return true;
    }
    API_Element roof;
    std::memset (static_cast<void*> (&roof), 0, sizeof roof);
    roof.header.type = API_ElemType (API_RoofID);
    ObjectPart::Memo memo;
    if (ACAPI_Element_GetDefaults (&roof, &memo.memo) != NoError)
        return false;
    settings.layer = roof.header.layer.ToInt32_Deprecated ();
    return true;
}

void FillTilingCallback (RoofTilingCallbackData& callback)
{
    callback.userData = &tilingRunSettings;
    callback.placeOne = StandInPlaceOne;
}

bool ArdenoDebug_StartTilingRun (Int32 layer)
{
    if (dummy_veglegesites_folyamatban) {
        ACAPI_WriteReport (GS::UniString (strres (MessagesStrListId, ReviewPendingItem), CC_UTF8), true);
        return false;
    }
    const GSErrCode err = RoofTiling::LoadAddOnLibrary ();
    if (err != NoError) {
        GiveMessage_Err (strres (ErrorsStrListId, LibraryLoadFailedItem), err, true);
        return false;
    }
    // The state found here decides the end of the run: groups that were already suspended stay so,
    // and only a suspension made here is lifted.
    bool wasSuspended = false;
    vemrox::Grouping::IsSuspended (wasSuspended);
    if (!wasSuspended && vemrox::Grouping::Suspend (true) != NoError) {
        GiveMessage (strres (ErrorsStrListId, SuspensionFailedItem), true);
        // True although nothing was placed: false is kept for a refused run and a library that did
        // not load.
        return true;
    }
    if (!PrepareTilingRunSettings (layer, tilingRunSettings)) {
        GiveMessage (strres (MessagesStrListId, StoryUnreadableItem), true);
    } else {
        FillTilingCallback (rtcbd);
        RoofTiling run (&rtcbd);
        // The command returns NoError whatever DoTiles met, so a failed plane does not roll back
        // the objects already placed.
        ACAPI_CallUndoableCommand (GS::UniString (""), [&run] () -> GSErrCode {
            run.DoTiles ();
            return NoError;
        });
    }
    // Also reached when the settings could not be prepared, so the suspension above is lifted on
    // that path too.
    if (!wasSuspended)
        vemrox::Grouping::Suspend (false);
    return true;
}
