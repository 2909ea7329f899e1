// No timer or idle callback of ours that a case started may outlive it: a source left
// behind fires into a later case, whose objects may sit where the first case's were.
// Every case of a binary that links this file is checked when it ends.
#include <dlfcn.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// The id the next attached source gets: ids grow by one per source.
guint NextSourceId ()
{
    GSource* probe = g_idle_source_new ();
    const guint id = g_source_attach (probe, nullptr);
    g_source_destroy (probe);
    g_source_unref (probe);
    return id + 1;
}

// GLib's record behind g_source_set_callback, which g_timeout_add and g_idle_add use.
struct SourceCallback {
    guint refCount;
    GSourceFunc func;
    gpointer data;
    GDestroyNotify notify;
};

// A timeout or idle source whose callback is code of this program (the tests, the host and
// the add-on's code linked in), not of the toolkit or the web engine, which keep timers
// of their own across cases.
bool MadeByThisProgram (GSource* source)
{
    if ((source->source_funcs != &g_timeout_funcs && source->source_funcs != &g_idle_funcs) ||
        source->callback_data == nullptr)
        return false;
    const auto* callback = static_cast<const SourceCallback*> (source->callback_data);
    Dl_info where, here;
    if (dladdr (reinterpret_cast<void*> (callback->func), &where) == 0 ||
        dladdr (reinterpret_cast<void*> (&NextSourceId), &here) == 0)
        return false;
    return where.dli_fbase == here.dli_fbase;
}

class SourceCheck : public testing::EmptyTestEventListener {
    void OnTestStart (const testing::TestInfo&) override { first = NextSourceId (); }

    void OnTestEnd (const testing::TestInfo&) override
    {
        const guint end = NextSourceId ();
        std::string left;
        for (guint id = first; id < end; ++id) {
            GSource* source = g_main_context_find_source_by_id (nullptr, id);
            if (source != nullptr && MadeByThisProgram (source))
                left += " " + std::to_string (id);
        }
        EXPECT_TRUE (left.empty ()) << "timers or idle callbacks this case started are still waiting (source ids" << left << ")";
    }

    guint first = 0;
};

const bool installed = (testing::UnitTest::GetInstance ()->listeners ().Append (new SourceCheck), true);

} // namespace
