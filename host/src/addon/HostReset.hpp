// Back to a host just started, for tests and fuzzing that run many sessions in one
// process: the add-on unloaded, no menus, reports, dialogs, notification handlers,
// project, environment settings or libraries.
#pragma once

namespace host {

void ResetHost ();

} // namespace host
