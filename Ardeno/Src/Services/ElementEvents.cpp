#include "Services/ElementEvents.hpp"

#include <cstring>

#include "ResourceIds.hpp"
#include "RoofLinks.hpp"
#include "RoofTiling.hpp"
#include "TilingStandIn.hpp"

namespace {

// The roof an event is about: the roof itself, or a skylight's owner.
API_Guid RoofOf (const API_NotifyElementType& n)
{
    if (n.elemHead.type.typeID != API_SkylightID)
        return n.elemHead.guid;
    API_Element element;
    std::memset (static_cast<void*> (&element), 0, sizeof element);
    element.header.guid = n.elemHead.guid;
    if (ACAPI_Element_Get (&element, 0) != NoError)
        return APINULLGuid;
    return element.skylight.owner;
}

} // namespace

// Edits of tiled roofs are collected while the host reports them and re-fitted once, at
// the end of the series: the roof the end names when it was edited, else the first edited
// one (a re-fit of a roof without tiles would open a review for it).
GSErrCode ElementEventHandler (const API_NotifyElementType* elemType)
{
    static GS::Array<API_Guid> toEdit;
    static GS::Array<API_Guid> editedRoofs;
    if (elemType == nullptr)
        return NoError;
    const API_ElemTypeID type = elemType->elemHead.type.typeID;
    switch (elemType->notifID) {
        case APINotifyElement_BeginEvents:
            toEdit.Clear ();
            editedRoofs.Clear ();
            return NoError;
        case APINotifyElement_EndEvents: {
            if (toEdit.IsEmpty ())
                return NoError;
            if (!DGIsModelessDialogVisible (EdgeReviewPaletteId) &&
                PrepareTilingRunSettings (0, tilingRunSettings)) {
                FillTilingCallback (rtcbd);
                RoofTiling refit (&rtcbd);
                GS::Array<API_Guid> walls, fills;
                const API_Guid named = RoofOf (*elemType);
                refit.DoUpdateTile (editedRoofs.Contains (named) || editedRoofs.IsEmpty () ? named : editedRoofs[0], walls, fills);
            }
            toEdit.Clear ();
            editedRoofs.Clear ();
            return NoError;
        }
        case APINotifyElement_Change:
        case APINotifyElement_Edit:
            if (type == API_RoofID || type == API_SkylightID) {
                const API_Guid roof = RoofOf (*elemType);
                GS::Array<API_Guid> tiles;
                if (!GetLinkedRoofObjects (roof, TileObjectLink, tiles))
                    return NoError;
                toEdit.Append (tiles);
                if (!editedRoofs.Contains (roof))
                    editedRoofs.Push (roof);
            }
            return NoError;
        default:
            return NoError;
    }
}

// The commands keep the state they have.
GSErrCode SelectionChangeHandler (const API_Neig*)
{
    return NoError;
}
