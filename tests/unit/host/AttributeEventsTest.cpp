// The attribute and folder event handlers the host owns: who hears which change, in which
// order, when; handlers that register, unregister or throw while they are called; the
// attribute search, folders by GUID, pen tables, and the attribute-manager steps that
// refuse what a person could not do.
#include "HostDbFixture.hpp"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "addon/AddOn.hpp"
#include "api/AttributeEvents.hpp"
#include "api/Notifier.hpp"
#include "session/SessionPlayer.hpp"

namespace hostdb {

namespace {

// Tests lean on details of this project. Brick lies in folder Walls and is the cut fill of Tiles,
// while nothing uses Gravel, so Gravel can be deleted. Clay is the surface of Tiles, so deleting
// it is refused. Pen 3 differs between the tables (green at 0.2 in Screen, red at 0.7 in Print),
// so reading it shows which table is in effect. Print has a fixed GUID that tests can search for.
const char* const Catalogue = R"({
  "format": "ardeno-project", "version": 1,
  "layers": [{"name": "Roofs"}],
  "penTables": [{"name": "Screen", "inEffect": true, "pens": [{"index": 3, "color": [0, 1, 0], "width": 0.2}]},
                {"name": "Print", "guid": "11111111-2222-3333-4444-555555555555",
                 "pens": [{"index": 3, "color": [1, 0, 0], "width": 0.7, "description": "Red"}]}],
  "fills": [{"name": "Brick", "folder": ["Walls"]}, {"name": "Gravel"}],
  "surfaceMaterials": [{"name": "Clay"}],
  "buildingMaterials": [{"name": "Tiles", "surface": "Clay", "cutFill": "Brick"}]
})";

// One call of one handler, compared as a whole. A single call can carry several GUIDs, as when a
// move touches two folders.
struct Call {
    std::string handler;
    API_HandlerEventKind kind;
    std::vector<std::string> what;      // labels, sorted
    bool operator== (const Call& o) const { return handler == o.handler && kind == o.kind && what == o.what; }
};

// GoogleTest uses this to print a failed comparison of call lists; without it a mismatch would
// show as raw bytes. The kind appears as its enum number.
std::ostream& operator<< (std::ostream& out, const Call& c)
{
    out << c.handler << " " << static_cast<int> (c.kind);
    for (const std::string& w : c.what)
        out << " [" << w << "]";
    return out;
}

constexpr auto Created = API_HandlerEventKind::Created;
constexpr auto Modified = API_HandlerEventKind::Modified;
constexpr auto Deleted = API_HandlerEventKind::Deleted;

// The log shared by all recorders, in the order the host called them. Tests clear it between
// phases so that each comparison covers only the steps played since.
std::vector<Call> calls;

// What a GUID names before or after the change: the catalogue now, else the catalogue
// before the step (kept by the test).
host::Attributes previous;

// Labels are made while the handler runs, so a deleted fill such as 'Gravel' is no longer in the
// project and is named from the earlier catalogue. A renamed attribute shows its new name. Play
// takes that earlier catalogue once for a whole script, so something created and deleted within
// one script would be in neither.
std::string Label (const API_Guid& g)
{
    std::string label = host::AttributeLabel (host::Project ().Attrs (), g);
    return label.empty () ? host::AttributeLabel (previous, g) : label;
}

// One recorder serves both handler interfaces, since both offer the same name and three callbacks.
// The base decides which changes the host sends to it.
template <typename Base>
class Recorder : public Base {
public:
    // onCall runs inside each callback, after the call is logged. The flag behind destroyed is
    // written by the destructor, so it must outlive the handler, which the host owns once it is
    // registered.
    Recorder (std::string name, std::function<void ()> onCall = nullptr, bool* destroyed = nullptr)
        : name (std::move (name)), onCall (std::move (onCall)), destroyed (destroyed) {}
    ~Recorder () override
    {
        if (destroyed != nullptr)
            *destroyed = true;
    }
    GS::UniString GetName () const override { return GS::UniString::FromUTF8 (name); }
    void OnCreated (const GS::HashSet<API_Guid>& guids) override { Note (Created, guids); }
    void OnModified (const GS::HashSet<API_Guid>& guids) override { Note (Modified, guids); }
    void OnDeleted (const GS::HashSet<API_Guid>& guids) override { Note (Deleted, guids); }

private:
    // The call is logged before onCall runs, so a handler that throws or unregisters itself still
    // leaves its entry in the log.
    void Note (API_HandlerEventKind kind, const GS::HashSet<API_Guid>& guids)
    {
        Call call {name, kind, {}};
        for (const API_Guid& g : guids)
            call.what.push_back (Label (g));
        // The GUIDs come from a hash set, whose order says nothing. Sorting the labels makes the
        // comparison independent of it: "/Roof" comes before "/Walls".
        std::sort (call.what.begin (), call.what.end ());
        calls.push_back (call);
        // Calling an empty std::function would throw, and that would look like a handler failure.
        if (onCall)
            onCall ();
    }

