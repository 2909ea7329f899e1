// Pages in real dialogs: the controller's Show of a modal page (a fresh dialog each time,
// freed after its loop), the close box, failures, palettes and their control messages,
// reference-id collisions, and closing all pages while a modal loop runs.
#include "GuiHost.hpp"

#include "Browser.hpp"
#include "BrowserController.hpp"
#include "BrowserDlgModal.hpp"
#include "BrowserDlgModeless.hpp"
#include "BrowserObservers.hpp"
#include "GSFastLock.hpp"
#include "ServicePeer.hpp"
#include "Services/OpenPages.hpp"
#include "panels/ModelessWindows.hpp"
#include "panels/PanelWindows.hpp"
#include "report/ReportWindow.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace guihost;
using vemrox::Browser;
using vemrox::BrowserDialogType;
using vemrox::BrowserDlgModelessBase;

Browser& NewPage (BrowserDialogType type, short resourceId, const GS::Guid& guid = GS::Guid::Generate ())
{
    // A GUID that is already registered keeps its first instance, so the reference returned would
    // then be the older page with its own type and resource. The default argument makes a fresh
    // GUID per call to avoid that. The page belongs to the registry, so do not use the reference
    // after FreeAll.
    Browser::CreateInstance (vemrox::BrowserOptions (type, resourceId, guid, "ArdenoBridgeName", false));
    return *Browser::GetInstance (guid);
}

const GS::Guid& GuidOf (const Browser& page)
{
    return page.GetController ()->GetOptions ().GetDlgGuid ();
}

// Calls `step` from the running loop every 10 ms until it answers true.
guint Poll (std::function<bool ()> step)
{
    // The source owns a heap copy of the step and frees it when it is destroyed, either after the
    // step answers true or through g_source_remove. The caller may remove the returned id only
    // while the step has not yet answered true.
    return g_timeout_add_full (G_PRIORITY_DEFAULT, 10, [] (gpointer data) -> gboolean {
        return (*static_cast<std::function<bool ()>*> (data)) () ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
    }, new std::function<bool ()> (std::move (step)), [] (gpointer data) { delete static_cast<std::function<bool ()>*> (data); });
}

// The page's dialog once its window is on the screen, else null.
vemrox::BrowserDlgBase* MappedDialog (const Browser& page)
{
    vemrox::BrowserDlgBase* dialog = page.GetController ()->GetBrowserDialog ();
    // Checked in this order because a page has no dialog before Show, and a dialog may be without
    // a window; gtk_widget_get_mapped needs a real widget.
    return dialog != nullptr && dialog->GetAcWindow () != nullptr && gtk_widget_get_mapped (GTK_WIDGET (dialog->GetAcWindow ()))
        ? dialog : nullptr;
}

// Shows a modal page and runs `inside` once its window is mapped; a page the test fails
// to close is closed after 5 s, so a fault shows as a failure, not a hang.
GSErrCode ShowModal (Browser& page, const GS::UniString& url, std::function<void (vemrox::BrowserDlgBase&)> inside,
                     bool& timedOut)
{
    timedOut = false;
    bool done = false;
    const gint64 end = g_get_monotonic_time () + 5 * G_USEC_PER_SEC;
    // Installed before Show, since for a modal page Show blocks in the dialog's loop and this poll
    // is what runs inside it. It captures locals of this function by reference, so it must be gone
    // before the function returns.
    const guint poll = Poll ([&page, inside, end, &timedOut, &done] {
        if (vemrox::BrowserDlgBase* dialog = MappedDialog (page)) {
            // Set before the step, because the source removes itself on the way out and must not
            // be removed a second time below.
            done = true;
            inside (*dialog);
            return true;
        }
        if (g_get_monotonic_time () > end) {
            done = timedOut = true;
            page.Close ();
            return true;
        }
        return false;
    });
    const GSErrCode result = page.Show (url);
    // Show can return without the poll having seen a window, for example when no dialog was made;
    // the source is then still installed and would later write to dead locals.
    if (!done)
        g_source_remove (poll);
    return result;
}

