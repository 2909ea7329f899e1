/*
 * Carries a page's call to the controller and back as text, and turns pushes into page actions.
 * ReadPageMessage splits a posted message into the command and its callback names, RequestText
 * wraps the command with an id, and ReadRequest and then ReadCommand unwrap it. The answer is
 * built by CommandReply or ErrorReply, and ReplyScript picks the callback that receives it. The
 * callback names stay behind in the PageCall, so the caller keeps that until the reply is there.
 * ToPushAction stands apart from this path and needs no earlier call.
 */
#include "PageProtocol.hpp"

#include <map>
#include <set>

#include "PageJson.hpp"
#include "PageLog.hpp"
#include "RapidJsonUtils.hpp"
#include "WebUtils.hpp"

namespace vemrox {
namespace PageProtocol {

namespace {

namespace Json = RapidJsonUtils;

constexpr int CommandProgress = 100;
// A refused name is logged with at most this many of its bytes.
constexpr size_t LoggedNameBytes = 2 * WebUtils::MaxCallbackNameLength;

// A missing member and one that is not a text both give the empty text. The value has to be an
// object already, since FindMember requires one.
std::string TextMember (const rapidjson::Value& object, const char* name)
{
    const auto member = object.FindMember (name);
    if (member == object.MemberEnd () || !member->value.IsString ())
        return std::string ();
    return std::string (member->value.GetString (), member->value.GetStringLength ());
}

// Tells an empty text from a missing one, which TextMember cannot. A request with an empty "param"
// therefore passes ReadRequest and fails later, in ReadCommand.
bool HasTextMember (const rapidjson::Value& object, const char* name)
{
    const auto member = object.FindMember (name);
    return member != object.MemberEnd () && member->value.IsString ();
}

// The function a page-target push calls, by type; null for other types.
const char* PageFunction (CadRequestType type)
{
    // These fixed names go into the script without the check CallScript makes. A new kind of page
    // push needs a case here, or ToPushAction logs it as unhandled and does nothing.
    switch (type) {
        case CadRequestType::SetUnit: return "setUnitFunction";
        case CadRequestType::ModifyAttributes: return "modifyAttributesFunction";
        case CadRequestType::NewAttributes: return "newAttributesFunction";
        case CadRequestType::DeleteAttributes: return "deleteAttributesFunction";
        case CadRequestType::UpdateAttributesFolder: return "updateAttributesFolderFunction";
        case CadRequestType::RemoveAllAttributes: return "removeAllAttributesFunction";
        case CadRequestType::UpdateAllAttributes: return "updateAllAttributesFunction";
        default: return nullptr;
    }
}

// The command object as the page sent it: compact, every real with all its digits (the
// answers' 10-decimal cut is not for what the page asks).
std::string CommandText (const rapidjson::Value& command)
{
    rapidjson::StringBuffer buffer (nullptr, json::BufferCapacity);
    json::CompactWriter writer (buffer);
    writer.SetMaxDecimalPlaces (rapidjson::Writer<rapidjson::StringBuffer>::kDefaultMaxDecimalPlaces);
    command.Accept (writer);
    return std::string (buffer.GetString (), buffer.GetSize ());
}

void LogUnhandledType (CadRequestType type)
{
    PageLog ("Unhandled message type: " + std::to_string (static_cast<Int32> (type)));
}

} // namespace

bool ReadPageMessage (const std::string& handlerName, const char* body, size_t length, PageCall& call)
{
    // Clears what an earlier message left, so that a false return cannot carry old callbacks or an
    // old refusal.
    call = PageCall ();
    if (handlerName != HandlerName)
        return false;
    if (body == nullptr) {
        PageLog ("Error parsing JSON: the message body is not a text");
        return false;
    }
    rapidjson::Document message;
    std::string error;
    // The message wraps the command: one level more than the command may have.
    if (!ReadPageJson (body, length, message, error, PageJsonMaxDepth + 1)) {
        PageLog ("Error parsing JSON: " + error);
        // A command the add-on would not read still gets its answer where the page named
        // its callbacks: a page that waits for it would otherwise wait for ever.
        std::map<std::string, std::string> texts;
        std::set<std::string> objects;
        // The scan has no depth limit and lets bad UTF-8 pass, so it can still find the callbacks
        // after those two failures. Broken JSON fails here as well and leaves the refusal empty.
        if (ScanTopLevel (body, length, texts, objects) && objects.count ("request") != 0) {
            // A callback the page did not name becomes the empty text here, for which CallScript
            // later makes no script.
            call.onSuccess = texts["onSuccess"];
            call.onFailure = texts["onFailure"];
            call.refusal = CommandParseError;
        }
        // False even with a refusal set, so the caller has to try RefusalScript before it drops
        // the call.
        return false;
    }
    if (!message.IsObject ()) {
        PageLog ("Error parsing JSON: the message is not a JSON object");
        return false;
    }
    const auto request = message.FindMember ("request");
    if (request == message.MemberEnd () || !request->value.IsObject ()) {
        PageLog ("Got an error: the message has no \"request\" object");
        return false;
    }
    // Written out alone, the command loses the level of the message around it: one nested 64 deep
    // is read here under a limit of 65 and fits the limit of 64 in ReadCommand.
    call.command = CommandText (request->value);
    call.onSuccess = TextMember (message, "onSuccess");
    call.onFailure = TextMember (message, "onFailure");
    return true;
}

std::string RefusalScript (const PageCall& call)
{
    // The id is empty because no request was made for this call. The reply has the status Failed,
    // so ReplyScript directs it to onFailure.
    return call.refusal.empty () ? std::string () : ReplyScript (ErrorReply (std::string (), call.refusal), call);
}

// The command travels as an escaped text, not as a nested object: {"a":1} becomes
// "param":"{\"a\":1}". Reading it back takes two parses, and the request around it adds nothing to
// the command's depth.
std::string RequestText (const std::string& kind, const std::string& id, const std::string& command)
{
    return "{\"request\":\"" + WebUtils::ToJSONString (kind) + "\", \"id\":\"" + WebUtils::ToJSONString (id) +
           "\", \"param\":\"" + WebUtils::ToJSONString (command) + "\"}";
}

std::string RequestText (const PageCall& call)
{
    return RequestText (CommandKind, WebUtils::UUIDString (), call.command);
}

bool ReadRequest (const std::string& requestText, Request& request, std::string& errorReply)
{
    request = Request ();
    errorReply.clear ();
    rapidjson::Document document;
    std::string error;
    if (!ReadPageJson (requestText, document, error)) {
        errorReply = ErrorReply (std::string (), RequestParseError);
        return false;
    }
    if (!document.IsObject () || !HasTextMember (document, "request") || !HasTextMember (document, "param")) {
        errorReply = ErrorReply (std::string (), InvalidRequest);
        return false;
    }
    request.kind = TextMember (document, "request");
    // The id is not required: without one it reads as empty, and so does the id of the replies
    // made from it.
    request.id = TextMember (document, "id");
    request.param = TextMember (document, "param");
    return true;
}

// Accepts any JSON value within the limits, so [1] also gives true; a caller that needs an object
// has to test for it.
bool ReadCommand (const std::string& commandText, rapidjson::Document& command)
{
    std::string error;
    return ReadPageJson (commandText, command, error);
}

bool ReadCommand (const Request& request, rapidjson::Document& command, std::string& errorReply)
{
    errorReply.clear ();
    if (ReadCommand (request.param, command))
        return true;
    errorReply = ErrorReply (request.id, CommandParseError);
    return false;
}

std::string CommandReply (const std::string& id, ResponseStatus status, const std::string& response,
                          const std::string& errorMessage)
{
    rapidjson::Document reply (rapidjson::kObjectType);
    Json::AddMember (reply, "id", id);
    Json::AddMember (reply, "status", ToString (status));
    Json::AddMember (reply, "progress", CommandProgress);
    // ReplyScript takes this member with TextMember, so it has to be a text; a nested object would
    // reach the page as an empty argument.
    Json::AddMember (reply, "response", response);
    Json::AddMember (reply, "errorMessage", errorMessage);
    return Json::Stringify (reply);
}

std::string ErrorReply (const std::string& id, const std::string& errorMessage)
{
    rapidjson::Document reply (rapidjson::kObjectType);
    Json::AddMember (reply, "id", id);
    Json::AddMember (reply, "status", ToString (ResponseStatus::Failed));
    Json::AddMember (reply, "errorMessage", errorMessage);
    return Json::Stringify (reply);
}

std::string CallScript (const std::string& name, const std::string& argument)
{
    // Tested before the name check, so that a call without a callback leaves no line in the log.
    if (name.empty ())
        return std::string ();
    if (!WebUtils::IsCallbackName (name)) {
        PageLog ("Refused callback name: \"" + WebUtils::ToJSONString (name.substr (0, LoggedNameBytes)) +
                 (name.size () > LoggedNameBytes ? "...\"" : "\""));
        return std::string ();
    }
    // The name stands in the script as code, which is why it had to pass IsCallbackName; the
    // argument is escaped and quoted, so the page's function receives one string.
    return "globalThis." + name + "(\"" + WebUtils::ToJSONString (argument) + "\");";
}

std::string ReplyScript (const std::string& replyText, const PageCall& call)
{
    rapidjson::Document reply;
    std::string error;
    // There is no return here: a failed read leaves the document null, so the object test below
    // sends unreadable text and non-object replies alike to onFailure.
    if (!ReadPageJson (replyText, reply, error))
        PageLog ("Error parsing JSON: " + error);
    if (!reply.IsObject ())
        return CallScript (call.onFailure, ResultIsEmpty);
    std::string status = TextMember (reply, "status");
    // A reply without a status counts as failed, so the page still hears of it.
    if (status.empty ())
        status = ToString (ResponseStatus::Failed);
    if (status == ToString (ResponseStatus::Success))
        return CallScript (call.onSuccess, TextMember (reply, "response"));
    if (status == ToString (ResponseStatus::Failed))
        return CallScript (call.onFailure, TextMember (reply, "errorMessage"));
    // Any other status calls neither function.
    return std::string ();
}

PushAction ToPushAction (const CadRequest& request)
{
    // Starts as Kind::None, which is what the refused and unhandled pushes below return.
    PushAction action;
    rapidjson::Document object;
    std::string error;
    switch (request.GetTarget ()) {
        case CadRequestTarget::Page: {
            const char* function = PageFunction (request.GetType ());
            if (function == nullptr) {
                LogUnhandledType (request.GetType ());
                return action;
            }
            // Attribute pushes hand the page a list; both stand in the script as a literal.
            if (!ReadPageJson (request.GetObject (), object, error) || !(object.IsObject () || object.IsArray ())) {
                // The error is empty when the text was read but is neither object nor array, which
                // tells the two refusals apart in the log.
                PageLog (std::string ("Push refused, the object is not one JSON object or array: ") +
                         (error.empty () ? "another kind of value" : error));
                return action;
            }
            action.kind = PushAction::Kind::Evaluate;
            // The object goes in unquoted, so the function gets a value and not a string. The read
            // above made sure that it is one complete JSON value.
            action.text = std::string ("globalThis.") + function + "(" + WebUtils::ScriptObjectText (request.GetObject ()) + ")";
            return action;
        }
        case CadRequestTarget::Window:
            if (request.GetType () == CadRequestType::Reload) {
                action.kind = PushAction::Kind::Reload;
            } else if (request.GetType () == CadRequestType::LoadUrl) {
                if (!ReadPageJson (request.GetObject (), object, error) || !object.IsObject () ||
                    !HasTextMember (object, "url")) {
                    PageLog ("Push refused, the object has no \"url\" text: " + (error.empty () ? "no such member" : error));
                    return action;
                }
                action.kind = PushAction::Kind::LoadUrl;
                action.text = TextMember (object, "url");
            } else {
                LogUnhandledType (request.GetType ());
            }
            return action;
    }
    return action;
}

std::string UrlObject (const std::string& url)
{
    // ToPushAction reads this text back for a LoadUrl push, and its parse undoes the escaping.
    return "{\"url\": \"" + WebUtils::ToJSONString (url) + "\"}";
}

} // namespace PageProtocol
} // namespace vemrox
