// What the host tells of attributes beyond their names: every field of the project file
// saved back exactly, definitions with their real blocks, profile drawings and their
// bounds, folders and their contents, display priorities and cut pen descriptions.
#include "HostDbFixture.hpp"

#include <cmath>
#include <fstream>
#include <sstream>

#include "ArcGeometry.hpp"
#include "ProfileVectorImageOperations.hpp"

namespace hostdb {

namespace {

// Every field a project file gives attributes, none at its default.
const char* const AllFields = R"({
  "layers": [{"name": "Plan", "forceWired": true, "conClassId": 7, "modiTime": 9000000000000000001, "folder": ["Drawing", "Plan"]}],
  "lineTypes": [
    {"name": "Dots", "kind": "dashed", "scaleDependent": true, "defineScale": 50, "period": 0.01, "height": 0.002,
     "dashes": [{"dash": 0.004, "gap": 0.001}, {"dash": 0, "gap": 0.005}]},
    {"name": "Symbols", "kind": "symbol", "period": 8, "height": 2, "items": [
      {"type": "separator", "centerOffs": 0.5}, {"type": "centerDot", "centerOffs": 1},
      {"type": "centerLine", "centerOffs": -1, "length": 4}, {"type": "dot", "begPos": [1, 2]},
      {"type": "rightAngle", "begPos": [1, -1], "length": 2}, {"type": "parallel", "begPos": [0, 1], "length": 3},
      {"type": "line", "begPos": [0, 0], "endPos": [2, 1]}, {"type": "circle", "begPos": [4, 0], "radius": 0.5},
      {"type": "arc", "begPos": [6, 0], "radius": 1, "begAngle": 30, "endAngle": {"radians": 2}}]}
  ],
  "fills": [
    {"name": "Cross", "kind": "symbol", "pattern": [1, 2, 3, 4, 5, 6, 7, 255], "forDrafting": false, "forCover": false,
     "forCut": false, "scaleDependent": true, "spacingX": 0.1, "spacingY": 0.2},
    {"name": "Sky", "kind": "radialGradient"},
    {"name": "Nothing", "empty": true, "pattern": [0, 0, 0, 0, 0, 0, 0, 1]}
  ],
  "surfaceMaterials": [
    {"name": "Glass", "color": [0.1, 0.2, 0.3], "transparency": 80, "mtype": 3, "ambientPc": 10, "diffusePc": 20,
     "specularPc": 30, "shine": 4000, "transpAtt": 5, "emissionAtt": 6, "specularRGB": [1, 0.5, 0.25],
     "emissionRGB": [0.5, 0.5, 0], "fill": "Cross", "fillCol": 12,
     "texture": {"name": "glass.png", "xSize": 1.23456789, "ySize": 2, "angle": 30, "status": 3, "missingPict": true}}
  ],
  "buildingMaterials": [
    {"name": "Concrete", "cutFill": "Cross", "priority": 500, "id": "C-01", "manufacturer": "Acme \u00e9",
     "description": "line one\nline two", "cutFillPen": 20, "cutFillBackgroundPen": 21, "cutMaterial": 1,
     "cutFillOrientation": 1, "thermalConductivity": 1.234567, "density": 2400, "heatCapacity": 880,
     "embodiedEnergy": 1.1, "embodiedCarbon": 0.2, "showUncutLines": true, "doNotParticipateInCollDet": true}
  ],
  "composites": [
    {"name": "Shell", "skins": [{"buildingMaterial": "Concrete", "thickness": 0.2, "flags": 2}],
     "forWall": false, "forSlab": true, "forRoof": false, "forShell": false,
     "lines": [{"pen": 3, "lineType": "Dots"}, {"pen": 4}], "folder": ["Outer"]}
  ],
  "profiles": [
    {"name": "Rail", "wall": false, "handrailType": true, "otherGDLObjectType": true,
     "hatches": [{"buildingMaterial": "Concrete", "contourPen": 5, "core": true,
                  "outline": [[0, 0], [0.1, 0], [0.1, 0.1], [0, 0.1]], "holes": [[[0.02, 0.02], [0.04, 0.02], [0.04, 0.04]]],
                  "arcs": [{"from": 1, "to": 2, "angle": 90}]}]}
  ],
  "attributeFolders": {
    "fills": [{"path": ["Empty"], "guid": "01234567-89AB-CDEF-0123-456789ABCDEF"}],
    "composites": [{"path": ["Outer", "Inner"]}]
  }
})";

// The record is cleared as raw memory first, so its pointer members start as null and a read that
// needs no texts can leave them so. Only the type and index select the attribute. A failed read is
// reported but still returns the record, and whoever reads a textured material has to delete its
// textureLocation.
API_Attribute Attribute (API_AttrTypeID type, Int32 index)
{
    API_Attribute a;
    std::memset (static_cast<void*> (&a), 0, sizeof (a));
    a.header.typeID = type;
    a.header.index = API_AttributeIndex (index);
    EXPECT_EQ (ACAPI_Attribute_Get (&a), NoError) << type << " " << index;
    return a;
}

// A file that cannot be opened gives an empty text and no failure here, so callers check the
// result of loading it.
std::string SceneText ()
{
    std::ifstream in (std::string (ARDENO_TEST_DATA) + "/scenarios/attribute-catalogue/project.json");
    std::stringstream s;
    s << in.rdbuf ();
    return s.str ();
}

// An empty path stands for the root folder. Without a guid the record carries APINULLGuid, which
// leaves the path to identify the folder; with one, the GUID decides.
API_AttributeFolder Folder (API_AttrTypeID type, std::initializer_list<const char*> path, const char* guid = nullptr)
{
    API_AttributeFolder folder;
    folder.typeID = type;
    for (const char* name : path)
        folder.path.Push (GS::UniString::FromUTF8 (name));
    folder.guid = guid == nullptr ? APINULLGuid : APIGuidFromString (guid);
    return folder;
}

