#include "Services/ElementEvents.hpp"

#include <cstring>

#include "Messages.hpp"
#include "ResourceIds.hpp"
#include "ReviewObjects.hpp"
#include "ReviewedRoofs.hpp"
#include "RoofLinks.hpp"
#include "RoofMessages.hpp"
#include "RoofTiling.hpp"
#include "TileObjects.hpp"
#include "SettingsRecords.hpp"
#include "TilePlacement.hpp"
#include "generic/GenericHelpers.hpp"
#include "generic/Interface.hpp"
#include "generic/Linking.hpp"
#include "generic/Selection.hpp"
#include "libpart/LibraryManager.hpp"
#include "utils/Utf8Text.hpp"

namespace {

constexpr short RefitsLeftOutItem = 20;        // list 130
constexpr short RefitSettingsUnreadableItem = 43;   // list 130, %s: the roof
constexpr short ObjectUnreadableItem = 24;     // list 133

int refitBlocks = 0;

// The review the left-out line was last written for: said once per review.
unsigned long leftOutToldFor = 0;

// The settings of the roof being re-fitted, read from its own objects: a re-fit that goes
// to review places ridges and tiles as the roof had them, not as the last command set them.
DlgRes refitDlgRes {};

// The roof an event is about: the roof itself, or a skylight's owner. A skylight that
// cannot be read stands for itself.
API_Guid RoofOf (const API_NotifyElementType& n)
{
    if (n.elemHead.type.typeID != API_SkylightID)
        return n.elemHead.guid;
    API_Element element;
    std::memset (static_cast<void*> (&element), 0, sizeof element);
    element.header.guid = n.elemHead.guid;
    if (ACAPI_Element_Get (&element, 0) != NoError)
        return n.elemHead.guid;
    return element.skylight.owner;
}

bool ReviewOpen ()
{
    return dummy_veglegesites_folyamatban || DGIsModelessDialogVisible (EdgeReviewPaletteId);
}

void DeleteByGuid (const API_Guid& guid)
{
    API_Element element;
    std::memset (static_cast<void*> (&element), 0, sizeof element);
    element.header.guid = guid;
    if (ACAPI_Element_Get (&element, 0) == NoError)
        DeleteElem (&element.header);
}

void ReportLeftOut ()
{
    if (ReviewOpen ()) {
        if (ReviewsOpened () != 0 && leftOutToldFor == ReviewsOpened ())
            return;
        leftOutToldFor = ReviewsOpened ();
    }
    ACAPI_WriteReport (vemrox::FromUTF8 (strres (MessagesStrListId, RefitsLeftOutItem)), false);
}

// One re-fit per roof, in the order the roofs were first edited. A re-fit that sends a
// roof to review leaves the rest out: they are reported once. A roof whose settings cannot
// be read keeps its tiles as they are, and its own report line says so.
void Refit (const GS::Array<API_Guid>& roofs)
{
    RefitBlocker block;
    bool leftOut = false;
    for (const API_Guid& roof : roofs) {
        if (ReviewOpen ()) {
            leftOut = true;
            continue;
        }
        if (!PrepareRefitSettings (roof, refitDlgRes)) {
            GiveMessage (TextNamingRoof (MessagesStrListId, RefitSettingsUnreadableItem, roof).c_str (), false);
            continue;
        }
        rtcbd.userData = &refitDlgRes;
        rtcbd.placeOne = ArdenoRoofPlaceOne;
        RoofTiling refit (&rtcbd);
        GS::Array<API_Guid> walls, fills;
        StartPlacementRun ();
        refit.DoUpdateTile (roof, walls, fills);
    }
    if (leftOut)
        ReportLeftOut ();
}

bool IsTileObject (const API_Guid& guid, GSErrCode& err)
{
    API_Element element;
    std::memset (static_cast<void*> (&element), 0, sizeof element);
    element.header.guid = guid;
    err = ACAPI_Element_Get (&element, 0);
    if (err != NoError || element.header.type.typeID != API_ObjectID)
        return false;
    API_LibPart part;
    std::memset (static_cast<void*> (&part), 0, sizeof part);
    part.index = element.object.libInd;
    if (vemrox::LibraryManager::GetLibraryPart (part, false) != NoError)
        return false;
    return IsPartOf (part.ownUnID, tile_guid_short);
}

} // namespace

RefitBlocker::RefitBlocker ()
{
    ++refitBlocks;
}

RefitBlocker::~RefitBlocker ()
{
    --refitBlocks;
}

void DetachObserver (GS::Array<GS::Array<API_Guid> >& pairs)
{
    for (const GS::Array<API_Guid>& pair : pairs) {
        if (pair.GetSize () < 2)
            continue;
        vemrox::Linking::Unlink (pair[0], pair[1]);
        vemrox::Linking::Unlink (pair[1], pair[0]);
        ACAPI_Element_DetachObserver (pair[0]);
    }
}