// The web view inside a widget tree, or null.
WebKitWebView* FindView (GtkWidget* widget)
{
    if (WEBKIT_IS_WEB_VIEW (widget))
        return WEBKIT_WEB_VIEW (widget);
    if (!GTK_IS_CONTAINER (widget))
        return nullptr;
    WebKitWebView* found = nullptr;
    // GTK hands back a new list whose nodes belong to the caller while the widgets do not, so the
    // list alone is freed. The search goes depth first and stops at the first web view.
    GList* children = gtk_container_get_children (GTK_CONTAINER (widget));
    for (GList* child = children; child != nullptr && found == nullptr; child = child->next)
        found = FindView (GTK_WIDGET (child->data));
    g_list_free (children);
    return found;
}

class PageDialogsTest : public testing::Test {
protected:
    void TearDown () override
    {
        // Pages go before the counts are taken. Windows must be gone at once, whereas web views
        // may need some turns of the main loop to be released, so that count is given RunUntil's
        // two seconds.
        Browser::FreeAll ();
        EXPECT_EQ (host::Panels ().OpenWindowCount (), 0) << "a page's window outlived it";
        EXPECT_TRUE (RunUntil ([] { return vemrox::BrowserWrapper::LiveViewCount () == 0; })) << "a web view outlived its page";
    }
};

TEST_F (PageDialogsTest, ModalShowRunsAFreshDialogEachTimeAndFreesItAfterTheLoop)
{
    Browser& page = NewPage (BrowserDialogType::Modal, PageDialog);
    // A copy, so that it does not depend on the page's options while dialogs come and go.
    const GS::Guid guid = GuidOf (page);
    struct Case {
        const char* what;
        const char* url;
        std::function<void ()> close;
    };
    // Three ways to end the same loop: a direct call, the JSON request a page sends over its
    // bridge, which is answered with an empty string, and the host's close box. The same page
    // object serves all three, so the later cases also show that a closed page can be shown again.
    const Case cases[] = {
        {"closed by the instance", "about:blank#first", [&page] { page.Close (); }},
        {"closed by the page's own close request", "about:blank#second",
         [&guid] { EXPECT_EQ (vemrox::BrowserController::HiJackedMac (guid.ToString ().c_str (),
                                                                        R"({"request":"close","id":"1","param":"{}"})"), ""); }},
        {"closed by the close box", "about:blank#third",
         [&page] { host::Panels ().PressCloseBox (page.GetController ()->GetBrowserDialog ()->GetDialog ()->GetId ()); }},
    };
    std::vector<short> dialogIds;
    for (const Case& c : cases) {
        bool openInside = false;
        int windowsInside = 0;
        // -1 means the step inside the loop did not run, which keeps that apart from a count of 0
        // hidden items passing by accident.
        int itemsShown = -1;
        std::string urlInside;
        bool timedOut = false;
        // The step just records what it sees while the dialog is open; the checks follow after the
        // loop, when the dialog is already freed.
        const GSErrCode result = ShowModal (page, GS::UniString::FromUTF8 (c.url), [&] (vemrox::BrowserDlgBase& dialog) {
            const short id = dialog.GetDialog ()->GetId ();
            dialogIds.push_back (id);
            openInside = Browser::IsPageOpen (guid);
            windowsInside = host::Panels ().OpenWindowCount ();
            itemsShown = 0;
            // Item numbers start at 1. Resource 500 has two items and both must be hidden under
            // the web view, so the expected sum is 0.
            for (short item = 1; item <= DGGetDialogItemCount (id); ++item)
                itemsShown += DGIsItemVisible (id, item) ? 1 : 0;
            urlInside = page.GetUrl ().ToUTF8 ();
            // Comes last, because the readings above need the page to be open still.
            c.close ();
        }, timedOut);
        EXPECT_FALSE (timedOut) << c.what << ": the loop did not end";
        EXPECT_EQ (result, NoError) << c.what;
        EXPECT_EQ (page.GetController ()->GetFailure (), "") << c.what;
        EXPECT_TRUE (openInside) << c.what;
        EXPECT_EQ (windowsInside, 1) << c.what;
        EXPECT_EQ (itemsShown, 0) << c.what << ": the resource's items show beside the page";
        EXPECT_EQ (urlInside, c.url) << c.what;
        EXPECT_FALSE (Browser::IsPageOpen (guid)) << c.what;
        // Closing ends the dialog, not the registration; FreeAll is what removes the instance.
        EXPECT_TRUE (Browser::HasInstance (guid)) << c.what;
        EXPECT_EQ (host::Panels ().OpenWindowCount (), 0) << c.what << ": the dialog was not freed after its loop";
    }
    // Stops the test before the indexing below if one of the rounds did not reach its dialog.
    ASSERT_EQ (dialogIds.size (), 3u);
    // Different ids from one round to the next show that Show made a new dialog and did not reuse
    // the last one.
    EXPECT_NE (dialogIds[0], dialogIds[1]);
    EXPECT_NE (dialogIds[1], dialogIds[2]);
}

