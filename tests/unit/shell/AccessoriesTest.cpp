// Accessories of a tile object against the real host: which selections qualify, the
// limit of 20, the numbers a clicked point gives, runs by one and two points, the
// rectangles drawn while clicking, removal, and inputs and changes that fail.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Ardeno.hpp"
#include "Messages.hpp"
#include "ObjectPart.hpp"
#include "ResourceIds.hpp"
#include "Services/AccessoryInput.hpp"
#include "Services/Accessories.hpp"
#include "dialogs/DialogDriver.hpp"
#include "environment/Environment.hpp"
#include "libpart/MemoParams.hpp"
#include "objects/ObjectsFixture.hpp"

namespace {

using namespace objtest;

// Used for two slopes: Pi / 4, where dividing by the cosine multiplies by the square root of 2,
// and Pi / 2, where the plane stands vertical and that division has no usable result.
constexpr double Pi = 3.14159265358979323846;

// Seventeen significant digits bring a double back unchanged when the text is parsed. The slopes
// need that: std::to_string writes six decimals, which would turn Pi / 2 into 1.570796, a plane
// that is steep but not vertical to the same degree.
std::string Exact (double value)
{
    char text[32];
    // The longest text "%.17g" gives for a finite double has 24 characters, such as a negative
    // number with a three-digit negative exponent, so 32 bytes hold it with its terminator.
    std::snprintf (text, sizeof text, "%.17g", value);
    return text;
}

// A tile object at `pos` turned by `angle` degrees, slope `alpha` radians, tiles 0.3 x
// 0.42, with the accessory parameters given (none when empty).
std::string Tile (const std::string& id, const std::string& pos, double angle, double alpha,
                  const std::string& accessories = "")
{
    // `pos` and `accessories` are pasted in as JSON text, so they must be well formed already. The
    // element ID becomes "Ardeno_" and the id, for instance Ardeno_T1, which is the name the alert
    // tests look for. The comma before the accessory parameters is written along with them, so an
    // empty string leaves no dangling comma.
    return R"({"id": ")" + id + R"(", "type": "object", "libraryPart": {"unid": ")" + tile_guid +
           R"("}, "layer": "Tiles", "position": )" + pos + R"(, "angle": )" + std::to_string (angle) +
           R"(, "elementID": "Ardeno_)" + id + R"(", "parameters": {"alpha": )" + Exact (alpha) +
           R"(, "tile_x": 0.3, "tile_y": 0.42, "surf": 12.5, "fam": "CLASSIC", "color": "RED")" +
           (accessories.empty () ? "" : ", " + accessories) + "}}";
}

// `n` accessories coded A0, A1 ... with colours C0, C1 ... and row i holding i + 1 ... i + 6.
std::string Accessories (int n)
{
    // For n = 2 the rows are [1, 2, 3, 4, 5, 6] and [2, 3, 4, 5, 6, 7], the codes A0 and A1, the
    // colours C0 and C1. The first value less one gives the original index, so a test can tell
    // which entry a row was before a removal moved it.
    std::string rows, codes, colours;
    for (int i = 0; i < n; ++i) {
        const std::string sep = i == 0 ? "" : ", ";
        rows += sep + "[";
        for (int v = 1; v <= 6; ++v)
            rows += std::to_string (i + v) + (v < 6 ? ", " : "]");
        // Codes and colours are written as one-column tables, [["A0"], ["A1"]], which is why the
        // tests read them back as codes[i][0].
        codes += sep + R"([")" + "A" + std::to_string (i) + R"("])";
        colours += sep + R"([")" + "C" + std::to_string (i) + R"("])";
    }
    return R"("num_acc": )" + std::to_string (n) + R"(, "acces": [)" + rows + R"(], "cod_acc": [)" + codes +
           R"(], "mat_acc": [)" + colours + "]";
}

// An element that is no object at all. It may lie in the selection beside a tile object without
// spoiling it, but does not qualify alone.
constexpr const char* Roof = R"({"id": "R1", "type": "roof", "layer": "Tiles", "outline": [[0, 0], [10, 0], [10, 6], [0, 6]],
    "slope": 30, "level": 3})";

// The accessory parameters of an object as the host keeps them.
struct Stored {
    // Starts at a value that no test expects, so a read that leaves it untouched cannot pass for
    // an object with no accessories.
    double num = -1.0;
    std::vector<std::vector<double>> acces;
    std::vector<std::vector<std::string>> codes;
    std::vector<std::vector<std::string>> colours;
};

// Fetches the parameters from the host again instead of looking at dlgkiegres, so a test sees what
// was really written to the element and not what the commands remember.
Stored Read (const API_Guid& guid)
{
    Stored s;
    API_ElementMemo memo {};
    // A failed read is recorded here but does not stop the helper. The comparisons that follow in
    // the test then work on whatever the empty memo gives.
    EXPECT_EQ (ACAPI_Element_GetMemo (guid, &memo, APIMemoMask_AddPars), NoError);
    const int count = vemrox::MP::GetParamsCount (memo.params);
    vemrox::MP::GetDoubleParam (memo, "num_acc", count, s.num);
    vemrox::MP::GetDoubleParamArray (memo, "acces", count, s.acces);
    vemrox::MP::GetStringParamArray (memo, "cod_acc", count, s.codes);
    vemrox::MP::GetStringParamArray (memo, "mat_acc", count, s.colours);
    // The memo's handles belong to the caller and have to be released here. The values are already
    // in the vectors of `s` by now.
    ACAPI_DisposeElemMemoHdls (&memo);
    return s;
}

BrowserAccessoryParams Settings (int64_t unique, int64_t graphical, int64_t pieces, int64_t byTiles, int64_t chessboard)
{
    // Value-initialised, so the fields not set below, such as the list of entries to delete, start
    // out empty.
    BrowserAccessoryParams p {};
    CopyText (p.accTypeCode, "SNOWGUARD");
    CopyText (p.accColorCode, "BLACK");
    p.accUnique = unique;
    p.accGraphical = graphical;
    p.accPieces = pieces;
    p.accByTiles = byTiles;
    p.accChessboard = chessboard;
    return p;
}

// File-level counters, because the replacement below goes into the host table as a plain function
// address and cannot carry state of its own. A test that uses them sets changeCalls back to 0
// first.
int changeCalls = 0;
size_t lastChangeGuids = 0;

