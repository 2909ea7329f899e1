// The JSON form of the attribute records: one table of records with the whole compact
// text each must give; the indented form must say the same, and every text must parse.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "ParsedJson.hpp"
#include "AttributeHeads.hpp"
#include "TestHost.hpp"
#include "attributes/AttributeCatalogue.hpp"
#include "attributes/AttributeJson.hpp"
#include "support/HostTablePatch.hpp"

namespace {

using namespace vemrox::Attribute;
using vemrox::json::CompactWriter;
using vemrox::json::IndentWriter;

// Holds the same record twice because the two writers are different types and one std::function
// cannot take both. The indented form has no expected text of its own and is compared with the
// compact one.
struct Case {
    std::string                           name;
    std::function<void (CompactWriter&)> compact;
    std::function<void (IndentWriter&)>  indented;
    std::string                           expected;    // the whole compact text
};

// The function passed in must accept either writer, which the callers below achieve with an auto
// parameter. It is copied into both members.
template <typename Write>
Case Make (const std::string& name, Write write, const std::string& expected)
{
    return Case {name, write, write, expected};
}

// A record that writes its own object.
template <typename Record>
Case Object (const std::string& name, const Record& record, const std::string& expected)
{
    // The record is captured by copy. The cases are run after the function that builds them has
    // returned, so a reference to one of its local records would no longer be valid.
    return Make (name, [record] (auto& writer) { record.Serialize (writer); }, expected);
}

// Head records write members into their caller's object.
template <typename Record>
Case Members (const std::string& name, const Record& record, const std::string& expected)
{
    return Make (name, [record] (auto& writer) {
        // The writer accepts members only inside an object, so the braces a caller would write are
        // added here.
        writer.StartObject ();
        record.Serialize (writer);
        writer.EndObject ();
    }, expected);
}

// IsComplete is true once every object and array that was opened has been closed again. The text
// is taken with its size and not up to the first zero byte.
template <typename Writer>
std::string Text (const std::function<void (Writer&)>& write)
{
    rapidjson::StringBuffer buffer;
    Writer writer (buffer);
    write (writer);
    EXPECT_TRUE (writer.IsComplete ());
    return std::string (buffer.GetString (), buffer.GetSize ());
}

// Blanks inside names are removed as well, so the result is good only for comparing two texts that
// have both gone through here.
std::string WithoutBlanks (const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n')
            out += c;
    return out;
}

const API_Guid TestGuid = APIGuidFromString ("6F1C3B0E-2A4D-4E8F-9B1C-0D2E3F405162");
const std::string ZeroGuidText = "00000000-0000-0000-0000-000000000000";

// Uses the host's own conversion, so the expected texts do not depend on whether it writes the
// letters of a GUID in upper or lower case.
std::string GuidText (const API_Guid& guid)
{
    return APIGuid2GSGuid (guid).ToUniString ().ToUTF8 ();
}

// Gives every head the same GUID and the time 9. HeadText writes the same two values, so both must
// be changed together.
API_Attr_Head Head (API_AttrTypeID type, Int32 index, const char* name, UInt32 flags = 0)
{
    return attributetest::MakeHead (type, index, name, flags, TestGuid, 9);
}

// The six head members as the table expects them.
std::string HeadText (Int32 index, const std::string& name, int typeID, int flags)
{
    // The name is inserted as it stands, so a caller whose name has quotes or backslashes must
    // pass it already escaped, as the second layer does.
    return "\"index\":" + std::to_string (index) + ",\"name\":\"" + name + "\",\"typeID\":" + std::to_string (typeID) +
           ",\"flags\":" + std::to_string (flags) + ",\"guid\":\"" + GuidText (TestGuid) + "\",\"modiTime\":9";
}

// The sizes are set although the expected texts never mention them: only the images are written.
// An empty text for an image means that its member is left out.
AttributeIconProp Drawn (AttributeSize size, const char* button, const char* list, const char* tooltip)
{
    AttributeIconProp prop;
    prop.size = size;
    prop.button = AttributeIconSize (16, 16);
    prop.list = AttributeIconSize (24, 24);
    prop.tooltip = AttributeIconSize (0, 0);
    prop.button.image = button;
    prop.list.image = list;
    prop.tooltip.image = tooltip;
    return prop;
}

// The host's display priority: the stored one in steps of 50.
GSErrCode UiPriority (Int32* stored, Int32* ui)
{
    *ui = *stored / 50;
    return NoError;
}

class AttributeJson : public ::testing::Test {
protected:
    void SetUp () override
    {
        // The order matters: the host is reset and bound first, then one entry of its table is
        // replaced and the patch applied, so that a building material can ask for its display
        // priority.
        testhost::ResetHost ();
        testhost::BindHost ();
        patch.Table ().ACAPI_Element_Elem2UIPriority = &UiPriority;
        patch.Apply ();
    }
    void TearDown () override { testhost::ResetHost (); }

