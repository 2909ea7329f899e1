// The add-on's menu commands as the host keeps them.
#pragma once

#include <string>
#include <vector>
#include "ACAPinc.h"

namespace host {

struct MenuCommand {
    short menuResID;
    short promptResID;
    APIMenuCodeID code;
    GSFlags registrationFlags;
    GSFlags itemFlags = 0;                  // enabled, checked ...
    APIMenuCommandProc handler = nullptr;
    std::string itemText;                   // set by the add-on; empty: the menu resource's text
};

class MenuRegistry {
public:
    GSErrCode Register (short menuResID, short promptResID, APIMenuCodeID code, GSFlags flags);
    GSErrCode InstallHandler (short menuResID, APIMenuCommandProc handler);
    MenuCommand* Find (short menuResID);
    const std::vector<MenuCommand>& Commands () const { return commands; }
    void Clear () { commands.clear (); failRegistrationAt = -1; registrations = 0; }
    // Test hook: the n-th registration (from 0) fails with APIERR_GENERAL.
    void FailRegistrationAt (int n) { failRegistrationAt = n; registrations = 0; }
    // Runs the handler of the menu as a user's click; the handler's code comes back.
    GSErrCode Run (short menuResID, Int32 itemIndex = 1);

private:
    std::vector<MenuCommand> commands;
    int failRegistrationAt = -1;
    int registrations = 0;
};

MenuRegistry& Menus ();

// The text a person sees on the command: the add-on's, else the menu resource's.
std::string MenuText (const MenuCommand& command);

} // namespace host
