#include "session/SessionPlayer.hpp"
#include "files/InputFile.hpp"

#include <fstream>
#include <iterator>
#include <list>
#include <sstream>

#include <rapidjson/error/en.h>

#include "GSRoot.hpp"
#include "MessageLoopExecutor.hpp"
#include "api/AttributeEvents.hpp"
#include "api/Notifier.hpp"
#include "mainloop/MainLoop.hpp"
#include "dialogs/DialogDriver.hpp"
#include "panels/PanelWindows.hpp"
#include "session/PageDriver.hpp"

#include <glib.h>
#include <webkit2/webkit2.h>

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

// The step that plays a list of steps a number of times; the player unrolls it.
constexpr const char* RepeatStep = "repeat";
// Bounds of a repeat: rounds, and steps played by one repeat in all.
constexpr Int32 MaxRounds = 100000;
constexpr size_t MaxRepeatedSteps = 1000000;

std::string StepNames ()
{
    std::string names;
    for (const SessionStepEntry& entry : SessionSteps ())
        names += (names.empty () ? "" : ", ") + std::string (entry.name);
    return names + ", " + RepeatStep;
}

std::string RecordOf (const JsonValue& raw, size_t number)
{
    std::string record = "step " + std::to_string (number);
    if (raw.IsObject () && raw.HasMember ("do") && raw["do"].IsString ())
        record += std::string (" (") + raw["do"].GetString () + ")";
    return record;
}

bool IsRepeat (const JsonValue& raw)
{
    return raw.IsObject () && raw.HasMember ("do") && raw["do"].IsString () && raw["do"].GetString () == std::string (RepeatStep);
}

// A step as it is played: a step of the file, or a step of a repeat's list in one round.
struct PlannedStep {
    const JsonValue* raw;
    rapidjson::SizeType number;         // its place in the file (from 1), or its repeat's
    const JsonValue* repeat = nullptr;  // the repeat it is played for
    Int32 round = 0;                    // from 1
    rapidjson::SizeType inner = 0;      // its place in the repeat's list (from 1)
};

// "step 3 (menu)", or "step 2 (repeat): round 7: step 3 (menu)".
std::string RecordOf (const PlannedStep& step)
{
    if (step.repeat == nullptr)
        return RecordOf (*step.raw, step.number);
    return RecordOf (*step.repeat, step.number) + ": round " + std::to_string (step.round) + ": " +
           RecordOf (*step.raw, step.inner);
}

// The rounds of a repeat step, read and checked before any of them is played.
std::vector<PlannedStep> RoundsOf (const PlannedStep& at, const std::string& file)
{
    Fields fields (*at.raw, file, RecordOf (at));
    fields.String ("do");
    const Int32 times = fields.Integer ("times", 0, MaxRounds);
    const JsonValue& inner = fields.ArrayOf ("steps");
    fields.Done ();
    if (inner.Empty ())
        fields.Fail ("steps", "expected at least one step");
    for (rapidjson::SizeType k = 0; k < inner.Size (); ++k)
        if (IsRepeat (inner[k]))
            fields.Fail ("steps[" + std::to_string (k) + "]", "a repeat cannot hold another repeat");
    if (static_cast<size_t> (times) * inner.Size () > MaxRepeatedSteps)
        fields.Fail ("times", "plays more than " + std::to_string (MaxRepeatedSteps) + " steps");
    std::vector<PlannedStep> rounds;
    rounds.reserve (static_cast<size_t> (times) * inner.Size ());
    for (Int32 round = 1; round <= times; ++round)
        for (rapidjson::SizeType k = 0; k < inner.Size (); ++k)
            rounds.push_back ({&inner[k], at.number, at.raw, round, k + 1});
    return rounds;
}

const SessionStepEntry* EntryOf (const JsonValue& raw)
{
    if (!raw.IsObject () || !raw.HasMember ("do") || !raw["do"].IsString ())
        return nullptr;
    for (const SessionStepEntry& entry : SessionSteps ())
        if (raw["do"].GetString () == std::string (entry.name))
            return &entry;
    return nullptr;
}

