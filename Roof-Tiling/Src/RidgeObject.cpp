// Ridge_GDL: one ridge object in memory.
#include "TileObjects.hpp"

#include <cstring>

#include "ObjectPart.hpp"
#include "libpart/MemoParams.hpp"

namespace MP = vemrox::MP;
using namespace ObjectPart;

// Looks the library part up once; `found` then decides whether the object can be read, created or
// rewritten. ChangeGDL alone does not ask for it.
Ridge_GDL::Ridge_GDL ()
{
    std::memset (static_cast<void*> (&libPart), 0, sizeof libPart);
    found = ObjectPart::Find (ridge_guid, libPart);
}

Ridge_GDL::~Ridge_GDL () = default;

// Loads placement, parameters and ID from a placed ridge. A missing library part or a failed read
// returns before any member is changed, so the object keeps what it held.
int Ridge_GDL::SetDataByGuid (const API_Guid& guid)
{
    if (!found)
        return APIERR_NOLIB;
    API_Element element;
    Memo memo;
    int count = 0;
    const GSErrCode err = ObjectPart::ReadObject (guid, ridge_guid_short, element, memo, count);
    if (err != NoError)
        return err;
    TakePlacement (PlacementOfElement (element), *this);

    const API_ElementMemo& m = memo.memo;
    // The names read here are the same ones SetAllMemoParam writes. A parameter added to one list
    // belongs in the other too, or a load followed by a rewrite would put a stale member value
    // into the placed object.
    stat1 = ReadInteger (m, "stat1", count);
    stat2 = ReadInteger (m, "stat2", count);
    ReadNumber (m, "alpha", count, alpha);
    ReadNumber (m, "A", count, A);
    ReadNumber (m, "ZZYZX", count, ZZYZX);
    ReadNumber (m, "ratart", count, ratart);
    ReadNumber (m, "pen1", count, pen1);
    ReadNumber (m, "tile_x", count, tile_x);
    ReadNumber (m, "tile_y", count, tile_y);
    ReadText (m, "coating", count, coating);
    ReadText (m, "fam", count, fam);
    ReadText (m, "typ", count, typ);
    ReadText (m, "gcolor", count, gcolor);
    ReadText (m, "gzcol", count, gzcol);
    ReadText (m, "gcstyp", count, gcstyp);
    ReadText (m, "folia", count, folia);
    ReadText (m, "hofogas", count, hofogas);
    // Without an ID string in the memo, the previous id stays.
    if (m.elemInfoString != nullptr)
        id = *m.elemInfoString;
    return NoError;
}

// Passes on the placement only; parameters changed in memory reach the placed object through
// ModifyMemoParam.
int Ridge_GDL::ChangeGDL (API_Guid& guid)
{
    return ObjectPart::Move (guid, ridge_guid_short, PlacementOf (*this));
}

int Ridge_GDL::CreateGDL (API_Guid& guid, bool undoable)
{
    // Cleared first, so that a missing library part leaves the caller with a null GUID and not an
    // old one.
    guid = APINULLGuid;
    if (!found)
        return APIERR_NOLIB;
    return ObjectPart::Create (libPart, PlacementOf (*this),
                               [this] (API_ElementMemo& memo, int count) { SetAllMemoParam (memo, count); }, undoable, guid);
}

// Rewrites the full parameter set, not just what changed. To alter one value of a placed ridge,
// call SetDataByGuid first, or the other members overwrite its settings with whatever they hold.
int Ridge_GDL::ModifyMemoParam (const API_Guid& guid, bool undoable)
{
    if (!found)
        return APIERR_NOLIB;
    return ObjectPart::Rewrite (guid, ridge_guid_short,
                                [this] (API_ElementMemo& memo, int count) { SetAllMemoParam (memo, count); }, undoable);
}

void Ridge_GDL::SetAllMemoParam (API_ElementMemo& memo, int count)
{
    // stat1 and stat2 are whole numbers in memory but go through the same double setter as the
    // other numeric parameters; SetDataByGuid turns them back with ReadInteger.
    MP::SetDoubleParam (memo, "stat1", count, static_cast<double> (stat1));
    MP::SetDoubleParam (memo, "stat2", count, static_cast<double> (stat2));
    MP::SetDoubleParam (memo, "alpha", count, alpha);
    MP::SetDoubleParam (memo, "A", count, A);
    MP::SetDoubleParam (memo, "ZZYZX", count, ZZYZX);
    MP::SetStringParam (memo, "coating", count, coating);
    MP::SetDoubleParam (memo, "ratart", count, ratart);
    MP::SetDoubleParam (memo, "pen1", count, pen1);
    MP::SetDoubleParam (memo, "tile_x", count, tile_x);
    MP::SetDoubleParam (memo, "tile_y", count, tile_y);
    MP::SetStringParam (memo, "fam", count, fam);
    MP::SetStringParam (memo, "typ", count, typ);
    MP::SetStringParam (memo, "gcolor", count, gcolor);
    MP::SetStringParam (memo, "gzcol", count, gzcol);
    MP::SetStringParam (memo, "gcstyp", count, gcstyp);
    MP::SetStringParam (memo, "folia", count, folia);
    MP::SetStringParam (memo, "hofogas", count, hofogas);
    SetIdText (memo, id);
}
