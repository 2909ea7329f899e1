// The texts between a page's script and the add-on, as pure functions: the page's
// message turned into a request text, the controller's reading of it, its replies, the
// script that hands a reply back to the page, and the scripts of pushes to open pages.
// Whatever is ignored or refused leaves one line in the page log (PageLog.hpp).
#pragma once

#include <cstddef>
#include <string>

#include <rapidjson/document.h>

#include "CadRequest.hpp"
#include "ResponseStatus.hpp"

namespace vemrox {
namespace PageProtocol {

// The script message handler the pages post to.
constexpr const char* HandlerName = "brxCall";

constexpr const char* CommandKind = "command";
constexpr const char* ConnectKind = "connect";
constexpr const char* CloseKind = "close";

constexpr const char* RequestParseError = "Request parse error";
constexpr const char* InvalidRequest = "The command is not valid.";
constexpr const char* CommandParseError = "Command parse error";
constexpr const char* ResultIsEmpty = "Result is empty";

// A page's message once read: its command object and the functions to call with the
// answer (empty: none).
struct PageCall {
    std::string command;
    std::string onSuccess;
    std::string onFailure;
    // Set when the message is refused but can still be answered: the error to answer
    // with (then `command` is empty).
    std::string refusal;
};

// Reads the message a page posted to `handlerName` with `body` (null: the body is not a
// text). False when the message is not handed on: another handler (silently), a body
// that is not one JSON object ("Error parsing JSON: ..."), no command object in it
// ("Got an error: ..."). The command object may nest PageJsonMaxDepth levels (the
// message around it adds one); a command nested deeper, or holding a text that is not
// UTF-8, is refused with "Command parse error" in `call.refusal`, its callbacks named,
// so that RefusalScript answers it. The command object comes out written compactly.
bool ReadPageMessage (const std::string& handlerName, const char* body, size_t length, PageCall& call);

// The script that answers a refused call with its error (ReadPageMessage), or the empty
// text when there is nothing to answer or nobody to call.
std::string RefusalScript (const PageCall& call);

// {"request":"KIND", "id":"ID", "param":"ESCAPED COMMAND"}
std::string RequestText (const std::string& kind, const std::string& id, const std::string& command);
// The request text of a page's call under a new UUID.
std::string RequestText (const PageCall& call);

// What the controller reads from a request text.
struct Request {
    std::string kind;
    std::string id;
    std::string param;
};

// False with the error reply to give when the text is not JSON ("Request parse error")
// or lacks a text "request" or "param" ("The command is not valid."), both without id.
bool ReadRequest (const std::string& requestText, Request& request, std::string& errorReply);

// Reads a command object text (the request's "param"). False when it is not JSON.
bool ReadCommand (const std::string& commandText, rapidjson::Document& command);
// The same for a read request; false with the error reply "Command parse error" under
// the request's id.
bool ReadCommand (const Request& request, rapidjson::Document& command, std::string& errorReply);

// {"id":..,"status":..,"progress":100,"response":..,"errorMessage":..}
std::string CommandReply (const std::string& id, ResponseStatus status, const std::string& response,
                          const std::string& errorMessage);
// {"id":..,"status":"Failed","errorMessage":..}
std::string ErrorReply (const std::string& id, const std::string& errorMessage);

// globalThis.NAME("ESCAPED ARGUMENT"); or the empty text when there is no name, or when
// it is not a callback name (WebUtils::IsCallbackName; logged).
std::string CallScript (const std::string& name, const std::string& argument);

// The script that answers the page's call with the reply text, or the empty text when
// nothing is to be called.
std::string ReplyScript (const std::string& replyText, const PageCall& call);

// What a push does to the page.
struct PushAction {
    enum class Kind { None, Evaluate, LoadUrl, Reload };
    Kind kind = Kind::None;
    // The script to evaluate, or the address to load.
    std::string text;
};

// A push to a page: its function called with the object, which must be one JSON object
// or array (else refused and logged); the address of a {"url": ...} object loaded; a reload.
PushAction ToPushAction (const CadRequest& request);

// The object of a push that loads `url`: {"url": "ESCAPED URL"}.
std::string UrlObject (const std::string& url);

} // namespace PageProtocol
} // namespace vemrox
