/*
 * Prepares the test process and gives the tests a bounded way to wait on GLib's main loop. Before
 * the first test, a global gtest environment binds the host's function table, then loads the
 * dialog resources from text, and a load error fails the set-up. Tests then make dialogs by
 * resource number and turn the loop through RunUntil.
 */
#include "GuiHost.hpp"

#include "HostFunctionTable.h"
#include "api/FunctionTable.hpp"
#include "resources/ResourceStore.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace guihost {

bool RunUntil (const std::function<bool ()>& done)
{
    const auto end = std::chrono::steady_clock::now () + std::chrono::seconds (2);
    while (!done ()) {
        if (std::chrono::steady_clock::now () > end)
            return false;
        // Non-blocking, so the deadline is still checked when no event arrives.
        g_main_context_iteration (nullptr, FALSE);
    }
    return true;
}

} // namespace guihost

namespace {

const char* const TestResources = R"grc(
'GDLG' 500 "Test Page" {
/* [  1] */		UserItem		  0   0 640 480	""
/* [  2] */		Button			 20 490 100  24	"Hidden"
}
'GDLG' 501 "Test Palette" {
/* [  1] */		LeftText		 10  10 180  20	"Palette"
}
)grc";

class BindHost : public testing::Environment {
public:
    void SetUp () override
    {
        SetImportedFuncAddrs (&host::GetFunctionTable ());
        std::string error;
        ASSERT_TRUE (host::Resources ().LoadText (TestResources, "gui-tests.grc", error)) << error;
    }
};

// Runs during static initialization, before main starts the tests; gtest owns and deletes the
// environment.
const testing::Environment* const bound = testing::AddGlobalTestEnvironment (new BindHost);

} // namespace
