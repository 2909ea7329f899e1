// Pushes to open pages: attribute, folder and pen-table changes told to the connected
// channels at the next idle moment, against the real host's project with stand-ins for
// the host calls it does not have yet (see PushFakes.hpp).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "AttributeEventObserver.hpp"
#include "AttributesCollector.hpp"
#include "BrowserObservers.hpp"
#include "BrowserTimer.hpp"
#include "CadRequest.hpp"
#include "MessageLoopExecutor.hpp"
#include "ParsedJson.hpp"
#include "PipeClient.hpp"
#include "PushFakes.hpp"
#include "PushQueue.hpp"
#include "TestHost.hpp"
#include "report/ReportWindow.hpp"

namespace {

using pushtest::Fire;
using pushtest::GuidOf;
using pushtest::GuidText;
using pushtest::PenTable;
using pushtest::Sent;
using pushtest::TakeSent;
using pushtest::TheFakes;
using vemrox::BrowserObservers;
using vemrox::CadRequestType;
using vemrox::PipeClient;

// One or two attributes per kind, linked so that a change has something to spread to: Clay shows
// Brick, Brickwork uses Clay and Brick, and Wall is built of Brickwork. The tests look the
// attributes up by these names, and the folder test uses the guid that `Roof` has here.
const char* const pushProject = R"({
    "format": "ardeno-project", "version": 1,
    "layers": [ { "name": "Roofs" } ],
    "lineTypes": [ { "name": "Solid", "index": 1 } ],
    "fills": [ { "name": "Brick", "spacingX": 0.2, "spacingY": 0.1 }, { "name": "Gravel", "solid": true } ],
    "surfaceMaterials": [ { "name": "Clay", "fill": "Brick" } ],
    "buildingMaterials": [ { "name": "Brickwork", "surface": "Clay", "cutFill": "Brick" } ],
    "composites": [ { "name": "Wall", "skins": [ { "buildingMaterial": "Brickwork", "thickness": 0.3 } ] } ],
    "profiles": [ { "name": "Rafter" } ],
    "attributeFolders": { "fills": [ { "path": ["Roof"], "guid": "F0000003-0000-0000-0000-000000000001" } ] }
})";

// The fixture flags the first table and not the second; tests change the pen table by swapping the
// flags.
const char* const tableA = "A0000009-0000-0000-0000-00000000000a";
const char* const tableB = "A0000009-0000-0000-0000-00000000000b";
// The names under which the two handlers are registered. The first carries creations, changes and
// deletions alike, so `Modified` names the handler and not the kind of event.
const char* const Modified = "AttributeEventHandler";
const char* const Folders = "AttributeFolderEventHandler";

// One "small" request: button 16, list 24, tooltip 64 px.
GS::Array<vemrox::Attribute::AttributeIconProp> OneSmall ()
{
    const rapidjson::Document sizes =
        Parse (R"([{"size":"small","button":{"width":16,"height":16},"list":{"width":24,"height":24},)"
               R"("tooltip":{"width":64,"height":64}}])");
    GS::Array<vemrox::Attribute::AttributeIconProp> requests;
    EXPECT_TRUE (vemrox::Attribute::AttributeIconProp::DeserializeSizes (sizes, requests));
    return requests;
}

// A page that asked for the kinds of the table, at those sizes.
PipeClient* Connect (const char* name, const std::vector<std::pair<API_AttrTypeID, bool>>& kinds)
{
    // Add takes the channel over on success and leaves it here when it refuses. It also starts the
    // observers and the timer if they are not running yet, so tests get both through this call.
    auto channel = std::make_unique<PipeClient> (GS::Guid::Generate (), GS::UniString (name), nullptr, false);
    for (const auto& [type, small] : kinds)
        if (small)
            channel->SetIconsTable (type, OneSmall ());
        else
            channel->SetIconsTable (type);
    // Taken before Add empties `channel`. It is good only if Add accepted; a refused channel is
    // freed on return.
    PipeClient* made = channel.get ();
    EXPECT_TRUE (BrowserObservers::Add (channel)) << name;
    return made;
}

