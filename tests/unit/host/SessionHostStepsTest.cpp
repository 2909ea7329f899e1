// Steps and prints a person needs around the product commands: elements named by their
// element ID, group suspension, rubber lines drawn by the add-on, and objects that keep the
// sizes given.
#include "HostDbFixture.hpp"

#include <cstring>
#include <sstream>

#include "environment/Environment.hpp"
#include "session/SessionPlayer.hpp"

namespace hostdb {

namespace {

// Wraps a JSON array of steps into a session and plays it. The output is handed over on failure
// too, so it holds whatever was printed before the refused step.
bool Play (const std::string& steps, std::string& output, std::string& error)
{
    std::ostringstream out;
    bool ok = host::PlaySessionText ("{\"steps\": " + steps + "}", "s.json", out, error);
    output = out.str ();
    return ok;
}

// Gives an element an element ID by replacing it with an edited copy inside a step of its own, so
// each call changes the project through the normal path. The file id must exist.
void SetElementID (const char* id, const std::u16string& text)
{
    host::ProjectElement e = *host::Project ().FindByFileId (id);
    e.elementID = text;
    host::Project ().BeginStep ("Test");
    ASSERT_EQ (host::Project ().ReplaceElement (e), host::DbError::None);
    host::Project ().EndStep (true);
}

} // namespace

// A name is tried as a file id first and only then as an element ID, and an element ID must be
// unique to be accepted. The IDs set up here produce one case of each outcome.
TEST_F (HostDb, StepsNameElementsByFileIdThenByElementID)
{
    SetElementID ("O1", u"Ardeno_001");
    SetElementID ("W1", u"R2");          // a file id wins over an element ID
    // S1 and O2 share this ID on purpose, so the name alone cannot decide between them.
    SetElementID ("S1", u"Tw\u00edn");
    SetElementID ("O2", u"Tw\u00edn");
    struct Case {
        const char* name;
        const char* selected;           // nullptr: refused with message
        const char* message;
    };
    // O1 and O2 are grouped, so picking O1 by its element ID selects both. "R2" gives the element
    // with that file id although W1 now carries the same text as its element ID. An empty name is
    // looked up like any other and finds nothing.
    const Case cases[] = {
        {"RF-1", "R1", nullptr},
        {"Ardeno_001", "O1 O2", nullptr},
        {"R2", "R2", nullptr},
        {"W1", "W1", nullptr},
        {"Tw\u00edn", nullptr, "s.json: step 1 (select): field 'elements[0]': the element ID 'Tw\u00edn' names 2 elements; name one by its file id"},
        {"Ardeno_009", nullptr, "s.json: step 1 (select): field 'elements[0]': no element 'Ardeno_009'"},
        {"", nullptr, "s.json: step 1 (select): field 'elements[0]': no element ''"},
    };
    for (const Case& c : cases) {
        // Starts each case with nothing selected, so a refused step can be shown to leave the
        // selection empty and an earlier result cannot pass for a new one.
        host::Project ().SetSelection ({});
        std::string output, error;
        // The print step runs only if the selection was accepted, so its output shows which
        // elements the name led to.
        bool ok = Play (std::string (R"([{"do": "select", "elements": [")") + c.name + R"("]}, {"do": "print", "what": "selection"}])",
                        output, error);
        if (c.selected == nullptr) {
            EXPECT_FALSE (ok) << c.name;
            EXPECT_EQ (error, c.message) << c.name;
            EXPECT_TRUE (host::Project ().Selection ().empty ()) << c.name;
        } else {
            EXPECT_TRUE (ok) << c.name << ": " << error;
            EXPECT_EQ (output, std::string ("Selection: ") + c.selected + "\n") << c.name;
        }
    }
    // Every step that names elements goes the same way.
    std::string output, error;
    // RF-1 is not a file id; the step reaches R1 through its element ID.
    ASSERT_TRUE (Play (R"([{"do": "deleteRoof", "roof": "RF-1"}])", output, error)) << error;
    EXPECT_FALSE (Exists ("R1"));
}

// With groups suspended, selecting or deleting O2 leaves its partner O1 alone. The suspension
// lasts across steps until it is switched off again.
TEST_F (HostDb, SuspendedGroupsLetOneElementBePickedAndDeleted)
{
    std::string output, error;
    ASSERT_TRUE (Play (R"([{"do": "suspendGroups", "on": true}, {"do": "select", "elements": ["O2"]},
                           {"do": "print", "what": "selection"}, {"do": "deleteElements", "elements": ["O2"]},
                           {"do": "suspendGroups", "on": false}, {"do": "select", "elements": ["O1"]},
                           {"do": "print", "what": "selection"}])",
                       output, error))
        << error;
    // The second line holds O1 by itself although groups count again by then, because its partner
    // has been deleted.
    EXPECT_EQ (output, "Selection: O2\nSelection: O1\n");
    EXPECT_FALSE (Exists ("O2"));
    EXPECT_TRUE (Exists ("O1"));
    EXPECT_FALSE (host::Project ().GroupsSuspended ());
    // Only the deletion is undoable; selecting and suspending groups add no step.
    EXPECT_EQ (host::Project ().UndoCount (), 1u);