    // A member and not a local variable of SetUp, so the patch exists for the whole test. It is
    // destroyed only after TearDown.
    testhost::HostTablePatch patch;
};

// Builds the records one after another, often by copying an earlier one and changing what the case
// is about. The expected texts are written out in full, so a member that is added, renamed or
// moved shows up here.
std::vector<Case> Cases ()
{
    std::vector<Case> cases;

    // ---------------------------------------------------------------- pens
    API_Pen pen5;
    // The host's record has no values of its own when it is declared, so it is cleared first.
    // Anything not set below is then 0, false or an empty text.
    std::memset (static_cast<void*> (&pen5), 0, sizeof (pen5));
    pen5.index = 5;
    pen5.modiTime = 77;
    // Colours are written with five decimals: 0.123456 becomes 0.12346, and 0.0000049 becomes 0.0.
    pen5.rgb = {0.123456, 1.0, 0.0000049};
    pen5.width = 0.18;
    std::strcpy (pen5.description, "Fine \"blue\" \\ Stift \xC3\xA4");
    cases.push_back (Object ("pen 5, rounded colour", Pen (pen5),
        R"({"index":5,"modiTime":77,"rgb":{"r":0.12346,"g":1.0,"b":0.0},"width":0.18,)"
        R"("description":"Fine \"blue\" \\ Stift ä"})"));

    API_Pen broken = pen5;
    // Fills the description to its last byte, so there is no terminating zero and the reader has
    // to stop by itself.
    std::memset (broken.description, 'x', sizeof (broken.description));
    // 0xC3 starts a sequence of two bytes, but an x follows it. Both bad bytes are replaced by
    // U+FFFD, which is EF BF BD in UTF-8. 127 bytes are read, so 127 - 4 = 123 of the x are left.
    std::memcpy (broken.description, "ab\xFF\xC3", 4);    // a stray byte and a cut sequence
    const Pen brokenPen (broken);
    cases.push_back (Object ("pen description not UTF-8", brokenPen,
        R"({"index":5,"modiTime":77,"rgb":{"r":0.12346,"g":1.0,"b":0.0},"width":0.18,"description":"ab)"
        "\xEF\xBF\xBD\xEF\xBF\xBD" + std::string (123, 'x') + "\"}"));

    API_Pen wide = pen5;
    // JSON has no number for infinity or NaN, so null is written. The member stays in place, and
    // the good channels beside it keep their values.
    wide.width = std::numeric_limits<double>::infinity ();
    wide.rgb.f_red = std::numeric_limits<double>::quiet_NaN ();
    std::strcpy (wide.description, "");
    cases.push_back (Object ("pen of values that are not finite", Pen (wide),
        R"({"index":5,"modiTime":77,"rgb":{"r":null,"g":1.0,"b":0.0},"width":null,"description":""})"));

    // ---------------------------------------------------------------- layers and heads
    API_LayerType layer1;
    std::memset (static_cast<void*> (&layer1), 0, sizeof (layer1));
    // The name given here must not appear in the text: the layer with index 1 is written with its
    // fixed name, whatever the record says.
    layer1.head = Head (API_LayerID, 1, "Default Layer");
    layer1.conClassId = 4;
    cases.push_back (Object ("layer 1 has its fixed name", Layer (layer1),
        "{" + HeadText (1, "ArchiCAD", 1, 0) + R"(,"visible":true,"locked":false,"forceWired":false,"conClassId":4})"));

    API_LayerType layer2 = layer1;
    // The literal is split before the d because d is also a hexadecimal digit and would be read as
    // part of \xBC. The flags 0x0012 are 18 in decimal and switch on locked and forceWired, while
    // visible remains true.
    layer2.head = Head (API_LayerID, 2, "Dach \"S\xC3\xBC" "d\" \\ \xE5\xB1\x8B\xE6\xA0\xB9 \xF0\x9F\x8F\xA0", 0x0012);
    cases.push_back (Object ("layer with quotes, backslash and non-ASCII name", Layer (layer2),
        "{" + HeadText (2, R"(Dach \"Süd\" \\ 屋根 🏠)", 1, 18) +
        R"(,"visible":true,"locked":true,"forceWired":true,"conClassId":4})"));