std::string GuidText (const API_Guid& guid) { return APIGuidToString (guid).ToUTF8 (); }

// A handle stores its size in bytes, so the number of entries is that size divided by the size of
// one entry. A null handle counts as 0, which lets a test compare counts without checking the
// pointer first.
template <typename T>
Int32 Entries (T** handle)
{
    return handle == nullptr ? 0 : BMGetHandleSize (reinterpret_cast<GSConstHandle> (handle)) / static_cast<Int32> (sizeof (T));
}

} // namespace

TEST_F (HostDb, EveryAttributeFieldIsSavedAndLoadedBackExactly)
{
    std::string error;
    ASSERT_TRUE (host::LoadProjectText (AllFields, "all.json", error)) << error;
    // Two saves are compared with each other, not a save with AllFields, because saving may spell
    // a value differently: cutMaterial goes in as the index 1 and comes out as the name "Glass".
    std::string first = Text ();
    ASSERT_TRUE (host::LoadProjectText (first, "saved.json", error)) << error << "\n" << first;
    EXPECT_EQ (Text (), first);
    // Fields at their defaults stay out of the file; those set are written.
    for (const char* written : {"\"forceWired\": true", "\"conClassId\": 7", "\"modiTime\": 9000000000000000001",
                                "\"defineScale\": 50", "\"kind\": \"symbol\"", "\"forCut\": false", "\"pattern\": [1, 2, 3",
                                "\"xSize\": 1.23456789", "\"cutMaterial\": \"Glass\"", "\"forShell\": false", "\"handrailType\": true",
                                "\"core\": true", "\"attributeFolders\"", "\"begAngle\": 30.0"})
        EXPECT_NE (first.find (written), std::string::npos) << written << "\n" << first;
    EXPECT_EQ (first.find ("\"kind\": \"vector\""), std::string::npos);

    const host::Attributes& at = host::Project ().Attrs ();
    const host::LineType* symbols = at.lineTypes.FindByName ("Symbols");
    ASSERT_EQ (symbols->items.size (), 9u);
    // The ninth item is the arc. Its endAngle was given as {"radians": 2} and so is stored as
    // exactly 2.0, with no conversion that could round it.
    EXPECT_EQ (symbols->items[8].type, 9);
    EXPECT_EQ (symbols->items[8].endAngle, 2.0);
    const host::FillType* nothing = at.fills.FindByName ("Nothing");
    // The fill was given with the older "empty" flag and without a kind. The flag sets the kind,
    // while the pattern given beside it is kept although an empty fill has nothing to draw.
    EXPECT_EQ (nothing->kind, host::EmptyFill);
    EXPECT_EQ (nothing->pattern[7], 1);
    // Folders: the file's own first, then those the attributes name; parents before children.
    ASSERT_EQ (at.composites.folders.size (), 2u);
    // The file lists only "Outer" / "Inner" among the composite folders, yet "Outer" comes first:
    // a parent has to exist before its child can be placed in it.
    EXPECT_EQ (at.composites.folders[0].path, (std::vector<std::string> {"Outer"}));
    EXPECT_EQ (at.composites.folders[1].path, (std::vector<std::string> {"Outer", "Inner"}));
    // No layer folders are listed at all. The path "Drawing" / "Plan" of one layer is enough to
    // make both levels.
    EXPECT_EQ (at.layers.folders.size (), 2u);
}

