// The tile object of one roof plane, made from the tile settings when the tiling run asks.
#include "TilePlacement.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Ardeno.hpp"
#include "Messages.hpp"
#include "ObjectPart.hpp"
#include "ResourceIds.hpp"
#include "RidgePlacement.hpp"
#include "RoofLinks.hpp"
#include "Services/CutLoss.hpp"
#include "TileObjects.hpp"
#include "generic/Linking.hpp"
#include "libpart/LibraryManager.hpp"
#include "libpart/LibraryPart.hpp"
#include "libpart/MemoParams.hpp"
#include "utils/Utf8Text.hpp"

namespace {

namespace MP = vemrox::MP;

// Items of ErrorsStrListId.
constexpr short TilePlaceFailedItem = 30;
constexpr short PartNotFoundItem = 31;
constexpr short DefaultsUnreadableItem = 32;

// Item of TilePlacementStrListId.
constexpr short LayerStoppedItem = 4;

// Set by the first refusal for a locked or hidden layer and cleared by StartPlacementRun; while it
// is set, ArdenoRoofPlaceOne passes over the remaining planes.
bool placementStopped = false;

// Written for a vertex that has no entry in the plane's status array.
constexpr short ClosingCode = -1;
// A status of 13 goes into the object as 12; the other codes go in unchanged.
constexpr short WrittenAsFreeCode = 13;
constexpr short FreeRidgeCode = 12;

// What the placement writes from the plane; an earlier tile's values of these are not
// taken over.
const char* const placementParams[] = {"alpha", "num", "nodes", "stat", "surf", "num_acc", "acces", "cod_acc", "mat_acc"};

bool IsPlacementParam (const char* name)
{
    for (const char* p : placementParams)
        if (std::strcmp (p, name) == 0)
            return true;
    return false;
}

// Gives the new memo's parameters the values of the earlier tile's parameters of the same
// name, type and kind, but for those the placement writes. The values change hands: the
// copy frees the records they replaced.
void TakeEarlierParameters (API_ElementMemo& memo, int count, const API_ElementMemo& earlier, int earlierCount)
{
    API_AddParType** copy = nullptr;
    // Without a copy the new memo simply keeps the values it already has.
    if (MP::CopyParams (earlier.params, copy) != NoError || copy == nullptr)
        return;
    // Each count is held to what its handle really contains, so neither loop runs past the end of
    // its parameters.
    const int copied = std::min (earlierCount, MP::GetParamsCount (copy));
    const int own = std::min (count, MP::GetParamsCount (memo.params));
    for (int i = 0; i < own; ++i) {
        API_AddParType& param = (*memo.params)[i];
        if (IsPlacementParam (param.name))
            continue;
        for (int k = 0; k < copied; ++k) {
            API_AddParType& old = (*copy)[k];
            // The whole record is taken over, type included, so a text must not land in a number
            // parameter, nor an array in a single value.
            if (std::strcmp (old.name, param.name) != 0 || old.typeID != param.typeID || old.typeMod != param.typeMod)
                continue;
            // Swapping leaves each record, and any array it holds, with one owner. A plain
            // assignment would leave both lists pointing at the same array, which the disposal
            // below would then free under the new memo.
            std::swap (param, old);
            break;
        }
    }
    ACAPI_DisposeAddParHdl (&copy);
}

// Writes the settings whatever the change marks m1 to m18 say; those marks matter only when placed
// objects are edited.
void WriteSettings (API_ElementMemo& memo, int count, const DlgRes& res)
{
    MP::SetStringParam (memo, "fam", count, res.familyCode);
    MP::SetStringParam (memo, "color", count, res.colorCode);
    for (const char* name : {"mat_pan", "mat_pan2", "fhf_col"})
        MP::SetStringParam (memo, name, count, res.valleyColor);
    MP::SetDoubleParam (memo, "pan", count, static_cast<double> (res.isValley));
    MP::SetDoubleParam (memo, "tile_x", count, res.tileWidth);
    MP::SetDoubleParam (memo, "tile_y", count, res.tileHeight);
    MP::SetDoubleParam (memo, "pen1", count, static_cast<double> (res.pen));
    MP::SetDoubleParam (memo, "ratart", count, res.ratart);
    MP::SetStringParam (memo, "foliatip", count, res.foilCode);
    // The record holds this value times 100: 250 is written as 2.5.
    MP::SetDoubleParam (memo, "tszaru", count, static_cast<double> (res.tszaru) / 100.0);
    MP::SetDoubleParam (memo, "auto_acc", count, static_cast<double> (res.autoAccessories));
    MP::SetStringParam (memo, "typ", count, res.bondCode);
    MP::SetStringParam (memo, "tond_tile3d", count, res.tile3dCode);
    MP::SetStringParam (memo, "hofogastip", count, res.snowProtectionCode);
    MP::SetDoubleParam (memo, "bSolarTile", count, res.isVistal ? 1.0 : 0.0);
    MP::SetStringParam (memo, "coating", count, res.surface);
    // These last two values do not come from `res`, so a run on other settings still writes the
    // current ones.
    MP::SetDoubleParam (memo, "vveszt", count, vagveszteseg);
    MP::SetDoubleParam (memo, "vveszt_auto", count, static_cast<double> (auto_vagveszteseg));
}

// Writes the outline with one row per vertex. The number of vertices decides the length: a missing
// 2D point becomes (0, 0) and a missing status -1, so "num", "nodes" and "stat" agree even when
// the plane's arrays differ in length.
void WritePlaneParameters (API_ElementMemo& memo, int count, const myRoof_T& plane)
{
    const GS::USize n = plane.vertices.GetSize ();
    // A turned plane has its outline rotated by half a turn: the point (3, 2) is written as (-3,
    // -2).
    const double sign = plane.turned ? -1.0 : 1.0;
    std::vector<std::vector<double>> nodes, codes;
    for (GS::USize i = 0; i < n; ++i) {
        const API_Coord p = i < plane.poly2D.GetSize () ? plane.poly2D[i] : API_Coord {0.0, 0.0};
        nodes.push_back ({p.x * sign, p.y * sign});
        const short code = i < plane.status.GetSize () ? plane.status[i] : ClosingCode;
        codes.push_back ({static_cast<double> (code == WrittenAsFreeCode ? FreeRidgeCode : code)});
    }
    MP::SetDoubleParam (memo, "alpha", count, plane.slope);
    MP::SetDoubleParam (memo, "num", count, static_cast<double> (n));
    // With no vertices "num" is 0 and the two arrays are left as they were.
    if (n > 0) {
        MP::SetDoubleParamArray (memo, "nodes", count, nodes);
        MP::SetDoubleParamArray (memo, "stat", count, codes);
    }
    MP::SetDoubleParam (memo, "surf", count, plane.netArea);
}

// Linked in both directions, so that the object can be found from the roof and the roof from the
// object.
void LinkBothWays (const API_Guid& roof, const API_Guid& object, LinkFlag kind)
{
    vemrox::Linking::Link (roof, object, kind);
    vemrox::Linking::Link (object, roof, kind);
}

// Asks the host to report changes of the roof's skylights too. When their list cannot be had, the
// placement goes on without observing them.
void ObserveSkylights (const API_Guid& roof)
{
    GS::Array<API_Guid> skylights;
    if (ACAPI_Element_GetElemList (API_ElemType (API_SkylightID), &skylights, APIFilt_None, roof) != NoError)
        return;
    for (const API_Guid& skylight : skylights)
        ACAPI_Element_AttachObserver (skylight);
}

// The ridge placement takes its settings from dlgres: for a run on other settings (a
// re-fit's), those stand in while the plane's ridges are placed.
class RidgeSettings {
public:
    // The addresses are compared, not the contents: a run on dlgres itself needs no exchange, and
    // nothing is copied or put back.
    explicit RidgeSettings (const DlgRes& res) : swapped (&res != &dlgres)
    {
        if (swapped) {
            kept = dlgres;
            dlgres = res;
        }
    }
    ~RidgeSettings ()
    {
        // Done in the destructor, so the command's own settings return even if placing a ridge
        // throws.
        if (swapped)
            dlgres = kept;
    }
    // A copy would put the kept settings back a second time, at a later moment.
    RidgeSettings (const RidgeSettings&) = delete;
    RidgeSettings& operator= (const RidgeSettings&) = delete;

private:
    bool swapped;
    DlgRes kept {};
};

// Creates the tile object of the plane; the null GUID when it could not be made
// (reported). `started` is false when not even its part and defaults could be had.
API_Guid CreateTileObject (const DlgRes& res, const myRoof_T& plane, bool& started)
{
    started = false;
    API_LibPart part;
    std::memset (static_cast<void*> (&part), 0, sizeof part);
    part.typeID = APILib_ObjectID;
    std::snprintf (part.ownUnID, sizeof part.ownUnID, "%s", tile_guid);
    GSErrCode err = vemrox::LibraryManager::Search (part, false, false, false);
    if (err != NoError) {
        GiveMessage_Err (strres (ErrorsStrListId, PartNotFoundItem), err, true);
        return APINULLGuid;
    }

    API_Element element;
    std::memset (static_cast<void*> (&element), 0, sizeof element);
    element.header.type = API_ElemType (API_ObjectID);
    ObjectPart::Memo memo;
    err = ACAPI_Element_GetDefaults (&element, &memo.memo);
    if (err == NoError) {
        // The defaults bring the parameters of the host's current default object. They are freed
        // and replaced by those of the tile part, whose names the writes below rely on.
        ACAPI_DisposeAddParHdl (&memo.memo.params);
        double a = 0.0, b = 0.0;
        int partCount = 0;
        err = vemrox::LibraryPart::GetParameters (part.index, a, b, partCount, memo.memo.params);
    }
    if (err != NoError) {
        GiveMessage_Err (strres (ErrorsStrListId, DefaultsUnreadableItem), err, true);
        return APINULLGuid;
    }
    const int count = MP::GetParamsCount (memo.memo.params);
    // From here on a failure concerns this one tile only, and the caller still places the plane's
    // ridges.
    started = true;

    element.object.libInd = part.index;
    element.object.angle = plane.fallAngle;
    element.object.level = plane.baseLevel;
    element.object.pos = plane.origin;
    element.object.reflected = false;
    element.header.layer = API_AttributeIndex (res.layer);
    element.header.floorInd = initial_actStory;

    // The order of the three writes decides which value wins: first the settings, over them the
    // earlier tile's values on a re-fit, and last the plane's geometry, which must be the new one
    // in either case.
    WriteSettings (memo.memo, count, res);
    // A re-fit's earlier tile hands over its layer and its settings.
    API_Element earlier;
    ObjectPart::Memo earlierMemo;
    int earlierCount = 0;
    if (plane.oldTileGuid != APINULLGuid &&
        ObjectPart::ReadObject (plane.oldTileGuid, tile_guid_short, earlier, earlierMemo, earlierCount) == NoError) {
        // The earlier tile's layer replaces the one from the settings, so a refusal below is
        // reported for the layer in the element, not for `res.layer`.
        element.header.layer = earlier.header.layer;
        TakeEarlierParameters (memo.memo, count, earlierMemo.memo, earlierCount);
    }
    WritePlaneParameters (memo.memo, count, plane);

    char id[32];
    // At least three digits: 7 gives "Ardeno_007" and 1234 gives "Ardeno_1234". The number is used
    // up even when the creation then fails.
    std::snprintf (id, sizeof id, "Ardeno_%03ld", static_cast<long> (globalIndex));
    ++globalIndex;
    ObjectPart::SetIdText (memo.memo, vemrox::FromUTF8 (id));

    err = ACAPI_Element_Create (&element, &memo.memo);
    if (err != NoError) {
        // A layer refusal is reported by StopOnLayerRefusal, so the general message is kept for
        // the other errors.
        if (!StopOnLayerRefusal (err, element.header.layer.ToInt32_Deprecated ()))
            GiveMessage_Err (strres (ErrorsStrListId, TilePlaceFailedItem), err, true);
        return APINULLGuid;
    }
    return element.header.guid;
}

} // namespace