    cases.push_back (Members ("head from a GUID alone", AttributeHead (TestGuid),
        R"({"index":0,"name":"","typeID":0,"flags":0,"guid":")" + GuidText (TestGuid) + R"(","modiTime":0})"));

    // ---------------------------------------------------------------- line types and fills
    API_LinetypeType linetype;
    std::memset (static_cast<void*> (&linetype), 0, sizeof (linetype));
    // The flag has the value 2, which appears as it is in the head and once more, in readable
    // form, as scaleDependent.
    linetype.head = Head (API_LinetypeID, 3, "Dashed", APILine_ScaleWithPlan);
    linetype.type = APILine_DashedLine;
    cases.push_back (Object ("line type", Linetype (linetype),
        "{" + HeadText (3, "Dashed", 2, 2) + R"(,"type":1,"scaleDependent":true,"icons":{}})"));

    API_FilltypeType fill;
    std::memset (static_cast<void*> (&fill), 0, sizeof (fill));
    fill.head = Head (API_FilltypeID, 2, "Diagonal", 0x000E);
    fill.subType = APIFill_Vector;
    // No requests are passed, so the record draws nothing itself and the icons can be set by hand
    // on the next line.
    Filltype iconFill (fill, nullptr);
    // The size 7 has no name and is written as "unknown". Its images are all empty, but the entry
    // is kept as an empty object.
    iconFill.icons = {Drawn (SizeSmall, "", "data:L", ""), Drawn (static_cast<AttributeSize> (7), "", "", "")};
    cases.push_back (Object ("fill with a list image and an unknown size", iconFill,
        "{" + HeadText (2, "Diagonal", 3, 14) +
        R"(,"subType":0,"scaleDependent":false,"forDrafting":true,"forCover":true,"forCut":true,)"
        R"("icons":{"small":{"list":"data:L"},"unknown":{}}})"));

    Filltype twice (fill, nullptr);
    // The list is written entry by entry and is not merged, so a size that occurs twice gives the
    // same key twice in one object. A reader that looks up a key by name has to expect that.
    twice.icons = {Drawn (SizeNormal, "data:B", "data:L", "data:T"), Drawn (static_cast<AttributeSize> (-1), "data:b", "", ""),
                   Drawn (SizeNormal, "", "", "data:t"), Drawn (SizeLarge, "", "", "")};
    cases.push_back (Object ("icons in list order, images in member order, a size twice", twice,
        "{" + HeadText (2, "Diagonal", 3, 14) +
        R"(,"subType":0,"scaleDependent":false,"forDrafting":true,"forCover":true,"forCut":true,)"
        R"("icons":{"normal":{"button":"data:B","list":"data:L","tooltip":"data:T"},"unknown":{"button":"data:b"},)"
        R"("normal":{"tooltip":"data:t"},"large":{}}})"));

    // A reference that was never filled in is still written as an object with all its members, so
    // a page need not check whether it is there.
    cases.push_back (Object ("fill reference without its fill", FillItem (),
        R"({"index":0,"name":"","icons":{}})"));
    cases.push_back (Object ("coloured fill reference writes no pens", FillItemWithColor (),
        R"({"index":0,"name":"","icons":{}})"));

    // ---------------------------------------------------------------- composites and profiles
    API_CompWallType composite;
    std::memset (static_cast<void*> (&composite), 0, sizeof (composite));
    composite.head = Head (API_CompWallID, 4, "Wall 40", APICWall_ForWall | APICWall_ForRoof);
    composite.nComps = 2;
    // Lengths are rounded like colours, so the small remainder disappears and 0.4 is written.
    composite.totalThick = 0.400000004;
    cases.push_back (Object ("composite without definition", Composite (composite),
        "{" + HeadText (4, "Wall 40", 4, 5) +
        R"(,"forWall":true,"forSlab":false,"forRoof":true,"forShell":false,"nComps":2,"totalThick":0.4,)"
        R"("coreThick":0.0,"icons":{}})"));

