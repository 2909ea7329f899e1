// The modal dialog: its nested loop, when PanelOpened comes, Abort, the close box, and
// freeing a dialog from inside its own loop.
#include "GuiHost.hpp"

#include "DGPanel.hpp"
#include "panels/PanelWindows.hpp"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace guihost;

// Counts events and runs a step of the test when the dialog opens.
struct Recorder : public DG::PanelObserver {
    int opened = 0;
    int closeRequests = 0;
    bool mappedWhenOpened = false;
    bool refuseClose = false;
    std::function<void ()> onOpened;

    void PanelOpened (const DG::PanelOpenEvent& event) override
    {
        ++opened;
        GtkWidget* window = static_cast<GtkWidget*> (event.GetSource ()->GetNativeWindow ());
        // Read before the step below runs, because a step may end the loop or free the dialog, and
        // the event's source could not be used after that.
        mappedWhenOpened = gtk_widget_get_mapped (window);
        if (onOpened)
            onOpened ();
    }
    void PanelCloseRequested (const DG::PanelCloseRequestEvent&, bool* accepted) override
    {
        ++closeRequests;
        // The flag is written just to refuse. When the close is accepted, the caller's own value
        // stays as it came.
        if (refuseClose)
            *accepted = false;
    }
};

// Ends a loop the test failed to end, so a fault shows as a failure, not a hang.
guint Watchdog (DG::ModalDialog& dialog, bool& fired)
{
    struct Args { DG::ModalDialog* dialog; bool* fired; };
    // GLib calls the last lambda when the source is destroyed, whether the timer fired or was
    // removed, so Args is freed once on both paths. The callback writes through a pointer to the
    // caller's flag, so that flag must live until the timer is gone.
    return g_timeout_add_full (G_PRIORITY_DEFAULT, 5000, [] (gpointer data) -> gboolean {
        auto* args = static_cast<Args*> (data);
        *args->fired = true;
        args->dialog->Abort ();
        return G_SOURCE_REMOVE;
    }, new Args {&dialog, &fired}, [] (gpointer data) { delete static_cast<Args*> (data); });
}

class ModalDialogTest : public testing::Test {
protected:
    void TearDown () override
    {
        // gtest calls TearDown after the test body has returned, so the dialogs declared there are
        // already destroyed and a window still counted here is a leak.
        EXPECT_EQ (host::Panels ().OpenWindowCount (), 0) << "a window outlived its dialog";
    }
};

TEST_F (ModalDialogTest, TakesTitleSizeAndItemsFromItsResource)
{
    DG::ModalDialog dialog (ACAPI_OwnResModule, PageDialog, ACAPI_OwnResModule);
    ASSERT_TRUE (dialog.IsValid ()) << dialog.GetFailure ().ToCStr ().Get ();
    GtkWindow* window = GTK_WINDOW (dialog.GetNativeWindow ());
    EXPECT_STREQ (gtk_window_get_title (window), "Test Page");
    EXPECT_TRUE (gtk_window_get_modal (window));
    int width = 0, height = 0;
    gtk_window_get_default_size (window, &width, &height);
    // The widest item ends at 0 + 640 and the lowest at 490 + 24 = 514; 12 more on both axes gives
    // 652 by 526. Changing the items of resource 500 changes these numbers.
    EXPECT_EQ (width, 652);     // the items' extent and a margin
    EXPECT_EQ (height, 526);
    EXPECT_TRUE (GTK_IS_CONTAINER (dialog.GetContentContainer ()));
    EXPECT_EQ (gtk_widget_get_parent (GTK_WIDGET (dialog.GetContentContainer ())), GTK_WIDGET (window));
    EXPECT_EQ (dialog.GetItemCount (), 2);
    EXPECT_EQ (host::Panels ().OpenWindowCount (), 1);
}

TEST_F (ModalDialogTest, ItemsHideOneByOne)
{
    DG::ModalDialog dialog (ACAPI_OwnResModule, PageDialog, ACAPI_OwnResModule);
    ASSERT_TRUE (dialog.IsValid ());
    // Items are numbered from 1, so 2 is the last one of this dialog and 3 lies just past the end.
    DGHideItem (dialog.GetId (), 2);
    DGHideItem (dialog.GetId (), 3);     // no such item: nothing
    EXPECT_TRUE (DGIsItemVisible (dialog.GetId (), 1));
    EXPECT_FALSE (DGIsItemVisible (dialog.GetId (), 2));
    EXPECT_FALSE (DGIsItemVisible (dialog.GetId (), 3));
}