TEST_F (HostDb, EveryRecordMemberComesFromTheProject)
{
    std::string error;
    ASSERT_TRUE (host::LoadProjectText (AllFields, "all.json", error)) << error;
    // The one layer in AllFields is read at index 2, unlike the other kinds here, whose first
    // entry has index 1.
    API_Attribute layer = Attribute (API_LayerID, 2);
    EXPECT_EQ (layer.header.flags, APILay_ForceToWire);
    EXPECT_EQ (layer.layer.conClassId, 7);
    // This number is above 2^53, where a double can no longer hold every whole number. It arrives
    // intact only if it is read and saved as a 64-bit integer.
    EXPECT_EQ (layer.header.modiTime, 9000000000000000001ull);

    API_Attribute dots = Attribute (API_LinetypeID, 1);
    EXPECT_EQ (dots.linetype.type, APILine_DashedLine);
    // The flags are compared whole here and below, so a flag set by mistake fails the test as well
    // as a missing one.
    EXPECT_EQ (dots.header.flags, APILine_ScaleWithPlan);
    EXPECT_EQ (dots.linetype.defineScale, 50.0);
    EXPECT_EQ (dots.linetype.nItems, 2);

    API_Attribute cross = Attribute (API_FilltypeID, 1);
    EXPECT_EQ (cross.filltype.subType, APIFill_Symbol);
    // The three uses of this fill were switched off in the file, which leaves scaling as its only
    // flag.
    EXPECT_EQ (cross.header.flags, APIFill_ScaleWithPlan);
    EXPECT_EQ (cross.filltype.bitPat.patt[7], 255);
    API_Attribute sky = Attribute (API_FilltypeID, 2);
    EXPECT_EQ (sky.filltype.subType, APIFill_RadialGradient);
    // This fill names none of its uses, and all three are on: a use left out of the file counts as
    // true.
    EXPECT_EQ (sky.header.flags, APIFill_ForWall | APIFill_ForPoly | APIFill_ForSectPoly);
    EXPECT_EQ (sky.filltype.bitPat.patt[0], 255);

    // A textured material comes with a new location on every read, owned by the reader.
    API_Attribute glass = Attribute (API_MaterialID, 1);
    API_Attribute again = Attribute (API_MaterialID, 1);
    ASSERT_NE (glass.material.textureLocation, nullptr);
    EXPECT_NE (glass.material.textureLocation, again.material.textureLocation);
    EXPECT_EQ (glass.material.textureLocation->ToDisplayText ().ToUTF8 (), "glass.png");
    delete glass.material.textureLocation;
    delete again.material.textureLocation;
    EXPECT_EQ (glass.material.texture.xSize, 1.23456789);
    // The file gives 30 degrees and the record holds radians. Exact equality works because the
    // expected value goes through the host's own conversion.
    EXPECT_EQ (glass.material.texture.rotAng, host::RadiansOf (30.0));
    EXPECT_EQ (std::u16string (glass.material.texture.texName), u"glass.png");
    EXPECT_TRUE (glass.material.texture.missingPict);
    EXPECT_EQ (glass.material.shine, 4000);
    EXPECT_EQ (glass.material.specularRGB.f_green, 0.5);
    // The file refers to the fill by name and the record by index. "Cross" is the first fill, so
    // it becomes 1.
    EXPECT_EQ (glass.material.fillInd, API_AttributeIndex (1));
    EXPECT_EQ (glass.material.fillCol, 12);

    // The building material's texts reach the caller's strings when it gives them.
    GS::UniString id, manufacturer, description;
    // This record is built by hand because the three string pointers have to be set before the
    // read, and after the clearing that would wipe them. Attribute reads at once and leaves no
    // place to do so.
    API_Attribute concrete;
    std::memset (static_cast<void*> (&concrete), 0, sizeof (concrete));
    concrete.header.typeID = API_BuildingMaterialID;
    concrete.header.index = API_AttributeIndex (1);
    concrete.buildingMaterial.id = &id;
    concrete.buildingMaterial.manufacturer = &manufacturer;
    concrete.buildingMaterial.description = &description;
    ASSERT_EQ (ACAPI_Attribute_Get (&concrete), NoError);
    EXPECT_EQ (id.ToUTF8 (), "C-01");
    EXPECT_EQ (manufacturer.ToUTF8 (), "Acme \u00e9");
    EXPECT_EQ (description.ToUTF8 (), "line one\nline two");
    // The record still points to the caller's own string: the read filled it and did not put
    // another one in its place.
    EXPECT_EQ (concrete.buildingMaterial.id, &id);
    EXPECT_EQ (concrete.buildingMaterial.cutFillBackgroundPen, 21);
    EXPECT_EQ (concrete.buildingMaterial.thermalConductivity, 1.234567);
    EXPECT_TRUE (concrete.buildingMaterial.doNotParticipateInCollDet);
    // Without pointers from the caller the texts are left out, and the read succeeds without
    // making strings that somebody would have to free.
    API_Attribute plain = Attribute (API_BuildingMaterialID, 1);
    EXPECT_EQ (plain.buildingMaterial.id, nullptr);

    API_Attribute shell = Attribute (API_CompWallID, 1);
    // The file sets the other three uses to false, so the flag for slabs has to stand alone.
    EXPECT_EQ (shell.header.flags, APICWall_ForSlab);
    API_Attribute rail = Attribute (API_ProfileID, 1);
    EXPECT_TRUE (rail.profile.handrailType);
    EXPECT_TRUE (rail.profile.otherGDLObjectType);
    EXPECT_FALSE (rail.profile.wallType);
}

