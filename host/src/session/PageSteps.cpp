#include "session/PageSteps.hpp"

#include <string>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "addon/AddOn.hpp"
#include "api/Notifier.hpp"

namespace host {

namespace {

// The dialogs of the add-on's two pages.
constexpr Int32 TilePageDialog = 32602;
constexpr Int32 AccessoryPageDialog = 32603;

typedef bool (*PageOpenProc) (short dialogId);
typedef bool (*PageRequestProc) (short dialogId, const char* commandText, size_t length,
                                 void (*answer) (int status, const char* response, const char* errorText, void* context),
                                 void* context);

const char* StatusText (int status)
{
    switch (status) {
        case 0: return "Failed";
        case 1: return "Success";
        case 2: return "Warning";
        case 3: return "InProgress";
        default: return "";
    }
}

} // namespace

// A page sends one command: the object the page puts in the "request" member of its
// message, or a text taken as it stands. The add-on's developer entry reads it as the
// page controller does and runs it; the host prints the answer.
SessionAction PageRequestStep (SessionStep& step)
{
    const Int32 page = step.fields.Integer ("page", 1, 32767);
    if (page != TilePageDialog && page != AccessoryPageDialog)
        step.fields.Fail ("page", "expected 32602 (the tile page) or 32603 (the accessory page)");
    const JsonValue& request = step.fields.Need ("request");
    std::string text;
    if (request.IsString ()) {
        text.assign (request.GetString (), request.GetStringLength ());
    } else if (request.IsObject ()) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer (buffer);
        request.Accept (writer);
        text.assign (buffer.GetString (), buffer.GetSize ());
    } else {
        step.fields.Fail ("request", "expected the command object or a text");
    }
    auto isOpen = reinterpret_cast<PageOpenProc> (TheAddOn ().Symbol ("ArdenoDebug_PageOpen"));
    auto run = reinterpret_cast<PageRequestProc> (TheAddOn ().Symbol ("ArdenoDebug_PageRequest"));
    if (isOpen == nullptr || run == nullptr)
        step.Fail ("the add-on has no page request entry");
    if (!isOpen (static_cast<short> (page)))
        step.Fail ("the page " + std::to_string (page) + " is not open");
    return [&step, page, text, run] () {
        auto answer = [] (int status, const char* response, const char* errorText, void* context) {
            std::ostream& out = *static_cast<std::ostream*> (context);
            // An empty text leaves its line at the colon.
            auto line = [&out] (const char* label, const char* value) {
                out << "  " << label << ":" << (*value != '\0' ? " " : "") << value << "\n";
            };
            line ("status", StatusText (status));
            line ("response", response);
            line ("error", errorText);
        };
        step.out << "Page " << page << " answered:\n";
        AddOnCall call;
        if (!run (static_cast<short> (page), text.data (), text.size (), answer, &step.out))
            step.Fail ("the page " + std::to_string (page) + " is not open");
    };
}

} // namespace host
