// The host's hash set, and the hash of GS::Guid that sets and tables keyed by GUID use.
#pragma once

#include "GSRoot.hpp"

#include <cstring>
#include <unordered_set>

namespace std {
template <>
struct hash<GS::Guid> {
    size_t operator() (const GS::Guid& g) const
    {
        UInt64 a = 0, b = 0;
        std::memcpy (&a, g.bytes, 8);
        std::memcpy (&b, g.bytes + 8, 8);
        return std::hash<UInt64> () (a ^ (b * 0x9E3779B97F4A7C15ull));
    }
};
} // namespace std

namespace GS {

template <typename T, typename H = std::hash<T>>
class HashSet {
public:
    HashSet () = default;
    HashSet (std::initializer_list<T> items) : set (items) {}
    // False when the item was there already.
    bool Add (const T& item) { return set.insert (item).second; }
    bool Contains (const T& item) const { return set.count (item) != 0; }
    bool Delete (const T& item) { return set.erase (item) != 0; }
    void Clear () { set.clear (); }
    USize GetSize () const { return static_cast<USize> (set.size ()); }
    bool IsEmpty () const { return set.empty (); }
    auto begin () const { return set.begin (); }
    auto end () const { return set.end (); }
private:
    std::unordered_set<T, H> set;
};

} // namespace GS
