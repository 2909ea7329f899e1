// Closed rings for the polygon tests: built from their open vertex lists, in either
// orientation and from any start.
#pragma once

#include <algorithm>
#include <vector>

#include "utils/PolygonTests.hpp"

namespace polytest {

// A closed ring: the open vertex list with its first vertex repeated at the end.
struct Ring {
    std::vector<API_Coord> coords;

    Ring () = default;
    explicit Ring (std::vector<API_Coord> open) : coords (std::move (open))
    {
        if (!coords.empty ())
            coords.push_back (coords.front ());
    }

    vemrox::geo::TPolygon Poly () const { return {static_cast<int> (coords.size ()), coords.data ()}; }

    std::vector<API_Coord> Open () const { return {coords.begin (), coords.end () - (coords.empty () ? 0 : 1)}; }
};

// The same ring walked the other way round.
inline Ring Reversed (const Ring& r)
{
    std::vector<API_Coord> open = r.Open ();
    std::reverse (open.begin (), open.end ());
    return Ring (open);
}

// The same ring started at its vertex `start`.
inline Ring StartedAt (const Ring& r, size_t start)
{
    std::vector<API_Coord> open = r.Open ();
    std::rotate (open.begin (), open.begin () + static_cast<long> (start % open.size ()), open.end ());
    return Ring (open);
}

} // namespace polytest
