// Palettes: showing and hiding, the close box with and without event processing, and
// the palette-control messages the host sends to registered modeless windows.
#include "GuiHost.hpp"

#include "DGPanel.hpp"
#include "panels/ModelessWindows.hpp"
#include "panels/PanelWindows.hpp"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace guihost;

// Counts what a palette tells its observer. Visibility is sampled inside the close request because
// the palette has hidden by the time the test can look.
struct Recorder : public DG::PanelObserver {
    int opened = 0;
    int closeRequests = 0;
    bool visibleAtRequest = false;
    void PanelOpened (const DG::PanelOpenEvent&) override { ++opened; }
    // The bool is left unwritten, so this observer does not influence what happens to the close.
    void PanelCloseRequested (const DG::PanelCloseRequestEvent& event, bool*) override
    {
        ++closeRequests;
        visibleAtRequest = event.GetSource ()->IsVisible ();
    }
};

class PaletteTest : public testing::Test {
protected:
    // Runs after the test body's locals are destroyed, so palettes on its stack have already gone.
    // The registrations outlive a test body, and one that stops at a failed ASSERT would otherwise
    // leave its id to the next test.
    void TearDown () override
    {
        EXPECT_EQ (host::Panels ().OpenWindowCount (), 0) << "a window outlived its palette";
        host::Modeless ().Clear ();
    }
};

TEST_F (PaletteTest, ShowOpensOnceHideAndShowAgain)
{
    const GS::Guid guid ("6A2E04F1-7C3B-4D5E-9F10-223344556677");
    DG::Palette palette (ACAPI_OwnResModule, PaletteDialog, ACAPI_OwnResModule, guid);
    ASSERT_TRUE (palette.IsValid ()) << palette.GetFailure ().ToCStr ().Get ();
    EXPECT_EQ (host::Panels ().Find (palette.GetId ())->guid, guid);
    EXPECT_FALSE (gtk_window_get_modal (GTK_WINDOW (palette.GetNativeWindow ())));
    Recorder recorder;
    palette.Attach (recorder);
    palette.BeginEventProcessing ();
    EXPECT_FALSE (palette.IsVisible ());
    palette.Show (-32768);
    palette.BringToFront ();
    EXPECT_TRUE (palette.IsVisible ());
    // The notification is awaited in the event loop rather than expected as soon as Show returns.
    EXPECT_TRUE (RunUntil ([&] { return recorder.opened == 1; }));
    palette.Hide ();
    EXPECT_FALSE (palette.IsVisible ());
    palette.Show ();
    EXPECT_TRUE (RunUntil ([&] { return gtk_widget_get_mapped (GTK_WIDGET (palette.GetNativeWindow ())); }));
    // Checked only once the second Show has mapped the window again: opening is reported for the
    // first Show and not repeated after a Hide.
    EXPECT_EQ (recorder.opened, 1);
    palette.DisableItems ();
    EXPECT_FALSE (palette.AreItemsEnabled ());
    EXPECT_FALSE (gtk_widget_get_sensitive (GTK_WIDGET (palette.GetContentContainer ())));
    palette.EnableItems ();
    EXPECT_TRUE (palette.AreItemsEnabled ());
    palette.EndEventProcessing ();
    // The recorder is declared after the palette and so destroyed before it; detaching keeps the
    // palette from outliving an observer it still refers to.
    palette.Detach (recorder);
}

TEST_F (PaletteTest, CloseBoxHidesAndAsksObserversOnlyWhileProcessingEvents)
{
    struct Case { const char* what; bool processing; int requests; };
    const Case cases[] = {
        {"processing events: the observer is asked, the palette hides", true, 1},
        {"not processing events: the palette hides, nobody is asked", false, 0},
    };
    for (const Case& c : cases) {
        DG::Palette palette (ACAPI_OwnResModule, PaletteDialog, ACAPI_OwnResModule);
        ASSERT_TRUE (palette.IsValid ()) << c.what;
        Recorder recorder;
        palette.Attach (recorder);
        if (c.processing)
            palette.BeginEventProcessing ();
        palette.Show ();
        ASSERT_TRUE (RunUntil ([&] { return gtk_widget_get_mapped (GTK_WIDGET (palette.GetNativeWindow ())); })) << c.what;
        ASSERT_TRUE (host::Panels ().PressCloseBox (palette.GetId ())) << c.what;
        EXPECT_TRUE (RunUntil ([&] { return !palette.IsVisible (); })) << c.what;
        // Read after the palette has hidden, so a request sent on the way would already be
        // counted.
        EXPECT_EQ (recorder.closeRequests, c.requests) << c.what;
        if (c.processing) {
            // Shows the order: the observer is asked first, and the palette hides afterwards.
            EXPECT_TRUE (recorder.visibleAtRequest) << c.what;
        }
        // Closing only hides; the window goes with the palette object at the end of each pass.
        EXPECT_EQ (host::Panels ().OpenWindowCount (), 1) << c.what << ": the close box freed the window";
        palette.Detach (recorder);
    }
}