TEST_F (PageDialogsTest, APageThatDoesNotLoadClosesAndSaysWhy)
{
    Browser& page = NewPage (BrowserDialogType::Modal, PageDialog);
    bool timedOut = false;
    bool leftOpen = false;
    const GSErrCode result = ShowModal (page, "file:///no/such/folder/page.html", [&] (vemrox::BrowserDlgBase&) {
        // Nothing closes the page here: only its failed load may end the loop.
        leftOpen = true;
    }, timedOut);
    // Proves that the window was mapped and the step ran, so the error came from a page already on
    // the screen and not from a dialog that could not be made.
    EXPECT_TRUE (leftOpen);
    // The failed load closes the page and turns the return value of Show into an error, although
    // the loop itself ended normally.
    EXPECT_EQ (result, APIERR_GENERAL);
    EXPECT_FALSE (page.GetController ()->GetFailure ().empty ());
    EXPECT_FALSE (Browser::IsPageOpen (GuidOf (page)));
    EXPECT_EQ (host::Panels ().OpenWindowCount (), 0);
    // Checked here, before TearDown calls FreeAll, so the view has to go through the close alone.
    EXPECT_TRUE (RunUntil ([] { return vemrox::BrowserWrapper::LiveViewCount () == 0; })) << "the view outlived its page";
}

TEST_F (PageDialogsTest, OpeningATilePageThatDoesNotLoadAlertsWithAddressAndReason)
{
    testpeer::ClosedPort closed;
    // The port number comes from the helper at run time, so both the override and the expected
    // address are built from it.
    const std::string loopback = "http://127.0.0.1:" + std::to_string (closed.Port ());
    struct Case {
        const char* what;
        std::string override;   // empty: the bundle's pages (none here)
        std::string address;
    };
    const Case cases[] = {
        {"no pages beside the bundle", "", "file:///pages/tiles.html"},
        {"an override to a closed loopback port", loopback + "/", loopback + "/pages/tiles.html"},
    };
    for (const Case& c : cases) {
        if (!c.override.empty ())
            setenv ("ARDENO_PAGES_URL", c.override.c_str (), 1);
        // Empties the report list so that the last entry read below comes from this case.
        host::Reports ().Clear ();
        bool timedOut = false;
        // Nothing closes the page but its failed load; after 8 s the test does.
        const guint watchdog = g_timeout_add (8000, [] (gpointer flag) -> gboolean {
            *static_cast<bool*> (flag) = true;
            // Ends the modal loop from inside, which lets DoOpenBrowser return and the test report
            // the failure.
            Browser::CloseAll ();
            return G_SOURCE_REMOVE;
        }, &timedOut);
        const GSErrCode result = vemrox::DoOpenBrowser (vemrox::TilePage);
        if (!timedOut)
            g_source_remove (watchdog);
        // Unset right after the call and before the assertions, since a failing ASSERT returns
        // from the test and would leave the override to later tests.
        unsetenv ("ARDENO_PAGES_URL");
        EXPECT_FALSE (timedOut) << c.what << ": the failed load did not close the page";
        EXPECT_NE (result, NoError) << c.what;
        const std::string start = "The page could not be opened (" + c.address + "): ";
        const auto& reports = host::Reports ().Entries ();
        ASSERT_FALSE (reports.empty ()) << c.what;
        EXPECT_TRUE (reports.back ().alert) << c.what;
        // rfind with position 0 can match at index 0 alone, so this is a prefix test. The reason
        // that follows comes from the loader and is checked just for not being empty, by comparing
        // lengths.
        EXPECT_EQ (reports.back ().text.rfind (start, 0), 0u) << c.what << ": " << reports.back ().text;
        EXPECT_GT (reports.back ().text.size (), start.size ()) << c.what << ": no reason";
        EXPECT_FALSE (Browser::IsPageOpen (vemrox::roofTilingGuid)) << c.what;
        EXPECT_EQ (host::Panels ().OpenWindowCount (), 0) << c.what;
    }
}