TEST_F (ModalDialogTest, InvokeRunsUntilAbortWhereverItIsCalled)
{
    enum class Where { FromPanelOpened, FromIdleInLoop, FromCloseBox };
    struct Case { const char* what; Where where; };
    const Case cases[] = {
        {"Abort from PanelOpened", Where::FromPanelOpened},
        {"Abort from an idle callback of the loop", Where::FromIdleInLoop},
        {"the close box, accepted", Where::FromCloseBox},
    };
    // Each round makes its own dialog, so a loop that ended badly in one case cannot disturb the
    // next.
    for (const Case& c : cases) {
        DG::ModalDialog dialog (ACAPI_OwnResModule, PageDialog, ACAPI_OwnResModule);
        ASSERT_TRUE (dialog.IsValid ()) << c.what;
        Recorder recorder;
        dialog.Attach (recorder);
        bool runningInside = false;
        recorder.onOpened = [&] {
            // Sampled before the dialog is told to end; after Abort the answer could already be
            // false.
            runningInside = dialog.IsRunning ();
            if (c.where == Where::FromPanelOpened)
                dialog.Abort ();
            else if (c.where == Where::FromIdleInLoop)
                g_idle_add ([] (gpointer d) -> gboolean { static_cast<DG::ModalDialog*> (d)->Abort (); return G_SOURCE_REMOVE; }, &dialog);
            else
                host::Panels ().PressCloseBox (dialog.GetId ());
        };
        bool watchdog = false;
        // Must be set before Invoke, which does not return until the loop ends.
        const guint timer = Watchdog (dialog, watchdog);
        EXPECT_TRUE (dialog.Invoke ()) << c.what;
        // A timer that fired has already removed itself, and removing its id again would make GLib
        // complain.
        if (!watchdog)
            g_source_remove (timer);
        EXPECT_FALSE (watchdog) << c.what << ": the loop did not end";
        EXPECT_EQ (recorder.opened, 1) << c.what;
        EXPECT_TRUE (recorder.mappedWhenOpened) << c.what;
        EXPECT_TRUE (runningInside) << c.what;
        EXPECT_FALSE (dialog.IsRunning ()) << c.what;
        // Abort ends the loop without asking observers; a close request is raised by the close box
        // alone.
        EXPECT_EQ (recorder.closeRequests, c.where == Where::FromCloseBox ? 1 : 0) << c.what;
        EXPECT_FALSE (gtk_widget_get_visible (GTK_WIDGET (dialog.GetNativeWindow ()))) << c.what;
        // The recorder is declared after the dialog and so is destroyed first; detaching keeps the
        // dialog from holding a dead observer.
        dialog.Detach (recorder);
    }
}

TEST_F (ModalDialogTest, AbortWhenNotRunningIsHarmless)
{
    DG::ModalDialog dialog (ACAPI_OwnResModule, PageDialog, ACAPI_OwnResModule);
    ASSERT_TRUE (dialog.IsValid ());
    dialog.Abort ();    // before the loop: it must not end the coming loop early
    Recorder recorder;
    dialog.Attach (recorder);
    // Ending the loop 50 ms after opening leaves it time to run, so the early Abort above would be
    // noticed if it had been remembered.
    recorder.onOpened = [&] {
        g_timeout_add (50, [] (gpointer d) -> gboolean { static_cast<DG::ModalDialog*> (d)->Abort (); return G_SOURCE_REMOVE; }, &dialog);
    };
    bool watchdog = false;
    const guint timer = Watchdog (dialog, watchdog);
    EXPECT_TRUE (dialog.Invoke ());
    if (!watchdog)
        g_source_remove (timer);
    EXPECT_EQ (recorder.opened, 1) << "the loop ended before the dialog opened";
    dialog.Abort ();    // after the loop
    // A second Invoke runs and opens the dialog again.
    recorder.onOpened = [&] { dialog.Abort (); };
    EXPECT_TRUE (dialog.Invoke ());
    // The count runs over both loops: one opening from the first Invoke and one from the second.
    EXPECT_EQ (recorder.opened, 2);
    dialog.Detach (recorder);
}

