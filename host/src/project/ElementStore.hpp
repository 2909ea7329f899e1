// The project's elements in creation order, with the look-ups every element operation
// makes (by GUID, by readable id, by type, by owner) kept in step, so that creating,
// changing, deleting and finding one element costs the same in a small and a large project.
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "project/ProjectTypes.hpp"

namespace host {

// The roof that holds a skylight, the owner of an object; null for other elements.
API_Guid OwnerOf (const ProjectElement& e);

class ElementStore {
public:
    // Orders are creation positions: a larger one came later. An element deleted and
    // brought back by undo takes its old order, and so its old place.
    using Order = UInt64;
    using Elements = std::map<Order, ProjectElement>;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ProjectElement;
        using difference_type = std::ptrdiff_t;
        using pointer = const ProjectElement*;
        using reference = const ProjectElement&;

        explicit const_iterator (Elements::const_iterator at) : at (at) {}
        reference operator* () const { return at->second; }
        pointer operator-> () const { return &at->second; }
        const_iterator& operator++ ()
        {
            ++at;
            return *this;
        }
        const_iterator operator++ (int)
        {
            const_iterator was = *this;
            ++at;
            return was;
        }
        bool operator== (const const_iterator& other) const { return at == other.at; }
        bool operator!= (const const_iterator& other) const { return at != other.at; }

    private:
        Elements::const_iterator at;
    };

    const_iterator begin () const { return const_iterator (elements.begin ()); }
    const_iterator end () const { return const_iterator (elements.end ()); }
    size_t size () const { return elements.size (); }
    bool empty () const { return elements.empty (); }

    void Clear ();
    // Replaces everything by the elements in this order.
    void Assign (std::vector<ProjectElement> all);
    std::vector<ProjectElement> ToVector () const;

    const ProjectElement* Find (const API_Guid& guid) const;
    // For changes that keep the GUID, type, readable id, owner and draw index: those are indexed.
    ProjectElement* FindMutable (const API_Guid& guid);
    const ProjectElement* FindByFileId (const std::string& fileId) const;
    bool HasFileId (const std::string& fileId) const { return byFileId.count (fileId) != 0; }
    // The order of a stored element (0 when there is none).
    Order OrderOf (const API_Guid& guid) const;
    size_t CountOfType (API_ElemTypeID type) const;
    // The elements of a type, or owned by an element, in creation order.
    std::vector<const ProjectElement*> OfType (API_ElemTypeID type) const;
    std::vector<const ProjectElement*> OwnedBy (const API_Guid& owner) const;

    // The lowest and the highest draw index of the elements, 0 when none is beyond.
    Int32 LowestDrawIndex () const { return drawIndices.empty () ? 0 : std::min<Int32> (0, drawIndices.begin ()->first); }
    Int32 HighestDrawIndex () const { return drawIndices.empty () ? 0 : std::max<Int32> (0, drawIndices.rbegin ()->first); }
    void SetDrawIndex (const API_Guid& guid, Int16 drawIndex);

    // Adds the element after every other one; false when its GUID is taken.
    bool Add (const ProjectElement& element);
    // Puts the element at that order, replacing the one of its GUID (undo and redo).
    void Put (Order order, const ProjectElement& element);
    // Replaces the stored element of the same GUID; false when there is none.
    bool Replace (const ProjectElement& element);
    bool Remove (const API_Guid& guid);

private:
    void Index (Order order, const ProjectElement& element);
    void Unindex (Order order, const ProjectElement& element);

    Elements elements;
    Order nextOrder = 1;
    std::unordered_map<API_Guid, Order> byGuid;
    std::unordered_map<std::string, Order> byFileId;
    std::unordered_map<int, std::set<Order>> byType;
    std::unordered_map<API_Guid, std::set<Order>> byOwner;
    std::map<Int16, size_t> drawIndices;      // how many elements have each
};

} // namespace host
