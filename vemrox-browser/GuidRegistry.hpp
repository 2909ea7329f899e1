// Objects registered under a dialog GUID, kept in the order they were added. Pages are
// few, so a look-up walks the list; the order is what walks over all pages rely on.
#pragma once

#include <utility>
#include <vector>

#include "GSRef.hpp"
#include "GSRoot.hpp"

namespace vemrox {

template <typename T>
class GuidRegistry {
public:
    GuidRegistry () = default;
    GuidRegistry (const GuidRegistry&) = delete;
    GuidRegistry& operator= (const GuidRegistry&) = delete;
    // The add-on empties its registries when it is unloaded (pages close through GTK and
    // the host, which must not happen during static destruction). Entries still here at
    // exit are kept alive on purpose, never destroyed.
    ~GuidRegistry ()
    {
        if (!entries.empty ())
            Leftovers () = new std::vector<Entry> (std::move (entries));
    }

    typedef std::pair<GS::Guid, GS::Ref<T>> Entry;

    // False when the GUID has an entry already (the new object is dropped).
    bool Add (const GS::Guid& guid, const GS::Ref<T>& object)
    {
        if (Find (guid) != nullptr)
            return false;
        entries.emplace_back (guid, object);
        return true;
    }
    T* Get (const GS::Guid& guid) const
    {
        const Entry* entry = Find (guid);
        return entry != nullptr ? entry->second.Get () : nullptr;
    }
    bool Contains (const GS::Guid& guid) const { return Find (guid) != nullptr; }
    // Takes the entry out and hands its reference to the caller, so the object can go
    // after the registry is consistent again.
    GS::Ref<T> Remove (const GS::Guid& guid)
    {
        for (auto it = entries.begin (); it != entries.end (); ++it) {
            if (it->first == guid) {
                GS::Ref<T> object = it->second;
                entries.erase (it);
                return object;
            }
        }
        return GS::Ref<T> ();
    }
    // The entries, emptied; the objects go with the returned list.
    std::vector<Entry> TakeAll ()
    {
        std::vector<Entry> all;
        all.swap (entries);
        return all;
    }
    std::vector<GS::Guid> Guids () const
    {
        std::vector<GS::Guid> guids;
        for (const Entry& entry : entries)
            guids.push_back (entry.first);
        return guids;
    }
    size_t Size () const { return entries.size (); }

private:
    static std::vector<Entry>*& Leftovers ()
    {
        static std::vector<Entry>* leftovers = nullptr;
        return leftovers;
    }

    const Entry* Find (const GS::Guid& guid) const
    {
        for (const Entry& entry : entries)
            if (entry.first == guid)
                return &entry;
        return nullptr;
    }

    std::vector<Entry> entries;
};

} // namespace vemrox