void StartPlacementRun ()
{
    // Needed before each run: a stop left over from an earlier one would make every plane be
    // skipped.
    placementStopped = false;
}

bool PlacementStopped ()
{
    return placementStopped;
}

// True means that the refusal has been dealt with and the caller must not report it again. Other
// errors give false and leave the run going.
bool StopOnLayerRefusal (GSErrCode err, int layer)
{
    if (err != APIERR_LOCKEDLAY && err != APIERR_HIDDENLAY)
        return false;
    // Only the first refusal of a run is reported; later ones are still answered with true, but
    // silently.
    if (!placementStopped)
        ReportLayerRefusal (LayerStoppedItem, layer, err);
    placementStopped = true;
    return true;
}

void ReportLayerRefusal (short item, int layer, GSErrCode err)
{
    API_Attribute attribute;
    std::memset (static_cast<void*> (&attribute), 0, sizeof attribute);
    GS::UniString name;
    attribute.header.typeID = API_LayerID;
    attribute.header.index = ACAPI_CreateAttributeIndex (layer);
    // The host writes the layer's name through this pointer, so `name` has to exist before the
    // call.
    attribute.header.uniStringNamePtr = &name;
    // When the layer cannot be read, its number takes the place of the name.
    if (ACAPI_Attribute_Get (&attribute) != NoError)
        name = GS::UniString (std::to_string (layer).c_str ());
    std::string text = strres (TilePlacementStrListId, item);
    const size_t at = text.find ("%s");
    if (at != std::string::npos)
        text.replace (at, 2, vemrox::ToUTF8 (name));
    const std::string message = text + ": " + std::to_string (err) + " " + GetAPIErrorString (err);
    GiveMessage (message.c_str (), true);
}