// Stands in for the host's parameter change: it notes the call and how many elements it was aimed
// at, changes nothing and refuses.
GSErrCode RefusedChange (const GS::Array<API_Guid>& guids, const API_Element*, const API_ElementMemo*, const API_Element*)
{
    ++changeCalls;
    lastChangeGuids = guids.GetSize ();
    return APIERR_REFUSEDCMD;
}

// Fails the step after the change. With this one the parameters have been changed for real when
// the error comes, so the test shows that they are rolled back too.
GSErrCode RefusedScript (const API_Elem_Head*, UInt32)
{
    return APIERR_GENERAL;
}

// Fixture for the accessory commands. The usual path is Load to fill the project, Open to select
// and read the object, Click to queue points, then PlaceAccessory or DeleteAccessory, and Read to
// see what the host now holds. The commands keep their state in globals (selectedUnId, dlgkiegres,
// direction, orig2), so the order of these calls matters and a test has to open its object before
// it places or removes.
class AccessoryCommands : public ObjectRecords {
protected:
    void SetUp () override
    {
        ObjectRecords::SetUp ();
        host::TheEnvironment ().Reset ();
        host::Dialogs ().Reset ();
        // These globals outlive a test. Without the reset, an object chosen by the test before
        // could still count as selected in this one.
        selectedUnId = APINULLGuid;
        dlgkiegres = KiegRes {};
        API_LibPart part;
        // A fatal failure in SetUp keeps the test body from running, so a tile part that cannot be
        // found shows up here and not as a string of puzzling failures later.
        ASSERT_TRUE (ObjectPart::Find (tile_guid, part));
    }
    void TearDown () override
    {
        host::TheEnvironment ().Reset ();
        host::Dialogs ().Reset ();
        ObjectRecords::TearDown ();
    }

    void Select (const std::vector<const char*>& ids)
    {
        std::vector<API_Guid> guids;
        for (const char* id : ids)
            guids.push_back (Guid (id));
        host::Project ().SetSelection (guids);
    }

    // Selects the one tile object and reads it, as the command does before the page opens.
    void Open (const char* id)
    {
        Select ({id});
        // ProperSelection leaves the object's guid in selectedUnId, so it comes before the
        // parameters are read. A failed ASSERT leaves Open alone and not the calling test, which
        // then runs on.
        ASSERT_TRUE (ProperSelection ());
        ASSERT_TRUE (GetAccessoriesParams ());
    }

    static void Click (const std::vector<API_Coord>& points)
    {
        // Points are queued, not delivered: a command takes them when it asks for input, and
        // asking with none left counts as a cancelled input. They pile up behind any still
        // waiting, so the loops that place more than once reset the environment between cases.
        for (const API_Coord& p : points)
            host::TheEnvironment ().userInput.points.push_back ({p.x, p.y, 0.0});
    }

    // Alerts of messages, then error alerts with their codes.
    static std::vector<std::string> Alerts ()
    {
        // Collects from two separate stores, so the order is by source and not by time. Both
        // stores go on growing until they are cleared, so counts in a test are totals since the
        // last clearing.
        std::vector<std::string> texts;
        // Reports that were written without an alert are passed over; the user would not have seen
        // them.
        for (const host::Report& r : host::Reports ().Entries ())
            if (r.alert)
                texts.push_back (r.text);
        for (const host::ShownAlert& a : host::Dialogs ().Alerts ())
            texts.push_back (a.large);
        return texts;
    }

    // The corners the last four rubber lines start at.
    static std::vector<API_Coord> LastRectangle ()
    {
        const std::vector<host::RubberLine>& lines = host::TheEnvironment ().userInput.rubberLines;
        std::vector<API_Coord> corners;
        // A rectangle is four lines. With fewer than four drawn the loop starts at 0, since
        // subtracting would wrap the unsigned size round to a huge number; the callers then fail
        // on their check for four corners.
        for (size_t i = lines.size () < 4 ? 0 : lines.size () - 4; i < lines.size (); ++i)
            corners.push_back ({lines[i].c1.x, lines[i].c1.y});
        return corners;
    }
};

struct SelectionCase {
    const char* what;
    std::vector<const char*> selected;
    const char* tile;       // the one found, when proper
};

// Other elements may be selected beside the tile object and their order does not matter, but two
// tile objects are as unsuitable as none.
TEST_F (AccessoryCommands, ExactlyOneTileObjectQualifies)
{
    Load (Tile ("T1", "[0, 0]", 0, 0.5) + ", " + Tile ("T2", "[5, 0]", 0, 0.5) + ", " + Roof);
    const SelectionCase cases[] = {
        {"one tile object and a roof", {"T1", "R1"}, "T1"},
        {"a roof then the tile object", {"R1", "T2"}, "T2"},
        {"two tile objects", {"T1", "T2"}, nullptr},
        {"a roof alone", {"R1"}, nullptr},
        {"nothing", {}, nullptr},
    };
    for (const SelectionCase& c : cases) {
        Select (c.selected);
        // Cleared before each case, so that a guid left by the case before cannot satisfy the
        // check below.
        selectedUnId = APINULLGuid;
        EXPECT_EQ (ProperSelection (), c.tile != nullptr) << c.what;
        if (c.tile != nullptr) {
            EXPECT_EQ (selectedUnId, Guid (c.tile)) << c.what;
        }
    }
    // An unsuitable selection is turned down without a word to the user. An alert is kept for a
    // selection that could not be read, as the next test shows.
    EXPECT_TRUE (Alerts ().empty ());
}

TEST_F (AccessoryCommands, AnUnreadableSelectionIsReported)
{
    Load (Tile ("T1", "[0, 0]", 0, 0.5));
    Select ({"T1"});
    // The host's own function is replaced by one that fails. The lambda captures nothing, so it
    // converts to the plain function pointer the table holds.
    patch.Table ().ACAPI_Selection_Get = [] (API_SelectionInfo*, GS::Array<API_Neig>*, bool, bool, Int32) -> GSErrCode {
        return APIERR_GENERAL;
    };
    patch.Apply ();
    EXPECT_FALSE (ProperSelection ());
    ASSERT_EQ (Alerts ().size (), 1u);
    // Searches for the message instead of comparing the whole text, which leaves room for details
    // of the error around it.
    EXPECT_NE (Alerts ()[0].find (strres (ErrorsStrListId, 41)), std::string::npos) << Alerts ()[0];
}

