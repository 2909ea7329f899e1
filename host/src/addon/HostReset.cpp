/*
 * Puts the host's shared objects back to their empty state one after the other, beginning with the
 * add-on, whose FreeData thus still finds the menus, panels and project in place.
 */
#include "addon/HostReset.hpp"

#include "addon/AddOn.hpp"
#include "api/AttributeEvents.hpp"
#include "api/Notifier.hpp"
#include "dialogs/DialogDriver.hpp"
#include "environment/Environment.hpp"
#include "library/LibraryManager.hpp"
#include "menus/MenuRegistry.hpp"
#include "panels/ModelessWindows.hpp"
#include "panels/PanelWindows.hpp"
#include "project/Project.hpp"
#include "report/ReportWindow.hpp"

namespace host {

void ResetHost ()
{
    // Also true for an add-on that declined in Start.
    if (TheAddOn ().IsLoaded ())
        TheAddOn ().Unload ();
    Menus ().Clear ();
    Reports ().Clear ();
    Dialogs ().Reset ();
    Modeless ().Clear ();
    Panels ().DestroyAll ();
    Notifications ().Reset ();
    AttributeEvents ().Reset ();
    Project ().Clear ();
    TheEnvironment ().Reset ();
    Libraries ().Clear ();
}

} // namespace host
