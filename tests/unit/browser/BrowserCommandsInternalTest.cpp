// The page library's built-in commands against the real host: which commands are built
// in, how a command is dispatched and refused, what each answers, what a push channel is
// told to remember, and host reads that fail or throw.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/pointer.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "BrowserCommandsInternal.hpp"
#include "BrowserController.hpp"
#include "PageProtocol.hpp"
#include "GSException.hpp"
#include "ParsedJson.hpp"
#include "PipeClient.hpp"
#include "Services/PageRequests.hpp"
#include "TestHost.hpp"
#include "attributes/AttributeCatalogue.hpp"
#include "attributes/AttributeJson.hpp"
#include "environment/Environment.hpp"
#include "report/ReportWindow.hpp"
#include "support/HostTablePatch.hpp"
#include "units/WorkingUnits.hpp"

namespace {

using vemrox::BrowserCommandsInternal;

// Sends JSON commands to the page library's built-in command code and checks the status, answer
// text, error text and host reports that come back. Most tests go through Ask, which calls the
// library directly; the last two enter through the controller and the developer page, to show how
// built-in commands are told from the product's own. The fixture loads this small project and
// patches the folder reader, so the answers can be compared with fixed text. Names, order and
// values here turn up again in the expected answers, so a change here needs a change there.
const char* const commandsProject = R"({
    "format": "ardeno-project", "version": 1,
    "units": {"lengthUnit": 2, "areaUnit": 0, "volumeUnit": 0, "angleUnit": 0},
    "layers": [ { "name": "Roofs" } ],
    "lineTypes": [ { "name": "Solid", "index": 1 }, { "name": "Dashed", "index": 2 } ],
    "fills": [ { "name": "Brick", "spacingX": 0.2, "spacingY": 0.1 }, { "name": "Gravel", "solid": true } ],
    "surfaceMaterials": [ { "name": "Clay" } ],
    "buildingMaterials": [ { "name": "Brickwork", "surface": "Clay", "cutFill": "Brick" } ],
    "profiles": [ { "name": "Rafter" } ]
})";

// The value of an "iconSizes" member for one kind: an array with a single request. The list size
// of 24 x 24 is looked for again in the push channel test.
const char* const oneSmallRequest =
    R"([{"size":"small","button":{"width":16,"height":16},"list":{"width":24,"height":24},)"
    R"("tooltip":{"width":64,"height":64}}])";

struct Answer {
    // The command code answers 1 or 0 in these tests, so -1 marks an answer that was never filled
    // in.
    int         status = -1;
    std::string response;
    std::string errorText;
};

// Parses the text and sends it as a page's command. Without a channel the command runs with a null
// pointer, and nothing is remembered for later pushes.
Answer Ask (const std::string& json, vemrox::PipeClient* pipeClient = nullptr)
{
    const rapidjson::Document command = Parse (json);
    Answer answer;
    answer.status = BrowserCommandsInternal::MessageToAddon (command, answer.response, answer.errorText, pipeClient);
    return answer;
}

std::string ToText (const rapidjson::Value& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer (buffer);
    value.Accept (writer);
    return buffer.GetString ();
}

// The names come in the order they stand in the text, repeated names included, because rapidjson
// keeps members as a plain list. That lets tests check the order in which an answer was written.
std::vector<std::string> MemberNames (const rapidjson::Value& obj)
{
    std::vector<std::string> names;
    for (const auto& m : obj.GetObject ())
        names.push_back (m.name.GetString ());
    return names;
}

// Whether any record of a catalogue answer carries drawn icons.
bool HasIcons (const rapidjson::Value& catalogue)
{
    // An empty "icons" object counts as no icons, since records carry one even when nothing was
    // drawn. The catalogue must have an "attributes" array.
    for (const rapidjson::Value& record : catalogue["attributes"].GetArray ())
        if (record.HasMember ("icons") && record["icons"].IsObject () && record["icons"].MemberCount () > 0)
            return true;
    return false;
}

// Reading also clears, so each call returns what was reported since the last one. Tests call it
// between steps to keep one command's reports from being counted for the next.
std::vector<host::Report> TakeReports ()
{
    std::vector<host::Report> reports = host::Reports ().Entries ();
    host::Reports ().Clear ();
    return reports;
}

// Every kind has the same folder tree: the root holding the folder "Roof", which is empty.
// The records themselves come from the host.
GSErrCode OneFolder (const API_AttributeFolder& folder, API_AttributeFolderContent& content)
{
    const API_Guid roof = APIGuidFromString ("00000000-0000-4000-8000-0000000000f1");
    content.subFolders.Clear ();
    content.attributeIds.Clear ();
    // The null id stands for the root, which gets the one sub-folder. For any other id the content
    // stays empty, which ends a walk down the tree.
    if (folder.guid == APINULLGuid) {
        API_AttributeFolder sub;
        // The kind is taken over from the folder asked about, so this one function serves layers,
        // fills and all other kinds.
        sub.typeID = folder.typeID;
        sub.path = {GS::UniString ("Roof")};
        sub.guid = roof;
        content.subFolders.Push (sub);
    }
    return NoError;
}