// What a registered window's callback received.
struct Received {
    Int32 refId;
    API_PaletteMessageID message;
    // For APIPalMsg_IsPaletteVisible this holds the address of the sender's bool, a local of the
    // test, so it is written during the callback and not followed later.
    IntPtr param;
};
// File-wide because the callbacks are plain function pointers and cannot capture a test's locals;
// tests clear it before counting.
std::vector<Received> received;
bool answerVisible = true;

// Only the visibility query may write through param: the other messages are sent with 0, which
// must not be dereferenced.
GSErrCode RecordMessage (Int32 refId, API_PaletteMessageID message, IntPtr param)
{
    received.push_back ({refId, message, param});
    if (message == APIPalMsg_IsPaletteVisible)
        *reinterpret_cast<bool*> (param) = answerVisible;
    return NoError;
}

// Removes the registration while SendMessage is still calling it, and hands the result of that
// removal back as the callback's own.
GSErrCode UnregisterItself (Int32 refId, API_PaletteMessageID, IntPtr)
{
    return ACAPI_UnregisterModelessWindow (refId);
}

TEST_F (PaletteTest, MessagesOneToSevenReachTheRegisteredWindow)
{
    const API_Guid guid = GSGuid2APIGuid (GS::Guid ("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"));
    ASSERT_EQ (ACAPI_RegisterModelessWindow (1922531539, &RecordMessage, 0x7F7, guid), NoError);
    EXPECT_EQ (host::Modeless ().Find (1922531539)->flags, 0x7F7u);
    received.clear ();
    struct Case { const char* what; API_PaletteMessageID message; };
    // Six messages that carry no param; the seventh, the visibility query, is sent separately
    // below because it needs an address to answer into.
    const Case cases[] = {
        {"close", APIPalMsg_ClosePalette},
        {"hide begin", APIPalMsg_HidePalette_Begin},
        {"hide end", APIPalMsg_HidePalette_End},
        {"disable items begin", APIPalMsg_DisableItems_Begin},
        {"disable items end", APIPalMsg_DisableItems_End},
        {"open", APIPalMsg_OpenPalette},
    };
    for (const Case& c : cases) {
        received.clear ();
        EXPECT_EQ (host::Modeless ().SendMessage (1922531539, c.message, 0), NoError) << c.what;
        ASSERT_EQ (received.size (), 1u) << c.what;
        EXPECT_EQ (received[0].refId, 1922531539) << c.what;
        EXPECT_EQ (received[0].message, c.message) << c.what;
    }
    for (bool visible : {true, false}) {
        answerVisible = visible;
        // Starts as the opposite of the expected answer: for visible = true it begins false, so
        // the check passes only if the callback wrote through the pointer.
        bool answer = !visible;
        EXPECT_EQ (host::Modeless ().SendMessage (1922531539, APIPalMsg_IsPaletteVisible,
                                                  reinterpret_cast<IntPtr> (&answer)), NoError);
        EXPECT_EQ (answer, visible);
    }
    // An id that was never registered gives the same error as one already unregistered, below.
    EXPECT_EQ (host::Modeless ().SendMessage (77, APIPalMsg_OpenPalette, 0), APIERR_BADID);
    EXPECT_EQ (ACAPI_UnregisterModelessWindow (1922531539), NoError);
    received.clear ();
    EXPECT_EQ (host::Modeless ().SendMessage (1922531539, APIPalMsg_OpenPalette, 0), APIERR_BADID);
    EXPECT_TRUE (received.empty ());
    EXPECT_EQ (ACAPI_UnregisterModelessWindow (1922531539), APIERR_BADID);
}

TEST_F (PaletteTest, RegistrationsReplaceAndMayEndInsideTheirCallback)
{
    const API_Guid guid {};
    EXPECT_EQ (ACAPI_RegisterModelessWindow (5, nullptr, 0x7F7, guid), APIERR_BADPARS);
    ASSERT_EQ (ACAPI_RegisterModelessWindow (5, &RecordMessage, 0x7F7, guid), NoError);
    // Registering an id again replaces its callback instead of adding a second entry, so the count
    // stays at 1.
    ASSERT_EQ (ACAPI_RegisterModelessWindow (5, &UnregisterItself, 0x7F7, guid), NoError);
    EXPECT_EQ (host::Modeless ().Count (), 1u);
    received.clear ();
    // The callback unregisters id 5 during this call, yet the send must still finish and return
    // NoError.
    EXPECT_EQ (host::Modeless ().SendMessage (5, APIPalMsg_ClosePalette, 0), NoError);
    EXPECT_TRUE (received.empty ()) << "the first registration still answered";
    EXPECT_EQ (host::Modeless ().Find (5), nullptr);
}

} // namespace
