// Project files: what loads, what is refused (with file, record and field), and
// saving and loading again without any change.
#include "HostDbFixture.hpp"

#include <cmath>

namespace hostdb {

namespace {

// Every kind of element and every optional part of the format.
const char* const FullProject = R"({
  "units": {"lengthUnit": 4, "roundInch": 8},
  "stories": [{"index": 0, "level": 0, "name": "Ground"}, {"index": 1, "level": 2.75, "name": "Upper"}],
  "currentStory": 1,
  "layers": [{"name": "Roofs", "locked": false}, {"index": 7, "name": "Hidden", "hidden": true}],
  "pens": [{"index": 10, "color": [1, 0, 0], "width": 0.35, "description": "crossings"}],
  "lineTypes": [{"name": "Solid"}],
  "fills": [{"name": "Brick", "solid": true}],
  "surfaceMaterials": [{"name": "Clay", "color": [0.7, 0.3, 0.2], "texture": "clay.png"}, {"name": "Zinc"}, {"name": "Ceramic \u00e9"}],
  "buildingMaterials": [{"name": "Tiles", "surface": "Clay", "cutFill": "Brick", "priority": 12}],
  "composites": [{"name": "Roof", "skins": [{"buildingMaterial": "Tiles", "thickness": 0.05, "framePen": 3}]}],
  "profiles": [{"name": "Rafter", "beam": true}],
  "elements": [
    {"id": "R1", "type": "roof", "layer": "Roofs", "outline": [[0, 0], [10, 0], [10, 6], [0, 6], [0, 0]],
     "holes": [[[2, 2], [2, 3], [3, 3], [3, 2]]], "arcs": [{"from": 1, "to": 2, "angle": 15}],
     "baseLine": [[0, 0], [10, 0]], "risingSide": "right", "slope": 22.5, "thickness": 0.25, "level": 3.1,
     "structure": "composite", "composite": "Roof",
     "overrides": {"top": "Zinc", "side": {"on": false, "material": "Clay"}}, "materialsChained": true,
     "elementID": "Roof \u00fcber", "observed": true,
     "userData": {"version": 2, "platformSign": 19778, "flags": 4294967295, "data": "AAEC/w=="},
     "model": {"faces": [{"contours": [[[0, 0, 3], [10, 0, 3], [10, 6, 5.5]]], "material": "Clay"}]}},
    {"id": "R2", "type": "roof", "class": "poly", "guid": "01234567-89AB-CDEF-0123-456789ABCDEF",
     "pivot": [[20, 0], [30, 0], [30, 6], [20, 6]], "contour": [[19.5, -0.5], [30.5, -0.5], [30.5, 6.5], [19.5, 6.5]],
     "levels": [{"height": 0, "angle": 30}, {"height": 2, "angle": {"radians": 0.7}}], "overhang": 0.5},
    {"id": "S1", "type": "skylight", "roof": "R1", "position": [6, 3], "width": 0.8, "height": 1.2},
    {"id": "W1", "type": "wall", "story": 0, "outline": [[0, -0.3], [10, -0.3], [10, 0], [0, 0]], "height": 3,
     "bottomOffset": -0.1, "buildingMaterial": 1},
    {"id": "F1", "type": "fill", "outline": [[0, 0], [1, 0], [1, 1]], "fill": "Brick", "pen": 5},
    {"id": "O1", "type": "object", "libraryPart": {"unid": "{4C02F4BF-AB94-4D00-B869-3D64F44EEE15}-{00000000-0000-0000-0000-000000000000}"},
     "position": [1, 1], "level": 3.2, "angle": 90, "mirrored": true, "owner": "R1",
     "parameters": [{"name": "A", "type": "Length", "value": 1.5},
                    {"name": "nodes", "type": "RealNum", "value": [[0, 0], [1, 0.5], [2, 1]]},
                    {"name": "codes", "type": "Integer", "value": [1, 2, 3]},
                    {"name": "names", "type": "CString", "value": ["ab", "\u00e9"], "description": "Names", "flags": 3},
                    {"name": "on", "type": "Boolean", "value": true},
                    {"name": "text", "type": "String", "value": "x\u00fcy"},
                    {"name": "empty", "type": "RealNum", "value": []},
                    {"name": "odd", "type": 99, "value": 4}]},
    {"id": "O2", "type": "object", "libraryPart": "Ridge", "position": [2, 1], "parameters": {"A": 2, "B": "t", "C": [[1, 2]]}},
    {"id": "P1", "type": "hotspot", "position": [0, 0], "height": 1.5, "pen": 10, "locked": true, "drawIndex": 3},
    {"id": "T1", "type": "text", "position": [1, 2], "content": "note", "layer": "Hidden"},
    {"id": "B1", "type": "slab", "outline": [[0, 0], [4, 0], [4, 4], [0, 4]], "level": 3, "thickness": 0.25}
  ],
  "links": [{"from": "R1", "to": "O1", "flags": 1}, {"from": "O1", "to": "R1", "flags": 1}, {"from": "R1", "to": "O2", "flags": 2}],
  "groups": [{"id": "G2", "members": ["G1", "P1"]}, {"id": "G1", "members": ["O1", "O2"]}],
  "selection": ["O2", "R1"],
  "suspendGroups": true
})";

} // namespace

