// Unit tests run the add-on's sources against the real host in one process.
#pragma once

#include <string>

namespace testhost {

// Binds the add-on's glue to the host and loads the bundle's resources; idempotent.
void BindHost ();
// Starts the linked-in add-on (CheckEnvironment, RegisterInterface, Initialize); false with error.
bool StartAddOn (std::string& error);
// FreeData and a clean host: no menus, reports, dialogs, notification handlers or project.
void ResetHost ();
// Opens a project from JSON text (the project file format) in the host; the error
// names the record and field when the text is refused.
bool LoadProject (const std::string& json, std::string& error);

} // namespace testhost
