// Re-fit after a roof edit: the roof's tile objects are paired with its planes as they
// read now and moved onto them, the ridge objects following; any doubt goes to review.
#include "PlacementFixture.hpp"

#include "RefitMatching.hpp"

namespace {

using namespace placetest;

std::string P (double x, double y, double z)
{
    return "[" + std::to_string (x) + ", " + std::to_string (y) + ", " + std::to_string (z) + "]";
}

// The gable roof of GableRoof (0, 0, 3) turned a quarter counter-clockwise about (0, 0):
// first vertices (0, 0, 3) and (-8, 10, 3).
std::string TurnedGable (const std::string& id)
{
    return R"({"id": ")" + id + R"(", "type": "roof", "buildingMaterial": 1, "level": 3, "slope": 45,
        "outline": [[0, 0], [10, 0], [10, 8], [0, 8]], "model": {"faces": [
        {"material": 1, "contours": [[)" + P (0, 0, 3) + "," + P (0, 10, 3) + "," + P (-4, 10, 7) + "," + P (-4, 0, 7) + R"(]]},
        {"material": 1, "contours": [[)" + P (-8, 10, 3) + "," + P (-8, 0, 3) + "," + P (-4, 0, 7) + "," + P (-4, 10, 7) + "]]}]}}";
}

// The gable roof moved by (5, 3, 1), its first plane with a vertex more on its eave.
std::string GableWithGainedVertex (const std::string& id)
{
    return R"({"id": ")" + id + R"(", "type": "roof", "buildingMaterial": 1, "level": 3, "slope": 45,
        "outline": [[0, 0], [10, 0], [10, 8], [0, 8]], "model": {"faces": [
        {"material": 1, "contours": [[)" + P (5, 3, 4) + "," + P (10, 3, 4) + "," + P (15, 3, 4) + "," + P (15, 7, 8) + "," +
           P (5, 7, 8) + R"(]]},
        {"material": 1, "contours": [[)" + P (15, 11, 4) + "," + P (5, 11, 4) + "," + P (5, 7, 8) + "," + P (15, 7, 8) + "]]}]}}";
}

// The objects of GableRoof (0, 0, 3) as placed: TA on the first plane (story 0), TB on the
// second (story 1), a ridge object X on the ridge.
struct Placed {
    std::string taAngle = "360";
    std::string taNodes = GableNodes;
    bool        tbFirst = false;     // R links to TB before TA
    bool        ridge = true;
    std::string extra;               // further objects, linked to R as tile objects
    std::vector<std::string> extraIds;
};

std::string Objects (const Placed& placed, std::string& links)
{
    std::string elements =
        TileObject ("TA", placed.taNodes, placed.taNodes == GableNodes ? GableStat : R"([[11], [21], [21], [31], [21], [-1]])",
                    placed.taNodes == GableNodes ? 5 : 6,
                    R"("position": [0, 0], "level": 3.001, "story": 0, "angle": )" + placed.taAngle) +
        "," + TileObject ("TB", GableNodes, GableStat, 5, R"("position": [10, 8], "level": 0.001, "story": 1, "angle": 180)");
    links = placed.tbFirst ? BothWays ("R", "TB", 1) + "," + BothWays ("R", "TA", 1)
                           : BothWays ("R", "TA", 1) + "," + BothWays ("R", "TB", 1);
    if (placed.ridge) {
        elements += "," + RidgeObject ("X", R"("position": [0, 4], "level": 7.001, "story": 0)");
        links += "," + BothWays ("R", "X", 2);
    }
    if (!placed.extra.empty ())
        elements += "," + placed.extra;
    for (const std::string& id : placed.extraIds)
        links += "," + BothWays ("R", id, 1);
    return elements;
}

class Refit : public RoofObjects {
protected:
    // Loads the roof as it reads now with the objects as they were placed, reads the
    // roof's planes and runs the re-fit in one undo step.
    bool Run (const std::string& roof, const Placed& placed)
    {
        std::string links;
        const std::string objects = Objects (placed, links);
        LoadProject (Project (roof + "," + objects, R"(, "links": [)" + links + "]"));
        Read ("R");
        EXPECT_EQ (roofs.GetSize (), 2u);
        bool refitted = false;
        API_Guid roofGuid = Guid ("R");
        EXPECT_EQ (InUndoStep ([&] () { refitted = UpdateMatchingRoofParts (roofGuid); return NoError; }), NoError);
        return refitted;
    }