// A refused file names the file, the record and the field, and loads nothing.
TEST_F (HostDb, BadAttributeFieldsAreRefusedWithTheirPlace)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // The messages are compared whole, so any change to their wording shows up here. The order of
    // the checks matters too: a composite with one skin needs two lines and is refused for its
    // count, while one with no skins and one line has the right count and gets as far as the
    // unknown line type.
    const Case cases[] = {
        {R"({"fills": [{"name": "F", "kind": "dotted"}]})",
         "a.json: fill 'F': field 'kind': unknown fill kind 'dotted' (vector, symbol, solid, empty, linearGradient or radialGradient)"},
        {R"({"lineTypes": [{"name": "L", "kind": "wavy"}]})",
         "a.json: line type 'L': field 'kind': unknown line type kind 'wavy' (solid, dashed or symbol)"},
        {R"({"fills": [{"name": "F", "pattern": [1, 2, 3, 4, 5, 6, 7]}]})",
         "a.json: fill 'F': field 'pattern': expected 8 whole numbers from 0 to 255"},
        {R"({"fills": [{"name": "F", "pattern": [1, 2, 3, 4, 5, 6, 7, 256]}]})",
         "a.json: fill 'F': field 'pattern': expected 8 whole numbers from 0 to 255"},
        {R"({"fills": [{"name": "F", "pattern": [1, 2, 3, 4, 5, 6, 7, 0.5]}]})",
         "a.json: fill 'F': field 'pattern': expected 8 whole numbers from 0 to 255"},
        {R"({"fills": [{"name": "F", "kind": "symbol", "solid": true}]})",
         "a.json: fill 'F': field 'solid': contradicts the fill's 'kind'"},
        {R"({"fills": [{"name": "F", "solid": true, "empty": true}]})",
         "a.json: fill 'F': field 'empty': a fill cannot be solid and empty"},
        {R"({"lineTypes": [{"name": "L", "kind": "dashed", "dashes": [{"dash": 1, "gap": 1}, {"dash": -1, "gap": 1}]}]})",
         "a.json: line type 'L': field 'dashes[1].dash': expected a length of 0 or more"},
        {R"({"lineTypes": [{"name": "L", "dashes": [{"dash": 1, "gap": 1}]}]})",
         "a.json: line type 'L': field 'dashes': only dashed line types have dashes"},
        {R"({"lineTypes": [{"name": "L", "kind": "symbol", "items": [{"type": "zigzag"}]}]})",
         "a.json: line type 'L': field 'items[0].type': unknown line item type 'zigzag' (separator, centerDot, centerLine, dot, rightAngle, parallel, line, circle or arc)"},
        {R"({"lineTypes": [{"name": "L", "kind": "symbol", "items": [{"type": "dot", "radius": 1}]}]})",
         "a.json: line type 'L': field 'items[0].radius': unknown field"},
        {R"({"lineTypes": [{"name": "L", "defineScale": 0}]})",
         "a.json: line type 'L': field 'defineScale': expected a scale above 0"},
        {R"({"fills": [{"name": "F", "folder": ["A", ""]}]})",
         "a.json: fill 'F': field 'folder[1]': a folder name cannot be empty"},
        {R"({"fills": [{"name": "F", "folder": "A"}]})",
         "a.json: fill 'F': field 'folder': expected a folder path: a list of folder names"},
        {R"({"attributeFolders": {"fills": [{"path": ["A"]}, {"path": ["A"]}]}})",
         "a.json: field 'attributeFolders.fills[1].path': the folder is given twice"},
        {R"({"attributeFolders": {"fills": [{"path": []}]}})",
         "a.json: field 'attributeFolders.fills[0].path': the root folder cannot be given"},
        {R"({"attributeFolders": {"fills": [{"path": ["A"], "guid": "01234567-89AB-CDEF-0123-456789ABCDEF"},
                                            {"path": ["B"], "guid": "01234567-89AB-CDEF-0123-456789ABCDEF"}]}})",
         "a.json: field 'attributeFolders.fills[1].guid': the GUID is given to another folder already"},
        {R"({"attributeFolders": {"pens": []}})", "a.json: field 'attributeFolders.pens': unknown field"},
        {R"({"attributeFolders": {"fills": [{"path": ["A\u0001"]}]}})",
         "a.json: field 'attributeFolders.fills[0].path[0]': a name cannot hold the control character U+0001"},
        {R"({"layers": [{"name": "L", "modiTime": -1}]})",
         "a.json: layer 'L': field 'modiTime': expected a whole number from 0 to 18446744073709551615"},
        {R"({"buildingMaterials": [{"name": "B"}], "composites": [{"name": "C", "skins": [{"buildingMaterial": "B", "thickness": 1}], "lines": [{"pen": 1}]}]})",
         "a.json: composite 'C': field 'lines': expected a list of 2 lines (one more than the skins)"},
        {R"({"composites": [{"name": "C", "skins": [], "lines": [{"pen": 1, "lineType": "Dots"}]}]})",
         "a.json: composite 'C': field 'lines[0].lineType': no line type 'Dots'"},
        {R"({"profiles": [{"name": "P", "hatches": [{"outline": [[0, 0], [1, 0]]}]}]})",
         "a.json: profile 'P': field 'hatches[0].outline': expected at least 3 points"},
        {R"({"profiles": [{"name": "P", "hatches": [{"buildingMaterial": "Stone", "outline": [[0, 0], [1, 0], [1, 1]]}]}]})",
         "a.json: profile 'P': field 'hatches[0].buildingMaterial': no building material 'Stone'"},
        {R"({"surfaceMaterials": [{"name": "S", "texture": {"xSize": 2}}]})",
         "a.json: surface material 'S': field 'texture.name': missing"},
        {R"({"surfaceMaterials": [{"name": "S", "fill": "None"}]})",
         "a.json: surface material 'S': field 'fill': no fill 'None'"},
        {R"({"buildingMaterials": [{"name": "B", "cutFillPen": 256}]})",
         "a.json: building material 'B': field 'cutFillPen': expected a whole number from 0 to 255"},
    };
    // The saved text is the measure of whether a refused file changed anything. It is taken once
    // before all rows and compared once after them, so a difference tells that some row left a
    // trace but not which one.
    std::string before = Text ();
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE (host::LoadProjectText (c.text, "a.json", error)) << c.text;
        EXPECT_EQ (error, c.message) << c.text;
    }
    EXPECT_EQ (Text (), before);
}

// A symbol line type of n dots.
std::string SymbolLineOf (size_t n)
{
    std::string items;
    // The comma goes before each item except the first, because JSON allows none after the last.
    for (size_t i = 0; i < n; ++i)
        items += std::string (i > 0 ? "," : "") + R"({"type": "dot", "begPos": [)" + std::to_string (i) + ", 0]}";
    return R"({"lineTypes": [{"name": "L", "kind": "symbol", "items": [)" + items + "]}]}";
}

// A symbol line type takes up to 1000 items; one more is refused before any is read.
TEST_F (HostDb, SymbolLineItemsAreBounded)
{
    std::string error;
    // Exactly 1000 items is the largest list accepted. The record's own count is read as well, to
    // show that none was dropped on the way.
    ASSERT_TRUE (host::LoadProjectText (SymbolLineOf (1000), "a.json", error)) << error;
    EXPECT_EQ (Attribute (API_LinetypeID, 1).linetype.nItems, 1000);
    const std::string before = Text ();
    // 1001 is the first count over the limit and 100000 lies far beyond it. The message has to
    // give the real count, so the items must be counted in full even when they are refused.
    for (size_t n : {size_t (1001), size_t (100000)}) {
        EXPECT_FALSE (host::LoadProjectText (SymbolLineOf (n), "a.json", error)) << n;
        EXPECT_EQ (error, "a.json: line type 'L': field 'items': expected at most 1000 line items, not " + std::to_string (n));
    }
    EXPECT_EQ (Text (), before);
}

