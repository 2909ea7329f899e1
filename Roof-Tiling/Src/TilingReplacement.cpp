#include "TilingReplacement.hpp"

#include <cstdio>
#include <string>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "Messages.hpp"
#include "PlacementGroups.hpp"
#include "ResourceIds.hpp"
#include "RoofLinks.hpp"
#include "RoofMessages.hpp"
#include "TileObjects.hpp"
#include "generic/Linking.hpp"

namespace {

// Item of ErrorsStrListId: old tiles of a roof held accessories (%s: the roof).
constexpr short AccessoriesDroppedItem = 38;
// Item of MessagesStrListId: a roof's old objects are locked, so it keeps them (%s: the roof).
constexpr short LockedTilesKeptItem = 42;

struct LinkRecord {
    API_Guid from = APINULLGuid;
    API_Guid to = APINULLGuid;
    GSFlags  flags = 0;
};

// A roof's objects from its earlier tiling, unlinked while the new ones are placed.
struct OldTiling {
    API_Guid                roof = APINULLGuid;
    GS::Array<API_Guid>     objects;    // tile objects, then ridge objects
    std::vector<LinkRecord> links;      // as they were, to link them back
    bool                    heldAccessories = false;
    bool                    replaced = false;
};

// What a plane recorded before the placement.
struct PlaneObjects {
    API_Guid            tile = APINULLGuid;
    GS::Array<API_Guid> edges;
};

void TakeLink (const API_Guid& from, const API_Guid& to, std::vector<LinkRecord>& links)
{
    GSFlags flags = 0;
    if (vemrox::Linking::GetLinkFlags (from, to, flags) != NoError)
        return;
    if (vemrox::Linking::Unlink (from, to) == NoError)
        links.push_back ({from, to, flags});
}

bool HoldsAccessories (const API_Guid& tile)
{
    Roof_GDL record;
    return record.SetDataByGuid (tile) == NoError && !record.accessories.IsEmpty ();
}

OldTiling Unlinked (const API_Guid& roof)
{
    OldTiling old;
    old.roof = roof;
    GS::Array<API_Guid> tiles;
    GetLinkedRoofObjects (roof, TileObjectLink, tiles);
    for (const API_Guid& tile : tiles)
        old.heldAccessories = old.heldAccessories || HoldsAccessories (tile);
    old.objects = tiles;
    GetLinkedRoofObjects (roof, RidgeObjectLink, old.objects);
    for (const API_Guid& object : old.objects) {
        TakeLink (roof, object, old.links);
        TakeLink (object, roof, old.links);
    }
    return old;
}

// An object already gone (a ridge that two roofs shared) counts as deleted.
GSErrCode Delete (const API_Guid& guid)
{
    API_Elem_Head head;
    std::memset (static_cast<void*> (&head), 0, sizeof head);
    head.guid = guid;
    if (ACAPI_Element_GetHeader (&head, 0) != NoError)
        return NoError;
    return DeleteElem (&head) ? NoError : APIERR_GENERAL;
}

bool RecordedByOtherRoof (const API_Guid& object, const API_Guid& roof)
{
    for (const myRoof_T& plane : roofs)
        if (plane.roofGuid != roof && (plane.tileGuid == object || plane.edgeObjects.Contains (object)))
            return true;
    return false;
}

bool EveryPlaneTiled (const API_Guid& roof)
{
    for (const myRoof_T& plane : roofs)
        if (plane.roofGuid == roof && plane.tileGuid == APINULLGuid)
            return false;
    return true;
}

// The objects the placement made for the roof's planes go again (a ridge another roof
// keeps is only unlinked from this one); the planes record what they did before.
GSErrCode DropNewObjects (const API_Guid& roof, const std::vector<PlaneObjects>& before)
{
    GS::Array<API_Guid> made;
    auto note = [&] (const API_Guid& now, const API_Guid& was) {
        if (now != APINULLGuid && now != was && !made.Contains (now))
            made.Push (now);
    };
    for (GS::USize p = 0; p < roofs.GetSize () && p < before.size (); ++p) {
        myRoof_T& plane = roofs[p];
        if (plane.roofGuid != roof)
            continue;
        note (plane.tileGuid, before[p].tile);
        plane.tileGuid = before[p].tile;
        for (GS::USize e = 0; e < plane.edgeObjects.GetSize (); ++e) {
            const API_Guid was = e < before[p].edges.GetSize () ? before[p].edges[e] : APINULLGuid;
            note (plane.edgeObjects[e], was);
            plane.edgeObjects[e] = was;
        }
    }
    GSErrCode result = NoError;
    for (const API_Guid& object : made) {
        if (RecordedByOtherRoof (object, roof)) {
            vemrox::Linking::Unlink (roof, object);
            vemrox::Linking::Unlink (object, roof);
            continue;
        }
        const GSErrCode err = Delete (object);
        if (result == NoError)
            result = err;
    }
    return result;
}

void ReportDroppedAccessories (const API_Guid& roof)
{
    GiveMessage (TextNamingRoof (ErrorsStrListId, AccessoriesDroppedItem, roof).c_str (), false);
}

bool AnyLocked (const GS::Array<API_Guid>& objects)
{
    for (const API_Guid& object : objects) {
        API_Elem_Head head;
        std::memset (static_cast<void*> (&head), 0, sizeof head);
        head.guid = object;
        if (ACAPI_Element_GetHeader (&head, 0) == NoError && head.locked)
            return true;
    }
    return false;
}

// What the person locked stays as it is: a roof whose earlier tile or ridge objects include
// a locked one keeps them all, untouched, and gets nothing new (replacing only some of them
// would leave the roof with two tilings). Its planes leave the run; one report line names it.
void KeepLockedTilings ()
{
    std::unordered_set<API_Guid> seen, locked;
    for (const myRoof_T& plane : roofs) {
        if (!seen.insert (plane.roofGuid).second)
            continue;
        GS::Array<API_Guid> objects;
        GetLinkedRoofObjects (plane.roofGuid, TileObjectLink, objects);
        GetLinkedRoofObjects (plane.roofGuid, RidgeObjectLink, objects);
        if (!AnyLocked (objects))
            continue;
        locked.insert (plane.roofGuid);
        GiveMessage (TextNamingRoof (MessagesStrListId, LockedTilesKeptItem, plane.roofGuid).c_str (), false);
    }
    if (locked.empty ())
        return;
    GS::Array<myRoof_T> kept;
    for (myRoof_T& plane : roofs)
        if (locked.count (plane.roofGuid) == 0)
            kept.Push (std::move (plane));
    roofs = std::move (kept);
}

} // namespace