TEST_F (HostDb, SavingAndLoadingGivesTheSameTextAgain)
{
    std::string error;
    ASSERT_TRUE (testhost::LoadProject (FullProject, error)) << error;
    // FullProject is not compared itself, as it is written by hand with short forms, such as O2's
    // parameters given as an object without types.
    std::string first = Text ();
    // This load replaces the project, so the checks further down read what came from the saved
    // text. They show that values were not lost on the way, which two equal texts alone would not.
    ASSERT_TRUE (testhost::LoadProject (first, error)) << error << "\n" << first;
    std::string second = Text ();
    EXPECT_EQ (first, second);
    // And the loaded project holds what the text said.
    const host::ProjectElement* r1 = host::Project ().FindByFileId ("R1");
    ASSERT_NE (r1, nullptr);
    EXPECT_EQ (r1->roof.outline.contours.size (), 2u);
    // The file gives five points, the last equal to the first; the closing point is dropped,
    // leaving four.
    EXPECT_EQ (r1->roof.outline.contours[0].size (), 4u);
    // Exact, although the slope is stored in radians and has been written out in between.
    EXPECT_EQ (r1->roof.angle, host::RadiansOf (22.5));
    EXPECT_FALSE (r1->roof.posSign);
    EXPECT_TRUE (r1->roof.topMaterial.on);
    // Surface materials without an index are numbered from 1 in the order of the file: Clay 1,
    // Zinc 2.
    EXPECT_EQ (r1->roof.topMaterial.index, 2);
    // An override that is off still keeps its material, so both parts have to be saved.
    EXPECT_FALSE (r1->roof.sideMaterial.on);
    EXPECT_EQ (r1->roof.sideMaterial.index, 1);
    // 4294967295 is the largest unsigned 32-bit value; a signed 32-bit integer could not hold it.
    EXPECT_EQ (r1->userData.flags, 0xFFFFFFFFu);
    // The cast is needed where char is signed: 0xFF does not fit and a braced list refuses to
    // narrow it.
    EXPECT_EQ (r1->userData.data, (std::vector<char> {0, 1, 2, static_cast<char> (0xFF)}));
    EXPECT_EQ (r1->elementID, u"Roof \u00fcber");
    const host::ProjectElement* r2 = host::Project ().FindByFileId ("R2");
    // A guid in the file is taken as it stands, where R1 without one gets a guid made from its id.
    EXPECT_EQ (APIGuidToString (r2->guid).ToUTF8 (), "01234567-89AB-CDEF-0123-456789ABCDEF");
    // Given in radians in the file, so the value must come through without a detour by degrees
    // changing its last digits.
    EXPECT_EQ (r2->roof.levels[1].angle, 0.7);
    EXPECT_EQ (host::Project ().CurrentStory (), 1);
    EXPECT_TRUE (host::Project ().GroupsSuspended ());
    ASSERT_EQ (host::Project ().Selection ().size (), 2u);
    // The selection keeps its own order: O2 was named first, though R1 comes earlier among the
    // elements.
    EXPECT_TRUE (host::Project ().Selection ()[0] == G ("O2"));
}

