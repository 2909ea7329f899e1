// Every way the reading of a roof can fail leaves its reason in the report window,
// followed by the alert of a failed read, and leaves the roof and the plane list as
// they were.
#include "RoofProjects.hpp"

#include <cstring>
#include <functional>
#include <memory>

#include "gsroot/MemoryFailures.hpp"
#include "generic/GenericHelpers.hpp"
#include "support/HostTablePatch.hpp"

namespace roofmodel {
namespace {

// A copy of the host's functions, taken after UseProject and before a patch is applied. The
// replacements below forward to it the calls they do not fail; it is at namespace scope because
// they are plain function pointers and cannot capture it.
HostFunctionTable realTable;

GSErrCode ElementGetFails (API_Element*, UInt32)
{
    return APIERR_BADID;
}

// Fails for surface materials alone and forwards the other attribute types, so the error can only
// come from listing the surfaces.
GSErrCode SurfaceListFails (API_AttrTypeID typeID, GS::Array<API_Attribute>& attributes)
{
    if (typeID == API_MaterialID)
        return APIERR_NOTINIT;
    return realTable.ACAPI_Attribute_GetAttributesByType (typeID, attributes);
}

GSErrCode Info3DFails (const API_Elem_Head&, API_ElemInfo3D*)
{
    return APIERR_NO3D;
}

GSErrCode StoriesFail (API_StoryInfo*, UInt32)
{
    return APIERR_GENERAL;
}

// Composite 3: building material 1 on top, then a skin of a building material the
// project does not hold.
host::ProjectState WithBrokenLowerSkin ()
{
    host::ProjectState state = BaseState ();
    host::Composite broken;
    broken.index = 3;
    broken.name = "Broken below";
    // BaseState holds building materials 1 to 3, so index 9 cannot be found, while the top skin
    // stays readable.
    broken.skins = {{1, 0.05, 1, 0}, {9, 0.2, 1, 0}};
    state.attributes.composites.Put (broken);
    return state;
}

// Side and bottom are switched off but store surface 4. A composite's top is compared with stored
// indices even when they are off, so 4 keeps a top of 3 different from both and leaves the
// decision to the skins.
host::ProjectElement CompositeRoof (Int32 composite, host::MaterialOverride top)
{
    host::ProjectElement roof = PlaneRoof (1, Rectangle (0, 0, 10, 6));
    roof.roof.structure = host::CompositeStructure;
    roof.roof.composite = composite;
    roof.roof.topMaterial = top;
    roof.roof.sideMaterial = {false, 4};
    roof.roof.bottomMaterial = {false, 4};
    return roof;
}

// One way to fail: what to change in the project, the host table or the memory, and the report
// expected from it. Null for project or patch leaves that part alone.
struct FailureCase {
    const char* what;
    std::function<void (host::ProjectState&)> project;     // beyond BaseState and roof 1
    void (*patch) (HostFunctionTable&);
    bool noMemory;
    // Item number in the error texts, as ReasonText takes it; code is both the result of the read
    // and the number printed after the reason.
    short reason;
    GSErrCode code;
};

class RoofReadFailures : public ::testing::Test {
protected:
    void TearDown () override { RoofDestruct (); }
};

TEST_F (RoofReadFailures, EveryFailureLeavesItsReason)
{
    const FailureCase cases[] = {
        {"the roof cannot be read", nullptr,
         [] (HostFunctionTable& t) { t.ACAPI_Element_Get = &ElementGetFails; }, false, 44, APIERR_BADID},
        {"the building material is missing",
         [] (host::ProjectState& s) { s.elements[0].roof.buildingMaterial = 9; }, nullptr, false, 45, APIERR_BADINDEX},
        {"a lower skin of a composite with its own top is missing",
         [] (host::ProjectState& s) {
             // Replaces the whole state, which drops the plain roof pushed before this call. The
             // composite roof takes over its guid, so the test still reads roof 1.
             s = WithBrokenLowerSkin ();
             s.elements.push_back (CompositeRoof (3, {true, 3}));
         },
         nullptr, false, 45, APIERR_BADINDEX},
        {"the surface materials cannot be listed",
         [] (host::ProjectState& s) { s.elements[0].roof.topMaterial = {true, 1}; },
         [] (HostFunctionTable& t) { t.ACAPI_Attribute_GetAttributesByType = &SurfaceListFails; }, false, 46,
         APIERR_NOTINIT},
        {"the 3D model cannot be read", nullptr,
         [] (HostFunctionTable& t) { t.ACAPI_ModelAccess_Get3DInfo = &Info3DFails; }, false, 48, APIERR_NO3D},
        {"the story settings cannot be read", nullptr,
         [] (HostFunctionTable& t) { t.ACAPI_ProjectSetting_GetStorySettings = &StoriesFail; }, false, 49,
         APIERR_GENERAL},
        {"the memory runs out", nullptr, nullptr, true, 50, APIERR_MEMFULL},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE (c.what);
        host::ProjectState state = BaseState ();
        state.elements.push_back (PlaneRoof (1, Rectangle (0, 0, 10, 6)));
        if (c.project)
            c.project (state);
        UseProject (state);
        // A copy, because StoredRoof returns a reference into the project and would otherwise show
        // the roof after the read on both sides of the comparison.
        const host::ProjectElement before = StoredRoof (1);
        realTable = host::GetFunctionTable ();
        testhost::HostTablePatch patch;
        if (c.patch != nullptr)
            c.patch (patch.Table ());
        // Comes after the case has edited the patch's table; a case without a patch applies it
        // unchanged.
        patch.Apply ();

        GSErrCode result = NoError;
        {
            // Lives only in this block, so allocations fail during the read but work again for the
            // expectations and their messages. The result is declared outside for that reason.
            std::unique_ptr<host::AllocationFailure> noMemory;
            if (c.noMemory)
                noMemory = std::make_unique<host::AllocationFailure> ();
            result = ReadRoof (RoofGuid (1));
        }

        EXPECT_EQ (result, c.code);
        EXPECT_TRUE (roofs.IsEmpty ());
        ExpectReadFailureReported (c.reason, "ROOF-001", c.code);
        // StoredRoof looks in the project directly and not through ACAPI_Element_Get, so it works
        // even in the case that replaces that function.
        const host::RoofData& after = StoredRoof (1).roof;
        EXPECT_EQ (after.topMaterial, before.roof.topMaterial);
        EXPECT_EQ (after.sideMaterial, before.roof.sideMaterial);
        EXPECT_EQ (after.bottomMaterial, before.roof.bottomMaterial);
        EXPECT_EQ (after.materialsChained, before.roof.materialsChained);
    }
}

// The top skin alone gives a composite's top surface: a skin below it that cannot be
// read does not stop the roof.
TEST_F (RoofReadFailures, ACompositeIsReadFromItsTopSkin)
{
    host::ProjectState state = BaseState ();
    state.elements.push_back (CompositeRoof (1, {false, 3}));
    UseProject (state);
    realTable = host::GetFunctionTable ();
    testhost::HostTablePatch patch;
    // Building material 2 is the lower skin of composite 1. Only its read fails; the top skin,
    // building material 1, still comes from the real function.
    patch.Table ().ACAPI_Attribute_Get = [] (API_Attribute* attr) -> GSErrCode {
        if (attr->header.typeID == API_BuildingMaterialID && attr->header.index == vemrox::CreateAttributeIndex (2))
            return APIERR_BADINDEX;
        return realTable.ACAPI_Attribute_Get (attr);
    };
    patch.Apply ();

    // Not a surface index, so an answer that was not written cannot pass for one.
    Int32 top = -1;
    API_Element element {};
    std::memset (static_cast<void*> (&element), 0, sizeof element);
    // Set after the clearing, which would wipe it.
    element.header.guid = RoofGuid (1);
    ASSERT_EQ (ACAPI_Element_Get (&element, 0), NoError);
    EXPECT_EQ (RoofTopMaterial (element.roof, &top), NoError);
    // The top skin of composite 1 is building material 1, which shows surface 1.
    EXPECT_EQ (top, 1);

    EXPECT_EQ (ReadRoof (RoofGuid (1)), NoError);
    EXPECT_EQ (roofs.GetSize (), 1u);
    EXPECT_TRUE (host::Reports ().Entries ().empty ()) << ::testing::PrintToString (ReportTexts ());
}

} // namespace
} // namespace roofmodel
