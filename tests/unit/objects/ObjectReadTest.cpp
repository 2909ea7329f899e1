// Reading placed tile and ridge objects: placement, parameters, counts that disagree with
// their rows, integers taken to the nearest, and elements that are not of the record's part.
#include "ObjectsFixture.hpp"

#include "libpart/LibTestSupport.hpp"

namespace {

using namespace objtest;

// Loads placed objects written as JSON and checks what tile and ridge records take from them. The
// two builders wrap a parameter text in an object of the right part; a test passes the result to
// Load, looks the element up by its short id and calls SetDataByGuid on a record. Several tests
// fill the record with marker values first, since what a read leaves alone matters as much as what
// it sets. A refused element leaves those values in place, while node and accessory rows that
// disagree with their count empty the list without an error.
std::string TileObject (const std::string& id, const std::string& parameters, const std::string& more = R"(, "position": [0, 0])")
{
    return R"({"id": ")" + id + R"(", "type": "object", "libraryPart": {"unid": ")" + tile_guid +
           R"("}, "layer": "Tiles", "parameters": )" + parameters + more + "}";
}

// Unlike TileObject it takes no further fields, so the position stays at the origin.
std::string RidgeObject (const std::string& id, const std::string& parameters)
{
    return R"({"id": ")" + id + R"(", "type": "object", "libraryPart": {"unid": ")" + ridge_guid +
           R"("}, "layer": "Tiles", "position": [0, 0], "parameters": )" + parameters + "}";
}

TEST_F (ObjectRecords, TileObjectReadWhole)
{
    // The last argument replaces the builder's default position, so it has to bring its own along
    // with story, level, angle and ratios. The text values differ from one another, so two text
    // fields read into each other's place would show.
    Load (TileObject ("T1", R"({"num": 3, "nodes": [[0, 0], [6, 0], [3, 2.5]], "stat": [[11], [41], [12]],
        "alpha": 0.6, "surf": 7.5, "ratart": 2, "vveszt": 7, "vveszt_auto": false, "pen1": 5,
        "num_acc": 2, "acces": [[3, 0.5, 1.5, 2.5, 3.5, 7], [4, 1, 2, 3, 4, 0]],
        "cod_acc": [["KM-1"], ["auto"]], "mat_acc": [["Vörös"], ["auto"]],
        "modByAPI": true, "illegal_foil": true, "bSolarTile": true, "pan": false,
        "hofogastip": "SG", "foliatip": "F2", "fam": "Győr", "typ": "FULL", "color": "BLUE",
        "fhf_col": "V1", "mat_pan": "V2", "mat_pan2": "V3", "mat_kfsz": "K", "tile_x": 0.25, "tile_y": 0.4,
        "coating": "GLAZED", "tilerowid": 4})",
                      R"(, "story": 1, "position": [2, 1], "level": 0.501, "angle": 90, "xRatio": 2, "yRatio": 3,
        "elementID": "Ardeno_007")"));
    Roof_GDL tile;
    ASSERT_EQ (tile.SetDataByGuid (Guid ("T1")), NoError);

    EXPECT_EQ (tile.layer, 3);
    EXPECT_EQ (tile.story, 1);
    // The object gives the angle in degrees and the record holds radians: 90 becomes pi / 2.
    EXPECT_DOUBLE_EQ (tile.angle, 3.14159265358979323846 / 2);
    EXPECT_DOUBLE_EQ (tile.level, 0.501);
    EXPECT_EQ (tile.xRatio, 2.0);
    EXPECT_EQ (tile.yRatio, 3.0);
    EXPECT_EQ (tile.pos.x, 2.0);
    EXPECT_EQ (tile.pos.y, 1.0);
    EXPECT_EQ (tile.id.ToUTF8 (), "Ardeno_007");

    // A node is put together from two arrays by row: nodes gives the point and stat the code. Row
    // 1 is [6, 0] with [41], so nodes[1] has x = 6 and code 41.
    ASSERT_EQ (tile.nodes.GetSize (), 3u);
    EXPECT_EQ (tile.nodes[1].point.x, 6.0);
    EXPECT_EQ (tile.nodes[2].point.y, 2.5);
    EXPECT_EQ (tile.nodes[0].code, 11);
    EXPECT_EQ (tile.nodes[1].code, 41);
    EXPECT_EQ (tile.nodes[2].code, 12);
    // An accessory joins three arrays by row. From [3, 0.5, 1.5, 2.5, 3.5, 7] the first number is
    // the kind, the next four are values[0] to values[3] and the last is second; the texts come
    // from the same row of cod_acc and mat_acc.
    ASSERT_EQ (tile.accessories.GetSize (), 2u);
    EXPECT_EQ (tile.accessories[0].kind, 3);
    EXPECT_EQ (tile.accessories[0].values[0], 0.5);
    EXPECT_EQ (tile.accessories[0].values[3], 3.5);
    EXPECT_EQ (tile.accessories[0].second, 7);
    EXPECT_EQ (tile.accessories[0].code, "KM-1");
    EXPECT_EQ (tile.accessories[0].colour, "Vörös");
    EXPECT_EQ (tile.accessories[1].kind, 4);

    EXPECT_EQ (tile.alpha, 0.6);
    EXPECT_EQ (tile.surf, 7.5);
    EXPECT_EQ (tile.ratart, 2.0);
    EXPECT_EQ (tile.vveszt, 7.0);
    EXPECT_EQ (tile.pen1, 5.0);
    EXPECT_EQ (tile.tile_x, 0.25);
    EXPECT_EQ (tile.tile_y, 0.4);
    EXPECT_EQ (tile.tilerowid, 4);
    EXPECT_FALSE (tile.vveszt_auto);
    EXPECT_TRUE (tile.modByAPI);
    EXPECT_TRUE (tile.illegal_foil);
    EXPECT_TRUE (tile.bSolarTile);
    EXPECT_FALSE (tile.pan);
    EXPECT_EQ (tile.hofogastip, "SG");
    EXPECT_EQ (tile.foliatip, "F2");
    EXPECT_EQ (tile.fam, "Győr");
    EXPECT_EQ (tile.typ, "FULL");
    EXPECT_EQ (tile.color, "BLUE");
    EXPECT_EQ (tile.fhf_col, "V1");
    EXPECT_EQ (tile.mat_pan, "V2");
    EXPECT_EQ (tile.mat_pan2, "V3");
    EXPECT_EQ (tile.mat_kfsz, "K");
    EXPECT_EQ (tile.coating, "GLAZED");
}

