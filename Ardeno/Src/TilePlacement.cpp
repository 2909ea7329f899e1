// The tile command around the page: what the page is offered, and what its settings start.
#include "TilePlacement.hpp"

#include <algorithm>
#include <cstring>

#include "Ardeno.hpp"
#include "Messages.hpp"
#include "ObjectPart.hpp"
#include "ResourceIds.hpp"
#include "ReviewObjects.hpp"
#include "RoofLinks.hpp"
#include "RoofTiling.hpp"
#include "Services/ElementEvents.hpp"
#include "TileSettingsReader.hpp"
#include "generic/GenericHelpers.hpp"
#include "generic/Grouping.hpp"
#include "generic/Selection.hpp"
#include "generic/Story.hpp"
#include "utils/Utf8Text.hpp"

bool pageOpenedToEdit = false;

namespace {

// Items of ErrorsStrListId.
constexpr short LibraryLoadFailedItem = 9;
constexpr short SuspensionFailedItem = 18;
constexpr short ObjectUnreadableItem = 24;
// Items of MessagesStrListId.
constexpr short StoryUnreadableItem = 15;
constexpr short ReviewPendingItem = 39;
// Item of TilePlacementStrListId (%s: the layer's name; the host's code follows).
constexpr short LayerRefusedItem = 2;
constexpr short EditedObjectsGoneItem = 3;

// Group suspension on while the tile command works, and back to what it was on every way out.
class GroupsSuspended {
public:
    GroupsSuspended () { vemrox::Grouping::IsSuspended (wasOn); }
    ~GroupsSuspended ()
    {
        if (switchedOn)
            vemrox::Grouping::Suspend (false);
    }
    GroupsSuspended (const GroupsSuspended&) = delete;
    GroupsSuspended& operator= (const GroupsSuspended&) = delete;