// The host is idle: what is queued for its message loop runs.
void Idle ()
{
    // Runs on the test's own thread, so a test can look at the state before and after. Event
    // pushes are not sent until then.
    GS::MessageLoopExecutor::RunPending ();
}

std::vector<std::string> MemberNames (const std::string& json)
{
    // Names come in the order of the text, which the update-all checks rely on. JSON that is no
    // object gives an empty list, the same as `{}`.
    const rapidjson::Document doc = Parse (json);
    std::vector<std::string> names;
    if (doc.IsObject ())
        for (const auto& m : doc.GetObject ())
            names.push_back (m.name.GetString ());
    return names;
}

std::vector<std::string> Texts ()
{
    // Start clears the reports, so the list begins with the test's own.
    std::vector<std::string> texts;
    for (const host::Report& report : host::Reports ().Entries ())
        texts.push_back (report.text);
    return texts;
}

bool Reported (const std::string& text)
{
    // Compares whole texts, a closing line feed included, not parts of them.
    for (const std::string& t : Texts ())
        if (t == text)
            return true;
    return false;
}

GS::HashSet<API_Guid> Set (std::initializer_list<API_Guid> guids)
{
    GS::HashSet<API_Guid> set;
    for (const API_Guid& guid : guids)
        set.Add (guid);
    return set;
}

class PagePushes : public ::testing::Test {
protected:
    void SetUp () override { Start (pushProject); }

    void Start (const std::string& project)
    {
        testhost::ResetHost ();
        testhost::BindHost ();
        std::string error;
        ASSERT_TRUE (testhost::LoadProject (project, error)) << error;
        patch.reset (new testhost::HostTablePatch);
        pushtest::Install (*patch);
        TheFakes ().penTables = {PenTable (tableA, true), PenTable (tableB, false)};
        // Loading may leave work queued; running it now and then clearing the reports keeps both
        // out of what the test sees.
        Idle ();
        host::Reports ().Clear ();
    }

    void TearDown () override
    {
        BrowserObservers::Shutdown ();
        pushtest::Uninstall ();
        patch.reset ();
        testhost::ResetHost ();
    }

    // Made after the project is loaded and released before the host is reset. One test applies it
    // a second time, after starting the add-on.
    std::unique_ptr<testhost::HostTablePatch> patch;
};

// ---------------------------------------------------------------- the request record

