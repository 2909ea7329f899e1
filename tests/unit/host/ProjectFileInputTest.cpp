// Project files from a hostile hand: numbers beyond the bounds, names with control
// characters, polygons the roof model cannot take. Each is refused with file, record and
// field; whatever loads saves and loads back to the same text.
#include "HostDbFixture.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "files/InputFile.hpp"
#include "library/LibraryManager.hpp"

namespace hostdb {

namespace {

// A roof with the given fields after its id and type.
std::string Roof (const std::string& fields)
{
    // The fields go in unchecked between the type and the closing brackets, so they must be JSON
    // members joined by commas. The id is fixed at R1, which is why the roof messages below name
    // element 'R1'.
    return R"({"elements": [{"id": "R1", "type": "roof", )" + fields + "}]}";
}

// Ends in a comma, as each case adds a pivot after it. The cases wrap it in std::string before the
// +, since two char pointers cannot be added.
const char* const Poly = R"("class": "poly", "levels": [{"angle": 30}], )";

struct Refused {
    const char* what;
    std::string text;
    const char* message;
};

// Loads the text, saves it, loads the saved text and saves again: both texts the same.
void ExpectRoundTrip (const std::string& text, const std::string& name)
{
    // The ASSERT lines leave this helper only, not the test that called it: a test goes on with
    // its next line after a failed load.
    std::string error;
    ASSERT_TRUE (host::LoadProjectText (text, name, error)) << name << ": " << error;
    // The given text is not compared with what is saved: a hand-written file may leave fields out
    // or write a value in another form. Only from the first save on must the text stay fixed.
    std::string first = host::WriteProject (host::Project ());
    ASSERT_TRUE (host::LoadProjectText (first, name + " (saved)", error)) << error << "\n" << first;
    EXPECT_EQ (host::WriteProject (host::Project ()), first) << name;
}

} // namespace

// The error has to lead to the value: records without an id, such as stories, count from 1, points
// in a list from 0. A refused load must also leave the host's project as it was.
TEST_F (HostDb, NumbersBeyondTheBoundsAreRefused)
{
    // 100 radians are about 5730 degrees, so they fail the same check as 1e6 degrees. Two points
    // of the first outline are out of range and the first is named, outline[0]. 1e400 is more than
    // a double can hold (about 1.8e308), so the JSON reader stops before a record is known and
    // gives line and column instead: column 36 is where the number starts.
    const Refused cases[] = {
        {"an outline moved by 1e308", Roof (R"("outline": [[1e308, 0], [1e308, 10], [0, 10]], "slope": 30)"),
         "house.json: element 'R1': field 'outline[0]': expected coordinates from -10000000 to 10000000 m"},
        {"a pivot point at 1e200", Roof (std::string (Poly) + R"("pivot": [[0, 0], [1e200, 0], [0, 10]])"),
         "house.json: element 'R1': field 'pivot[1]': expected coordinates from -10000000 to 10000000 m"},
        {"a model point at y = 1e16", Roof (R"("outline": [[0, 0], [10, 0], [0, 10]], "slope": 30, "model": {"faces": [{"contours": [[[0, 0, 3], [10, 1e16, 3], [10, 6, 5]]]}]})"),
         "house.json: element 'R1': field 'model.faces[0].contours[0][1]': expected coordinates from -10000000 to 10000000 m"},
        {"a hole just past the bound", Roof (R"("outline": [[0, 0], [10, 0], [0, 10]], "holes": [[[1, 1], [2, 1], [1, -10000000.5]]], "slope": 30)"),
         "house.json: element 'R1': field 'holes[0][2]': expected coordinates from -10000000 to 10000000 m"},
        {"a roof level of 1e9", Roof (R"("outline": [[0, 0], [10, 0], [0, 10]], "slope": 30, "level": 1e9)"),
         "house.json: element 'R1': field 'level': expected a length from -10000000 to 10000000 m"},
        {"a level height of -1e300", Roof (std::string (R"("class": "poly", "pivot": [[0, 0], [10, 0], [0, 10]], )") + R"("levels": [{"height": -1e300, "angle": 30}])"),
         "house.json: element 'R1': field 'levels[0].height': expected a length from -10000000 to 10000000 m"},
        {"a thickness of 2e7", Roof (R"("outline": [[0, 0], [10, 0], [0, 10]], "slope": 30, "thickness": 2e7)"),
         "house.json: element 'R1': field 'thickness': expected a length from -10000000 to 10000000 m"},
        {"an overhang of 1e100", Roof (std::string (Poly) + R"("pivot": [[0, 0], [10, 0], [0, 10]], "overhang": 1e100)"),
         "house.json: element 'R1': field 'overhang': expected a length from -10000000 to 10000000 m"},
        {"a story level of 1e12", R"({"stories": [{"index": 0, "level": 1e12}]})",
         "house.json: story #1: field 'level': expected a length from -10000000 to 10000000 m"},
        {"a wall height of 1e8", R"({"elements": [{"id": "W1", "type": "wall", "outline": [[0, 0], [1, 0], [1, 1]], "height": 1e8}]})",
         "house.json: element 'W1': field 'height': expected a length from -10000000 to 10000000 m"},
        // A composite only describes a build-up, so a skin may be as thick as a double holds.
        {"a skin thickness that is no number", R"({"buildingMaterials": [{"name": "B"}], "composites": [{"name": "C", "skins": [{"buildingMaterial": "B", "thickness": true}]}]})",
         "house.json: composite 'C': field 'skins[0].thickness': expected a number"},
        {"an object angle of 1e6 degrees", R"({"elements": [{"id": "O1", "type": "object", "libraryPart": "Tile", "position": [0, 0], "angle": 1e6}]})",
         "house.json: element 'O1': field 'angle': expected an angle from -3600 to 3600 degrees"},
        {"an angle of 100 radians", R"({"elements": [{"id": "O1", "type": "object", "libraryPart": "Tile", "position": [0, 0], "angle": {"radians": 100}}]})",
         "house.json: element 'O1': field 'angle': expected an angle from -3600 to 3600 degrees"},
        {"an arc of 720 degrees", Roof (R"("outline": [[0, 0], [10, 0], [0, 10]], "arcs": [{"from": 1, "to": 2, "angle": 720}], "slope": 30)"),
         "house.json: element 'R1': field 'arcs[0].angle': expected an arc angle between -360 and 360 degrees"},
        {"a number too big for a double", R"({"stories": [{"index": 0, "level": 1e400}]})",
         "house.json: line 1, column 36: Number too big to be stored in double."},
    };
    std::string before = Text ();
    for (const Refused& c : cases) {
        std::string error;
        EXPECT_FALSE (host::LoadProjectText (c.text, "house.json", error)) << c.what;
        EXPECT_EQ (error, c.message) << c.what;
    }
    // One comparison covers all the cases; it shows that a refused load changed the project, not
    // which one did.
    EXPECT_EQ (Text (), before);
}

TEST_F (HostDb, NumbersAtTheBoundsLoadAndRoundTrip)
{
    // Coordinates at both ends give a triangle with legs of 2e7 m, so the polygon checks have to
    // cope with an area of 2e14. The slope stays just under the 90 degrees a roof must not reach.
    ExpectRoundTrip (Roof (R"("outline": [[-1e7, -1e7], [1e7, -1e7], [1e7, 1e7]], "slope": 89.9, "level": -1e7, "thickness": 1e7)"), "bounds.json");
    ExpectRoundTrip (R"({"elements": [{"id": "O1", "type": "object", "libraryPart": "Tile", "position": [0, 0], "angle": -360}]})", "angle.json");
    // A zero written with a large exponent is zero, not a tiny number.
    ExpectRoundTrip (R"({"stories": [{"index": 0, "level": 0e251}, {"index": 1, "level": 0.0e300}]})", "zeros.json");
    // Reads the project that the round trip left loaded. The compare is exact, as 0e251 is 0 times
    // a power of ten and must not come out as a tiny remainder.
    EXPECT_EQ (host::Project ().Stories ()[0].level, 0.0);
    EXPECT_EQ (host::Project ().Stories ()[1].level, 0.0);
}

// Two rules meet here: U+0000 is refused in names and in parameter texts alike, the other control
// characters in names and ids, since free texts may hold line breaks and tabs.
TEST_F (HostDb, ControlCharactersInNamesAreRefused)
{
    const Refused cases[] = {
        {"a surface material named \\u0000abc", R"({"surfaceMaterials": [{"name": "\u0000abc"}]})",
         "house.json: surface material '\\u0000abc': field 'name': a text cannot hold the character U+0000"},
        {"a layer name with a tab", R"({"layers": [{"name": "Roofs\t"}]})",
         "house.json: layer 'Roofs\\u0009': field 'name': a name cannot hold the control character U+0009"},
        {"a building material with DEL", R"({"buildingMaterials": [{"name": "Tiles\u007f"}]})",
         "house.json: building material 'Tiles\\u007F': field 'name': a name cannot hold the control character U+007F"},
        {"a story name with a line break", R"({"stories": [{"index": 0, "level": 0, "name": "Ground\nfloor"}]})",
         "house.json: story #1: field 'name': a name cannot hold the control character U+000A"},
        {"an element id with a line break", R"({"elements": [{"id": "R\n1", "type": "hotspot", "position": [0, 0]}]})",
         "house.json: element 'R\\u000A1': field 'id': a name cannot hold the control character U+000A"},
        {"an element ID with an escape", R"({"elements": [{"id": "H", "type": "hotspot", "position": [0, 0], "elementID": "\u001b[31m"}]})",
         "house.json: element 'H': field 'elementID': a name cannot hold the control character U+001B"},
        {"a group id with a tab", R"({"elements": [{"id": "H", "type": "hotspot", "position": [0, 0]}], "groups": [{"id": "G\t", "members": ["H"]}]})",
         "house.json: group 'G\\u0009': field 'id': a name cannot hold the control character U+0009"},
        {"a library part name with a NUL", R"({"elements": [{"id": "O1", "type": "object", "libraryPart": "Tile\u0000x", "position": [0, 0]}]})",
         "house.json: element 'O1': field 'libraryPart': a text cannot hold the character U+0000"},
        {"a library part unid with a bell", R"({"elements": [{"id": "O1", "type": "object", "libraryPart": {"unid": "{A}\u0007"}, "position": [0, 0]}]})",
         "house.json: element 'O1': field 'libraryPart.unid': a name cannot hold the control character U+0007"},
        {"a parameter name with a tab", R"({"elements": [{"id": "O1", "type": "object", "libraryPart": "Tile", "position": [0, 0], "parameters": {"A\t": 1}}]})",
         "house.json: element 'O1': field 'parameters.A\\u0009': a name cannot hold the control character U+0009"},
        {"a parameter text with a NUL", R"({"elements": [{"id": "O1", "type": "object", "libraryPart": "Tile", "position": [0, 0], "parameters": {"fam": ["a", "b\u0000c"]}}]})",
         "house.json: element 'O1': field 'parameters.fam': a text cannot hold the character U+0000"},
        {"a reference to a name with a NUL", R"({"surfaceMaterials": [{"name": "Clay"}], "buildingMaterials": [{"name": "B", "surface": "\u0000Clay"}]})",
         "house.json: building material 'B': field 'surface': no surface material '\\u0000Clay'"},
        {"an unknown field with a control character", R"({"elements": [{"id": "H", "type": "hotspot", "position": [0, 0], "x\ny": 1}]})",
         "house.json: element 'H': field 'x\\u000Ay': unknown field"},
    };
    std::string before = Text ();
    for (const Refused& c : cases) {
        std::string error;
        EXPECT_FALSE (host::LoadProjectText (c.text, "house.json", error)) << c.what;
        EXPECT_EQ (error, c.message) << c.what;
        EXPECT_EQ (error.find ('\n'), std::string::npos) << c.what;
    }
    EXPECT_EQ (Text (), before);
    // Line breaks and tabs in free texts stay.
    ExpectRoundTrip (R"({"elements": [{"id": "T1", "type": "text", "position": [0, 0], "content": "two\nlines\tand a tab"}]})", "text.json");
}

// Points and edges in the messages count from 0; the edge from point 3 to 0 is the one that closes
// a contour of four points.
TEST_F (HostDb, PolygonsTheRoofModelCannotTakeAreRefused)
{
    // The slab and the pivot both cross themselves, but the slab's two triangles cancel out (the
    // cross products 16 and -16 add up to 0), so it counts as having no area; the pivot's give 60
    // - 72 = -12, and the crossing is reported. Four identical points are too few distinct points,
    // not a repeated point. In the fill the hole's point [0, 5] lies on the outline's left edge:
    // touching is refused as crossing is. The two holes are reported for meeting at [4, 4], a
    // corner of hole 0.
    const Refused cases[] = {
        {"a hole of four identical points", Roof (R"("outline": [[0, 0], [10, 0], [10, 6], [0, 6]], "holes": [[[2, 2], [2, 2], [2, 2], [2, 2]]], "slope": 30)"),
         "house.json: element 'R1': field 'holes[0]': fewer than 3 distinct points"},
        {"an outline whose first point is repeated", Roof (R"("outline": [[0, 0], [0, 0], [10, 0], [10, 6], [0, 6]], "slope": 30)"),
         "house.json: element 'R1': field 'outline': point 1 repeats point 0 (an edge of zero length)"},
        {"a pivot crossing itself", Roof (std::string (Poly) + R"("pivot": [[0, 0], [10, 0], [0, 6], [12, 6]])"),
         "house.json: element 'R1': field 'pivot': the contour is not simple: the edge from point 1 to 2 meets the edge from point 3 to 0"},
        {"a pivot hole outside", Roof (std::string (Poly) + R"("pivot": [[0, 0], [10, 0], [10, 6], [0, 6]], "pivotHoles": [[[20, 0], [21, 0], [21, 1]]])"),
         "house.json: element 'R1': field 'pivotHoles[0]': the hole lies outside the outline"},
        {"a contour with no area", Roof (std::string (Poly) + R"("pivot": [[0, 0], [10, 0], [10, 6]], "contour": [[0, 0], [5, 0], [10, 0]])"),
         "house.json: element 'R1': field 'contour': the contour has no area"},
        {"holes meeting each other", Roof (R"("outline": [[0, 0], [10, 0], [10, 10], [0, 10]], "holes": [[[1, 1], [4, 1], [4, 4], [1, 4]], [[3, 3], [6, 3], [6, 6]]], "slope": 30)"),
         "house.json: element 'R1': field 'holes[1]': the edge from point 2 to 0 meets hole 0 (the edge from point 2 to 3)"},
        {"a slab crossing itself", R"({"elements": [{"id": "B1", "type": "slab", "outline": [[0, 0], [4, 0], [0, 4], [4, 4]]}]})",
         "house.json: element 'B1': field 'outline': the contour has no area"},
        {"a fill with a hole touching its outline", R"({"elements": [{"id": "F1", "type": "fill", "outline": [[0, 0], [10, 0], [10, 10], [0, 10]], "holes": [[[0, 5], [2, 4], [2, 6]]]}]})",
         "house.json: element 'F1': field 'holes[0]': the edge from point 0 to 1 meets the outline (the edge from point 3 to 0)"},
        {"a wall outline of two points", R"({"elements": [{"id": "W1", "type": "wall", "outline": [[0, 0], [1, 0], [0, 0], [1, 0]]}]})",
         "house.json: element 'W1': field 'outline': fewer than 3 distinct points"},
    };
    std::string before = Text ();
    for (const Refused& c : cases) {
        std::string error;
        EXPECT_FALSE (host::LoadProjectText (c.text, "house.json", error)) << c.what;
        EXPECT_EQ (error, c.message) << c.what;
    }
    EXPECT_EQ (Text (), before);
}

// The session's reshape and change steps give fields as a file does: they meet the same checks.
TEST_F (HostDb, ElementsGivenAnewMeetTheSameChecks)
{
    const std::vector<std::string> geometry = {"outline", "holes", "pivot", "pivotHoles", "contour"};
    struct Case {
        const char* id;
        const char* patch;
        const char* message;
    };
    // The place in the message is the step handed in by the caller, where a project file would
    // have named the element. The last patch gives holes alone, so its hole is tested against the
    // outline that R1 already has.
    const Case cases[] = {
        {"R2", R"({"pivot": [[20, 0], [30, 0], [20, 6], [32, 6]]})",
         "s.json: step 3: field 'pivot': the contour is not simple: the edge from point 1 to 2 meets the edge from point 3 to 0"},
        {"R1", R"({"outline": [[0, 0], [0, 0], [10, 0], [10, 6]]})", "s.json: step 3: field 'outline': point 1 repeats point 0 (an edge of zero length)"},
        {"R1", R"({"outline": [[0, 0], [1e308, 0], [10, 6]]})", "s.json: step 3: field 'outline[1]': expected coordinates from -10000000 to 10000000 m"},
        {"R1", R"({"holes": [[[20, 20], [21, 20], [21, 21]]]})", "s.json: step 3: field 'holes[0]': the hole lies outside the outline"},
    };
    for (const Case& c : cases) {
        host::ProjectElement result;
        std::string error;
        EXPECT_FALSE (host::PatchElement (host::Project (), G (c.id), c.patch, &geometry, "s.json", "step 3", result, error)) << c.patch;
        EXPECT_EQ (error, c.message);
    }
    host::ProjectElement result;
    std::string error;
    // R2 with a plain rectangle passes, with the same list and step as above: the refusals come
    // from the shapes and not from the way the call is made.
    EXPECT_TRUE (host::PatchElement (host::Project (), G ("R2"), R"({"pivot": [[20, 0], [32, 0], [32, 6], [20, 6]]})", &geometry, "s.json", "step 3", result, error)) << error;
}

// First means the lowest index, not the first in the file: Tiles stands first with index 4, but
// Slate with index 2 is the one used.
TEST_F (HostDb, ARoofWithoutBuildingMaterialGetsTheProjectsFirst)
{
    std::string error;
    // Three ways to give the material: R1 leaves the field out, R2 gives 0 and R3 names one. Only
    // the first two may be filled in.
    ASSERT_TRUE (testhost::LoadProject (R"({"surfaceMaterials": [{"name": "Clay"}],
        "buildingMaterials": [{"index": 4, "name": "Tiles"}, {"index": 2, "name": "Slate"}],
        "elements": [{"id": "R1", "type": "roof", "outline": [[0, 0], [10, 0], [0, 10]], "slope": 30},
                     {"id": "R2", "type": "roof", "outline": [[0, 0], [10, 0], [0, 10]], "slope": 30, "buildingMaterial": 0},
                     {"id": "R3", "type": "roof", "outline": [[0, 0], [10, 0], [0, 10]], "slope": 30, "buildingMaterial": "Tiles"}]})",
                                        error))
        << error;
    EXPECT_EQ (host::Project ().FindByFileId ("R1")->roof.buildingMaterial, 2);
    EXPECT_EQ (host::Project ().FindByFileId ("R2")->roof.buildingMaterial, 2);
    EXPECT_EQ (host::Project ().FindByFileId ("R3")->roof.buildingMaterial, 4);
    EXPECT_EQ (host::Project ().DefaultOf (API_RoofID).roof.buildingMaterial, 2);
    ExpectRoundTrip (Text (), "materials.json");
}