// The nodes and accessories lists as the counts and rows of one object give them.
TEST_F (ObjectRecords, CountsAgainstRows)
{
    struct Case {
        const char* what;
        const char* parameters;
        size_t nodes;
        // Compared when nodes are expected; otherwise the 0 in the table is a filler.
        int firstCode;
        size_t accessories;
    };
    // The count is rounded first and then has to match the rows: 3.5 becomes 4, which suits four
    // rows but not three, and -0.5 becomes -1, which gives an empty list. The accessory cases name
    // no num, nodes or stat and expect 4 nodes starting with code 11, which is what a tile object
    // reads back when it gives none of the three. A fault in the accessories must therefore leave
    // the nodes alone.
    const Case cases[] = {
        {"num agrees with both", R"({"num": 3, "nodes": [[0,0],[4,0],[2,2]], "stat": [[11],[41],[41]]})", 3, 11, 0},
        {"num 3.5 reads as 4", R"({"num": 3.5, "nodes": [[0,0],[4,0],[4,3],[0,3]], "stat": [[11],[21],[12],[21]]})", 4, 11, 0},
        {"num 2.5 reads as 3", R"({"num": 2.5, "nodes": [[0,0],[4,0],[2,2]], "stat": [[11],[41],[41]]})", 3, 11, 0},
        {"num 3.5 does not fit 3 rows", R"({"num": 3.5, "nodes": [[0,0],[4,0],[2,2]], "stat": [[11],[41],[41]]})", 0, 0, 0},
        {"num -0.5 reads as -1, no nodes", R"({"num": -0.5, "nodes": [[0,0]], "stat": [[11]]})", 0, 0, 0},
        {"num 0", R"({"num": 0, "nodes": [[0,0]], "stat": [[11]]})", 0, 0, 0},
        {"stat has a row less", R"({"num": 3, "nodes": [[0,0],[4,0],[2,2]], "stat": [[11],[41]]})", 0, 0, 0},
        {"nodes has a row more", R"({"num": 2, "nodes": [[0,0],[4,0],[2,2]], "stat": [[11],[41]]})", 0, 0, 0},
        {"nodes rows of three", R"({"num": 2, "nodes": [[0,0,0],[4,0,0]], "stat": [[11],[41]]})", 0, 0, 0},
        {"stat rows of two", R"({"num": 2, "nodes": [[0,0],[4,0]], "stat": [[11,1],[41,1]]})", 0, 0, 0},
        {"codes to the nearest, halves away from zero", R"({"num": 2, "nodes": [[0,0],[4,0]], "stat": [[12.5],[-1.5]]})", 2, 13, 0},
        {"num_acc agrees with all three",
         R"({"num_acc": 2, "acces": [[1,0,0,0,0,0],[2,0,0,0,0,0]], "cod_acc": [["a"],["b"]], "mat_acc": [["c"],["d"]]})", 4, 11, 2},
        {"num_acc 1.5 reads as 2",
         R"({"num_acc": 1.5, "acces": [[1,0,0,0,0,0],[2,0,0,0,0,0]], "cod_acc": [["a"],["b"]], "mat_acc": [["c"],["d"]]})", 4, 11, 2},
        {"num_acc -0.5, no accessories",
         R"({"num_acc": -0.5, "acces": [[1,0,0,0,0,0]], "cod_acc": [["a"]], "mat_acc": [["c"]]})", 4, 11, 0},
        {"cod_acc has a row less",
         R"({"num_acc": 2, "acces": [[1,0,0,0,0,0],[2,0,0,0,0,0]], "cod_acc": [["a"]], "mat_acc": [["c"],["d"]]})", 4, 11, 0},
        {"mat_acc has a row more",
         R"({"num_acc": 1, "acces": [[1,0,0,0,0,0]], "cod_acc": [["a"]], "mat_acc": [["c"],["d"]]})", 4, 11, 0},
        {"acces rows of five",
         R"({"num_acc": 1, "acces": [[1,0,0,0,0]], "cod_acc": [["a"]], "mat_acc": [["c"]]})", 4, 11, 0},
        {"cod_acc rows of two",
         R"({"num_acc": 1, "acces": [[1,0,0,0,0,0]], "cod_acc": [["a","b"]], "mat_acc": [["c"]]})", 4, 11, 0},
    };
    std::string elements;
    // One object per case, with the case's index in its id, so a single Load serves the whole
    // table and the loop below can find each object again.
    for (size_t i = 0; i < std::size (cases); ++i)
        elements += (i == 0 ? "" : ",") + TileObject ("T" + std::to_string (i), cases[i].parameters);
    Load (elements);

    for (size_t i = 0; i < std::size (cases); ++i) {
        const Case& c = cases[i];
        Roof_GDL tile;
        // A record that held a list before reading loses it when the object's rows disagree.
        tile.nodes.Push (TileNode ());
        tile.accessories.Push (Accessary ());
        // Disagreeing rows are no error: the read succeeds and the list comes back empty.
        ASSERT_EQ (tile.SetDataByGuid (Guid (("T" + std::to_string (i)).c_str ())), NoError) << c.what;
        EXPECT_EQ (tile.nodes.GetSize (), c.nodes) << c.what;
        // Guards the access to nodes[0], which does not exist in the cases that expect an empty
        // list.
        if (c.nodes > 0) {
            EXPECT_EQ (tile.nodes[0].code, c.firstCode) << c.what;
        }
        EXPECT_EQ (tile.accessories.GetSize (), c.accessories) << c.what;
    }
}