    struct Case {
        const char* steps;
        const char* message;
    };
    const Case cases[] = {
        {R"([{"do": "suspendGroups"}])", "s.json: step 1 (suspendGroups): field 'on': missing"},
        {R"([{"do": "suspendGroups", "on": 1}])", "s.json: step 1 (suspendGroups): field 'on': expected true or false"},
        {R"([{"do": "suspendGroups", "on": true, "off": false}])", "s.json: step 1 (suspendGroups): field 'off': unknown field"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE (Play (c.steps, output, error)) << c.steps;
        EXPECT_EQ (error, c.message) << c.steps;
        // The last case has a valid "on": true beside the unknown field, yet groups stay active:
        // the step is checked as a whole before it takes effect.
        EXPECT_FALSE (host::Project ().GroupsSuspended ()) << c.steps;
    }
}

namespace {

// A feedback that draws a rectangle from (1, 1) to the cursor, as an add-on's does.
void DrawRectangle (const API_RubberLineInfo* info)
{
    // The fixed corner and the cursor are opposite corners; the other two take one coordinate from
    // each. A cursor at (4, 2.5) gives (1, 1), (4, 1), (4, 2.5) and (1, 2.5). Height 0 is fixed
    // for all but the cursor's corner.
    const API_Coord3D a {1.0, 1.0, 0.0}, c = info->actCoord;
    const API_Coord3D b {c.x, a.y, 0.0}, d {a.x, c.y, 0.0};
    const API_Coord3D corners[] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) {
        API_RubberLineType line {};
        line.c1 = corners[i];
        // The remainder joins the last corner to the first: for i = 3 it is corner 0, which closes
        // the outline.
        line.c2 = corners[(i + 1) % 4];
        ACAPI_UserInput_DrawRubberLine (&line);
    }
}

} // namespace