// Makes an object through the API, saves and loads the project, and reads the element back by the
// guid it was given at creation. So the guid has to be in the saved text as well as the
// parameters.
TEST_F (HostDb, TheAddOnsWorkIsSavedWithEveryParameter)
{
    API_Guid created = APINULLGuid;
    ASSERT_EQ (Command ([&] () -> GSErrCode {
                   API_Element element;
                   std::memset (&element, 0, sizeof (element));
                   element.header.type = API_ElemType (API_ObjectID);
                   API_ElementMemo memo;
                   std::memset (&memo, 0, sizeof (memo));
                   EXPECT_EQ (ACAPI_Element_GetDefaults (&element, &memo), NoError);
                   // The defaults bring no parameters, so the list below can be set without
                   // freeing an old one.
                   EXPECT_EQ (memo.params, nullptr);
                   EXPECT_EQ (element.object.libInd, 0);
                   // Room for two parameters, cleared to zero: fields not set below, such as the
                   // dimensions of the second, stay 0.
                   memo.params = reinterpret_cast<API_AddParType**> (BMAllocateHandle (2 * sizeof (API_AddParType), ALLOCATE_CLEAR, 0));
                   API_AddParType& nodes = (*memo.params)[0];
                   nodes.typeID = APIParT_RealNum;
                   nodes.typeMod = API_ParArray;
                   std::strcpy (nodes.name, "nodes");
                   nodes.dim1 = 2;
                   nodes.dim2 = 2;
                   // A 2 by 2 array holds 4 doubles, 32 bytes, in a handle of its own; the
                   // parameter stores only this inner handle.
                   nodes.value.array = BMAllocateHandle (4 * sizeof (double), ALLOCATE_CLEAR, 0);
                   // 1/3 has no finite decimal form, so it comes back equal only if enough digits
                   // are written.
                   double values[4] = {0.1, 0.2, 0.3, 1.0 / 3.0};
                   std::memcpy (*nodes.value.array, values, sizeof (values));
                   API_AddParType& name = (*memo.params)[1];
                   name.typeID = APIParT_CString;
                   std::strcpy (name.name, "label");
                   std::u16string text = u"\u00e1rva";
                   // Copies the four letters without an end mark; the zero after them is there
                   // because the handle was cleared.
                   std::copy (text.begin (), text.end (), name.value.uStr);
                   // Allocated with new because the memo takes it over: disposing of the memo
                   // below frees it.
                   memo.elemInfoString = new GS::UniString ("Ardeno_000");
                   GSErrCode err = ACAPI_Element_Create (&element, &memo);
                   // Creating the element fills in the guid in the header, which the test needs
                   // later to find it again.
                   created = element.header.guid;
                   // The memo still belongs to the caller after the call, whether it succeeded or
                   // not, so it is freed before the error code is returned.
                   ACAPI_DisposeElemMemoHdls (&memo);
                   return err;
               }),
               NoError);
    std::string error;
    std::string saved = Text ();
    ASSERT_TRUE (testhost::LoadProject (saved, error)) << error;
    EXPECT_EQ (Text (), saved);
    API_ElementMemo memo;
    ASSERT_EQ (ACAPI_Element_GetMemo (created, &memo, APIMemoMask_All), NoError);
    // The size of the handle tells how many parameters there are: two, none added and none lost.
    ASSERT_EQ (BMGetHandleSize (reinterpret_cast<GSHandle> (memo.params)), static_cast<Int32> (2 * sizeof (API_AddParType)));
    const API_AddParType& nodes = (*memo.params)[0];
    EXPECT_EQ (nodes.dim1, 2);
    // ASSERT, since the next line reads the fourth value from this handle and would run past the
    // end of a shorter one.
    ASSERT_EQ (BMGetHandleSize (nodes.value.array), 32);
    EXPECT_EQ (reinterpret_cast<double*> (*nodes.value.array)[3], 1.0 / 3.0);
    EXPECT_EQ (std::u16string ((*memo.params)[1].value.uStr), u"\u00e1rva");
    EXPECT_EQ (*memo.elemInfoString, GS::UniString ("Ardeno_000"));
    ACAPI_DisposeElemMemoHdls (&memo);
}