// The limit is met on both sides: an object with 19 can be opened and takes one more, while one
// with 20 is refused on opening, before any page or click.
TEST_F (AccessoryCommands, NineteenTakeATwentiethTwentyAreRefused)
{
    Load (Tile ("T19", "[0, 0]", 0, 0.5, Accessories (19)) + ", " + Tile ("T20", "[5, 0]", 0, 0.5, Accessories (20)));
    Open ("T19");
    BrowserAccessoryParams p = Settings (1, 0, 1, 1, 0);
    Click ({{1, 1}});
    // PlaceAccessory returns false when the accessory was placed and true when it was not. The
    // tests below rely on this reversed sense throughout.
    EXPECT_FALSE (PlaceAccessory (p));
    const Stored s = Read (Guid ("T19"));
    EXPECT_EQ (s.num, 20.0);
    ASSERT_EQ (s.acces.size (), 20u);
    // Row 18 still starts with 19, as Accessories wrote it, so the new entry went behind the old
    // ones at index 19 and pushed none of them aside.
    EXPECT_EQ (s.acces[18][0], 19.0);
    EXPECT_EQ (s.codes[19][0], "SNOWGUARD");
    EXPECT_EQ (s.codes[18][0], "A18");
    EXPECT_TRUE (Alerts ().empty ());

    Select ({"T20"});
    ASSERT_TRUE (ProperSelection ());
    EXPECT_FALSE (GetAccessoriesParams ());
    ASSERT_EQ (Alerts ().size (), 1u);
    // The same object qualifies as a selection; it is the reading of its parameters that refuses
    // and raises this alert.
    EXPECT_EQ (Alerts ()[0], strres (ErrorsStrListId, 43));
    // The 20th added above makes the first object full too.
    Select ({"T19"});
    ASSERT_TRUE (ProperSelection ());
    EXPECT_FALSE (GetAccessoriesParams ());
    // The first refusal's alert is still in the list, so the second brings the total to two.
    EXPECT_EQ (Alerts ().size (), 2u);
}

// The same relative point in several placements. With the origin at (5, 3) and a turn of 90
// degrees the axis runs along +y and its left is -x, so 2 m along and 1 m left is (5 - 1, 3 + 2) =
// (4, 5). Turned by -90 it is (5 + 1, 3 - 2) = (6, 1).
struct PointCase {
    const char* what;
    const char* pos;
    double angle;       // degrees
    API_Coord click;    // 2 m along the axis and 1 m to its left
    int64_t unique;     // any value but 0 is a single piece
};

// The stored numbers are the object's own coordinates: the distance along the axis as clicked, and
// the distance across divided by the cosine of the slope, because a plan distance is longer when
// measured on the inclined plane.
TEST_F (AccessoryCommands, ASinglePieceIsMeasuredAlongAndAcrossTheAxis)
{
    const PointCase cases[] = {
        {"rotation 0", "[0, 0]", 0, {2, 1}, 1},
        {"rotation 90", "[5, 3]", 90, {4, 5}, 1},
        {"rotation -90", "[5, 3]", -90, {6, 1}, 1},
        {"a full turn", "[20, 0]", 360, {22, 1}, 1},
        {"single piece given as 7", "[0, 0]", 0, {2, 1}, 7},
    };
    for (const PointCase& c : cases) {
        // Values 4 to 6 of the row the piece takes held something before.
        Load (Tile ("T1", c.pos, c.angle, 0.5,
                    R"("num_acc": 0, "acces": [[9, 9, 9, 9, 9, 9]], "cod_acc": [["x"]], "mat_acc": [["y"]])"));
        Open ("T1");
        // The two-point option, three pieces and the chessboard are all switched on here, to show
        // that a single piece ignores them.
        BrowserAccessoryParams p = Settings (c.unique, 1, 3, 1, 1);
        Click ({c.click});
        EXPECT_FALSE (PlaceAccessory (p)) << c.what;
        const Stored s = Read (Guid ("T1"));
        EXPECT_EQ (s.num, 1.0) << c.what;
        ASSERT_EQ (s.acces.size (), 1u) << c.what;
        EXPECT_EQ (s.acces[0][0], 1.0) << c.what;
        EXPECT_NEAR (s.acces[0][1], 2.0, 1e-12) << c.what;
        // 1 m across in plan at a slope of 0.5 radians: 1 / cos (0.5) = 1 / 0.87758 = 1.13949.
        EXPECT_NEAR (s.acces[0][2], 1.139493927324549, 1e-12) << c.what;
        // The last three values describe runs. For a single piece they are written as zeros,
        // replacing the nines from before.
        EXPECT_EQ (s.acces[0][3], 0.0) << c.what;
        EXPECT_EQ (s.acces[0][4], 0.0) << c.what;
        EXPECT_EQ (s.acces[0][5], 0.0) << c.what;
        EXPECT_EQ (s.codes, (std::vector<std::vector<std::string>> {{"SNOWGUARD"}})) << c.what;
        EXPECT_EQ (s.colours, (std::vector<std::vector<std::string>> {{"BLACK"}})) << c.what;
        // One point asked (the two-point option does not apply to a single piece).
        EXPECT_EQ (host::TheEnvironment ().userInput.pointsAsked, 1) << c.what;
        // Clears the queued points and the count of points asked, so that the next case starts
        // from zero.
        host::TheEnvironment ().Reset ();
        host::Project ().Clear ();
    }
}

// One click fixes the start and the length follows from the settings. The run goes forward along
// the axis and stays at the same distance across, so its end differs from its start in the along
// value alone.
TEST_F (AccessoryCommands, ARunByOnePointHasPiecesTimesTileWidth)
{
    struct RunCase {
        const char* what;
        int64_t chessboard;
        double kind;
        double height;      // of the rectangle drawn
    };
    // The first stored value tells the kinds apart: 1 for a single piece, 2 for a plain run, 3 for
    // a chessboard. The chessboard's rectangle covers two rows of tiles, 2 x 0.42 = 0.84. Any
    // option value other than 0 switches it on.
    const RunCase cases[] = {
        {"plain run", 0, 2.0, 0.42},
        {"chessboard", 1, 3.0, 0.84},
        {"chessboard option given as 7", 7, 3.0, 0.84},
    };
    for (const RunCase& c : cases) {
        Load (Tile ("T1", "[0, 0]", 0, 0.5));
        Open ("T1");
        BrowserAccessoryParams p = Settings (0, 0, 3, 1, c.chessboard);
        Click ({{2, 1}});
        EXPECT_FALSE (PlaceAccessory (p)) << c.what;
        const Stored s = Read (Guid ("T1"));
        ASSERT_EQ (s.acces.size (), 1u) << c.what;
        EXPECT_EQ (s.acces[0][0], c.kind) << c.what;
        // 3 pieces x 1 tile x 0.3 m = 0.9 m.
        EXPECT_NEAR (s.acces[0][3] - s.acces[0][1], 0.9, 1e-12) << c.what;
        EXPECT_EQ (s.acces[0][4], s.acces[0][2]) << c.what;
        EXPECT_EQ (s.acces[0][5], 1.0) << c.what;

        // The rectangle is drawn in plan coordinates, where the click at (2, 1) is its first
        // corner. Its far end is at 2 + 0.9 = 2.9 and its top at 1.42, or 1.84 for the chessboard;
        // the slope does not enter into these.
        const std::vector<API_Coord> r = LastRectangle ();
        ASSERT_EQ (r.size (), 4u) << c.what;
        EXPECT_NEAR (r[1].x, 2.9, 1e-12) << c.what;
        EXPECT_NEAR (r[2].y, 1.0 + c.height, 1e-12) << c.what;
        host::TheEnvironment ().Reset ();
        host::Project ().Clear ();
    }
}

