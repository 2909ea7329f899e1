// The session player: a person's steps, and refusals naming the file, step and reason.
#include "HostDbFixture.hpp"

#include <fstream>
#include <sstream>

#include "session/SessionPlayer.hpp"

namespace hostdb {

namespace {

// Checks the session player by handing it whole JSON session texts and comparing the outcome. One
// test plays short sessions that must fail and compares the error text; the other plays a long
// editing session, then reads the printed output, the global project and the saved file. Play is
// the way in for both: it gives the player the source name s.json, which is why the messages start
// with that name, and it hands back the printed output whether or not the session succeeded. The
// project is shared state, so a test must start from a fresh SetUp.
bool Play (const std::string& text, std::string& output, std::string& error)
{
    std::ostringstream out;
    bool ok = host::PlaySessionText (text, "s.json", out, error);
    output = out.str ();
    return ok;
}

} // namespace

TEST_F (HostDb, RefusedStepsNameTheFileTheStepAndTheReason)
{
    // A case holds just the JSON list of steps; the loop puts the object with its "steps" key
    // around it.
    struct Case {
        const char* steps;
        const char* message;
    };
    // The step number counts from 1, while indexes inside a field count from 0: 'elements[0]' in
    // step 1 is the first id of the first step. The menu case has a good first step, so its
    // message must say step 2.
    const Case cases[] = {
        {R"([{"do": "select", "elements": ["R9"]}])", "s.json: step 1 (select): field 'elements[0]': no element 'R9'"},
        {R"([{"do": "select", "elements": ["H1"]}])",
         "s.json: step 1 (select): field 'elements[0]': element 'H1' is on a hidden layer and cannot be clicked"},
        {R"([{"do": "select", "elements": ["R1"], "ad": true}])", "s.json: step 1 (select): field 'ad': unknown field"},
        {R"([{"do": "select", "elements": []}, {"do": "menu", "menu": 32501}])", "s.json: step 2 (menu): there is no menu command 32501"},
        {R"([{"do": "menu"}])", "s.json: step 1 (menu): field 'menu': missing"},
        {R"([{"do": "moveRoof", "roof": "W1", "by": [1, 0]}])", "s.json: step 1 (moveRoof): element 'W1' is not a roof"},
        {R"([{"do": "moveRoof", "roof": "R1", "by": [1]}])", "s.json: step 1 (moveRoof): field 'by': expected a move [dx, dy] or [dx, dy, dz]"},
        {R"([{"do": "changeRoof", "roof": "R1", "slope": "x"}])", "s.json: step 1 (changeRoof): field 'slope': expected an angle in degrees"},
        {R"([{"do": "reshapeRoof", "roof": "R1", "slope": 40}])", "s.json: step 1 (reshapeRoof): field 'slope': cannot be changed here"},
        {R"([{"do": "deleteRoof", "roof": "R9"}])", "s.json: step 1 (deleteRoof): field 'roof': no element 'R9'"},
        {R"([{"do": "clickPalette", "palette": 32601, "item": 3}])", "s.json: step 1 (clickPalette): the palette 32601 is not open"},
        {R"([{"do": "answerDialog", "values": {"x": 1}}])", "s.json: step 1 (answerDialog): field 'values.x': expected an item number from 1"},
        {R"([{"do": "undo"}])", "s.json: step 1 (undo): there is nothing to undo"},
        {R"([{"do": "placeSkylight", "roof": "R1", "id": "W1", "position": [1, 1]}])", "s.json: step 1 (placeSkylight): field 'id': the id 'W1' is taken"},
        {R"([{"go": "menu"}])", "s.json: step 1: field 'do': missing"},
        {R"([{"do": "answerDialog", "values": {"4": 5}, "values": {"3": 0}}])",
         "s.json: step 1 (answerDialog): field 'values': given more than once"},
        {R"([{"do": "answerDialog", "texts": {"4": "a"}, "values": {"3": 0}, "texts": {"5": "b"}}])",
         "s.json: step 1 (answerDialog): field 'texts': given more than once"},
    };
    for (const Case& c : cases) {
        // Runs again for every case, besides the call gtest makes before the body, so a case does
        // not depend on what the one before it did. The undo case, for one, needs an empty
        // history.
        SetUp ();
        std::string output, error;
        EXPECT_FALSE (Play (std::string ("{\"steps\": ") + c.steps + "}", output, error)) << c.steps;
        EXPECT_EQ (error, c.message) << c.steps;
    }
    std::string output, error;
    EXPECT_FALSE (Play (R"({"steps": [{"do": "fly"}]})", output, error));
    // Compares the start of the message and no more, as rfind with position 0 can match nowhere
    // else. The list of known steps that follows may then grow without breaking the test.
    EXPECT_EQ (error.rfind ("s.json: step 1 (fly): field 'do': unknown step 'fly' (select, menu, ", 0), 0u) << error;
    EXPECT_FALSE (Play ("{\"steps\": [\n  {\"do\": \"select\",}\n  {}]}", output, error));
    EXPECT_EQ (error, "s.json: line 3, column 3: Missing a comma or ']' after an array element.");
}

TEST_F (HostDb, ASessionEditsRoofsUndoesAndSaves)
{
    std::string path = ::testing::TempDir () + "session-result.json";
    // Five steps edit the project: move, change, reshape, place and delete. Undoing two takes back
    // the delete and the skylight, and the redo brings the skylight back, so R2 and S2 must both
    // exist at the end.
    std::string session = R"({"steps": [
        {"do": "select", "elements": ["R1", "O2"]},
        {"do": "print", "what": "selection"},
        {"do": "moveRoof", "roof": "R1", "by": [1, 0, 0.5]},
        {"do": "changeRoof", "roof": "R1", "slope": 35, "thickness": 0.2},
        {"do": "reshapeRoof", "roof": "R2", "pivot": [[20, 0], [32, 0], [32, 6], [20, 6]]},
        {"do": "placeSkylight", "roof": "R1", "id": "S2", "position": [4, 4], "width": 0.6},
        {"do": "deleteRoof", "roof": "R2"},
        {"do": "undo", "times": 2},
        {"do": "redo"},
        {"do": "save", "file": ")" + path + R"("},
        {"do": "print", "what": "summary"}
    ]})";
    std::string output, error;
    ASSERT_TRUE (Play (session, output, error)) << error;
    // O2 brings the rest of its group.
    EXPECT_NE (output.find ("Selection: R1 O2 O1\n"), std::string::npos) << output;
    // 5 edits - 2 undone + 1 redone = 4; select, print and save add nothing to the history.
    EXPECT_NE (output.find ("  undo steps: 4\n"), std::string::npos) << output;

    const host::ProjectElement* r1 = host::Project ().FindByFileId ("R1");
    // Exact comparison works because the expected angle comes from the same conversion of 35
    // degrees.
    EXPECT_EQ (r1->roof.angle, host::RadiansOf (35.0));
    EXPECT_EQ (r1->roof.thickness, 0.2);
    // The third number of the move raised the level by 0.5, and changeRoof, which gave no level,
    // left it there.
    EXPECT_EQ (r1->roof.level, 3.5);
    EXPECT_EQ (r1->roof.outline.contours[0][0], (host::Point2 {1.0, 0.0}));
    EXPECT_TRUE (Exists ("S2"));
    EXPECT_TRUE (Exists ("R2"));
    // The step set the pivot polygon, yet the outline is read here: reshaping has to carry the new
    // corner at x = 32 over to it.
    EXPECT_EQ (host::Project ().FindByFileId ("R2")->roof.outline.contours[0][1].x, 32.0);
    EXPECT_EQ (host::Project ().UndoNames ().back (), "Place Skylight");

    std::ifstream in (path);
    std::stringstream saved;
    saved << in.rdbuf ();
    // The file must match the project's text now and again after loading it back, so a save and
    // load loses nothing that the text holds.
    EXPECT_EQ (saved.str (), Text ());
    ASSERT_TRUE (testhost::LoadProject (saved.str (), error)) << error;
    EXPECT_EQ (Text (), saved.str ());
    std::remove (path.c_str ());
}

} // namespace hostdb