    std::string name;
    std::function<void ()> onCall;
    // Not owned; null when the test does not ask about the handler's lifetime.
    bool* destroyed;
};

using AttributeRecorder = Recorder<API_IAttributeEventHandler>;
using FolderRecorder = Recorder<API_IAttributeFolderEventHandler>;

// Takes ownership of the raw pointer and hands it on to the host, so callers pass a fresh object
// and must not delete it. The id returned is what Unregister needs. EXPECT is used because
// GoogleTest's ASSERT macros work only in functions that return void.
API_Guid Register (API_IEventHandler* handler)
{
    API_Guid id = APINULLGuid;
    EXPECT_EQ (host::AttributeEvents ().Register (std::unique_ptr<API_IEventHandler> (handler), id), NoError);
    return id;
}

// The fixture has the same name as the host's accessor function, so tests must write
// host::AttributeEvents () to reach the registry; unqualified, the name means this class.
class AttributeEvents : public HostDb {
protected:
    // The project is loaded before a test registers its handlers, so loading leaves nothing in
    // their logs. A failed ASSERT here also keeps the test body from running.
    void SetUp () override
    {
        testhost::ResetHost ();
        std::string error;
        ASSERT_TRUE (testhost::LoadProject (Catalogue, error)) << error;
        calls.clear ();
    }
    void TearDown () override
    {
        testhost::ResetHost ();
        calls.clear ();
    }

    // Plays a JSON list of steps as one session. The text is wrapped in an object because the
    // player expects a "steps" field, and "s.json" is the file name that shows up in error
    // messages. The result is false when a step is refused; output receives what the host wrote
    // meanwhile.
    static bool Play (const std::string& steps, std::string& output, std::string& error)
    {
        // This must be a copy taken before playing: Label needs the names of attributes that the
        // steps are about to remove.
        previous = host::Project ().Attrs ();
        std::ostringstream out;
        bool ok = host::PlaySessionText ("{\"steps\": " + steps + "}", "s.json", out, error);
        output = out.str ();
        return ok;
    }
    // For scripts that must succeed. A failure is recorded but the test continues, and the host's
    // output is dropped, so a test that checks the output calls Play itself.
    static void PlayOk (const std::string& steps)
    {
        std::string output, error;
        EXPECT_TRUE (Play (steps, output, error)) << error;
    }
};

} // namespace