// A patch with the folder tree above, to change further and Apply.
void WithFolders (testhost::HostTablePatch& patch)
{
    patch.Table ().ACAPI_Attribute_GetFolderContent = &OneFolder;
}

// The order of the setup matters: the host is reset and bound before the project is loaded,
// reports from loading are cleared so that tests see only their own, and the folder patch is
// applied last. Teardown goes the other way and drops the patch before it resets the host.
class BuiltInCommands : public ::testing::Test {
protected:
    void SetUp () override
    {
        testhost::ResetHost ();
        testhost::BindHost ();
        std::string error;
        ASSERT_TRUE (testhost::LoadProject (commandsProject, error)) << error;
        host::TheEnvironment ().desktop.fontsFixed = true;
        // Given out of order on purpose of the check: the font answer is expected sorted, Arial
        // first.
        host::TheEnvironment ().desktop.fonts = {"Zapfino", "Arial"};
        host::Reports ().Clear ();
        folders.reset (new testhost::HostTablePatch);
        WithFolders (*folders);
        folders->Apply ();
    }
    void TearDown () override
    {
        folders.reset ();
        testhost::ResetHost ();
    }

    std::unique_ptr<testhost::HostTablePatch> folders;
};

// ---------------------------------------------------------------- which commands

TEST (BuiltInCommandNames, ElevenReservedAndComparedExactly)
{
    std::vector<std::string> names;
    for (const GS::UniString& name : BrowserCommandsInternal::ReservedCommandNames)
        names.push_back (name.ToUTF8 ());
    EXPECT_EQ (names, (std::vector<std::string> {"get-attributes", "get-building-materials", "get-composites",
                                                 "get-fills", "get-fonts", "get-layers", "get-lines",
                                                 "get-materials", "get-pens", "get-profiles", "get-units"}));

    const struct {
        const char* json;
        bool        internal;
    } cases[] = {
        {R"({"command":"get-pens"})", true},
        {R"({"command":"get-attributes"})", true},     // refused later, but built in
        {R"({"command":"get-units","extra":[1,2]})", true},
        {R"({"command":"GET-PENS"})", false},
        {R"({"command":"get-pens "})", false},
        {R"({"command":"get-pens\u0000"})", false},
        {R"({"command":"get-version"})", false},
        {R"({"command":5})", false},
        {R"({"command":null})", false},
        {R"({"Command":"get-pens"})", false},
        {R"(["get-pens"])", false},
        {R"("get-pens")", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ (BrowserCommandsInternal::IsInternalCommand (Parse (c.json)), c.internal) << c.json;
}

// ---------------------------------------------------------------- dispatch

TEST_F (BuiltInCommands, RefusalsAndTheSimpleAnswers)
{
    // Two refusals are told apart: without a "command" member the command is invalid, while a
    // member of the wrong type or with an unlisted name is unknown. A "get-attributes" without
    // "attributes" also counts as unknown. Inside "attributes" just the value true selects a kind,
    // so 1, "true" and null select nothing and the answer is an empty object with status 1.
    const struct {
        const char* json;
        int         status;
        const char* response;
        const char* errorText;
    } cases[] = {
        {"[]", 0, "", "Invalid command"},
        {"{}", 0, "", "Invalid command"},
        {"3", 0, "", "Invalid command"},
        {R"({"command":5})", 0, "", "Unknown command"},
        {R"({"command":"GET-PENS"})", 0, "", "Unknown command"},
        {R"({"command":"get-attributes"})", 0, "", "Unknown command"},
        {R"({"command":"get-attributes","iconSizes":{}})", 0, "", "Unknown command"},
        {R"({"command":"get-attributes","attributes":{}})", 1, "{}", ""},
        {R"({"command":"get-attributes","attributes":{"pens":1,"fills":"true","lines":null}})", 1, "{}", ""},
        {R"({"command":"get-attributes","attributes":[true]})", 0, "", R"(Invalid command: "attributes" must be an object)"},
        {R"({"command":"get-attributes","attributes":true})", 0, "", R"(Invalid command: "attributes" must be an object)"},
        {R"({"command":"get-fonts"})", 1, "[\n    \"Arial\",\n    \"Zapfino\"\n]", ""},
    };
    for (const auto& c : cases) {
        const Answer a = Ask (c.json);
        EXPECT_EQ (a.status, c.status) << c.json;
        EXPECT_EQ (a.response, c.response) << c.json;
        EXPECT_EQ (a.errorText, c.errorText) << c.json;
    }
    // Refusals go back to the page alone; none of these commands may leave anything in the host's
    // report window.
    EXPECT_TRUE (TakeReports ().empty ());
}

TEST_F (BuiltInCommands, UnitsAnswerTheProjectsWorkingUnitsIndented)
{
    vemrox::WorkingUnits units;
    // The units are read directly first, so the answer can be compared with the library's own text
    // for the same values.
    ASSERT_EQ (vemrox::GetWorkingUnits (units), NoError);
    const Answer a = Ask (R"({"command":"get-units"})");
    EXPECT_EQ (a.status, 1);
    EXPECT_EQ (a.response, vemrox::ToString (units));
    // The project sets "lengthUnit" to 2, and this number must come through. It guards against
    // both texts above agreeing on a wrong unit.
    EXPECT_EQ (Parse (a.response)["length"]["type"].GetInt (), 2);
}

TEST_F (BuiltInCommands, EachKindAnswersItsCatalogueAsWrittenByHand)
{
    // The layers whole, as a page gets them (the host's default layer first, the folder
    // tree of the fixture's patch); indented by 4 blanks a level.
    const char* const layers = R"({
    "attributes": [
        {
            "index": 1,
            "name": "ArchiCAD",
            "typeID": 1,
            "flags": 0,
            "guid": "A7BDD58C-0C98-5CDB-985E-DF6ACF36D3C1",
            "modiTime": 0,
            "visible": true,
            "locked": false,
            "forceWired": false,
            "conClassId": 0
        },
        {
            "index": 2,
            "name": "Roofs",
            "typeID": 1,
            "flags": 0,
            "guid": "CF0F7177-7169-5858-B2B0-CC0ED26389F4",
            "modiTime": 0,
            "visible": true,
            "locked": false,
            "forceWired": false,
            "conClassId": 0
        }
    ],
    "folders": [
        {
            "typeID": 1,
            "path": [],
            "guid": "00000000-0000-0000-0000-000000000000",
            "content": {
                "subFolders": [
                    "00000000-0000-4000-8000-0000000000F1"
                ],
                "attributeIds": []
            }
        },
        {
            "typeID": 1,
            "path": [
                "Roof"
            ],
            "guid": "00000000-0000-4000-8000-0000000000F1",
            "content": {
                "subFolders": [],
                "attributeIds": []
            }
        }
    ]
})";
    // Icon sizes are sent along although layers draw no icons. The answer is compared as whole
    // text, so a stray "icons" member or a change of indentation or member order would show.
    const Answer layerAnswer = Ask (R"({"command":"get-layers","iconSizes":)" + std::string (oneSmallRequest) + "}");
    EXPECT_EQ (layerAnswer.status, 1);
    EXPECT_EQ (layerAnswer.response, layers);

    // The other kinds by what the fixture and the host's defaults put in them.
    const struct {
        const char* command;
        // A JSON pointer into the answer: "/attributes/1/name" is the name of the second record,
        // and the empty pointer is the whole answer.
        const char* pointer;
        const char* expected;    // JSON
    } checks[] = {
        {"get-pens", "/0", R"({"index":1,"modiTime":0,"rgb":{"r":0.0,"g":0.0,"b":0.0},"width":0.25,"description":""})"},
        {"get-pens", "/1/rgb", R"({"r":0.61333,"g":0.8,"b":0.0})"},
        {"get-pens", "/254", R"({"index":255,"modiTime":0,"rgb":{"r":0.6,"g":0.8,"b":0.0},"width":0.25,"description":""})"},
        {"get-lines", "/attributes/0",
         R"({"index":1,"name":"Solid","typeID":2,"flags":0,"guid":"4B3DF6ED-36DD-5E43-8DF8-8FE9CD5FA39E",)"
         R"("modiTime":0,"type":0,"scaleDependent":false,"icons":{}})"},
        {"get-lines", "/attributes/1/name", R"("Dashed")"},
        {"get-lines", "/folders/0/content",
         R"({"subFolders":["00000000-0000-4000-8000-0000000000F1"],"attributeIds":[]})"},
        {"get-fills", "/attributes/0",
         R"({"index":1,"name":"Brick","typeID":3,"flags":14,"guid":"B59951F4-A48E-525A-A726-460C518E559B",)"
         R"("modiTime":0,"subType":0,"scaleDependent":false,"forDrafting":true,"forCover":true,"forCut":true,"icons":{}})"},
        {"get-fills", "/attributes/1/name", R"("Gravel")"},
        {"get-fills", "/attributes/1/subType", "2"},
        {"get-composites", "",
         R"({"attributes":[],"folders":[{"typeID":4,"path":[],"guid":"00000000-0000-0000-0000-000000000000",)"
         R"("content":{"subFolders":["00000000-0000-4000-8000-0000000000F1"],"attributeIds":[]}},)"
         R"({"typeID":4,"path":["Roof"],"guid":"00000000-0000-4000-8000-0000000000F1",)"
         R"("content":{"subFolders":[],"attributeIds":[]}}]})"},
        {"get-materials", "/attributes/0/name", R"("Clay")"},
        {"get-materials", "/attributes/0/typeID", "5"},
        {"get-materials", "/attributes/0/surfaceRGB", R"({"r":0.8,"g":0.8,"b":0.8})"},
        {"get-materials", "/attributes/0/fill", R"({"index":0,"name":"","icons":{}})"},
        {"get-building-materials", "/attributes/0/name", R"("Brickwork")"},
        {"get-building-materials", "/attributes/0/guid", R"("095DB863-A7B4-58D3-B506-592B99273A6D")"},
        {"get-building-materials", "/attributes/0/cutFill", R"({"index":1,"name":"Brick","icons":{}})"},
        {"get-building-materials", "/attributes/0/cutFillPen", "1"},
        {"get-building-materials", "/attributes/0/cutMaterial",
         R"({"index":1,"name":"Clay","surfaceRGB":{"r":0.8,"g":0.8,"b":0.8}})"},
        {"get-profiles", "/attributes/0",
         R"({"index":1,"name":"Rafter","typeID":8,"flags":0,"guid":"D42B3703-64A8-5697-92F5-3AB568FE03A2",)"
         R"("modiTime":0,"wallType":true,"beamType":false,"coluType":false,"handrailType":false,)"
         R"("otherGDLObjectType":false,"width":0.0,"height":0.0,"hasCore":false,"icons":{}})"},
        {"get-profiles", "/folders/1",
         R"({"typeID":8,"path":["Roof"],"guid":"00000000-0000-4000-8000-0000000000F1",)"
         R"("content":{"subFolders":[],"attributeIds":[]}})"},
    };
    for (const auto& c : checks) {
        const Answer a = Ask (std::string (R"({"command":")") + c.command + "\"}");
        EXPECT_EQ (a.status, 1) << c.command;
        // The layout is checked on the raw text, since it is lost once the answer is parsed.
        EXPECT_EQ (a.response.find ('\t'), std::string::npos) << c.command;
        EXPECT_NE (a.response.find ("\n    "), std::string::npos) << c.command << ": indented by 4 blanks";
        const rapidjson::Document answer = Parse (a.response);
        const rapidjson::Value* value = rapidjson::Pointer (c.pointer).Get (answer);
        // A pointer that leads nowhere gives null, so the test has to stop here before the value
        // is used.
        ASSERT_NE (value, nullptr) << c.command << " " << c.pointer;
        // Rapidjson compares objects by member name, whatever their order, and numbers by value.
        // The order of members is therefore not checked here, unlike in the layer text above.
        EXPECT_TRUE (*value == Parse (c.expected)) << c.command << " " << c.pointer << ": " << ToText (*value);
    }
    const Answer pens = Ask (R"({"command":"get-pens"})");
    // The pens come as a bare array without folders. With 255 of them, "/254" in the table is the
    // last one.
    EXPECT_EQ (Parse (pens.response).Size (), 255u);
    // Commands without "iconSizes" can leave a report, which the fill test below checks; here they
    // are just discarded.
    TakeReports ();
}