// The older fill fields still load and keep their meaning.
TEST_F (HostDb, OlderFillsLoadWithTheirKind)
{
    std::string error;
    ASSERT_TRUE (host::LoadProjectText (R"({"fills": [{"name": "S", "solid": true}, {"name": "E", "empty": true}, {"name": "V"}]})",
                                        "old.json", error)) << error;
    EXPECT_EQ (Attribute (API_FilltypeID, 1).filltype.subType, APIFill_Solid);
    EXPECT_EQ (Attribute (API_FilltypeID, 2).filltype.subType, APIFill_Empty);
    // An empty fill without a pattern gets an all-zero one, unlike the gradient fill above, whose
    // first byte is 255.
    EXPECT_EQ (Attribute (API_FilltypeID, 2).filltype.bitPat.patt[0], 0);
    API_Attribute vector = Attribute (API_FilltypeID, 3);
    EXPECT_EQ (vector.filltype.subType, APIFill_Vector);
    const unsigned char diagonal[8] = {128, 64, 32, 16, 8, 4, 2, 1};
    EXPECT_EQ (std::memcmp (vector.filltype.bitPat.patt, diagonal, 8), 0);
    // Solid, empty and neither of the two are enough to tell these three kinds apart, so the saved
    // text does without a "kind" field.
    EXPECT_EQ (Text ().find ("\"kind\""), std::string::npos);
}

TEST_F (HostDb, TheCatalogueSceneLoadsAndSavesBackExactly)
{
    std::string error;
    ASSERT_TRUE (host::LoadProjectText (SceneText (), "project.json", error)) << error;
    std::string first = Text ();
    ASSERT_TRUE (host::LoadProjectText (first, "saved.json", error)) << error;
    EXPECT_EQ (Text (), first);
    // An infinite total thickness is reported as it is: the composite loads, can be read and
    // survives the save above.
    API_Attribute huge = Attribute (API_CompWallID, 2);
    EXPECT_TRUE (std::isinf (huge.compWall.totalThick));
    API_Attribute layer = Attribute (API_LayerID, 2);
    EXPECT_EQ (layer.header.flags, APILay_Locked);
    GS::UniString name;
    // The name is delivered through a pointer that has to be set before the read, so the same
    // record is read a second time. Quotes and a backslash need escaping in JSON, and the last
    // character lies above U+FFFF, so UTF-16 needs two units for it.
    layer.header.uniStringNamePtr = &name;
    ASSERT_EQ (ACAPI_Attribute_Get (&layer), NoError);
    EXPECT_EQ (name.ToUTF8 (), "Dach \"S\u00fcd\" \\ \u5c4b\u6839 \U0001F3E0");
    API_Attribute diagonal = Attribute (API_FilltypeID, 2);
    EXPECT_EQ (diagonal.header.flags, 14u);
    EXPECT_EQ (diagonal.filltype.subType, APIFill_Vector);
    Int32 ui = 0;
    // The stored priority is the display value times fifty plus a remainder that is dropped: 10 on
    // display stands for anything from 500 to 549.
    Int32 stored = Attribute (API_BuildingMaterialID, 1).buildingMaterial.connPriority;
    ASSERT_EQ (ACAPI_Element_Elem2UIPriority (&stored, &ui), NoError);
    EXPECT_EQ (ui, 10);
}

TEST_F (HostDb, FolderContentsAreFoundByGuidOrPath)
{
    std::string error;
    ASSERT_TRUE (host::LoadProjectText (SceneText (), "project.json", error)) << error;
    API_AttributeFolderContent content;
    // Only what lies directly in the root is returned. "Hatches" appears as a subfolder, but its
    // own subfolders do not, and fill 2 is missing from the attributes because it lies in
    // "Hatches" / "Lines".
    ASSERT_EQ (ACAPI_Attribute_GetFolderContent (Folder (API_FilltypeID, {}), content), NoError);
    ASSERT_EQ (content.subFolders.GetSize (), 1u);
    EXPECT_EQ (GuidText (content.subFolders[0].guid), "F0000003-0000-0000-0000-000000000001");
    EXPECT_EQ (content.subFolders[0].typeID, API_FilltypeID);
    ASSERT_EQ (content.subFolders[0].path.GetSize (), 1u);
    EXPECT_EQ (content.subFolders[0].path[0].ToUTF8 (), "Hatches");
    ASSERT_EQ (content.attributeIds.GetSize (), 3u);
    EXPECT_EQ (GuidText (content.attributeIds[0]), "00000003-0000-0000-0000-000000000001");
    EXPECT_EQ (GuidText (content.attributeIds[1]), "00000003-0000-0000-0000-000000000003");
    EXPECT_EQ (GuidText (content.attributeIds[2]), "00000003-0000-0000-0000-000000000004");

    // Siblings in file order: "Empty" was named before "Lines".
    ASSERT_EQ (ACAPI_Attribute_GetFolderContent (content.subFolders[0], content), NoError);
    // The folder passed in the call above lives inside the content that the call fills. The
    // function therefore has to take what it needs from the folder before it clears or overwrites
    // that content.
    ASSERT_EQ (content.subFolders.GetSize (), 2u);
    EXPECT_EQ (content.subFolders[0].path[1].ToUTF8 (), "Empty");
    EXPECT_EQ (content.subFolders[1].path[1].ToUTF8 (), "Lines");
    EXPECT_EQ (content.attributeIds.GetSize (), 0u);

    // Here the folder is given by its path alone. It holds fill 2, the one that the root left out.
    ASSERT_EQ (ACAPI_Attribute_GetFolderContent (Folder (API_FilltypeID, {"Hatches", "Lines"}), content), NoError);
    ASSERT_EQ (content.attributeIds.GetSize (), 1u);
    EXPECT_EQ (GuidText (content.attributeIds[0]), "00000003-0000-0000-0000-000000000002");
    // The GUID wins over the path.
    ASSERT_EQ (ACAPI_Attribute_GetFolderContent (Folder (API_FilltypeID, {"nowhere"}, "F0000003-0000-0000-0000-000000000002"), content), NoError);
    // The path "nowhere" would not be found, so success already shows that the GUID was used. It
    // leads to a folder with nothing in it, which is a valid answer and not an error.
    EXPECT_EQ (content.subFolders.GetSize () + content.attributeIds.GetSize (), 0u);

    ASSERT_EQ (ACAPI_Attribute_GetFolderContent (Folder (API_LayerID, {}), content), NoError);
    EXPECT_EQ (content.subFolders.GetSize (), 1u);
    EXPECT_EQ (content.attributeIds.GetSize (), 1u);     // layer 1 stays in the root
    EXPECT_EQ (ACAPI_Attribute_GetFolderContent (Folder (API_FilltypeID, {"Hatches", "Dots"}), content), APIERR_BADID);
    // The call before had put one subfolder into content. A failed call empties it, so old results
    // cannot be taken for new ones.
    EXPECT_EQ (content.subFolders.GetSize (), 0u);
    // A GUID unknown among the fill folders is an error. The empty path beside it would name the
    // root but does not serve as a fallback.
    EXPECT_EQ (ACAPI_Attribute_GetFolderContent (Folder (API_FilltypeID, {}, "F0000001-0000-0000-0000-000000000001"), content), APIERR_BADID);
    // Pens have no folders, so the type itself is refused with APIERR_BADPARS, whereas a folder
    // that does not exist gives APIERR_BADID.
    EXPECT_EQ (ACAPI_Attribute_GetFolderContent (Folder (API_PenID, {}), content), APIERR_BADPARS);
    ASSERT_EQ (ACAPI_Attribute_GetFolderContent (Folder (API_ProfileID, {}), content), NoError);
    EXPECT_EQ (content.attributeIds.GetSize (), 3u);
}

