/*
 * Finds roofs and their tile or ridge objects by walking the host's element links, and deletes
 * single elements. Both searches read each linked element's header and its link flags, and skip an
 * element when either read fails. Deletion leans on two scope objects whose destructors put the
 * layer and the group mode back on every way out.
 */
#include "RoofLinks.hpp"

#include <cstring>

#include "generic/GenericHelpers.hpp"
#include "generic/Grouping.hpp"
#include "generic/Linking.hpp"

namespace {

bool ReadHead (const API_Guid& guid, API_Elem_Head& head)
{
    std::memset (static_cast<void*> (&head), 0, sizeof head);
    head.guid = guid;
    return ACAPI_Element_GetHeader (&head, 0) == NoError;
}

bool LinkKind (const API_Guid& from, const API_Guid& to, GSFlags& kind)
{
    return vemrox::Linking::GetLinkFlags (from, to, kind) == NoError;
}

// A layer opened for one deletion: its lock and hide flags cleared, and put back.
class OpenedLayer {
public:
    explicit OpenedLayer (const API_AttributeIndex& index)
    {
        std::memset (static_cast<void*> (&former), 0, sizeof former);
        former.header.typeID = API_LayerID;
        former.header.index = index;
        if (ACAPI_Attribute_Get (&former) != NoError)
            return;
        constexpr UInt32 closed = APILay_Hidden | APILay_Locked;
        if ((former.header.flags & closed) == 0)
            return;
        // Changing a copy leaves `former` with the original flags for the destructor.
        API_Attribute open = former;
        open.header.flags &= ~closed;
        opened = ACAPI_Attribute_Modify (&open, nullptr) == NoError;
    }
    ~OpenedLayer ()
    {
        if (opened)
            ACAPI_Attribute_Modify (&former, nullptr);
    }
    // A copy would write the layer back a second time, at the end of its own scope.
    OpenedLayer (const OpenedLayer&) = delete;
    OpenedLayer& operator= (const OpenedLayer&) = delete;

private:
    API_Attribute former;
    // Stays false when the layer could not be read, was already open or refused the change, so the
    // destructor writes back only what was really changed.
    bool          opened = false;
};

// Groups suspended for one deletion (so that the rest of the element's group stays),
// and the mode put back as it was.
class SuspendedGroups {
public:
    SuspendedGroups ()
    {
        vemrox::Grouping::IsSuspended (wasSuspended);
        if (!wasSuspended)
            vemrox::Grouping::Suspend (true);
    }
    // An outer scope's suspension survives: with wasSuspended true this sets true again.
    ~SuspendedGroups () { vemrox::Grouping::Suspend (wasSuspended); }
    SuspendedGroups (const SuspendedGroups&) = delete;
    SuspendedGroups& operator= (const SuspendedGroups&) = delete;

private:
    bool wasSuspended = false;
};

} // namespace

bool GetLinkedRoof (API_Guid object, API_Guid& roof)
{
    GS::Array<API_Guid> linked;
    if (vemrox::Linking::GetLinks (object, linked) != NoError)
        return false;
    for (const API_Guid& guid : linked) {
        API_Elem_Head head;
        if (!ReadHead (guid, head) || vemrox::GetTypeId (head) != API_RoofID)
            continue;
        GSFlags kind = 0;
        // The flags must equal one kind exactly: a link carrying 1 | 2 = 3 matches neither. `roof`
        // is written only on a match, and the first match wins.
        if (LinkKind (object, guid, kind) && (kind == TileObjectLink || kind == RidgeObjectLink)) {
            roof = guid;
            return true;
        }
    }
    return false;
}

bool GetLinkedRoofObjects (API_Guid roof, LinkFlag kind, GS::Array<API_Guid>& objects)
{
    GS::Array<API_Guid> linked;
    if (vemrox::Linking::GetLinks (roof, linked) == NoError) {
        for (const API_Guid& guid : linked) {
            API_Elem_Head head;
            if (!ReadHead (guid, head) || vemrox::GetTypeId (head) != API_ObjectID)
                continue;
            GSFlags flags = 0;
            if (!LinkKind (roof, guid, flags) || flags != static_cast<GSFlags> (kind))
                continue;
            // Only an object that links back to the roof belongs to it.
            GS::Array<API_Guid> back;
            if (vemrox::Linking::GetLinks (guid, back) == NoError && back.Contains (roof))
                objects.Push (guid);
        }
    }
    return !objects.IsEmpty ();
}

bool DeleteElem (const API_Elem_Head* head)
{
    if (head == nullptr)
        return false;
    // The element as it is now: the caller's head may be older than its lock or layer.
    API_Elem_Head current;
    if (!ReadHead (head->guid, current))
        current = *head;

    // Declared in this order, the layer is closed first and the groups resumed last, both after
    // the deletion and any relocking below.
    SuspendedGroups suspended;
    OpenedLayer layer (current.layer);
    const GS::Array<API_Guid> one = {current.guid};
    const bool unlocked = current.locked && vemrox::Unlock (one) == NoError;
    const bool deleted = ACAPI_Element_Delete (one) == NoError;
    // Only a lock removed here is put back; after a successful deletion there is no element left
    // to lock.
    if (!deleted && unlocked)
        vemrox::Lock (one);
    return deleted;
}