// The second click sets how far the run goes and in which direction, not its height across the
// roof. Whatever it lies to the side of the first point's line is dropped.
TEST_F (AccessoryCommands, ARunByTwoPointsEndsOnTheSecondPointProjected)
{
    struct TwoCase {
        const char* what;
        API_Coord first, second;
        double x2;
        double side;
    };
    // The origin is at x = 20 and a full turn leaves the axis along +x, so the along value is x -
    // 20. The first click is at 2; second clicks at 25, 19 and 22 give 5, -1 and 2. The half metre
    // of 1.5 in y is projected away.
    const TwoCase cases[] = {
        {"ahead", {22, 1}, {25, 1.5}, 5.0, 1.0},
        {"behind", {22, 1}, {19, 1.5}, -1.0, -1.0},
        // Square to the axis counts as behind, with a run of no length.
        {"straight across", {22, 1}, {22, 3}, 2.0, -1.0},
    };
    for (const TwoCase& c : cases) {
        Load (Tile ("T1", "[20, 0]", 360, Pi / 4));
        Open ("T1");
        BrowserAccessoryParams p = Settings (0, 1, 1, 1, 0);
        Click ({c.first, c.second});
        EXPECT_FALSE (PlaceAccessory (p)) << c.what;
        const Stored s = Read (Guid ("T1"));
        ASSERT_EQ (s.acces.size (), 1u) << c.what;
        EXPECT_EQ (s.acces[0][0], 2.0) << c.what;
        EXPECT_NEAR (s.acces[0][1], 2.0, 1e-12) << c.what;
        // 1 m in plan at a slope of Pi / 4 is 1 / cos (Pi / 4), the square root of 2. The end has
        // the same value, since the run is parallel to the axis.
        EXPECT_NEAR (s.acces[0][2], std::sqrt (2.0), 1e-12) << c.what;
        EXPECT_NEAR (s.acces[0][3], c.x2, 1e-12) << c.what;
        EXPECT_NEAR (s.acces[0][4], std::sqrt (2.0), 1e-12) << c.what;
        EXPECT_EQ (s.acces[0][5], 1.0) << c.what;
        // The side is kept in a global of the command. The sixth stored value stays 1 whichever
        // way the run goes, so the direction shows in the object through the order of the two
        // along values.
        EXPECT_EQ (direction, c.side) << c.what;
        // orig2 is the projected second point back in plan coordinates: 20 + 5 = 25 ahead, 20 - 1
        // = 19 behind, and y = 1 like the first click.
        EXPECT_NEAR (orig2.x, 20.0 + c.x2, 1e-12) << c.what;
        EXPECT_NEAR (orig2.y, 1.0, 1e-12) << c.what;

        // The last rectangle starts at the first point and reaches the projected second.
        const std::vector<API_Coord> r = LastRectangle ();
        ASSERT_EQ (r.size (), 4u) << c.what;
        const API_Coord expected[] = {{22, 1}, {20.0 + c.x2, 1}, {20.0 + c.x2, 1.42}, {22, 1.42}};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR (r[i].x, expected[i].x, 1e-12) << c.what << " corner " << i;
            EXPECT_NEAR (r[i].y, expected[i].y, 1e-12) << c.what << " corner " << i;
        }
        host::TheEnvironment ().Reset ();
        host::Project ().Clear ();
    }
}

// The host numbers its feedback calls, and each line remembers during which one it was drawn. The
// test thereby shows that drawing happens inside the input's callback and not before or after it.
TEST_F (AccessoryCommands, EveryRubberLineComesFromAFeedbackOfTheInput)
{
    Load (Tile ("T1", "[0, 0]", 0, 0.5));
    Open ("T1");
    BrowserAccessoryParams p = Settings (0, 1, 1, 1, 0);
    Click ({{1, 1}, {3, 1}});
    ASSERT_FALSE (PlaceAccessory (p));
    const std::vector<host::RubberLine>& lines = host::TheEnvironment ().userInput.rubberLines;
    // A tile-sized rectangle at the first click, then the run's.
    ASSERT_EQ (lines.size (), 8u);
    for (size_t i = 0; i < lines.size (); ++i)
        EXPECT_EQ (lines[i].feedback, i < 4 ? 1 : 2) << i;
    // The first rectangle is one tile wide, 1 + 0.3 = 1.3. The second ends at the second click, x
    // = 3.
    EXPECT_NEAR (lines[0].c2.x, 1.3, 1e-12);
    EXPECT_NEAR (lines[4].c2.x, 3.0, 1e-12);
}

