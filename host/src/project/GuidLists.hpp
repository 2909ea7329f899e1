// Lists of element GUIDs as the database keeps them.
#pragma once

#include <unordered_set>
#include <vector>

#include "project/ProjectTypes.hpp"

namespace host {

// Drops repeats, keeping each GUID's first place.
inline void Dedupe (std::vector<API_Guid>& guids)
{
    std::unordered_set<API_Guid> seen;
    std::vector<API_Guid> kept;
    for (const API_Guid& g : guids)
        if (seen.insert (g).second)
            kept.push_back (g);
    guids.swap (kept);
}

} // namespace host