TEST (CadRequestObject, LineFeedsGoEverythingElseStays)
{
    struct Case {
        const char* what;
        std::string object;
        std::string expected;
    };
    // A raw line feed cannot stand inside a JSON string, so dropping it from JSON changes only the
    // layout. An escaped one is a backslash and an `n`, and stays. Of \r\n only the second
    // character goes.
    const Case cases[] = {
        {"pretty JSON", "{\n    \"a\": 1,\n    \"b\": \"x\"\n}\n", "{    \"a\": 1,    \"b\": \"x\"}"},
        {"carriage returns stay", "[1,\r\n2]\r", "[1,\r2]\r"},
        {"only line feeds", "\n\n\n", ""},
        {"an escaped line feed is two characters", R"({"t":"a\nb"})", R"({"t":"a\nb"})"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        const vemrox::CadRequest request (vemrox::CadRequestTarget::Page, CadRequestType::ModifyAttributes, c.object);
        EXPECT_EQ (request.GetObject (), c.expected) << c.what;
        // Made without an object, to check that SetObject strips the text as the constructor does.
        vemrox::CadRequest later (vemrox::CadRequestTarget::Page, CadRequestType::UpdateAllAttributes);
        later.SetObject (c.object);
        EXPECT_EQ (later.GetObject (), c.expected) << c.what << " (SetObject)";
    }
}

// ---------------------------------------------------------------- the registry

TEST_F (PagePushes, ASecondChannelOfANameIsRefusedUntilTheFirstIsRemoved)
{
    PipeClient* first = Connect ("probe", {{API_FilltypeID, false}});
    auto second = std::make_unique<PipeClient> (GS::Guid::Generate (), GS::UniString ("probe"), nullptr, false);
    second->SetIconsTable (API_FilltypeID);
    EXPECT_FALSE (BrowserObservers::Add (second));
    ASSERT_NE (second, nullptr) << "a refused channel stays with its maker, who frees it";
    EXPECT_EQ (BrowserObservers::Find ("probe"), first);
    EXPECT_EQ (BrowserObservers::GetPipeLines ().size (), 1u);

    // Removing frees the name and ends the pushes: the change fired next has no channel to go to.
    BrowserObservers::Remove ("probe");
    EXPECT_EQ (BrowserObservers::Find ("probe"), nullptr);
    Fire (Modified, API_HandlerEventKind::Modified, Set ({GuidOf (API_FilltypeID, "Brick")}));
    Idle ();
    EXPECT_TRUE (TakeSent ().empty ()) << "a removed channel was pushed to";

    // Add moves the channel out of `second`, so its address is taken first.
    PipeClient* again = second.get ();
    EXPECT_TRUE (BrowserObservers::Add (second));
    EXPECT_EQ (BrowserObservers::Find ("probe"), again);
    Fire (Modified, API_HandlerEventKind::Modified, Set ({GuidOf (API_FilltypeID, "Brick")}));
    Idle ();
    EXPECT_EQ (TakeSent ().size (), 2u) << "the new channel gets the fill and the update-all";
}

// ---------------------------------------------------------------- attribute events

TEST_F (PagePushes, AModifiedFillGoesToThePagesThatAskedForItThenOneUpdateAll)
{
    // Only the first page asked for fills, the second just for layers, so their pushes must
    // differ.
    Connect ("probe", {{API_FilltypeID, true}, {API_MaterialID, false}});
    Connect ("layers", {{API_LayerID, false}});
    const API_Guid brick = GuidOf (API_FilltypeID, "Brick");
    Fire (Modified, API_HandlerEventKind::Modified, Set ({brick}));
    EXPECT_EQ (Texts (), (std::vector<std::string> {"The following Attributes were modified:\n",
                                                    "  - " + GuidText (brick) + "\n"}));
    EXPECT_TRUE (TakeSent ().empty ()) << "pushed before the host was idle";

    Idle ();
    const std::vector<Sent> sent = TakeSent ();
    // `probe` gets the changed fill, then an update-all of its materials, which show fills.
    // `layers` has nothing that shows a fill: it gets no entry for the fill and an empty
    // update-all.
    ASSERT_EQ (sent.size (), 3u);
    EXPECT_EQ (sent[0].channel, "probe");
    EXPECT_EQ (sent[0].type, CadRequestType::ModifyAttributes);
    const rapidjson::Document fills = Parse (sent[0].object);
    ASSERT_TRUE (fills.IsArray ());
    ASSERT_EQ (fills.Size (), 1u);
    EXPECT_STREQ (fills[0]["name"].GetString (), "Brick");
    EXPECT_EQ (fills[0]["typeID"].GetInt (), 3);
    // The kind was asked for with sizes, so the entry holds the three images of that size, as PNG
    // data in the text itself.
    const rapidjson::Value& small = fills[0]["icons"]["small"];
    for (const char* image : {"button", "list", "tooltip"})
        EXPECT_EQ (std::string (small[image].GetString ()).rfind ("data:image/png;base64,", 0), 0u) << image;

    EXPECT_EQ (sent[1].channel, "probe");
    EXPECT_EQ (sent[1].type, CadRequestType::UpdateAllAttributes);
    EXPECT_EQ (MemberNames (sent[1].object), std::vector<std::string> {"materials"});
    EXPECT_EQ (sent[2].channel, "layers");
    EXPECT_EQ (sent[2].type, CadRequestType::UpdateAllAttributes);
    EXPECT_EQ (sent[2].object, "{}");
}

TEST_F (PagePushes, EachChangedKindRegeneratesTheKindsThatShowIt)
{
    struct Case {
        API_AttrTypeID type;
        const char* name;
        std::vector<std::string> regenerated;
    };
    // A fill shows in materials, composites, building materials and profiles; a building material
    // in composites and profiles; a layer in nothing. The changed kind itself is not listed, as
    // its attribute goes out in the push before. The page below asks for the kinds in another
    // order than the one expected here: the members do not follow the order of asking.
    const Case cases[] = {
        {API_FilltypeID, "Brick", {"materials", "composites", "buildingMaterials", "profiles"}},
        {API_MaterialID, "Clay", {"composites", "buildingMaterials", "profiles"}},
        {API_BuildingMaterialID, "Brickwork", {"composites", "profiles"}},
        {API_LayerID, "Roofs", {}},
        {API_LinetypeID, "Solid", {}},
        {API_CompWallID, "Wall", {}},
        {API_ProfileID, "Rafter", {}},
    };
    Connect ("probe", {{API_LayerID, false}, {API_LinetypeID, false}, {API_FilltypeID, false}, {API_CompWallID, false},
                       {API_MaterialID, false}, {API_ProfileID, false}, {API_BuildingMaterialID, false}});
    for (const Case& c : cases) {
        const API_Guid guid = GuidOf (c.type, c.name);
        // Without this check a misspelled name would fire the null guid, and the failure would
        // look like a missing push.
        ASSERT_NE (guid, APINULLGuid) << c.name;
        Fire (Modified, API_HandlerEventKind::Modified, Set ({guid}));
        Idle ();
        const std::vector<Sent> sent = TakeSent ();
        // Two even when nothing is regenerated: the update-all is then an empty object.
        ASSERT_EQ (sent.size (), 2u) << c.name;
        EXPECT_EQ (sent[0].type, CadRequestType::ModifyAttributes) << c.name;
        EXPECT_STREQ (Parse (sent[0].object)[0]["name"].GetString (), c.name);
        EXPECT_EQ (sent[1].type, CadRequestType::UpdateAllAttributes) << c.name;
        EXPECT_EQ (MemberNames (sent[1].object), c.regenerated) << c.name;
    }
}

TEST_F (PagePushes, ADeletedAttributeTheHostNoLongerFindsGoesToEveryPageByItsGuid)
{
    Connect ("probe", {{API_FilltypeID, true}, {API_MaterialID, false}});
    Connect ("layers", {{API_LayerID, false}});
    const API_Guid gravel = GuidOf (API_FilltypeID, "Gravel");
    TheFakes ().gone.insert (gravel);
    Fire (Modified, API_HandlerEventKind::Deleted, Set ({gravel}));
    Idle ();
    const std::string expected = R"([{"typeID":0,"guid":")" + GuidText (gravel) + R"("}])";
    const std::vector<Sent> sent = TakeSent ();
    ASSERT_EQ (sent.size (), 2u) << "a deletion has no update-all";
    for (const Sent& s : sent) {
        EXPECT_EQ (s.type, CadRequestType::DeleteAttributes) << s.channel;
        EXPECT_EQ (s.object, expected) << s.channel;
    }
    EXPECT_TRUE (Reported ("The following Attributes were deleted:\n"));
}

TEST_F (PagePushes, AnAttributeDeletedLaterDropsFromTheChangesBeforeIt)
{
    Connect ("probe", {{API_FilltypeID, false}, {API_MaterialID, false}});
    const API_Guid brick = GuidOf (API_FilltypeID, "Brick");
    const API_Guid gravel = GuidOf (API_FilltypeID, "Gravel");
    // Three events wait for one idle. The deletion takes Brick out of the first, which leaves a
    // change of Gravel, a deletion of Brick and one update-all, in that order.
    Fire (Modified, API_HandlerEventKind::Modified, Set ({brick}));
    Fire (Modified, API_HandlerEventKind::Modified, Set ({gravel}));
    TheFakes ().gone.insert (brick);
    Fire (Modified, API_HandlerEventKind::Deleted, Set ({brick}));
    Idle ();
    const std::vector<Sent> sent = TakeSent ();
    ASSERT_EQ (sent.size (), 3u);
    const rapidjson::Document modified = Parse (sent[0].object);
    ASSERT_EQ (modified.Size (), 1u) << sent[0].object;
    EXPECT_STREQ (modified[0]["name"].GetString (), "Gravel");
    EXPECT_EQ (sent[1].type, CadRequestType::DeleteAttributes);
    EXPECT_EQ (sent[2].type, CadRequestType::UpdateAllAttributes) << "one update-all after the runs";
    // One search is for Gravel, which leaves one for the deletion. A third would be Brick read for
    // its modification.
    EXPECT_EQ (TheFakes ().searchCalls, 2) << "the deleted fill was read for the modification";
}

TEST_F (PagePushes, AFailingPushIsReportedAndTheNextFlushWorks)
{
    Connect ("probe", {{API_FilltypeID, false}});
    // Makes the attribute search throw during the flush. The error must end in a report and not
    // come out of the idle, and the event fired afterwards must still get a flush of its own.
    TheFakes ().searchThrows = true;
    Fire (Modified, API_HandlerEventKind::Modified, Set ({GuidOf (API_FilltypeID, "Brick")}));
    Idle ();
    EXPECT_TRUE (TakeSent ().empty ());
    EXPECT_TRUE (Reported ("the attribute search broke"));
    TheFakes ().searchThrows = false;
    Fire (Modified, API_HandlerEventKind::Modified, Set ({GuidOf (API_FilltypeID, "Brick")}));
    Idle ();
    EXPECT_EQ (TakeSent ().size (), 2u);
}

TEST_F (PagePushes, PastTheCapEveryPageGetsOneUpdateAllOfItsKinds)
{
    Connect ("probe", {{API_FilltypeID, false}, {API_MaterialID, false}});
    Connect ("layers", {{API_LayerID, false}});
    GS::HashSet<API_Guid> many;
    // Counts the set and not the rounds, so a guid drawn twice would not leave it short.
    while (many.GetSize () < vemrox::PushQueue::MaxWaitingGuids)
        many.Add (GSGuid2APIGuid (GS::Guid::Generate ()));
    Fire (Modified, API_HandlerEventKind::Modified, many);
    EXPECT_EQ (vemrox::PushQueue::WaitingGuids (), vemrox::PushQueue::MaxWaitingGuids);
    // One guid past the limit, under another event kind. The queue then gives up the single
    // events: no guid is kept, but the flush stays pending.
    Fire (Modified, API_HandlerEventKind::Created, Set ({GSGuid2APIGuid (GS::Guid::Generate ())}));
    EXPECT_EQ (vemrox::PushQueue::WaitingGuids (), 0u) << "the events are no longer kept";
    EXPECT_TRUE (vemrox::PushQueue::IsFlushPending ());
    Idle ();
    const std::vector<Sent> sent = TakeSent ();
    ASSERT_EQ (sent.size (), 2u);
    EXPECT_EQ (sent[0].channel, "probe");
    EXPECT_EQ (sent[0].type, CadRequestType::UpdateAllAttributes);
    // The full list of the page's kinds, fills included, since the guids that would tell what
    // changed are gone.
    EXPECT_EQ (MemberNames (sent[0].object), (std::vector<std::string> {"fills", "materials"}));
    EXPECT_EQ (sent[1].channel, "layers");
    EXPECT_EQ (MemberNames (sent[1].object), std::vector<std::string> {"layers"});
    EXPECT_EQ (TheFakes ().searchCalls, 0) << "no attribute is read one by one";
}

TEST_F (PagePushes, WithoutAPageNothingIsQueued)
{
    // No page is there to start the observers. Init is called so that the event does reach a
    // handler, and the empty queue is that handler's doing.
    ASSERT_EQ (BrowserObservers::Init (), NoError);
    Fire (Modified, API_HandlerEventKind::Modified, Set ({GuidOf (API_FilltypeID, "Brick")}));
    EXPECT_FALSE (vemrox::PushQueue::IsFlushPending ());
}

class PushBurst : public PagePushes {
protected:
    // Does not call the base version, which would load the small project first.
    void SetUp () override
    {
        std::string fills;
        // A comma goes before each entry but the first. Fill 1 is the one that Clay shows.
        for (int i = 1; i <= 200; ++i)
            fills += std::string (i > 1 ? "," : "") + R"({"name":"Fill )" + std::to_string (i) + R"(","spacingX":0.2})";
        Start (R"({"format":"ardeno-project","version":1,"fills":[)" + fills +
               R"(],"surfaceMaterials":[{"name":"Clay","fill":"Fill 1"}]})");
    }
};

TEST_F (PushBurst, TwoHundredFillChangesBeforeAnIdleMakeOnePushAndOneUpdateAll)
{
    Connect ("probe", {{API_FilltypeID, true}, {API_MaterialID, false}});
    for (int i = 1; i <= 200; ++i)
        Fire (Modified, API_HandlerEventKind::Modified, Set ({GuidOf (API_FilltypeID, "Fill " + std::to_string (i))}));
    // Fill 7 comes a second time. It must neither be sent twice nor move to the end of the list.
    Fire (Modified, API_HandlerEventKind::Modified, Set ({GuidOf (API_FilltypeID, "Fill 7")}));
    Idle ();
    const std::vector<Sent> sent = TakeSent ();
    // The 201 events end in two pushes: 200 fills in one array, then one update-all for the
    // materials.
    ASSERT_EQ (sent.size (), 2u);
    EXPECT_EQ (sent[0].type, CadRequestType::ModifyAttributes);
    const rapidjson::Document fills = Parse (sent[0].object);
    ASSERT_EQ (fills.Size (), 200u);
    for (rapidjson::SizeType i = 0; i < fills.Size (); ++i)
        ASSERT_EQ (fills[i]["name"].GetString (), "Fill " + std::to_string (i + 1)) << "first-seen order";
    EXPECT_EQ (sent[1].type, CadRequestType::UpdateAllAttributes);
    EXPECT_EQ (TheFakes ().searchCalls, 200) << "each fill read once";
}

// ---------------------------------------------------------------- folders

#if HOST_HAS_ATTRIBUTE_FOLDERS
TEST_F (PagePushes, ANewFolderSendsItsKindsTreeADeletedOneNothing)
{
    Connect ("probe", {{API_FilltypeID, false}});
    Connect ("layers", {{API_LayerID, false}});
    API_AttributeFolder roof;
    roof.typeID = API_FilltypeID;
    roof.path = {GS::UniString ("Roof")};
    roof.guid = APIGuidFromString ("F0000003-0000-0000-0000-000000000001");
    TheFakes ().folders[roof.guid] = roof;
    Fire (Folders, API_HandlerEventKind::Created, Set ({roof.guid}));
    EXPECT_TRUE (Reported ("The following Attribute Folders were created:\n"));
    Idle ();
    const std::vector<Sent> sent = TakeSent ();
    ASSERT_EQ (sent.size (), 2u) << "folders go to every page";
    for (const Sent& s : sent) {
        EXPECT_EQ (s.type, CadRequestType::UpdateAttributesFolder);
        // One entry, for the folder's kind. Its list may hold other folders too, so `Roof` is
        // searched for and not expected at a fixed place.
        const rapidjson::Document kinds = Parse (s.object);
        ASSERT_EQ (kinds.Size (), 1u);
        EXPECT_EQ (kinds[0]["typeID"].GetInt (), 3);
        bool roofListed = false;
        for (const rapidjson::Value& folder : kinds[0]["folders"].GetArray ())
            roofListed = roofListed || (folder["path"].Size () == 1 && folder["path"][0] == "Roof");
        EXPECT_TRUE (roofListed) << s.object;
    }

    // The folder is gone from the host before its deletion is told. Unlike a deleted attribute, it
    // is not pushed by its guid.
    TheFakes ().folders.clear ();
    Fire (Folders, API_HandlerEventKind::Deleted, Set ({roof.guid}));
    Idle ();
    EXPECT_TRUE (TakeSent ().empty ());
}
#endif

// ---------------------------------------------------------------- pen tables and the timer

TEST_F (PagePushes, APenTableChangeSendsPensToEveryPageThenWhatDrawsWithThem)
{
    Connect ("probe", {{API_FilltypeID, true}, {API_MaterialID, false}, {API_CompWallID, false},
                       {API_BuildingMaterialID, false}, {API_ProfileID, false}});
    Connect ("layers", {{API_LayerID, false}});
    ASSERT_TRUE (BrowserObservers::IsTimerRunning ());
    vemrox::BrowserTimer* timer = BrowserObservers::GetTimerThread ().GetTimer ();
    // Polled from the test thread, without waiting for the interval. The tables are still those of
    // the fixture, so nothing is pushed.
    timer->Poll ();
    Idle ();
    EXPECT_TRUE (TakeSent ().empty ()) << "the pen table did not change";

    // The flags change places. Poll reports the change at once, but the pushes wait for the idle.
    TheFakes ().penTables = {PenTable (tableA, false), PenTable (tableB, true)};
    timer->Poll ();
    EXPECT_TRUE (Reported ("Pen change"));
    Idle ();
    const std::vector<Sent> sent = TakeSent ();
    // Pens go to both pages first, asked for or not, then an update-all to each. Of the kinds
    // `probe` asked for, its update-all holds composites, building materials and profiles, but not
    // fills and materials.
    ASSERT_EQ (sent.size (), 4u);
    for (int i : {0, 1}) {
        EXPECT_EQ (sent[i].type, CadRequestType::ModifyAttributes);
        const rapidjson::Document pens = Parse (sent[i].object);
        ASSERT_EQ (pens.Size (), 1u) << sent[i].channel;
        EXPECT_EQ (pens[0]["typeID"].GetInt (), 9);
        EXPECT_GT (pens[0]["pens"].Size (), 0u);
    }
    EXPECT_EQ (sent[2].channel, "probe");
    EXPECT_EQ (MemberNames (sent[2].object), (std::vector<std::string> {"composites", "buildingMaterials", "profiles"}));
    EXPECT_EQ (sent[3].channel, "layers");
    EXPECT_EQ (sent[3].object, "{}");
}

TEST_F (PagePushes, StoppingWithAPollHandedOverRunsNoPoll)
{
    Connect ("probe", {{API_FilltypeID, false}});
    vemrox::BrowserTimer* timer = BrowserObservers::GetTimerThread ().GetTimer ();
    ASSERT_NE (timer, nullptr);
    // Here the real timer thread is awaited, for at most 5 seconds. A steady clock is not moved by
    // changes to the system time.
    const auto until = std::chrono::steady_clock::now () + std::chrono::seconds (5);
    while (!timer->IsPollPending () && std::chrono::steady_clock::now () < until)
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    ASSERT_TRUE (timer->IsPollPending ());
    // Two more intervals: the waiting poll is not joined by others.
    std::this_thread::sleep_for (std::chrono::milliseconds (1100));
    EXPECT_EQ (GS::MessageLoopExecutor::PendingCount (), 1u);
    // The table changes before the stop, so a poll that still ran would report "Pen change". That
    // report missing below shows that the waiting poll did nothing.
    TheFakes ().penTables = {PenTable (tableA, false), PenTable (tableB, true)};
    BrowserObservers::StopTimer ();
    EXPECT_FALSE (BrowserObservers::IsTimerRunning ());
    EXPECT_TRUE (Reported ("Stopping timer thread"));
    Idle ();
    EXPECT_FALSE (Reported ("Pen change"));
    EXPECT_TRUE (TakeSent ().empty ());
}

TEST_F (PagePushes, AFailingInitStartsNothingAndTheNextAddTriesAgain)
{
    // With the attribute handler refused Init fails, yet Add keeps the channel; Connect checks
    // that it was accepted.
    TheFakes ().refused = {Modified};
    Connect ("probe", {{API_FilltypeID, false}});
    EXPECT_FALSE (BrowserObservers::IsInited ());
    EXPECT_FALSE (BrowserObservers::IsTimerRunning ());
    EXPECT_FALSE (vemrox::AttributeEventObserver::m_attributeEventHandlerId.has_value ());
    // Counts the tries to register, refused ones included. With folders: one refused attribute
    // handler, then both handlers at Init, then the folder handler alone, 1 + 2 + 1 = 4. Without
    // folders: 1 + 1 = 2.
    int expected = 1;
#if HOST_HAS_ATTRIBUTE_FOLDERS
    // The attribute handler stays registered when the folder handler is refused ...
    TheFakes ().refused = {Folders};
    EXPECT_NE (BrowserObservers::Init (), NoError);
    EXPECT_TRUE (vemrox::AttributeEventObserver::m_attributeEventHandlerId.has_value ());
    EXPECT_FALSE (vemrox::AttributeEventObserver::m_attributeFolderEventHandlerId.has_value ());
    expected += 2;
#endif
    TheFakes ().refused.clear ();
    // Another Add is enough to repeat the Init that failed.
    Connect ("second", {{API_LayerID, false}});
    EXPECT_TRUE (BrowserObservers::IsInited ());
    EXPECT_TRUE (BrowserObservers::IsTimerRunning ());
    // ... and is not registered a second time.
#if HOST_HAS_ATTRIBUTE_FOLDERS
    expected += 1;
    EXPECT_EQ (TheFakes ().handlers.size (), 2u);
#else
    expected += 1;
    EXPECT_EQ (TheFakes ().handlers.size (), 1u);
#endif
    EXPECT_EQ (TheFakes ().registrations, expected);
    // The page connected while Init failed is still there beside the new one.
    EXPECT_EQ (BrowserObservers::GetPipeLines ().size (), 2u);
}

TEST_F (PagePushes, ShutdownStopsTheTimerThenUnregistersThenFreesAndDropsWhatWaits)
{
    Connect ("probe", {{API_FilltypeID, false}});
    ASSERT_TRUE (BrowserObservers::IsTimerRunning ());
    // Left waiting on purpose: the idle after Shutdown must not send it, as the channels are gone
    // by then.
    Fire (Modified, API_HandlerEventKind::Modified, Set ({GuidOf (API_FilltypeID, "Brick")}));
    BrowserObservers::Shutdown ();
    EXPECT_FALSE (BrowserObservers::IsTimerRunning ());
    EXPECT_TRUE (TheFakes ().handlers.empty ());
    for (const auto& [name, timerRan] : TheFakes ().unregistered)
        EXPECT_FALSE (timerRan) << name << " was unregistered while the timer ran";
    EXPECT_TRUE (BrowserObservers::GetPipeLines ().empty ());
    Idle ();
    EXPECT_TRUE (TakeSent ().empty ());
}

TEST_F (PagePushes, UnloadingTheAddOnStopsTheTimerAndUnregistersBeforeThePagesGo)
{
    std::string error;
    ASSERT_TRUE (testhost::StartAddOn (error)) << error;
    patch->Apply ();
    Connect ("probe", {{API_FilltypeID, false}});
    ASSERT_TRUE (BrowserObservers::IsTimerRunning ());
    // The test calls no Shutdown itself, so stopping the timer, unregistering and freeing the
    // pages must come from the unload that this reset brings.
    testhost::ResetHost ();
    EXPECT_FALSE (BrowserObservers::IsTimerRunning ());
    EXPECT_TRUE (TheFakes ().handlers.empty ());
    // Without an entry the loop below would pass without checking anything.
    EXPECT_FALSE (TheFakes ().unregistered.empty ());
    for (const auto& [name, timerRan] : TheFakes ().unregistered)
        EXPECT_FALSE (timerRan) << name << " was unregistered while the timer ran";
    EXPECT_TRUE (BrowserObservers::GetPipeLines ().empty ());
}

// ---------------------------------------------------------------- whole kinds

TEST_F (PagePushes, AKindWithoutAReaderIsRefusedAndLoadsNothing)
{
    // Type 7 has no reader here. Asked for alone it gives an error, in a table of kinds it is
    // passed over, and the collected text stays an empty object.
    vemrox::AttributesCollector collector;
    EXPECT_EQ (collector.GenerateData (static_cast<API_AttrTypeID> (7)), APIERR_BADID);
    EXPECT_FALSE (collector.IsLoaded (static_cast<API_AttrTypeID> (7)));
    PipeClient::IconsTable table;
    table.Put (static_cast<API_AttrTypeID> (7), {});
    collector.GenerateData (table);
    EXPECT_EQ (collector.ToString (), "{}");
}

} // namespace