TEST_F (ModalDialogTest, RefusedCloseKeepsTheLoopRunning)
{
    DG::ModalDialog dialog (ACAPI_OwnResModule, PageDialog, ACAPI_OwnResModule);
    ASSERT_TRUE (dialog.IsValid ());
    Recorder recorder;
    recorder.refuseClose = true;
    dialog.Attach (recorder);
    struct Probe { DG::ModalDialog* dialog; Recorder* recorder; bool runningAfterRefusal; };
    Probe probe {&dialog, &recorder, false};
    recorder.onOpened = [&] {
        host::Panels ().PressCloseBox (dialog.GetId ());
        // The check waits 200 ms so that a close carried out by a later turn of the loop would
        // also be caught. GLib takes a plain function pointer, so the lambda captures nothing and
        // gets its state through the probe.
        g_timeout_add (200, [] (gpointer d) -> gboolean {
            auto* p = static_cast<Probe*> (d);
            // The request count shows that the close box really reached the observer; without it,
            // a press that did nothing would look like a refusal.
            p->runningAfterRefusal = p->recorder->closeRequests == 1 && p->dialog->IsRunning ();
            p->dialog->Abort ();
            return G_SOURCE_REMOVE;
        }, &probe);
    };
    bool watchdog = false;
    const guint timer = Watchdog (dialog, watchdog);
    EXPECT_TRUE (dialog.Invoke ());
    if (!watchdog)
        g_source_remove (timer);
    EXPECT_TRUE (probe.runningAfterRefusal);
    EXPECT_FALSE (watchdog);
    dialog.Detach (recorder);
}

TEST_F (ModalDialogTest, InvokeInsideItsOwnLoopIsRefused)
{
    DG::ModalDialog dialog (ACAPI_OwnResModule, PageDialog, ACAPI_OwnResModule);
    ASSERT_TRUE (dialog.IsValid ());
    Recorder recorder;
    dialog.Attach (recorder);
    // Starts true, so the check below passes only if the inner Invoke ran and answered false.
    bool second = true;
    recorder.onOpened = [&] {
        // The refused call must return at once and leave the outer loop alone, which the Abort
        // after it then ends.
        second = dialog.Invoke ();
        dialog.Abort ();
    };
    EXPECT_TRUE (dialog.Invoke ());
    EXPECT_FALSE (second);
    dialog.Detach (recorder);
}

// A page that closes itself frees its dialog while the dialog's loop still runs.
TEST_F (ModalDialogTest, DialogFreedInsideItsLoopGoesWhenTheLoopReturns)
{
    auto dialog = std::make_unique<DG::ModalDialog> (ACAPI_OwnResModule, PageDialog, ACAPI_OwnResModule);
    ASSERT_TRUE (dialog->IsValid ());
    // Kept apart from the object, because the id is still needed after the dialog is gone.
    const short id = dialog->GetId ();
    Recorder recorder;
    dialog->Attach (recorder);
    int countInside = -1;
    recorder.onOpened = [&] {
        // Destroys the dialog while its PanelOpened call is still on the stack. The lambda belongs
        // to the recorder, so it survives this. The window is expected to stay until the loop
        // unwinds, hence one window counted inside and none found by id afterwards. No Detach
        // follows, as there is no dialog left to detach from.
        dialog.reset ();
        countInside = host::Panels ().OpenWindowCount ();
    };
    // Invoke is called through the id: the object is gone when the loop returns.
    EXPECT_TRUE (DGPanelInvoke (id));
    EXPECT_EQ (dialog, nullptr);
    EXPECT_EQ (countInside, 1) << "the window went while its loop ran";
    EXPECT_EQ (host::Panels ().Find (id), nullptr);
}

TEST_F (ModalDialogTest, MissingResourceIsRefusedWithItsNumber)
{
    DG::ModalDialog dialog (ACAPI_OwnResModule, MissingDialog, ACAPI_OwnResModule);
    EXPECT_FALSE (dialog.IsValid ());
    EXPECT_EQ (std::string (dialog.GetFailure ().ToCStr ().Get ()),
              "The dialog could not be made: dialog 599 is not among the add-on's resources");
    // A dialog that failed to be made still accepts calls: Invoke answers false without running a
    // loop, Abort does nothing and both handles are null.
    EXPECT_FALSE (dialog.Invoke ());
    dialog.Abort ();
    EXPECT_EQ (dialog.GetNativeWindow (), nullptr);
    EXPECT_EQ (dialog.GetContentContainer (), nullptr);
}

} // namespace
