// The links between elements in the order they were made, found by their two ends and by
// either end, so that linking, unlinking and dropping an element's links cost the same
// however many links the project holds.
#pragma once

#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "project/ProjectTypes.hpp"

namespace host {

class LinkStore {
public:
    using Order = UInt64;
    using Key = std::pair<API_Guid, API_Guid>;
    using Links = std::map<Order, ElementLink>;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ElementLink;
        using difference_type = std::ptrdiff_t;
        using pointer = const ElementLink*;
        using reference = const ElementLink&;

        explicit const_iterator (Links::const_iterator at) : at (at) {}
        reference operator* () const { return at->second; }
        pointer operator-> () const { return &at->second; }
        const_iterator& operator++ ()
        {
            ++at;
            return *this;
        }
        bool operator== (const const_iterator& other) const { return at == other.at; }
        bool operator!= (const const_iterator& other) const { return at != other.at; }

    private:
        Links::const_iterator at;
    };

    const_iterator begin () const { return const_iterator (links.begin ()); }
    const_iterator end () const { return const_iterator (links.end ()); }
    size_t size () const { return links.size (); }
    bool empty () const { return links.empty (); }

    void Clear ();
    void Assign (const std::vector<ElementLink>& all);
    std::vector<ElementLink> ToVector () const;

    const ElementLink* Find (const API_Guid& from, const API_Guid& to) const;
    Order OrderOf (const API_Guid& from, const API_Guid& to) const;
    // The links from or to the element, in the order they were made.
    std::vector<const ElementLink*> Touching (const API_Guid& element) const;
    // False when the link exists.
    bool Add (const ElementLink& link);
    // Puts the link at that order, replacing the one of the same ends (undo and redo).
    void Put (Order order, const ElementLink& link);
    bool Remove (const API_Guid& from, const API_Guid& to);

private:
    struct KeyHash {
        size_t operator() (const Key& key) const
        {
            const size_t a = std::hash<API_Guid> () (key.first);
            return a ^ (std::hash<API_Guid> () (key.second) + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
        }
    };
    void Index (Order order, const ElementLink& link);
    void Unindex (Order order, const ElementLink& link);

    Links links;
    Order nextOrder = 1;
    std::unordered_map<Key, Order, KeyHash> byEnds;
    std::unordered_map<API_Guid, std::set<Order>> byElement;
};

} // namespace host
