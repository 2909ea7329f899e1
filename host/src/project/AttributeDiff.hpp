// What changed between two states of the attribute catalogue, as the host tells its
// attribute and folder event handlers: GUIDs created, modified and deleted.
#pragma once

#include <vector>

#include "project/ProjectTypes.hpp"

namespace host {

struct GuidChanges {
    std::vector<API_Guid> created, modified, deleted;      // each sorted
    bool IsEmpty () const { return created.empty () && modified.empty () && deleted.empty (); }
};

struct AttributeChanges {
    GuidChanges attributes;     // pen tables count as attributes; their pens are their content
    GuidChanges folders;
};

// An attribute is modified when its time or its folder differs; a pen table when its time
// differs (putting another table in effect is no change of either). A folder is modified
// when its path or what it holds directly (attributes, subfolders) differs.
AttributeChanges DiffAttributes (const Attributes& before, const Attributes& after);

// What a person reads for the GUID: "fill 'Brick'", "fill folder /Roof/Tiles",
// "pen table 'Print'"; empty when the catalogue has no such GUID.
std::string AttributeLabel (const Attributes& attributes, const API_Guid& guid);

} // namespace host