TEST_F (PageDialogsTest, HideAndCloseBeforeShowDoNothing)
{
    // Run for all three types because modal pages and the two palette kinds go through different
    // dialog classes.
    for (BrowserDialogType type : {BrowserDialogType::Modal, BrowserDialogType::Palette, BrowserDialogType::Modeless}) {
        Browser& page = NewPage (type, type == BrowserDialogType::Modal ? PageDialog : PaletteDialog);
        // None of these calls may create a dialog as a side effect. An address given before Show
        // is likewise expected to open nothing.
        page.Hide ();
        page.Close ();
        page.Reload ();
        page.LoadUrl ("file:///x.html");
        EXPECT_FALSE (Browser::IsPageOpen (GuidOf (page))) << int (type);
        EXPECT_EQ (page.GetController ()->GetBrowserDialog (), nullptr) << int (type);
        EXPECT_EQ (host::Panels ().OpenWindowCount (), 0) << int (type);
    }
}

TEST_F (PageDialogsTest, AShowThatMakesNoDialogFailsWithItsReason)
{
    struct Case {
        const char* what;
        BrowserDialogType type;
        short resourceId;
        const char* reason;
    };
    // The reasons are fragments, matched anywhere in the failure text. The last case casts 7 to
    // the enum to reach the branch for a type that has no dialog class.
    const Case cases[] = {
        {"modal page of a missing resource", BrowserDialogType::Modal, MissingDialog, "dialog 599 is not among"},
        {"palette of a missing resource", BrowserDialogType::Palette, MissingDialog, "dialog 599 is not among"},
        {"a dialog type without a class", static_cast<BrowserDialogType> (7), PageDialog, "no dialog is made for dialog type 7"},
    };
    for (const Case& c : cases) {
        // Each case has a fresh GUID, so the failure text read below belongs to this page alone.
        Browser& page = NewPage (c.type, c.resourceId);
        EXPECT_EQ (page.Show ("file:///x.html"), APIERR_GENERAL) << c.what;
        EXPECT_NE (page.GetController ()->GetFailure ().find (c.reason), std::string::npos)
            << c.what << ": " << page.GetController ()->GetFailure ();
        EXPECT_FALSE (Browser::IsPageOpen (GuidOf (page))) << c.what;
        EXPECT_EQ (host::Panels ().OpenWindowCount (), 0) << c.what;
    }
}

