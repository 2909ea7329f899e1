// Moving, creating and rewriting tile and ridge objects.
#include "ObjectsFixture.hpp"

#include "libpart/MemoParams.hpp"

namespace {

using namespace objtest;

// Three nodes with one "stat" code per node, num equal to the row count, and one accessory row of
// six numbers with its code and material texts in parallel lists. Keep the lists the same length
// when changing one: later tests count on three nodes, for example when a fourth is pushed.
const std::string TileParams = R"({"num": 3, "nodes": [[0, 0], [6, 0], [3, 2.5]], "stat": [[11], [41], [12]],
    "alpha": 0.6, "color": "BLUE", "num_acc": 1, "acces": [[3, 1, 2, 3, 4, 5]], "cod_acc": [["KM"]], "mat_acc": [["M"]]})";

// Builds one element's JSON. `more` follows a comma, so it must hold at least one member and no
// trailing comma, or the text is not valid JSON. Several results are joined with "," by the
// caller, since the fixture pastes them into the "elements" array.
std::string PartObject (const std::string& id, const char* unId, const std::string& more)
{
    return R"({"id": ")" + id + R"(", "type": "object", "libraryPart": {"unid": ")" + unId + R"("}, )" + more + "}";
}

// Placement fields and other fields are both altered on the record after it is read, so the
// comparison with the earlier element shows which of them ChangeGDL passes on to the host.
TEST_F (ObjectRecords, ChangeGDLMovesAndTurnsWithoutTouchingAnyParameter)
{
    // The ridge gives no level on purpose or otherwise has to start at 0: the later step of 0.5 is
    // expected to end at exactly 0.5.
    Load (PartObject ("T1", tile_guid, R"("layer": "Tiles", "elementID": "Ardeno_001", "position": [1, 1], "level": 2.001,
                                        "parameters": )" + TileParams) +
          "," + PartObject ("G1", ridge_guid, R"("layer": "Tiles", "position": [4, 4], "parameters": {"A": 3, "gcolor": "RED"})"));
    Roof_GDL tile;
    API_Guid guid = Guid ("T1");
    ASSERT_EQ (tile.SetDataByGuid (guid), NoError);
    // A copy, not a reference: Element returns the host's own live record, which would change
    // along with the call and make the comparison below empty. Element also binds the library part
    // first, so libInd is already filled in here.
    const host::ProjectElement before = Element (guid);

    tile.pos = {6.0, 4.0};
    tile.level = 5.001;
    tile.angle = 1.25;
    tile.story = 1;
    tile.xRatio = 2.0;
    tile.yRatio = 0.5;
    tile.layer = 1;          // not a placement field: the layer stays
    tile.nodes.Clear ();     // nor are the parameters written
    tile.color = "GREEN";
    tile.id = GS::UniString ("other");
    // ChangeGDL takes no undo flag, so the test supplies the step; InUndoStep returns the code of
    // the call inside it.
    ASSERT_EQ (InUndoStep ([&] () { return tile.ChangeGDL (guid); }), NoError);

    const host::ProjectElement& after = Element (guid);
    EXPECT_EQ (after.object.pos.x, 6.0);
    EXPECT_EQ (after.object.pos.y, 4.0);
    // The level is expected back as 5.001 although story 1 lies at level 3: story and level are
    // stored as given, with no conversion between them.
    EXPECT_EQ (after.object.level, 5.001);
    EXPECT_EQ (after.object.angle, 1.25);
    EXPECT_EQ (after.story, 1);
    EXPECT_EQ (after.object.xRatio, 2.0);
    EXPECT_EQ (after.object.yRatio, 0.5);
    EXPECT_EQ (after.layer, before.layer);
    EXPECT_EQ (after.elementID, before.elementID);
    EXPECT_EQ (after.object.libInd, before.object.libInd);
    std::string diff;
    // On a mismatch SameParams puts the name of the first differing parameter in diff, which the
    // failure message then prints. The cleared nodes and the green colour would show up here if
    // they had been written.
    EXPECT_TRUE (SameParams (before.object.params, after.object.params, diff)) << diff;

    Ridge_GDL ridge;
    API_Guid ridgeGuid = Guid ("G1");
    ASSERT_EQ (ridge.SetDataByGuid (ridgeGuid), NoError);
    const host::ProjectElement ridgeBefore = Element (ridgeGuid);
    // Relative changes to the values just read: x goes from 4 to 5 and the level from 0 to 0.5,
    // all exact in binary, so plain equality holds.
    ridge.pos.x += 1.0;
    ridge.level += 0.5;
    ridge.gcolor = "BLACK";
    ASSERT_EQ (InUndoStep ([&] () { return ridge.ChangeGDL (ridgeGuid); }), NoError);
    EXPECT_EQ (Element (ridgeGuid).object.pos.x, 5.0);
    EXPECT_EQ (Element (ridgeGuid).object.level, 0.5);
    EXPECT_TRUE (SameParams (ridgeBefore.object.params, Element (ridgeGuid).object.params, diff)) << diff;
}