TEST_F (HostDb, RubberLinesArePrintedWithBothEndsByTheFeedbackThatDrewThem)
{
    host::UserInput& input = host::TheEnvironment ().userInput;
    // The points the host will hand out as clicks, one for each request. The third request below
    // finds none left and is cancelled.
    input.points = {{4.0, 2.5, 0.0}, {1.0 / 3.0, -2.0, 0.0}};
    API_RubberLineType loose {};
    // The tiny y must print as 0, while the height of 7 shows that z is printed too.
    loose.c2 = {0.0, 1e-11, 7.0};
    // Drawn directly, outside any point request, so it is listed with "-" in place of a number.
    ASSERT_EQ (ACAPI_UserInput_DrawRubberLine (&loose), NoError);
    API_GetPointType point {};
    ASSERT_EQ (ACAPI_UserInput_GetPoint (&point, DrawRectangle, nullptr), NoError);
    ASSERT_EQ (ACAPI_UserInput_GetPoint (&point, DrawRectangle, nullptr), NoError);
    // The cancelled request draws nothing: the printout below has no lines numbered 3.
    EXPECT_EQ (ACAPI_UserInput_GetPoint (&point, DrawRectangle, nullptr), APIERR_CANCEL);

    std::string output, error;
    ASSERT_TRUE (Play (R"([{"do": "print", "what": "rubberLines"}])", output, error)) << error;
    // The number tells which point request the feedback ran for, and lines keep the order they
    // were drawn in. Each request gives four lines, the second with its cursor at (1/3, -2),
    // printed with ten decimals.
    EXPECT_EQ (output,
               "Rubber lines:\n"
               "  -  (0, 0, 0) - (0, 0, 7)\n"
               "  1  (1, 1, 0) - (4, 1, 0)\n"
               "  1  (4, 1, 0) - (4, 2.5, 0)\n"
               "  1  (4, 2.5, 0) - (1, 2.5, 0)\n"
               "  1  (1, 2.5, 0) - (1, 1, 0)\n"
               "  2  (1, 1, 0) - (0.3333333333, 1, 0)\n"
               "  2  (0.3333333333, 1, 0) - (0.3333333333, -2, 0)\n"
               "  2  (0.3333333333, -2, 0) - (1, -2, 0)\n"
               "  2  (1, -2, 0) - (1, 1, 0)\n");
}

TEST_F (HostDb, PrintMenusRefusesNothingAndListsNoCommandsWithoutAnAddOn)
{
    std::string output, error;
    ASSERT_TRUE (Play (R"([{"do": "print", "what": "menus"}])", output, error)) << error;
    // Without an add-on the heading still appears, and an empty list is not an error.
    EXPECT_EQ (output, "Menus:\n");
}

namespace {

// O1 with "A" and "B" in its parameter list, placed with the given sizes or not.
const char* const SizedProject = R"({
  "format": "ardeno-project", "version": 1,
  "elements": [
    {"id": "O1", "type": "object", "libraryPart": "Tile", "position": [1, 1], "xRatio": 2.5, "yRatio": 0.5,
     "fixedSize": true,
     "parameters": [{"name": "A", "type": "Length", "value": 1}, {"name": "B", "type": "Length", "value": 1},
                    {"name": "C", "type": "Length", "value": 1}]},
    {"id": "O2", "type": "object", "libraryPart": "Tile", "position": [2, 1], "xRatio": 2.5,
     "parameters": [{"name": "A", "type": "Length", "value": 1}, {"name": "B", "type": "Length", "value": 1}]}
  ]
})";

// Reads the numeric value of a named parameter straight from the stored object. A missing name
// fails the test but lets it run on, so -1.0 is returned only to complete the call.
double Param (const char* id, const char* name)
{
    for (const host::ObjectParam& p : host::Project ().FindByFileId (id)->object.params)
        if (p.name == name)
            return p.real;
    ADD_FAILURE () << id << " has no " << name;
    return -1.0;
}

} // namespace