// Cancelling is the user's choice and no error, so nothing is reported. The object, the undo list
// and the page's copy of the count all have to stay as they were, also when the first of two
// points had been given.
TEST_F (AccessoryCommands, ACancelledInputChangesNothing)
{
    Load (Tile ("T1", "[0, 0]", 0, 0.5, Accessories (2)));
    const struct {
        const char* what;
        int64_t graphical;
        std::vector<API_Coord> clicks;
    } cases[] = {
        {"one point, none clicked", 0, {}},
        {"two points, none clicked", 1, {}},
        {"two points, one clicked", 1, {{1, 1}}},
    };
    // The one object loaded above serves every case. That works because none of them may change
    // it, so each opening finds two accessories again.
    for (const auto& c : cases) {
        Open ("T1");
        const Stored before = Read (Guid ("T1"));
        BrowserAccessoryParams p = Settings (0, c.graphical, 2, 1, 0);
        Click (c.clicks);
        const size_t steps = host::Project ().UndoCount ();
        EXPECT_TRUE (PlaceAccessory (p)) << c.what;
        const Stored after = Read (Guid ("T1"));
        EXPECT_EQ (after.num, before.num) << c.what;
        EXPECT_EQ (after.acces, before.acces) << c.what;
        EXPECT_EQ (after.codes, before.codes) << c.what;
        EXPECT_EQ (host::Project ().UndoCount (), steps) << c.what;
        EXPECT_EQ (dlgkiegres.num_acc, 2) << c.what;
    }
    EXPECT_TRUE (Alerts ().empty ());
    // The parameter script is part of a change, so an input that was cancelled must not have
    // started it either.
    EXPECT_TRUE (host::Libraries ().ScriptRuns ().empty ());
}

// Coordinates have a bound at 10,000,000 m. The cases reach it by position, by a steep slope and
// by tile width, and tell apart what can be refused before the click from what is known only once
// the point is given.
TEST_F (AccessoryCommands, AnAccessoryReachingBeyondTheModelIsRefused)
{
    struct Case {
        const char* what;
        std::string tile;
        BrowserAccessoryParams settings;
        std::vector<API_Coord> clicks;
        int pointsAsked;
        bool placed;
    };
    // cos (alpha) = 1.5e-6: a point 20 m across the axis lies 13,333 km across on the roof.
    const double steep = std::acos (1.5e-6);
    std::string wideTiles = Tile ("T1", "[0, 0]", 0, 0.5);
    const std::string narrow = "\"tile_x\": 0.3";
    // Replaces the width in the text that Tile built, so `narrow` has to match its spelling
    // exactly. If it were not found, replace would throw instead of quietly testing the wrong
    // width.
    wideTiles.replace (wideTiles.find (narrow), narrow.size (), "\"tile_x\": 2e6");
    // From x = 9,999,990 a run of 33 x 0.3 = 9.9 m ends at 9,999,999.9, and one of 20 x 2 x 0.3 =
    // 12 m at 10,000,002. Both start at the object's own origin, so it is the position in the
    // model that counts and not the distance from the object. Ten tiles of 2,000,000 m exceed the
    // bound wherever they start, hence no point is asked for.
    const Case cases[] = {
        {"a run ending 0.1 m before the bound", Tile ("T1", "[9999990, 0]", 0, 0.5), Settings (0, 0, 33, 1, 0),
         {{9999990, 1}}, 1, true},
        {"a run ending 2 m beyond the bound", Tile ("T1", "[9999990, 0]", 0, 0.5), Settings (0, 0, 20, 2, 0),
         {{9999990, 1}}, 1, false},
        {"a piece on a steep plane", Tile ("T1", "[0, 0]", 0, steep), Settings (1, 0, 1, 1, 0), {{0, 20}}, 1, false},
        {"the object's tiles grew since the page opened", wideTiles, Settings (0, 0, 10, 1, 0), {{1, 1}}, 0, false},
    };
    for (const Case& c : cases) {
        host::Reports ().Clear ();
        Load (c.tile);
        Open ("T1");
        // The page was checked against tiles 0.3 m wide.
        dlgkiegres.tile_x = 0.3;
        const Stored before = Read (Guid ("T1"));
        const size_t steps = host::Project ().UndoCount ();
        BrowserAccessoryParams p = c.settings;
        Click (c.clicks);
        EXPECT_EQ (PlaceAccessory (p), !c.placed) << c.what;
        EXPECT_EQ (host::TheEnvironment ().userInput.pointsAsked, c.pointsAsked) << c.what;
        const Stored after = Read (Guid ("T1"));
        if (c.placed) {
            EXPECT_EQ (after.num, 1.0) << c.what;
            EXPECT_TRUE (Alerts ().empty ()) << c.what;
        } else {
            EXPECT_EQ (after.num, before.num) << c.what;
            EXPECT_EQ (after.acces, before.acces) << c.what;
            EXPECT_EQ (after.codes, before.codes) << c.what;
            EXPECT_EQ (host::Project ().UndoCount (), steps) << c.what;
            // The page's own count must not run ahead of the object when the placing is refused.
            EXPECT_EQ (dlgkiegres.num_acc, 0) << c.what;
            EXPECT_EQ (Alerts (), std::vector<std::string> {strres (AccessoryStrListId, 5)}) << c.what;
        }
        host::TheEnvironment ().Reset ();
        host::Project ().Clear ();
    }
}

// The page is modal, but the host may still lose the object (another add-on, a
// teamwork reservation): placing and removing report it and change nothing.
TEST_F (AccessoryCommands, ATileObjectGoneWhileItsPageIsOpenIsReported)
{
    const struct {
        const char* what;
        void (*run) ();
    } cases[] = {
        {"placing", [] () { BrowserAccessoryParams p = Settings (1, 0, 1, 1, 0); PlaceAccessory (p); }},
        {"removing", [] () { BrowserAccessoryParams p {}; DeleteAccessory (p); }},
    };
    for (const auto& c : cases) {
        host::Reports ().Clear ();
        host::Dialogs ().Reset ();
        Load (Tile ("T1", "[0, 0]", 0, 0.5, Accessories (2)));
        Open ("T1");
        const API_Guid gone = Guid ("T1");
        // Deleting is done as an undoable command and adds a step of its own. The undo count is
        // therefore taken after it, so that the comparison covers the command under test alone.
        ASSERT_EQ (ACAPI_CallUndoableCommand ("Delete", [gone] () -> GSErrCode {
            GS::Array<API_Guid> guids;
            guids.Push (gone);
            return ACAPI_Element_Delete (guids);
        }), NoError);
        const size_t steps = host::Project ().UndoCount ();
        c.run ();
        EXPECT_EQ (host::Project ().UndoCount (), steps) << c.what;
        ASSERT_EQ (Alerts ().size (), 1u) << c.what;
        EXPECT_NE (Alerts ()[0].find ("Could not read the selected tile object"), std::string::npos) << Alerts ()[0];
        // The alert carries the name of the host's error as well as the sentence for the user.
        EXPECT_NE (Alerts ()[0].find ("APIERR_BADID"), std::string::npos) << Alerts ()[0];
    }
}

