/*
 * Answers the page library's own read commands from one table that pairs a command name with the
 * function that runs it and the error text for a failed read. A parsed command is looked up by its
 * "command" text; MessageToAddon then checks what the command needs, runs the table entry and
 * turns its error code or exception into a status and a text. IsInternalCommand uses the same
 * lookup, so a command it accepts is also found when it is run. The reserved names are built from
 * the table too, so a new entry there is enough to add a command.
 */
#include "BrowserCommandsInternal.hpp"

#include <exception>

#include "BrowserHelpers.hpp"
#include "generic/ACUtils.hpp"
#include "GSException.hpp"
#include "ResourceIds.hpp"
#include "ResponseStatus.hpp"

namespace vemrox {

namespace {

// The common shape of the table's functions: NoError means answer holds the reply, and another
// code makes MessageToAddon discard answer. Helpers with other parameters are wrapped in a lambda
// without captures, which converts to this pointer type.
typedef GSErrCode (*CommandFunction) (const rapidjson::Value& command, std::string& answer, PipeClient* pipeClient);

// The named member, or a JSON null when it is absent, so that helpers can take an optional member
// without a lookup of their own. The command must be an object, which FindCommand has ensured
// before a table function runs. The reference points into the command or to the static null, so it
// must not outlive the command.
const rapidjson::Value& Member (const rapidjson::Value& command, const char* name)
{
    static const rapidjson::Value none;
    const auto it = command.FindMember (name);
    return it != command.MemberEnd () ? it->value : none;
}

// Adapts a helper that takes icon sizes to CommandFunction. The helper is a template argument
// because a plain function pointer cannot carry it as captured state; each helper gets its own
// instantiation.
template <GSErrCode (*Helper) (const rapidjson::Value&, std::string&, PipeClient*)>
GSErrCode WithIconSizes (const rapidjson::Value& command, std::string& answer, PipeClient* pipeClient)
{
    return Helper (Member (command, "iconSizes"), answer, pipeClient);
}

struct Command {
    const char*     name;
    CommandFunction run;
    const char*     failure;    // the page's error text when the host read fails, before the error's name
};

// In the order they are matched.
const Command Commands[] = {
    {"get-pens", [] (const rapidjson::Value&, std::string& answer, PipeClient* pipeClient) {
         return BrowserHelpers::GetPens (answer, pipeClient);
     }, "Cannot read the pens"},
    {"get-layers", [] (const rapidjson::Value&, std::string& answer, PipeClient* pipeClient) {
         return BrowserHelpers::GetLayers (answer, pipeClient);
     }, "Cannot read the layers"},
    {"get-lines", &WithIconSizes<&BrowserHelpers::GetLines>, "Cannot read the line types"},
    {"get-fills", &WithIconSizes<&BrowserHelpers::GetFills>, "Cannot read the fill types"},
    {"get-composites", &WithIconSizes<&BrowserHelpers::GetComposites>, "Cannot read the composites"},
    {"get-materials", &WithIconSizes<&BrowserHelpers::GetMaterials>, "Cannot read the surface materials"},
    {"get-building-materials", &WithIconSizes<&BrowserHelpers::GetBuildingMaterials>, "Cannot read the building materials"},
    {"get-profiles", &WithIconSizes<&BrowserHelpers::GetProfiles>, "Cannot read the profiles"},
    {"get-attributes", [] (const rapidjson::Value& command, std::string& answer, PipeClient* pipeClient) {
         return BrowserHelpers::GetAttributes (Member (command, "attributes"), Member (command, "iconSizes"), answer,
                                               pipeClient);
     }, ""},
    {"get-fonts", [] (const rapidjson::Value&, std::string& answer, PipeClient*) {
         return BrowserHelpers::GetSystemFonts (answer);
     }, ""},
    {"get-units", [] (const rapidjson::Value&, std::string& answer, PipeClient*) {
         return BrowserHelpers::GetUnits (answer);
     }, "Cannot read the working units"},
};

// The table's names as a set, for the public constant.
std::set<GS::UniString> CommandNames ()
{
    std::set<GS::UniString> names;
    for (const Command& command : Commands)
        names.insert (GS::UniString::FromUTF8 (command.name));
    return names;
}

// The built-in command the object names, or null. The name is compared with its length,
// so that a text with a NUL inside matches nothing.
const Command* FindCommand (const rapidjson::Value& command)
{
    if (!command.IsObject ())
        return nullptr;
    const auto it = command.FindMember ("command");
    if (it == command.MemberEnd () || !it->value.IsString ())
        return nullptr;
    const std::string name (it->value.GetString (), it->value.GetStringLength ());
    for (const Command& c : Commands)
        if (name == c.name)
            return &c;
    return nullptr;
}

void ReportWithAlert (const GS::UniString& text)
{
    ACAPI_WriteReport (text, true);
}

// Sets the error text and gives the failed status in one step, so that a check can fail with a
// single return.
int Failed (std::string& errorText, const char* text)
{
    errorText = text;
    return static_cast<int> (ResponseStatus::Failed);
}

} // namespace

// Initialised at load from Commands, which is defined above in this same file and is therefore
// ready first; keep that order.
const std::set<GS::UniString> BrowserCommandsInternal::ReservedCommandNames = CommandNames ();

bool BrowserCommandsInternal::IsInternalCommand (const rapidjson::Value& command)
{
    return FindCommand (command) != nullptr;
}

int BrowserCommandsInternal::MessageToAddon (const rapidjson::Value& command, std::string& response,
                                             std::string& errorText, PipeClient* pipeClient)
{
    // A missing name and an unusable one get different texts: {} gives "Invalid command", while
    // {"command": 5} passes here and gives "Unknown command" from the failed lookup below.
    if (!command.IsObject () || !command.HasMember ("command"))
        return Failed (errorText, InvalidCommand);
    const Command* found = FindCommand (command);
    if (found == nullptr)
        return Failed (errorText, UnknownCommand);
    const bool isAttributes = std::string (found->name) == "get-attributes";
    if (isAttributes) {
        // Without the kinds asked the command is not run; a value other than an object
        // cannot be asked for members.
        if (!command.HasMember ("attributes"))
            return Failed (errorText, UnknownCommand);
        if (!command["attributes"].IsObject ())
            return Failed (errorText, AttributesNotObject);
    }
    try {
        // Collected apart from response, so that a helper that fails halfway leaves the caller's
        // response as it was.
        std::string answer;
        const GSErrCode err = found->run (command, answer, pipeClient);
        if (err != NoError) {
            // Name what could not be read, so that the page can tell the user.
            errorText = std::string (found->failure) + ": " + ErrToString (err);
            return static_cast<int> (ResponseStatus::Failed);
        }
        response = answer;
        return static_cast<int> (ResponseStatus::Success);
    } catch (const GS::GSException& e) {
        ReportWithAlert (GS::UniString::FromUTF8 (e.GetMessage ()));
        return Failed (errorText, FatalError);
    } catch (const std::exception& e) {
        ReportWithAlert (GS::UniString::FromUTF8 (e.what ()));
        return Failed (errorText, FatalError);
    } catch (...) {
        // Nothing is known about what was thrown, so the alert's text comes from the add-on's own
        // string resource.
        GS::UniString text;
        RSGetIndString (&text, PageCommandStrListId, PageUnknownFatalItem, ACAPI_GetOwnResModule ());
        ReportWithAlert (text);
        return Failed (errorText, UnknownFatalError);
    }
}

} // namespace vemrox