// A roof is not left without a building material: loading makes one when the project has none, and
// gives it the first surface material, here Clay with index 3.
TEST_F (HostDb, AProjectWithoutBuildingMaterialsGetsOneForItsRoofs)
{
    const std::string text = R"({"surfaceMaterials": [{"index": 3, "name": "Clay"}, {"index": 5, "name": "Zinc"}],
        "elements": [{"id": "R1", "type": "roof", "class": "poly", "pivot": [[0, 0], [10, 0], [10, 6], [0, 6]], "levels": [{"angle": 30}]}]})";
    std::string error;
    ASSERT_TRUE (testhost::LoadProject (text, error)) << error;
    const host::BuildingMaterial* made = host::Project ().Attrs ().buildingMaterials.FindByName ("Default Building Material");
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->surface, 3);
    EXPECT_EQ (host::Project ().FindByFileId ("R1")->roof.buildingMaterial, made->index);
    // The given text has no building material while the saved one holds the made one. If loading
    // made another each time, the second save would differ.
    ExpectRoundTrip (text, "no-materials.json");
    // Without roofs nothing is made.
    ASSERT_TRUE (testhost::LoadProject (R"({"elements": [{"id": "H", "type": "hotspot", "position": [0, 0]}]})", error)) << error;
    EXPECT_TRUE (host::Project ().Attrs ().buildingMaterials.IsEmpty ());
}

