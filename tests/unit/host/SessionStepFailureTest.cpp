// A step that fails leaves everything as it was: the project, the selection, the undo
// history, the reports, the queued answers and input, and the files. One failing step of
// every kind, after a few steps that left some history to lose.
#include "HostDbFixture.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "api/Notifier.hpp"
#include "dialogs/DialogDriver.hpp"
#include "environment/Environment.hpp"
#include "library/LibraryManager.hpp"
#include "report/ReportWindow.hpp"
#include "session/SessionPlayer.hpp"
#include "session/StepBounds.hpp"

namespace hostdb {

namespace {

// Plays one failing step per case against a project with some history and checks that nothing
// observable has moved. HostState::Now copies the state out of the host's global objects, once
// before the failing step and once after it, and ExpectSame compares the two copies. FileExists
// covers what a copy cannot show, files on disk. Two further tests set the limits of this: steps
// exactly at their bounds must act, and a refused save must keep the old file while a good one
// replaces it. The order in the main test matters, as the first copy has to be taken after the
// history has played and before the failing step.
bool FileExists (const std::string& path)
{
    return std::ifstream (path).good ();
}

// Everything a step could change.
struct HostState {
    // The whole project as file text, so a change to any value that gets written shows up without
    // naming the field here.
    std::string project;
    // Compared as a list, so a changed order counts as a difference too.
    std::vector<API_Guid> selection;
    // Names and not just a count: a step that dropped one entry and added another would keep the
    // number the same.
    std::vector<std::string> undoNames;
    // A new edit would normally clear what can be redone, so this catches a step that edits first
    // and then takes the edit back.
    size_t redoCount = 0;
    size_t notifications = 0;
    size_t reports = 0;
    // Answers waiting for later dialogs; a refused answerDialog or answerAlert must not leave one
    // behind for the next dialog to pick up.
    size_t queuedAnswers = 0;
    // Points waiting as user input. The clickPoints case with a good point before a bad one fails
    // here if points are queued while they are still being checked.
    size_t points = 0;
    bool canceled = false;
    size_t libraries = 0;

    // Holds copies, not references, so the first state stays as it was while the failing step
    // runs. A new kind of state that steps can change needs a field, a line here and a line in
    // ExpectSame; leaving out the last makes the check silently pass.
    static HostState Now ()
    {
        HostState s;
        s.project = host::WriteProject (host::Project ());
        s.selection = host::Project ().Selection ();
        s.undoNames = host::Project ().UndoNames ();
        s.redoCount = host::Project ().RedoCount ();
        s.notifications = host::Notifications ().Log ().size ();
        s.reports = host::Reports ().Entries ().size ();
        s.queuedAnswers = host::Dialogs ().QueuedAnswers ();
        s.points = host::TheEnvironment ().userInput.points.size ();
        s.canceled = host::TheEnvironment ().processWindow.canceled;
        s.libraries = host::Libraries ().LoadedLibraries ().size ();
        return s;
    }
};

// Uses EXPECT throughout, so one difference does not hide the others, and adds the case's
// description to each, since the loop runs many cases through the same lines.
void ExpectSame (const HostState& before, const HostState& after, const std::string& what)
{
    EXPECT_EQ (after.project, before.project) << what;
    EXPECT_EQ (after.selection, before.selection) << what;
    EXPECT_EQ (after.undoNames, before.undoNames) << what;
    EXPECT_EQ (after.redoCount, before.redoCount) << what;
    EXPECT_EQ (after.notifications, before.notifications) << what;
    EXPECT_EQ (after.reports, before.reports) << what;
    EXPECT_EQ (after.queuedAnswers, before.queuedAnswers) << what;
    EXPECT_EQ (after.points, before.points) << what;
    EXPECT_EQ (after.canceled, before.canceled) << what;
    EXPECT_EQ (after.libraries, before.libraries) << what;
}

} // namespace

TEST_F (HostDb, AFailingStepOfAnyKindChangesNothing)
{
    // A path that no case may write. It is removed first because a file left by an earlier run
    // would look like one written by a refused step; it does not matter if there is none.
    const std::string never = ::testing::TempDir () + "never-written.json";
    std::remove (never.c_str ());
    // Two steps to undo and one to redo, R1 selected.
    const std::string history = R"(
        {"do": "select", "elements": ["R1"]},
        {"do": "moveRoof", "roof": "R2", "by": [1, 0]},
        {"do": "changeRoof", "roof": "R1", "thickness": 0.25},
        {"do": "moveRoof", "roof": "R1", "by": [0, 1]},
        {"do": "undo"})";