TEST_F (AttributeEvents, HandlersHearEachChangeInRegistrationOrderAttributesBeforeFolders)
{
    // The folder handler is registered between the two attribute handlers on purpose. Hearing A,
    // C, F shows that the kind of handler comes first and registration order counts only within a
    // kind.
    Register (new AttributeRecorder ("A"));
    Register (new FolderRecorder ("F"));
    Register (new AttributeRecorder ("C"));
    PlayOk (R"([{"do": "newAttributeFolder", "kind": "fills", "path": ["Roof"]}])");
    PlayOk (R"([{"do": "newAttribute", "kind": "fills", "name": "Slate", "folder": ["Roof"], "spacingX": 0.2}])");
    // The new folder is told to F alone, with no Modified for the root folder it was added to. The
    // fill in Roof is told to A and C as Created, and then Roof itself counts as modified because
    // its contents changed.
    EXPECT_EQ (calls, (std::vector<Call> {{"F", Created, {"fill folder /Roof"}},
                                          {"A", Created, {"fill 'Slate'"}},
                                          {"C", Created, {"fill 'Slate'"}},
                                          {"F", Modified, {"fill folder /Roof"}}}));
    calls.clear ();
    // Undo tells what it restores; a deletion once the attribute is gone.
    PlayOk (R"([{"do": "undo"}])");
    // Only the last script is undone: Slate goes, but Roof, made by the script before, stays and
    // is modified once more. The label 'Slate' can come only from the catalogue kept before the
    // undo.
    EXPECT_EQ (calls, (std::vector<Call> {{"A", Deleted, {"fill 'Slate'"}},
                                          {"C", Deleted, {"fill 'Slate'"}},
                                          {"F", Modified, {"fill folder /Roof"}}}));
    calls.clear ();
    // The order of the steps matters. Walls can be deleted only after Brick has been moved out of
    // it, since a folder that still holds an attribute is refused.
    PlayOk (R"([{"do": "changeAttribute", "kind": "fills", "name": "Gravel", "spacingY": 0.5},
                {"do": "moveAttribute", "kind": "fills", "name": "Brick", "path": ["Roof"]},
                {"do": "deleteAttribute", "kind": "fills", "name": "Gravel"},
                {"do": "deleteAttributeFolder", "kind": "fills", "path": ["Walls"]}])");
    // Each step gives its own round of calls even though all four are in one script. The move
    // sends one folder call with both the folder left and the folder entered. Deleting Gravel,
    // which lies in no named folder, sends no folder call.
    const std::vector<Call> expected = {
        {"A", Modified, {"fill 'Gravel'"}}, {"C", Modified, {"fill 'Gravel'"}},
        {"A", Modified, {"fill 'Brick'"}}, {"C", Modified, {"fill 'Brick'"}},
        {"F", Modified, {"fill folder /Roof", "fill folder /Walls"}},
        {"A", Deleted, {"fill 'Gravel'"}}, {"C", Deleted, {"fill 'Gravel'"}},
        {"F", Deleted, {"fill folder /Walls"}}};
    EXPECT_EQ (calls, expected);
}

TEST_F (AttributeEvents, ARenamedAttributeKeepsItsUsersAndAChangeKeepsTheFieldsNotGiven)
{
    PlayOk (R"([{"do": "changeAttribute", "kind": "materials", "name": "Clay", "newName": "Terracotta", "transparency": 20}])");
    // This reference is kept across the second script and read again afterwards, so the checks
    // below rely on it showing the project's current attributes.
    const host::Attributes& attrs = host::Project ().Attrs ();
    ASSERT_NE (attrs.surfaces.FindByName ("Terracotta"), nullptr);
    EXPECT_EQ (attrs.surfaces.FindByName ("Terracotta")->transparency, 20.0);
    // The catalogue gives Clay nothing but a name, so 0.8 is the host's default red. It must
    // survive a change that sets only the name and the transparency.
    EXPECT_EQ (attrs.surfaces.FindByName ("Terracotta")->red, 0.8);
    // Tiles refers to its surface by index, not by name. The rename keeps the index, so the link
    // still holds without Tiles being touched.
    EXPECT_EQ (attrs.buildingMaterials.FindByName ("Tiles")->surface, attrs.surfaces.FindByName ("Terracotta")->index);
    EXPECT_EQ (attrs.buildingMaterials.FindByName ("Tiles")->cutFill, attrs.fills.FindByName ("Brick")->index);
    // A field the file gives in another form replaces it; null gives the default back.
    PlayOk (R"([{"do": "changeAttribute", "kind": "fills", "name": "Gravel", "fields": {"kind": "solid"}},
                {"do": "changeAttribute", "kind": "materials", "name": "Terracotta", "surfaceRGB": [0, 0, 1]},
                {"do": "newAttribute", "kind": "lines", "name": "Dash", "fields": {"kind": "dashed"}, "dashes": [{"dash": 1, "gap": 1}]},
                {"do": "changeAttribute", "kind": "lines", "name": "Dash", "fields": {"kind": null}, "dashes": null}])");
    // The step's own "kind" says which sort of attribute is meant, so an attribute's field of that
    // name has to be given inside "fields".
    EXPECT_EQ (attrs.fills.FindByName ("Gravel")->kind, host::SolidFill);
    EXPECT_EQ (attrs.surfaces.FindByName ("Terracotta")->blue, 1.0);
    // Dash was created as dashed with one dash and one gap. The null kind makes it solid again and
    // the null dashes empty its list.
    EXPECT_EQ (attrs.lineTypes.FindByName ("Dash")->kind, host::SolidLine);
    EXPECT_TRUE (attrs.lineTypes.FindByName ("Dash")->dashes.empty ());
}

