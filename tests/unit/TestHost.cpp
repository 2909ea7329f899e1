/*
 * Joins the add-on's code to the host inside the test process. A global test environment,
 * registered during static initialization, binds the function table and loads the bundle's
 * resources before the first test runs; the other functions let a test start the add-on, reset the
 * host or open a project.
 */
#include "TestHost.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "addon/AddOn.hpp"
#include "addon/HostReset.hpp"
#include "api/FunctionTable.hpp"
#include "api/Notifier.hpp"
#include "dialogs/DialogDriver.hpp"
#include "environment/Environment.hpp"
#include "library/LibraryManager.hpp"
#include "menus/MenuRegistry.hpp"
#include "project/ProjectFile.hpp"
#include "report/ReportWindow.hpp"
#include "resources/ResourceStore.hpp"

namespace testhost {

void BindHost ()
{
    SetImportedFuncAddrs (&host::GetFunctionTable ());
}

bool StartAddOn (std::string& error)
{
    BindHost ();
    // The add-on fills in its own entry points, and the host then starts it through them.
    AddOnEntryPoints entries {};
    GetExportedFuncAddrs (&entries);
    return host::TheAddOn ().StartLinked (entries, ARDENO_BUNDLE_DIR, error);
}

void ResetHost ()
{
    host::ResetHost ();
}

bool LoadProject (const std::string& json, std::string& error)
{
    return host::LoadProjectText (json, "test.json", error);
}

namespace {
class BindEnvironment : public ::testing::Environment {
public:
    void SetUp () override
    {
        // No test reaches beyond loopback, under ctest or not: the services default to an
        // unused port unless the run names its own.
        setenv ("ARDENO_UPDATE_HOST", "127.0.0.1:1", 0);
        // The last argument 0 keeps a value that is already set.
        setenv ("ARDENO_ANALYTICS_HOST", "127.0.0.1:1", 0);
        // Overwritten in any case: "*" makes libcurl bypass a configured proxy for every host.
        setenv ("no_proxy", "*", 1);
        setenv ("NO_PROXY", "*", 1);
        BindHost ();
        std::string error;
        host::Resources ().Clear ();
        host::Resources ().LoadFolder (std::string (ARDENO_BUNDLE_DIR) + "/Resources", error);
    }
};
// googletest takes ownership of the object and deletes it.
const auto* const environment = ::testing::AddGlobalTestEnvironment (new BindEnvironment);
} // namespace

} // namespace testhost
