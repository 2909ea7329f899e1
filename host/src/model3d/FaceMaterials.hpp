// Which surface material each face of a roof gets.
#pragma once

#include "APIdefs_Elements.h"

#include <functional>
#include <vector>

namespace host::model3d {

struct FaceMaterials {
    API_AttributeIndex top;
    API_AttributeIndex side;
    API_AttributeIndex bottom;
};

// The attribute reads the resolution needs; each returns a host error code.
struct AttributeLookup {
    // The surface material of a building material.
    std::function<GSErrCode (API_AttributeIndex buildingMaterial, API_AttributeIndex& surface)> buildingMaterialSurface;
    // The building materials of a composite's skins, top skin first.
    std::function<GSErrCode (API_AttributeIndex composite, std::vector<API_AttributeIndex>& skins)> compositeSkins;
};

// Basic (and any other non-composite) structure: every face shows the building material's
// surface. Composite: the top shows the first skin's, the bottom the last skin's, the sides
// the first skin's; a composite without skins falls back to the building material.
// An override that is on replaces its face's material. With materials chained, the sides
// and the bottom take the top's material. Only the reads that are needed are made; a
// failing read returns its code.
GSErrCode ResolveFaceMaterials (const API_ShellBaseType& shell, const AttributeLookup& lookup, FaceMaterials& materials);

} // namespace host::model3d