// A record never moves an element that is not an object of its part.
TEST_F (ObjectRecords, ChangeGDLRefusesOtherElements)
{
    // Two different reasons to refuse: G1 is an object but of the ridge part, W1 is not an object
    // at all. Both must give the same APIERR_BADID.
    Load (PartObject ("G1", ridge_guid, R"("position": [4, 4])") + "," +
          R"({"id": "W1", "type": "wall", "outline": [[0, 0], [5, 0], [5, 0.3], [0, 0.3]]})");
    for (const char* id : {"G1", "W1"}) {
        API_Guid guid = Guid (id);
        const host::ProjectElement before = Element (guid);
        Roof_GDL tile;
        // Position and angle are set to values neither element has, so that a write that slipped
        // through would leave a trace.
        tile.pos = {9.0, 9.0};
        tile.angle = 2.0;
        EXPECT_EQ (InUndoStep ([&] () { return tile.ChangeGDL (guid); }), APIERR_BADID) << id;
        const host::ProjectElement& after = Element (guid);
        EXPECT_EQ (after.object.pos.x, before.object.pos.x) << id;
        EXPECT_EQ (after.wall.outline.contours, before.wall.outline.contours) << id;
        EXPECT_EQ (after.stamp, before.stamp) << id;
    }
}

// Every field of a record goes into the new object and comes back.
TEST_F (ObjectRecords, CreatedTileReadsBackEveryField)
{
    // An empty element list still brings the fixture's stories and layers, which the record needs:
    // it goes on layer 3, "Tiles", and on story 1.
    Load ("");
    Roof_GDL made;
    made.nodes = {TileNode {{0.0, 0.0}, 11}, TileNode {{5.0, 0.0}, 21}, TileNode {{5.0, 4.0}, 12}, TileNode {{0.0, 4.0}, 31}};
    // One accessory is filled with distinct values, the other stays as constructed, so the test
    // also covers a default row, which must come back as a second entry instead of being dropped.
    // The accented letters check that text survives the way into the host's strings and back.
    Accessary first;
    first.kind = 2;
    first.second = 9;
    first.values[0] = 0.25;
    first.values[1] = -1.5;
    first.values[2] = 3.0;
    first.values[3] = 4.75;
    first.code = "HK-Ő";
    first.colour = "Vörös";
    made.accessories = {first, Accessary ()};
    made.tilerowid = 6;
    made.layer = 3;
    made.story = 1;
    made.alpha = 0.5235987756;
    made.surf = 19.5;
    made.ratart = 3.0;
    made.vveszt = 8.0;
    made.pen1 = 7.0;
    made.tile_x = 0.31;
    made.tile_y = 0.44;
    made.angle = 4.0;
    made.level = 0.001;
    made.xRatio = 1.5;
    made.yRatio = 2.5;
    // The flags are mixed, two false and three true, so writing or reading them all alike would
    // fail.
    made.vveszt_auto = false;
    made.modByAPI = true;
    made.bSolarTile = true;
    made.illegal_foil = true;
    made.pan = false;
    made.hofogastip = "SG";
    made.foliatip = "FOIL";
    made.fam = "Győr";
    made.typ = "FULL";
    made.color = "BLUE";
    // Distinct texts for neighbouring fields make a swap between two parameters visible.
    made.fhf_col = "V1";
    made.mat_pan = "V2";
    made.mat_pan2 = "V3";
    made.mat_kfsz = "K";
    made.coating = "GLAZED";
    made.id = GS::UniString ("Ardeno_042");
    made.pos = {12.5, -3.25};

    // With the undo flag set, CreateGDL opens its own step. The count taken here proves that one
    // creation costs the user exactly one step.
    const size_t stepsBefore = host::Project ().UndoCount ();
    API_Guid guid = APINULLGuid;
    ASSERT_EQ (made.CreateGDL (guid, true), NoError);
    ASSERT_NE (guid, APINULLGuid);
    EXPECT_EQ (host::Project ().UndoCount (), stepsBefore + 1);
    EXPECT_EQ (host::Project ().UndoNames ().back (), "Creating GDL Object");

    // A second record does the reading, so no value can be left over from the one that was
    // written.
    Roof_GDL read;
    ASSERT_EQ (read.SetDataByGuid (guid), NoError);
    // An assertion that stops the test, because the loop indexes both arrays by the size of
    // `made`. The accessory count below is guarded for the same reason.
    ASSERT_EQ (read.nodes.GetSize (), made.nodes.GetSize ());
    for (GS::UIndex i = 0; i < made.nodes.GetSize (); ++i) {
        EXPECT_EQ (read.nodes[i].point.x, made.nodes[i].point.x) << i;
        EXPECT_EQ (read.nodes[i].point.y, made.nodes[i].point.y) << i;
        EXPECT_EQ (read.nodes[i].code, made.nodes[i].code) << i;
    }
    ASSERT_EQ (read.accessories.GetSize (), 2u);
    for (GS::UIndex i = 0; i < 2; ++i) {
        const Accessary& a = made.accessories[i];
        const Accessary& b = read.accessories[i];
        EXPECT_EQ (b.kind, a.kind) << i;
        EXPECT_EQ (b.second, a.second) << i;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ (b.values[k], a.values[k]) << i << " " << k;
        EXPECT_EQ (b.code, a.code) << i;
        EXPECT_EQ (b.colour, a.colour) << i;
    }
    EXPECT_EQ (read.tilerowid, made.tilerowid);
    EXPECT_EQ (read.layer, made.layer);
    EXPECT_EQ (read.story, made.story);
    // Doubles are compared exactly: the trip through the host's parameters must not round, not
    // even 0.5235987756.
    EXPECT_EQ (read.alpha, made.alpha);
    EXPECT_EQ (read.surf, made.surf);
    EXPECT_EQ (read.ratart, made.ratart);
    EXPECT_EQ (read.vveszt, made.vveszt);
    EXPECT_EQ (read.pen1, made.pen1);
    EXPECT_EQ (read.tile_x, made.tile_x);
    EXPECT_EQ (read.tile_y, made.tile_y);
    EXPECT_EQ (read.angle, made.angle);
    EXPECT_EQ (read.level, made.level);
    EXPECT_EQ (read.xRatio, made.xRatio);
    EXPECT_EQ (read.yRatio, made.yRatio);
    EXPECT_EQ (read.vveszt_auto, made.vveszt_auto);
    EXPECT_EQ (read.modByAPI, made.modByAPI);
    EXPECT_EQ (read.bSolarTile, made.bSolarTile);
    EXPECT_EQ (read.illegal_foil, made.illegal_foil);
    EXPECT_EQ (read.pan, made.pan);
    EXPECT_EQ (read.hofogastip, made.hofogastip);
    EXPECT_EQ (read.foliatip, made.foliatip);
    EXPECT_EQ (read.fam, made.fam);
    EXPECT_EQ (read.typ, made.typ);
    EXPECT_EQ (read.color, made.color);
    EXPECT_EQ (read.fhf_col, made.fhf_col);
    EXPECT_EQ (read.mat_pan, made.mat_pan);
    EXPECT_EQ (read.mat_pan2, made.mat_pan2);
    EXPECT_EQ (read.mat_kfsz, made.mat_kfsz);
    EXPECT_EQ (read.coating, made.coating);
    EXPECT_EQ (read.id, made.id);
    EXPECT_EQ (read.pos.x, made.pos.x);
    EXPECT_EQ (read.pos.y, made.pos.y);

    // The parameters the record does not own keep the part's defaults.
    double tszaru = -1.0, autoAcc = -1.0;
    API_ElementMemo memo;
    // Zeroed first, so that handles the host does not fill stay null when the memo is disposed of.
    std::memset (static_cast<void*> (&memo), 0, sizeof memo);
    ASSERT_EQ (ACAPI_Element_GetMemo (guid, &memo, APIMemoMask_All), NoError);
    EXPECT_TRUE (vemrox::MP::GetDoubleParam (memo, "tszaru", 33, tszaru));
    EXPECT_TRUE (vemrox::MP::GetDoubleParam (memo, "auto_acc", 33, autoAcc));
    ACAPI_DisposeElemMemoHdls (&memo);
    // Both variables started at -1, so 0 and 1 can only have come from the memo.
    EXPECT_EQ (tszaru, 0.0);
    EXPECT_EQ (autoAcc, 1.0);
}