TEST_F (AttributeEvents, PensTellTheirTableAndPuttingATableInEffectTellsNothing)
{
    Register (new AttributeRecorder ("A"));
    PlayOk (R"([{"do": "setPenTable", "penTable": "Print"}])");
    // Pen 3 now looks different to a reader of the pens in effect, yet neither table's own
    // contents changed, so there is nothing to report.
    EXPECT_TRUE (calls.empty ());
    API_Pen pen {};
    pen.index = 3;
    ASSERT_EQ (ACAPI_Attribute_GetPen (&pen), NoError);
    // Red at 0.7 is pen 3 of Print. Had Screen still been in effect, red would be 0 and the width
    // 0.2.
    EXPECT_EQ (pen.rgb.f_red, 1.0);
    EXPECT_EQ (pen.width, 0.7);
    EXPECT_STREQ (pen.description, "Red");
    PlayOk (R"([{"do": "changePen", "penTable": "Screen", "pen": 3, "width": 0.4}])");
    // Screen is no longer in effect, but a change to its pen is still told. The GUID sent names
    // the table, because the pen is reported through it.
    EXPECT_EQ (calls, (std::vector<Call> {{"A", Modified, {"pen table 'Screen'"}}}));
    // The add-on's own change waits until its call has returned; the table in effect changes.
    calls.clear ();
    // Must be paired with LeaveAddOnCall below; between the two, notifications are held back.
    host::Notifications ().EnterAddOnCall ();
    API_Attribute a {};
    a.header.typeID = API_PenID;
    a.header.index = API_AttributeIndex (3);
    // Reading the pen first fills the rest of the structure, so that Modify changes only the
    // width.
    ASSERT_EQ (ACAPI_Attribute_Get (&a), NoError);
    a.pen.width = 1.0;
    // The change is made inside an undo step, as an add-on's command would do. Ending the step
    // does not release the notification; only leaving the add-on call does.
    host::Project ().BeginStep ("Pen");
    EXPECT_EQ (ACAPI_Attribute_Modify (&a, nullptr), NoError);
    host::Project ().EndStep (true);
    EXPECT_TRUE (calls.empty ());
    host::Notifications ().LeaveAddOnCall ();
    // The pen was addressed by index alone, so it is the one in Print, the table in effect since
    // the first script.
    EXPECT_EQ (calls, (std::vector<Call> {{"A", Modified, {"pen table 'Print'"}}}));
}

TEST_F (AttributeEvents, HandlersThatRegisterOrUnregisterWhileCalledAreSafe)
{
    bool firstGone = false, thirdGone = false;
    // The lambda captures these by reference and so reads the ids when it is called. Both are
    // still null when the lambda is made: A's id is known only after Register returns, and C is
    // registered later.
    API_Guid first = APINULLGuid, third = APINULLGuid;
    // Makes the handler act once only, so a further call would not unregister the same ids again
    // or add another D.
    bool acted = false;
    first = Register (new AttributeRecorder ("A", [&] () {
        if (acted)
            return;
        acted = true;
        // Itself and one not called yet go; one comes.
        EXPECT_EQ (host::AttributeEvents ().Unregister (third), NoError);
        // The running lambda is a member of the handler being unregistered. Destroying the handler
        // at once would destroy the lambda and its captures in the middle of the call, so the host
        // has to wait until the call returns.
        EXPECT_EQ (host::AttributeEvents ().Unregister (first), NoError);
        Register (new AttributeRecorder ("D"));
        EXPECT_FALSE (firstGone) << "a handler lives until its own call has returned";
    }, &firstGone));
    Register (new AttributeRecorder ("B"));
    third = Register (new AttributeRecorder ("C", nullptr, &thirdGone));
    PlayOk (R"([{"do": "changeAttribute", "kind": "fills", "name": "Gravel", "spacingY": 0.5}])");
    EXPECT_TRUE (firstGone);
    EXPECT_TRUE (thirdGone);
    PlayOk (R"([{"do": "changeAttribute", "kind": "fills", "name": "Gravel", "spacingY": 0.6}])");
    // In the first round A and B are called: C is gone before its turn, and D, added during the
    // round, has to wait for the next change. In the second round B and D are called, in that
    // order. C never appears.
    EXPECT_EQ (calls, (std::vector<Call> {{"A", Modified, {"fill 'Gravel'"}}, {"B", Modified, {"fill 'Gravel'"}},
                                          {"B", Modified, {"fill 'Gravel'"}}, {"D", Modified, {"fill 'Gravel'"}}}));
    EXPECT_EQ (host::AttributeEvents ().HandlerCount (), 2u);
}