TEST_F (BuiltInCommands, FillIconsOnlyForAnArrayOfRequests)
{
    const Answer withIcons = Ask (R"({"command":"get-fills","iconSizes":)" + std::string (oneSmallRequest) + "}");
    ASSERT_EQ (withIcons.status, 1);
    EXPECT_TRUE (HasIcons (Parse (withIcons.response)));
    EXPECT_TRUE (TakeReports ().empty ());

    vemrox::Attribute::FilltypeData plain;
    // Read without icon requests, this is the yardstick for the commands below.
    ASSERT_EQ (vemrox::Attribute::GetFilltypesWithFolders (plain, nullptr), NoError);
    // Three values of the wrong type and no member at all must behave alike: the command succeeds,
    // the answer equals the plain catalogue to the letter, and one report without an alert says
    // why there are no icons.
    for (const char* sizes : {R"(,"iconSizes":{})", R"(,"iconSizes":"small")", R"(,"iconSizes":null)", ""}) {
        const Answer a = Ask (std::string (R"({"command":"get-fills")") + sizes + "}");
        EXPECT_EQ (a.status, 1) << sizes;
        EXPECT_FALSE (HasIcons (Parse (a.response))) << sizes;
        EXPECT_EQ (a.response, plain.ToString ()) << sizes;
        const std::vector<host::Report> reports = TakeReports ();
        ASSERT_EQ (reports.size (), 1u) << sizes;
        EXPECT_EQ (reports[0].text, "Error: AttributeIconProp must be array");
        EXPECT_FALSE (reports[0].alert);
    }
}