// Every project of the examples and scenarios that loads saves and loads back to the same
// text; those that do not load are the scenarios of bad project input (bad-*, but for
// bad-step-*, whose projects are sound and whose sessions are not).
TEST_F (HostDb, EveryScenarioProjectRoundTrips)
{
    namespace fs = std::filesystem;
    // Saved tiled projects keep the add-on's library, found in its bundle.
    host::Libraries ().SetBundleFolder (ARDENO_BUNDLE_DIR);
    int loaded = 0;
    for (const char* root : {ARDENO_TEST_DATA "/scenarios", ARDENO_TEST_DATA "/../examples"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator (root)) {
            const std::string name = entry.path ().filename ().string ();
            // rfind with position 0 looks for the word at the start only: project.json and
            // project-old.json count, old-project.json does not.
            if (!entry.is_regular_file () || name.rfind ("project", 0) != 0 || entry.path ().extension () != ".json")
                continue;
            std::string text, error;
            ASSERT_TRUE (host::ReadInputFile (entry.path ().string (), text, error)) << error;
            const std::string folder = entry.path ().parent_path ().filename ().string ();
            // The folder right above the file decides. A folder bad-x has to be refused;
            // bad-step-x starts with bad- too, so it needs the second test to be taken as a sound
            // project.
            if (folder.rfind ("bad-", 0) == 0 && folder.rfind ("bad-step-", 0) != 0) {
                EXPECT_FALSE (host::LoadProjectText (text, entry.path ().string (), error)) << entry.path ();
                continue;
            }
            ExpectRoundTrip (text, entry.path ().string ());
            ++loaded;
        }
    }
    // Without a lower bound the test would pass with nothing tested, for instance if the files
    // were renamed and the loop skipped them all.
    EXPECT_GE (loaded, 10);
}

} // namespace hostdb