    API_CompWallType huge = composite;
    huge.head = Head (API_CompWallID, 5, "Huge");
    // The volatile makes the addition happen while the test runs, not in the compiler. The sum is
    // more than a double can hold, becomes infinite and is written as null.
    volatile double big = 1e308;
    huge.totalThick = big + big;
    cases.push_back (Object ("composite thicker than a double holds", Composite (huge),
        "{" + HeadText (5, "Huge", 4, 0) +
        R"(,"forWall":false,"forSlab":false,"forRoof":false,"forShell":false,"nComps":2,"totalThick":null,)"
        R"("coreThick":0.0,"icons":{}})"));

    API_ProfileAttrType profile;
    std::memset (static_cast<void*> (&profile), 0, sizeof (profile));
    profile.head = Head (API_ProfileID, 6, "Post");
    profile.beamType = true;
    profile.otherGDLObjectType = true;
    cases.push_back (Object ("profile without definition", Profile (profile),
        "{" + HeadText (6, "Post", 8, 0) +
        R"(,"wallType":false,"beamType":true,"coluType":false,"handrailType":false,"otherGDLObjectType":true,)"
        R"("width":0.0,"height":0.0,"hasCore":false,"icons":{}})"));

    // ---------------------------------------------------------------- materials
    API_Texture texture;
    std::memset (static_cast<void*> (&texture), 0, sizeof (texture));
    texture.status = 3;
    // These values would change if they were rounded to five decimals: 0.000001 would become 0.0.
    // The texture writes them as stored.
    texture.xSize = 1.23456789;
    texture.ySize = 0.000001;
    texture.rotAng = -0.5;
    const std::u16string clay = u"Clay \u00e4";
    // The name is held in UTF-16, so the size is counted in bytes: six characters are 12 bytes.
    // The terminating zero comes from clearing the record.
    std::memcpy (texture.texName, clay.data (), clay.size () * sizeof (char16_t));
    cases.push_back (Object ("texture reals are not rounded", Texture (texture),
        R"({"status":3,"missingPict":false,"xSize":1.23456789,"ySize":0.000001,"rotAng":-0.5,"texName":"Clay ä"})"));

    API_MaterialType material;
    std::memset (static_cast<void*> (&material), 0, sizeof (material));
    material.head = Head (API_MaterialID, 7, "Clay");
    material.mtype = 2;
    material.ambientPc = 10;
    material.diffusePc = 20;
    material.specularPc = 30;
    material.transpPc = -1;
    material.shine = 50;
    material.transpAtt = 60;
    material.emissionAtt = 70;
    material.surfaceRGB = {0.5, 0.25, 0.125};
    material.specularRGB = {1.0, 1.0, 1.0};
    // All three channels need rounding: they become 0.0, 0.33333 and 0.66667.
    material.emissionRGB = {0.000004, 0.333333333, 0.666666666};
    // Index 0 names no fill. The material still writes the reference, with an empty name and no
    // icons.
    material.fillInd = API_AttributeIndex (0);
    material.fillCol = 12;
    material.texture = texture;
    cases.push_back (Object ("surface material", Material (material, nullptr),
        "{" + HeadText (7, "Clay", 5, 0) +
        R"(,"mtype":2,"ambientPc":10,"diffusePc":20,"specularPc":30,"transpPc":-1,"shine":50,"transpAtt":60,)"
        R"("emissionAtt":70,"surfaceRGB":{"r":0.5,"g":0.25,"b":0.125},"specularRGB":{"r":1.0,"g":1.0,"b":1.0},)"
        R"("emissionRGB":{"r":0.0,"g":0.33333,"b":0.66667},"fill":{"index":0,"name":"","icons":{}},"fillCol":12,)"
        R"("texture":{"status":3,"missingPict":false,"xSize":1.23456789,"ySize":0.000001,"rotAng":-0.5,"texName":"Clay ä"}})"));