// nested: the step runs inside another (in a page's modal loop, inside the menu command
// that opened the page); the fault of a dialog answer belongs to the outer step.
void PlayStep (const JsonValue& raw, const std::string& record, const std::string& file, std::ostream& out, bool nested)
{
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
            // Not nested: a fault an earlier step left is none of this one's.
            const std::string outerFault = Dialogs ().TakeFault ();
            struct KeepOuter {
                bool nested;
                const std::string& fault;
                ~KeepOuter () { if (nested) Dialogs ().KeepFault (fault); }
            } keep {nested, outerFault};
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

// A person waits this long for a modal page to close before a step that needs it closed.
constexpr guint PageCloseWaitMs = 10000;
// A page that refuses its close box after a failed step is ended after this.
constexpr guint RefusedCloseMs = 2000;
// What a page's loading set off has this long to be handled before the first step.
constexpr double PageSettleSeconds = 0.5;
// After every step the main loop runs until nothing waits, at most this long.
constexpr double StepIdleSeconds = 2.0;

// One run of a session. Steps after a menu command that opens a modal page are played
// inside the page's loop (from an idle callback), as far as a person can take them there;
// the rest follow once the page has closed and the command has returned.
class SessionRun : public ModalLoopListener {
public:
    SessionRun (const JsonValue& steps, const std::string& file, std::ostream& out)
        : file (file), out (out)
    {
        plan.reserve (steps.Size ());
        for (rapidjson::SizeType i = 0; i < steps.Size (); ++i)
            plan.push_back ({&steps[i], i + 1});
        Panels ().SetModalLoopListener (this);
        AttributeEvents ().SetOutput (&out);
    }
    ~SessionRun () override
    {
        AttributeEvents ().SetOutput (nullptr);
        Panels ().SetModalLoopListener (nullptr);
        for (const Loop& loop : loops)
            RemoveSources (loop);
    }

    void Play ()
    {
        while (true) {
            UnrollRepeats ();
            if (next >= plan.size ())
                break;
            const size_t i = next++;
            // A step played inside a page's loop failed: the page is closed, the session
            // ends with that first failure (before any of the menu step's own).
            try {
                PlayStep (*plan[i].raw, RecordOf (plan[i]), file, out, false);
            } catch (const LoadError&) {
                if (!failure.empty ())
                    throw LoadError {failure};
                throw;
            }
            if (!failure.empty ())
                throw LoadError {failure};
            // Between a person's actions the host is idle: its message loop runs the queued
            // tasks, timers and page scripts.
            GS::MessageLoopExecutor::RunPending ();
            RunMainLoopUntilIdle (StepIdleSeconds);
        }
    }

    void ModalLoopStarted (short id) override
    {
        loops.emplace_back ();
        Loop& loop = loops.back ();
        loop.run = this;
        loop.id = id;
        loop.idle = g_idle_add (PlayInLoop, &loop);
    }

    void ModalLoopEnded (short id) override
    {
        for (auto it = loops.rbegin (); it != loops.rend (); ++it) {
            if (it->id == id) {
                RemoveSources (*it);
                loops.erase (std::next (it).base ());
                return;
            }
        }
    }

private:
    // A modal loop the session plays in; its callbacks get it as their data (a list keeps
    // it in place while loops nest).
    struct Loop {
        SessionRun* run = nullptr;
        short id = 0;
        guint idle = 0;         // plays the next steps
        guint waiting = 0;      // a step waits for the page to close
        guint ending = 0;       // the page refused its close box after a failure
        bool settled = false;   // its page has loaded (or failed to)
    };

    static void RemoveSources (const Loop& loop)
    {
        for (guint source : {loop.idle, loop.waiting, loop.ending})
            if (source != 0)
                g_source_remove (source);
    }

    static gboolean PlayInLoop (gpointer data)
    {
        auto* loop = static_cast<Loop*> (data);
        loop->idle = 0;
        loop->run->PlayInside (*loop);
        return G_SOURCE_REMOVE;
    }

    static gboolean WaitedTooLong (gpointer data)
    {
        auto* loop = static_cast<Loop*> (data);
        loop->waiting = 0;
        SessionRun* run = loop->run;
        const Panel* panel = Panels ().Find (loop->id);
        run->Fail (*loop, run->file + ": " + RecordOf (run->plan[run->next]) + ": the page " +
                              std::to_string (panel != nullptr ? panel->resId : 0) + " is still open after " +
                              std::to_string (PageCloseWaitMs / 1000) + " s, and the step cannot be taken while it is open");
        return G_SOURCE_REMOVE;
    }

    static gboolean EndRefusingPage (gpointer data)
    {
        auto* loop = static_cast<Loop*> (data);
        loop->ending = 0;
        Panels ().Abort (loop->id);
        return G_SOURCE_REMOVE;
    }

    // Plays steps while the page's loop runs. Nothing may leave through the loop: a
    // failure is kept and thrown once the menu command has returned.
    void PlayInside (Loop& loop)
    {
        if (!loop.settled) {
            // A person sees the page before acting: its loading ends (or fails, and the
            // page may close) before the first step.
            loop.settled = true;
            IterateUntil ([&loop] () {
                WebKitWebView* view = PageViewOf (loop.id);
                return !Panels ().LoopRunning (loop.id) || view == nullptr ||
                       (!webkit_web_view_is_loading (view) && webkit_web_view_get_uri (view) != nullptr);
            }, DefaultPageTimeout);
            IterateUntil ([] () { return !g_main_context_pending (nullptr); }, PageSettleSeconds);
        }
        while (failure.empty () && Panels ().LoopRunning (loop.id)) {
            const int resId = Panels ().Find (loop.id)->resId;
            try {
                UnrollRepeats ();
            } catch (const LoadError& e) {
                Fail (loop, e.message);
                return;
            }
            if (next >= plan.size ()) {
                Fail (loop, file + ": the session ended with the page " + std::to_string (resId) +
                                " open; it was closed by its close box");
                return;
            }
            const SessionStepEntry* entry = EntryOf (*plan[next].raw);
            if (entry != nullptr && !entry->atModalPage) {
                // A person waits for the page to close; the step then follows the menu command.
                loop.waiting = g_timeout_add (PageCloseWaitMs, WaitedTooLong, &loop);
                return;
            }
            const size_t i = next++;
            const std::string record = RecordOf (plan[i]);
            try {
                PlayStep (*plan[i].raw, record, file, out, true);
                GS::MessageLoopExecutor::RunPending ();
                RunMainLoopUntilIdle (StepIdleSeconds);
            } catch (const LoadError& e) {
                Fail (loop, e.message);
            } catch (const std::exception& e) {
                Fail (loop, file + ": " + record + ": " + e.what ());
            } catch (...) {
                Fail (loop, file + ": " + record + ": the step failed on an unexpected error");
            }
        }
    }

    // Keeps the failure and closes the page by its close box; a page that refuses is ended.
    void Fail (Loop& loop, const std::string& message)
    {
        if (failure.empty ())
            failure = message;
        if (!Panels ().LoopRunning (loop.id))
            return;
        Panels ().PressCloseBox (loop.id);
        if (loop.ending == 0)
            loop.ending = g_timeout_add (RefusedCloseMs, EndRefusingPage, &loop);
    }

    // A repeat next in line is replaced by its rounds (a bad one fails here, before any round).
    void UnrollRepeats ()
    {
        while (next < plan.size () && IsRepeat (*plan[next].raw)) {
            std::vector<PlannedStep> rounds = RoundsOf (plan[next], file);
            plan.erase (plan.begin () + static_cast<std::ptrdiff_t> (next));
            plan.insert (plan.begin () + static_cast<std::ptrdiff_t> (next), rounds.begin (), rounds.end ());
        }
    }

    const std::string& file;
    std::ostream& out;
    std::vector<PlannedStep> plan;
    size_t next = 0;
    std::list<Loop> loops;
    std::string failure;
};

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
        SessionRun (steps, fileName, out).Play ();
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