    // The step and the message are std::string because some are put together at run time, from the
    // path above or the shared wordings below.
    struct Case {
        const char* what;
        std::string step;
        // How the message goes on after "s.json: step 1 (do): " (the steps that patch an
    // element give the field and the loader's words for it).
    std::string message;
    };
    // Wording for plain numbers, such as a move, a dialog value or an object parameter. The two
    // below have the same limits but name metres, and a wrong corner is reported as coordinates
    // and a wrong height as a length.
    const std::string bound = "expected a number from -10000000 to 10000000";
    // Steps that give an element's fields have them read as a project file's are.
    const std::string coordinates = "expected coordinates from -10000000 to 10000000 m";
    const std::string length = "expected a length from -10000000 to 10000000 m";
    // Some values pass their own check and fail on the result. A move by 9999995 is below
    // 10000000, but takes a corner with x above 5 over the limit; a rise of 9999999 does the same
    // to a level of 3, giving 10000002. Where a step has two faults, the message shows which is
    // found first: the menu case reports the command, not the extra field. In the nested text, 256
    // brackets are allowed, so the one at column 257 is refused.
    const Case cases[] = {
        {"select, unknown field", R"({"do": "select", "elements": ["R2"], "ad": true})", "field 'ad': unknown field"},
        {"select, a missing element after a good one", R"({"do": "select", "elements": ["R2", "R9"]})",
         "field 'elements[1]': no element 'R9'"},
        {"menu, unknown field", R"({"do": "menu", "menu": 32501, "x": 1})", "there is no menu command 32501"},
        {"answerDialog, unknown field", R"({"do": "answerDialog", "click": 1, "x": 1})", "field 'x': unknown field"},
        {"answerDialog, a value beyond the bound", R"({"do": "answerDialog", "values": {"3": 1e308}})",
         "field 'values.3': " + bound},
        {"answerAlert, unknown field", R"({"do": "answerAlert", "button": 1, "x": 1})", "field 'x': unknown field"},
        {"clickPalette, not open", R"({"do": "clickPalette", "palette": 32601, "item": 1})", "the palette 32601 is not open"},
        {"clickPalette, a value beyond the bound", R"({"do": "clickPalette", "palette": 32601, "item": 1, "values": {"2": -2e7}})",
         "field 'values.2': " + bound},
        {"moveRoof, unknown field", R"({"do": "moveRoof", "roof": "R1", "by": [1, 0], "x": 1})", "field 'x': unknown field"},
        {"moveRoof by 1e308", R"({"do": "moveRoof", "roof": "R1", "by": [1e308, 0]})", "field 'by[0]': " + bound},
        {"moveRoof, dz beyond the bound", R"({"do": "moveRoof", "roof": "R1", "by": [0, 0, -1e9]})", "field 'by[2]': " + bound},
        {"moveRoof, a move that takes the roof beyond the bound", R"({"do": "moveRoof", "roof": "R1", "by": [9999995, 0]})",
         "field 'by': the move takes 'outline[1]' beyond 10000000 m from the origin"},
        {"moveRoof, a move that takes the level beyond the bound", R"({"do": "moveRoof", "roof": "R1", "by": [0, 0, 9999999]})",
         "field 'by': the move takes 'level' beyond 10000000 m from the origin"},
        {"moveRoof, not a roof", R"({"do": "moveRoof", "roof": "W1", "by": [1, 0]})", "element 'W1' is not a roof"},
        {"reshapeRoof, a corner beyond the bound", R"({"do": "reshapeRoof", "roof": "R2", "pivot": [[20, 0], [2e7, 0], [30, 6]]})",
         "field 'pivot[1]': " + coordinates},
        {"reshapeRoof, a hole beyond the bound", R"({"do": "reshapeRoof", "roof": "R1", "holes": [[[2, 2], [2, 3], [3, -1e300]]]})",
         "field 'holes[0][2]': " + coordinates},
        {"reshapeRoof, unknown field", R"({"do": "reshapeRoof", "roof": "R1", "slope": 40})", "field 'slope': cannot be changed here"},
        {"changeRoof, level beyond the bound", R"({"do": "changeRoof", "roof": "R1", "level": 1e8})", "field 'level': " + length},
        {"changeRoof, a level height beyond the bound",
         R"({"do": "changeRoof", "roof": "R2", "levels": [{"height": 0, "angle": 30}, {"height": 5e7, "angle": 40}]})",
         "field 'levels[1].height': " + length},
        {"changeRoof, overhang beyond the bound", R"({"do": "changeRoof", "roof": "R2", "overhang": 1e9})",
         "field 'overhang': " + length},
        {"deleteRoof, unknown field", R"({"do": "deleteRoof", "roof": "R1", "x": 1})", "field 'x': unknown field"},
        {"placeSkylight, unknown field", R"({"do": "placeSkylight", "roof": "R1", "position": [4, 4], "x": 1})",
         "field 'x': unknown field"},
        {"placeSkylight, position beyond the bound", R"({"do": "placeSkylight", "roof": "R1", "position": [4, 1e300]})",
         "field 'position': " + coordinates},
        {"placeSkylight, no width", R"({"do": "placeSkylight", "roof": "R1", "position": [4, 4], "width": 0})",
         "field 'width': expected a size above 0"},
        {"addLibrary, unknown field", R"({"do": "addLibrary", "file": "x.lib", "x": 1})", "field 'x': unknown field"},
        {"placeObject, unknown field", R"({"do": "placeObject", "libraryPart": "Tile", "position": [1, 1], "x": 1})",
         "field 'libraryPart': no loaded library part 'Tile'"},
        {"placeObject, a parameter beyond the bound", R"({"do": "placeObject", "libraryPart": "Tile", "position": [1, 1], "parameters": {"A": 1e12}})",
         "field 'parameters.A': " + bound},
        {"placeObject, level beyond the bound", R"({"do": "placeObject", "libraryPart": "Tile", "position": [1, 1], "level": -1e8})",
         "field 'level': " + length},
        {"setParameters, not an object", R"({"do": "setParameters", "element": "R1", "parameters": {}})",
         "field 'element': element 'R1' is not an object"},
        {"printParameters, unknown field", R"({"do": "printParameters", "element": "R1", "x": 1})",
         "field 'element': element 'R1' is not an object"},
        {"undo, more times than there are steps", R"({"do": "undo", "times": 5})", "field 'times': there are 2 steps to undo, not 5"},
        {"undo, unknown field", R"({"do": "undo", "x": 1})", "field 'x': unknown field"},
        {"redo, more times than there are steps", R"({"do": "redo", "times": 2})", "field 'times': there is 1 step to redo, not 2"},
        {"redo, unknown field", R"({"do": "redo", "x": 1})", "field 'x': unknown field"},
        {"clickPoints, a bad point after a good one", R"({"do": "clickPoints", "points": [[0, 0, 0], [1, 1]]})",
         "field 'points[1]': expected a point [x, y, z]"},
        {"clickPoints, a point beyond the bound", R"({"do": "clickPoints", "points": [[0, 0, 0], [0, 0, 1e9]]})",
         "field 'points[1]': " + coordinates},
        {"cancelProcess, unknown field", R"({"do": "cancelProcess", "x": 1})", "field 'x': unknown field"},
        {"save, unknown field", R"({"do": "save", "file": ")" + never + R"(", "x": 1})", "field 'x': unknown field"},
        {"save, over a folder", R"({"do": "save", "file": "/tmp"})", "/tmp: not a regular file"},
        {"save, into a folder that does not exist", R"({"do": "save", "file": ")" + never + R"(.missing/p.json"})",
         never + ".missing/p.json: cannot write the file"},
        {"classifyEdges, unknown field", R"({"do": "classifyEdges", "x": 1})", "the add-on has no edge analysis entry"},
        {"printPlanes, unknown field", R"({"do": "printPlanes", "x": 1})", "the add-on has no roof reading entry"},
        {"print, unknown field", R"({"do": "print", "what": "summary", "x": 1})", "field 'x': unknown field"},
        {"pageRequest, no page of the add-on", R"({"do": "pageRequest", "page": 32601, "request": {"command": "get-version"}})",
         "field 'page': expected 32602 (the tile page) or 32603 (the accessory page)"},
        {"pageRequest, a request that is a number", R"({"do": "pageRequest", "page": 32602, "request": 5})",
         "field 'request': expected the command object or a text"},
        {"pageRequest, no request", R"({"do": "pageRequest", "page": 32602})", "field 'request': missing"},
        {"pageRequest, a text nested deeper than any input may be",
         R"({"do": "pageRequest", "page": 32602, "request": ")" + std::string (100000, '[') + R"("})",
         "field 'request': line 1, column 257: arrays and objects are nested deeper than 256 levels"},
        {"pageRequest, no page entry", R"({"do": "pageRequest", "page": 32603, "request": "{}"})", "the add-on has no page request entry"},
        {"attributeCatalogue, an unknown kind", R"({"do": "attributeCatalogue", "kind": "walls", "file": ")" + never + R"("})",
         "field 'kind': unknown kind 'walls' (pens, layers, lines, fills, composites, materials, buildingMaterials, profiles)"},
        {"attributeCatalogue, a kind in capitals", R"({"do": "attributeCatalogue", "kind": "Fills"})", "field 'kind': unknown kind 'Fills'"},
        {"attributeCatalogue, no kind", R"({"do": "attributeCatalogue", "file": ")" + never + R"("})", "field 'kind': missing"},
        {"attributeCatalogue, an empty file path", R"({"do": "attributeCatalogue", "kind": "fills", "file": ""})",
         "field 'file': expected a path"},
        {"attributeCatalogue, an icon folder that is no text", R"({"do": "attributeCatalogue", "kind": "fills", "iconFolder": 3})",
         "field 'iconFolder': expected a text"},
        {"attributeCatalogue, no catalogue entry", R"({"do": "attributeCatalogue", "kind": "pens", "file": ")" + never + R"("})",
         "the add-on has no attribute catalogue entry"},
    };
    for (const Case& c : cases) {
        // Each case starts from a new project, otherwise the history would pile up and the undo
        // and redo counts in the messages would no longer fit.
        SetUp ();
        std::string output, error;
        // Played as a session of its own, so the failing step is number 1 in its message. ASSERT,
        // because without this history the comparison below would prove little.
        ASSERT_TRUE (PlaySteps (history, output, error)) << error;
        // Three edits less one undone leaves 2 to undo and 1 to redo, the numbers the undo and
        // redo cases expect. The select adds no step.
        ASSERT_EQ (host::Project ().UndoCount (), 2u);
        const HostState before = HostState::Now ();
        // Cuts the step's name out of its JSON. The search text before the name is 7 characters
        // long: in {"do": "select", ... it starts at 1, the name at 8 and the closing quote is at
        // 14, so 14 - 1 - 7 = 6 characters are taken. A new case must therefore put "do" first,
        // with one space after the colon, and have another field after it.
        const std::string name = c.step.substr (c.step.find ("\"do\": \"") + 7, c.step.find ("\",") - c.step.find ("\"do\": \"") - 7);
        EXPECT_FALSE (PlaySteps (c.step, output, error)) << c.what;
        // Only the start has to match, since some messages go on, as with the list of kinds after
        // 'Fills'.
        EXPECT_EQ (error.rfind ("s.json: step 1 (" + name + "): " + c.message, 0), 0u) << c.what << ": " << error;
        // A refusal must come before anything is printed, which matters most for the print steps.
        EXPECT_EQ (output, "") << c.what;
        ExpectSame (before, HostState::Now (), c.what);
        EXPECT_FALSE (FileExists (never)) << c.what;
        // The name a save might leave unfinished content under must be free as well, not just the
        // target.
        EXPECT_FALSE (FileExists (never + ".saving")) << c.what;
    }
}

