// The pages' own scripts in the real web engine: each case loads a page of the bundle
// (or a test page of tests/pages) in a WebKit view, injects the test harness and one
// test script at document start, answers the page's requests the way the add-on does,
// and reads PASS or FAIL from the page's title. The answers come from a PageAnswerer,
// here canned ones; the same test scripts can run against the real page controller.
#include "PageProtocol.hpp"
#include "ResponseStatus.hpp"
#include "resources/ResourceStore.hpp"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <gtk/gtk.h>
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vemrox::ResponseStatus;
namespace Protocol = vemrox::PageProtocol;

// Answers a page's command objects with reply texts, as the page controller does.
class PageAnswerer {
public:
    virtual ~PageAnswerer () = default;
    // False when the command is to get no answer.
    virtual bool Reply (const std::string& command, std::string& reply) = 0;
};

// The pointers are borrowed: texts must outlive the answerer, as literals and BundleText results
// do. If a command is listed twice, the first entry answers.
struct CannedAnswer {
    const char* command;
    ResponseStatus status;
    const char* response;    // null: the command gets no answer at all
    const char* error;
};

// Looks the command's name up in a table; what is not there is an unknown command.
// "close-dialog" and "dlg-hide" fail with an empty text, as the add-on answers them.
class CannedAnswerer : public PageAnswerer {
public:
    explicit CannedAnswerer (std::vector<CannedAnswer> answers) : answers (std::move (answers)) {}

    // The command is recorded before it is parsed, so unreadable and unanswered commands also
    // count when the test compares what was sent. A command without a readable name keeps the name
    // empty and normally ends as unknown.
    bool Reply (const std::string& command, std::string& reply) override
    {
        commands.push_back (command);
        rapidjson::Document object;
        std::string name;
        if (Protocol::ReadCommand (command, object) && object.IsObject () && object.HasMember ("command") &&
            object["command"].IsString ())
            name = object["command"].GetString ();
        for (const CannedAnswer& answer : answers) {
            if (name == answer.command) {
                // The reply stays untouched; OnMessage then evaluates no script and the page keeps
                // waiting.
                if (answer.response == nullptr)
                    return false;
                reply = Protocol::CommandReply ("", answer.status, answer.response, answer.error);
                return true;
            }
        }
        // Reached after the table, so a case could still give these two commands an answer of its
        // own.
        if (name == "close-dialog" || name == "dlg-hide")
            reply = Protocol::CommandReply ("", ResponseStatus::Failed, "", "");
        else
            reply = Protocol::CommandReply ("", ResponseStatus::Failed, "", "Unknown command");
        return true;
    }

    // The raw texts in order of arrival, compared with PageCase::sent.
    std::vector<std::string> commands;

private:
    std::vector<CannedAnswer> answers;
};