TEST_F (AttributeEvents, AHandlerThatThrowsIsReportedAndTheSessionGoesOn)
{
    // The exception leaves the callback after Note has logged the call, so the thrower's calls are
    // counted below.
    Register (new AttributeRecorder ("Thrower", [] () { throw std::runtime_error ("no page"); }));
    Register (new AttributeRecorder ("B"));
    std::string output, error;
    // Two steps are played to show that a failing handler neither ends the session nor makes it a
    // failed one, and that it stays registered and is called again.
    ASSERT_TRUE (Play (R"([{"do": "changeAttribute", "kind": "fills", "name": "Gravel", "spacingY": 0.5},
                           {"do": "deleteAttribute", "kind": "fills", "name": "Gravel"}])", output, error)) << error;
    // One line for each failed call, with the handler's GetName and the exception's text.
    EXPECT_EQ (output, "host: the event handler 'Thrower' failed: no page\n"
                       "host: the event handler 'Thrower' failed: no page\n");
    // Two handlers times two steps. B is called after the thrower each time, so one handler's
    // exception does not cut off those behind it.
    EXPECT_EQ (calls.size (), 4u);
    EXPECT_EQ (host::Project ().Attrs ().fills.FindByName ("Gravel"), nullptr);
}

TEST_F (AttributeEvents, EveryHandlerIsDestroyedWhenTheAddOnIsUnloaded)
{
    std::string error;
    // An add-on has to be running first, because it is its unloading that must clear the handlers.
    ASSERT_TRUE (testhost::StartAddOn (error)) << error;
    bool a = false, b = false;
    // One handler of each interface, neither unregistered by the test, so only the unload can set
    // the flags.
    Register (new AttributeRecorder ("A", nullptr, &a));
    Register (new FolderRecorder ("B", nullptr, &b));
    host::TheAddOn ().Unload ();
    EXPECT_TRUE (a);
    EXPECT_TRUE (b);
    EXPECT_EQ (host::AttributeEvents ().HandlerCount (), 0u);
}

TEST_F (AttributeEvents, SearchFindsByGuidOrByTypeAndName)
{
    const host::Attributes& attrs = host::Project ().Attrs ();
    // The catalogue gives Brick no GUID, so the one the host assigned is read back.
    const API_Guid brick = attrs.fills.FindByName ("Brick")->guid;
    const API_Guid print = APIGuidFromString ("11111111-2222-3333-4444-555555555555");
    // The last three fields are compared only when the search succeeds, so rows that expect an
    // error leave them at their defaults.
    struct Case {
        API_AttrTypeID type;
        const char* name;
        API_Guid guid;
        GSErrCode err;
        API_AttrTypeID foundType = API_ZombieAttrID;
        Int32 index = 0;
        const char* foundName = "";
    };
    // A GUID that is not null is used alone: a wrong type and name beside it are ignored, and an
    // unknown one gives APIERR_BADID with no fallback to the name. With a null GUID, type and name
    // must both match, so 'Clay' is not found among the fills. Pens cannot be searched by name at
    // all, hence APIERR_BADPARS for 'Red'. Indexes count from 1 within a type, in file order:
    // Brick is fill 1, Gravel fill 2.
    const Case cases[] = {
        {API_ZombieAttrID, "", brick, NoError, API_FilltypeID, 1, "Brick"},
        {API_LayerID, "Wrong", brick, NoError, API_FilltypeID, 1, "Brick"},     // the GUID decides
        {API_ZombieAttrID, "", print, NoError, API_PenTableID, 2, "Print"},
        {API_FilltypeID, "", APIGuidFromString ("00000000-0000-0000-0000-000000000009"), APIERR_BADID},
        {API_FilltypeID, "Gravel", APINULLGuid, NoError, API_FilltypeID, 2, "Gravel"},
        {API_PenTableID, "Screen", APINULLGuid, NoError, API_PenTableID, 1, "Screen"},
        {API_MaterialID, "Clay", APINULLGuid, NoError, API_MaterialID, 1, "Clay"},
        {API_FilltypeID, "Clay", APINULLGuid, APIERR_BADNAME},
        {API_FilltypeID, "", APINULLGuid, APIERR_BADNAME},
        {API_PenID, "Red", APINULLGuid, APIERR_BADPARS},
    };
    for (const Case& c : cases) {
        // A fresh, zeroed head for each row, since the search writes its result into it. The zeros
        // also end the name, because the copy below leaves the last byte alone.
        API_Attr_Head head {};
        head.typeID = c.type;
        std::strncpy (head.name, c.name, sizeof (head.name) - 1);
        head.guid = c.guid;
        ASSERT_EQ (ACAPI_Attribute_Search (&head), c.err) << c.name;
        if (c.err != NoError)
            continue;
        EXPECT_EQ (head.typeID, c.foundType) << c.name;
        EXPECT_EQ (head.index.ToInt32_Deprecated (), c.index) << c.name;
        EXPECT_STREQ (head.name, c.foundName);
        // In the searches by name the GUID went in as null, so this shows that the search fills in
        // the whole head.
        EXPECT_NE (head.guid, APINULLGuid);
    }
}

