// The project database's links between elements and its groups.
#include "project/Project.hpp"
#include "project/GuidLists.hpp"

#include <algorithm>

namespace host {

// ---------------------------------------------------------------- links

DbError ProjectDb::Link (const API_Guid& from, const API_Guid& to, UInt32 flags)
{
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    if (Find (from) == nullptr || Find (to) == nullptr)
        return DbError::BadId;
    if (from == to)
        return DbError::BadParameter;
    if (FindLink (from, to) != nullptr)
        return DbError::LinkExists;
    state.links.push_back ({from, to, flags});
    linkAt.emplace (std::make_pair (from, to), state.links.size () - 1);
    Changed ();
    return DbError::None;
}

DbError ProjectDb::Unlink (const API_Guid& from, const API_Guid& to)
{
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    for (auto it = state.links.begin (); it != state.links.end (); ++it) {
        if (it->from == from && it->to == to) {
            state.links.erase (it);
            ReindexLinks ();
            Changed ();
            return DbError::None;
        }
    }
    return DbError::LinkNotExist;
}

std::vector<API_Guid> ProjectDb::LinksFrom (const API_Guid& from) const
{
    std::vector<API_Guid> to;
    for (const ElementLink& l : state.links)
        if (l.from == from)
            to.push_back (l.to);
    return to;
}

const ElementLink* ProjectDb::FindLink (const API_Guid& from, const API_Guid& to) const
{
    const auto found = linkAt.find (std::make_pair (from, to));
    return found == linkAt.end () ? nullptr : &state.links[found->second];
}

// ---------------------------------------------------------------- groups

const Group* ProjectDb::GroupOf (const API_Guid& guid) const
{
    for (const Group& g : state.groups)
        if (std::find (g.members.begin (), g.members.end (), guid) != g.members.end ())
            return &g;
    return nullptr;
}

API_Guid ProjectDb::MainGroupOf (const API_Guid& guid) const
{
    API_Guid main = APINULLGuid;
    const Group* g = GroupOf (guid);
    for (size_t depth = 0; g != nullptr && depth <= state.groups.size (); ++depth) {
        main = g->guid;
        g = GroupOf (g->guid);
    }
    return main;
}

std::vector<API_Guid> ProjectDb::ElementsOfGroup (const API_Guid& group) const
{
    std::vector<API_Guid> result;
    std::vector<API_Guid> open {group};
    std::unordered_set<API_Guid> visited;
    while (!open.empty ()) {
        API_Guid g = open.back ();
        open.pop_back ();
        if (!visited.insert (g).second)
            continue;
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
    Dedupe (result);
    return result;
}

DbError ProjectDb::GroupElements (const std::vector<API_Guid>& guids, API_Guid* newGroup)
{
    if (!InWriteScope ())
        return DbError::NeedsUndoScope;
    if (guids.empty ())
        return DbError::BadParameter;
    for (const API_Guid& g : guids)
        if (Find (g) == nullptr)
            return DbError::BadId;
    // The new group holds the outermost units: an element's main group, or the element.
    std::vector<API_Guid> members;
    for (const API_Guid& g : guids) {
        API_Guid main = MainGroupOf (g);
        members.push_back (main == APINULLGuid ? g : main);
    }
    Dedupe (members);
    Group group;
    size_t n = state.groups.size () + 1;
    do {
        group.guid = GuidFromName ("group#" + std::to_string (++guidCounter));
    } while (FindGroup (group.guid) != nullptr || Find (group.guid) != nullptr);
    for (;; ++n) {
        group.fileId = "Group" + std::to_string (n);
        if (FindGroupByFileId (group.fileId) == nullptr && byFileId.count (group.fileId) == 0)
            break;
    }
    group.members = members;
    state.groups.push_back (group);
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
        state.groups.erase (std::remove_if (state.groups.begin (), state.groups.end (),
                                            [&] (const Group& grp) { return grp.guid == main; }),
                            state.groups.end ());
        changed = true;
    }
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
    Int32 lowest = 0, highest = 0;
    for (const ProjectElement& e : state.elements) {
        lowest = std::min<Int32> (lowest, e.drawIndex);
        highest = std::max<Int32> (highest, e.drawIndex);
    }
    for (const API_Guid& g : guids) {
        ProjectElement* e = FindMutable (g);
        Int32 index = e->drawIndex;
        switch (order) {
            case DrawOrder::BringToFront: index = highest + 1; break;
            case DrawOrder::BringForward: index = index + 1; break;
            case DrawOrder::SendToBack:   index = lowest - 1; break;
            case DrawOrder::SendBackward: index = index - 1; break;
        }
        e->drawIndex = static_cast<Int16> (std::clamp<Int32> (index, -32768, 32767));
        e->stamp = nextStamp++;
    }
    Changed ();
    return DbError::None;
}

} // namespace host