// The ridge counterpart of the tile round trip; it also covers the other way to create, with the
// undo flag off.
TEST_F (ObjectRecords, CreatedRidgeReadsBackEveryField)
{
    Load ("");
    Ridge_GDL made;
    // Different codes for the two ends of the pair, so that exchanging stat1 and stat2 would be
    // noticed.
    made.stat1 = 2;
    made.stat2 = 3;
    made.layer = 2;
    made.story = 1;
    made.alpha = 0.3;
    made.A = 4.5;
    made.ZZYZX = 1.75;
    made.ratart = 1.0;
    made.pen1 = 4.0;
    made.tile_x = 0.2;
    made.tile_y = 0.3;
    made.angle = 0.7;
    made.level = 4.001;
    made.xRatio = 4.5;
    made.yRatio = 0.25;
    made.coating = "GLAZED";
    made.fam = "Győr";
    made.typ = "FULL";
    made.gcolor = "BLACK";
    made.gzcol = "Z";
    made.gcstyp = "FLAT";
    made.folia = "F";
    made.hofogas = "H";
    made.id = GS::UniString ("Ardeno_Ridge");
    made.pos = {10.0, 4.0};

    // Made without an undo step of its own, inside the caller's.
    API_Guid guid = APINULLGuid;
    // With the flag off, CreateGDL relies on a step that is already open; outside one it returns
    // APIERR_NEEDSUNDOSCOPE, as the failure test below shows.
    ASSERT_EQ (InUndoStep ([&] () { return made.CreateGDL (guid, false); }), NoError);
    ASSERT_NE (guid, APINULLGuid);

    Ridge_GDL read;
    ASSERT_EQ (read.SetDataByGuid (guid), NoError);
    EXPECT_EQ (read.stat1, made.stat1);
    EXPECT_EQ (read.stat2, made.stat2);
    EXPECT_EQ (read.layer, made.layer);
    EXPECT_EQ (read.story, made.story);
    EXPECT_EQ (read.alpha, made.alpha);
    EXPECT_EQ (read.A, made.A);
    EXPECT_EQ (read.ZZYZX, made.ZZYZX);
    EXPECT_EQ (read.ratart, made.ratart);
    EXPECT_EQ (read.pen1, made.pen1);
    EXPECT_EQ (read.tile_x, made.tile_x);
    EXPECT_EQ (read.tile_y, made.tile_y);
    EXPECT_EQ (read.angle, made.angle);
    EXPECT_EQ (read.level, made.level);
    EXPECT_EQ (read.xRatio, made.xRatio);
    EXPECT_EQ (read.yRatio, made.yRatio);
    EXPECT_EQ (read.coating, made.coating);
    EXPECT_EQ (read.fam, made.fam);
    EXPECT_EQ (read.typ, made.typ);
    EXPECT_EQ (read.gcolor, made.gcolor);
    EXPECT_EQ (read.gzcol, made.gzcol);
    EXPECT_EQ (read.gcstyp, made.gcstyp);
    EXPECT_EQ (read.folia, made.folia);
    EXPECT_EQ (read.hofogas, made.hofogas);
    EXPECT_EQ (read.id, made.id);
    EXPECT_EQ (read.pos.x, made.pos.x);
    EXPECT_EQ (read.pos.y, made.pos.y);
}