TEST_F (BuiltInCommands, AFillAnswerStopsDrawingAtItsBudgetAndSaysSo)
{
    // Eleven requests of three images of sizes 1024 x 1024 down to 1024 x 992: the first
    // fill's first 32 images take 33.0 of the answer's 32 megapixels, its last one and
    // the whole second fill are left out.
    std::string sizes = "[";
    // The height falls by one from image to image: request 0 has 1024, 1023 and 1022, request 10
    // has 994, 993 and 992. The first 32 images make 33,046,528 pixels and the 33rd would bring
    // them to 34,062,336, so a limit of 32 x 1024 x 1024 = 33,554,432 falls between the two.
    // Changing the heights or the number of requests moves the cut.
    for (int request = 0; request < 11; ++request) {
        sizes += request > 0 ? "," : "";
        sizes += R"({"size":"normal")";
        const char* const slots[] = {"button", "list", "tooltip"};
        for (int slot = 0; slot < 3; ++slot)
            sizes += std::string (",\"") + slots[slot] + R"(":{"width":1024,"height":)" +
                     std::to_string (1024 - 3 * request - slot) + "}";
        sizes += "}";
    }
    sizes += "]";
    const Answer a = Ask (R"({"command":"get-fills","iconSizes":)" + sizes + "}");
    ASSERT_EQ (a.status, 1);
    const rapidjson::Document answer = Parse (a.response);
    ASSERT_EQ (answer["attributes"].Size (), 2u);
    // Every request writes a member "normal" of its own, in order.
    const auto drawn = [&answer] (int fill) {
        std::vector<std::vector<std::string>> slots;
        // The members are walked in order because all eleven have the same name; a lookup by name
        // would find the first one again and again.
        for (const auto& request : answer["attributes"][fill]["icons"].GetObject ())
            slots.push_back (MemberNames (request.value));
        return slots;
    };
    const std::vector<std::string> all = {"button", "list", "tooltip"};
    std::vector<std::vector<std::string>> first (10, all);
    // Ten full requests are 30 images and these two make 32. The tooltip of the last request is
    // the image that no longer fits.
    first.push_back ({"button", "list"});
    EXPECT_EQ (drawn (0), first);
    // Requests that draw nothing still write their member, so the second fill has eleven empty
    // objects rather than none.
    EXPECT_EQ (drawn (1), std::vector<std::vector<std::string>> (11));
    const std::vector<host::Report> reports = TakeReports ();
    // Many images are left out across two fills, yet the answer reports it once.
    ASSERT_EQ (reports.size (), 1u);
    EXPECT_EQ (reports[0].text, "Some icons were left out: one answer draws at most 32 megapixels and 100,000 "
                                "shapes and carries at most 32 MB of icons");
    EXPECT_FALSE (reports[0].alert);

    // The next answer has a budget of its own.
    const Answer next = Ask (R"({"command":"get-fills","iconSizes":)" + std::string (oneSmallRequest) + "}");
    EXPECT_TRUE (HasIcons (Parse (next.response)));
    EXPECT_TRUE (TakeReports ().empty ());
}