    // As Run for the gable moved by (5, 3, 4) with object `locked` locked and, when given,
    // the host refusing `refused`'s first change; *putBackError gets the put-back's code.
    bool RunWithLocked (const char* locked, GSErrCode* putBackError, const char* refused = nullptr)
    {
        std::string links;
        std::string objects = Objects (Placed (), links);
        const std::string id = std::string (R"({"id": ")") + locked + R"(", )";
        const size_t at = objects.find (id);
        EXPECT_NE (at, std::string::npos);
        if (at != std::string::npos)
            objects.insert (at + id.size (), R"("locked": true, )");
        LoadProject (Project (GableRoof ("R", 5, 3, 4) + "," + objects, R"(, "links": [)" + links + "]"));
        Read ("R");
        if (refused != nullptr)
            host::Project ().RefuseElementChanges (Guid (refused), 1);
        API_Guid roof = Guid ("R");
        bool refitted = true;
        *putBackError = APIERR_GENERAL;
        EXPECT_EQ (InUndoStep ([&] () { refitted = UpdateMatchingRoofParts (roof, *putBackError); return NoError; }), NoError);
        return refitted;
    }

    void ExpectAt (const char* id, double x, double y, double level, double angle, const std::string& what)
    {
        const API_Element e = Object (Guid (id));
        EXPECT_NEAR (e.object.pos.x, x, 1e-6) << what << ": " << id;
        EXPECT_NEAR (e.object.pos.y, y, 1e-6) << what << ": " << id;
        EXPECT_NEAR (e.object.level, level, 1e-6) << what << ": " << id;
        EXPECT_TRUE (SameDirection (e.object.angle, angle)) << what << ": " << id << " at " << e.object.angle;
    }
};

TEST_F (Refit, MovedRoofCarriesItsTilesAndRidgeWhateverTheLinkOrderOrTheStoredTurn)
{
    struct Case {
        const char* what;
        bool tbFirst;
        const char* taAngle;
    };
    const Case cases[] = {
        {"links in plane order", false, "360"},
        {"links in reverse order", true, "360"},
        {"first tile stored a turn lower", false, "0"},
        {"both", true, "0"},
        {"first tile stored a turn higher", true, "720"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.what);
        RoofDestruct ();
        Placed placed;
        placed.tbFirst = c.tbFirst;
        placed.taAngle = c.taAngle;
        ASSERT_TRUE (Run (GableRoof ("R", 5, 3, 4), placed));
        // Each tile object onto its own plane (the one that lies its way), levels from its
        // own home story; the ridge moves with the first tile object, also upwards.
        ExpectAt ("TA", 5, 3, 4.001, 2 * Pi, c.what);
        ExpectAt ("TB", 15, 11, 1.001, Pi, c.what);
        ExpectAt ("X", 5, 7, 8.001, 0.0, c.what);
    }
}

TEST_F (Refit, NodesTheAnalysisInsertedStillFit)
{
    Placed placed;
    placed.taNodes = R"([[0, 0], [10, 0], [10, 3.5355], [10, 5.656854], [0, 5.656854], [0, 0]])";
    ASSERT_TRUE (Run (GableRoof ("R", 5, 3, 4), placed));
    ExpectAt ("TA", 5, 3, 4.001, 2 * Pi, "inserted node");
    ExpectAt ("X", 5, 7, 8.001, 0.0, "inserted node");
}

TEST_F (Refit, TurnedRoofWithoutRidgesTurnsItsTiles)
{
    Placed placed;
    placed.ridge = false;
    ASSERT_TRUE (Run (TurnedGable ("R"), placed));
    ExpectAt ("TA", 0, 0, 3.001, Pi / 2, "turned");
    ExpectAt ("TB", -8, 10, 0.001, 3 * Pi / 2, "turned");
}

// Whatever goes to review leaves every object where it was.
TEST_F (Refit, DoubtfulRoofsGoToReviewUntouched)
{
    const std::string otherTile =
        TileObject ("TC", R"([[0, 0], [4, 0], [4, 3], [0, 3], [0, 0]])", R"([[11], [21], [31], [21], [-1]])", 5,
                    R"("position": [30, 30], "level": 3.001, "angle": 0)");
    const std::string ridgeAsTile = RidgeObject ("TD", R"("position": [30, 30], "level": 3.001)");
    struct Case {
        const char* what;
        std::string roof;
        bool ridge;
        std::string extra;
        std::vector<std::string> extraIds;
    };
    const Case cases[] = {
        {"turned with a ridge object", TurnedGable ("R"), true, "", {}},
        {"a plane gained a vertex", GableWithGainedVertex ("R"), true, "", {}},
        {"a plane gained a vertex, no ridge", GableWithGainedVertex ("R"), false, "", {}},
        {"a tile object fits no plane", GableRoof ("R", 5, 3, 4), false, otherTile, {"TC"}},
        {"a tile link to an object that is no tile", GableRoof ("R", 5, 3, 4), false, ridgeAsTile, {"TD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.what);
        RoofDestruct ();
        Placed placed;
        placed.ridge = c.ridge;
        placed.extra = c.extra;
        placed.extraIds = c.extraIds;
        EXPECT_FALSE (Run (c.roof, placed));
        ExpectAt ("TA", 0, 0, 3.001, 2 * Pi, c.what);
        ExpectAt ("TB", 10, 8, 0.001, Pi, c.what);
        if (c.ridge)
            ExpectAt ("X", 0, 4, 7.001, 0.0, c.what);
    }
}

// An object that cannot be moved (locked) is no re-fit, and the roof keeps every object
// where it was: those moved before it go back (TB and X come after TA).
TEST_F (Refit, ObjectThatCannotMoveSendsTheRoofToReviewWithNothingMoved)
{
    for (const char* locked : {"TA", "TB", "X"}) {
        SCOPED_TRACE (locked);
        RoofDestruct ();
        GSErrCode putBackError = NoError;
        const bool refitted = RunWithLocked (locked, &putBackError);
        EXPECT_FALSE (refitted);
        EXPECT_EQ (putBackError, NoError);
        ExpectAt ("TA", 0, 0, 3.001, 2 * Pi, locked);
        ExpectAt ("TB", 10, 8, 0.001, Pi, locked);
        ExpectAt ("X", 0, 4, 7.001, 0.0, locked);
    }
}

// An object that moved and then cannot be put back is no success: the host's code comes
// back, and the other moved objects are still put back.
TEST_F (Refit, ObjectThatCannotBePutBackGivesTheHostsCode)
{
    // TA and TB move, X (locked) does not; TB's way back is refused.
    GSErrCode putBackError = NoError;
    const bool refitted = RunWithLocked ("X", &putBackError, "TB");
    EXPECT_FALSE (refitted);
    EXPECT_EQ (putBackError, APIERR_REFUSEDCMD);
    ExpectAt ("TA", 0, 0, 3.001, 2 * Pi, "put back");
    ExpectAt ("TB", 15, 11, 1.001, Pi, "left moved");
    ExpectAt ("X", 0, 4, 7.001, 0.0, "not moved");
}

TEST_F (Refit, RoofWithoutTileObjectsIsNoRefit)
{
    LoadProject (Project (GableRoof ("R", 0, 0, 3)));
    Read ("R");
    API_Guid roof = Guid ("R");
    bool refitted = true;
    ASSERT_EQ (InUndoStep ([&] () { refitted = UpdateMatchingRoofParts (roof); return NoError; }), NoError);
    EXPECT_FALSE (refitted);
}

TEST_F (Refit, SingleMovesAnswerForTheirObject)
{
    LoadProject (Project (GableRoof ("R", 5, 3, 4) + "," +
                          TileObject ("TA", GableNodes, GableStat, 5, R"("position": [0, 0], "level": 3.001, "story": 1)") + "," +
                          RidgeObject ("X", R"("position": [0, 4], "level": 7.001, "story": 0)")));
    Read ("R");
    API_Guid tile = Guid ("TA"), ridge = Guid ("X");
    API_Coord3D shift = {1.0, -2.0, 5.0};
    bool moved = false;
    ASSERT_EQ (InUndoStep ([&] () {
        moved = UpdateEditedRoofObjects (tile, 1);
        return NoError;
    }), NoError);
    EXPECT_TRUE (moved);
    ExpectAt ("TA", 15, 11, 1.001, Pi, "tile onto plane 1");
    ASSERT_EQ (InUndoStep ([&] () {
        moved = UpdateRidge (ridge, shift, -0.5);
        return NoError;
    }), NoError);
    EXPECT_TRUE (moved);
    // The shift's z is no part of the move: the height change is.
    ExpectAt ("X", 1, 2, 6.501, 0.0, "ridge");

    struct Case {
        const char* what;
        API_Guid object;
        unsigned long plane;
    };
    const Case cases[] = {
        {"a ridge object as a tile", Guid ("X"), 0},
        {"a plane past the list", Guid ("TA"), 2},
        {"no such object", APINULLGuid, 0},
    };
    for (const Case& c : cases) {
        API_Guid guid = c.object;
        EXPECT_EQ (InUndoStep ([&] () {
            moved = UpdateEditedRoofObjects (guid, c.plane);
            return NoError;
        }), NoError);
        EXPECT_FALSE (moved) << c.what;
    }
    EXPECT_EQ (InUndoStep ([&] () {
        moved = UpdateRidge (tile, shift, 1.0);
        return NoError;
    }), NoError);
    EXPECT_FALSE (moved) << "a tile object as a ridge";
    ExpectAt ("TA", 15, 11, 1.001, Pi, "unchanged");
}

} // namespace