// The same steps within their bounds and preconditions do act.
TEST_F (HostDb, StepsAtTheirBoundsAct)
{
    std::string output, error;
    // Undo and redo ask for exactly the 2 steps that exist, the most they accept here. The level
    // and the clicked point lie right on the limit, so these also show that the limit itself is
    // allowed.
    ASSERT_TRUE (PlaySteps (R"({"do": "moveRoof", "roof": "R2", "by": [-9999980, 0, 0]},
                          {"do": "changeRoof", "roof": "R1", "level": -10000000},
                          {"do": "undo", "times": 2}, {"do": "redo", "times": 2},
                          {"do": "clickPoints", "points": [[10000000, -10000000, 0]]})",
                      output, error))
        << error;
    // 20 - 9999980 = -9999960, which is still inside the limit. Undoing and redoing both edits
    // must arrive at this same value.
    EXPECT_EQ (host::Project ().FindByFileId ("R2")->roof.pivot.contours[0][0].x, 20.0 - 9999980.0);
    EXPECT_EQ (host::Project ().FindByFileId ("R1")->roof.level, -1e7);
    EXPECT_EQ (host::TheEnvironment ().userInput.points.size (), 1u);
    EXPECT_TRUE (host::WithinStepBound (host::kMaxStepCoordinate));
    // The next larger double after the limit is already refused, so there is no tolerance. The
    // 1e300 just gives nextafter its direction.
    EXPECT_FALSE (host::WithinStepBound (std::nextafter (host::kMaxStepCoordinate, 1e300)));
}

