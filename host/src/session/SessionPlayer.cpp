#include "session/SessionPlayer.hpp"
#include "files/InputFile.hpp"

#include <fstream>
#include <sstream>

#include <rapidjson/error/en.h>

#include "GSRoot.hpp"
#include "MessageLoopExecutor.hpp"
#include "api/Notifier.hpp"
#include "dialogs/DialogDriver.hpp"

namespace host {

const ProjectElement& SessionStep::ElementOf (const JsonValue& id, const std::string& path)
{
    std::string text = fields.StringOf (id, path);
    if (const ProjectElement* e = Project ().FindByFileId (text); e != nullptr)
        return *e;
    // No file id matches: a person names the element by the ID text they see.
    const ProjectElement* found = nullptr;
    size_t count = 0;
    for (const ProjectElement& e : Project ().Elements ()) {
        if (e.elementID.empty () || UTF16ToUTF8 (e.elementID) != text)
            continue;
        if (found == nullptr)
            found = &e;
        ++count;
    }
    if (count > 1)
        fields.Fail (path, "the element ID '" + text + "' names " + std::to_string (count) +
                           " elements; name one by its file id");
    if (found == nullptr)
        fields.Fail (path, "no element '" + text + "'");
    return *found;
}

const ProjectElement& SessionStep::Element (const char* field)
{
    return ElementOf (fields.Need (field), field);
}

namespace {

std::string StepNames ()
{
    std::string names;
    for (const SessionStepEntry& entry : SessionSteps ())
        names += (names.empty () ? "" : ", ") + std::string (entry.name);
    return names;
}

void PlayStep (const JsonValue& raw, size_t number, const std::string& file, std::ostream& out)
{
    std::string record = "step " + std::to_string (number);
    if (raw.IsObject () && raw.HasMember ("do") && raw["do"].IsString ())
        record += std::string (" (") + raw["do"].GetString () + ")";
    Fields fields (raw, file, record);
    std::string name = fields.String ("do");
    for (const SessionStepEntry& entry : SessionSteps ()) {
        if (name == entry.name) {
            SessionStep step (raw, fields, file, record, out);
            // Whatever the step makes the add-on do is one call of the host: the selection
            // handler hears of a changed selection when the step is over.
            AddOnCall call;
            SessionAction act = entry.run (step);
            fields.Done ();
            Dialogs ().TakeFault ();
            act ();
            // A queued dialog answer that could not be played fails the step that opened the dialog.
            const std::string dialogFault = Dialogs ().TakeFault ();
            if (!dialogFault.empty ())
                step.Fail (dialogFault);
            return;
        }
    }
    fields.Fail ("do", "unknown step '" + name + "' (" + StepNames () + ")");
}

} // namespace

bool PlaySessionText (const std::string& text, const std::string& fileName, std::ostream& out, std::string& error)
{
    rapidjson::Document doc;
    if (!ParseJsonText (text, fileName, JsonSyntax::HandWritten, doc, error))
        return false;
    try {
        Fields top (doc, fileName, "");
        std::string format = top.String ("format", "ardeno-session");
        if (format != "ardeno-session")
            top.Fail ("format", "expected \"ardeno-session\"");
        const JsonValue& steps = top.ArrayOf ("steps");
        top.Done ();
        for (rapidjson::SizeType i = 0; i < steps.Size (); ++i) {
            PlayStep (steps[i], i + 1, fileName, out);
            // Between a person's actions the host is idle: its message loop runs the queued tasks.
            GS::MessageLoopExecutor::RunPending ();
        }
        // A palette still open when the session ends closes as the project closes: with
        // item 0, before anything is printed or written.
        AddOnCall call;
        Dialogs ().CloseAllPalettes ();
    } catch (const LoadError& e) {
        error = e.message;
        return false;
    }
    return true;
}

bool PlaySessionFile (const std::string& path, std::ostream& out, std::string& error)
{
    std::string text;
    if (!ReadInputFile (path, text, error))
        return false;
    return PlaySessionText (text, path, out, error);
}

} // namespace host
