// Session steps for libraries and objects: a person adds a library, places an object from
// a part's defaults and edits its parameters in its settings dialog.
#include "HostDbFixture.hpp"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "session/SessionPlayer.hpp"
#include "TileLibraryFixture.hpp"

namespace hostdb {

namespace {

// Writes a tile library for each test and has every played session begin by adding it, so steps
// can use its parts at once.
class SessionLibrary : public HostDb {
protected:
    void SetUp () override
    {
        HostDb::SetUp ();
        library = hosttest::WriteTileLibrary ("session-library-test");
    }

    // Puts an addLibrary step in front of the given ones, so the first step a caller writes is
    // reported as step 2. The steps come as comma-separated objects without the surrounding
    // brackets, and there must be at least one, as a comma precedes them.
    bool Play (const std::string& steps, std::string& output, std::string& error)
    {
        std::ostringstream out;
        std::string text = R"({"steps": [{"do": "addLibrary", "file": ")" + library + "\"}, " + steps + "]}";
        bool ok = host::PlaySessionText (text, "s.json", out, error);
        output = out.str ();
        return ok;
    }

    std::string library;
};

} // namespace

// Placing starts from the part's defaults and lays the typed values over them: A and fam are
// given, while nodes and pan come from the library.
TEST_F (SessionLibrary, PlacedObjectsTakeThePartsDefaultsAndTheTypedValues)
{
    std::string output, error;
    ASSERT_TRUE (Play (R"(
        {"do": "placeObject", "id": "T1", "libraryPart": "Tile", "position": [1, 2], "parameters": {"A": 2, "fam": "Tető"}},
        {"do": "printParameters", "element": "T1"},
        {"do": "setParameters", "element": "T1", "parameters": {"pan": false, "nodes": [[0, 0], [4, 0], [4, 3]]}},
        {"do": "printParameters", "element": "T1"},
        {"do": "undo"},
        {"do": "printParameters", "element": "T1"},
        {"do": "print", "what": "notifications"})", output, error)) << error;
    // The text stops after "sep = ", so what is printed for that parameter is left open.
    const std::string placed = "Parameters of T1:\n  A = 2.0\n  nodes = [[0.0,0.0],[5.0,0.0]]\n  fam = \"Tető\"\n  pan = true\n  sep = ";
    // The list of nodes grows from two rows to three, so an edit may change an array's size and
    // not only its values.
    const std::string changed = "Parameters of T1:\n  A = 2.0\n  nodes = [[0.0,0.0],[4.0,0.0],[4.0,3.0]]\n  fam = \"Tető\"\n  pan = false\n";
    size_t first = output.find (placed);
    ASSERT_NE (first, std::string::npos) << output;
    // Each search starts where the former match began, which checks the order of the three
    // printouts: placed, changed, then placed again. Searching from the start would find the first
    // printout twice.
    size_t second = output.find (changed, first);
    ASSERT_NE (second, std::string::npos) << output;
    // One undo step takes back the whole settings change.
    EXPECT_NE (output.find (placed, second), std::string::npos) << output;
    // The undone settings change is no longer in the list, and adding the library never put a step
    // there.
    EXPECT_EQ (host::Project ().UndoNames (), (std::vector<std::string> {"Place Object"}));
}

// O1 comes from the project file and not from a placeObject step. Setting A alone must still leave
// it with the part's nodes and fam, which shows that the defaults were filled in before the edit.
TEST_F (SessionLibrary, ObjectsFromTheFileGetTheirDefaultsBeforeTheyAreEdited)
{
    std::string output, error;
    ASSERT_TRUE (Play (R"({"do": "setParameters", "element": "O1", "parameters": {"A": 3}},
                          {"do": "printParameters", "element": "O1"})", output, error)) << error;
    EXPECT_NE (output.find ("Parameters of O1:\n  A = 3.0\n  nodes = [[0.0,0.0],[5.0,0.0]]\n  fam = \"CLASSIC\"\n"), std::string::npos) << output;
}

TEST_F (SessionLibrary, RefusedStepsNameTheFieldAndTheReason)
{
    struct Case {
        const char* steps;
        const char* message;
    };
    // Errors inside the parameters carry the path to the value, such as 'parameters.B', while
    // those of the step itself name the plain field. The cases cover unknown parts and parameters,
    // values of the wrong kind, an id in use, a missing position and a target that is not an
    // object.
    const Case cases[] = {
        {R"({"do": "placeObject", "libraryPart": "Roof Tile", "position": [0, 0]})",
         "s.json: step 2 (placeObject): field 'libraryPart': no loaded library part 'Roof Tile'"},
        {R"({"do": "placeObject", "libraryPart": "Tile", "position": [0, 0], "parameters": {"B": 1}})",
         "s.json: step 2 (placeObject): field 'parameters.B': the object has no parameter 'B'"},
        {R"({"do": "placeObject", "libraryPart": "Tile", "position": [0, 0], "parameters": {"A": "wide"}})",
         "s.json: step 2 (placeObject): field 'parameters.A': expected a number or true or false"},
        {R"({"do": "placeObject", "libraryPart": "Tile", "position": [0, 0], "parameters": {"sep": 1}})",
         "s.json: step 2 (placeObject): field 'parameters.sep': 'sep' holds no value"},
        {R"({"do": "placeObject", "id": "W1", "libraryPart": "Tile", "position": [0, 0]})",
         "s.json: step 2 (placeObject): field 'id': the id 'W1' is taken"},
        {R"({"do": "placeObject", "libraryPart": "Tile", "position": [0, 0], "mirrored": true})",
         "s.json: step 2 (placeObject): field 'mirrored': unknown field"},
        {R"({"do": "placeObject", "libraryPart": "Tile"})", "s.json: step 2 (placeObject): field 'position': missing"},
        {R"({"do": "setParameters", "element": "R1", "parameters": {"A": 1}})",
         "s.json: step 2 (setParameters): field 'element': element 'R1' is not an object"},
        {R"({"do": "setParameters", "element": "O1", "parameters": {"fam": 1}})",
         "s.json: step 2 (setParameters): field 'parameters.fam': expected a text"},
        {R"({"do": "setParameters", "element": "O1", "parameters": {"nodes": 1}})",
         "s.json: step 2 (setParameters): field 'parameters.nodes': expected a list of numbers"},
        {R"({"do": "setParameters", "element": "O1", "parameters": [1]})",
         "s.json: step 2 (setParameters): field 'parameters': expected an object of values by name"},
        {R"({"do": "addLibrary", "file": "/nonexistent/x.lib"})",
         "s.json: step 2 (addLibrary): the library cannot be added: /nonexistent/x.lib: cannot read the file (No such file or directory)"},
    };
    for (const Case& c : cases) {
        // Runs the preparation again before each case, on top of the call gtest makes before the
        // test body, and writes the library file anew.
        SetUp ();
        std::string output, error;
        EXPECT_FALSE (Play (c.steps, output, error)) << c.steps;
        EXPECT_EQ (error, c.message) << c.steps;
        // A refused step leaves nothing to undo, even where the part was found and only one of its
        // parameters was wrong.
        EXPECT_EQ (host::Project ().UndoCount (), 0u) << c.steps;
    }
}

} // namespace hostdb
