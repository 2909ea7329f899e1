// Menus and menu items.
#include "api/HostImpl.hpp"
#include "menus/MenuRegistry.hpp"

namespace HostImpl {

GSErrCode ACAPI_MenuItem_RegisterMenu (short menuStrResID, short promptStrResID, APIMenuCodeID menuPosCode, GSFlags menuFlags)
{
    return host::Menus ().Register (menuStrResID, promptStrResID, menuPosCode, menuFlags);
}

GSErrCode ACAPI_MenuItem_InstallMenuHandler (short menuStrResID, APIMenuCommandProc handlerProc)
{
    return host::Menus ().InstallHandler (menuStrResID, handlerProc);
}

GSErrCode ACAPI_MenuItem_GetMenuItemFlags (const API_MenuItemRef* menuItemRef, GSFlags* itemFlags)
{
    if (menuItemRef == nullptr || itemFlags == nullptr)
        return APIERR_BADPARS;
    host::MenuCommand* command = host::Menus ().Find (menuItemRef->menuResID);
    if (command == nullptr || menuItemRef->itemIndex != 1)
        return APIERR_BADID;
    *itemFlags = command->itemFlags;
    return NoError;
}

GSErrCode ACAPI_MenuItem_SetMenuItemFlags (const API_MenuItemRef* menuItemRef, GSFlags* itemFlags)
{
    if (menuItemRef == nullptr || itemFlags == nullptr)
        return APIERR_BADPARS;
    host::MenuCommand* command = host::Menus ().Find (menuItemRef->menuResID);
    if (command == nullptr || menuItemRef->itemIndex != 1)
        return APIERR_BADID;
    command->itemFlags = *itemFlags;
    return NoError;
}

} // namespace HostImpl