TEST_F (AttributeEvents, FoldersAreFoundByTheirGuidOnly)
{
    // Walls is the only fill folder in the catalogue, so it is the first in the list.
    const API_Guid walls = host::Project ().Attrs ().fills.folders.at (0).guid;
    API_AttributeFolder folder;
    // Deliberately the wrong type: the lookup must go by the GUID and overwrite this with the
    // folder's real type.
    folder.typeID = API_LayerID;
    folder.guid = walls;
    ASSERT_EQ (ACAPI_Attribute_GetFolder (folder), NoError);
    EXPECT_EQ (folder.typeID, API_FilltypeID);
    ASSERT_EQ (folder.path.GetSize (), 1u);
    EXPECT_EQ (folder.path[0], "Walls");
    // A null GUID does not stand for the root folder, and an attribute's GUID is not taken for
    // that of the folder it lies in; both are refused.
    for (const API_Guid& g : {APINULLGuid, host::Project ().Attrs ().fills.FindByName ("Brick")->guid}) {
        API_AttributeFolder none;
        none.guid = g;
        EXPECT_EQ (ACAPI_Attribute_GetFolder (none), APIERR_BADID);
    }
}

TEST_F (AttributeEvents, PenTablesAreListedInFileOrderAndSaveBackExactly)
{
    GS::Array<API_Attribute> tables;
    ASSERT_EQ (ACAPI_Attribute_GetAttributesByType (API_PenTableID, tables), NoError);
    ASSERT_EQ (tables.GetSize (), 2u);
    EXPECT_STREQ (tables[0].header.name, "Screen");
    EXPECT_TRUE (tables[0].penTable.inEffect);
    EXPECT_STREQ (tables[1].header.name, "Print");
    EXPECT_FALSE (tables[1].penTable.inEffect);
    EXPECT_EQ (tables[1].header.guid, APIGuidFromString ("11111111-2222-3333-4444-555555555555"));
    API_Pen pen {};
    pen.index = 3;
    ASSERT_EQ (ACAPI_Attribute_GetPen (&pen), NoError);
    // Green is pen 3 of Screen, so the "inEffect" flag in the file decides which table the pens
    // are read from.
    EXPECT_EQ (pen.rgb.f_green, 1.0);
    const std::string saved = host::WriteProject (host::Project ());
    std::string error;
    ASSERT_TRUE (host::LoadProjectText (saved, "a.json", error)) << error;
    // Loading what was saved and saving it again must give the same text, which covers the GUIDs
    // and the order of the tables as well.
    EXPECT_EQ (host::WriteProject (host::Project ()), saved);
    // A file with pens only has one table in effect, with the same GUID every time, and
    // saves its pens as it gave them.
    const char* const pensOnly = R"({"format": "ardeno-project", "version": 1,
        "pens": [{"index": 2, "color": [0.5, 0.5, 0.5], "width": 0.3, "description": "Grey"}]})";
    ASSERT_TRUE (host::LoadProjectText (pensOnly, "b.json", error)) << error;
    ASSERT_EQ (ACAPI_Attribute_GetAttributesByType (API_PenTableID, tables), NoError);
    // The array still held the two tables from above. A size of 1 shows that the call replaces its
    // contents rather than adding to them.
    ASSERT_EQ (tables.GetSize (), 1u);
    EXPECT_TRUE (tables[0].penTable.inEffect);
    EXPECT_EQ (tables[0].header.guid, host::ImplicitPenTable ().guid);
    const std::string pensSaved = host::WriteProject (host::Project ());
    EXPECT_NE (pensSaved.find ("\"pens\""), std::string::npos);
    // The table made up for such a file must not reach the saved text, or the project would change
    // its form merely by being loaded and saved.
    EXPECT_EQ (pensSaved.find ("penTables"), std::string::npos);
}