namespace hostdb {

// A project changed beyond what a file can give (a roof moved by 1e308, twice) is not
// saved: the message names the field, and the file stays as it was.
TEST_F (HostDb, AProjectThatWouldNotLoadBackIsNotSaved)
{
    // The process id keeps test runs going on at the same time from writing to one file.
    const std::string path = ::testing::TempDir () + "unsaved-" + std::to_string (getpid ()) + ".json";
    // The stream is a temporary and closes at the end of this statement, so the text is in the
    // file before the save is tried.
    std::ofstream (path) << "before";
    // The two moves add up. After the first the x values are about 1e308, finite but far out of
    // range; after the second the sum of 2e308 is beyond a double and becomes infinity, which JSON
    // has no number for.
    for (double by : {1e308, 1e308}) {
        host::ProjectElement roof = *host::Project ().FindByFileId ("R1");
        roof.roof.outline.Move (by, 0.0);
        // The project in memory accepts such values; it is saving that refuses them. The lambda
        // turns the DbError into an error code.
        ASSERT_EQ (Command ([&] () -> GSErrCode { return host::Project ().ReplaceElement (roof) == host::DbError::None ? NoError : APIERR_GENERAL; }), NoError);
        std::string error;
        EXPECT_FALSE (host::SaveProjectFile (path, error));
        // Only the start is compared, up to the field; the reason that follows is left open.
        EXPECT_EQ (error.rfind ("the project cannot be saved so that it loads back: " + path + ": element 'R1': field 'outline[0]': ", 0), 0u) << error;
        EXPECT_EQ (error.find ('\n'), std::string::npos);
        std::string text, readError;
        ASSERT_TRUE (host::ReadInputFile (path, text, readError));
        // A save that opened the file for writing before checking the project would have emptied
        // it by now.
        EXPECT_EQ (text, "before");
    }
    std::remove (path.c_str ());
}

} // namespace hostdb