TEST_F (BuiltInCommands, AttributesAnswerTheKindsAskedInTheirOwnOrder)
{
    // The kinds are asked for in one order and expected in another: the library's own order
    // decides, not the page's.
    const Answer a = Ask (R"({"command":"get-attributes","attributes":{"profiles":true,"pens":true}})");
    ASSERT_EQ (a.status, 1);
    const rapidjson::Document answer = Parse (a.response);
    EXPECT_EQ (MemberNames (answer), (std::vector<std::string> {"pens", "profiles"}));
    EXPECT_TRUE (answer["pens"].IsArray ());
    EXPECT_EQ (MemberNames (answer["profiles"]), (std::vector<std::string> {"attributes", "folders"}));

    // Every kind, each with the icon sizes under its own key; one kind's sizes are not another's.
    const std::string all = R"({"command":"get-attributes","attributes":{"buildingMaterials":true,"profiles":true,)"
                            R"("composites":true,"materials":true,"lines":true,"fills":true,"layers":true,"pens":true},)"
                            R"("iconSizes":{"fills":)" + std::string (oneSmallRequest) + "}}";
    const Answer every = Ask (all);
    ASSERT_EQ (every.status, 1);
    const rapidjson::Document everyAnswer = Parse (every.response);
    EXPECT_EQ (MemberNames (everyAnswer), (std::vector<std::string> {"pens", "layers", "fills", "lines", "materials",
                                                                     "composites", "buildingMaterials", "profiles"}));
    EXPECT_TRUE (HasIcons (everyAnswer["fills"]));
    EXPECT_FALSE (HasIcons (everyAnswer["buildingMaterials"]));
    // The first 14 characters cover the opening brace, the line break, four blanks and the first
    // member with its colon and blank, which is enough to show the indentation.
    EXPECT_EQ (every.response.substr (0, 14), "{\n    \"pens\": ");
    TakeReports ();

    // A non-object "iconSizes" draws no icons and breaks nothing.
    const Answer odd = Ask (R"({"command":"get-attributes","attributes":{"fills":true},"iconSizes":[1]})");
    // For "get-attributes" the sizes must be an object keyed by kind, while the commands for a
    // single kind take an array. The array here is thus the wrong shape, but the fills must still
    // be answered.
    ASSERT_EQ (odd.status, 1);
    EXPECT_FALSE (HasIcons (Parse (odd.response)["fills"]));
    TakeReports ();
}