TEST_F (ObjectRecords, IntegersToTheNearestHalvesAwayFromZero)
{
    // The halves tell rounding rules apart: 2.5 would give 2 if halves went to the even number,
    // and -2.5 would give -2 if 0.5 were added and the result rounded down. The expected 3 and -3
    // rule out both. A and ZZYZX are lengths and must keep their fractions.
    Load (TileObject ("T1", R"({"tilerowid": 2.5})") + "," + TileObject ("T2", R"({"tilerowid": -2.5})") + "," +
          RidgeObject ("G1", R"({"stat1": 1.5, "stat2": 2.49, "A": 4.5, "ZZYZX": 1.25, "gcolor": "BLACK", "gzcol": "Z",
                                 "gcstyp": "FLAT", "folia": "F", "hofogas": "H", "fam": "Győr"})"));
    Roof_GDL up, down;
    ASSERT_EQ (up.SetDataByGuid (Guid ("T1")), NoError);
    ASSERT_EQ (down.SetDataByGuid (Guid ("T2")), NoError);
    EXPECT_EQ (up.tilerowid, 3);
    EXPECT_EQ (down.tilerowid, -3);

    Ridge_GDL ridge;
    ASSERT_EQ (ridge.SetDataByGuid (Guid ("G1")), NoError);
    EXPECT_EQ (ridge.stat1, 2);
    EXPECT_EQ (ridge.stat2, 2);
    EXPECT_EQ (ridge.A, 4.5);
    EXPECT_EQ (ridge.ZZYZX, 1.25);
    EXPECT_EQ (ridge.gcolor, "BLACK");
    EXPECT_EQ (ridge.gzcol, "Z");
    EXPECT_EQ (ridge.gcstyp, "FLAT");
    EXPECT_EQ (ridge.folia, "F");
    EXPECT_EQ (ridge.hofogas, "H");
    EXPECT_EQ (ridge.fam, "Győr");
    // The object gives no tile_x, yet the record ends with 0.3, so this checks the value that
    // applies when none is written.
    EXPECT_EQ (ridge.tile_x, 0.3);
}

