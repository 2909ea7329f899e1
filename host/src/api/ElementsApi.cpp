// Elements and memos: read, defaults, create, change, delete, lists, filters, names.
#include "api/HostImpl.hpp"

#include <cmath>
#include <cstring>

#include "api/ElementRecords.hpp"

namespace {

using host::Project;
using host::ProjectElement;
using host::ToApiError;

// A type counts as known when host::ElementTypeName has a non-empty name for it. The result is
// dereferenced at once, so that function must return a string for every type ID, including ones it
// does not recognise.
bool IsKnownType (API_ElemTypeID type)
{
    return *host::ElementTypeName (type) != '\0';
}

// What the host makes of an element before storing it: a multi-plane roof needs its
// pivot polygon and a level, a wall without an outline gets the rectangle of its
// reference line and thickness.
// An object placed with the sizes given: its "A" and "B" are those sizes, whatever the
// parameter list said.
void FollowSizes (host::ObjectData& o)
{
    // Without fixed sizes the parameter list keeps its own "A" and "B".
    if (!o.fixedSize)
        return;
    for (host::ObjectParam& p : o.params) {
        // Only a plain value is overwritten; a parameter of the same name with array dimensions is
        // left as it is.
        if (p.name == "A" && p.dim1 == 0 && p.dim2 == 0)
            p.real = o.xRatio;
        else if (p.name == "B" && p.dim1 == 0 && p.dim2 == 0)
            p.real = o.yRatio;
    }
}

// Works on the caller's copy before it goes to the project, so an error here leaves the stored
// element untouched. Missing geometry is filled in place; APIERR_BADPOLY means there was nothing
// to derive it from.
GSErrCode Complete (ProjectElement& e)
{
    switch (e.type) {
        case API_RoofID:
            if (e.roof.roofClass == host::PolyRoof) {
                // Pivot polygon and outline stand in for each other: whichever is missing is
                // copied from the other. If both are empty they stay empty, and the outline test
                // after this block refuses the roof.
                if (e.roof.pivot.IsEmpty ())
                    e.roof.pivot = e.roof.outline;
                if (e.roof.outline.IsEmpty ())
                    e.roof.outline = e.roof.pivot;
                // A roof that came without levels gets a single one, made of 0.0 and the roof's
                // own angle.
                if (e.roof.levels.empty ())
                    e.roof.levels.push_back ({0.0, e.roof.angle});
            }
            // Tested after the filling above, and for every roof class, so a multi-plane roof
            // given only its pivot polygon passes.
            return e.roof.outline.IsEmpty () ? APIERR_BADPOLY : NoError;
        case API_WallID:
            if (e.wall.outline.IsEmpty ()) {
                double dx = e.wall.end.x - e.wall.begin.x, dy = e.wall.end.y - e.wall.begin.y;
                double length = std::hypot (dx, dy);
                // A reference line without length has no direction, and the next step divides by
                // the length.
                if (length <= 0.0)
                    return APIERR_BADPOLY;
                // The unit normal to the left of the line from begin to end, scaled by the
                // thickness. For begin (0, 0), end (4, 0) and thickness 0.3: length is 4, nx is 0
                // and ny is 4 / 4 * 0.3 = 0.3, so the corners are (0, 0), (4, 0), (4, 0.3) and (0,
                // 0.3).
                double nx = -dy / length * e.wall.thickness, ny = dx / length * e.wall.thickness;
                e.wall.outline.contours.push_back ({e.wall.begin, e.wall.end, {e.wall.end.x + nx, e.wall.end.y + ny},
                                                    {e.wall.begin.x + nx, e.wall.begin.y + ny}});
            }
            return NoError;
        case API_HatchID:
            return e.hatch.outline.IsEmpty () ? APIERR_BADPOLY : NoError;
        case API_SlabID:
            return e.slab.outline.IsEmpty () ? APIERR_BADPOLY : NoError;
        case API_ObjectID:
            FollowSizes (e.object);
            return NoError;
        default:
            return NoError;
    }
}

// The fields a change may not touch: identity, lock, draw order, group and stamp.
void KeepIdentity (const API_Element& original, API_Element& changed)
{
    // Must run after the values are merged: a mask that covers header bytes, or a change without a
    // mask, would otherwise bring in the caller's header fields.
    changed.header.type = original.header.type;
    changed.header.guid = original.header.guid;
    changed.header.locked = original.header.locked;
    changed.header.drwIndex = original.header.drwIndex;
    changed.header.groupGuid = original.header.groupGuid;
    changed.header.modiStamp = original.header.modiStamp;
}

// The element with the record's values where the mask says (all of them without a mask).
ProjectElement Changed (const ProjectElement& stored, const API_Element& values, const API_Element* mask)
{
    API_Element current;
    host::ToRecord (stored, current);
    // The merge starts from the stored element's record, so bytes the mask leaves out keep their
    // stored values.
    API_Element merged = current;
    if (mask != nullptr)
        host::ApplyMask (values, *mask, merged);
    else
        merged = values;
    KeepIdentity (current, merged);
    // Starts from a copy of the stored element because FromRecord leaves polygons, GUID, type and
    // lock state alone; a fresh element would lose them.
    ProjectElement changed = stored;
    host::FromRecord (merged, changed);
    return changed;
}

// The filter bits add up: an element must pass each condition whose bit is set. With no bits set
// everything passes, and bits not tested here have no effect.
bool PassesFilter (const ProjectElement& e, API_ElemFilterFlags bits)
{
    if ((bits & APIFilt_IsEditable) != 0 && !Project ().IsEditable (e))
        return false;
    if ((bits & APIFilt_OnVisLayer) != 0) {
        // A layer that cannot be found does not exclude the element; only a layer that exists and
        // is hidden does.
        const host::Layer* layer = Project ().Attrs ().layers.Find (e.layer);
        if (layer != nullptr && layer->Hidden ())
            return false;
    }
    if ((bits & APIFilt_OnActFloor) != 0 && e.story != Project ().CurrentStory ())
        return false;
    if ((bits & APIFilt_In3D) != 0) {
        // Only these types count as having a 3D body; a new type with one has to be added here, or
        // the filter drops it.
        switch (e.type) {
            case API_WallID: case API_RoofID: case API_ObjectID: case API_SkylightID: case API_SlabID: break;
            default: return false;
        }
    }
    return true;
}

// APIVarId_Generic and APINULLGuid act as wildcards for variation and owner. The element type is
// not compared here, so a caller that cares about it must test it itself.
bool Matches (const ProjectElement& e, API_ElemVariationID variation, const API_Guid& owner, API_ElemFilterFlags bits)
{
    if (variation != APIVarId_Generic && e.variation != variation)
        return false;
    if (owner != APINULLGuid && host::OwnerOf (e) != owner)
        return false;
    return PassesFilter (e, bits);
}

const ProjectElement* FindBound (const API_Guid& guid)
{
    // Binding comes before the lookup so that the element returned already has its library index
    // and completed parameters. Even a plain read can therefore update the stored element.
    host::BindLibraryPart (guid);
    return Project ().Find (guid);
}

} // namespace