TEST_F (PageDialogsTest, PaletteControlMessagesActOnTheirPage)
{
    Browser& page = NewPage (BrowserDialogType::Palette, PaletteDialog);
    ASSERT_EQ (page.Show ("about:blank"), NoError) << page.GetController ()->GetFailure ();
    // Asked for after Show. An id of 0 stands for a GUID that is not registered, hence the check
    // that follows.
    const Int32 refId = BrowserDlgModelessBase::DialogRefId (GuidOf (page));
    ASSERT_NE (refId, 0);
    ASSERT_NE (host::Modeless ().Find (refId), nullptr) << "the palette is not registered with the host";
    EXPECT_EQ (host::Modeless ().Find (refId)->flags, 2039u);
    const short id = page.GetController ()->GetBrowserDialog ()->GetDialog ()->GetId ();
    ASSERT_TRUE (host::Panels ().IsVisible (id));

    // The state expected once the message has been handled. The steps build on one another, so
    // moving or inserting one changes what the later ones must show.
    struct Step {
        Int32 message;
        bool visible;
        bool itemsEnabled;
    };
    // Hide-begin and hide-end work as a pair that remembers the state before it. After 6 the
    // palette is visible, 2 hides it and 3 brings it back; after 1 it is hidden, so the same pair
    // leaves it hidden. Message 4 disables items while the palette is visible but has no effect on
    // the hidden one.
    const Step steps[] = {
        {4, true, false},   // disable items
        {5, true, true},    // enable them again
        {1, false, true},   // close: hidden
        {6, true, true},    // open
        {2, false, true},   // hide-begin of a visible palette
        {3, true, true},    // hide-end shows it again
        {1, false, true},
        {2, false, true},   // hide-begin of a hidden palette
        {3, false, true},   // hide-end leaves it hidden
        {4, false, true},   // items of a hidden palette are left alone
        {99, false, true},  // unknown message
    };
    for (const Step& s : steps) {
        EXPECT_EQ (host::Modeless ().SendMessage (refId, s.message, 0), NoError) << s.message;
        EXPECT_EQ (host::Panels ().IsVisible (id), s.visible) << "after message " << s.message;
        EXPECT_EQ (DGPanelAreItemsEnabled (id), s.itemsEnabled) << "after message " << s.message;
        // Preset to the opposite of the expected answer, so the check fails if message 7 does not
        // write its result. The message parameter carries the address of the bool.
        bool visible = !s.visible;
        host::Modeless ().SendMessage (refId, 7, reinterpret_cast<IntPtr> (&visible));
        EXPECT_EQ (visible, s.visible) << "message 7 after message " << s.message;
    }

    // The close box only hides the palette.
    host::Modeless ().SendMessage (refId, 6, 0);
    host::Panels ().PressCloseBox (id);
    EXPECT_TRUE (RunUntil ([id] { return !host::Panels ().IsVisible (id); }));
    // Hidden is not closed: the page stays open and message 6 shows the same window again, while
    // Close below also takes it out of the host's list.
    EXPECT_TRUE (Browser::IsPageOpen (GuidOf (page)));
    host::Modeless ().SendMessage (refId, 6, 0);
    EXPECT_TRUE (host::Panels ().IsVisible (id));

    page.Close ();
    EXPECT_FALSE (Browser::IsPageOpen (GuidOf (page)));
    EXPECT_EQ (host::Modeless ().Find (refId), nullptr) << "the closed palette is still registered with the host";
    EXPECT_EQ (host::Panels ().OpenWindowCount (), 0);
    // Its reference id stays known: messages find no page and change nothing.
    bool untouched = true;
    // Called directly, because the host no longer finds this id. The visibility query still
    // returns NoError and answers false, overwriting the true put there before the call.
    EXPECT_EQ (BrowserDlgModelessBase::PaletteAPIControlCallBack (refId, APIPalMsg_IsPaletteVisible,
                                                                  reinterpret_cast<IntPtr> (&untouched)), NoError);
    EXPECT_FALSE (untouched);
}

TEST_F (PageDialogsTest, APaletteTakesNewAddressesThroughItsChannel)
{
    Browser& page = NewPage (BrowserDialogType::Palette, PaletteDialog);
    ASSERT_EQ (page.Show ("about:blank"), NoError);
    ASSERT_NE (page.GetController ()->GetPipeClient (), nullptr);
    // Looked up once and reused below: new addresses must move this same view and not replace it.
    WebKitWebView* view = FindView (GTK_WIDGET (page.GetController ()->GetBrowserDialog ()->GetAcWindow ()));
    ASSERT_NE (view, nullptr) << "no web view in the palette's window";
    auto at = [view] (const char* uri) {
        // Navigation needs turns of the main loop, so each check waits up to two seconds.
        // g_strcmp0 accepts the null that a view without an address returns.
        return RunUntil ([view, uri] { return g_strcmp0 (webkit_web_view_get_uri (view), uri) == 0; });
    };
    // Waits for the first address before sending the next, so that the two loads cannot be mixed
    // up.
    EXPECT_TRUE (at ("about:blank"));
    page.LoadUrl ("about:blank#moved");
    EXPECT_TRUE (at ("about:blank#moved")) << webkit_web_view_get_uri (view);
    page.Reload ();
    // A reload keeps the address the page was moved to and does not go back to the one given to
    // Show.
    EXPECT_TRUE (at ("about:blank#moved")) << webkit_web_view_get_uri (view);
}