TEST_F (HostDb, DefinitionsComeInBlocksOfTheirSize)
{
    std::string error;
    ASSERT_TRUE (host::LoadProjectText (SceneText (), "project.json", error)) << error;
    API_AttributeDefExt ext;
    ASSERT_EQ (ACAPI_Attribute_GetDefExt (API_CompWallID, API_AttributeIndex (1), &ext), NoError);
    ASSERT_EQ (Entries (ext.cwall_compItems), 2);
    // Two skins have three lines: one on each outer face and one between them. The last line is
    // therefore entry 2, one beyond the last skin.
    ASSERT_EQ (Entries (ext.cwall_compLItems), 3);
    EXPECT_EQ ((*ext.cwall_compItems)[1].flagBits, 2);
    EXPECT_EQ ((*ext.cwall_compItems)[1].fillThick, 0.3);
    EXPECT_EQ ((*ext.cwall_compLItems)[2].linePen, 23);
    // A definition fills only the members of its own attribute type. For a composite the drawing
    // stays null, and code has to check for that before following the pointer.
    EXPECT_EQ (ext.profile_vectorImageItems, nullptr);
    ASSERT_EQ (ACAPI_DisposeAttrDefsHdlsExt (&ext), NoError);
    // Disposing also sets the members back to null, so the record holds no pointer to freed memory
    // and can be used for another read.
    EXPECT_EQ (ext.cwall_compItems, nullptr);

    // A composite without lines in its file gets skins + 1 of pen 1.
    API_AttributeDef def;
    ASSERT_EQ (ACAPI_Attribute_GetDef (API_CompWallID, API_AttributeIndex (2), &def), NoError);
    ASSERT_EQ (Entries (def.cwall_compLItems), 3);
    EXPECT_EQ ((*def.cwall_compLItems)[0].linePen, 1);
    // def is used again for the next read, which overwrites its handles. They have to be freed
    // first or their blocks would be lost.
    ACAPI_DisposeAttrDefsHdls (&def);

    ASSERT_EQ (ACAPI_Attribute_GetDef (API_LinetypeID, API_AttributeIndex (1), &def), NoError);
    ASSERT_EQ (Entries (def.ltype_dashItems), 1);
    EXPECT_EQ ((*def.ltype_dashItems)[0].gap, 2.0);
    // A dashed line type has its dashes and no line items. For the symbol line type read next it
    // is the line items that are filled.
    EXPECT_EQ (def.ltype_lineItems, nullptr);
    ACAPI_DisposeAttrDefsHdls (&def);
    ASSERT_EQ (ACAPI_Attribute_GetDef (API_LinetypeID, API_AttributeIndex (2), &def), NoError);
    ASSERT_EQ (Entries (def.ltype_lineItems), 2);
    EXPECT_EQ ((*def.ltype_lineItems)[0].itemType, APILine_SeparatorItemType);
    EXPECT_EQ ((*def.ltype_lineItems)[1].itemType, APILine_CenterLineItemType);
    EXPECT_EQ ((*def.ltype_lineItems)[1].itemLength, 4.0);
    ACAPI_DisposeAttrDefsHdls (&def);

    // A failed read leaves the drawing null, so nothing has to be disposed of after it.
    EXPECT_EQ (ACAPI_Attribute_GetDefExt (API_ProfileID, API_AttributeIndex (9), &ext), APIERR_BADINDEX);
    EXPECT_EQ (ext.profile_vectorImageItems, nullptr);
}