// Called with one plane of a tiling run: makes its tile, ties it to the roof, then places the
// ridges. `userData` must point to a DlgRes, as the cast cannot check it; the tile command passes
// dlgres.
void ArdenoRoofPlaceOne (const void* userData, GS::Array<myRoof_T>& planes, unsigned long index)
{
    if (userData == nullptr || index >= planes.GetSize ())
        return;
    if (PlacementStopped ())
        return;
    const DlgRes& res = *static_cast<const DlgRes*> (userData);
    // Copied, so the steps below read the same values whatever happens to the array, which the
    // ridge placement receives by reference.
    const myRoof_T plane = planes[index];

    bool started = false;
    const API_Guid tile = CreateTileObject (res, plane, started);
    // Without the part or its defaults, or after a layer refusal, the plane gets no ridges either.
    if (!started || PlacementStopped ())
        return;
    if (tile != APINULLGuid) {
        ACAPI_Element_AttachObserver (plane.roofGuid);
        ObserveSkylights (plane.roofGuid);
        ACAPI_Element_AttachObserver (tile);
        LinkBothWays (plane.roofGuid, tile, TileObjectLink);
        // Stored in the caller's array, not in the local copy, so the ridge calls below and the
        // rest of the run can see it.
        planes[index].tileGuid = tile;
    }
    // Also after a failed tile: the ridges do not depend on it.
    const GS::USize n = plane.vertices.GetSize ();
    if (n > 1) {
        RidgeSettings settings (res);
        // Each pair of neighbouring vertices makes an edge, numbered by its first vertex: 5
        // vertices give edges 0 to 3. No edge is added from the last vertex back to the first.
        for (GS::USize e = 0; e + 1 < n; ++e)
            RoofPlaceRidge (planes, index, e, plane.storyLevel);
    }
}