// The page was opened on the object as it was; an object moved, turned, re-sloped or
// given other accessories since then (by the user, an undo, a re-fit) is not written to.
TEST_F (AccessoryCommands, ATileObjectChangedWhileItsPageIsOpenIsLeftAlone)
{
    // Each change touches one thing the page had read: position, angle, slope, or count. The last
    // lowers num_acc from 2 to 1 and leaves the two rows in place, so the count alone must be
    // enough to notice it.
    const struct {
        const char* what;
        void (*change) (host::ProjectElement&);
    } changes[] = {
        {"moved", [] (host::ProjectElement& e) { e.object.pos.x += 0.5; }},
        {"turned", [] (host::ProjectElement& e) { e.object.angle += 0.1; }},
        {"re-sloped", [] (host::ProjectElement& e) {
             for (host::ObjectParam& p : e.object.params)
                 if (p.name == "alpha")
                     p.real = 0.6;
         }},
        {"an accessory fewer", [] (host::ProjectElement& e) {
             for (host::ObjectParam& p : e.object.params)
                 if (p.name == "num_acc")
                     p.real = 1.0;
         }},
    };
    const struct {
        const char* what;
        void (*run) ();
    } commands[] = {
        {"placing", [] () { BrowserAccessoryParams p = Settings (1, 0, 1, 1, 0); Click ({{1, 1}}); EXPECT_TRUE (PlaceAccessory (p)); }},
        {"removing", [] () { BrowserAccessoryParams p {}; p.deleteList = {0}; EXPECT_EQ (DeleteAccessory (p), 0); }},
    };
    for (const auto& change : changes) {
        for (const auto& command : commands) {
            SCOPED_TRACE (std::string (change.what) + ", " + command.what);
            host::Reports ().Clear ();
            host::Dialogs ().Reset ();
            host::TheEnvironment ().Reset ();
            Load (Tile ("T1", "[0, 0]", 0, 0.5, Accessories (2)));
            Open ("T1");
            // A copy of the element, which is altered and then put back whole inside an undo step,
            // as a change from elsewhere would arrive. The page's data is from before this and is
            // now out of date.
            host::ProjectElement changed = *host::Project ().Find (Guid ("T1"));
            change.change (changed);
            host::Project ().BeginStep ("Change");
            ASSERT_EQ (host::Project ().ReplaceElement (changed), host::DbError::None);
            host::Project ().EndStep (true);
            // Read after the outside change, so the comparison asks that this change is kept as
            // well, and not that the object goes back to how the page knew it.
            const Stored before = Read (Guid ("T1"));
            const size_t steps = host::Project ().UndoCount ();
            command.run ();
            const Stored after = Read (Guid ("T1"));
            EXPECT_EQ (after.num, before.num);
            EXPECT_EQ (after.acces, before.acces);
            EXPECT_EQ (after.codes, before.codes);
            EXPECT_EQ (host::Project ().UndoCount (), steps);
            // Refused before asking for a point: the click is still waiting.
            EXPECT_EQ (host::TheEnvironment ().userInput.points.size (), command.what == std::string ("placing") ? 1u : 0u);
            ASSERT_EQ (Alerts ().size (), 1u);
            // The message names the object by its element ID, which Tile built from the id T1.
            EXPECT_NE (Alerts ()[0].find ("Ardeno_T1 was moved or changed while the accessory page was open"), std::string::npos)
                << Alerts ()[0];
        }
    }
}

// In floating point the cosine of Pi / 2 is a tiny number and not exactly 0, so a division would
// go through and give an enormous distance. No click could give a usable position on such a plane,
// so none is asked for.
TEST_F (AccessoryCommands, AVerticalPlaneIsRefusedBeforeAnyClick)
{
    Load (Tile ("T1", "[0, 0]", 0, Pi / 2));
    Open ("T1");
    BrowserAccessoryParams p = Settings (1, 0, 1, 1, 0);
    Click ({{1, 1}});
    EXPECT_TRUE (PlaceAccessory (p));
    EXPECT_EQ (host::TheEnvironment ().userInput.pointsAsked, 0);
    EXPECT_EQ (Read (Guid ("T1")).num, 0.0);
    ASSERT_EQ (Alerts ().size (), 1u);
    EXPECT_EQ (Alerts ()[0], strres (AccessoryStrListId, 1));
}

// The change and the parameter script that follows it form one undo step, so a single undo takes
// back both, and they apply to the object the page was opened on.
TEST_F (AccessoryCommands, OneUndoStepWithTheScriptInsideForOneObject)
{
    Load (Tile ("T1", "[0, 0]", 0, 0.5) + ", " + Tile ("T2", "[5, 0]", 0, 0.5));
    Select ({"T1"});
    ASSERT_TRUE (ProperSelection ());
    ASSERT_TRUE (GetAccessoriesParams ());
    // The change names its object: the other one, selected too, stays as it was.
    host::Project ().SetSelection ({Guid ("T1"), Guid ("T2")});
    const size_t steps = host::Project ().UndoCount ();
    BrowserAccessoryParams p = Settings (1, 0, 1, 1, 0);
    Click ({{1, 1}});
    ASSERT_FALSE (PlaceAccessory (p));
    // One step more, although both a change and a script run took place.
    EXPECT_EQ (host::Project ().UndoCount (), steps + 1);
    EXPECT_EQ (Read (Guid ("T1")).num, 1.0);
    EXPECT_EQ (Read (Guid ("T2")).num, 0.0);
    const std::vector<host::ScriptRun>& runs = host::Libraries ().ScriptRuns ();
    ASSERT_EQ (runs.size (), 1u);
    EXPECT_EQ (runs[0].guid, Guid ("T1"));
    EXPECT_EQ (runs[0].mask, 0x10000000u);
}