TEST_F (PageDialogsTest, APageShownAgainGetsANewChannelAndClosingFreesIt)
{
    using vemrox::BrowserObservers;
    Browser& page = NewPage (BrowserDialogType::Palette, PaletteDialog);
    ASSERT_EQ (page.Show ("about:blank"), NoError);
    // The name is made from the page's GUID and the process id, so it stays the same when the page
    // is shown again and can be used for every lookup here.
    const GS::UniString name = page.GetController ()->GetGeneratedBridgeName ();
    ASSERT_NE (page.GetController ()->GetPipeClient (), nullptr);
    EXPECT_EQ (BrowserObservers::Find (name), page.GetController ()->GetPipeClient ());
    page.Close ();
    // Closing must clear both sides, the controller's pointer and the registry entry; a leftover
    // entry would hold the name against the next Show.
    EXPECT_EQ (page.GetController ()->GetPipeClient (), nullptr);
    EXPECT_EQ (BrowserObservers::Find (name), nullptr) << "the closed page's channel is still registered";

    ASSERT_EQ (page.Show ("about:blank"), NoError);
    vemrox::PipeClient* channel = page.GetController ()->GetPipeClient ();
    ASSERT_NE (channel, nullptr) << "the page shown again has no channel";
    EXPECT_EQ (BrowserObservers::Find (name), channel);
    // Shown while open: the old view and channel go, a new one takes the name.
    ASSERT_EQ (page.Show ("about:blank"), NoError);
    // A size of one shows that the old channel left the registry before or while the new one came
    // in. Finding the name alone would not reveal a second entry.
    EXPECT_EQ (BrowserObservers::GetPipeLines ().size (), 1u);
    EXPECT_EQ (BrowserObservers::Find (name), page.GetController ()->GetPipeClient ());
}

TEST_F (PageDialogsTest, APageWhoseChannelIsRefusedFreesItAndGetsNoPushes)
{
    using vemrox::BrowserObservers;
    Browser& page = NewPage (BrowserDialogType::Modeless, PaletteDialog);
    const GS::UniString name = page.GetController ()->GetGeneratedBridgeName ();
    // Occupies the page's channel name in advance, so that the page's own channel is refused when
    // it is shown.
    auto other = std::make_unique<vemrox::PipeClient> (GS::Guid::Generate (), name, nullptr, false);
    // Taken before Add is given the owning pointer, so the comparison below does not depend on
    // what Add leaves in it.
    vemrox::PipeClient* registered = other.get ();
    ASSERT_TRUE (BrowserObservers::Add (other));
    // A refused channel does not fail Show: the page opens and simply has no channel.
    ASSERT_EQ (page.Show ("about:blank"), NoError);
    EXPECT_EQ (page.GetController ()->GetPipeClient (), nullptr);
    EXPECT_EQ (BrowserObservers::Find (name), registered);
    EXPECT_EQ (BrowserObservers::GetPipeLines ().size (), 1u);
    page.Close ();
    // Close has to go by the page's own channel and not by name, since the name here belongs to
    // another one.
    EXPECT_EQ (BrowserObservers::Find (name), registered) << "the page removed a channel not its own";
}