TEST_F (HostDb, AProfilesDrawingHoldsItsHatchesAndBounds)
{
    std::string error;
    ASSERT_TRUE (host::LoadProjectText (SceneText (), "project.json", error)) << error;
    API_AttributeDefExt ext;
    ASSERT_EQ (ACAPI_Attribute_GetDefExt (API_ProfileID, API_AttributeIndex (2), &ext), NoError);
    ASSERT_NE (ext.profile_vectorImageItems, nullptr);
    const ProfileVectorImage image = *ext.profile_vectorImageItems;     // copies are deep
    // The original can be freed at once because image is a copy of its own, and all checks below
    // work on that copy.
    ACAPI_DisposeAttrDefsHdlsExt (&ext);
    ASSERT_EQ (image.GetRecordCount (), 1u);
    const HatchObject& arch = image.GetRecord (0).hatch;
    EXPECT_EQ (image.GetRecord (0).type, SyHatch);
    // Coordinates count from 1, so the first corner is coords[1] and entry 0 is no corner. Of the
    // five, the last repeats the first to close the contour.
    EXPECT_EQ (arch.GetCoordCount (), 5);
    EXPECT_EQ (arch.coords[1].x, -0.1);
    EXPECT_EQ (arch.coords[5].x, -0.1);      // closed
    // Entry 0 is a start value. Contour k runs from contourEnds[k - 1] + 1 to contourEnds[k], here
    // from 1 to 5.
    EXPECT_EQ (arch.contourEnds.GetSize (), 2u);
    EXPECT_EQ (arch.contourEnds[1], 5);
    ASSERT_EQ (arch.arcs.GetSize (), 1u);
    EXPECT_EQ (arch.arcs[0].begIndex, 3);
    EXPECT_EQ (arch.arcs[0].arcAngle, M_PI);
    EXPECT_EQ (arch.buildMatIdx, API_AttributeIndex (1));

    ProfileVectorImageOperations ops;
    API_Box box;
    // Without the arc the bounds would follow the corners alone. The dimensions below come from
    // the same extent and have to agree with this box.
    ASSERT_TRUE (ops.GetBounds (image, box));
    EXPECT_NEAR (box.yMax, 0.2, 1e-12);      // the arc's bulge
    EXPECT_NEAR (box.xMin, -0.1, 1e-12);
    double width = 0.0, height = 0.0;
    ops.CalculateBuildingDimensions (image, width, height);
    EXPECT_NEAR (width, 0.2, 1e-12);
    EXPECT_NEAR (height, 0.2, 1e-12);
    EXPECT_FALSE (ops.HasCoreSkin (image));
    // The width was 0.2 from the call before, so the 0 shows that an empty drawing really sets it.
    // GetBounds has no box to give in that case and returns false.
    ops.CalculateBuildingDimensions (ProfileVectorImage (), width, height);
    EXPECT_EQ (width, 0.0);
    EXPECT_FALSE (ops.GetBounds (ProfileVectorImage (), box));

    // Holes follow the outline as contours of their own.
    ASSERT_TRUE (host::LoadProjectText (AllFields, "all.json", error)) << error;
    ASSERT_EQ (ACAPI_Attribute_GetDefExt (API_ProfileID, API_AttributeIndex (1), &ext), NoError);
    // This is a reference into the drawing owned by ext, not a copy, so ext may be disposed of
    // only after the last check on rail.
    const HatchObject& rail = ext.profile_vectorImageItems->GetRecord (0).hatch;
    EXPECT_EQ (rail.contourEnds.GetSize (), 3u);
    // The outline has four corners and a closing point, 5 in all. The hole has three and a closing
    // point, which brings the end to 5 + 4 = 9.
    EXPECT_EQ (rail.contourEnds[2], 9);
    EXPECT_EQ (rail.contPen, 5);
    EXPECT_TRUE (ops.HasCoreSkin (*ext.profile_vectorImageItems));
    ACAPI_DisposeAttrDefsHdlsExt (&ext);
}