    bool SwitchOn ()
    {
        if (wasOn)
            return true;
        if (vemrox::Grouping::Suspend (true) != NoError)
            return false;
        switchedOn = true;
        return true;
    }

private:
    bool wasOn = false;
    bool switchedOn = false;
};

// The host refuses every object on a locked or hidden layer: the command tells so once,
// naming the layer and the code each creation would get, before anything is placed.
bool TargetLayerTakesObjects (int index)
{
    API_Attribute layer;
    std::memset (static_cast<void*> (&layer), 0, sizeof layer);
    layer.header.typeID = API_LayerID;
    layer.header.index = ACAPI_CreateAttributeIndex (index);
    if (ACAPI_Attribute_Get (&layer) != NoError)
        return true;    // the creation reports what is wrong with it
    GSErrCode refusal = NoError;
    if ((layer.header.flags & APILay_Locked) != 0)
        refusal = APIERR_LOCKEDLAY;
    else if ((layer.header.flags & APILay_Hidden) != 0)
        refusal = APIERR_HIDDENLAY;
    if (refusal == NoError)
        return true;
    ReportLayerRefusal (LayerRefusedItem, index, refusal);
    return false;
}

// The active story becomes the story of new objects; false when it cannot be read.
bool TakeActiveStory ()
{
    API_StoryInfo stories;
    std::memset (static_cast<void*> (&stories), 0, sizeof stories);
    const GSErrCode err = vemrox::Story::GetSettings (stories, 0);
    if (err == NoError)
        initial_actStory = stories.actStory;
    BMKillHandle (reinterpret_cast<GSHandle*> (&stories.data));
    return err == NoError;
}

// Suspension on and the active story taken; false, after the message, when either fails.
bool PrepareCommand (GroupsSuspended& groups)
{
    if (!groups.SwitchOn ()) {
        GiveMessage (strres (ErrorsStrListId, SuspensionFailedItem), true);
        return false;
    }
    if (!TakeActiveStory ()) {
        GiveMessage (strres (MessagesStrListId, StoryUnreadableItem), true);
        return false;
    }
    return true;
}

// The marks a page request clears and the confirm sets. The edit also writes "pan"
// (m10) with the valley colour: a valley switched on the page must reach the tiles.
void SetChangeMarks (DlgRes& res, int value)
{
    res.m1 = res.m2 = res.m3 = res.m4 = value;
    res.m6 = res.m7 = res.m9 = value;
    res.m11 = res.m12 = res.m13 = res.m14 = res.m15 = res.m16 = res.m18 = value;
    if (value != 0)
        res.m8 = res.m10 = res.m17 = value;
}

// The layer of the host's default roof; `layer` stays when it cannot be read.
void TakeDefaultRoofLayer (int& layer)
{
    API_Element roof;
    std::memset (static_cast<void*> (&roof), 0, sizeof roof);
    roof.header.type = API_ElemType (API_RoofID);
    ObjectPart::Memo memo;
    if (ACAPI_Element_GetDefaults (&roof, &memo.memo) == NoError)
        layer = roof.header.layer.ToInt32_Deprecated ();
}

// What the page needs to keep every setting of the objects read when one changes.
void FillObjectSettings (const DlgRes& res, BrowserTileParams& p)
{
    p.penInd = static_cast<short> (res.pen);
    CopyText (p.familyCode, res.familyCode);
    CopyText (p.colorCode, res.colorCode);
    CopyText (p.ridgeTypeCode, res.ridgeTypeCode);
    CopyText (p.ridgeColor, res.ridgeColor);
    p.isValley = res.isValley != 0;
    CopyText (p.valleyColor, res.valleyColor);
    CopyText (p.foilCode, res.foilCode);
    CopyText (p.bondCode, res.bondCode);
    p.ratart = res.ratart;
    p.tszaru = res.tszaru;
    p.is3dcs = std::strcmp (res.tile3dCode, "3dcs") == 0;
    p.autoAccessories = res.autoAccessories != 0;
    p.tileWidth = res.tileWidth;
    p.tileHeight = res.tileHeight;
    p.isVistal = res.isVistal;
    CopyText (p.snowProtectionCode, res.snowProtectionCode);
}

void ReadLinked (const API_Guid& roof, LinkFlag kind, DlgRes& res, bool& read)
{
    GS::Array<API_Guid> objects;
    GetLinkedRoofObjects (roof, kind, objects);
    for (const API_Guid& guid : objects) {
        API_Element element;
        std::memset (static_cast<void*> (&element), 0, sizeof element);
        element.header.guid = guid;
        if (ACAPI_Element_Get (&element, 0) != NoError)
            continue;
        res.layer = element.header.layer.ToInt32_Deprecated ();
        const SettingsObject what = RecogniseObject (element);
        if (what == SettingsObject::Other)
            continue;
        ReadObjectSettings (guid, what, res);
        read = true;
    }
}

} // namespace

bool getCserep (DlgRes* res)
{
    if (res == nullptr)
        return false;
    GS::Array<API_Neig> selected;
    API_SelTypeID kind = API_SelEmpty;
    const GSErrCode selErr = vemrox::Selection::GetEditable (selected, &kind);
    if (selErr != NoError || kind != API_SelElems)
        return false;

    bool read = false;
    for (const API_Neig& neig : selected) {
        API_ElemTypeID type = API_ZombieElemID;
        if (vemrox::NeigToElemID (neig.neigID, type) != NoError || type != API_ObjectID)
            continue;
        API_Element element;
        std::memset (static_cast<void*> (&element), 0, sizeof element);
        element.header.guid = neig.guid;
        const GSErrCode err = ACAPI_Element_Get (&element, 0);
        if (err != NoError) {
            GiveMessage_Err (strres (ErrorsStrListId, ObjectUnreadableItem), err, true);
            return false;
        }
        res->layer = element.header.layer.ToInt32_Deprecated ();
        const SettingsObject what = RecogniseObject (element);
        if (what == SettingsObject::Other)
            continue;
        ReadObjectSettings (neig.guid, what, *res);
        read = true;
    }
    return read;
}

bool ReadRoofObjectSettings (const API_Guid& roof, DlgRes& res)
{
    bool read = false;
    ReadLinked (roof, TileObjectLink, res, read);
    ReadLinked (roof, RidgeObjectLink, res, read);
    return read;
}

bool PrepareRefitSettings (const API_Guid& roof, DlgRes& res)
{
    if (!TakeActiveStory ())
        return false;
    res = DlgRes {};
    res.pen = 2;
    TakeDefaultRoofLayer (res.layer);
    ReadRoofObjectSettings (roof, res);
    return true;
}

