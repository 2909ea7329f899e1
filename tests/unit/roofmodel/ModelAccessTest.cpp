// The host's model-access functions: body ranges, the current body, component reads,
// the model-wide material table, and the model following the project's changes.
#include "RoofProjects.hpp"

#include <cstring>

namespace {

using namespace roofmodel;

// Zeroes the whole record before setting type and index, so a field that a read does not fill
// shows as 0 and not as stack leftovers. Indices count from 1.
API_Component3D Component (API_3DTypeID type, Int32 index)
{
    API_Component3D c;
    std::memset (&c, 0, sizeof c);
    c.header.typeID = type;
    c.header.index = index;
    return c;
}

// Only the guid is set in the head; its type stays 0, so the lookup has to work from the guid
// alone. The result code goes out through err, which must not be null.
API_ElemInfo3D InfoOf (const API_Guid& guid, GSErrCode* err)
{
    API_Elem_Head head {};
    head.guid = guid;
    API_ElemInfo3D info;
    std::memset (&info, 0, sizeof info);
    *err = ACAPI_ModelAccess_Get3DInfo (head, &info);
    return info;
}

class ModelAccessTest : public ::testing::Test {
protected:
    // The hotspot stands between the two roofs on purpose: it has no body, so roof 2 must still
    // get body 2, not 3.
    void SetUp () override
    {
        host::ProjectState state = BaseState ();
        host::SurfaceMaterial zinc = *state.attributes.surfaces.Find (4);
        // The name holds an en dash and a u umlaut as UTF-8 bytes. Each hex escape ends only at a
        // character that is not a hex digit, here the space and the n; a letter from a to f
        // straight after it would be read as part of the escape.
        zinc.name = "Zink vorbewittert \xE2\x80\x93 blaugr\xC3\xBCn";
        state.attributes.surfaces.Put (zinc);
        state.elements.push_back (PlaneRoof (1, Rectangle (0, 0, 10, 6)));
        host::ProjectElement hotspot;
        hotspot.guid = APIGuidFromString ("00000000-0000-0000-0000-0000000000C1");
        hotspot.type = API_HotspotID;
        hotspot.fileId = "H1";
        state.elements.push_back (hotspot);
        host::ProjectElement second = PolyRoof (2, Rectangle (20, 0, 30, 6));
        // Only the top is overridden, so this roof brings in surface 4 beside the default surface.
        second.roof.topMaterial = {true, 4};
        state.elements.push_back (second);
        UseProject (state);
    }
};

TEST_F (ModelAccessTest, EachRoofHasItsBodyRange)
{
    GSErrCode err = NoError;
    const API_ElemInfo3D first = InfoOf (RoofGuid (1), &err);
    ASSERT_EQ (err, NoError);
    EXPECT_EQ (first.fbody, 1);
    EXPECT_EQ (first.lbody, 1);
    EXPECT_NEAR (first.bounds.xMax, 10.0, 1e-9);
    // The 0.3 thickness is measured at right angles to the 30 degree slope, so it reaches 0.3 /
    // cos 30 = 0.346 straight down, and the lowest point is 3 - 0.346 = 2.654.
    EXPECT_NEAR (first.bounds.zMin, 3.0 - 0.3 / 0.86602540378443865, 1e-9);
    const API_ElemInfo3D second = InfoOf (RoofGuid (2), &err);
    ASSERT_EQ (err, NoError);
    EXPECT_EQ (second.fbody, 2);
    EXPECT_EQ (second.lbody, 2);

    // Two different failures: an element that exists but has no body, then a guid that the project
    // does not hold.
    InfoOf (APIGuidFromString ("00000000-0000-0000-0000-0000000000C1"), &err);
    EXPECT_EQ (err, APIERR_NO3D);
    InfoOf (APIGuidFromString ("00000000-0000-0000-0000-0000000000FF"), &err);
    EXPECT_EQ (err, APIERR_BADID);

    Int32 bodies = 0;
    ASSERT_EQ (ACAPI_ModelAccess_GetNum (API_BodyID, &bodies), NoError);
    EXPECT_EQ (bodies, 2);
}

TEST_F (ModelAccessTest, ABodyReadMakesItsIndicesCurrent)
{
    API_Component3D body = Component (API_BodyID, 1);
    ASSERT_EQ (ACAPI_ModelAccess_GetComponent (&body), NoError);
    EXPECT_EQ (body.header.elemGuid, RoofGuid (1));
    EXPECT_EQ (body.body.nPgon, 6);          // top, bottom and four sides
    EXPECT_EQ (body.body.nVert, 8);
    EXPECT_EQ (body.body.nEdge, 12);
    Int32 count = 0;
    // The polygon count is that of the current body, so it depends on the body read above.
    ASSERT_EQ (ACAPI_ModelAccess_GetNum (API_PgonID, &count), NoError);
    EXPECT_EQ (count, 6);

    // Every polygon chains its edges: each starts where the one before it ended.
    for (Int32 p = 1; p <= body.body.nPgon; ++p) {
        API_Component3D pgon = Component (API_PgonID, p);
        ASSERT_EQ (ACAPI_ModelAccess_GetComponent (&pgon), NoError);
        // Vertex indices start at 1, so 0 can mark that no edge has been walked yet.
        Int32 previousEnd = 0;
        for (Int32 k = pgon.pgon.fpedg; k <= pgon.pgon.lpedg; ++k) {
            API_Component3D pedg = Component (API_PedgID, k);
            ASSERT_EQ (ACAPI_ModelAccess_GetComponent (&pedg), NoError);
            ASSERT_NE (pedg.pedg.pedg, 0);    // no holes here
            // The sign of the entry gives the walking direction and its absolute value the edge
            // index: -5 means edge 5 walked from vert2 to vert1.
            API_Component3D edge = Component (API_EdgeID, std::abs (pedg.pedg.pedg));
            ASSERT_EQ (ACAPI_ModelAccess_GetComponent (&edge), NoError);
            const Int32 from = pedg.pedg.pedg > 0 ? edge.edge.vert1 : edge.edge.vert2;
            const Int32 to = pedg.pedg.pedg > 0 ? edge.edge.vert2 : edge.edge.vert1;
            if (previousEnd != 0) {
                EXPECT_EQ (from, previousEnd) << "polygon " << p;
            }
            previousEnd = to;
        }
        // A negative index stands for the reversed normal. Its length is the same, so the unit
        // check can drop the sign.
        API_Component3D vect = Component (API_VectID, std::abs (pgon.pgon.ivect));
        ASSERT_EQ (ACAPI_ModelAccess_GetComponent (&vect), NoError);
        EXPECT_NEAR (vect.vect.x * vect.vect.x + vect.vect.y * vect.vect.y + vect.vect.z * vect.vect.z, 1.0, 1e-12);
    }
    API_Component3D beyond = Component (API_PgonID, 7);
    EXPECT_EQ (ACAPI_ModelAccess_GetComponent (&beyond), APIERR_BADINDEX);

    // The hip roof's body counts its own polygons from 1.
    API_Component3D hip = Component (API_BodyID, 2);
    ASSERT_EQ (ACAPI_ModelAccess_GetComponent (&hip), NoError);
    EXPECT_EQ (hip.header.elemGuid, RoofGuid (2));
    API_Component3D vertex = Component (API_VertID, 1);
    ASSERT_EQ (ACAPI_ModelAccess_GetComponent (&vertex), NoError);
    // Roof 1 ends at x = 10 and roof 2 starts at x = 20, so this vertex can only come from the
    // second body.
    EXPECT_GE (vertex.vert.x, 20.0 - 1e-9);

    API_Component3D noBody = Component (API_BodyID, 3);
    EXPECT_EQ (ACAPI_ModelAccess_GetComponent (&noBody), APIERR_BADINDEX);
}

// The reader compares these names with the names of the attribute records, byte for byte.
TEST_F (ModelAccessTest, MaterialsAreNamedAsTheSurfaceMaterialRecords)
{
    Int32 count = 0;
    ASSERT_EQ (ACAPI_ModelAccess_GetNum (API_UmatID, &count), NoError);
    ASSERT_EQ (count, 2);       // surface 1 everywhere on roof 1, surface 4 on top of roof 2
    const Int32 surfaces[] = {1, 4};
    for (Int32 m = 1; m <= count; ++m) {
        API_Component3D umat = Component (API_UmatID, m);
        ASSERT_EQ (ACAPI_ModelAccess_GetComponent (&umat), NoError);
        API_Attribute attr;
        std::memset (&attr, 0, sizeof attr);
        attr.header.typeID = API_MaterialID;
        // The m-th material is paired with the m-th entry of surfaces, so the order of the
        // material table is checked as well.
        attr.header.index = ACAPI_CreateAttributeIndex (surfaces[m - 1]);
        ASSERT_EQ (ACAPI_Attribute_Get (&attr), NoError);
        // Surface 4 has multi-byte characters in its name, so a conversion made on one side only
        // would show up here.
        EXPECT_STREQ (umat.umat.name, attr.header.name);
    }
    API_Component3D beyond = Component (API_UmatID, 3);
    EXPECT_EQ (ACAPI_ModelAccess_GetComponent (&beyond), APIERR_BADINDEX);
}

TEST_F (ModelAccessTest, TheModelFollowsChangesAndRebuildsOnlyWhatChanged)
{
    GSErrCode err = NoError;
    // This read brings the model up to date before the count is taken; the same read repeated must
    // then build nothing.
    InfoOf (RoofGuid (1), &err);
    const UInt64 builds = host::model3d::TheProjectModel ().BuildCount ();
    InfoOf (RoofGuid (1), &err);
    EXPECT_EQ (host::model3d::TheProjectModel ().BuildCount (), builds);

    // Element changes have to run inside an undoable command.
    ASSERT_EQ (ACAPI_CallUndoableCommand ("Steeper", [] () -> GSErrCode {
        API_Element roof {};
        roof.header.guid = RoofGuid (1);
        GSErrCode e = ACAPI_Element_Get (&roof, 0);
        if (e != NoError)
            return e;
        API_Element mask;
        // The mask is cleared first, so the angle is the only field taken from the element.
        ACAPI_ELEMENT_MASK_CLEAR (mask);
        ACAPI_ELEMENT_MASK_SET (mask, API_RoofType, u.planeRoof.angle);
        roof.roof.u.planeRoof.angle = Pi / 4.0;
        return ACAPI_Element_Change (&roof, &mask, nullptr, 0, true);
    }), NoError);

    const API_ElemInfo3D info = InfoOf (RoofGuid (1), &err);
    ASSERT_EQ (err, NoError);
    // The project has two roofs with bodies, yet the count may rise by one only: roof 2 did not
    // change.
    EXPECT_EQ (host::model3d::TheProjectModel ().BuildCount (), builds + 1);
    EXPECT_NEAR (info.bounds.zMax, 9.0, 1e-9);       // 3 + 6 tan 45

    ASSERT_EQ (ReadRoof (RoofGuid (1)), NoError);
    ASSERT_EQ (roofs.GetSize (), 1u);
    EXPECT_NEAR (roofs[0].slope, Pi / 4.0, 1e-12);
    // This fixture has no TearDown, so the test clears the planes it read.
    RoofDestruct ();
}

} // namespace