// Placing and removing share the same guarantees: when either half of the change fails, the
// object, the undo list and the page's count are as before, and the user gets one alert for each
// attempt.
TEST_F (AccessoryCommands, AFailedChangeIsReportedAndLeavesAllAsItWas)
{
    const struct {
        const char* what;
        bool refuseChange;
    } cases[] = {{"the change refused", true}, {"the parameter script refused", false}};
    for (const auto& c : cases) {
        Load (Tile ("T1", "[0, 0]", 0, 0.5, Accessories (4)));
        Open ("T1");
        testhost::HostTablePatch refuse;
        if (c.refuseChange)
            refuse.Table ().ACAPI_Element_ChangeParameters = &RefusedChange;
        else
            refuse.Table ().ACAPI_LibraryManagement_RunGDLParScript = &RefusedScript;
        // Applied after Open, so the object is loaded and read through the real functions and the
        // refusal meets the two commands alone.
        refuse.Apply ();
        changeCalls = 0;
        host::Reports ().Clear ();
        host::Dialogs ().Reset ();
        const Stored before = Read (Guid ("T1"));
        const size_t steps = host::Project ().UndoCount ();

        BrowserAccessoryParams p = Settings (1, 0, 1, 1, 0);
        Click ({{1, 1}});
        EXPECT_TRUE (PlaceAccessory (p)) << c.what;
        p.deleteList = {0, 2};
        // Returns 0 in spite of the failure. The alert is the sign that nothing was removed.
        EXPECT_EQ (DeleteAccessory (p), 0) << c.what;

        const Stored after = Read (Guid ("T1"));
        EXPECT_EQ (after.num, before.num) << c.what;
        EXPECT_EQ (after.acces, before.acces) << c.what;
        EXPECT_EQ (after.codes, before.codes) << c.what;
        EXPECT_EQ (host::Project ().UndoCount (), steps) << c.what;
        // The page still shows four entries, in step with the object: the count may be raised or
        // lowered only after the host has accepted the change.
        EXPECT_EQ (dlgkiegres.num_acc, 4) << c.what;
        if (c.refuseChange) {
            // One attempt from placing and one from removing, each aimed at a single element.
            EXPECT_EQ (changeCalls, 2) << c.what;
            EXPECT_EQ (lastChangeGuids, 1u) << c.what;
        }
        const std::vector<std::string> alerts = Alerts ();
        ASSERT_EQ (alerts.size (), 2u) << c.what;
        for (const std::string& a : alerts)
            EXPECT_NE (a.find ("Could not change the accessories of the tile object Ardeno_T1"), std::string::npos) << a;
        host::Project ().Clear ();
    }
}

// The numbers in both lists are zero-based positions among the object's four entries before the
// removal.
struct RemovalCase {
    const char* what;
    std::vector<int> deleteList;
    std::vector<int> kept;      // the entries left, in order
};

// The delete list is taken as a set. {3, 1, 3} removes entries 1 and 3 once each and keeps 0 and
// 2; positions the object does not have, such as -1 or 4 with four entries, are passed over
// without an alert.
TEST_F (AccessoryCommands, RemovalKeepsTheRestInOrder)
{
    const RemovalCase cases[] = {
        {"entries 0 and 2 of four", {0, 2}, {1, 3}},
        {"listed twice and unordered", {3, 1, 3}, {0, 2}},
        {"indexes outside the object's", {25, -1, 4, 20}, {0, 1, 2, 3}},
        {"an empty list", {}, {0, 1, 2, 3}},
    };
    for (const RemovalCase& c : cases) {
        Load (Tile ("T1", "[0, 0]", 0, 0.5, Accessories (4)));
        Open ("T1");
        BrowserAccessoryParams p {};
        // The page's own list of codes does not decide what is kept.
        p.codes = {"A0"};
        p.deleteList = c.deleteList;
        EXPECT_EQ (DeleteAccessory (p), 0) << c.what;
        const Stored s = Read (Guid ("T1"));
        EXPECT_EQ (s.num, static_cast<double> (c.kept.size ())) << c.what;
        ASSERT_EQ (s.acces.size (), c.kept.size ()) << c.what;
        ASSERT_EQ (s.codes.size (), c.kept.size ()) << c.what;
        ASSERT_EQ (s.colours.size (), c.kept.size ()) << c.what;
        for (size_t i = 0; i < c.kept.size (); ++i) {
            const int k = c.kept[i];
            // Traced for the first case: row 0 is the old entry 1, so it starts with 2, ends with
            // 7 and goes with A1 and C1. Checking both ends of the row and both texts shows that
            // the three arrays were shortened together.
            EXPECT_EQ (s.acces[i][0], k + 1.0) << c.what << " row " << i;
            EXPECT_EQ (s.acces[i][5], k + 6.0) << c.what << " row " << i;
            EXPECT_EQ (s.codes[i][0], "A" + std::to_string (k)) << c.what << " row " << i;
            EXPECT_EQ (s.colours[i][0], "C" + std::to_string (k)) << c.what << " row " << i;
        }
        host::Project ().Clear ();
    }
    EXPECT_TRUE (Alerts ().empty ());
}

// The arrays are not reduced to nothing: a row of six zeros and a blank code and colour remain
// while the count says 0. The next accessory placed takes over that row, as the single-piece test
// shows with a leftover row.
TEST_F (AccessoryCommands, RemovingAllLeavesOneEmptyEntry)
{
    Load (Tile ("T1", "[0, 0]", 0, 0.5, Accessories (4)));
    Open ("T1");
    BrowserAccessoryParams p {};
    p.deleteList = {0, 1, 2, 3};
    const size_t steps = host::Project ().UndoCount ();
    EXPECT_EQ (DeleteAccessory (p), 0);
    const Stored s = Read (Guid ("T1"));
    EXPECT_EQ (s.num, 0.0);
    EXPECT_EQ (s.codes, (std::vector<std::vector<std::string>> {{""}}));
    EXPECT_EQ (s.colours, (std::vector<std::vector<std::string>> {{""}}));
    EXPECT_EQ (s.acces, (std::vector<std::vector<double>> {{0, 0, 0, 0, 0, 0}}));
    EXPECT_EQ (host::Project ().UndoCount (), steps + 1);
    // Removing four entries is one change with one script run, not four.
    EXPECT_EQ (host::Libraries ().ScriptRuns ().size (), 1u);
}

// `parameters` is the raw accessory text for Tile, because these combinations disagree with
// themselves and Accessories cannot produce them.
struct CountCase {
    const char* what;
    const char* parameters;
    int64_t count;
};

