// Editing placed tile and ridge objects in place with the tile page's settings.
#include "TilePlacement.hpp"

#include <cstdio>
#include <cstring>
#include <string>

#include "Messages.hpp"
#include "ObjectPart.hpp"
#include "ResourceIds.hpp"
#include "TileSettingsReader.hpp"
#include "generic/GenericHelpers.hpp"
#include "generic/Selection.hpp"
#include "libpart/MemoParams.hpp"
#include "utils/Utf8Text.hpp"

namespace {

namespace MP = vemrox::MP;

// Items of ErrorsStrListId.
constexpr short SelectionFailedItem = 16;
constexpr short SelectionUnreadableItem = 33;
constexpr short ObjectUnreadableItem = 35;
// Items of TilePlacementStrListId.
constexpr short EditRefusedItem = 1;

// The marked settings tile and ridge objects both carry, and the surface. A ridge's
// "coating" goes with the tiles', so that reading either back gives the same surface.
void WriteShared (API_ElementMemo& memo, int count, const DlgRes& res)
{
    if (res.m2 != 0) {
        MP::SetStringParam (memo, "fam", count, res.familyCode);
        MP::SetDoubleParam (memo, "tile_x", count, res.tileWidth);
        MP::SetDoubleParam (memo, "tile_y", count, res.tileHeight);
    }
    if (res.m4 != 0)
        MP::SetDoubleParam (memo, "pen1", count, static_cast<double> (res.pen));
    if (res.m11 != 0)
        MP::SetDoubleParam (memo, "ratart", count, res.ratart);
    if (res.m6 != 0)
        MP::SetStringParam (memo, "typ", count, res.bondCode);
    MP::SetStringParam (memo, "coating", count, res.surface);
}

// The marked settings a ridge object carries.
void WriteRidge (API_ElementMemo& memo, int count, const DlgRes& res)
{
    WriteShared (memo, count, res);
    if (res.m7 != 0)
        MP::SetStringParam (memo, "gcstyp", count, res.ridgeTypeCode);
    if (res.m8 != 0)
        MP::SetStringParam (memo, "gcolor", count, res.ridgeColor);
}

// The marked settings of a tile object and the three it always takes. Its outline, codes,
// slope, area and cutting loss are the placement's and stay.
void WriteTile (API_ElementMemo& memo, int count, const DlgRes& res)
{
    WriteShared (memo, count, res);
    if (res.m3 != 0)
        MP::SetStringParam (memo, "color", count, res.colorCode);
    // All three valley colours, as the placement writes them.
    if (res.m9 != 0)
        for (const char* name : {"mat_pan", "mat_pan2", "fhf_col"})
            MP::SetStringParam (memo, name, count, res.valleyColor);
    if (res.m10 != 0)
        MP::SetDoubleParam (memo, "pan", count, static_cast<double> (res.isValley));
    if (res.m12 != 0)
        MP::SetStringParam (memo, "foliatip", count, res.foilCode);
    if (res.m14 != 0)
        MP::SetDoubleParam (memo, "tszaru", count, static_cast<double> (res.tszaru) / 100.0);
    if (res.m16 != 0)
        MP::SetDoubleParam (memo, "auto_acc", count, static_cast<double> (res.autoAccessories));
    MP::SetStringParam (memo, "hofogastip", count, res.snowProtectionCode);
    MP::SetDoubleParam (memo, "bSolarTile", count, res.isVistal ? 1.0 : 0.0);
}

std::string IdText (const API_Guid& guid)
{
    GS::UniString id;
    if (ACAPI_Element_GetElementInfoString (&guid, &id) != NoError)
        return std::string ();
    return vemrox::ToUTF8 (id);
}

// Changes the one object alone: a list of its own GUID (an empty list would be the
// selection, and this host refuses it), its own memo, a mask taking the whole element.
GSErrCode ChangeObject (API_Element& element, SettingsObject kind, const DlgRes& res)
{
    const API_Guid guid = element.header.guid;
    ObjectPart::Memo memo;
    ACAPI_Element_GetMemo (guid, &memo.memo, APIMemoMask_All);
    const int count = MP::GetParamsCount (memo.memo.params);
    if (kind == SettingsObject::Ridge)
        WriteRidge (memo.memo, count, res);
    else
        WriteTile (memo.memo, count, res);
    element.header.layer = API_AttributeIndex (res.layer);
    API_Element mask;
    std::memset (static_cast<void*> (&mask), 0xFF, sizeof mask);
    GS::Array<API_Guid> one;
    one.Push (guid);
    return ACAPI_Element_ChangeParameters (one, &element, &memo.memo, &mask);
}

// In the report window with the alert flag, so the failure stays on record beside the
// other messages of the command: "<text with the ID>: <code> <code's name>".
void ReportRefused (const API_Guid& guid, GSErrCode err)
{
    std::string text = strres (TilePlacementStrListId, EditRefusedItem);
    const size_t at = text.find ("%s");
    if (at != std::string::npos)
        text.replace (at, 2, IdText (guid));
    const std::string message = text + ": " + std::to_string (err) + " " + GetAPIErrorString (err);
    GiveMessage (message.c_str (), true);
}

} // namespace

GSErrCode DoModify (DlgRes* res)
{
    if (res == nullptr)
        return NoError;
    GS::Array<API_Neig> selected;
    API_SelTypeID kind = API_SelEmpty;
    const GSErrCode selErr = vemrox::Selection::GetEditable (selected, &kind);
    if (selErr == APIERR_NOSEL)
        return NoError;
    if (selErr != NoError) {
        GiveMessage_Err (strres (ErrorsStrListId, SelectionUnreadableItem), selErr, true);
        return selErr;
    }
    if (kind != API_SelElems) {
        GiveMessage (strres (ErrorsStrListId, SelectionFailedItem), true);
        return NoError;
    }

    for (const API_Neig& neig : selected) {
        API_ElemTypeID type = API_ZombieElemID;
        if (vemrox::NeigToElemID (neig.neigID, type) != NoError || type != API_ObjectID)
            continue;
        API_Element element;
        std::memset (static_cast<void*> (&element), 0, sizeof element);
        element.header.guid = neig.guid;
        GSErrCode err = ACAPI_Element_Get (&element, 0);
        if (err != NoError) {
            GiveMessage_Err (strres (ErrorsStrListId, ObjectUnreadableItem), err, true);
            return err;
        }
        const SettingsObject what = RecogniseObject (element);
        if (what == SettingsObject::Other)
            continue;
        err = ChangeObject (element, what, *res);
        if (err != NoError) {
            ReportRefused (neig.guid, err);
            return err;
        }
    }
    return NoError;
}