    // Its texts, fill, pens and cut material cannot be read: the host holds no project.
    API_BuildingMaterialType brick;
    std::memset (static_cast<void*> (&brick), 0, sizeof (brick));
    brick.head = Head (API_BuildingMaterialID, 8, "Brick");
    // The display value is 500 / 50 = 10, worked out by the function that the fixture puts into
    // the host's table.
    brick.connPriority = 500;
    brick.cutFill = API_AttributeIndex (1);
    brick.cutFillPen = 20;
    brick.cutFillBackgroundPen = 0;
    brick.cutMaterial = API_AttributeIndex (0);
    brick.cutFillOrientation = 1;
    brick.thermalConductivity = 1.234567;
    brick.density = 1.7e308;        // too large to round: written as stored
    // Rounds to zero and must be written as 0.0, without the minus sign that a negative zero would
    // show.
    brick.heatCapacity = -0.000004;
    brick.embodiedEnergy = std::numeric_limits<double>::quiet_NaN ();
    brick.embodiedCarbon = 2.5;
    brick.showUncutLines = true;
    cases.push_back (Object ("building material", BuildingMaterial (brick, nullptr),
        "{" + HeadText (8, "Brick", 12, 0) +
        R"(,"id":"","manufacturer":"","description":"","connPriority":500,"connPriorityUi":10,)"
        R"("cutFill":{"index":1,"name":"","icons":{}},"cutFillPen":20,"cutFillBackgroundPen":0,)"
        R"("cutMaterial":{"index":0,"name":"","surfaceRGB":{"r":0.0,"g":0.0,"b":0.0}},"cutFillOrientation":1,)"
        R"("thermalConductivity":1.23457,"density":1.7e308,"heatCapacity":0.0,"embodiedEnergy":null,)"
        R"("embodiedCarbon":2.5,"showUncutLines":true,"doNotParticipateInCollDet":false})"));

    // ---------------------------------------------------------------- folders and catalogues
    AttributeFolder root;
    // The root of a kind has no path and a null GUID, and both are still written: as an empty
    // array and as zeros.
    root.typeID = API_FilltypeID;
    cases.push_back (Object ("root folder", AttributeFolderWithContent (root, AttributeFolderContent ()),
        R"({"typeID":3,"path":[],"guid":")" + ZeroGuidText + R"(","content":{"subFolders":[],"attributeIds":[]}})"));

    AttributeFolder lines;
    // A kind that the pages do not know is written as 0, while the path, the GUID and the content
    // are kept.
    lines.typeID = API_ZoneCatID;
    lines.path = {GS::UniString ("Hatches"), GS::UniString::FromUTF8 ("L\xC3\xAEnes \"x\"")};
    lines.guid = TestGuid;
    AttributeFolderContent content;
    content.subFolders = {TestGuid};
    // A null GUID among the ids is not skipped, so the list keeps its length and its order.
    content.attributeIds = {APINULLGuid, TestGuid};
    const AttributeFolderWithContent linesFolder (lines, content);
    cases.push_back (Object ("nested folder of a kind the pages do not know", linesFolder,
        R"({"typeID":0,"path":["Hatches","Lînes \"x\""],"guid":")" + GuidText (TestGuid) +
        R"(","content":{"subFolders":[")" + GuidText (TestGuid) + R"("],"attributeIds":[")" + ZeroGuidText + R"(",")" +
        GuidText (TestGuid) + R"("]}})"));

    FilltypeData fills;
    fills.attributes = {iconFill};
    fills.folders = {AttributeFolderWithContent (root, AttributeFolderContent ()), linesFolder};
    // These are the sizes that were asked for. They must not appear in the catalogue, which has
    // only attributes and folders.
    fills.iconProps = {Drawn (SizeSmall, "", "", "")};
    std::string fillText;
    {
        rapidjson::StringBuffer buffer;
        CompactWriter writer (buffer);
        // The text of the fill is made by the same Serialize that is being tested. That is enough
        // here, because the record has its own case above and this one is about how the parts are
        // put together.
        iconFill.Serialize (writer);
        fillText = buffer.GetString ();
    }
    cases.push_back (Object ("catalogue: records, then folders, no requests", fills,
        R"({"attributes":[)" + fillText + R"(],"folders":[{"typeID":3,"path":[],"guid":")" + ZeroGuidText +
        R"(","content":{"subFolders":[],"attributeIds":[]}},{"typeID":0,"path":["Hatches","Lînes \"x\""],"guid":")" +
        GuidText (TestGuid) + R"(","content":{"subFolders":[")" + GuidText (TestGuid) + R"("],"attributeIds":[")" +
        ZeroGuidText + R"(",")" + GuidText (TestGuid) + R"("]}}]})"));

    cases.push_back (Object ("empty catalogue", LayerData (), R"({"attributes":[],"folders":[]})"));

    return cases;
}