// A file that cannot be opened gives an empty string and no error; ScriptFile and
// LibraryDefaultsScript build on that.
std::string ReadText (const std::string& path)
{
    std::ifstream file (path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf ();
    return text.str ();
}

// One page in a window until its test reports.
class PageRun {
public:
    // Scripts: their sources, injected in order.
    PageRun (PageAnswerer& answerer, const std::vector<std::string>& scripts) : answerer (answerer)
    {
        // This reference belongs to the run and is released in the destructor; the view takes its
        // own.
        manager = webkit_user_content_manager_new ();
        // Scripts injected at document start run before the page's own, in the order added here,
        // so the harness exists when the test script runs. The manager keeps its own reference,
        // hence the unref.
        for (const std::string& source : scripts) {
            WebKitUserScript* script = webkit_user_script_new (source.c_str (), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                                                               nullptr, nullptr);
            webkit_user_content_manager_add_script (manager, script);
            webkit_user_script_unref (script);
        }
        // The name after "::" must equal Protocol::HandlerName, or messages would never get to
        // OnMessage. Connecting before registering leaves no gap in which a message could be
        // missed.
        g_signal_connect (manager, "script-message-received::brxCall", G_CALLBACK (OnMessage), this);
        webkit_user_content_manager_register_script_message_handler (manager, Protocol::HandlerName);

        // Context and content manager are construct-only properties, so they have to be given at
        // creation. The new view's floating reference is taken over by the window when it is
        // added.
        view = WEBKIT_WEB_VIEW (g_object_new (WEBKIT_TYPE_WEB_VIEW, "web-context", Context (),
                                              "user-content-manager", manager, nullptr));
        ++liveViews;
        // Counts the view down when the object itself goes, not when its window does. The callback
        // uses static state alone, so it may run after this run has been destroyed.
        g_object_weak_ref (G_OBJECT (view), [] (gpointer, GObject*) { --liveViews; }, nullptr);
        g_signal_connect (view, "notify::title", G_CALLBACK (OnTitle), this);
        g_signal_connect (view, "load-failed", G_CALLBACK (OnLoadFailed), this);
        g_signal_connect (view, "web-process-terminated", G_CALLBACK (OnTerminated), this);
        window = gtk_window_new (GTK_WINDOW_TOPLEVEL);
        gtk_window_set_default_size (GTK_WINDOW (window), 640, 600);
        gtk_container_add (GTK_CONTAINER (window), GTK_WIDGET (view));
        gtk_widget_show_all (window);
    }

    ~PageRun ()
    {
        // The view may outlive its window (a script evaluation still holds it): nothing it
        // signals may reach this run any more.
        g_signal_handlers_disconnect_by_data (view, this);
        g_signal_handlers_disconnect_by_data (manager, this);
        gtk_widget_destroy (window);
        g_object_unref (manager);
        // Handles what is already pending without blocking, so references held by queued work can
        // be dropped before the test reads LiveViews.
        while (g_main_context_iteration (nullptr, FALSE)) {
        }
    }

    // Views not yet finalized, of all runs.
    static int LiveViews () { return liveViews; }

    // "PASS", "FAIL: ..." from the page, or why no result came within 10 s.
    std::string Run (const std::string& uri)
    {
        // The web process may have ended between construction and this call; Stop has then stored
        // a reason while there was no loop to quit.
        if (!failure.empty ())
            return failure;
        loop = g_main_loop_new (nullptr, FALSE);
        // The id is kept so that the timer can be removed when the page reports first; OnTimeout
        // clears it when the timer fires.
        timer = g_timeout_add_seconds (10, OnTimeout, this);
        webkit_web_view_load_uri (view, uri.c_str ());
        g_main_loop_run (loop);
        // Whatever ended the loop, the timer goes with this run.
        if (timer != 0)
            g_source_remove (timer);
        timer = 0;
        g_main_loop_unref (loop);
        // Stop and OnTitle test this pointer, so a signal arriving after the run does not quit a
        // freed loop.
        loop = nullptr;
        // A failure stored before any verdict wins, even if the page sets a PASS title afterwards.
        return failure.empty () ? result : failure;
    }

private:
    // One ephemeral context for the process: nothing is written under HOME.
    static WebKitWebContext* Context ()
    {
        static WebKitWebContext* context = webkit_web_context_new_ephemeral ();
        return context;
    }

    // Keeps the first outcome: if the page reported PASS and the web process then ends, the result
    // stays PASS. With no loop running it just stores the reason for Run to return.
    void Stop (const std::string& why)
    {
        if (failure.empty () && result.empty ())
            failure = why;
        if (loop != nullptr)
            g_main_loop_quit (loop);
    }

    // Handles one message from the page. A refused call gets its refusal script, an accepted one
    // goes to the answerer, whose reply is wrapped with the call's own data. With no reply the
    // script stays empty and nothing is evaluated.
    static void OnMessage (WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer data)
    {
        auto* self = static_cast<PageRun*> (data);
        JSCValue* value = webkit_javascript_result_get_js_value (message);
        // A body that is no string becomes null with length 0, so ReadPageMessage decides about it
        // like any other message.
        std::unique_ptr<char, decltype (&g_free)> body (
            jsc_value_is_string (value) ? jsc_value_to_string (value) : nullptr, g_free);
        Protocol::PageCall call;
        const bool handedOn =
            Protocol::ReadPageMessage (Protocol::HandlerName, body.get (), body ? strlen (body.get ()) : 0, call);
        // As the web view does: a refused call is answered without asking the add-on.
        std::string reply;
        std::string script;
        if (!handedOn)
            script = Protocol::RefusalScript (call);
        else if (self->answerer.Reply (call.command, reply))
            script = Protocol::ReplyScript (reply, call);
        if (!script.empty ())
            webkit_web_view_evaluate_javascript (self->view, script.c_str (), -1, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr);
    }

    // Titles that are no verdict are passed over, such as the one a page sets while loading.
    // "PASS" must match exactly, while "FAIL" may be followed by a reason: "FAIL: x" counts,
    // "PASSED" does not.
    static void OnTitle (WebKitWebView* view, GParamSpec*, gpointer data)
    {
        auto* self = static_cast<PageRun*> (data);
        const char* title = webkit_web_view_get_title (view);
        const std::string text = title != nullptr ? title : "";
        if (text == "PASS" || text.rfind ("FAIL", 0) == 0) {
            self->result = text;
            if (self->loop != nullptr)
                g_main_loop_quit (self->loop);
        }
    }

    // Returning FALSE leaves WebKit's default handling in place; the outcome is already stored by
    // then.
    static gboolean OnLoadFailed (WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data)
    {
        static_cast<PageRun*> (data)->Stop (std::string ("load failed: ") + uri + ": " + error->message);
        return FALSE;
    }

    static void OnTerminated (WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data)
    {
        static_cast<PageRun*> (data)->Stop ("the web process ended");
    }

    static gboolean OnTimeout (gpointer data)
    {
        auto* self = static_cast<PageRun*> (data);
        // The source removes itself by the return value below, so the id is cleared first; Run
        // would otherwise remove it a second time.
        self->timer = 0;
        self->Stop ("no result within 10 s");
        return G_SOURCE_REMOVE;
    }

    // Shared by all runs and never reset, so a view leaked by one case also shows up in the cases
    // after it.
    static inline int liveViews = 0;

    // Held by reference: the answerer has to outlive the run, since messages reach it until the
    // destructor disconnects them.
    PageAnswerer& answerer;
    WebKitUserContentManager* manager = nullptr;
    WebKitWebView* view = nullptr;
    GtkWidget* window = nullptr;
    GMainLoop* loop = nullptr;
    guint timer = 0;
    std::string result;
    std::string failure;
};

// A missing or empty file is replaced by a script that sets a FAIL title naming it, which OnTitle
// reads as a verdict.
std::string ScriptFile (const std::string& name)
{
    const std::string source = ReadText (std::string (ARDENO_SOURCE_DIR) + "/tests/pages/js/" + name);
    return source.empty () ? "document.title = 'FAIL: cannot read " + name + "';" : source;
}

// globalThis.LibraryDefaults: the text defaults of the bundle's tile and ridge objects,
// and their tile size in whole millimetres.
std::string LibraryDefaultsScript ()
{
    rapidjson::Document library;
    const std::string text = ReadText (std::string (ARDENO_BUNDLE_DIR) + "/Ardeno.lib");
    // The library may hold comments and trailing commas, which strict JSON refuses. If it cannot
    // be read or parsed, the result is an empty LibraryDefaults object.
    library.Parse<rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag> (text.c_str (), text.size ());
    std::string members;
    // Names go in unquoted and values as JavaScript source, so a name must be a valid property
    // name. When a name occurs twice, the later value wins in the page.
    auto add = [&] (const std::string& name, const std::string& value) {
        members += (members.empty () ? "" : ",") + name + ":" + value;
    };
    if (library.IsObject () && library.HasMember ("parts") && library["parts"].IsArray ()) {
        for (const auto& part : library["parts"].GetArray ()) {
            if (!part.IsObject () || !part.HasMember ("parameters") || !part["parameters"].IsArray ())
                continue;
            for (const auto& parameter : part["parameters"].GetArray ()) {
                // Parameters must be objects with a text name and a value; this is not checked as
                // it is for parts. Text values are quoted as literals. Of the numbers only tile_x
                // and tile_y are kept, in millimetres: 0.42 gives 420.5, cut to 420.
                const std::string name = parameter["name"].GetString ();
                const auto& value = parameter["value"];
                if (value.IsString ()) {
                    rapidjson::StringBuffer quoted;
                    rapidjson::Writer<rapidjson::StringBuffer> writer (quoted);
                    writer.String (value.GetString (), value.GetStringLength ());
                    add (name, quoted.GetString ());
                }
                else if ((name == "tile_x" || name == "tile_y") && value.IsNumber ())
                    add (name, std::to_string (static_cast<long> (value.GetDouble () * 1000.0 + 0.5)));
            }
        }
    }
    return "globalThis.LibraryDefaults = {" + members + "};";
}

// Needs an absolute path; a failed conversion gives "". A "?" in the path would be escaped too, so
// callers add the query to the finished address.
std::string FileUri (const std::string& path)
{
    std::unique_ptr<char, decltype (&g_free)> uri (g_filename_to_uri (path.c_str (), nullptr, nullptr), g_free);
    return uri ? uri.get () : "";
}

// Answers as the add-on gives them in the tiled-house session (layerInd as its tiling
// step sends it).
const char* const NewTiling =
    R"({"tileFamily":"","tileColorCode":"","foilCode":"","layerInd":2,"penInd":0,"snowProtectionCode":"",)"
    R"("isVistal":false,"surface":"","angle":45.0,"ridgeTypeCode":"","ridgeColor":"","isValley":false,)"
    R"("valleyColor":"","bondCode":"","autoAccessories":false,"tileWidth":0,"tileHeight":0,"mode":0})";
// Unlike NewTiling, this one has family, colours and tile size filled in and mode 1, so the page
// starts from existing choices.
const char* const PlacedTiles =
    R"({"tileFamily":"CLASSIC","tileColorCode":"RED","foilCode":"STANDARD","layerInd":2,"penInd":2,)"
    R"("snowProtectionCode":"","isVistal":false,"surface":"NATURAL","angle":45.0,"ridgeTypeCode":"ROUND",)"
    R"("ridgeColor":"RED","isValley":false,"valleyColor":"RED","bondCode":"HALF","autoAccessories":true,)"
    R"("tileWidth":300,"tileHeight":420,"mode":1})";
// The angle is 25 here, against 45 in the other two. Layer, foil, bond, valley and snow protection
// values come back unchanged in RefusedSent.
const char* const FlatClassic =
    R"({"tileFamily":"CLASSIC","tileColorCode":"RED","foilCode":"STANDARD","layerInd":-3,"penInd":2,)"
    R"("snowProtectionCode":"SGBAR","isVistal":false,"surface":"NATURAL","angle":25.0,"ridgeTypeCode":"ROUND",)"
    R"("ridgeColor":"RED","isValley":true,"valleyColor":"ZINC","bondCode":"HALF","autoAccessories":false,)"
    R"("tileWidth":300,"tileHeight":420,"mode":0})";
// Here "surface" is a number, while in the tile data above it is a text.
const char* const ClassicObject =
    R"({"tileFamily":"CLASSIC","tileColor":"RED","surface":29.6984848098,"accTypeInd":1,"accColor":1})";

// The commands the journeys send, exactly as the session's steps send them.
const char* const TilingSent =
    R"({"command":"dlg-tile-settings","familyCode":"CLASSIC","colorCode":"RED","ridgeTypeCode":"ROUND",)"
    R"("ridgeColor":"RED","isValley":false,"valleyColor":"RED","foilCode":"STANDARD","bondCode":"HALF",)"
    R"("autoAccessories":true,"layerInd":2,"tileWidth":300,"tileHeight":420,"snowProtectionCode":"",)"
    R"("isVistal":false,"surface":"NATURAL"})";
// Differs from TilingSent in colorCode and ridgeColor alone, both BLACK.
const char* const EditingSent =
    R"({"command":"dlg-tile-settings","familyCode":"CLASSIC","colorCode":"BLACK","ridgeTypeCode":"ROUND",)"
    R"("ridgeColor":"BLACK","isValley":false,"valleyColor":"RED","foilCode":"STANDARD","bondCode":"HALF",)"
    R"("autoAccessories":true,"layerInd":2,"tileWidth":300,"tileHeight":420,"snowProtectionCode":"",)"
    R"("isVistal":false,"surface":"NATURAL"})";
// Family, colour, tile size and isVistal differ from FlatClassic, which the page was given. The
// canned answer refuses the command, and the case expects close-dialog after it.
const char* const RefusedSent =
    R"({"command":"dlg-tile-settings","familyCode":"FLATLINE","colorCode":"ANTHRACITE","ridgeTypeCode":"ROUND",)"
    R"("ridgeColor":"RED","isValley":true,"valleyColor":"ZINC","foilCode":"STANDARD","bondCode":"HALF",)"
    R"("autoAccessories":false,"layerInd":-3,"tileWidth":270,"tileHeight":440,"snowProtectionCode":"SGBAR",)"
    R"("isVistal":true,"surface":"NATURAL"})";
const char* const SnowGuardSent =
    R"({"command":"dlg-acc-settings","accFunction":1,"accTypeInd":2,"accTypeCode":"SNOWGUARD","accColor":3,)"
    R"("accColorCode":"BLACK","accUnique":0,"accGraphical":1,"accPieces":1,"accByTiles":1,"accChessboard":0})";

// The case's list of sent commands ends with this one, so after the refusal the page must not send
// close-dialog by itself.
const char* const RunTooLongSent =
    R"({"command":"dlg-acc-settings","accFunction":1,"accTypeInd":2,"accTypeCode":"SNOWGUARD","accColor":1,)"
    R"("accColorCode":"RED","accUnique":0,"accGraphical":0,"accPieces":9999,"accByTiles":9999,"accChessboard":0})";

// Commands are compared as whole texts, so member order and spacing matter in these constants.
const char* const TileData = R"({"command":"get-tileInitData"})";
const char* const AccData = R"({"command":"get-accessoryInitData"})";
const char* const AccDeleteData = R"({"command":"get-accessoryInitDeleteData"})";
const char* const CloseDialog = R"({"command":"close-dialog"})";

// An item of the bundle's string lists, kept for the whole run; "" when it is missing.
const char* BundleText (short list, int item)
{
    // Holding the strings by pointer keeps their addresses fixed while the vector grows; short
    // strings stored directly would move and leave earlier results dangling.
    static std::vector<std::unique_ptr<std::string>> kept;
    host::ResourceStore resources;
    std::string error;
    kept.push_back (std::make_unique<std::string> ());
    if (resources.LoadFolder (std::string (ARDENO_BUNDLE_DIR) + "/Resources", error))
        resources.GetIndString (list, item, *kept.back ());
    return kept.back ()->c_str ();
}

// Items of the bundle's string list of page paths.
constexpr int TilePage = 1;
constexpr int PlacePage = 2;
constexpr int DeletePage = 3;

// For item 0 testPage names the page and must be set; otherwise it is null and item picks the
// path. A null query means that the path's own query is used.
struct PageCase {
    const char* name;
    // The bundle's page of that item of string list 120, or (0) a test page of the sources.
    int item;
    const char* testPage;
    // Another query than the page path's own, which comes as the add-on escapes it.
    const char* query;
    const char* script;
    std::vector<CannedAnswer> answers;
    // The command objects the page sends, in order (written compactly).
    std::vector<const char*> sent;
};

// A command object nested as deep as the pages' JSON may be, as the page writes it.
const char* DeepCommand ()
{
    // The object plus 63 arrays make 64 levels. The string is static so that the returned pointer
    // stays valid for the case table.
    static const std::string command = R"({"command":"deep","a":)" + std::string (63, '[') + std::string (63, ']') + "}";
    return command.c_str ();
}

const std::vector<PageCase>& Cases ()
{
    // Built once, at the first call, which also reads the bundle text for PlaceRunTooLong. The
    // TileData cases vary one thing, the answer to the first request: a failed status, an array
    // instead of an object, no answer, or JSON cut short. In each of them the page is expected to
    // send close-dialog next.
    static const std::vector<PageCase> cases = {
        {"Bridge", 0, "tests/pages/bridge.html", nullptr, "bridge-test.js",
         {{"get-version", ResponseStatus::Success,
           "{\"text\":\"quote \\\" backslash \\\\ slash / </script> line\\nfeed \\u2028 end\"}", ""},
          {"fail-busy", ResponseStatus::Failed, "", "Busy"}},
         {R"({"command":"get-version"})",
          R"({"command":"fail-busy","n":3,"f":true,"s":"x","list":[0,7,-1],"real":2.5})",
          R"({"command":"dlg-hide"})", CloseDialog, DeepCommand (), R"({"command":"get-version"})"}},
        {"Catalogue", 0, "tests/pages/catalogue.html", nullptr, "catalogue-test.js", {}, {}},
        {"NewTiling", TilePage, nullptr, nullptr, "tiles-new.js",
         {{"get-tileInitData", ResponseStatus::Success, NewTiling, ""},
          {"dlg-tile-settings", ResponseStatus::Success, "", ""}},
         {TileData, TilingSent}},
        {"EditedTiles", TilePage, nullptr, nullptr, "tiles-edit.js",
         {{"get-tileInitData", ResponseStatus::Success, PlacedTiles, ""},
          {"dlg-tile-settings", ResponseStatus::Success, "", ""}},
         {TileData, EditingSent}},
        {"PitchWarning", TilePage, nullptr, nullptr, "tiles-pitch.js",
         {{"get-tileInitData", ResponseStatus::Success, FlatClassic, ""},
          {"dlg-tile-settings", ResponseStatus::Failed, "", "Invalid command"}},
         {TileData, RefusedSent, CloseDialog}},
        {"TileDataFailed", TilePage, nullptr, nullptr, "page-failed.js",
         {{"get-tileInitData", ResponseStatus::Failed, "", ""}},
         {TileData, CloseDialog}},
        {"TileDataNoObject", TilePage, nullptr, nullptr, "page-failed.js",
         {{"get-tileInitData", ResponseStatus::Success, "[1]", ""}},
         {TileData, CloseDialog}},
        {"TileDataUnanswered", TilePage, nullptr, nullptr, "page-unanswered.js",
         {{"get-tileInitData", ResponseStatus::Success, nullptr, ""}},
         {TileData, CloseDialog}},
        {"TileDataNoJson", TilePage, nullptr, nullptr, "page-failed.js",
         {{"get-tileInitData", ResponseStatus::Success, "{\"tileFamily\":", ""}},
         {TileData, CloseDialog}},
        {"PlaceSnowGuard", PlacePage, nullptr, nullptr, "acc-place.js",
         {{"get-accessoryInitData", ResponseStatus::Success, ClassicObject, ""},
          {"dlg-acc-settings", ResponseStatus::Success, "", ""}},
         {AccData, SnowGuardSent}},
        {"PlaceRunTooLong", PlacePage, nullptr, nullptr, "acc-run-too-long.js",
         {{"get-accessoryInitData", ResponseStatus::Success, ClassicObject, ""},
          {"dlg-acc-settings", ResponseStatus::Failed, "", BundleText (137, 6)}},
         {AccData, RunTooLongSent}},
        {"DeleteTicked", DeletePage, nullptr, nullptr, "acc-delete.js",
         {{"get-accessoryInitDeleteData", ResponseStatus::Success,
           R"([{"tileFamily":"CLASSIC","index":0,"code":"SNOWGUARD","name":"","checked":false},)"
           R"({"tileFamily":"CLASSIC","index":1,"code":"X<b>\"\\","name":"","checked":false}])", ""},
          {"dlg-deleteList", ResponseStatus::Success, "", ""}},
         {AccDeleteData, R"({"command":"dlg-deleteList","items":[0]})"}},
        {"DeleteNothing", DeletePage, nullptr, nullptr, "acc-delete-empty.js",
         {{"get-accessoryInitDeleteData", ResponseStatus::Success, "[]", ""}},
         {AccDeleteData}},
        {"AccDeleteDataUnanswered", DeletePage, nullptr, nullptr, "page-unanswered.js",
         {{"get-accessoryInitDeleteData", ResponseStatus::Success, nullptr, ""}},
         {AccDeleteData, CloseDialog}},
        {"AccDataFailed", PlacePage, nullptr, nullptr, "page-failed.js",
         {{"get-accessoryInitData", ResponseStatus::Failed, "", ""}},
         {AccData, CloseDialog}},
        {"EscapedFamily", PlacePage, nullptr, "?mode=place", "acc-escape.js",
         {{"get-accessoryInitData", ResponseStatus::Success,
           R"({"tileFamily":"<i>Q\"\\</i>","tileColor":"RED","surface":1.0,"accTypeInd":1,"accColor":1})", ""}},
         {AccData}},
        {"NoMode", PlacePage, nullptr, "?mode%3Dother", "acc-no-mode.js", {}, {}},
    };
    return cases;
}

