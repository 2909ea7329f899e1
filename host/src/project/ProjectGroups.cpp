// The project database's links between elements and its groups.
#include "project/Project.hpp"
#include "project/GuidLists.hpp"

#include <algorithm>

namespace host {

// ---------------------------------------------------------------- links

DbError ProjectDb::Link (const API_Guid& from, const API_Guid& to, UInt32 flags)
{
    // Each refusal below leaves before TouchLink, so a refused call leaves nothing in the journal.
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    if (Find (from) == nullptr || Find (to) == nullptr)
        return DbError::BadId;
    if (from == to)
        return DbError::BadParameter;
    // An existing link is reported, not updated: its flags stay as they were.
    if (FindLink (from, to) != nullptr)
        return DbError::LinkExists;
    // The journal image has to be taken before the store changes. Here it records that no such
    // link existed, which makes undo remove the link.
    TouchLink (from, to);
    links.Add ({from, to, flags});
    Changed ();
    return DbError::None;
}

DbError ProjectDb::Unlink (const API_Guid& from, const API_Guid& to)
{
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    if (FindLink (from, to) == nullptr)
        return DbError::LinkNotExist;
    // Taken while the link is still in the store, so the image keeps its flags and its place in
    // the order for undo.
    TouchLink (from, to);
    links.Remove (from, to);
    Changed ();
    return DbError::None;
}

std::vector<API_Guid> ProjectDb::LinksFrom (const API_Guid& from) const
{
    // Touching gives the links with this element at either end, so those that arrive here are
    // filtered out by comparing the from end.
    std::vector<API_Guid> to;
    for (const ElementLink* l : links.Touching (from))
        if (l->from == from)
            to.push_back (l->to);
    return to;
}

std::vector<API_Guid> ProjectDb::LinksTo (const API_Guid& to) const
{
    std::vector<API_Guid> from;
    for (const ElementLink* l : links.Touching (to))
        if (l->to == to)
            from.push_back (l->from);
    return from;
}

const ElementLink* ProjectDb::FindLink (const API_Guid& from, const API_Guid& to) const
{
    return links.Find (from, to);
}

// ---------------------------------------------------------------- groups

const Group* ProjectDb::GroupOf (const API_Guid& guid) const
{
    // groupHolding is an index over groups that has to be up to date before it is read. It maps a
    // member, which may itself be a group, to the position of the group directly holding it. The
    // returned pointer goes into the groups vector, so adding or erasing a group can invalidate
    // it.
    IndexGroups ();
    const auto holding = groupHolding.find (guid);
    return holding == groupHolding.end () ? nullptr : &groups[holding->second];
}

// Climbs from holder to holder until nothing holds the group reached. With an element in A and A
// in B, main becomes A, then B, and B is returned. An element in no group gives APINULLGuid.
API_Guid ProjectDb::MainGroupOf (const API_Guid& guid) const
{
    API_Guid main = APINULLGuid;
    const Group* g = GroupOf (guid);
    // The depth bound ends the climb even if groups hold each other in a ring: with 2 groups the
    // loop runs at most 3 times.
    for (size_t depth = 0; g != nullptr && depth <= groups.size (); ++depth) {
        main = g->guid;
        g = GroupOf (g->guid);
    }
    return main;
}

std::vector<API_Guid> ProjectDb::ElementsOfGroup (const API_Guid& group) const
{
    // Walks nested groups with an explicit stack instead of recursion. Members that are groups are
    // opened in turn and do not appear in the result themselves.
    std::vector<API_Guid> result;
    std::vector<API_Guid> open {group};
    std::unordered_set<API_Guid> visited;
    while (!open.empty ()) {
        API_Guid g = open.back ();
        open.pop_back ();
        // A group reached a second time is skipped, which also ends the walk on a ring of groups.
        if (!visited.insert (g).second)
            continue;
        // A guid that names no group adds nothing, so calling this with an element's guid gives an
        // empty list.
        const Group* grp = FindGroup (g);
        if (grp == nullptr)
            continue;
        // Members in order: push in reverse so that the walk keeps the members' order.
        for (auto it = grp->members.rbegin (); it != grp->members.rend (); ++it) {
            if (FindGroup (*it) != nullptr)
                open.push_back (*it);
            else
                result.push_back (*it);
        }
    }
    return result;
}

// Widens a list of elements to the full contents of their outermost groups. While groups are
// suspended each guid stands for itself.
std::vector<API_Guid> ProjectDb::WithWholeGroups (const std::vector<API_Guid>& guids) const
{
    std::vector<API_Guid> result;
    for (const API_Guid& g : guids) {
        API_Guid main = groupsSuspended ? APINULLGuid : MainGroupOf (g);
        if (main == APINULLGuid) {
            result.push_back (g);
            continue;
        }
        result.push_back (g);
        for (const API_Guid& member : ElementsOfGroup (main))
            result.push_back (member);
    }
    // Two guids from one group each add the whole group, and each guid is also among its own
    // group's elements, so repeats have to go.
    Dedupe (result);
    return result;
}

DbError ProjectDb::GroupElements (const std::vector<API_Guid>& guids, API_Guid* newGroup)
{
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    if (guids.empty ())
        return DbError::BadParameter;
    // The whole list is checked before anything is touched, so a bad id leaves the project as it
    // was.
    for (const API_Guid& g : guids)
        if (Find (g) == nullptr)
            return DbError::BadId;
    // The new group holds the outermost units: an element's main group, or the element.
    std::vector<API_Guid> members;
    for (const API_Guid& g : guids) {
        API_Guid main = MainGroupOf (g);
        members.push_back (main == APINULLGuid ? g : main);
    }
    // Several elements of one group all map to the same main group, which must be a member once.
    Dedupe (members);
    Group group;
    size_t n = groups.size () + 1;
    // The counter moves on until the guid made from it is used by neither a group nor an element.
    do {
        group.guid = GuidFromName ("group#" + std::to_string (++guidCounter));
    } while (FindGroup (group.guid) != nullptr || Find (group.guid) != nullptr);
    // Numbering starts after the present count and skips taken ids: with 2 groups it tries Group3,
    // then Group4 if an element or group already has that name.
    for (;; ++n) {
        group.fileId = "Group" + std::to_string (n);
        if (FindGroupByFileId (group.fileId) == nullptr && !elements.HasFileId (group.fileId))
            break;
    }
    group.members = members;
    TouchGroups ();
    // The index must match the old list before the push, because the lines below add just the new
    // group's entries to it.
    IndexGroups ();
    groups.push_back (group);
    // The new group is indexed as it comes: no rebuild.
    groupAt.emplace (group.guid, groups.size () - 1);
    groupWithFileId.emplace (group.fileId, groups.size () - 1);
    // Members are outermost units, so none of them had a holder that this assignment could
    // replace.
    for (const API_Guid& member : group.members)
        groupHolding[member] = groups.size () - 1;
    if (newGroup != nullptr)
        *newGroup = group.guid;
    Changed ();
    return DbError::None;
}

DbError ProjectDb::Ungroup (const std::vector<API_Guid>& guids)
{
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    for (const API_Guid& g : guids)
        if (Find (g) == nullptr)
            return DbError::BadId;
    bool changed = false;
    for (const API_Guid& g : guids) {
        API_Guid main = MainGroupOf (g);
        if (main == APINULLGuid)
            continue;
        // Repeated calls in this loop are harmless: a recorder that already has a copy of the
        // groups keeps it.
        TouchGroups ();
        groups.erase (std::remove_if (groups.begin (), groups.end (), [&] (const Group& grp) { return grp.guid == main; }),
                      groups.end ());
        // Erasing shifts later groups down while the index stores positions, so it must be renewed
        // before the next MainGroupOf reads it.
        GroupsReordered ();
        changed = true;
    }
    // If none of the elements was in a group, nothing was touched and no change is reported.
    if (changed)
        Changed ();
    return DbError::None;
}

DbError ProjectDb::SetLocked (const std::vector<API_Guid>& guids, bool locked)
{
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    for (const API_Guid& g : guids)
        if (Find (g) == nullptr)
            return DbError::BadId;
    for (const API_Guid& g : guids) {
        // The image must be taken before FindMutable hands out the element for writing, or undo
        // would bring back the new lock state.
        TouchElement (g);
        ProjectElement* e = FindMutable (g);
        e->locked = locked;
        e->stamp = nextStamp++;
    }
    Changed ();
    return DbError::None;
}

DbError ProjectDb::ChangeDrawOrder (const std::vector<API_Guid>& guids, DrawOrder order)
{
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    for (const API_Guid& g : guids)
        if (Find (g) == nullptr)
            return DbError::BadId;
    // The limits are read once, before any element moves, so all elements brought to front get the
    // same index: with a highest of 7, each gets 8.
    const Int32 lowest = elements.LowestDrawIndex (), highest = elements.HighestDrawIndex ();
    for (const API_Guid& g : guids) {
        TouchElement (g);
        Int32 index = Find (g)->drawIndex;
        switch (order) {
            case DrawOrder::BringToFront: index = highest + 1; break;
            case DrawOrder::BringForward: index = index + 1; break;
            case DrawOrder::SendToBack:   index = lowest - 1; break;
            case DrawOrder::SendBackward: index = index - 1; break;
        }
        // The sum is done in 32 bits and clamped before narrowing: 32767 + 1 gives 32768 and is
        // stored as 32767 instead of wrapping to a negative index.
        elements.SetDrawIndex (g, static_cast<Int16> (std::clamp<Int32> (index, -32768, 32767)));
        FindMutable (g)->stamp = nextStamp++;
    }
    Changed ();
    return DbError::None;
}

} // namespace host
