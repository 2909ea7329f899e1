/*
 * Checks the texts that pass between a page and the controller by comparing them with spelled-out
 * expectations. A message body is read into a call, becomes a request text, is read back as the
 * controller would, and its reply becomes a script that calls one of the page's callbacks. Pushes
 * take a shorter way, from a request record straight to a script, an address or a reload. The last
 * tests cover what these rest on: string escaping, ids and the JSON reader's limits. Many tests
 * loop over a table of cases, and where a refusal should be logged they catch the page log for
 * that case alone.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CadRequest.hpp"
#include "PageJson.hpp"
#include "PageLog.hpp"
#include "PageProtocol.hpp"
#include "WebUtils.hpp"

namespace {

using namespace vemrox;
namespace Protocol = vemrox::PageProtocol;

// Fixed, so that expected requests and replies can be written out in full; the tests that need a
// fresh id let RequestText or UUIDString make one.
const std::string I = "5F0C2B7E-0000-4000-8000-000000000001";

// Takes the page log's lines for the test's duration.
class LogCapture {
public:
    // SetPageLogSink hands back the sink it replaces and the destructor puts that one back, so a
    // capture inside another restores the outer one. The lambda holds this object's address: the
    // capture must stay where it was made.
    LogCapture () : previous (SetPageLogSink ([this] (const std::string& line) { lines.push_back (line); })) {}
    ~LogCapture () { SetPageLogSink (previous); }
    // Declared before `previous`, so it is constructed before the sink is set, and a line logged
    // right then finds a live vector.
    std::vector<std::string> lines;

private:
    PageLogSink previous;
};

// Reads a body that must be accepted. It uses EXPECT because ASSERT returns without a value and
// cannot stand in a function that gives one; after a failure the caller gets whatever the call
// holds.
Protocol::PageCall Read (const std::string& body)
{
    Protocol::PageCall call;
    EXPECT_TRUE (Protocol::ReadPageMessage (Protocol::HandlerName, body.data (), body.size (), call)) << body;
    return call;
}

TEST (PageProtocol, MessageBecomesRequestTextAndSuccessBecomesScript)
{
    const Protocol::PageCall call =
        Read (R"({"request":{"command":"get-units"},"onSuccess":"onUnits","onFailure":"onError"})");
    EXPECT_EQ (call.onSuccess, "onUnits");
    EXPECT_EQ (call.onFailure, "onError");
    const std::string request = Protocol::RequestText (Protocol::CommandKind, I, call.command);
    // The command travels as text inside text: its quotes are escaped once for `param`, and
    // ReadRequest takes that level off again, so `read.param` is the command as the page wrote it.
    EXPECT_EQ (request, R"({"request":"command", "id":")" + I + R"(", "param":"{\"command\":\"get-units\"}"})");

    Protocol::Request read;
    std::string errorReply;
    ASSERT_TRUE (Protocol::ReadRequest (request, read, errorReply));
    EXPECT_EQ (read.kind, "command");
    EXPECT_EQ (read.id, I);
    EXPECT_EQ (read.param, R"({"command":"get-units"})");

    const std::string response = "Ziegel rot \xC3\x84\xC3\x96\xC3\x9C \"\xE5\xB1\x8B\xE6\xA0\xB9\" \\ </script>\n\xE2\x80\xA8";
    const std::string reply = Protocol::CommandReply (read.id, ResponseStatus::Success, response, "");
    // The reply's own JSON escaping is undone before the script string is made, so the script has
    // one level of escapes: the line feed shows as \n, not as \\n. The `</` becomes `<\/` because
    // a raw `</script>` could end a script element.
    EXPECT_EQ (Protocol::ReplyScript (reply, call),
               "globalThis.onUnits(\"Ziegel rot \xC3\x84\xC3\x96\xC3\x9C \\\"\xE5\xB1\x8B\xE6\xA0\xB9\\\" \\\\ <\\/script>\\n\\u2028\");");
}

TEST (PageProtocol, RequestTextsUnderNewIdsDiffer)
{
    const Protocol::PageCall call = Read (R"({"request":{"command":"a/b"}})");
    // RequestText with the call alone makes its own 36-character id, so repeating it for the same
    // call gives another text.
    const std::string first = Protocol::RequestText (call);
    Protocol::Request read;
    std::string errorReply;
    ASSERT_TRUE (Protocol::ReadRequest (first, read, errorReply));
    EXPECT_EQ (read.param, R"({"command":"a/b"})");
    EXPECT_EQ (read.id.size (), 36u);
    EXPECT_NE (first, Protocol::RequestText (call));
}

TEST (PageProtocol, IgnoredMessagesLeaveTheirLogLine)
{
    struct Case {
        const char* what;
        const char* handler;
        const char* body; // null: not a text
        const char* logged; // start of the log line, null: none
    };
    // The body's limit of 65 levels is one for the message object and 64 for the command in it. A
    // message for another handler is passed over without a log line; the other cases leave one.
    const Case cases[] = {
        {"another handler", "other", R"({"request":{"command":"x"}})", nullptr},
        {"no request", "brxCall", "{}", "Got an error: "},
        {"request not an object", "brxCall", R"({"request":"x"})", "Got an error: "},
        {"body not a text", "brxCall", nullptr, "Error parsing JSON: "},
        {"body not JSON", "brxCall", "{", "Error parsing JSON: "},
        {"body an array", "brxCall", "[]", "Error parsing JSON: "},
        {"body nested too deep", "brxCall", R"({"request":{"a":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}})",
         "Error parsing JSON: Arrays and objects nested deeper than 65"},
    };
    for (const Case& c : cases) {
        // A capture of its own for the case, so the line count below is not mixed with lines of
        // earlier cases.
        LogCapture log;
        Protocol::PageCall call;
        const std::string body = c.body != nullptr ? c.body : "";
        // A null pointer with size 0 is how a caller says that the body was no text.
        EXPECT_FALSE (Protocol::ReadPageMessage (c.handler, c.body != nullptr ? body.data () : nullptr, body.size (), call)) << c.what;
        if (c.logged == nullptr) {
            EXPECT_TRUE (log.lines.empty ()) << c.what;
        } else {
            ASSERT_EQ (log.lines.size (), 1u) << c.what;
            // rfind from position 0 can match only there, so this is a prefix test; what follows
            // the prefix is left open.
            EXPECT_EQ (log.lines[0].rfind (c.logged, 0), 0u) << c.what << ": " << log.lines[0];
        }
    }
}

// A command object nested `depth` levels: the object, then arrays.
std::string NestedCommand (size_t depth)
{
    // A depth of 3 gives `{"command":"x","a":[[]]}`: the object and two arrays. The depth must be
    // at least 1, since `depth - 1` is unsigned and would wrap to a huge count at 0.
    return R"({"command":"x","a":)" + std::string (depth - 1, '[') + std::string (depth - 1, ']') + "}";
}

// The documented limit holds for the command itself, whatever wraps it on its way; a
// command beyond it is answered with the controller's parse error, not dropped.
TEST (PageProtocol, CommandsUpToTheDepthLimitPassAndDeeperOnesAreAnswered)
{
    struct Case {
        const char* what;
        std::string body;
        bool handedOn;
        std::string answer;    // the script that answers a refused message
    };
    // Starts with a comma and ends with the message's closing brace, so it completes a text that
    // stops after the command.
    const std::string callbacks = R"(,"onSuccess":"ok","onFailure":"app.fail"})";
    const std::string refused = "globalThis.app.fail(\"Command parse error\");";
    const Case cases[] = {
        {"the command at the limit", R"({"request":)" + NestedCommand (PageJsonMaxDepth) + callbacks, true, ""},
        {"one level beyond", R"({"request":)" + NestedCommand (PageJsonMaxDepth + 1) + callbacks, false, refused},
        {"far beyond", R"({"request":)" + NestedCommand (200000) + callbacks, false, refused},
        {"callbacks before the command", R"({"onFailure":"app.fail","request":)" + NestedCommand (PageJsonMaxDepth + 1) + "}",
         false, refused},
        {"a low surrogate without its high half in the command", R"({"request":{"command":"\udc00"})" + callbacks, false, refused},
        {"beyond, without a failure callback", R"({"request":)" + NestedCommand (PageJsonMaxDepth + 1) + R"(,"onSuccess":"ok"})",
         false, ""},
        {"beyond, a callback that is no name", R"({"request":)" + NestedCommand (PageJsonMaxDepth + 1) + R"(,"onFailure":"a;b"})",
         false, ""},
        {"deep, but no command object", R"({"request":"x","deep":)" + NestedCommand (PageJsonMaxDepth + 1) + callbacks, false, ""},
        {"deep and not JSON", R"({"request":)" + NestedCommand (PageJsonMaxDepth + 1) + callbacks + "]", false, ""},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Protocol::PageCall call;
        EXPECT_EQ (Protocol::ReadPageMessage (Protocol::HandlerName, c.body.data (), c.body.size (), call), c.handedOn) << c.what;
        // RefusalScript works from the call alone, so ReadPageMessage must have left there what
        // the answer needs, even though it returned false. For an accepted message the script is
        // empty.
        EXPECT_EQ (Protocol::RefusalScript (call), c.answer) << c.what;
        if (!c.handedOn) {
            // A refused command cannot be taken from the call by mistake. Refused cases end here,
            // without a trip to the controller.
            EXPECT_TRUE (call.command.empty ()) << c.what;
            continue;
        }
        // On to the controller, which reads the command at the same limit.
        Protocol::Request request;
        std::string errorReply;
        ASSERT_TRUE (Protocol::ReadRequest (Protocol::RequestText (call), request, errorReply)) << c.what;
        rapidjson::Document command;
        EXPECT_TRUE (Protocol::ReadCommand (request, command, errorReply)) << c.what << ": " << errorReply;
        EXPECT_TRUE (log.lines.empty ()) << c.what;
    }
}

TEST (PageProtocol, CommandObjectKeepsEveryDigit)
{
    // The command is compared character by character. Had the numbers gone through a double and
    // been printed again, 1e-12 or the long angle could come out spelled otherwise.
    EXPECT_EQ (Read (R"({"request":{"command":"x","angle":0.055555555555555,"n":-7,"e":1e-12}})").command,
               R"({"command":"x","angle":0.055555555555555,"n":-7,"e":1e-12})");
}

TEST (PageProtocol, NonTextCallbacksCountAsAbsent)
{
    // A callback of the wrong type does not refuse the message: the command goes through, and an
    // empty name later gives an empty script.
    const Protocol::PageCall call = Read (R"({"request":{"command":"x"},"onSuccess":7,"onFailure":null})");
    EXPECT_EQ (call.command, R"({"command":"x"})");
    EXPECT_EQ (call.onSuccess, "");
    EXPECT_EQ (call.onFailure, "");
}

TEST (PageProtocol, OnlyIdentifierPathsAreCalled)
{
    struct Case {
        const char* what;
        std::string name;
        bool called;
    };
    // Accepted names are dotted ASCII identifiers of at most 128 characters. The name goes into
    // the script unquoted, so `alert(1);x` would otherwise run as a statement.
    const Case cases[] = {
        {"dotted path", "app.onInit", true},
        {"dollar and underscore", "$_x.y9", true},
        {"longest", std::string (128, 'a'), true},
        {"statement injected", "alert(1);x", false},
        {"starts with a digit", "1abc", false},
        {"double dot", "a..b", false},
        {"ends with a dot", "a.", false},
        {"starts with a dot", ".a", false},
        {"blank", "a b", false},
        {"non-ASCII letter", "\xC3\xA4", false},
        {"one too long", std::string (129, 'a'), false},
        {"quote and line separator", "a\"\xE2\x80\xA8", false},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const std::string script = Protocol::CallScript (c.name, "x");
        // IsCallbackName and CallScript are held to the same answer, so a name that passes the
        // check is not refused later when the script is made.
        EXPECT_EQ (WebUtils::IsCallbackName (c.name), c.called) << c.what;
        if (c.called) {
            EXPECT_EQ (script, "globalThis." + c.name + "(\"x\");") << c.what;
            EXPECT_TRUE (log.lines.empty ()) << c.what;
        } else {
            EXPECT_EQ (script, "") << c.what;
            ASSERT_EQ (log.lines.size (), 1u) << c.what;
            EXPECT_EQ (log.lines[0].rfind ("Refused callback name: \"", 0), 0u) << c.what;
        }
    }
    LogCapture log;
    Protocol::CallScript ("a\"\xE2\x80\xA8", "x");
    EXPECT_EQ (log.lines.at (0), "Refused callback name: \"a\\\"\\u2028\"");
    // An empty name is what an absent callback leaves in the call.
    EXPECT_EQ (Protocol::CallScript ("", "x"), "");
}

TEST (PageProtocol, RepliesBecomeScriptsByStatus)
{
    Protocol::PageCall call;
    call.onSuccess = "ok";
    call.onFailure = "fail";
    Protocol::PageCall successOnly;
    successOnly.onSuccess = "ok";
    struct Case {
        const char* what;
        std::string reply;
        // A reference: both calls are declared above the table and outlive it.
        const Protocol::PageCall& call;
        std::string script;
    };
    // Success calls onSuccess with the response, while Warning and InProgress call nothing. The
    // other replies count as failures: a missing or empty status, the unknown value 9, an empty
    // reply and `[1]`, the last two with a text of their own. When the wanted callback is missing
    // there is no script; the other callback does not step in.
    const Case cases[] = {
        {"success", Protocol::CommandReply (I, ResponseStatus::Success, R"({"a":"b/c"})", "e"), call,
         R"(globalThis.ok("{\"a\":\"b\/c\"}");)"},
        {"failure", Protocol::CommandReply (I, ResponseStatus::Failed, "r", "Unknown command"), call,
         R"(globalThis.fail("Unknown command");)"},
        {"error reply", Protocol::ErrorReply ("", "Request parse error"), call, R"(globalThis.fail("Request parse error");)"},
        {"no status", R"({"errorMessage":"why"})", call, R"(globalThis.fail("why");)"},
        {"empty status, no message", R"({"status":""})", call, R"(globalThis.fail("");)"},
        {"warning", Protocol::CommandReply (I, ResponseStatus::Warning, "r", "e"), call, ""},
        {"in progress", Protocol::CommandReply (I, ResponseStatus::InProgress, "r", "e"), call, ""},
        {"unknown status value", Protocol::CommandReply (I, static_cast<ResponseStatus> (9), "r", "e"), call,
         R"(globalThis.fail("e");)"},
        {"empty reply", "", call, R"(globalThis.fail("Result is empty");)"},
        {"reply not an object", "[1]", call, R"(globalThis.fail("Result is empty");)"},
        {"failure without onFailure", Protocol::CommandReply (I, ResponseStatus::Failed, "r", "e"), successOnly, ""},
        {"non-text response", R"({"status":"Success","response":{"a":1}})", call, R"(globalThis.ok("");)"},
    };
    for (const Case& c : cases) {
        // Keeps lines logged on the way out of the previous sink; they are not checked here.
        LogCapture log;
        EXPECT_EQ (Protocol::ReplyScript (c.reply, c.call), c.script) << c.what;
    }
}

TEST (PageProtocol, ControllerReadsRequestsOrGivesTheErrorReply)
{
    struct Case {
        const char* what;
        std::string text;
        std::string errorReply; // empty: read
        std::string kind;
    };
    // Text that is not exactly one JSON value gives "Request parse error"; JSON of the wrong shape
    // gives "The command is not valid." Both replies have an empty id, even where the request had
    // "x". A missing id alone is accepted, as the connect case shows.
    const Case cases[] = {
        {"garbage", "garbage", R"({"id":"","status":"Failed","errorMessage":"Request parse error"})", ""},
        {"not one object", R"({"request":"command","param":"{}"} {})",
         R"({"id":"","status":"Failed","errorMessage":"Request parse error"})", ""},
        {"an array", "[]", R"({"id":"","status":"Failed","errorMessage":"The command is not valid."})", ""},
        {"no param", R"({"request":"command","id":"x"})",
         R"({"id":"","status":"Failed","errorMessage":"The command is not valid."})", ""},
        {"param not a text", R"({"request":"command","id":"x","param":{}})",
         R"({"id":"","status":"Failed","errorMessage":"The command is not valid."})", ""},
        {"connect without id", R"({"request":"connect","param":""})", "", "connect"},
        {"close", R"({"request":"close", "id":"x", "param":""})", "", "close"},
    };
    for (const Case& c : cases) {
        Protocol::Request request;
        std::string errorReply;
        // The case's empty errorReply doubles as the expected result: true exactly when no reply
        // is due.
        EXPECT_EQ (Protocol::ReadRequest (c.text, request, errorReply), c.errorReply.empty ()) << c.what;
        EXPECT_EQ (errorReply, c.errorReply) << c.what;
        // After a refusal the kind must still be empty, so a caller cannot act on half a request.
        EXPECT_EQ (request.kind, c.kind) << c.what;
    }
}

TEST (PageProtocol, CommandThatIsNotJsonGetsAnErrorUnderItsId)
{
    Protocol::Request request;
    std::string errorReply;
    // The request itself is good JSON and only its `param` is cut short, so ReadRequest succeeds.
    // The id is known by then and ReadCommand can answer under it, unlike the refusals of
    // ReadRequest.
    ASSERT_TRUE (Protocol::ReadRequest (Protocol::RequestText ("command", I, "{\"a\":"), request, errorReply));
    rapidjson::Document command;
    EXPECT_FALSE (Protocol::ReadCommand (request, command, errorReply));
    EXPECT_EQ (errorReply, R"({"id":")" + I + R"(","status":"Failed","errorMessage":"Command parse error"})");
}

TEST (PageProtocol, RepliesHaveTheirMembersInOrder)
{
    // Whole texts are compared, so a member moved or added fails the test. ErrorReply leaves out
    // `progress` and `response`.
    EXPECT_EQ (Protocol::CommandReply (I, ResponseStatus::Success, "{}", ""),
               R"({"id":")" + I + R"(","status":"Success","progress":100,"response":"{}","errorMessage":""})");
    EXPECT_EQ (Protocol::ErrorReply (I, "Fatal error"), R"({"id":")" + I + R"(","status":"Failed","errorMessage":"Fatal error"})");
    // A response that is no UTF-8 goes out repaired, so the reply stays JSON.
    EXPECT_EQ (Protocol::CommandReply ("", ResponseStatus::Success, "\xC3(", ""),
               "{\"id\":\"\",\"status\":\"Success\",\"progress\":100,\"response\":\"\xEF\xBF\xBD(\",\"errorMessage\":\"\"}");
}

TEST (PageProtocol, PushesCallThePageWithOneEscapedObject)
{
    LogCapture log;
    // The object is put into the call as a script literal and not as a quoted string, so its own
    // quotes stay. The `</` is rewritten to `<\/`, which means the same inside a JSON string, so
    // the page gets an unchanged value.
    const CadRequest push (CadRequestTarget::Page, CadRequestType::NewAttributes,
                           "{\"layers\":[{\"index\":1,\"name\":\"\xE5\xB1\x8B\xE6\xA0\xB9 </x>\"}]}");
    Protocol::PushAction action = Protocol::ToPushAction (push);
    EXPECT_EQ (action.kind, Protocol::PushAction::Kind::Evaluate);
    EXPECT_EQ (action.text, "globalThis.newAttributesFunction({\"layers\":[{\"index\":1,\"name\":\"\xE5\xB1\x8B\xE6\xA0\xB9 <\\/x>\"}]})");

    // The line feed at the end is missing from the script because the request record drops line
    // feeds; the separator within the string is escaped.
    action = Protocol::ToPushAction (CadRequest (CadRequestTarget::Page, CadRequestType::SetUnit, "{\"s\":\"a\xE2\x80\xA9\"}\n"));
    EXPECT_EQ (action.text, "globalThis.setUnitFunction({\"s\":\"a\\u2029\"})");

    // Deletions, like every attribute push, hand the page a list.
    action = Protocol::ToPushAction (CadRequest (CadRequestTarget::Page, CadRequestType::DeleteAttributes,
                                                 "[{\"typeID\":0,\"guid\":\"</g>\"}]"));
    EXPECT_EQ (action.kind, Protocol::PushAction::Kind::Evaluate);
    EXPECT_EQ (action.text, "globalThis.deleteAttributesFunction([{\"typeID\":0,\"guid\":\"<\\/g>\"}])");
    EXPECT_TRUE (log.lines.empty ());
}

TEST (PageProtocol, PushesThatAreRefusedOrUnhandled)
{
    struct Case {
        const char* what;
        CadRequestTarget target;
        // A plain number, cast below, so that the table can hold types the enum does not have.
        Int32 type;
        const char* object;
        const char* logged; // null: silent
    };
    // The object goes into the script unquoted, so it must be one JSON object or array to its very
    // end: `{});alert(1` would close the call and go on as script. Types are judged per target:
    // type 1 is handled for a page but not for a window.
    const Case cases[] = {
        {"unknown page type", CadRequestTarget::Page, 9, "{}", "Unhandled message type: 9"},
        {"a number", CadRequestTarget::Page, 3, "1", "Push refused, the object is not one JSON object or array: "},
        {"an array and more", CadRequestTarget::Page, 4, "[1]]", "Push refused, the object is not one JSON object or array: "},
        {"two objects", CadRequestTarget::Page, 3, "{} {}", "Push refused, the object is not one JSON object or array: "},
        {"script after the object", CadRequestTarget::Page, 3, "{});alert(1", "Push refused, the object is not one JSON object or array: "},
        {"empty", CadRequestTarget::Page, 1, "", "Push refused, the object is not one JSON object or array: "},
        {"load without url", CadRequestTarget::Window, 10, "{}", "Push refused, the object has no \"url\" text"},
        {"unknown window type", CadRequestTarget::Window, 1, "{}", "Unhandled message type: 1"},
        {"unknown target", static_cast<CadRequestTarget> (5), 1, "{}", nullptr},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const Protocol::PushAction action =
            Protocol::ToPushAction (CadRequest (c.target, static_cast<CadRequestType> (c.type), c.object));
        EXPECT_EQ (action.kind, Protocol::PushAction::Kind::None) << c.what;
        // An unknown target is passed over without a log line, unlike an unknown type.
        if (c.logged == nullptr) {
            EXPECT_TRUE (log.lines.empty ()) << c.what;
        } else {
            ASSERT_EQ (log.lines.size (), 1u) << c.what;
            EXPECT_EQ (log.lines[0].rfind (c.logged, 0), 0u) << c.what << ": " << log.lines[0];
        }
    }
}

TEST (PageProtocol, WindowPushesLoadTheAddressOrReload)
{
    // Holds quotes, slashes, a backslash and a line separator, which escaping changes. UrlObject
    // escapes them and ToPushAction reads the object back, so the action has the address
    // unescaped: it is to be loaded, not run as script.
    const std::string url = "https://example.com/a?q=\"x\\y\"</script>\xE2\x80\xA8";
    const std::string object = Protocol::UrlObject (url);
    EXPECT_EQ (object, "{\"url\": \"https:\\/\\/example.com\\/a?q=\\\"x\\\\y\\\"<\\/script>\\u2028\"}");
    Protocol::PushAction action = Protocol::ToPushAction (CadRequest (CadRequestTarget::Window, CadRequestType::LoadUrl, object));
    EXPECT_EQ (action.kind, Protocol::PushAction::Kind::LoadUrl);
    EXPECT_EQ (action.text, url);
    // A reload needs no object, so the record is made without one.
    action = Protocol::ToPushAction (CadRequest (CadRequestTarget::Window, CadRequestType::Reload));
    EXPECT_EQ (action.kind, Protocol::PushAction::Kind::Reload);
}

TEST (WebUtils, ToJSONStringEscapes)
{
    struct Case {
        const char* what;
        std::string text;
        std::string escaped;
    };
    // Ill-formed bytes become U+FFFD. A cut-off but valid start counts once, so \xE5\xB1 at the
    // end gives one; bytes that begin nothing valid count singly, so the three-byte surrogate
    // gives three. In the cut sequence the bracket is kept, since swallowing the next byte could
    // eat a quote. The explicit length 3 keeps the leading zero byte, at which a plain literal
    // would end.
    const Case cases[] = {
        {"the eight", "\\\"/\n\b\f\r\t", R"(\\\"\/\n\b\f\r\t)"},
        {"backslash before a quote", "\\\"", R"(\\\")"},
        {"other controls", std::string ("\x00\x01\x1f", 3), R"(\u0000\u0001\u001f)"},
        {"line separators", "\xE2\x80\xA8\xE2\x80\xA9", R"(\u2028\u2029)"},
        {"others pass", "a\x7f\xC3\xA4\xE5\xB1\x8B\xF0\x9F\x8F\xA0", "a\x7f\xC3\xA4\xE5\xB1\x8B\xF0\x9F\x8F\xA0"},
        {"cut sequence keeps the next byte", "\xC3(", "\xEF\xBF\xBD("},
        {"overlong", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"truncated at the end", "a\xE5\xB1", "a\xEF\xBF\xBD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ (WebUtils::ToJSONString (c.text), c.escaped) << c.what;
}

TEST (WebUtils, UUIDStringIsUpperCaseHex)
{
    const std::string id = WebUtils::UUIDString ();
    ASSERT_EQ (id.size (), 36u);
    for (size_t i = 0; i < id.size (); ++i) {
        // The dashes cut the 36 characters into groups of 8, 4, 4, 4 and 12.
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ (id[i], '-') << id;
        else
            EXPECT_TRUE ((id[i] >= '0' && id[i] <= '9') || (id[i] >= 'A' && id[i] <= 'F')) << id;
    }
    EXPECT_NE (id, WebUtils::UUIDString ());
}

TEST (PageJson, NestingLimitAndEncoding)
{
    struct Case {
        const char* what;
        std::string text;
        bool read;
    };
    // 64 levels is the reader's limit when the caller gives none. A number too large for a double
    // is refused, but one too small, such as 1e-400, is read. In the fraction case the zeros after
    // the point lower the value without bringing it back into range. The text `[1]` plus a zero
    // byte checks that reading goes by length and does not stop at the zero.
    const Case cases[] = {
        {"64 levels", std::string (64, '[') + std::string (64, ']'), true},
        {"65 levels", std::string (65, '[') + std::string (65, ']'), false},
        {"a million open brackets", std::string (1000000, '['), false},
        {"a million open objects", [] { std::string s; for (int i = 0; i < 300000; ++i) s += "{\"a\":"; return s; }(), false},
        {"ill-formed UTF-8", "[\"\xC3(\"]", false},
        {"escaped low surrogate alone", R"(["\udc00"])", false},
        {"escaped pair", R"(["\ud83c\udfe0"])", true},
        {"zero byte inside", std::string ("[1]\0", 4), false},
        {"trailing blank", "{} ", true},
        {"largest double", "[1.7976931348623157e308]", true},
        {"a number beyond a double", "[1e309]", false},
        {"beyond a double by its fraction's exponent", "[0.00000000000000000000000000000000013e0350]", false},
        {"smallest subnormal and below", "[5e-324, 1e-400]", true},
    };
    for (const Case& c : cases) {
        rapidjson::Document doc;
        std::string error;
        EXPECT_EQ (ReadPageJson (c.text, doc, error), c.read) << c.what << ": " << error;
        // A reason must be there on a refusal and absent on success, so the error text agrees with
        // the result.
        EXPECT_EQ (error.empty (), c.read) << c.what;
    }
}

} // namespace