// Only the part's own parameter count is searched, and never more records than the
// object holds: missing parameters keep the record's values.
TEST_F (ObjectRecords, LookUpsBoundedByThePartCountAndTheMemo)
{
    // 33 records as the tile part has, then a 34th: "color" lies beyond the part's count.
    std::string full = "[";
    // The fillers take indices 0 to 32, which puts "color" at index 33, one past the last that a
    // search over 33 parameters visits.
    for (int i = 0; i < 33; ++i)
        full += R"({"name": "filler)" + std::to_string (i) + R"(", "type": "RealNum", "value": 0},)";
    full += R"({"name": "color", "type": "String", "value": "GREEN"}])";
    // Here the parameters are a list of whole records, so SHORT holds just two. A search that
    // trusted the part's count of 33 would read past the end of them.
    Load (TileObject ("LONG", full) + "," +
          TileObject ("SHORT", R"([{"name": "alpha", "type": "RealNum", "value": 0.7}, {"name": "num", "type": "Integer", "value": 1}])"));

    Roof_GDL tile;
    tile.color = "KEPT";
    ASSERT_EQ (tile.SetDataByGuid (Guid ("LONG")), NoError);
    EXPECT_EQ (tile.color, "KEPT");

    // The record is used again after LONG, so it gets new marker values that SHORT must either
    // overwrite, as it does alpha, or leave alone, as it does surf, fam and pan.
    tile.alpha = 0.1;
    tile.surf = 9.0;
    tile.fam = "KEPT";
    tile.pan = false;
    tile.nodes.Push (TileNode ());
    ASSERT_EQ (tile.SetDataByGuid (Guid ("SHORT")), NoError);
    EXPECT_EQ (tile.alpha, 0.7);
    EXPECT_EQ (tile.surf, 9.0);
    EXPECT_EQ (tile.fam, "KEPT");
    EXPECT_FALSE (tile.pan);
    EXPECT_EQ (tile.tilerowid, 0);
    // The lists are the exception to keeping old values: num says 1 but there are no nodes or stat
    // rows to match, so the node pushed above is dropped.
    EXPECT_TRUE (tile.nodes.IsEmpty ());
}