// What a series of events asks for is collected while the host reports it and done once,
// at its end: links of deleted roofs undone, their tile and ridge objects deleted, and the
// edited roofs that keep tiles re-fitted.
GSErrCode ElementEventHandler (const API_NotifyElementType* elemType)
{
    static GS::Array<GS::Array<API_Guid> > toDetach;
    static GS::Array<API_Guid> toDelete;
    static GS::Array<API_Guid> toEdit;           // edited roofs, first seen first
    static GS::Array<API_Guid> deletedRoofs;
    if (elemType == nullptr)
        return NoError;
    const API_ElemTypeID type = elemType->elemHead.type.typeID;
    const API_Guid& guid = elemType->elemHead.guid;
    const API_ElementDBEventID event = elemType->notifID;
    const API_Guid roof = (type == API_SkylightID) ? RoofOf (*elemType) : guid;
    if (type == API_SkylightID && event == APINotifyElement_New)
        ACAPI_Element_AttachObserver (guid);

    if (event == APINotifyElement_BeginEvents) {
        toDetach.Clear ();
        toDelete.Clear ();
        toEdit.Clear ();
        deletedRoofs.Clear ();
        return NoError;
    }
    if (event == APINotifyElement_EndEvents) {
        // Taken over first: a second end, or one sent from inside what follows, acts on nothing.
        GS::Array<GS::Array<API_Guid> > detach = std::move (toDetach);
        GS::Array<API_Guid> doomed = std::move (toDelete);
        GS::Array<API_Guid> edited = std::move (toEdit);
        GS::Array<API_Guid> deleted = std::move (deletedRoofs);
        toDetach.Clear ();
        toDelete.Clear ();
        toEdit.Clear ();
        deletedRoofs.Clear ();
        if (!detach.IsEmpty ())
            DetachObserver (detach);
        if (!edited.IsEmpty () && refitBlocks == 0) {
            GS::Array<API_Guid> roofs;
            for (const API_Guid& r : edited)
                if (!deleted.Contains (r))
                    roofs.Push (r);
            if (!roofs.IsEmpty () && ReviewOpen ())
                ReportLeftOut ();
            else if (!roofs.IsEmpty ())
                Refit (roofs);
        }
        for (const API_Guid& object : doomed)
            DeleteByGuid (object);
        return NoError;
    }

    if (type == API_ObjectID) {
        API_Guid owner;
        if (event == APINotifyElement_Delete && GetLinkedRoof (guid, owner)) {
            vemrox::Linking::Unlink (owner, guid);
            ACAPI_Element_DetachObserver (guid);
        }
        return NoError;
    }
    if (type != API_RoofID && type != API_SkylightID)
        return NoError;
    GS::Array<API_Guid> tiles;
    if (!GetLinkedRoofObjects (roof, TileObjectLink, tiles))
        return NoError;
    if (event == APINotifyElement_Change || event == APINotifyElement_Edit) {
        if (!toEdit.Contains (roof))
            toEdit.Push (roof);
    } else if (event == APINotifyElement_Delete && type == API_RoofID) {
        // The ridges go with the tiles: left behind, no command or re-fit reaches them.
        GS::Array<API_Guid> ridges;
        GetLinkedRoofObjects (roof, RidgeObjectLink, ridges);
        tiles.Append (ridges);
        for (const API_Guid& object : tiles) {
            GS::Array<API_Guid> pair;
            pair.Push (roof);
            pair.Push (object);
            toDetach.Push (pair);
            if (!toDelete.Contains (object))
                toDelete.Push (object);
        }
        if (!deletedRoofs.Contains (roof))
            deletedRoofs.Push (roof);
    } else if (event == APINotifyElement_Delete && type == API_SkylightID) {
        vemrox::Linking::Unlink (guid, roof);
        ACAPI_Element_DetachObserver (guid);
    }
    return NoError;
}

GSErrCode SelectionChangeHandler (const API_Neig* selElemNeig)
{
    const short items[] = {PlaceTilesMenuId, EditTilesMenuId, PlaceAccessoriesMenuId, DeleteAccessoriesMenuId};
    API_MenuItemRef refs[4];
    GSFlags flags[4];
    for (int i = 0; i < 4; ++i) {
        refs[i].menuResID = items[i];
        refs[i].itemIndex = 1;
        flags[i] = 0;
        vemrox::Interface::GetMenuItemFlags (&refs[i], &flags[i]);
        flags[i] |= API_MenuItemDisabled;
    }
    auto writeBack = [&] () {
        for (int i = 0; i < 4; ++i)
            vemrox::Interface::SetMenuItemFlags (&refs[i], &flags[i]);
    };
    auto enable = [&] (int i) { flags[i] &= ~static_cast<GSFlags> (API_MenuItemDisabled); };
    if (selElemNeig == nullptr || selElemNeig->neigID == APINeig_None) {
        writeBack ();
        return NoError;
    }

    GS::Array<API_Neig> selected;
    API_SelTypeID kind = API_SelEmpty;
    const GSErrCode selErr = vemrox::Selection::GetEditable (selected, &kind);
    if (selErr != NoError || kind != API_SelElems)
        return NoError;

    for (const API_Neig& neig : selected) {
        API_ElemTypeID type = API_ZombieElemID;
        if (vemrox::NeigToElemID (neig.neigID, type) != NoError)
            continue;
        if (type == API_RoofID) {
            GS::Array<API_Guid> links;
            vemrox::Linking::GetLinks (neig.guid, links);
            bool tiled = false;
            for (const API_Guid& linked : links) {
                GSErrCode err = NoError;
                if (IsTileObject (linked, err)) {
                    tiled = true;
                    break;
                }
            }
            enable (tiled ? 1 : 0);
        } else if (type == API_ObjectID) {
            GSErrCode err = NoError;
            const bool tile = IsTileObject (neig.guid, err);
            if (err != NoError) {
                GiveMessage_Err (strres (ErrorsStrListId, ObjectUnreadableItem), err, true);
                return NoError;
            }
            if (tile) {
                enable (1);
                enable (2);
                enable (3);
            }
        }
    }
    writeBack ();
    return NoError;
}