TEST_F (PageDialogsTest, HideBeginAndEndRememberEachPaletteOnItsOwn)
{
    Browser& first = NewPage (BrowserDialogType::Palette, PaletteDialog);
    Browser& second = NewPage (BrowserDialogType::Modeless, PaletteDialog);
    ASSERT_EQ (first.Show ("about:blank"), NoError);
    ASSERT_EQ (second.Show ("about:blank"), NoError);
    const Int32 firstId = BrowserDlgModelessBase::DialogRefId (GuidOf (first));
    const Int32 secondId = BrowserDlgModelessBase::DialogRefId (GuidOf (second));
    auto visible = [] (Browser& page) {
        return host::Panels ().IsVisible (page.GetController ()->GetBrowserDialog ()->GetDialog ()->GetId ());
    };
    second.Hide ();
    // Both hide-begins come before either hide-end. With one remembered flag for all palettes, the
    // second message would overwrite the first palette's "was visible" with false, and the first
    // would then stay hidden.
    host::Modeless ().SendMessage (firstId, 2, 0);     // the first was visible
    host::Modeless ().SendMessage (secondId, 2, 0);    // the second was not
    EXPECT_FALSE (visible (first));
    host::Modeless ().SendMessage (firstId, 3, 0);
    host::Modeless ().SendMessage (secondId, 3, 0);
    EXPECT_TRUE (visible (first)) << "the other palette's hide-begin made this one forget it was open";
    EXPECT_FALSE (visible (second));
}

TEST_F (PageDialogsTest, ACollidingReferenceIdGoesToThePageRegisteredLater)
{
    // This GUID gives the same reference id as roofTilingGuid, 1922531539, which is what makes the
    // two pages collide.
    const GS::Guid collider ("AB6A49D6-3AD6-D645-A358-E6614BE790F4");
    EXPECT_EQ (BrowserDlgModelessBase::DialogRefId (GS::Guid::Generate ()), 0) << "a GUID never registered";
    // The order matters: the tile page is created and shown first, so the other one is the later
    // page that the id is expected to reach.
    Browser& tiles = NewPage (BrowserDialogType::Palette, PaletteDialog, vemrox::roofTilingGuid);
    Browser& later = NewPage (BrowserDialogType::Palette, PaletteDialog, collider);
    ASSERT_EQ (tiles.Show ("about:blank"), NoError);
    ASSERT_EQ (later.Show ("about:blank"), NoError);
    EXPECT_EQ (BrowserDlgModelessBase::DialogRefId (vemrox::roofTilingGuid), 1922531539);
    EXPECT_EQ (BrowserDlgModelessBase::DialogRefId (collider), 1922531539);
    struct Case {
        const char* what;
        bool tilesShown;
        bool laterShown;
    };
    const Case cases[] = {
        {"only the earlier page shown", true, false},
        {"only the later page shown", false, true},
    };
    for (const Case& c : cases) {
        // Both are hidden first so that the result does not carry over from the previous case.
        tiles.Hide ();
        later.Hide ();
        if (c.tilesShown)
            tiles.GetController ()->GetBrowserDialog ()->ShowDlg ();
        if (c.laterShown)
            later.GetController ()->GetBrowserDialog ()->ShowDlg ();
        // Starts as the wrong answer. In the first case the later page is hidden, so true must
        // become false even though the tile page is visible; in the second, false must become
        // true.
        bool visible = !c.laterShown;
        BrowserDlgModelessBase::PaletteAPIControlCallBack (1922531539, APIPalMsg_IsPaletteVisible, reinterpret_cast<IntPtr> (&visible));
        EXPECT_EQ (visible, c.laterShown) << c.what;
    }
}

