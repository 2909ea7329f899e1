// Sessions that open a modal page: the steps after the menu command play inside the
// page's loop, the rest once it has closed; a failure inside closes the page first.
#include "GuiHost.hpp"
#include "TestPage.hpp"

#include "DGPanel.hpp"
#include "menus/MenuRegistry.hpp"
#include "panels/PanelWindows.hpp"
#include "resources/ResourceStore.hpp"
#include "session/SessionPlayer.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using namespace guihost;

constexpr short OpenPageMenu = 900;
constexpr short TilePageDialog = 32602;

// The tile page's dialog as the add-on's resources give it, and a menu command to open
// it; each only when the run does not have it already (other tests load the add-on's).
const char* const SessionResources[][2] = {
    {"GDLG", R"grc('GDLG' 32602 "Roof Tiles" {
/* [  1] */		UserItem		  0   0 480 360	""
}
)grc"},
    {"STR#", R"grc('STR#' 900 "Test Menu" {
/* [  1] */		"Open the Test Page"
}
)grc"},
};

// A page that keeps itself open when its close box is pressed.
bool refuseCloseBox = false;

struct Refuser : public DG::PanelObserver {
    int refused = 0;
    void PanelCloseRequested (const DG::PanelCloseRequestEvent&, bool* accepted) override
    {
        ++refused;
        *accepted = false;
    }
};

// The menu command opens the tile page's dialog with the test page and waits in its loop.
GSErrCode OpenPage (const API_MenuParams*)
{
    TestPage page (TilePageDialog, FormPage);
    if (!page.IsValid ())
        return APIERR_GENERAL;
    Refuser refuser;
    if (refuseCloseBox)
        page.Dialog ().Attach (refuser);
    page.Dialog ().Invoke ();
    if (refuseCloseBox)
        page.Dialog ().Detach (refuser);
    return refuseCloseBox && refuser.refused == 0 ? APIERR_GENERAL : NoError;
}

class PageSessionTest : public testing::Test {
protected:
    void SetUp () override
    {
        const int ids[] = {TilePageDialog, OpenPageMenu};
        for (int i = 0; i < 2; ++i) {
            std::string error;
            if (host::Resources ().Find (SessionResources[i][0], ids[i]) == nullptr) {
                ASSERT_TRUE (host::Resources ().LoadText (SessionResources[i][1], "page-session.grc", error)) << error;
            }
        }
        host::Menus ().Clear ();
        ASSERT_EQ (host::Menus ().Register (OpenPageMenu, 0, static_cast<APIMenuCodeID> (0), 0), NoError);
        ASSERT_EQ (host::Menus ().InstallHandler (OpenPageMenu, OpenPage), NoError);
    }
    void TearDown () override
    {
        refuseCloseBox = false;
        host::Menus ().Clear ();
        EXPECT_EQ (host::Panels ().OpenWindowCount (), 0) << "a window outlived its dialog";
    }

    bool Play (const std::string& steps)
    {
        out.str ("");
        error.clear ();
        return host::PlaySessionText ("{\"steps\": [" + steps + "]}", "s.json", out, error);
    }

    std::ostringstream out;
    std::string error;
};

