/*
 * Picks the surface for a roof's top, sides and bottom, in that order. ResolveFaceMaterials takes
 * a face's override where there is one and otherwise asks StructureMaterials, which reads the
 * attributes on the first request and answers later ones from its stored result. After an error
 * the output may be partly filled, so it counts only with NoError.
 */
#include "model3d/FaceMaterials.hpp"

namespace host::model3d {

namespace {

// The structure's own materials, read once on first need.
class StructureMaterials {
public:
    // Both arguments are kept as references, so they must outlive this object; as a local of
    // ResolveFaceMaterials it meets that.
    StructureMaterials (const API_ShellBaseType& shell, const AttributeLookup& lookup) : shell (shell), lookup (lookup) {}

    GSErrCode Get (FaceMaterials& out)
    {
        // The error is stored along with the materials, so a failed read is not tried again.
        if (!read) {
            err = Read ();
            read = true;
        }
        out = materials;
        return err;
    }

private:
    GSErrCode Read ()
    {
        if (shell.modelElemStructureType == API_CompositeStructure) {
            std::vector<API_AttributeIndex> skins;
            if (!lookup.compositeSkins)
                return APIERR_GENERAL;
            if (const GSErrCode e = lookup.compositeSkins (shell.composite, skins); e != NoError)
                return e;
            // An empty skin list leaves this branch and goes on to the building material below.
            if (!skins.empty ()) {
                API_AttributeIndex first, last;
                if (const GSErrCode e = Surface (skins.front (), first); e != NoError)
                    return e;
                if (const GSErrCode e = Surface (skins.back (), last); e != NoError)
                    return e;
                // The order is top, side, bottom. With a single skin, front and back are the same
                // element and all three faces match.
                materials = {first, first, last};
                return NoError;
            }
        }
        API_AttributeIndex surface;
        if (const GSErrCode e = Surface (shell.buildingMaterial, surface); e != NoError)
            return e;
        materials = {surface, surface, surface};
        return NoError;
    }

    GSErrCode Surface (API_AttributeIndex buildingMaterial, API_AttributeIndex& surface) const
    {
        if (!lookup.buildingMaterialSurface)
            return APIERR_GENERAL;
        return lookup.buildingMaterialSurface (buildingMaterial, surface);
    }

    const API_ShellBaseType& shell;
    const AttributeLookup&   lookup;
    FaceMaterials            materials {};
    GSErrCode                err = NoError;
    bool                     read = false;
};

} // namespace

GSErrCode ResolveFaceMaterials (const API_ShellBaseType& shell, const AttributeLookup& lookup, FaceMaterials& materials)
{
    StructureMaterials structure (shell, lookup);
    FaceMaterials own {};

    // With an override on the top and the materials chained, the function finishes without a
    // single attribute read.
    if (shell.topMat.overridden) {
        materials.top = shell.topMat.attributeIndex;
    } else {
        if (const GSErrCode e = structure.Get (own); e != NoError)
            return e;
        materials.top = own.top;
    }
    // Chaining is tested before the side and bottom overrides, so those are ignored while it is
    // on.
    if (shell.materialsChained) {
        materials.side = materials.top;
        materials.bottom = materials.top;
        return NoError;
    }
    if (shell.sidMat.overridden) {
        materials.side = shell.sidMat.attributeIndex;
    } else {
        if (const GSErrCode e = structure.Get (own); e != NoError)
            return e;
        materials.side = own.side;
    }
    if (shell.botMat.overridden) {
        materials.bottom = shell.botMat.attributeIndex;
    } else {
        if (const GSErrCode e = structure.Get (own); e != NoError)
            return e;
        materials.bottom = own.bottom;
    }
    return NoError;
}

} // namespace host::model3d