// ---------------------------------------------------------------- push channel

TEST_F (BuiltInCommands, APushChannelRemembersEachKindWithItsIconSizes)
{
    vemrox::PipeClient channel (GS::Guid::Generate (), GS::UniString ("probe"), nullptr, false);
    EXPECT_TRUE (channel.GetAttrIconsTable ().IsEmpty ());

    ASSERT_EQ (Ask (R"({"command":"get-fills","iconSizes":)" + std::string (oneSmallRequest) + "}", &channel).status, 1);
    ASSERT_EQ (Ask (R"({"command":"get-pens"})", &channel).status, 1);
    // Sizes are given for layers too, to show below that the layers are remembered with an empty
    // list. Materials are named but set to false, so they must not be remembered.
    ASSERT_EQ (Ask (R"({"command":"get-attributes","attributes":{"layers":true,"lines":true,"materials":false},)"
                    R"("iconSizes":{"lines":)" + std::string (oneSmallRequest) + R"(,"layers":)" + oneSmallRequest + "}}",
                    &channel).status, 1);
    ASSERT_EQ (Ask (R"({"command":"get-fonts"})", &channel).status, 1);
    ASSERT_EQ (Ask (R"({"command":"get-units"})", &channel).status, 1);

    const vemrox::PipeClient::IconsTable& table = channel.GetAttrIconsTable ();
    // The four are fills, pens, layers and lines. Fonts and units succeeded as well but leave no
    // entry.
    EXPECT_EQ (table.GetSize (), 4u);
    // The key is checked before the table is indexed, so a missing kind stops the test with a
    // clear message.
    ASSERT_TRUE (table.ContainsKey (API_FilltypeID));
    ASSERT_EQ (table[API_FilltypeID].GetSize (), 1u);
    EXPECT_EQ (table[API_FilltypeID][0].size, vemrox::Attribute::SizeSmall);
    EXPECT_EQ (table[API_FilltypeID][0].list, vemrox::Attribute::AttributeIconSize (24, 24));
    ASSERT_TRUE (table.ContainsKey (API_PenTableID));
    // An empty list is not the same as no entry: the kind is remembered, with no icons to draw.
    EXPECT_TRUE (table[API_PenTableID].IsEmpty ());
    ASSERT_TRUE (table.ContainsKey (API_LayerID));
    EXPECT_TRUE (table[API_LayerID].IsEmpty ()) << "layers never take icons";
    ASSERT_TRUE (table.ContainsKey (API_LinetypeID));
    EXPECT_EQ (table[API_LinetypeID].GetSize (), 1u);
    EXPECT_FALSE (table.ContainsKey (API_MaterialID));

    // Asked again without sizes: still watched, now without icons.
    ASSERT_EQ (Ask (R"({"command":"get-fills"})", &channel).status, 1);
    // The later command replaces the earlier sizes and does not add to them.
    EXPECT_TRUE (channel.GetAttrIconsTable ()[API_FilltypeID].IsEmpty ());
    // A refused command remembers nothing.
    Ask (R"({"command":"get-attributes","attributes":[true]})", &channel);
    Ask (R"({"command":"get-attributes","iconSizes":{}})", &channel);
    // Both commands above were refused, the first for the type of "attributes", the second for
    // lacking it. The table must still hold the same four kinds.
    EXPECT_EQ (channel.GetAttrIconsTable ().GetSize (), 4u);
    TakeReports ();
}

