/*
 * Holds the project's elements under growing order numbers, with side indexes that lead from guid,
 * file id, type and owner to those numbers. A lookup goes through an index first and then fetches
 * the element by its order. Index and Unindex mirror each other, and each change to a stored
 * element has to pass through them: Unindex while the old values are still there, Index once the
 * new ones are in. Order 0 is not handed out and stands for not found.
 */
#include "project/ElementStore.hpp"

namespace host {

// Only skylights and objects can have an owner; the null guid means none, and such elements stay
// out of the owner index.
API_Guid OwnerOf (const ProjectElement& e)
{
    if (e.type == API_SkylightID)
        return e.skylight.owner;
    if (e.type == API_ObjectID)
        return e.object.owner;
    return APINULLGuid;
}

void ElementStore::Clear ()
{
    elements.clear ();
    byGuid.clear ();
    byFileId.clear ();
    byType.clear ();
    byOwner.clear ();
    drawIndices.clear ();
    nextOrder = 1;
}

// Replaces the whole content and numbers the elements from 1 in the order given. Indexing comes
// before the move, which would leave nothing to read the keys from.
void ElementStore::Assign (std::vector<ProjectElement> all)
{
    Clear ();
    for (ProjectElement& e : all) {
        const Order order = nextOrder++;
        Index (order, e);
        elements.emplace_hint (elements.end (), order, std::move (e));
    }
}

std::vector<ProjectElement> ElementStore::ToVector () const
{
    std::vector<ProjectElement> all;
    all.reserve (elements.size ());
    for (const auto& entry : elements)
        all.push_back (entry.second);
    return all;
}

const ProjectElement* ElementStore::Find (const API_Guid& guid) const
{
    const auto found = byGuid.find (guid);
    // Uses at, which throws if an index names an order that is not stored, so a mismatch between
    // the two doesn't pass unnoticed.
    return found == byGuid.end () ? nullptr : &elements.at (found->second);
}

// The caller must not change guid, file id, type, owner or draw index through this pointer, as the
// indexes would keep the old values. Replace and SetDrawIndex do that properly.
ProjectElement* ElementStore::FindMutable (const API_Guid& guid)
{
    const auto found = byGuid.find (guid);
    return found == byGuid.end () ? nullptr : &elements.at (found->second);
}

const ProjectElement* ElementStore::FindByFileId (const std::string& fileId) const
{
    const auto found = byFileId.find (fileId);
    return found == byFileId.end () ? nullptr : &elements.at (found->second);
}

ElementStore::Order ElementStore::OrderOf (const API_Guid& guid) const
{
    const auto found = byGuid.find (guid);
    return found == byGuid.end () ? 0 : found->second;
}

size_t ElementStore::CountOfType (API_ElemTypeID type) const
{
    const auto found = byType.find (static_cast<int> (type));
    return found == byType.end () ? 0 : found->second.size ();
}

std::vector<const ProjectElement*> ElementStore::OfType (API_ElemTypeID type) const
{
    std::vector<const ProjectElement*> found;
    const auto orders = byType.find (static_cast<int> (type));
    if (orders != byType.end ())
        for (Order order : orders->second)
            found.push_back (&elements.at (order));
    return found;
}

// The null guid yields an empty list, not the elements without an owner.
std::vector<const ProjectElement*> ElementStore::OwnedBy (const API_Guid& owner) const
{
    std::vector<const ProjectElement*> found;
    const auto orders = byOwner.find (owner);
    if (owner != APINULLGuid && orders != byOwner.end ())
        for (Order order : orders->second)
            found.push_back (&elements.at (order));
    return found;
}

bool ElementStore::Add (const ProjectElement& element)
{
    if (byGuid.count (element.guid) != 0)
        return false;
    const Order order = nextOrder++;
    Index (order, element);
    elements.emplace_hint (elements.end (), order, element);
    return true;
}

// Stores an element at a chosen order, for instance to bring a removed one back to its former
// place. Both the earlier copy with this guid and any other element at that order are removed
// first. The argument must not refer to an element inside the store, since the first removal would
// destroy it.
void ElementStore::Put (Order order, const ProjectElement& element)
{
    Remove (element.guid);
    if (const auto taken = elements.find (order); taken != elements.end ())
        Remove (taken->second.guid);
    Index (order, element);
    elements.emplace (order, element);
    // Keeps later additions clear of this order: putting at 10 while the next is 5 makes the next
    // 11.
    if (order >= nextOrder)
        nextOrder = order + 1;
}

// Swaps the content but keeps the order, so the element stays in its place. An unknown guid
// changes nothing and gives false.
bool ElementStore::Replace (const ProjectElement& element)
{
    const auto found = byGuid.find (element.guid);
    if (found == byGuid.end ())
        return false;
    const Order order = found->second;
    ProjectElement& stored = elements.at (order);
    // Has to run before the assignment, since it finds the entries to erase by the old values.
    Unindex (order, stored);
    stored = element;
    Index (order, stored);
    return true;
}

void ElementStore::SetDrawIndex (const API_Guid& guid, Int16 drawIndex)
{
    const auto found = byGuid.find (guid);
    if (found == byGuid.end ())
        return;
    // Unindexing erases the entry `found` points at: keep the order first.
    const Order order = found->second;
    ProjectElement& stored = elements.at (order);
    Unindex (order, stored);
    stored.drawIndex = drawIndex;
    Index (order, stored);
}

bool ElementStore::Remove (const API_Guid& guid)
{
    const auto found = byGuid.find (guid);
    if (found == byGuid.end ())
        return false;
    const Order order = found->second;
    const auto at = elements.find (order);
    // Reads the element, so it comes before the erase. It touches only the indexes, which leaves
    // the iterator valid.
    Unindex (order, at->second);
    elements.erase (at);
    return true;
}

void ElementStore::Index (Order order, const ProjectElement& element)
{
    byGuid[element.guid] = order;
    if (!element.fileId.empty ())
        byFileId[element.fileId] = order;
    byType[static_cast<int> (element.type)].insert (order);
    // A count, not a list of orders: two elements with draw index 7 make it 2, and a new entry
    // starts from 0.
    ++drawIndices[element.drawIndex];
    const API_Guid owner = OwnerOf (element);
    if (owner != APINULLGuid)
        byOwner[owner].insert (order);
}

void ElementStore::Unindex (Order order, const ProjectElement& element)
{
    byGuid.erase (element.guid);
    // If a later element took over the same file id, the entry holds that one's order and must
    // stay. Removing order 3 leaves an entry that points to 8.
    if (const auto id = byFileId.find (element.fileId); id != byFileId.end () && id->second == order)
        byFileId.erase (id);
    if (const auto typed = byType.find (static_cast<int> (element.type)); typed != byType.end ()) {
        typed->second.erase (order);
        // Emptied sets are dropped, so a type or owner has an entry only while some element uses
        // it.
        if (typed->second.empty ())
            byType.erase (typed);
    }
    // The count goes down by one as part of the test, and the entry goes only when it reaches 0.
    if (const auto drawn = drawIndices.find (element.drawIndex); drawn != drawIndices.end () && --drawn->second == 0)
        drawIndices.erase (drawn);
    const API_Guid owner = OwnerOf (element);
    if (const auto owned = byOwner.find (owner); owner != APINULLGuid && owned != byOwner.end ()) {
        owned->second.erase (order);
        if (owned->second.empty ())
            byOwner.erase (owned);
    }
}

} // namespace host