// A save that fails leaves the file it would have replaced as it was.
TEST_F (HostDb, AFailedSaveKeepsTheOldFile)
{
    const std::string path = ::testing::TempDir () + "kept.json";
    { std::ofstream (path) << "old"; }
    std::string output, error;
    // The extra field makes the step fail although its path could be written, so the old content
    // must survive a refusal that has nothing to do with the disk.
    EXPECT_FALSE (PlaySteps (R"({"do": "save", "file": ")" + path + R"(", "x": 1})", output, error));
    std::stringstream kept;
    // The temporary stream lives to the end of the statement, long enough for its whole buffer to
    // be copied.
    kept << std::ifstream (path).rdbuf ();
    EXPECT_EQ (kept.str (), "old");
    // The same step without the extra field must replace the old content, which shows that the
    // path was not what stopped the first one.
    ASSERT_TRUE (PlaySteps (R"({"do": "save", "file": ")" + path + R"("})", output, error)) << error;
    std::stringstream saved;
    saved << std::ifstream (path).rdbuf ();
    EXPECT_EQ (saved.str (), Text ());
    // A successful save leaves just the target behind, with no second file beside it.
    EXPECT_FALSE (FileExists (path + ".saving"));
    std::remove (path.c_str ());
}

} // namespace hostdb