// ---------------------------------------------------------------- failing host

GSErrCode (*realGetByType) (API_AttrTypeID, GS::Array<API_Attribute>&) = nullptr;

// Fails for fills and passes other kinds to the real function, so one kind can break while the
// rest stay readable. The real function must have been stored before this one is called.
GSErrCode FillsUnreadable (API_AttrTypeID typeID, GS::Array<API_Attribute>& attributes)
{
    if (typeID == API_FilltypeID)
        return APIERR_GENERAL;
    return realGetByType (typeID, attributes);
}

GSErrCode PenCountUnreadable (UInt32&)
{
    return APIERR_GENERAL;
}

GSErrCode PreferencesUnreadable (void*, Int32)
{
    return APIERR_GENERAL;
}

TEST_F (BuiltInCommands, AFailingReadNamesWhatWasNotReadAndOnlyDropsItsKindFromAttributes)
{
    testhost::HostTablePatch patch;
    WithFolders (patch);
    // The pointer has to be saved before the entry is replaced. Saved afterwards, it would point
    // to FillsUnreadable, which would then call itself without end.
    realGetByType = patch.Table ().ACAPI_Attribute_GetAttributesByType;
    patch.Table ().ACAPI_Attribute_GetAttributesByType = &FillsUnreadable;
    patch.Table ().ACAPI_Attribute_GetPenNum = &PenCountUnreadable;
    patch.Table ().ACAPI_ProjectSetting_GetPreferences = &PreferencesUnreadable;
    patch.Apply ();

    // Asked for alone, a kind that cannot be read fails the command, and the error text names both
    // what was being read and the host's error.
    const std::pair<const char*, const char*> failures[] = {
        {R"({"command":"get-fills"})", "Cannot read the fill types: APIERR_GENERAL"},
        {R"({"command":"get-pens"})", "Cannot read the pens: APIERR_GENERAL"},
        {R"({"command":"get-units"})", "Cannot read the working units: APIERR_GENERAL"},
    };
    for (const auto& [json, text] : failures) {
        const Answer a = Ask (json);
        EXPECT_EQ (a.status, 0) << json;
        EXPECT_EQ (a.response, "") << json;
        EXPECT_EQ (a.errorText, text) << json;
    }
    // Line types go through the same patched function and must still be answered.
    EXPECT_EQ (Ask (R"({"command":"get-lines"})").status, 1);

    // Asked for together, the unreadable kinds are simply missing: the status stays 1, the error
    // text stays empty, and the materials come through.
    const Answer a = Ask (R"({"command":"get-attributes","attributes":{"fills":true,"pens":true,"materials":true}})");
    EXPECT_EQ (a.status, 1);
    EXPECT_EQ (a.errorText, "");
    EXPECT_EQ (MemberNames (Parse (a.response)), (std::vector<std::string> {"materials"}));
    // The number of reports is left open here; what matters is that no failed read puts an alert
    // before the user.
    for (const host::Report& r : TakeReports ())
        EXPECT_FALSE (r.alert) << r.text;
}

// Stands in for the host's pen count and throws instead of returning. Each thrown type gives a
// function of its own with the same signature, so a table can hold them as plain pointers. The
// type must be constructible without arguments.
template <typename Thrown>
GSErrCode Throws (UInt32&)
{
    throw Thrown ();
}

// Derives from the host toolkit's exception class and not from a standard one, so it takes a
// different way through the error handling than SystemError.
struct HostError : GS::GSException {
    HostError () : GS::GSException ("The pen table is gone") {}
};
struct SystemError : std::runtime_error {
    SystemError () : std::runtime_error ("out of pens") {}
};

TEST_F (BuiltInCommands, AnExceptionIsAFatalErrorReportedWithAnAlert)
{
    // The page gets just a general error text, while the exception's own message goes to the
    // report. An int carries no message, so there both texts are the same.
    const struct {
        const char* what;
        GSErrCode (*penNum) (UInt32&);
        const char* errorText;
        const char* report;
    } cases[] = {
        {"host exception", &Throws<HostError>, "Fatal error", "The pen table is gone"},
        {"standard exception", &Throws<SystemError>, "Fatal error", "out of pens"},
        {"anything else", &Throws<int>, "Unknown Fatal error", "Unknown Fatal error"},
    };
    for (const auto& c : cases) {
        // Made anew for each row, with the folder tree set again beside the throwing function.
        testhost::HostTablePatch patch;
        WithFolders (patch);
        patch.Table ().ACAPI_Attribute_GetPenNum = c.penNum;
        patch.Apply ();
        // An exception is treated more harshly than an error code: it fails the whole
        // "get-attributes", where a failed read would merely drop the pens.
        for (const char* json : {R"({"command":"get-pens"})", R"({"command":"get-attributes","attributes":{"layers":true,"pens":true}})"}) {
            const Answer a = Ask (json);
            EXPECT_EQ (a.status, 0) << c.what << " " << json;
            // Layers are written after pens in the full answer and could be read here, but nothing
            // of a broken-off answer may reach the page.
            EXPECT_EQ (a.response, "") << c.what << " " << json;
            EXPECT_EQ (a.errorText, c.errorText) << c.what << " " << json;
            const std::vector<host::Report> reports = TakeReports ();
            ASSERT_EQ (reports.size (), 1u) << c.what;
            EXPECT_EQ (reports[0].text, c.report) << c.what;
            // This sets an exception apart from a failed read, whose reports come without an
            // alert.
            EXPECT_TRUE (reports[0].alert) << c.what;
        }
    }
}