// An element that is not an object of the record's part is not read: the record stays as it was.
TEST_F (ObjectRecords, ElementsNotOfThePartAreRefused)
{
    // One element for each way of being wrong: the other record's part, a part that belongs to
    // neither record, and something that is no object at all.
    Load (RidgeObject ("G1", "{}") + "," + TileObject ("T1", R"({"alpha": 0.5})") + "," +
          R"({"id": "REV", "type": "object", "libraryPart": {"unid": ")" + std::string (dummy_guid) + R"("}, "position": [0, 0]},
             {"id": "W1", "type": "wall", "outline": [[0, 0], [5, 0], [5, 0.3], [0, 0.3]]})");
    struct Case {
        const char* what;
        API_Guid guid;
        GSErrCode tile;
        GSErrCode ridge;
    };
    // Well formed, but no element loaded here has it, so the refusal comes from the lookup and not
    // from parsing.
    const API_Guid unknown = APIGuidFromString ("00000000-0000-0000-0000-00000000ABCD");
    // The last two columns are the answers of the tile and the ridge record. A wrong part, a wrong
    // element type and an unknown element all give the same APIERR_BADID.
    const Case cases[] = {
        {"ridge object", Guid ("G1"), APIERR_BADID, NoError},
        {"tile object", Guid ("T1"), NoError, APIERR_BADID},
        {"review object", Guid ("REV"), APIERR_BADID, APIERR_BADID},
        {"wall", Guid ("W1"), APIERR_BADID, APIERR_BADID},
        {"no such element", unknown, APIERR_BADID, APIERR_BADID},
    };
    for (const Case& c : cases) {
        Roof_GDL tile;
        // None of the loaded elements holds -7, so finding it afterwards shows that nothing was
        // written. Both a parameter and the position are marked, because a refusal must come
        // before either is read.
        tile.alpha = -7.0;
        tile.pos = {-7.0, -7.0};
        EXPECT_EQ (tile.SetDataByGuid (c.guid), c.tile) << c.what;
        // A successful read overwrites the marker, so it is compared just for refusals.
        if (c.tile != NoError) {
            EXPECT_EQ (tile.alpha, -7.0) << c.what;
            EXPECT_EQ (tile.pos.x, -7.0) << c.what;
        }
        Ridge_GDL ridge;
        ridge.level = -7.0;
        EXPECT_EQ (ridge.SetDataByGuid (c.guid), c.ridge) << c.what;
        if (c.ridge != NoError) {
            EXPECT_EQ (ridge.level, -7.0) << c.what;
        }
    }
}

// Objects are told by their part's identifier, main GUID only: another revision of the
// tile part in another library is a tile object; another main GUID is not.
TEST_F (ObjectRecords, PartRecognisedByItsMainGuidNotByItsIndex)
{
    libtest::TempDir dir;
    // The first part shares the tile part's main GUID and differs in the revision half; the second
    // differs in the last digit of the main GUID, 16 instead of 15. Write returns the path that is
    // added as a library below.
    const std::string file = dir.Write ("Old.lib", R"({"parts": [
        {"unId": "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}-{00000000-0000-0000-0000-000000000007}", "name": "Tile rev 7",
         "parameters": [{"name": "alpha", "type": "RealNum", "value": 0}]},
        {"unId": "{4C02F4BF-AB94-4D00-B869-3D64F44EEE16}-{00000000-0000-0000-0000-000000000000}", "name": "Look-alike",
         "parameters": [{"name": "alpha", "type": "RealNum", "value": 0}]}]})");
    // Constructed before the second library is added, so its index is that of the part in the
    // add-on's own library.
    Roof_GDL tile;
    ASSERT_TRUE (tile.found);
    // The library has to be in place before Load, since the objects loaded next name its parts.
    ASSERT_EQ (host::Libraries ().Add (IO::Location (file.c_str ())), NoError) << host::Libraries ().LastError ();
    Load (R"({"id": "OLD", "type": "object", "libraryPart": {"unid": "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}-{00000000-0000-0000-0000-000000000007}"}, "position": [0, 0], "parameters": {"alpha": 0.25}},
             {"id": "ALIKE", "type": "object", "libraryPart": {"unid": "{4C02F4BF-AB94-4D00-B869-3D64F44EEE16}-{00000000-0000-0000-0000-000000000000}"}, "position": [0, 0], "parameters": {"alpha": 0.35}})");

    ASSERT_EQ (tile.SetDataByGuid (Guid ("OLD")), NoError);
    // Shows that the object's index really differs from the record's, without which the successful
    // read would not prove that indices play no part.
    EXPECT_NE (Element (Guid ("OLD")).object.libInd, tile.libPart.index);
    EXPECT_EQ (tile.alpha, 0.25);
    // Clears the 0.25 read from OLD, so that the check after the refusal cannot pass or fail on a
    // leftover value.
    tile.alpha = 0.0;
    EXPECT_EQ (tile.SetDataByGuid (Guid ("ALIKE")), APIERR_BADID);
    EXPECT_EQ (tile.alpha, 0.0);
}

} // namespace