// A failed creation names no object and leaves none behind.
TEST_F (ObjectRecords, FailedCreationGivesANullGuid)
{
    Load ("");
    struct Case {
        const char* what;
        int layer;
        bool undoable;
        bool inStep;
        GSErrCode expected;
    };
    // Layer 4 is the fixture's locked layer and 99 lies beyond its four layers. The last case uses
    // the good layer 3, so the missing undo step is the one thing left to fail.
    const Case cases[] = {
        {"locked layer", 4, true, false, APIERR_LOCKEDLAY},
        {"no such layer", 99, true, false, APIERR_BADINDEX},
        {"no undo step", 3, false, false, APIERR_NEEDSUNDOSCOPE},
    };
    for (const Case& c : cases) {
        Roof_GDL tile;
        tile.layer = c.layer;
        // Starts as a non-null value, so the null check below proves that CreateGDL itself cleared
        // it.
        API_Guid guid = APIGuidFromString ("11111111-2222-3333-4444-555555555555");
        EXPECT_EQ (tile.CreateGDL (guid, c.undoable), c.expected) << c.what;
        EXPECT_EQ (guid, APINULLGuid) << c.what;
        // The project was loaded without elements, so an object in this list would be left over
        // from a failed creation. The check runs after each case, which keeps the cases
        // independent.
        GS::Array<API_Guid> objects;
        ACAPI_Element_GetElemList (API_ElemType (API_ObjectID), &objects, APIFilt_None, APINULLGuid);
        EXPECT_TRUE (objects.IsEmpty ()) << c.what;
    }
}

