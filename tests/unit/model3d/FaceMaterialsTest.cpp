// Which surface material the top, side and bottom faces of a roof get.
#include <gtest/gtest.h>

#include "model3d/FaceMaterials.hpp"

#include <map>

using namespace host::model3d;

// Each table row fills an API_ShellBaseType, resolves it through a lookup faked by two lambdas,
// and compares the three surfaces or the error code. An override wins over the surface from the
// structure, and chaining gives all three faces the top face's surface. The fakes also count reads
// and fail on chosen indices, which shows when the structure must not be read at all.
TEST (RoofFaceMaterials, StructureOverridesAndChainingDecideEachFace)
{
    // Building material b shows surface 100 + b; building material 9 cannot be read.
    // Composite 1 has skins of building materials 2, 3, 4; composite 2 has no skins.
    const std::map<Int32, std::vector<Int32>> composites = {{1, {2, 3, 4}}, {2, {}}};
    // Counts building material reads. The lambda holds it by reference, and it is set back to 0
    // for each row.
    int reads = 0;
    AttributeLookup lookup;
    lookup.buildingMaterialSurface = [&] (API_AttributeIndex bmat, API_AttributeIndex& surface) {
        ++reads;
        // This failure makes needless reads visible: a fully overridden roof of material 9 must
        // still succeed, while one with only the top overridden must return the error.
        if (bmat.ToInt32_Deprecated () == 9)
            return APIERR_DELETED;
        surface = API_AttributeIndex (100 + bmat.ToInt32_Deprecated ());
        return NoError;
    };
    lookup.compositeSkins = [&] (API_AttributeIndex composite, std::vector<API_AttributeIndex>& skins) {
        const auto found = composites.find (composite.ToInt32_Deprecated ());
        if (found == composites.end ())
            return APIERR_BADINDEX;
        // Skins are handed over from top to bottom. Composite 1 gives 2, 3, 4, so the top shows
        // 102, the bottom 104, and the side follows the top skin with 102. Composite 2 succeeds
        // with no skins, and the building material decides instead.
        for (Int32 b : found->second)
            skins.push_back (API_AttributeIndex (b));
        return NoError;
    };

    constexpr Int32 off = -1;   // override switched off
    struct Case {
        const char*                label;
        API_ModelElemStructureType structure;
        Int32                      bmat, composite;
        Int32                      top, side, bottom;   // overrides
        bool                       chained;
        GSErrCode                  err;
        Int32                      eTop, eSide, eBottom;
    };
    const Case cases[] = {
        {"basic", API_BasicStructure, 1, 0, off, off, off, false, NoError, 101, 101, 101},
        {"profile as basic", API_ProfileStructure, 5, 0, off, off, off, false, NoError, 105, 105, 105},
        {"composite skins", API_CompositeStructure, 1, 1, off, off, off, false, NoError, 102, 102, 104},
        {"composite without skins", API_CompositeStructure, 6, 2, off, off, off, false, NoError, 106, 106, 106},
        {"top override", API_BasicStructure, 1, 0, 7, off, off, false, NoError, 7, 101, 101},
        {"side and bottom overrides", API_CompositeStructure, 1, 1, off, 8, 9, false, NoError, 102, 8, 9},
        {"all overridden", API_BasicStructure, 1, 0, 7, 8, 9, false, NoError, 7, 8, 9},
        {"chained to the top override", API_BasicStructure, 1, 0, 7, 8, 9, true, NoError, 7, 7, 7},
        {"chained to the top skin", API_CompositeStructure, 1, 1, off, 8, off, true, NoError, 102, 102, 102},
        {"all overridden needs no read", API_BasicStructure, 9, 0, 7, 8, 9, false, NoError, 7, 8, 9},
        {"chained top override needs no read", API_BasicStructure, 9, 0, 7, off, off, true, NoError, 7, 7, 7},
        {"unreadable building material", API_BasicStructure, 9, 0, 7, off, off, false, APIERR_DELETED, 0, 0, 0},
        {"unreadable composite", API_CompositeStructure, 1, 5, off, off, off, false, APIERR_BADINDEX, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.label);
        API_ShellBaseType shell {};
        shell.modelElemStructureType = c.structure;
        shell.buildingMaterial = API_AttributeIndex (c.bmat);
        shell.composite = API_AttributeIndex (c.composite);
        // A switched-off override still carries an index, 55 to 57, with its flag false. Code that
        // ignored the flag would return that index and fail the row.
        shell.topMat = {c.top != off, API_AttributeIndex (c.top == off ? 55 : c.top)};
        shell.sidMat = {c.side != off, API_AttributeIndex (c.side == off ? 56 : c.side)};
        shell.botMat = {c.bottom != off, API_AttributeIndex (c.bottom == off ? 57 : c.bottom)};
        shell.materialsChained = c.chained;
        FaceMaterials materials {};
        reads = 0;
        ASSERT_EQ (ResolveFaceMaterials (shell, lookup, materials), c.err);
        // After an error the surfaces are not compared, so the zeros in the failing rows are only
        // fillers.
        if (c.err != NoError)
            continue;
        EXPECT_EQ (materials.top.ToInt32_Deprecated (), c.eTop);
        EXPECT_EQ (materials.side.ToInt32_Deprecated (), c.eSide);
        EXPECT_EQ (materials.bottom.ToInt32_Deprecated (), c.eBottom);
        // Two reads are enough for three faces, because the side shares the top's surface when it
        // has no override.
        EXPECT_LE (reads, 2);
    }
}