bool CollectTileDialogParams (BrowserTileParams& p)
{
    pageOpenedToEdit = false;
    limitAngle = getRoofAngles ();
    GroupsSuspended groups;
    if (!PrepareCommand (groups))
        return false;

    SetChangeMarks (dlgres, 0);
    TakeDefaultRoofLayer (dlgres.layer);
    dlgres.pen = 2;
    dlgres.mode = 0;
    dlgres.angle = limitAngle;
    const bool read = getCserep (&dlgres);
    pageOpenedToEdit = read && dlgres.mode > 0;
    dlgres.angle = std::max (limitAngle, dlgres.angle);

    p.layerInd = static_cast<short> (dlgres.layer);
    p.mode = dlgres.mode;
    p.angle = dlgres.angle;
    if (initTileWebDialog) {
        p.first = true;
        initTileWebDialog = false;
        // Objects read on the first request are offered whole too: the page would
        // otherwise put its defaults in place of what it was not told.
        if (read)
            FillObjectSettings (dlgres, p);
    } else {
        p.first = false;
        FillObjectSettings (dlgres, p);
    }
    if (read)
        CopyText (p.surface, dlgres.surface);
    return true;
}

bool PlaceTiles (BrowserTileParams& p)
{
    // Taken by this command whichever way it ends.
    const bool openedToEdit = pageOpenedToEdit;
    pageOpenedToEdit = false;
    if (dummy_veglegesites_folyamatban) {
        ACAPI_WriteReport (vemrox::FromUTF8 (strres (MessagesStrListId, ReviewPendingItem)), true);
        return false;
    }
    const GSErrCode loadErr = RoofTiling::LoadAddOnLibrary ();
    if (loadErr != NoError) {
        GiveMessage_Err (strres (ErrorsStrListId, LibraryLoadFailedItem), loadErr, true);
        return true;
    }
    limitAngle = getRoofAngles ();
    GroupsSuspended groups;
    if (!PrepareCommand (groups))
        return false;

    CopyText (dlgres.familyCode, p.familyCode);
    CopyText (dlgres.colorCode, p.colorCode);
    CopyText (dlgres.ridgeTypeCode, p.ridgeTypeCode);
    CopyText (dlgres.ridgeColor, p.ridgeColor);
    dlgres.isValley = p.isValley ? 1 : 0;
    CopyText (dlgres.valleyColor, p.valleyColor);
    CopyText (dlgres.foilCode, p.foilCode);
    CopyText (dlgres.bondCode, p.bondCode);
    dlgres.layer = p.layerInd;
    dlgres.autoAccessories = p.autoAccessories ? 1 : 0;
    dlgres.tileWidth = p.tileWidth;
    dlgres.tileHeight = p.tileHeight;
    CopyText (dlgres.snowProtectionCode, p.snowProtectionCode);
    dlgres.isVistal = p.isVistal;
    CopyText (dlgres.surface, p.surface);
    SetChangeMarks (dlgres, 1);
    if (!TargetLayerTakesObjects (dlgres.layer))
        return false;

    // The selection now decides, not the one the page was opened on: selected tile or
    // ridge objects are edited, anything else is a new tiling.
    DlgRes probe = dlgres;
    probe.mode = 0;
    p.mode = getCserep (&probe) ? probe.mode : 0;
    // A page opened to edit objects that are gone now (their roof deleted, an undo) must
    // not turn into a new tiling of whatever is selected.
    if (openedToEdit && p.mode == 0) {
        GiveMessage (strres (TilePlacementStrListId, EditedObjectsGoneItem), true);
        return false;
    }

    rtcbd.userData = &dlgres;
    rtcbd.placeOne = ArdenoRoofPlaceOne;
    RoofTiling run (&rtcbd);
    const bool edit = p.mode > 0;
    StartPlacementRun ();
    RefitBlocker ownChanges;
    ACAPI_CallUndoableCommand (GS::UniString (), [&run, edit] () -> GSErrCode {
        if (edit)
            return DoModify (&dlgres);
        run.DoTiles ();
        return NoError;
    });
    return false;
}