TEST_F (PageSessionTest, StepsAfterTheMenuPlayInsideThePageThenAfterIt)
{
    EXPECT_TRUE (Play (R"({"do": "menu", "menu": 900},
        {"do": "pageWait", "text": "Tiles"},
        {"do": "pageType", "selector": "#name", "text": "Dach"},
        {"do": "pageRequest", "page": 32602, "request": {"command": "get-version"}},
        {"do": "pageRequest", "page": 32602, "request": "{\"command\": \"x\", \"note\": \"D\u00e4cher \\\"1\\\" \\\\ </script>\\n\u2028\", \"n\": 2.5}"},
        {"do": "print", "what": "pages"},
        {"do": "pageRequest", "page": 32602, "request": {"command": "close-dialog"}},
        {"do": "print", "what": "pages"})")) << error;
    EXPECT_EQ (out.str (),
        "Page 32602 answered:\n  status: Success\n  response: {\"command\":\"get-version\"}\n  error:\n"
        // A text request goes out as the object it reads as, every character intact.
        "Page 32602 answered:\n  status: Success\n  response: {\"command\":\"x\",\"note\":\"D\xC3\xA4" "cher \\\"1\\\" \\\\ </script>\\n\xE2\x80\xA8\",\"n\":2.5}\n  error:\n"
        "Pages:\n  32602  modal  visible  loaded  \"Roof Tiles\"  about:blank\n  windows: 1\n"
        "Page 32602 answered:\n  status: Failed\n  response:\n  error:\n"
        // After the menu command returned: its dialog is gone.
        "Pages:\n  windows: 0\n");
}

TEST_F (PageSessionTest, AStepThatNeedsThePageClosedWaitsForIt)
{
    // The page closes itself a moment after the click; the selection waits for that.
    EXPECT_TRUE (Play (R"({"do": "menu", "menu": 900},
        {"do": "pageClick", "selector": "#later"},
        {"do": "select", "elements": []},
        {"do": "print", "what": "pages"})")) << error;
    EXPECT_EQ (out.str (), "Pages:\n  windows: 0\n");
}

TEST_F (PageSessionTest, TheCloseBoxEndsThePage)
{
    EXPECT_TRUE (Play (R"({"do": "menu", "menu": 900},
        {"do": "pageClose"},
        {"do": "print", "what": "pages"})")) << error;
    EXPECT_EQ (out.str (), "Pages:\n  windows: 0\n");
}

TEST_F (PageSessionTest, FailuresInsideThePageCloseItAndEndTheSession)
{
    struct Case {
        const char* what;
        const char* steps;
        const char* error;
    } cases[] = {
        {"a step that fails",
         R"({"do": "menu", "menu": 900}, {"do": "pageClick", "selector": "#nowhere", "timeout": 0.5}, {"do": "print", "what": "pages"})",
         "s.json: step 2 (pageClick): the page 32602: no element matches '#nowhere' after 0.5 s; the page shows: \"Tiles\\n"},
        {"a step refused by its fields",
         R"({"do": "menu", "menu": 900}, {"do": "pageClick"}, {"do": "print", "what": "pages"})",
         "s.json: step 2 (pageClick): field 'selector': missing"},
        {"an unknown step", R"({"do": "menu", "menu": 900}, {"do": "wave"})",
         "s.json: step 2 (wave): field 'do': unknown step 'wave'"},
        {"the session ends with the page open", R"({"do": "menu", "menu": 900}, {"do": "pageWait", "text": "Tiles"})",
         "s.json: the session ended with the page 32602 open; it was closed by its close box"},
        {"a text where a page posts objects",
         R"({"do": "menu", "menu": 900}, {"do": "pageRequest", "page": 32602, "request": "[1]"})",
         "s.json: step 2 (pageRequest): the add-on has no page request entry"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE (Play (c.steps)) << c.what;
        EXPECT_EQ (error.substr (0, std::string (c.error).size ()), c.error) << c.what;
        EXPECT_EQ (out.str (), "") << c.what << ": a step after the failure was played";
        EXPECT_EQ (host::Panels ().OpenWindowCount (), 0) << c.what;
    }
}

TEST_F (PageSessionTest, AStepThatNeedsThePageClosedFailsWhenItStaysOpen)
{
    EXPECT_FALSE (Play (R"({"do": "menu", "menu": 900},
        {"do": "pageWait", "text": "Tiles"},
        {"do": "select", "elements": []},
        {"do": "print", "what": "pages"})"));
    EXPECT_EQ (error, "s.json: step 3 (select): the page 32602 is still open after 10 s, and the step cannot be taken while it is open");
    EXPECT_EQ (out.str (), "");
}

TEST_F (PageSessionTest, APageThatRefusesItsCloseBox)
{
    refuseCloseBox = true;
    // A person's close box leaves it open: the steps go on inside it.
    EXPECT_TRUE (Play (R"({"do": "menu", "menu": 900},
        {"do": "pageWait", "text": "Tiles"},
        {"do": "pageClose"},
        {"do": "print", "what": "pages"},
        {"do": "pageRequest", "page": 32602, "request": {"command": "close-dialog"}})")) << error;
    EXPECT_EQ (out.str (), "Pages:\n  32602  modal  visible  loaded  \"Roof Tiles\"  about:blank\n  windows: 1\n"
                           "Page 32602 answered:\n  status: Failed\n  response:\n  error:\n");
    // After a failure it is ended all the same.
    EXPECT_FALSE (Play (R"({"do": "menu", "menu": 900}, {"do": "pageClick", "selector": "#off", "timeout": 0.5})"));
    EXPECT_EQ (error.substr (0, 60), "s.json: step 2 (pageClick): the page 32602: '#off' is disabl");
}

} // namespace