TEST_F (AttributeJson, EachRecordWritesItsMembersInOrder)
{
    for (const Case& c : Cases ()) {
        // Adds the name of the case to every failure inside the loop, which would otherwise point
        // to the same few lines for each record.
        SCOPED_TRACE (c.name);
        const std::string compact = Text (c.compact);
        const std::string indented = Text (c.indented);
        EXPECT_EQ (compact, c.expected);
        EXPECT_EQ (WithoutBlanks (indented), WithoutBlanks (compact));
        // The comparison without blanks would also hold if both writers gave the compact text, so
        // the two must differ.
        EXPECT_NE (indented, compact);
        Parse (compact);
        Parse (indented);
    }
}

TEST_F (AttributeJson, TheBrokenPenDescriptionParsesWithReplacementCharacters)
{
    API_Pen broken;
    std::memset (static_cast<void*> (&broken), 0, sizeof (broken));
    // Every byte is invalid and there is no terminating zero. This is the longest text a
    // description can grow to: 127 replacement characters of three bytes each, 381 bytes in all.
    std::memset (broken.description, '\xFF', sizeof (broken.description));
    GS::Array<Pen> pens;
    pens.Push (Pen (broken));
    // Goes through ToString for a whole list and back through the parser, so it covers the path to
    // the page and not just the writer.
    const rapidjson::Document doc = Parse (ToString (pens));
    ASSERT_TRUE (doc.IsArray ());
    std::string expected;
    for (int i = 0; i < 127; ++i)
        expected += "\xEF\xBF\xBD";
    EXPECT_EQ (std::string (doc[0]["description"].GetString ()), expected);
}

TEST_F (AttributeJson, TextsAreIndentedByFourBlanks)
{
    API_Pen pen;
    std::memset (static_cast<void*> (&pen), 0, sizeof (pen));
    pen.index = 1;
    pen.width = 0.25;
    GS::Array<Pen> pens;
    pens.Push (Pen (pen));
    // Changes the record after the first pen was made from it. The list must then hold two
    // different pens, so a pen keeps its own values.
    pen.index = 2;
    pens.Push (Pen (pen));
    const std::string text = ToString (pens);
    // The first 16 characters are the bracket, a line break, four blanks, the brace, a line break
    // and eight blanks. They show the step for two levels.
    EXPECT_EQ (text.substr (0, 16), "[\n    {\n        ");
    const rapidjson::Document doc = Parse (text);
    ASSERT_EQ (doc.Size (), 2u);
    EXPECT_EQ (doc[1]["index"].GetInt (), 2);
    // An empty list stays on one line, without a break between the brackets.
    EXPECT_EQ (ToString (GS::Array<Pen> ()), "[]");

    LayerData layers;
    EXPECT_EQ (layers.ToString (), "{\n    \"attributes\": [],\n    \"folders\": []\n}");
    API_LayerType layer;
    std::memset (static_cast<void*> (&layer), 0, sizeof (layer));
    layer.head = Head (API_LayerID, 1, "x");
    layers.attributes.Push (Layer (layer));
    const rapidjson::Document catalogue = Parse (layers.ToString ());
    // The fixed name of the first layer must also come through the catalogue, where the record was
    // given the name "x".
    EXPECT_STREQ (catalogue["attributes"][0]["name"].GetString (), "ArchiCAD");
}

// Works on a const object, so both ways of writing a catalogue must leave it unchanged.
template <typename Data>
void ExpectEmptyCatalogue (const char* kind)
{
    SCOPED_TRACE (kind);
    const Data data;
    EXPECT_EQ (data.ToString (), "{\n    \"attributes\": [],\n    \"folders\": []\n}");
    rapidjson::StringBuffer buffer;
    CompactWriter writer (buffer);
    data.Serialize (writer);
    EXPECT_STREQ (buffer.GetString (), R"({"attributes":[],"folders":[]})");
}

// The kinds are separate types, so calling the template for each of them also makes the compiler
// check that each offers both forms.
TEST_F (AttributeJson, EveryKindWritesItsCatalogueInBothForms)
{
    ExpectEmptyCatalogue<LayerData> ("layers");
    ExpectEmptyCatalogue<LinetypeData> ("line types");
    ExpectEmptyCatalogue<FilltypeData> ("fills");
    ExpectEmptyCatalogue<CompositeData> ("composites");
    ExpectEmptyCatalogue<MaterialData> ("surface materials");
    ExpectEmptyCatalogue<BuildingMaterialData> ("building materials");
    ExpectEmptyCatalogue<ProfileData> ("profiles");
}

} // namespace
