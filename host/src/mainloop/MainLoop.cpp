/*
 * Feeds the queued tasks into the GLib default context as an event source. Prepare and Check look
 * at the pending count, Dispatch runs the tasks, and WakeUp interrupts a poll that is already
 * sleeping. InstallExecutorSource registers both the source and the wake-up; the two waiting
 * functions differ in the stop condition they pass to IterateUntil.
 */
#include "mainloop/MainLoop.hpp"

#include <exception>
#include <iostream>

#include <glib.h>

#include "GSException.hpp"
#include "MessageLoopExecutor.hpp"
#include "api/Notifier.hpp"
#include "gsroot/ExecutorWake.hpp"
#include "session/PageDriver.hpp"

namespace host {

namespace {

gboolean Prepare (GSource*, gint* timeout)
{
    *timeout = -1;
    return GS::MessageLoopExecutor::PendingCount () > 0;
}

gboolean Check (GSource*)
{
    return GS::MessageLoopExecutor::PendingCount () > 0;
}

gboolean Dispatch (GSource*, GSourceFunc, gpointer)
{
    // A task is the add-on's code: what it changes is told when it returns. An exception
    // must not unwind through GLib.
    AddOnCall call;
    try {
        GS::MessageLoopExecutor::RunPending ();
    } catch (const GS::GSException& e) {
        std::cerr << "host: a queued task failed: " << e.GetMessage () << "\n";
    } catch (const std::exception& e) {
        std::cerr << "host: a queued task failed: " << e.what () << "\n";
    } catch (...) {
        std::cerr << "host: a queued task failed on an unknown exception\n";
    }
    // Continuing keeps the source attached even after a failed task. Removing it would be final,
    // because `installed` stays true.
    return G_SOURCE_CONTINUE;
}

GSourceFuncs executorFuncs = {Prepare, Check, Dispatch, nullptr, nullptr, nullptr};

void WakeUp ()
{
    g_main_context_wakeup (nullptr);
}

} // namespace

void InstallExecutorSource ()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    GSource* source = g_source_new (&executorFuncs, sizeof (GSource));
    g_source_set_name (source, "host message-loop executor");
    g_source_attach (source, nullptr);
    // The context took its own reference when the source was attached, so it is now the owner.
    g_source_unref (source);
    GS::SetMessageLoopWakeUp (WakeUp);
}

void RunMainLoopFor (double seconds)
{
    IterateUntil ([] () { return false; }, seconds);
}

bool RunMainLoopUntilIdle (double seconds)
{
    return IterateUntil ([] () {
        return !g_main_context_pending (nullptr) && GS::MessageLoopExecutor::PendingCount () == 0;
    }, seconds);
}

} // namespace host
