/*
 * Keeps the links in a map sorted by order number, with two indexes that hold only these numbers:
 * one from a pair of ends, one from each single end. A look-up goes through an index and then into
 * the map, whose at() calls rely on every indexed order being present. Add, Put and Remove
 * therefore change the map and the indexes together, through Index and Unindex.
 */
#include "project/LinkStore.hpp"

namespace host {

void LinkStore::Clear ()
{
    links.clear ();
    byEnds.clear ();
    byElement.clear ();
    nextOrder = 1;
}

void LinkStore::Assign (const std::vector<ElementLink>& all)
{
    Clear ();
    // Add skips a repeated pair of ends without using up a number: A to B twice, then B to C,
    // gives orders 1 and 2.
    for (const ElementLink& link : all)
        Add (link);
}

std::vector<ElementLink> LinkStore::ToVector () const
{
    std::vector<ElementLink> all;
    all.reserve (links.size ());
    for (const auto& entry : links)
        all.push_back (entry.second);
    return all;
}

const ElementLink* LinkStore::Find (const API_Guid& from, const API_Guid& to) const
{
    const auto found = byEnds.find (Key (from, to));
    return found == byEnds.end () ? nullptr : &links.at (found->second);
}

LinkStore::Order LinkStore::OrderOf (const API_Guid& from, const API_Guid& to) const
{
    const auto found = byEnds.find (Key (from, to));
    return found == byEnds.end () ? 0 : found->second;
}

std::vector<const ElementLink*> LinkStore::Touching (const API_Guid& element) const
{
    std::vector<const ElementLink*> found;
    const auto orders = byElement.find (element);
    if (orders != byElement.end ())
        for (Order order : orders->second)
            found.push_back (&links.at (order));
    return found;
}

bool LinkStore::Add (const ElementLink& link)
{
    if (byEnds.count (Key (link.from, link.to)) != 0)
        return false;
    const Order order = nextOrder++;
    Index (order, link);
    links.emplace_hint (links.end (), order, link);
    return true;
}

void LinkStore::Put (Order order, const ElementLink& link)
{
    // Both the link of these ends and the one holding this order must go first: emplace does not
    // overwrite, so the indexes would lead to the wrong link.
    Remove (link.from, link.to);
    if (const auto taken = links.find (order); taken != links.end ())
        Remove (taken->second.from, taken->second.to);
    Index (order, link);
    links.emplace (order, link);
    // Keeps new links last: with nextOrder at 5, a Put at 7 makes it 8, and one at 3 leaves it.
    if (order >= nextOrder)
        nextOrder = order + 1;
}

bool LinkStore::Remove (const API_Guid& from, const API_Guid& to)
{
    const auto found = byEnds.find (Key (from, to));
    if (found == byEnds.end ())
        return false;
    const Order order = found->second;
    const auto at = links.find (order);
    Unindex (order, at->second);
    links.erase (at);
    return true;
}

void LinkStore::Index (Order order, const ElementLink& link)
{
    byEnds[Key (link.from, link.to)] = order;
    byElement[link.from].insert (order);
    byElement[link.to].insert (order);
}

void LinkStore::Unindex (Order order, const ElementLink& link)
{
    byEnds.erase (Key (link.from, link.to));
    for (const API_Guid& end : {link.from, link.to}) {
        const auto at = byElement.find (end);
        // For a link from an element to itself, the first pass may have dropped the entry already.
        if (at == byElement.end ())
            continue;
        at->second.erase (order);
        if (at->second.empty ())
            byElement.erase (at);
    }
}

} // namespace host