TEST_F (ObjectRecords, ModifyMemoParamRewritesParametersAndIdText)
{
    Load (PartObject ("T1", tile_guid, R"("layer": "Tiles", "elementID": "Ardeno_001", "position": [1, 1], "parameters": )" +
                                           TileParams));
    const API_Guid guid = Guid ("T1");
    Roof_GDL tile;
    // Reading first fills the record with the object's present values. ModifyMemoParam writes the
    // record back, so a field left alone, such as alpha at 0.6, is expected to keep its value.
    ASSERT_EQ (tile.SetDataByGuid (guid), NoError);
    tile.color = "GREEN";
    // The arrays must follow the record in both directions: nodes grow from three rows to four,
    // with the new one at index 3, while the accessories shrink from one to none.
    tile.nodes.Push (TileNode {{0.0, 1.0}, 21});
    tile.accessories.Clear ();
    tile.id = GS::UniString ("Ardeno_002");
    tile.pos = {8.0, 8.0};     // placement is not a parameter: the object stays
    ASSERT_EQ (tile.ModifyMemoParam (guid, true), NoError);
    EXPECT_EQ (host::Project ().UndoNames ().back (), "Modifying GDL Object");

    // The record said 8, the object stays at 1: moving is the task of ChangeGDL, rewriting
    // parameters that of ModifyMemoParam.
    EXPECT_EQ (Element (guid).object.pos.x, 1.0);
    Roof_GDL read;
    ASSERT_EQ (read.SetDataByGuid (guid), NoError);
    EXPECT_EQ (read.color, "GREEN");
    EXPECT_EQ (read.nodes.GetSize (), 4u);
    EXPECT_EQ (read.nodes[3].code, 21);
    EXPECT_TRUE (read.accessories.IsEmpty ());
    EXPECT_EQ (read.id.ToUTF8 (), "Ardeno_002");
    EXPECT_EQ (read.alpha, 0.6);
}