GSErrCode ReplaceRoofTilings (RoofTilingCallbackData* callback, long& planes)
{
    KeepLockedTilings ();
    std::vector<OldTiling> old;
    std::unordered_set<API_Guid> seen;
    for (const myRoof_T& plane : roofs) {
        if (!seen.insert (plane.roofGuid).second)
            continue;
        OldTiling tiling = Unlinked (plane.roofGuid);
        if (!tiling.objects.IsEmpty ())
            old.push_back (tiling);
    }
    // A plane that still names an old tile object as its own would be skipped by the
    // placement and then lose that object: it is placed anew from the old one's settings.
    for (myRoof_T& plane : roofs) {
        for (const OldTiling& tiling : old) {
            if (tiling.roof != plane.roofGuid || plane.tileGuid == APINULLGuid || !tiling.objects.Contains (plane.tileGuid))
                continue;
            if (plane.oldTileGuid == APINULLGuid)
                plane.oldTileGuid = plane.tileGuid;
            plane.tileGuid = APINULLGuid;
        }
    }
    std::vector<PlaneObjects> before;
    for (const myRoof_T& plane : roofs)
        before.push_back ({plane.tileGuid, plane.edgeObjects});

    planes = RoofPlaceAll (callback);

    GSErrCode result = NoError;
    auto keep = [&result] (GSErrCode err) {
        if (result == NoError)
            result = err;
    };
    // A roof left with an untiled plane keeps its old objects, even one it shares.
    GS::Array<API_Guid> kept;
    for (OldTiling& tiling : old) {
        tiling.replaced = EveryPlaneTiled (tiling.roof);
        if (tiling.replaced)
            continue;
        keep (DropNewObjects (tiling.roof, before));
        for (const LinkRecord& link : tiling.links)
            vemrox::Linking::Link (link.from, link.to, link.flags);
        for (const API_Guid& object : tiling.objects)
            kept.Push (object);
    }
    for (const OldTiling& tiling : old) {
        if (!tiling.replaced)
            continue;
        for (const API_Guid& object : tiling.objects)
            if (!kept.Contains (object))
                keep (Delete (object));
        if (tiling.heldAccessories)
            ReportDroppedAccessories (tiling.roof);
    }
    return result;
}