TEST_F (PageDialogsTest, CloseAllInsideAModalLoopClosesEveryPageInRegistryLockOrder)
{
    Browser& palette = NewPage (BrowserDialogType::Palette, PaletteDialog);
    Browser& modal = NewPage (BrowserDialogType::Modal, PageDialog);
    ASSERT_EQ (palette.Show ("about:blank"), NoError);
    bool threw = false;
    bool timedOut = false;
    const GSErrCode result = ShowModal (modal, "about:blank", [&] (vemrox::BrowserDlgBase&) {
        // The palette's window and the modal one are both open, so CloseAll has to deal with a
        // modeless page and with the page whose loop is running it.
        EXPECT_EQ (host::Panels ().OpenWindowCount (), 2);
        // Caught here because this step runs in a GLib callback, and a C++ exception must not
        // unwind through GLib's C frames.
        try {
            Browser::CloseAll ();
        } catch (const GS::GSException& e) {
            threw = true;
            ADD_FAILURE () << e.GetMessage ();
        }
    }, timedOut);
    EXPECT_FALSE (threw);
    EXPECT_FALSE (timedOut);
    // Being closed from outside in this way counts as a normal end for Show, not as a failure.
    EXPECT_EQ (result, NoError);
    EXPECT_FALSE (Browser::IsPageOpen (GuidOf (palette)));
    EXPECT_FALSE (Browser::IsPageOpen (GuidOf (modal)));
    // CloseAll leaves the instances registered, unlike FreeAll, which is why the palette can be
    // shown once more below.
    EXPECT_TRUE (Browser::HasInstance (GuidOf (palette)));
    EXPECT_TRUE (Browser::HasInstance (GuidOf (modal)));
    EXPECT_EQ (host::Panels ().OpenWindowCount (), 0);
    // Closed pages show again.
    ASSERT_EQ (palette.Show ("about:blank"), NoError);
    EXPECT_TRUE (Browser::IsPageOpen (GuidOf (palette)));
}

TEST_F (PageDialogsTest, RegistriesKeepTheFirstInstanceOfAGuid)
{
    const GS::Guid guid = GS::Guid::Generate ();
    EXPECT_FALSE (Browser::HasInstance (guid));
    EXPECT_EQ (Browser::GetInstance (guid), nullptr);
    Browser::CloseAll ();   // nothing registered for it: nothing happens
    Browser& first = NewPage (BrowserDialogType::Modal, PageDialog, guid);
    // Every option other than the GUID differs from the first page's, so a single overwritten
    // field would show in the checks below.
    Browser::CreateInstance (vemrox::BrowserOptions (BrowserDialogType::Palette, PaletteDialog, guid, "Other", true));
    EXPECT_EQ (Browser::GetInstance (guid), &first);
    const vemrox::BrowserOptions& kept = first.GetController ()->GetOptions ();
    EXPECT_EQ (kept.GetDialogType (), BrowserDialogType::Modal);
    EXPECT_EQ (kept.GetDlgResourceId (), PageDialog);
    EXPECT_EQ (kept.GetBridgeName ().ToUTF8 (), "ArdenoBridgeName");
    EXPECT_FALSE (kept.IsBrowserDebug ());
    // The bridge name is the base name, the GUID and the process id joined by dots, which keeps it
    // apart between pages and between running processes.
    EXPECT_EQ (first.GetController ()->GetGeneratedBridgeName ().ToUTF8 (),
               "ArdenoBridgeName." + guid.ToString () + "." + std::to_string (getpid ()));
    // From here on the references to the first page and its options must not be used.
    Browser::FreeAll ();
    EXPECT_FALSE (Browser::HasInstance (guid));
}

TEST_F (PageDialogsTest, TheFastLockRefusesReEntryAndForeignRelease)
{
    GS::FastLock lock;
    try {
        lock.Release ();
        ADD_FAILURE () << "releasing a lock not held did not throw";
    } catch (const GS::SynchronizationException& e) {
        // A prefix test: the error code and whatever follows it are left open.
        EXPECT_EQ (std::string (e.GetMessage ()).rfind ("Failed to release fast lock: failed to unlock mutex. (Error code: ", 0), 0u)
            << e.GetMessage ();
    }
    lock.Acquire ();
    try {
        // The second attempt is made by the thread that already holds the lock. It must throw; a
        // plain mutex could block here for good.
        lock.Acquire ();
        ADD_FAILURE () << "taking the lock twice did not throw";
    } catch (const GS::SynchronizationException& e) {
        EXPECT_EQ (std::string (e.GetMessage ()).rfind ("Failed to acquire fast lock: failed to lock mutex. (Error code: ", 0), 0u)
            << e.GetMessage ();
    }
    // The refused attempt must leave the lock held exactly once, so this single release has to
    // succeed; a throw here would fail the test.
    lock.Release ();
}

} // namespace