// ---------------------------------------------------------------- the controller

TEST_F (BuiltInCommands, TheControllerRunsBuiltInsWithThePagesChannelAndTheRestByTheProduct)
{
    vemrox::PipeClient channel (GS::Guid::Generate (), GS::UniString ("probe"), nullptr, false);
    const GS::Guid page = GS::Guid::Generate ();
    // Builds a request as a page would send it, with the command as JSON text in param, and
    // returns the reply as text. Passing the channel separately lets the same command run with and
    // without one.
    auto reply = [&] (const std::string& param, vemrox::PipeClient* pipeClient) {
        vemrox::PageProtocol::Request request;
        request.kind = vemrox::PageProtocol::CommandKind;
        request.id = "5F0C2B7E-0000-4000-8000-000000000001";
        request.param = param;
        return vemrox::BrowserController::CommandFunc (page, request.id, nullptr, request, pipeClient);
    };

    const rapidjson::Document fonts = Parse (reply (R"({"command":"get-fonts"})", &channel));
    EXPECT_EQ (std::string (fonts["status"].GetString ()), "Success");
    // The answer is itself JSON carried as a string inside the reply, so its line breaks and
    // quotes are still there after one parse.
    EXPECT_EQ (std::string (fonts["response"].GetString ()), "[\n    \"Arial\",\n    \"Zapfino\"\n]");

    // The page's channel reaches the command; a modal page has none and is answered alike.
    EXPECT_EQ (std::string (Parse (reply (R"({"command":"get-fills"})", &channel))["status"].GetString ()), "Success");
    EXPECT_TRUE (channel.GetAttrIconsTable ().ContainsKey (API_FilltypeID));
    EXPECT_EQ (std::string (Parse (reply (R"({"command":"get-fills"})", nullptr))["status"].GetString ()), "Success");

    // Not built in: the product's handler answers, and refuses what it does not know.
    const rapidjson::Document version = Parse (reply (R"({"command":"get-version"})", &channel));
    EXPECT_EQ (std::string (version["status"].GetString ()), "Success");
    const rapidjson::Document capitals = Parse (reply (R"({"command":"GET-PENS"})", &channel));
    // The capitals do not match a built-in name, so the request goes on to the product's handler,
    // which does not know it either.
    EXPECT_EQ (std::string (capitals["errorMessage"].GetString ()), "Unknown command");
    // Of all these commands, just the fills leave an entry. Fonts and the two commands passed to
    // the product add none.
    EXPECT_EQ (channel.GetAttrIconsTable ().GetSize (), 1u);
    TakeReports ();
}

// ---------------------------------------------------------------- the developer entry

TEST_F (BuiltInCommands, TheDeveloperPageEntryRunsBuiltInsBeforeTheProductsCommands)
{
    // Both strings are used again by the calls below, so the checks after each call also show that
    // the entry overwrites what was there before.
    std::string response;
    std::string errorText;
    const GS::Guid page = GS::Guid::Generate ();
    EXPECT_EQ (vemrox::RunPageRequest (page, R"({"command":"get-fonts"})", response, errorText), 1);
    EXPECT_EQ (response, "[\n    \"Arial\",\n    \"Zapfino\"\n]");
    EXPECT_EQ (errorText, "");
    // Refused by the library: the product's handler never sees it.
    EXPECT_EQ (vemrox::RunPageRequest (page, R"({"command":"get-attributes"})", response, errorText), 0);
    EXPECT_EQ (errorText, "Unknown command");
    // Not built in: the product answers.
    EXPECT_EQ (vemrox::RunPageRequest (page, R"({"command":"get-version"})", response, errorText), 1);
    // Looks for one member name in the product's answer, enough to tell which handler replied
    // without fixing the rest of the text.
    EXPECT_NE (response.find ("cadSystem"), std::string::npos);
}

} // namespace