TEST_F (ObjectRecords, ModifyMemoParamRewritesARidge)
{
    Load (PartObject ("G1", ridge_guid, R"("layer": "Tiles", "elementID": "Ardeno_Ridge", "position": [0, 0],
                                         "parameters": {"A": 3, "stat1": 1, "gcolor": "RED"})"));
    const API_Guid guid = Guid ("G1");
    Ridge_GDL ridge;
    ASSERT_EQ (ridge.SetDataByGuid (guid), NoError);
    ridge.stat2 = 3;
    ridge.gcolor = "BLACK";
    ridge.id = GS::UniString ("Ardeno_Ridge_2");
    // Flag off inside the caller's step, the same arrangement as for creating a ridge.
    ASSERT_EQ (InUndoStep ([&] () { return ridge.ModifyMemoParam (guid, false); }), NoError);
    Ridge_GDL read;
    ASSERT_EQ (read.SetDataByGuid (guid), NoError);
    // stat1 and A were not touched on the record, so they show that values read from the object
    // are written back unchanged beside the edited ones.
    EXPECT_EQ (read.stat1, 1);
    EXPECT_EQ (read.stat2, 3);
    EXPECT_EQ (read.A, 3.0);
    EXPECT_EQ (read.gcolor, "BLACK");
    EXPECT_EQ (read.id.ToUTF8 (), "Ardeno_Ridge_2");
}

// Rewriting an object of another part changes nothing and says so; a change the host
// refuses comes back as its code.
TEST_F (ObjectRecords, ModifyMemoParamRefusalsAndFailures)
{
    Load (PartObject ("G1", ridge_guid, R"("layer": "Tiles", "position": [0, 0], "parameters": {"gcolor": "RED"})") + "," +
          PartObject ("T1", tile_guid, R"("layer": "Tiles", "position": [0, 0], "parameters": )" + TileParams) + "," +
          PartObject ("LOCKED", tile_guid, R"("layer": "Locked", "position": [0, 0], "parameters": )" + TileParams));
    Roof_GDL loader;
    // Makes sure the tile part is found before the cases run; otherwise an error below might stem
    // from a missing part and not from the mismatch or the lock.
    ASSERT_TRUE (loader.found);
    struct Case {
        const char* what;
        const char* id;
        bool tileRecord;
        GSErrCode expected;
    };
    const Case cases[] = {
        {"tile record on a ridge object", "G1", true, APIERR_BADID},
        {"ridge record on a tile object", "T1", false, APIERR_BADID},
        {"tile on a locked layer", "LOCKED", true, APIERR_LOCKEDLAY},
    };
    for (const Case& c : cases) {
        const API_Guid guid = Guid (c.id);
        const host::ProjectElement before = Element (guid);
        // The calls below ask for their own undo step, and a refused one must not leave an entry
        // in the undo list.
        const size_t steps = host::Project ().UndoCount ();
        GSErrCode err = NoError;
        if (c.tileRecord) {
            // The record is not read from the object first. Its fresh contents and the new colour
            // differ from the loaded parameters, so even a partial write would be caught by
            // SameParams.
            Roof_GDL tile;
            tile.color = "GREEN";
            err = tile.ModifyMemoParam (guid, true);
        } else {
            Ridge_GDL ridge;
            ridge.gcolor = "GREEN";
            err = ridge.ModifyMemoParam (guid, true);
        }
        EXPECT_EQ (err, c.expected) << c.what;
        std::string diff;
        EXPECT_TRUE (SameParams (before.object.params, Element (guid).object.params, diff)) << c.what << ": " << diff;
        EXPECT_EQ (host::Project ().UndoCount (), steps) << c.what;
    }
}

// Only the first `count` parameters of the memo are written.
TEST_F (ObjectRecords, SetAllMemoParamWritesWithinTheCount)
{
    Roof_GDL tile;
    ASSERT_TRUE (tile.found);
    API_ElementMemo memo;
    std::memset (static_cast<void*> (&memo), 0, sizeof memo);
    double a = 0.0, b = 0.0;
    int count = 0;
    // Fills memo.params with the part's default parameters and `count` with their number. No
    // placed object is needed, and the default sizes returned in a and b are not used.
    ASSERT_EQ (ACAPI_LibraryPart_GetParams (tile.libPart.index, &a, &b, &count, &memo.params), NoError);
    tile.nodes = {TileNode {{0.0, 0.0}, 11}, TileNode {{2.0, 0.0}, 21}};
    tile.alpha = 0.9;
    tile.tilerowid = 5;
    tile.id = GS::UniString ("X");
    // "nodes", "stat" and "num" come first in the tile part.
    tile.SetAllMemoParam (memo, 3);
    double num = 0.0, alpha = 0.0, rowId = 0.0;
    // The lookups get the full count, not 3, so that parameters past the write limit can still be
    // found and checked.
    EXPECT_TRUE (vemrox::MP::GetDoubleParam (memo, "num", count, num));
    EXPECT_TRUE (vemrox::MP::GetDoubleParam (memo, "alpha", count, alpha));
    EXPECT_TRUE (vemrox::MP::GetDoubleParam (memo, "tilerowid", count, rowId));
    EXPECT_EQ (num, 2.0);
    EXPECT_NE (alpha, 0.9);
    EXPECT_EQ (rowId, 0.0);
    // The id text goes into elemInfoString, outside the parameter list, so the count does not hold
    // it back.
    ASSERT_NE (memo.elemInfoString, nullptr);
    EXPECT_EQ (memo.elemInfoString->ToUTF8 (), "X");
    // Releases the parameter list from ACAPI_LibraryPart_GetParams together with the id text set
    // by SetAllMemoParam.
    ACAPI_DisposeElemMemoHdls (&memo);
}

} // namespace