TEST_F (AttributeEvents, BadPenTablesAreRefusedNamingTheField)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // Taken together, exactly one table must be in effect: none is refused, and so is a second,
    // whose message names the first. The list position in 'pens[1].index' counts from 0, while pen
    // numbers run from 1 to 255, so 256 is just past the end.
    const Case cases[] = {
        {R"({"pens": [], "penTables": [{"name": "A", "inEffect": true}]})", "a.json: field 'pens': give either 'pens' or 'penTables'"},
        {R"({"penTables": []})", "a.json: field 'penTables': expected a list of at least one pen table"},
        {R"({"penTables": [{"name": "A"}]})", "a.json: field 'penTables': one pen table must be in effect (\"inEffect\": true)"},
        {R"({"penTables": [{"name": "A", "inEffect": true}, {"name": "B", "inEffect": true}]})",
         "a.json: pen table 'B': field 'inEffect': only one pen table can be in effect ('A' is)"},
        {R"({"penTables": [{"name": "A", "inEffect": true}, {"name": "A"}]})", "a.json: pen table 'A': field 'name': the name is given twice"},
        {R"({"penTables": [{"name": "A", "inEffect": true, "pens": [{"index": 256}]}]})",
         "a.json: pen table 'A': field 'pens[0].index': expected a whole number from 1 to 255"},
        {R"({"penTables": [{"name": "A", "inEffect": true, "pens": [{"index": 2}, {"index": 2}]}]})",
         "a.json: pen table 'A': field 'pens[1].index': pen 2 is given twice"},
        {R"({"penTables": [{"name": "A", "inEffect": true, "colour": 1}]})", "a.json: pen table 'A': field 'colour': unknown field"},
        {R"({"penTables": [{"name": "A", "inEffect": true, "guid": "B"}]})", "a.json: pen table 'A': field 'guid': expected a GUID"},
    };
    // A refused load must leave the open project as it was. Comparing the saved text once after
    // the loop covers all the rows.
    const std::string before = host::WriteProject (host::Project ());
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE (host::LoadProjectText (c.text, "a.json", error)) << c.text;
        EXPECT_EQ (error, c.message) << c.text;
    }
    EXPECT_EQ (host::WriteProject (host::Project ()), before);
}