class PageScripts : public testing::TestWithParam<PageCase> {
protected:
    static void SetUpTestSuite ()
    {
        // Unlike gtk_init, this returns false without a display instead of ending the process, so
        // the suite fails with a message.
        ASSERT_TRUE (gtk_init_check (nullptr, nullptr)) << "no display";
    }
};

TEST_P (PageScripts, PassesInTheWebEngine)
{
    const PageCase& test = GetParam ();
    std::string uri;
    if (test.item == 0) {
        uri = FileUri (std::string (ARDENO_SOURCE_DIR) + "/" + test.testPage);
    } else {
        // Pages of the bundle are found through its string list, as item numbers and not as paths
        // in the table.
        host::ResourceStore resources;
        std::string error, pagePath;
        ASSERT_TRUE (resources.LoadFolder (std::string (ARDENO_BUNDLE_DIR) + "/Resources", error)) << error;
        ASSERT_TRUE (resources.GetIndString (120, test.item, pagePath));
        // Splits the path at the query: "/a.html?mode=place" gives "/a.html" and "?mode=place",
        // which the loop below turns into "?mode%3Dplace". The inserted text holds no "=", so the
        // search always moves on. Without a "?" the whole path is used and the query is empty.
        const size_t mark = pagePath.find ('?');
        std::string query = mark == std::string::npos ? "" : pagePath.substr (mark);
        // The add-on's address keeps "?" but escapes "=".
        for (size_t at = query.find ('='); at != std::string::npos; at = query.find ('=', at))
            query.replace (at, 1, "%3D");
        // A query of the case replaces the path's own and skips the escaping, so EscapedFamily
        // loads its page with a plain "=".
        uri = FileUri (std::string (ARDENO_BUNDLE_DIR) + pagePath.substr (0, mark)) + (test.query ? test.query : query);
    }

    CannedAnswerer answerer (test.answers);
    std::string result;
    {
        // The inner block destroys the run, and with it the window, before the view count is
        // checked. The case's own script comes last because it builds on the harness and the data
        // injected before it.
        PageRun run (answerer, {ScriptFile ("harness.js"), ScriptFile ("tile-types.js"), LibraryDefaultsScript (),
                                ScriptFile (test.script)});
        result = run.Run (uri);
    }
    EXPECT_EQ (result, "PASS");
    EXPECT_EQ (PageRun::LiveViews (), 0) << "a view outlived its window";
    // Copied into strings so that texts are compared, not pointers. A missing, extra or reordered
    // command fails the case.
    std::vector<std::string> expected (test.sent.begin (), test.sent.end ());
    EXPECT_EQ (answerer.commands, expected);
}

// The name becomes part of the test's name, so it must be unique in the table and hold nothing but
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Pages, PageScripts, testing::ValuesIn (Cases ()),
                          [] (const testing::TestParamInfo<PageCase>& info) { return std::string (info.param.name); });

} // namespace