// "num_acc" is believed only as far as the rows and texts go.
TEST_F (AccessoryCommands, TheCountIsBoundedByWhatTheObjectHolds)
{
    // The smallest of the stored number, the rows, the codes and the colours wins: a count of 25
    // with two of each gives 2. A fraction is cut, 1.9 to 1, and a negative number gives 0. Three
    // rows of three hold nine values, enough for one full accessory of six, so that case gives 1.
    const CountCase cases[] = {
        {"as stored", R"("num_acc": 2, "acces": [[1,2,3,4,5,6],[1,2,3,4,5,6]], "cod_acc": [["a"],["b"]], "mat_acc": [["c"],["d"]])", 2},
        {"above 20", R"("num_acc": 25, "acces": [[1,2,3,4,5,6],[1,2,3,4,5,6]], "cod_acc": [["a"],["b"]], "mat_acc": [["c"],["d"]])", 2},
        {"more than the rows", R"("num_acc": 3, "acces": [[1,2,3,4,5,6]], "cod_acc": [["a"],["b"],["c"]], "mat_acc": [["c"],["d"],["e"]])", 1},
        {"more than the codes", R"("num_acc": 2, "acces": [[1,2,3,4,5,6],[1,2,3,4,5,6]], "cod_acc": [["a"]], "mat_acc": [["c"],["d"]])", 1},
        {"more than the colours", R"("num_acc": 2, "acces": [[1,2,3,4,5,6],[1,2,3,4,5,6]], "cod_acc": [["a"],["b"]], "mat_acc": [["c"]])", 1},
        {"negative", R"("num_acc": -3)", 0},
        {"a fraction", R"("num_acc": 1.9, "acces": [[1,2,3,4,5,6],[1,2,3,4,5,6]], "cod_acc": [["a"],["b"]], "mat_acc": [["c"],["d"]])", 1},
        {"short rows", R"("num_acc": 2, "acces": [[1,2,3],[4,5,6],[7,8,9]], "cod_acc": [["a"],["b"]], "mat_acc": [["c"],["d"]])", 1},
    };
    for (const CountCase& c : cases) {
        Load (Tile ("T1", "[0, 0]", 0, 0.5, c.parameters));
        Open ("T1");
        EXPECT_EQ (dlgkiegres.num_acc, c.count) << c.what;
        BrowserAccessoryParams page {};
        CollectAccessDialogParams (page);
        EXPECT_EQ (page.count, c.count) << c.what;
        // The list sent to the page is as long as the bounded count, so the page does not show a
        // code for an entry it was not told of.
        EXPECT_EQ (page.codes.size (), static_cast<size_t> (c.count)) << c.what;
        host::Project ().Clear ();
    }
}

// JSON has no way to write NaN, so it is put into a memo by hand and the reading is called
// directly. Converting NaN to an integer is undefined in C++, so it must be caught before the
// conversion.
TEST_F (AccessoryCommands, ACountThatIsNoNumberIsNone)
{
    Load (Tile ("T1", "[0, 0]", 0, 0.5, Accessories (2)));
    ObjectPart::Memo memo;
    ASSERT_EQ (ACAPI_Element_GetMemo (Guid ("T1"), &memo.memo, APIMemoMask_AddPars), NoError);
    const int count = vemrox::MP::GetParamsCount (memo.memo.params);
    ASSERT_TRUE (vemrox::MP::SetDoubleParam (memo.memo, "num_acc", count, std::numeric_limits<double>::quiet_NaN ()));
    KiegRes res {};
    // Set to another number first, which shows that the 0 below is written by the read and was not
    // there already.
    res.num_acc = 7;
    ReadAccessories (memo.memo, count, res);
    EXPECT_EQ (res.num_acc, 0);
}

// The page's structure may hold data from an earlier request. The object's values have to replace
// it completely, and the selected indexes are set to 1 just once after loading so that later
// requests keep the user's choice.
TEST_F (AccessoryCommands, ThePageGetsTheObjectsData)
{
    Load (Tile ("T1", "[0, 0]", 0, 0.5, Accessories (3)));
    Open ("T1");
    initAccWebDialog = true;
    BrowserAccessoryParams page {};
    page.accTypeInd = 5;
    // Five old entries against the object's three: appending or overwriting in place would leave
    // some of them behind.
    page.codes = {"stale", "stale", "stale", "stale", "stale"};
    EXPECT_TRUE (CollectAccessDialogParams (page));
    EXPECT_EQ (page.surface, 12.5);
    EXPECT_EQ (page.count, 3);
    EXPECT_STREQ (page.tileFamily, "CLASSIC");
    EXPECT_STREQ (page.tileColor, "RED");
    EXPECT_EQ (page.codes, (std::vector<std::string> {"A0", "A1", "A2"}));
    EXPECT_EQ (page.accTypeInd, 1);
    EXPECT_EQ (page.accColor, 1);
    // The request clears the flag itself, which is why the second call below leaves the index 4
    // alone.
    EXPECT_FALSE (initAccWebDialog);
    // Only the first request after loading sets the indexes.
    page.accTypeInd = 4;
    CollectAccessDialogParams (page);
    EXPECT_EQ (page.accTypeInd, 4);
}

// 22 texts are packed and 20 are asked for. A text longer than 31 bytes is cut, but never in the
// middle of a UTF-8 character, as half of one would be invalid text.
TEST (PackedTexts, TwentyLongTextsFitCutWhole)
{
    std::vector<std::string> texts;
    for (int i = 0; i < 22; ++i)
        texts.push_back (std::string (30, 'a') + "ő" + std::to_string (i));     // 34 bytes
    char area[PackedAreaSize];
    PackTexts (area, texts);
    const std::vector<std::string> back = PackedTexts (area, 20);
    ASSERT_EQ (back.size (), 20u);
    // The two-byte character at bytes 30-31 would end past 31 bytes: it goes whole.
    EXPECT_EQ (back[0], std::string (30, 'a'));
    EXPECT_EQ (back[19], std::string (30, 'a'));

    // The area is used again without clearing, so what the longer texts left must not show
    // through. The empty text in the middle keeps its place, and the texts after it are still
    // found.
    PackTexts (area, {"SNOWGUARD", "", "ő"});
    EXPECT_EQ (PackedTexts (area, 3), (std::vector<std::string> {"SNOWGUARD", "", "ő"}));
    EXPECT_EQ (PackedTexts (area, 0), (std::vector<std::string> {}));
}

// The area is filled to its last byte with no terminator. A text counts only if its end lies
// within the area, so the reader stops there and returns what it has, here nothing.
TEST (PackedTexts, AnAreaWithoutEndIsNeverReadPast)
{
    char area[PackedAreaSize];
    std::memset (area, 'x', sizeof area);
    EXPECT_TRUE (PackedTexts (area, 20).empty ());
    // Now the first nine bytes form a complete text. What follows has no end again, so one text
    // comes back although 20 were asked for.
    area[9] = '\0';
    EXPECT_EQ (PackedTexts (area, 20), (std::vector<std::string> {std::string (9, 'x')}));
}

} // namespace