TEST_F (AttributeEvents, BadStepsStopNamingTheStepAndFieldAndChangeNothing)
{
    // Both kinds of handler listen here only to prove, at the end, that refused steps tell nobody
    // anything.
    Register (new AttributeRecorder ("A"));
    Register (new FolderRecorder ("F"));
    struct Case {
        const char* step;
        const char* message;
    };
    // A message names the file, the step counted from 1 and the step's action, then the field at
    // fault. When a value inside an attribute is wrong, the attribute is named too. Deleting Clay
    // is blamed on its user, Tiles, whose surface would no longer be found. The default layer is
    // not in the catalogue, so the host supplies it. Fields the host sets itself are refused both
    // beside the name and inside "fields", even when given as null.
    const Case cases[] = {
        {R"({"do": "newAttribute", "kind": "hatches", "name": "X"})",
         "s.json: step 1 (newAttribute): field 'kind': unknown kind 'hatches' (layers, lines, fills, composites, materials, buildingMaterials, profiles)"},
        {R"({"do": "newAttribute", "kind": "fills"})", "s.json: step 1 (newAttribute): field 'name': missing"},
        {R"({"do": "newAttribute", "kind": "fills", "name": "Brick"})",
         "s.json: step 1 (newAttribute): field 'name': there is a fill 'Brick' already"},
        {R"({"do": "newAttribute", "kind": "fills", "name": "Slate", "spacingX": "wide"})",
         "s.json: step 1 (newAttribute): fill 'Slate': field 'spacingX': expected a number"},
        {R"({"do": "newAttribute", "kind": "fills", "name": "Slate", "modiTime": 4})",
         "s.json: step 1 (newAttribute): field 'modiTime': the host sets it"},
        {R"({"do": "changeAttribute", "kind": "fills", "name": "Slate", "spacingX": 1})",
         "s.json: step 1 (changeAttribute): field 'name': no fill 'Slate'"},
        {R"({"do": "changeAttribute", "kind": "fills", "name": "Brick", "newName": "Gravel"})",
         "s.json: step 1 (changeAttribute): field 'newName': there is a fill 'Gravel' already"},
        {R"({"do": "changeAttribute", "kind": "fills", "name": "Brick", "index": 7})",
         "s.json: step 1 (changeAttribute): field 'index': the host sets it"},
        {R"({"do": "changeAttribute", "kind": "fills", "name": "Brick", "fields": {"guid": null}})",
         "s.json: step 1 (changeAttribute): field 'fields.guid': the host sets it"},
        {R"({"do": "changeAttribute", "kind": "fills", "name": "Brick", "fields": {"kind": "plaid"}})",
         "s.json: step 1 (changeAttribute): fill 'Brick': field 'kind': unknown fill kind 'plaid' (vector, symbol, solid, empty, linearGradient or radialGradient)"},
        {R"({"do": "changeAttribute", "kind": "fills", "name": "Brick", "fields": 3})",
         "s.json: step 1 (changeAttribute): field 'fields': expected an object of the attribute's fields"},
        {R"({"do": "changeAttribute", "kind": "layers", "name": "Roofs", "locked": "yes"})",
         "s.json: step 1 (changeAttribute): layer 'Roofs': field 'locked': expected true or false"},
        {R"({"do": "deleteAttribute", "kind": "materials", "name": "Clay"})",
         "s.json: step 1 (deleteAttribute): building material 'Tiles': field 'surface': no surface material 'Clay'"},
        {R"({"do": "deleteAttribute", "kind": "layers", "name": "Default Layer"})",
         "s.json: step 1 (deleteAttribute): field 'name': the default layer cannot be deleted"},
        {R"({"do": "newAttributeFolder", "kind": "fills", "path": ["Walls"]})",
         "s.json: step 1 (newAttributeFolder): field 'path': there is a fill folder /Walls already"},
        {R"({"do": "newAttributeFolder", "kind": "fills", "path": []})",
         "s.json: step 1 (newAttributeFolder): field 'path': the root folder cannot be given"},
        {R"({"do": "moveAttribute", "kind": "fills", "name": "Gravel", "path": ["Roof"]})",
         "s.json: step 1 (moveAttribute): field 'path': no fill folder /Roof"},
        {R"({"do": "moveAttribute", "kind": "fills", "name": "Brick", "path": ["Walls"]})",
         "s.json: step 1 (moveAttribute): field 'path': the fill 'Brick' is in /Walls already"},
        {R"({"do": "deleteAttributeFolder", "kind": "fills", "path": ["Walls"]})",
         "s.json: step 1 (deleteAttributeFolder): field 'path': the folder /Walls holds the fill 'Brick'; move or delete it first"},
        {R"({"do": "deleteAttributeFolder", "kind": "layers", "path": ["Walls"]})",
         "s.json: step 1 (deleteAttributeFolder): field 'path': no layer folder /Walls"},
        {R"({"do": "changePen", "penTable": "Plot", "pen": 3, "width": 1})",
         "s.json: step 1 (changePen): field 'penTable': no pen table 'Plot' ('Screen', 'Print')"},
        {R"({"do": "changePen", "penTable": "Print", "pen": 256, "width": 1})",
         "s.json: step 1 (changePen): field 'pen': expected a whole number from 1 to 255"},
        {R"({"do": "changePen", "penTable": "Print", "pen": 3, "color": [1, 0, 2]})",
         "s.json: step 1 (changePen): field 'color': expected a colour [red, green, blue] with values from 0 to 1"},
        {R"({"do": "changePen", "penTable": "Print", "pen": 3})",
         "s.json: step 1 (changePen): give the pen's \"color\", \"width\" or both"},
        {R"({"do": "setPenTable", "penTable": "Screen"})",
         "s.json: step 1 (setPenTable): field 'penTable': the pen table 'Screen' is in effect already"},
        {R"({"do": "wait", "ms": -1})", "s.json: step 1 (wait): field 'ms': expected a whole number from 0 to 600000"},
    };
    const std::string before = host::WriteProject (host::Project ());
    for (const Case& c : cases) {
        // Each step is played as a script of its own, so the message says step 1 and one refusal
        // cannot hide the next.
        std::string output, error;
        EXPECT_FALSE (Play (std::string ("[") + c.step + "]", output, error)) << c.step;
        EXPECT_EQ (error, c.message) << c.step;
    }
    EXPECT_EQ (host::WriteProject (host::Project ()), before);
    // A refused step must not leave an empty entry behind, or a later undo would seem to do
    // nothing.
    EXPECT_EQ (host::Project ().UndoCount (), 0u);
    EXPECT_TRUE (calls.empty ());
}

} // namespace hostdb