// Follows the flag through loading, changing, creating, writing a parameter list and saving. While
// it is set, xRatio and yRatio govern the parameters A and B; loading alone does not apply them.
TEST_F (HostDb, AnObjectKeepingTheSizesGivenHasThemAsAAndB)
{
    std::string error;
    ASSERT_TRUE (testhost::LoadProject (SizedProject, error)) << error;
    const std::string loaded = Text ();
    EXPECT_NE (loaded.find ("\"fixedSize\": true"), std::string::npos) << loaded;
    // O2 was loaded without the flag, and the saved text leaves it out instead of writing false.
    EXPECT_EQ (loaded.find ("\"fixedSize\": false"), std::string::npos) << loaded;
    // The file is taken as it stands.
    EXPECT_EQ (Param ("O1", "A"), 1.0);

    // A change of anything applies the sizes; an object without the flag keeps its A and B.
    for (const char* id : {"O1", "O2"}) {
        API_Element element = Read (id), mask;
        EXPECT_EQ (element.object.useXYFixSize, std::strcmp (id, "O1") == 0) << id;
        // The level has nothing to do with the sizes, so any new A or B must come from the host
        // applying them and not from this request.
        element.object.level = 0.5;
        // The mask is declared uninitialised above and must be cleared before a field is set in
        // it.
        ACAPI_ELEMENT_MASK_CLEAR (mask);
        ACAPI_ELEMENT_MASK_SET (mask, API_ObjectType, level);
        ASSERT_EQ (Command ([&] { return ACAPI_Element_Change (&element, &mask, nullptr, 0, true); }), NoError) << id;
    }
    // Both were 1 in the file and now equal xRatio 2.5 and yRatio 0.5. C keeps its value, as only
    // A and B are tied to the sizes.
    EXPECT_EQ (Param ("O1", "A"), 2.5);
    EXPECT_EQ (Param ("O1", "B"), 0.5);
    EXPECT_EQ (Param ("O1", "C"), 1.0);
    // O2 also has an xRatio of 2.5, so its unchanged A shows that the flag decides and not the
    // ratio.
    EXPECT_EQ (Param ("O2", "A"), 1.0);
    EXPECT_EQ (Param ("O2", "B"), 1.0);

    // Turning the flag on for a new object: its A and B follow from the start.
    API_Element element = Read ("O2");
    API_ElementMemo memo {};
    // The memo carries O2's own list, where A and B are both 1, into the new object. The sizes
    // therefore have to override what the caller passes.
    ASSERT_EQ (ACAPI_Element_GetMemo (G ("O2"), &memo, APIMemoMask_AddPars), NoError);
    // A null GUID leaves the identity to the host. After the creation the header holds the new
    // GUID, which the lookups below depend on.
    element.header.guid = APINULLGuid;
    element.object.useXYFixSize = true;
    // Neither ratio occurs in O2 or its list, so finding them in the new object proves where A and
    // B came from.
    element.object.xRatio = 4.25;
    element.object.yRatio = 0.75;
    ASSERT_EQ (Command ([&] { return ACAPI_Element_Create (&element, &memo); }), NoError);
    // The memo's handles belong to the caller and are released before the struct is filled again
    // below.
    ACAPI_DisposeElemMemoHdls (&memo);
    const host::ProjectElement* created = host::Project ().Find (element.header.guid);
    ASSERT_NE (created, nullptr);
    EXPECT_TRUE (created->object.fixedSize);
    // Index 0 is A and index 1 is B, in the order of the list copied from O2.
    EXPECT_EQ (created->object.params[0].real, 4.25);
    EXPECT_EQ (created->object.params[1].real, 0.75);

    // A parameter list written alone cannot undo the sizes either.
    ASSERT_EQ (ACAPI_Element_GetMemo (G ("O2"), &memo, APIMemoMask_AddPars), NoError);
    // Writes O2's list, with A at 1, over the new object's. A stays 4.25 because the sizes are
    // applied again after the write.
    ASSERT_EQ (Command ([&] { return ACAPI_Element_ChangeMemo (element.header.guid, APIMemoMask_AddPars, &memo); }), NoError);
    ACAPI_DisposeElemMemoHdls (&memo);
    EXPECT_EQ (host::Project ().Find (element.header.guid)->object.params[0].real, 4.25);

    // Saved and read again, byte for byte.
    const std::string saved = Text ();
    // Here the saved text includes an object created in the session, so its flag, ratios and
    // parameters must all survive the round trip.
    ASSERT_TRUE (testhost::LoadProject (saved, error)) << error;
    EXPECT_EQ (Text (), saved);
}

} // namespace hostdb