TEST_F (HostDb, AnglesAreWrittenInDegreesThatReadBackExactly)
{
    for (double radians : {0.0, 0.5, M_PI / 6.0, M_PI / 4.0, 0.7, 1e-9, 1.2345678901234567, 2.0 * M_PI}) {
        double degrees = 0.0;
        // DegreesOf may find no degree value that reads back to the same double; it then returns
        // false and the angle is left out here. Files have the form {"radians": 0.7} for giving an
        // angle without degrees.
        if (host::DegreesOf (radians, degrees)) {
            EXPECT_EQ (host::RadiansOf (degrees), radians) << radians;
        }
    }
    double degrees = 0.0;
    ASSERT_TRUE (host::DegreesOf (host::RadiansOf (30.0), degrees));
    // A plain 30 must come back as 30, not as a neighbour such as 30.000000000000004.
    EXPECT_EQ (degrees, 30.0);
}

// A refused file names the file, the record and the field, and loads nothing.
TEST_F (HostDb, RefusedFilesSayWhereAndWhy)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // With slop in place of slope the missing field is reported; only when slope is there too is
    // slop an unknown field. The link from B to A is not the same as A to B, but a second A to B
    // is refused even with other flags. In the unfinished text, 14 characters long, the reader
    // stops at column 15, just past the end. The last text has a comma after its only member, yet
    // the error is about stories: the reader lets such a comma pass.
    const Case cases[] = {
        {R"({"elements": [{"id": "R1", "type": "roof", "outline": [[0,0],[1,0],[1,1]], "slope": "steep"}]})",
         "house.json: element 'R1': field 'slope': expected an angle in degrees"},
        {R"({"elements": [{"id": "R1", "type": "roof", "outline": [[0,0],[1,0],[1,1]], "slope": 30, "thickness": "x"}]})",
         "house.json: element 'R1': field 'thickness': expected a number"},
        {R"({"elements": [{"id": "R1", "type": "roof", "outline": [[0,0],[1,0]], "slope": 30}]})",
         "house.json: element 'R1': field 'outline': expected at least 3 points"},
        {R"({"elements": [{"id": "R1", "type": "roof", "outline": [[0,0],[1,0],[1]], "slope": 30}]})",
         "house.json: element 'R1': field 'outline[2]': expected a point [x, y]"},
        {R"({"elements": [{"id": "R1", "type": "roof", "outline": [[0,0],[1,0],[1,1]], "slop": 30}]})",
         "house.json: element 'R1': field 'slope': missing"},
        {R"({"elements": [{"id": "R1", "type": "roof", "outline": [[0,0],[1,0],[1,1]], "slope": 30, "slop": 30}]})",
         "house.json: element 'R1': field 'slop': unknown field"},
        {R"({"elements": [{"id": "R1", "type": "roof", "outline": [[0,0],[1,0],[1,1]], "slope": 30, "overrides": {"top": {"material": "Gold"}}}]})",
         "house.json: element 'R1': field 'overrides.top.material': no surface material 'Gold'"},
        {R"({"elements": [{"id": "R1", "type": "roof", "class": "poly", "pivot": [[0,0],[1,0],[1,1]], "levels": [{"angle": 95}]}]})",
         "house.json: element 'R1': field 'levels[0].angle': expected an angle from 0 up to 90 degrees"},
        {R"({"elements": [{"id": "S1", "type": "skylight", "roof": "R9", "position": [0, 0]}]})",
         "house.json: element 'S1': field 'roof': no element 'R9'"},
        {R"({"elements": [{"id": "W1", "type": "wall", "outline": [[0,0],[1,0],[1,1]]}, {"id": "S1", "type": "skylight", "roof": "W1", "position": [0, 0]}]})",
         "house.json: element 'S1': field 'roof': 'W1' is not a roof"},
        {R"({"elements": [{"id": "X", "type": "door"}]})",
         "house.json: element 'X': field 'type': unknown element type 'door' (wall, roof, object, skylight, fill, hotspot, text or slab)"},
        {R"({"elements": [{"type": "wall"}]})", "house.json: element #1: field 'id': missing"},
        {R"({"elements": [{"id": "A", "type": "hotspot", "position": [0,0]}, {"id": "A", "type": "hotspot", "position": [0,0]}]})",
         "house.json: element 'A': field 'id': the id is given twice"},
        {R"({"elements": [{"id": "A", "type": "hotspot", "position": [0,0], "story": 2}]})",
         "house.json: element 'A': field 'story': no story 2"},
        {R"({"elements": [{"id": "A", "type": "hotspot", "position": [0,0], "layer": "Roofs"}]})",
         "house.json: element 'A': field 'layer': no layer 'Roofs'"},
        {R"({"elements": [{"id": "O1", "type": "object", "libraryPart": "Tile", "position": [0,0], "parameters": {"A": [[1,2],[3]]}}]})",
         "house.json: element 'O1': field 'parameters.A[1]': every row needs the same number of values, at least one"},
        {R"({"elements": [{"id": "O1", "type": "object", "libraryPart": "Tile", "position": [0,0], "parameters": [{"name": "A", "type": "Length", "value": "x"}]}]})",
         "house.json: element 'O1': field 'parameters[0].value': expected a number"},
        {R"({"elements": [{"id": "O1", "type": "object", "position": [0,0]}]})",
         "house.json: element 'O1': field 'libraryPart': missing"},
        {R"({"stories": [{"index": 0, "level": 0}, {"index": 2, "level": 6}]})",
         "house.json: field 'stories': story indices must follow each other without gaps (no story 1)"},
        {R"({"stories": [{"index": 0}]})", "house.json: story #1: field 'level': missing"},
        {R"({"surfaceMaterials": [{"name": "Red", "color": [1, 0]}]})",
         "house.json: surface material 'Red': field 'color': expected a colour [red, green, blue] with values from 0 to 1"},
        {R"({"buildingMaterials": [{"name": "B", "surface": "Red"}]})",
         "house.json: building material 'B': field 'surface': no surface material 'Red'"},
        {R"({"links": [{"from": "R1", "to": "O1"}]})", "house.json: link #1: field 'from': no element 'R1'"},
        {R"({"elements": [{"id": "A", "type": "hotspot", "position": [0,0]}, {"id": "B", "type": "hotspot", "position": [0,0]}],
            "links": [{"from": "A", "to": "B"}, {"from": "B", "to": "A"}, {"from": "A", "to": "B", "flags": 2}]})",
         "house.json: link #3: field 'to': the link is given twice"},
        {R"({"elements": [{"id": "A", "type": "hotspot", "position": [0,0]}], "groups": [{"id": "G", "members": ["A"]}, {"id": "H", "members": ["A"]}]})",
         "house.json: group 'H': field 'members[0]': 'A' is already in group 'G'"},
        {R"({"elements": [{"id": "A", "type": "hotspot", "position": [0,0]}], "groups": [{"id": "G", "members": ["H"]}, {"id": "H", "members": ["G"]}]})",
         "house.json: group 'G': field 'members': the group holds itself through other groups"},
        {R"({"selection": ["Q"]})", "house.json: field 'selection[0]': no element 'Q'"},
        {R"({"format": "other"})", "house.json: field 'format': expected \"ardeno-project\""},
        {R"({"elements": [)", "house.json: line 1, column 15: Invalid value."},
        {"{\n  \"stories\": 1,\n}", "house.json: field 'stories': expected a list"},
    };
    std::string before = Text ();
    for (const Case& c : cases) {
        host::LoadedProject loaded;
        std::string error;
        // Parsed on its own first, which gives the message, then through the load into the host,
        // which must refuse the same text.
        EXPECT_FALSE (host::ParseProject (c.text, "house.json", loaded, error)) << c.text;
        EXPECT_EQ (error, c.message) << c.text;
        EXPECT_FALSE (host::LoadProjectText (c.text, "house.json", error));
    }
    // Neither call may touch the project, so its text is the same after all the cases.
    EXPECT_EQ (Text (), before);
}

TEST_F (HostDb, HandWrittenProjectsGetTheSameGuidsInEveryRun)
{
    API_Guid first = G ("R1");
    std::string error;
    ASSERT_TRUE (testhost::LoadProject (SmallProject, error)) << error;
    // The fixture's guid and that of a new load agree, so it is neither random nor counted on from
    // load to load.
    EXPECT_TRUE (G ("R1") == first);
    // It comes from the kind of record and the id alone, so another id in the file gives the
    // element another guid.
    EXPECT_TRUE (G ("R1") == host::GuidFromName ("element:R1"));
}

} // namespace hostdb
