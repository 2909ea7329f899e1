// Confirming a run over roofs tiled before: the new tiling replaces the old one, or, when
// a plane could not be tiled, the old one stays as it was.
#include "PlacementFixture.hpp"

#include "ResourceIds.hpp"
#include "RoofLinks.hpp"
#include "TileObjects.hpp"
#include "TilingReplacement.hpp"
#include "generic/Linking.hpp"
#include "report/ReportWindow.hpp"
#include "resources/ResourceStore.hpp"

namespace {

using namespace placetest;

// A single-plane roof 10 x 6 at 30 degrees, rising towards +y from (x0, 0)-(x0 + 10, 0)
// at level 3.
std::string PlaneRoof (const std::string& id, double x0, const std::string& elementId)
{
    auto p = [] (double x, double y, double z) {
        return "[" + std::to_string (x) + ", " + std::to_string (y) + ", " + std::to_string (z) + "]";
    };
    return R"({"id": ")" + id + R"(", "type": "roof", "buildingMaterial": 1, "level": 3, "slope": 30, "elementID": ")" +
           elementId + R"(", "outline": [[0, 0], [10, 0], [10, 6], [0, 6]], "model": {"faces": [{"material": 1, "contours": [[)" +
           p (x0, 0, 3) + "," + p (x0 + 10, 0, 3) + "," + p (x0 + 10, 6, 6.4641) + "," + p (x0, 6, 6.4641) + "]]}]}}";
}

const char* PlaneNodes = R"([[0, 0], [10, 0], [10, 6.9282], [0, 6.9282], [0, 0]])";
const char* PlaneStat = R"([[11], [21], [31], [21], [-1]])";

// Stands in for the tile placement: a ridge object on edge 2 of every plane, then the
// tile object, with the colour of the plane's earlier tile object; the planes of
// `failing` roofs get their ridge but no tile object. Objects are linked both ways.
struct StandIn {
    std::vector<API_Guid> failing;
};

void PlaceOne (const void* userData, GS::Array<myRoof_T>& planes, unsigned long index)
{
    const StandIn& standIn = *static_cast<const StandIn*> (userData);
    myRoof_T& plane = planes[static_cast<GS::UIndex> (index)];
    Ridge_GDL ridge;
    ridge.pos = plane.origin;
    API_Guid ridgeGuid = APINULLGuid;
    if (ridge.CreateGDL (ridgeGuid, false) == NoError) {
        vemrox::Linking::Link (plane.roofGuid, ridgeGuid, RidgeObjectLink);
        vemrox::Linking::Link (ridgeGuid, plane.roofGuid, RidgeObjectLink);
        plane.edgeObjects[2] = ridgeGuid;
    }
    if (std::find (standIn.failing.begin (), standIn.failing.end (), plane.roofGuid) != standIn.failing.end ())
        return;
    Roof_GDL tile;
    if (plane.oldTileGuid != APINULLGuid) {
        Roof_GDL old;
        if (old.SetDataByGuid (plane.oldTileGuid) == NoError)
            tile.color = old.color;
    }
    tile.pos = plane.origin;
    tile.level = plane.baseLevel;
    tile.angle = plane.fallAngle;
    API_Guid tileGuid = APINULLGuid;
    if (tile.CreateGDL (tileGuid, false) != NoError)
        return;
    vemrox::Linking::Link (plane.roofGuid, tileGuid, TileObjectLink);
    vemrox::Linking::Link (tileGuid, plane.roofGuid, TileObjectLink);
    plane.tileGuid = tileGuid;
}

class Replacement : public RoofObjects {
protected:
    // RA and RB tiled before (RA's tile with an accessory), RC not.
    void LoadTiled ()
    {
        const std::string elements =
            PlaneRoof ("RA", 0, "Dach A \xE5\xB1\x8B\xE6\xA0\xB9") + "," + PlaneRoof ("RB", 20, "Roof B") + "," + PlaneRoof ("RC", 40, "Roof C") + "," +
            TileObject ("OTA", PlaneNodes, PlaneStat, 5, R"("position": [0, 0], "level": 3.001, "angle": 360)",
                        R"(, "color": "BLUE", "num_acc": 1, "acces": [[3, 1, 2, 3, 4, 0]], "cod_acc": [["KM"]], "mat_acc": [["M"]])") +
            "," + RidgeObject ("ORA", R"("position": [0, 6], "level": 6.4651)") + "," +
            TileObject ("OTB", PlaneNodes, PlaneStat, 5, R"("position": [20, 0], "level": 3.001, "angle": 360)") + "," +
            RidgeObject ("ORB", R"("position": [20, 6], "level": 6.4651)");
        const std::string more = R"(, "links": [)" + BothWays ("RA", "OTA", 1) + "," + BothWays ("RA", "ORA", 2) + "," +
                                 BothWays ("RB", "OTB", 1) + "," + BothWays ("RB", "ORB", 2) +
                                 R"(], "groups": [{"id": "GA", "members": ["OTA", "ORA"]}, {"id": "GB", "members": ["OTB", "ORB"]}])";
        LoadProject (Project (elements, more));
    }

    // Reads the roofs as a re-fit that goes to review does: without tile object, the
    // earlier one kept aside.
    void ReadForReview (const char* roof, const char* oldTile)
    {
        const GS::USize before = roofs.GetSize ();
        Read (roof);
        for (GS::UIndex i = before; i < roofs.GetSize (); ++i)
            roofs[i].oldTileGuid = oldTile != nullptr ? Guid (oldTile) : APINULLGuid;
    }

    GSErrCode Replace (StandIn& standIn, long& planes)
    {
        RoofTilingCallbackData callback = {&standIn, &PlaceOne};
        GSErrCode result = APIERR_GENERAL;
        EXPECT_EQ (InUndoStep ([&] () { result = ReplaceRoofTilings (&callback, planes); return result; }), result);
        return result;
    }

    static GS::Array<API_Guid> Linked (const API_Guid& roof, LinkFlag kind)
    {
        GS::Array<API_Guid> objects;
        GetLinkedRoofObjects (roof, kind, objects);
        return objects;
    }
};

TEST_F (Replacement, NewTilingReplacesTheOldOneOrTheOldOneStaysWhole)
{
    LoadTiled ();
    ReadForReview ("RA", "OTA");
    ReadForReview ("RB", "OTB");
    ReadForReview ("RC", nullptr);
    ASSERT_EQ (roofs.GetSize (), 3u);
    const API_Guid ra = Guid ("RA"), rb = Guid ("RB"), rc = Guid ("RC");
    const API_Guid ota = Guid ("OTA"), ora = Guid ("ORA"), otb = Guid ("OTB"), orb = Guid ("ORB");
    const API_Guid ga = host::Project ().FindGroupByFileId ("GA")->guid;

    StandIn standIn;
    standIn.failing = {rb};
    long planes = 0;
    ASSERT_EQ (Replace (standIn, planes), NoError);
    EXPECT_EQ (planes, 3);

    // RA: the old objects are gone with their group; the new ones, placed with the old
    // tile's settings, are its only objects and make one group.
    EXPECT_FALSE (Exists (ota));
    EXPECT_FALSE (Exists (ora));
    EXPECT_EQ (host::Project ().FindGroup (ga), nullptr);
    const API_Guid newTile = roofs[0].tileGuid, newRidge = roofs[0].edgeObjects[2];
    ASSERT_TRUE (Exists (newTile));
    ASSERT_TRUE (Exists (newRidge));
    EXPECT_EQ (Linked (ra, TileObjectLink), (GS::Array<API_Guid> {newTile}));
    EXPECT_EQ (Linked (ra, RidgeObjectLink), (GS::Array<API_Guid> {newRidge}));
    {
        Roof_GDL tile;
        ASSERT_EQ (tile.SetDataByGuid (newTile), NoError);
        EXPECT_EQ (tile.color, "BLUE");
    }
    const std::vector<API_Guid> mates = GroupMates (newTile);
    EXPECT_EQ (mates.size (), 2u);
    EXPECT_NE (std::find (mates.begin (), mates.end (), newRidge), mates.end ());

    // RB: no tile object, so its new ridge is gone and its old objects stay, linked and
    // grouped as before.
    EXPECT_EQ (roofs[1].tileGuid, APINULLGuid);
    EXPECT_EQ (roofs[1].edgeObjects[2], APINULLGuid);
    EXPECT_EQ (Linked (rb, TileObjectLink), (GS::Array<API_Guid> {otb}));
    EXPECT_EQ (Linked (rb, RidgeObjectLink), (GS::Array<API_Guid> {orb}));
    EXPECT_EQ (LinkKind (rb, otb), 1u);
    EXPECT_EQ (LinkKind (otb, rb), 1u);
    EXPECT_EQ (LinkKind (rb, orb), 2u);
    EXPECT_EQ (LinkKind (orb, rb), 2u);
    EXPECT_EQ (GroupMates (otb).size (), 2u);
    EXPECT_EQ (host::Project ().LinksFrom (rb).size (), 2u);

    // RC had nothing to replace.
    EXPECT_EQ (Linked (rc, TileObjectLink).GetSize (), 1u);
    EXPECT_EQ (Linked (rc, RidgeObjectLink).GetSize (), 1u);

    // Every object left: RA's two, RB's old two, RC's two.
    size_t objects = 0;
    for (const host::ProjectElement& e : host::Project ().Elements ())
        objects += e.type == API_ObjectID ? 1 : 0;
    EXPECT_EQ (objects, 6u);

    // One report line, naming the roof whose old tiles held accessories by its ID as it stands.
    ASSERT_EQ (host::Reports ().Entries ().size (), 1u);
    EXPECT_NE (host::Reports ().Entries ()[0].text.find ("Dach A \xE5\xB1\x8B\xE6\xA0\xB9"), std::string::npos) << host::Reports ().Entries ()[0].text;
    EXPECT_NE (host::Reports ().Entries ()[0].text.find ("accessories"), std::string::npos);
}

// What the person locked stays: a roof whose earlier tile or ridge object is locked keeps
// its whole old tiling, linked and grouped, gets nothing new, and is named once in the
// report window; the other roof of the run is tiled anew.
TEST_F (Replacement, RoofWithALockedOldObjectKeepsItsTilingAndTheOthersGoOn)
{
    for (const char* locked : {"OTA", "ORA"}) {
        SCOPED_TRACE (locked);
        RoofDestruct ();
        host::Reports ().Clear ();
        LoadTiled ();
        const API_Guid ra = Guid ("RA"), rb = Guid ("RB");
        const API_Guid ota = Guid ("OTA"), ora = Guid ("ORA"), otb = Guid ("OTB"), orb = Guid ("ORB");
        ASSERT_EQ (InUndoStep ([&] () { return ACAPI_Grouping_Tool ({Guid (locked)}, APITool_Lock, nullptr); }), NoError);
        ReadForReview ("RA", "OTA");
        ReadForReview ("RB", "OTB");
        StandIn standIn;
        long planes = 0;
        ASSERT_EQ (Replace (standIn, planes), NoError);

        EXPECT_EQ (planes, 1);
        ASSERT_EQ (roofs.GetSize (), 1u);
        EXPECT_EQ (roofs[0].roofGuid, rb);
        EXPECT_TRUE (Exists (ota));
        EXPECT_TRUE (Exists (ora));
        EXPECT_TRUE (host::Project ().Find (Guid (locked))->locked);
        EXPECT_EQ (Linked (ra, TileObjectLink), (GS::Array<API_Guid> {ota}));
        EXPECT_EQ (Linked (ra, RidgeObjectLink), (GS::Array<API_Guid> {ora}));
        EXPECT_EQ (host::Project ().LinksFrom (ra).size (), 2u);
        EXPECT_EQ (GroupMates (ota).size (), 2u);

        EXPECT_FALSE (Exists (otb));
        EXPECT_FALSE (Exists (orb));
        EXPECT_EQ (Linked (rb, TileObjectLink), (GS::Array<API_Guid> {roofs[0].tileGuid}));

        // RA's accessories were not dropped: only the lock is told.
        ASSERT_EQ (host::Reports ().Entries ().size (), 1u);
        std::string expected;
        ASSERT_TRUE (host::Resources ().GetIndString (MessagesStrListId, 42, expected));
        const size_t at = expected.find ("%s");
        ASSERT_NE (at, std::string::npos);
        expected.replace (at, 2, "Dach A \xE5\xB1\x8B\xE6\xA0\xB9");
        EXPECT_EQ (host::Reports ().Entries ()[0].text, expected);
    }
}

// A plane read the old way still names the roof's first tile object: it is placed anew
// rather than left to lose that object.
TEST_F (Replacement, PlaneStillNamingTheOldTileIsPlacedAnew)
{
    LoadTiled ();
    const API_Guid otb = Guid ("OTB"), orb = Guid ("ORB");
    ASSERT_EQ (RoofAppend (Guid ("RB"), 0.0, 0.0, otb), NoError);
    StandIn standIn;
    long planes = 0;
    ASSERT_EQ (Replace (standIn, planes), NoError);
    EXPECT_EQ (roofs[0].oldTileGuid, otb);
    EXPECT_FALSE (Exists (otb));
    EXPECT_FALSE (Exists (orb));
    ASSERT_NE (roofs[0].tileGuid, APINULLGuid);
    EXPECT_TRUE (Exists (roofs[0].tileGuid));
    EXPECT_EQ (Linked (Guid ("RB"), TileObjectLink), (GS::Array<API_Guid> {roofs[0].tileGuid}));
    EXPECT_TRUE (host::Reports ().Entries ().empty ());
    // RA, not in the run, keeps its tiling.
    EXPECT_TRUE (Exists (Guid ("OTA")));
}

} // namespace

namespace {

using namespace placetest;

// An old object that cannot be deleted fails the confirmation; the undo step then takes
// back every change.
TEST_F (Replacement, OldObjectThatCannotBeDeletedFailsTheStep)
{
    LoadTiled ();
    const API_Guid ra = Guid ("RA"), ota = Guid ("OTA"), ora = Guid ("ORA");
    ReadForReview ("RA", "OTA");
    patch.Table ().ACAPI_Element_Delete = [] (const GS::Array<API_Guid>&) -> GSErrCode { return APIERR_NOTEDITABLE; };
    patch.Apply ();
    StandIn standIn;
    long planes = 0;
    EXPECT_NE (Replace (standIn, planes), NoError);

    EXPECT_TRUE (Exists (ota));
    EXPECT_TRUE (Exists (ora));
    EXPECT_EQ (Linked (ra, TileObjectLink), (GS::Array<API_Guid> {ota}));
    EXPECT_EQ (Linked (ra, RidgeObjectLink), (GS::Array<API_Guid> {ora}));
    size_t objects = 0;
    for (const host::ProjectElement& e : host::Project ().Elements ())
        objects += e.type == API_ObjectID ? 1 : 0;
    EXPECT_EQ (objects, 4u);
}

} // namespace