// Arcs bulge to the side their turn gives: y up, positive counter-clockwise.
TEST (ProfileBounds, ArcsBulgeByTheirTurn)
{
    // The bottom edge of a unit square is replaced by an arc, and yMin shows where it goes. The
    // bulge is half the chord times tan (angle / 4): for a quarter turn 0.5 * tan (22.5 degrees) =
    // 0.5 * (sqrt (2) - 1) = 0.207. For 0.004 it is 0.0005, which shows that even a nearly flat
    // arc is not treated as straight.
    struct Case {
        double angle;
        double yMin, yMax;
    };
    const Case cases[] = {
        {M_PI, -0.5, 1.0},            // counter-clockwise from (0, 0) to (1, 0): below
        {-M_PI, 0.0, 1.0},            // clockwise: into the square
        {M_PI / 2.0, -0.5 * (std::sqrt (2.0) - 1.0), 1.0},
        {0.004, -0.0005, 1.0},        // flat: its small bulge
    };
    for (const Case& c : cases) {
        HatchObject hatch;
        // The first pair only fills the unused entry 0. The corners are entries 1 to 4, entry 5
        // closes the square, and the arc from 1 to 2 is the bottom edge.
        hatch.coords = {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
        hatch.contourEnds = {0, 5};
        hatch.arcs = {{1, 2, c.angle}};
        ProfileVectorImage image;
        image.AddHatch (hatch);
        API_Box box;
        ASSERT_TRUE (ProfileVectorImageOperations ().GetBounds (image, box));
        // The bound is wider here because -0.0005 is a rounded expectation: the exact bulge
        // differs from it by about 2e-10, more than the 1e-12 used for the other sides.
        EXPECT_NEAR (box.yMin, c.yMin, 1e-6) << c.angle;
        EXPECT_NEAR (box.yMax, c.yMax, 1e-12) << c.angle;
        EXPECT_NEAR (box.xMin, 0.0, 1e-12) << c.angle;
        EXPECT_NEAR (box.xMax, 1.0, 1e-12) << c.angle;
    }
}

TEST (ArcGeometry, CentresLieOnTheSideOfTheTurn)
{
    // For less than half a turn a positive angle puts the centre to the left of the chord and a
    // negative one to the right. Beyond half a turn the side changes: from (1, 0) to (0, 1) both a
    // quarter turn and -1.5 pi have the centre (0, 0). An angle of zero or a chord without length
    // has no centre.
    struct Case {
        API_Coord beg, end;
        double angle;
        bool ok;
        API_Coord centre;
    };
    const Case cases[] = {
        {{1, 0}, {-1, 0}, M_PI, true, {0, 0}},
        {{1, 0}, {0, 1}, M_PI / 2.0, true, {0, 0}},
        {{1, 0}, {0, 1}, -M_PI / 2.0, true, {1, 1}},
        {{1, 0}, {0, 1}, -1.5 * M_PI, true, {0, 0}},
        {{1, 0}, {0, 1}, 1.5 * M_PI, true, {1, 1}},
        {{0, 0}, {1, 0}, 0.0, false, {0, 0}},
        {{2, 2}, {2, 2}, 1.0, false, {0, 0}},
    };
    for (const Case& c : cases) {
        API_Coord centre {7, 7};
        EXPECT_EQ (Geometry::ArcGetOrigo (&c.beg, &c.end, c.angle, &centre), c.ok) << c.angle;
        // After a failure only the result counts. What the centre holds then is left open here, so
        // callers should not use it.
        if (c.ok) {
            EXPECT_NEAR (centre.x, c.centre.x, 1e-12) << c.angle;
            EXPECT_NEAR (centre.y, c.centre.y, 1e-12) << c.angle;
        }
    }
}

TEST_F (HostDb, PrioritiesShowAsFiftiethsRoundedDown)
{
    // The division rounds towards minus infinity, while C++ integer division rounds towards zero.
    // For -1 plain division by 50 would give 0 and for -51 it would give -1, but -1 and -2 are
    // expected.
    const Int32 cases[][2] = {{500, 10}, {549, 10}, {550, 11}, {0, 0}, {49, 0}, {-1, -1}, {-50, -1}, {-51, -2}};
    for (const auto& c : cases) {
        Int32 stored = c[0];
        // The value 99 is not among the expected results, so a call that succeeds without writing
        // ui is noticed.
        Int32 ui = 99;
        ASSERT_EQ (ACAPI_Element_Elem2UIPriority (&stored, &ui), NoError);
        EXPECT_EQ (ui, c[1]) << c[0];
    }
    Int32 stored = 1;
    // Neither pointer may be null. Both calls have to be refused before the missing value is read
    // or written.
    EXPECT_EQ (ACAPI_Element_Elem2UIPriority (&stored, nullptr), APIERR_BADPARS);
    EXPECT_EQ (ACAPI_Element_Elem2UIPriority (nullptr, &stored), APIERR_BADPARS);
}

// The pen record's description holds 127 bytes: a longer one is cut before a character
// that would not fit whole.
TEST_F (HostDb, PenDescriptionsAreCutOnACharacterBoundary)
{
    // kept counts bytes, not characters. With 125 letters the two-byte character ends exactly at
    // 127 and stays whole. With 124 letters the four-byte one would end at 128, so all of it goes
    // and three bytes stay unused.
    struct Case {
        std::string description;
        size_t kept;
    };
    const Case cases[] = {
        {std::string (126, 'x') + "\u00e4", 126},       // the two bytes would end at 128
        {std::string (125, 'x') + "\u00e4", 127},
        {std::string (124, 'x') + "\U0001F3E0", 124},
        {std::string (200, 'y'), 127},
    };
    for (const Case& c : cases) {
        std::string error;
        // The description is put between the quotes of the JSON text without escaping, so the rows
        // must not contain quotes, backslashes or control characters.
        ASSERT_TRUE (host::LoadProjectText (R"({"pens": [{"index": 5, "description": ")" + c.description + R"("}]})", "p.json", error)) << error;
        API_Pen pen;
        // The cleared record carries only the index of the wanted pen. The read finds pen 5 by it
        // and fills in the rest.
        std::memset (&pen, 0, sizeof (pen));
        pen.index = 5;
        ASSERT_EQ (ACAPI_Attribute_GetPen (&pen), NoError);
        EXPECT_EQ (std::strlen (pen.description), c.kept);
        EXPECT_EQ (std::string (pen.description), c.description.substr (0, c.kept));
    }
}

// A change gives the attribute a new modification time; the fields the change does not
// name stay as they were.
TEST_F (HostDb, ModifiedAttributesGetANewTimeAndKeepTheirFields)
{
    std::string error;
    ASSERT_TRUE (host::LoadProjectText (AllFields, "all.json", error)) << error;
    API_Attribute fill = Attribute (API_FilltypeID, 2);
    // The file gives no time for this fill, which is stored as 0. Any other value after the change
    // therefore comes from the change.
    EXPECT_EQ (fill.header.modiTime, 0u);
    // The record goes back just as it was read and without a definition. Even a change that alters
    // no field has to set a new time.
    ASSERT_EQ (Command ([&] { return ACAPI_Attribute_Modify (&fill, nullptr); }), NoError);
    API_Attribute changed = Attribute (API_FilltypeID, 2);
    EXPECT_NE (changed.header.modiTime, 0u);
    EXPECT_EQ (changed.filltype.subType, APIFill_RadialGradient);
    EXPECT_EQ (changed.header.flags, fill.header.flags);
    API_Attribute shell = Attribute (API_CompWallID, 1);
    ASSERT_EQ (Command ([&] { return ACAPI_Attribute_Modify (&shell, nullptr); }), NoError);
    API_AttributeDefExt ext;
    ASSERT_EQ (ACAPI_Attribute_GetDefExt (API_CompWallID, API_AttributeIndex (1), &ext), NoError);
    // No definition was passed with the change to the composite. Its first line still has pen 3
    // from the file, so a missing definition means keep and not reset to the default pen 1.
    EXPECT_EQ ((*ext.cwall_compLItems)[0].linePen, 3);
    ACAPI_DisposeAttrDefsHdlsExt (&ext);
    API_Attribute second = Attribute (API_CompWallID, 1);
    // The two changes follow each other almost at once and must still get different times, so a
    // clock that counts in seconds would not be enough by itself.
    EXPECT_NE (second.header.modiTime, changed.header.modiTime);
    // The new times are now part of the project, so this last round trip shows that they are saved
    // and loaded without loss, as the times from a file are.
    std::string saved = Text ();
    ASSERT_TRUE (host::LoadProjectText (saved, "saved.json", error)) << error;
    EXPECT_EQ (Text (), saved);
}

} // namespace hostdb
