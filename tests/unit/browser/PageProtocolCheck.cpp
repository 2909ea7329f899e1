/*
 * Runs one byte string through the page protocol in five roles: text to escape, page message,
 * request, reply and pushed object. Each check returns an empty string when the rules hold, or a
 * text naming the first one broken, and CheckPageProtocol stops at the first such text. A refused
 * input must be refused in the expected form; an accepted one is followed further, and what comes
 * out is compared with what went in. Scripts are not run but taken apart and decoded by
 * UnescapeScriptString, which accepts only a narrow set of escapes.
 */
#include "PageProtocolCheck.hpp"

#include <cmath>
#include <vector>

#include <rapidjson/document.h>

#include "CadRequest.hpp"
#include "PageJson.hpp"
#include "PageLog.hpp"
#include "PageProtocol.hpp"
#include "WebUtils.hpp"
#include "utils/Utf8Repair.hpp"

namespace pagecheck {

namespace {

using namespace vemrox;

// CheckWholePath sends this id out in the request text and expects it back unchanged from
// ReadRequest.
const char* const Id = "5F0C2B7E-0000-4000-8000-000000000001";

// Numbers pass through a writer and a reader, which may differ in the last bit.
bool SameJson (const rapidjson::Value& a, const rapidjson::Value& b)
{
    // Numbers are compared before the types and as doubles, so 1 and 1.0 count as the same value.
    if (a.IsNumber () && b.IsNumber ()) {
        const double x = a.GetDouble ();
        const double y = b.GetDouble ();
        // The tolerance is relative: near 1000 a difference of about 1e-11 still passes. The exact
        // test comes first and also settles two zeros.
        return x == y || std::fabs (x - y) <= 1e-14 * std::fmax (std::fabs (x), std::fabs (y));
    }
    // RapidJSON gives true and false types of their own, so differing booleans already fail here.
    if (a.GetType () != b.GetType ())
        return false;
    if (a.IsObject ()) {
        // Equal counts let the loop below advance both iterators while testing only one of them
        // against its end.
        if (a.MemberCount () != b.MemberCount ())
            return false;
        // Members are compared pairwise by position, so the same members in another order count as
        // a difference.
        for (auto m = a.MemberBegin (), n = b.MemberBegin (); m != a.MemberEnd (); ++m, ++n)
            if (m->name != n->name || !SameJson (m->value, n->value))
                return false;
        return true;
    }
    if (a.IsArray ()) {
        if (a.Size () != b.Size ())
            return false;
        for (rapidjson::SizeType i = 0; i < a.Size (); ++i)
            if (!SameJson (a[i], b[i]))
                return false;
        return true;
    }
    return a == b;
}

std::string Text (const rapidjson::Value& v)
{
    // The length is passed along because a JSON string may hold a NUL character, where a plain C
    // string would end early.
    return std::string (v.GetString (), v.GetStringLength ());
}

// The reply must be one JSON object with exactly these members in this order.
std::string CheckReply (const std::string& reply, const std::vector<const char*>& names)
{
    rapidjson::Document doc;
    std::string error;
    if (!ReadPageJson (reply, doc, error))
        return "reply is not JSON (" + error + "): " + reply;
    // The count must match before the loop, which indexes names by member position and would
    // otherwise run past its end.
    if (!doc.IsObject () || doc.MemberCount () != names.size ())
        return "reply has other members: " + reply;
    size_t i = 0;
    for (auto m = doc.MemberBegin (); m != doc.MemberEnd (); ++m, ++i)
        if (Text (m->name) != names[i])
            return "reply member " + std::to_string (i) + " is not " + names[i] + ": " + reply;
    return std::string ();
}

// The script must be globalThis.NAME("ARG"); giving back `argument` once decoded.
std::string CheckScript (const std::string& script, const std::string& name, const std::string& argument)
{
    const std::string head = "globalThis." + name + "(\"";
    const std::string tail = "\");";
    // The length is tested first: without it the subtraction of the tail's size could wrap, and
    // head and tail could overlap in a short script.
    if (script.size () < head.size () + tail.size () || script.compare (0, head.size (), head) != 0 ||
        script.compare (script.size () - tail.size (), tail.size (), tail) != 0)
        return "script is not a call of " + name + ": " + script;
    if (!WebUtils::IsCallbackName (name))
        return "script calls a refused name: " + script;
    std::string decoded;
    std::string why;
    // Only the part between the quotes is decoded: globalThis.onOk("a\nb"); hands over a\nb with
    // its backslash still in place.
    if (!UnescapeScriptString (script.substr (head.size (), script.size () - head.size () - tail.size ()), decoded, why))
        return "script argument " + why + ": " + script;
    // The comparison is with the repaired text, because malformed UTF-8 in the argument is
    // expected to come out repaired and not byte for byte.
    if (decoded != utf8::Repaired (argument))
        return "script argument does not decode to the text: " + script;
    return std::string ();
}

// A name the page gave: the script calls it, or nothing when it is not a callback name.
std::string CheckCall (const std::string& script, const std::string& name, const std::string& argument)
{
    // A missing or refused name must lead to an empty script, so any text at all is reported here.
    if (name.empty () || !WebUtils::IsCallbackName (name))
        return script.empty () ? std::string () : "script for a refused or missing name: " + script;
    return CheckScript (script, name, argument);
}

// Takes the same text out by two routes, as a script string literal and as the JSON object with
// the url member, and expects the repaired input back from both.
std::string CheckEscaping (const std::string& input)
{
    std::string decoded;
    std::string why;
    const std::string escaped = WebUtils::ToJSONString (input);
    if (!UnescapeScriptString (escaped, decoded, why))
        return "escaped text " + why;
    if (decoded != utf8::Repaired (input))
        return "escaped text does not decode to the text";
    rapidjson::Document url;
    std::string error;
    // The order of the tests matters: HasMember has to come before url["url"], since RapidJSON's
    // operator[] asserts on a missing member.
    if (!ReadPageJson (PageProtocol::UrlObject (input), url, error) || !url.IsObject () || !url.HasMember ("url") ||
        !url["url"].IsString () || Text (url["url"]) != utf8::Repaired (input))
        return "url object does not give back the address";
    return std::string ();
}

// Follows a message the whole way round: page body, command, request text, command again, reply,
// and finally the script that calls the page back.
std::string CheckWholePath (const std::string& input)
{
    PageProtocol::PageCall call;
    if (!PageProtocol::ReadPageMessage (PageProtocol::HandlerName, input.data (), input.size (), call)) {
        // A refused message hears of it through its failure callback only.
        const std::string refusal = PageProtocol::RefusalScript (call);
        // An empty refusal is accepted; a script is accepted only if it calls onFailure with the
        // parse error.
        if (!refusal.empty () && refusal != PageProtocol::CallScript (call.onFailure, PageProtocol::CommandParseError))
            return "a refused message is answered otherwise: " + refusal;
        return std::string ();
    }
    rapidjson::Document body;
    std::string error;
    // The message may nest one level more than the command it carries.
    if (!ReadPageJson (input.data (), input.size (), body, error, PageJsonMaxDepth + 1) || !body.IsObject () ||
        !body.HasMember ("request"))
        return "a message was read from a body without a request object";
    const std::string requestText = PageProtocol::RequestText (PageProtocol::CommandKind, Id, call.command);
    PageProtocol::Request request;
    std::string errorReply;
    if (!PageProtocol::ReadRequest (requestText, request, errorReply))
        return "request text unreadable: " + requestText;
    if (request.kind != PageProtocol::CommandKind || request.id != Id || request.param != call.command)
        return "request text read back otherwise: " + requestText;
    rapidjson::Document command;
    if (!PageProtocol::ReadCommand (request, command, errorReply))
        return "command unreadable: " + request.param;
    // The parsed values are compared and not their texts, so spacing or the way a number is
    // written may change on the way.
    if (!SameJson (command, body["request"]))
        return "command differs from the page's request object: " + request.param;

    // The command answers with its own object as response and the page's body as error.
    const bool success = !input.empty () && (static_cast<unsigned char> (input[0]) & 1) != 0;
    // The lowest bit of the first input byte picks the outcome, which keeps a run repeatable. "{"
    // is 0x7B, odd, and gives a success; the same message behind a space, 0x20, gives a failure.
    const std::string reply = PageProtocol::CommandReply (Id, success ? ResponseStatus::Success : ResponseStatus::Failed,
                                                          call.command, input);
    const std::string replyError = CheckReply (reply, {"id", "status", "progress", "response", "errorMessage"});
    if (!replyError.empty ())
        return replyError;
    const std::string script = PageProtocol::ReplyScript (reply, call);
    // The script's argument depends on the outcome: the command text goes to onSuccess, while the
    // whole input, passed above as the error message, goes to onFailure.
    return success ? CheckCall (script, call.onSuccess, call.command) : CheckCall (script, call.onFailure, input);
}

// Takes the input as request text. Wherever reading stops, the caller must still get a well-formed
// reply: three members for an error, five for a command that was read.
std::string CheckAsRequest (const std::string& input)
{
    PageProtocol::Request request;
    std::string errorReply;
    if (!PageProtocol::ReadRequest (input, request, errorReply)) {
        const std::string replyError = CheckReply (errorReply, {"id", "status", "errorMessage"});
        if (!replyError.empty ())
            return replyError;
        // When the request itself cannot be read there is no id to answer to, so the error reply
        // must carry an empty one.
        const std::string start = "{\"id\":\"\",\"status\":\"Failed\",";
        return errorReply.compare (0, start.size (), start) == 0 ? std::string () : "error reply with an id: " + errorReply;
    }
    rapidjson::Document command;
    if (!PageProtocol::ReadCommand (request, command, errorReply))
        return CheckReply (errorReply, {"id", "status", "errorMessage"});
    return CheckReply (PageProtocol::CommandReply (request.id, ResponseStatus::Success, request.param, input),
                       {"id", "status", "progress", "response", "errorMessage"});
}

std::string CheckAsReply (const std::string& input)
{
    PageProtocol::PageCall call;
    // Both names are fixed valid callback names, so a script is expected for success and for
    // failure. The dotted one also covers a function inside an object.
    call.onSuccess = "onOk";
    call.onFailure = "app.onErr";
    const std::string script = PageProtocol::ReplyScript (input, call);
    rapidjson::Document reply;
    std::string error;
    // Input that is not a JSON object still has to reach the page, as a failure with the
    // ResultIsEmpty text.
    if (!ReadPageJson (input, reply, error) || !reply.IsObject ())
        return CheckScript (script, call.onFailure, PageProtocol::ResultIsEmpty);
    // A missing member and one that is not a string both read as empty. A status of 5 is therefore
    // treated like no status and leads to the failure callback.
    auto text = [&reply] (const char* name) {
        return reply.HasMember (name) && reply[name].IsString () ? Text (reply[name]) : std::string ();
    };
    const std::string status = text ("status");
    if (status == "Success")
        return CheckScript (script, call.onSuccess, text ("response"));
    if (status.empty () || status == "Failed")
        return CheckScript (script, call.onFailure, text ("errorMessage"));
    // Any other status is not a final result, so neither callback may be called.
    return script.empty () ? std::string () : "script for the status " + status;
}

// Wraps the input as a NewAttributes push. An Evaluate action must come out exactly when the
// push's object text is a JSON object or array.
std::string CheckAsPush (const std::string& input)
{
    const CadRequest push (CadRequestTarget::Page, CadRequestType::NewAttributes, input);
    const PageProtocol::PushAction action = PageProtocol::ToPushAction (push);
    rapidjson::Document object;
    std::string error;
    const bool isObject =
        ReadPageJson (push.GetObject (), object, error) && (object.IsObject () || object.IsArray ());
    if (action.kind != PageProtocol::PushAction::Kind::Evaluate)
        return isObject ? "push of an object or array refused" : std::string ();
    if (!isObject)
        return "push of something else than an object or array: " + action.text;
    const std::string head = "globalThis.newAttributesFunction(";
    const std::string& script = action.text;
    if (script.compare (0, head.size (), head) != 0 || script.back () != ')')
        return "push script is not a call of newAttributesFunction";
    // The 1 taken off besides the head is the closing parenthesis, which leaves the bare JSON
    // argument.
    const std::string argument = script.substr (head.size (), script.size () - head.size () - 1);
    // The argument stands in the script as code and not as an escaped string. "</" could end a
    // script element, and the two byte sequences are U+2028 and U+2029, which older JavaScript
    // treats as line ends inside string literals.
    if (argument.find ("</") != std::string::npos || argument.find ('\n') != std::string::npos ||
        argument.find ("\xE2\x80\xA8") != std::string::npos || argument.find ("\xE2\x80\xA9") != std::string::npos)
        return "push script holds a closing tag, line feed or line separator";
    rapidjson::Document pushed;
    if (!ReadPageJson (argument, pushed, error) || !SameJson (pushed, object))
        return "push script's object differs from the pushed one";
    return std::string ();
}

// Keeps the log lines of a run out of the output.
class QuietLog {
public:
    // SetPageLogSink returns the sink it replaces; it is kept so that the destructor can put it
    // back on every way out of the run.
    QuietLog () : previous (SetPageLogSink ([] (const std::string&) {})) {}
    ~QuietLog () { SetPageLogSink (previous); }

private:
    PageLogSink previous;
};

} // namespace

// Decodes strictly, so that an escaper's output outside the accepted forms is reported. On failure
// why gives the reason and text may hold the part decoded so far; on success why is left as it
// was.
bool UnescapeScriptString (const std::string& escaped, std::string& text, std::string& why)
{
    text.clear ();
    // The search runs on the escaped form, so "<\/" passes and is decoded to "</" below.
    if (escaped.find ("</") != std::string::npos) {
        why = "holds \"</\"";
        return false;
    }
    for (size_t i = 0; i < escaped.size (); ++i) {
        const unsigned char c = static_cast<unsigned char> (escaped[i]);
        if (c == '"' || c < 0x20) {
            why = "holds a raw quote or control character";
            return false;
        }
        // The mask drops the lowest bit, so the one test matches both 0xA8 and 0xA9 as third byte,
        // that is U+2028 and U+2029.
        if (c == 0xE2 && i + 2 < escaped.size () && static_cast<unsigned char> (escaped[i + 1]) == 0x80 &&
            (static_cast<unsigned char> (escaped[i + 2]) & 0xFE) == 0xA8) {
            why = "holds a raw line separator";
            return false;
        }
        // Bytes from 0x80 up are copied one by one, so unescaped UTF-8 comes through unchanged.
        if (c != '\\') {
            text += static_cast<char> (c);
            continue;
        }
        // Steps onto the character after the backslash; a backslash at the very end has none.
        if (++i >= escaped.size ()) {
            why = "ends inside an escape";
            return false;
        }
        switch (escaped[i]) {
            case '\\': text += '\\'; break;
            case '"': text += '"'; break;
            case '/': text += '/'; break;
            case 'n': text += '\n'; break;
            case 'b': text += '\b'; break;
            case 'f': text += '\f'; break;
            case 'r': text += '\r'; break;
            case 't': text += '\t'; break;
            case 'u': {
                if (i + 4 >= escaped.size ()) {
                    why = "ends inside a \\u escape";
                    return false;
                }
                uint32_t code = 0;
                for (size_t k = i + 1; k <= i + 4; ++k) {
                    const char h = escaped[k];
                    const int digit = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                    : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
                    if (digit < 0) {
                        why = "has a malformed \\u escape";
                        return false;
                    }
                    // Each digit shifts the value by four bits: 00e9 runs through 0, 0, 14 and 14
                    // * 16 + 9 = 233, which is "é".
                    code = code * 16 + static_cast<uint32_t> (digit);
                }
                // Even a proper surrogate pair is refused, so characters above U+FFFF have to
                // appear as plain UTF-8.
                if (code >= 0xD800 && code <= 0xDFFF) {
                    why = "escapes a surrogate";
                    return false;
                }
                utf8::Append (text, code);
                // Leaves i on the last digit; the loop's own increment then moves past the escape.
                i += 4;
                break;
            }
            default:
                why = "has an unknown escape";
                return false;
        }
    }
    return true;
}

// The entry point for one input. The bytes are copied with their size, so NUL bytes inside the
// input reach the checks.
std::string CheckPageProtocol (const uint8_t* data, size_t size)
{
    // Has to live until the last check is done, since its destructor turns logging back on.
    QuietLog quiet;
    const std::string input (reinterpret_cast<const char*> (data), size);
    for (auto check : {CheckEscaping, CheckWholePath, CheckAsRequest, CheckAsReply, CheckAsPush}) {
        const std::string broken = check (input);
        if (!broken.empty ())
            return broken;
    }
    return std::string ();
}

} // namespace pagecheck