namespace HostImpl {

GSErrCode ACAPI_Element_Get (API_Element* element, UInt32)
{
    if (element == nullptr)
        return APIERR_BADPARS;
    // Only the GUID in the caller's header is read; the rest of the record is overwritten on
    // success.
    const ProjectElement* e = FindBound (element->header.guid);
    if (e == nullptr)
        return APIERR_BADID;
    host::ToRecord (*e, *element);
    return NoError;
}

GSErrCode ACAPI_Element_GetHeader (API_Elem_Head* elementHead, UInt32)
{
    if (elementHead == nullptr)
        return APIERR_BADPARS;
    // Looked up without binding a library part, unlike ACAPI_Element_Get. The whole record is then
    // built because ToRecord is what fills the header, and just that header is copied out.
    const ProjectElement* e = Project ().Find (elementHead->guid);
    if (e == nullptr)
        return APIERR_BADID;
    API_Element record;
    host::ToRecord (*e, record);
    *elementHead = record.header;
    return NoError;
}

GSErrCode ACAPI_Element_GetMemo (const API_Guid& guid, API_ElementMemo* memo, UInt64 mask)
{
    if (memo == nullptr)
        return APIERR_BADPARS;
    // Binding first lets an object loaded with short-form parameters hand out its full list. The
    // handles put into the memo are released with ACAPI_DisposeElemMemoHdls.
    const ProjectElement* e = FindBound (guid);
    if (e == nullptr)
        return APIERR_BADID;
    return host::ToMemo (*e, *memo, mask);
}

GSErrCode ACAPI_Element_GetDefaults (API_Element* element, API_ElementMemo* memo)
{
    if (element == nullptr)
        return APIERR_BADPARS;
    API_ElemTypeID type = element->header.type.typeID;
    if (!IsKnownType (type))
        return APIERR_BADELEMENTTYPE;
    ProjectElement d = Project ().DefaultOf (type);
    // Saved before ToRecord clears the record, then put back, so the caller gets the variation it
    // asked with.
    API_ElemVariationID variation = element->header.type.variationID;
    host::ToRecord (d, *element);
    element->header.type.variationID = variation;
    // Defaults come with polygon and parameter parts only; the caller cannot choose a mask here.
    if (memo != nullptr)
        return host::ToMemo (d, *memo, APIMemoMask_Polygon | APIMemoMask_AddPars);
    return NoError;
}

// Tool defaults are settings, not project data: no undo step needed.
GSErrCode ACAPI_Element_ChangeDefaults (API_Element* element, API_ElementMemo* memo, const API_Element* mask)
{
    if (element == nullptr)
        return APIERR_BADPARS;
    API_ElemTypeID type = element->header.type.typeID;
    if (!IsKnownType (type))
        return APIERR_BADELEMENTTYPE;
    // The current default plays the part of the stored element: masked fields come from the
    // caller, the rest stays.
    ProjectElement d = Changed (Project ().DefaultOf (type), *element, mask);
    if (memo != nullptr) {
        // Only the parameter list is taken from the memo. When it has none the mask is 0, which
        // names no part to take.
        GSErrCode err = host::FromMemo (*memo, memo->params != nullptr ? APIMemoMask_AddPars : 0, d);
        if (err != NoError)
            return err;
    }
    // Reached only when the memo was accepted, so a failed call leaves the old default in place.
    Project ().SetDefault (d);
    return NoError;
}

GSErrCode ACAPI_Element_Create (API_Element* element, API_ElementMemo* memo)
{
    if (element == nullptr)
        return APIERR_BADPARS;
    API_ElemTypeID type = element->header.type.typeID;
    if (!IsKnownType (type))
        return APIERR_BADELEMENTTYPE;
    // Checked before the element is built, so a call outside an undo scope ends without further
    // work.
    if (!Project ().InWriteScope ())
        return APIERR_NEEDSUNDOSCOPE;
    ProjectElement e;
    // Set by hand because FromRecord does not take the type, and Complete chooses its case by it.
    e.type = type;
    host::FromRecord (*element, e);
    if (memo != nullptr) {
        GSErrCode err = host::FromMemo (*memo, APIMemoMask_All, e);
        if (err != NoError)
            return err;
    }
    // Comes after the memo, so geometry is derived only where neither record nor memo supplied it.
    GSErrCode err = Complete (e);
    if (err != NoError)
        return err;
    err = ToApiError (Project ().CreateElement (e));
    if (err != NoError)
        return err;
    // The caller's record is rewritten from what was stored, which gives it the new GUID and any
    // completed fields. The lookup relies on CreateElement having succeeded and on e carrying the
    // GUID of the stored element.
    host::ToRecord (*Project ().Find (e.guid), *element);
    return NoError;
}

GSErrCode ACAPI_Element_Change (API_Element* element, const API_Element* mask, const API_ElementMemo* memo, UInt64 memoMask, bool)
{
    if (element == nullptr)
        return APIERR_BADPARS;
    const ProjectElement* stored = FindBound (element->header.guid);
    if (stored == nullptr)
        return APIERR_BADID;
    if (!Project ().InWriteScope ())
        return APIERR_NEEDSUNDOSCOPE;
    // The project can turn the change down here, before the working copy is made and before
    // anything is replaced.
    if (!Project ().TakeElementChange (element->header.guid))
        return APIERR_REFUSEDCMD;
    // All edits go into this copy; the stored element is not replaced until every step has
    // succeeded.
    ProjectElement e = Changed (*stored, *element, mask);
    // The memo is applied after the record, so it has the last word on anything both of them set.
    // A memo with a zero mask is ignored.
    if (memo != nullptr && memoMask != 0) {
        GSErrCode err = host::FromMemo (*memo, memoMask, e);
        if (err != NoError)
            return err;
    }
    GSErrCode err = Complete (e);
    if (err != NoError)
        return err;
    err = ToApiError (Project ().ReplaceElement (e));
    if (err != NoError)
        return err;
    // Returns the element as stored, including the fields the mask left out and those the caller
    // may not change.
    host::ToRecord (*Project ().Find (e.guid), *element);
    return NoError;
}

GSErrCode ACAPI_Element_ChangeMemo (const API_Guid& guid, UInt64 memoMask, const API_ElementMemo* memo)
{
    if (memo == nullptr)
        return APIERR_BADPARS;
    const ProjectElement* stored = FindBound (guid);
    if (stored == nullptr)
        return APIERR_BADID;
    if (!Project ().InWriteScope ())
        return APIERR_NEEDSUNDOSCOPE;
    ProjectElement e = *stored;
    GSErrCode err = host::FromMemo (*memo, memoMask, e);
    if (err != NoError)
        return err;
    // The new list may carry its own "A" and "B", so the object's fixed sizes are written over
    // them again.
    if (e.type == API_ObjectID)
        FollowSizes (e.object);
    return ToApiError (Project ().ReplaceElement (e));
}

// As the settings dialog applies to every listed element: the masked fields of the record
// and, for objects, the memo's parameter list.
GSErrCode ACAPI_Element_ChangeParameters (const GS::Array<API_Guid>& elemGuids, const API_Element* defPars, const API_ElementMemo* defMemo, const API_Element* mask)
{
    if (elemGuids.IsEmpty ())
        return APIERR_BADPARS;
    if (!Project ().InWriteScope ())
        return APIERR_NEEDSUNDOSCOPE;
    // Two passes: all changed elements are prepared first and replaced afterwards. With three
    // GUIDs of which the third is unknown, the call returns APIERR_BADID and the first two have
    // not been replaced.
    std::vector<ProjectElement> changed;
    for (const API_Guid& guid : elemGuids) {
        const ProjectElement* stored = FindBound (guid);
        if (stored == nullptr)
            return APIERR_BADID;
        // Asked during the first pass, so one element that may not be edited stops the call before
        // any replacement.
        host::DbError refusal = Project ().EditRefusal (*stored);
        if (refusal != host::DbError::None)
            return ToApiError (refusal);
        if (Project ().ParameterChangesRefused (guid))
            return APIERR_REFUSEDCMD;
        ProjectElement e = *stored;
        // Both record and mask are needed. A missing mask means no field changes here, whereas in
        // ACAPI_Element_Change it means that the whole record is taken.
        if (defPars != nullptr && mask != nullptr)
            e = Changed (*stored, *defPars, mask);
        // Elements of other types in the same list skip the memo without an error, so a mixed
        // selection can be changed in one call.
        if (defMemo != nullptr && defMemo->params != nullptr && e.type == API_ObjectID) {
            GSErrCode err = host::FromMemo (*defMemo, APIMemoMask_AddPars, e);
            if (err != NoError)
                return err;
        }
        if (e.type == API_ObjectID)
            FollowSizes (e.object);
        changed.push_back (e);
    }
    for (const ProjectElement& e : changed) {
        GSErrCode err = ToApiError (Project ().ReplaceElement (e));
        if (err != NoError)
            return err;
    }
    return NoError;
}

GSErrCode ACAPI_Element_Delete (const GS::Array<API_Guid>& elemGuids)
{
    if (elemGuids.IsEmpty ())
        return APIERR_BADPARS;
    // The whole list goes to the project in one call, which also decides about GUIDs it does not
    // know or may not delete.
    return ToApiError (Project ().DeleteElements (elemGuids.Std ()));
}

GSErrCode ACAPI_Element_GetElemList (const API_ElemType& type, GS::Array<API_Guid>* elemList, API_ElemFilterFlags filterBits, const API_Guid& ownerGuid)
{
    if (elemList == nullptr)
        return APIERR_BADPARS;
    // Cleared before the type is tested, so an unknown type yields an empty list with NoError and
    // no leftovers from an earlier call. API_ZombieElemID stands for every type.
    elemList->Clear ();
    if (type.typeID != API_ZombieElemID && !IsKnownType (type.typeID))
        return NoError;
    // Only the candidates are looked at: the owner's elements, or those of the type.
    auto take = [&] (const ProjectElement& e) {
        // The type is compared even though one branch below already selects by it, because an
        // owner's elements can be of several types.
        if ((type.typeID == API_ZombieElemID || e.type == type.typeID) && Matches (e, type.variationID, ownerGuid, filterBits))
            elemList->Push (e.guid);
    };
    // The owner takes precedence in choosing the candidates; the type then narrows them in the
    // lambda. The full scan is left for calls that give neither.
    if (ownerGuid != APINULLGuid) {
        for (const ProjectElement* e : Project ().ElementsOwnedBy (ownerGuid))
            take (*e);
    } else if (type.typeID != API_ZombieElemID) {
        for (const ProjectElement* e : Project ().ElementsOfType (type.typeID))
            take (*e);
    } else {
        for (const ProjectElement& e : Project ().Elements ())
            take (e);
    }
    return NoError;
}

bool ACAPI_Element_Filter (const API_Guid& guid, API_ElemFilterFlags filterBits, const API_ElemVariationID& variationID, const API_Guid& ownerGuid)
{
    const ProjectElement* e = Project ().Find (guid);
    // A GUID that is not in the project is reported as not passing, since there is no error code
    // to return.
    return e != nullptr && Matches (*e, variationID, ownerGuid, filterBits);
}

GSErrCode ACAPI_Element_GetElemTypeName (const API_ElemType& type, GS::UniString& name)
{
    // Separate from host::ElementTypeName, so a new element type needs an entry here as well. A
    // type not listed gives APIERR_BADELEMENTTYPE and leaves the name unchanged.
    static const std::pair<API_ElemTypeID, const char*> names[] = {
        {API_WallID, "Wall"}, {API_RoofID, "Roof"}, {API_ObjectID, "Object"}, {API_SkylightID, "Skylight"},
        {API_HatchID, "Fill"}, {API_HotspotID, "Hotspot"}, {API_TextID, "Text"}, {API_SlabID, "Slab"},
    };
    for (const auto& n : names) {
        if (n.first == type.typeID) {
            name = GS::UniString (n.second);
            return NoError;
        }
    }
    return APIERR_BADELEMENTTYPE;
}

GSErrCode ACAPI_Element_GetElementInfoString (const API_Guid* guid, GS::UniString* infoString)
{
    if (guid == nullptr || infoString == nullptr)
        return APIERR_BADPARS;
    const ProjectElement* e = Project ().Find (*guid);
    if (e == nullptr)
        return APIERR_BADID;
    *infoString = GS::UniString (e->elementID);
    return NoError;
}

GSErrCode ACAPI_Element_NeigIDToElemType (API_NeigID neigID, API_ElemType& type)
{
    API_ElemTypeID t = host::TypeOfNeig (neigID);
    // The zombie type marks a neig without an element type; the output is left untouched in that
    // case.
    if (t == API_ZombieElemID)
        return APIERR_BADPARS;
    type = API_ElemType (t);
    return NoError;
}

GSErrCode ACAPI_DisposeElemMemoHdls (API_ElementMemo* memo)
{
    if (memo == nullptr)
        return APIERR_BADPARS;
    host::DisposeMemo (*memo);
    return NoError;
}

GSErrCode ACAPI_Element_AttachObserver (const API_Guid& elemGuid)
{
    return ToApiError (Project ().SetObserved (elemGuid, true));
}

GSErrCode ACAPI_Element_DetachObserver (const API_Guid& elemGuid)
{
    return ToApiError (Project ().SetObserved (elemGuid, false));
}

// The data handle that comes back belongs to the caller.
GSErrCode ACAPI_Element_GetUserData (API_Elem_Head* elemHead, API_UserData* userData, UInt32)
{
    if (elemHead == nullptr || userData == nullptr)
        return APIERR_BADPARS;
    const ProjectElement* e = Project ().Find (elemHead->guid);
    if (e == nullptr)
        return APIERR_BADID;
    // The flag, not the size, tells whether there is user data: data of zero bytes is still
    // present and comes back with NoError.
    if (!e->userData.present)
        return APIERR_NOUSERDATA;
    userData->dataVersion = e->userData.version;
    userData->platformSign = e->userData.platformSign;
    userData->flags = e->userData.flags;
    userData->dataHdl = BMAllocateHandle (static_cast<Int32> (e->userData.data.size ()), ALLOCATE_CLEAR, 0);
    if (userData->dataHdl == nullptr)
        return APIERR_MEMFULL;
    // Skipped for empty data, whose vector may have a null pointer that must not go to memcpy.
    if (!e->userData.data.empty ())
        std::memcpy (*userData->dataHdl, e->userData.data.data (), e->userData.data.size ());
    return NoError;
}

GSErrCode ACAPI_Element_SetUserData (API_Elem_Head* elemHead, const API_UserData* userData)
{
    if (elemHead == nullptr || userData == nullptr)
        return APIERR_BADPARS;
    // Built from scratch, so the call replaces the earlier user data as a whole instead of merging
    // with it.
    host::UserData data;
    data.present = true;
    data.version = userData->dataVersion;
    data.platformSign = userData->platformSign;
    data.flags = userData->flags;
    // The bytes are copied and the handle is not freed here, so it stays with the caller. A null
    // handle stores user data of zero bytes.
    if (userData->dataHdl != nullptr) {
        Int32 size = BMGetHandleSize (userData->dataHdl);
        data.data.assign (*userData->dataHdl, *userData->dataHdl + size);
    }
    return ToApiError (Project ().SetUserData (elemHead->guid, data));
}

GSErrCode ACAPI_UserData_DeleteUserData (API_Elem_Head* elemHead)
{
    if (elemHead == nullptr)
        return APIERR_BADPARS;
    const ProjectElement* e = Project ().Find (elemHead->guid);
    if (e == nullptr)
        return APIERR_BADID;
    if (!e->userData.present)
        return APIERR_NOUSERDATA;
    // Deleting takes the same path as storing, with a default-constructed record in place of a
    // filled one.
    return ToApiError (Project ().SetUserData (elemHead->guid, host::UserData ()));
}

} // namespace HostImpl
