// Menus and menu items.
#include "api/HostImpl.hpp"

#include <cstring>

#include "menus/MenuRegistry.hpp"
#include "resources/ResourceStore.hpp"

namespace HostImpl {

namespace {

// Each command of an add-on is the only item of its menu resource.
host::MenuCommand* FindItem (const API_MenuItemRef* menuItemRef)
{
    host::MenuCommand* command = host::Menus ().Find (menuItemRef->menuResID);
    return command != nullptr && menuItemRef->itemIndex == 1 ? command : nullptr;
}

std::string ItemText (const host::MenuCommand& command)
{
    return host::MenuText (command);
}

} // namespace

GSErrCode ACAPI_MenuItem_RegisterMenu (short menuStrResID, short promptStrResID, APIMenuCodeID menuPosCode, GSFlags menuFlags)
{
    return host::Menus ().Register (menuStrResID, promptStrResID, menuPosCode, menuFlags);
}

GSErrCode ACAPI_MenuItem_InstallMenuHandler (short menuStrResID, APIMenuCommandProc handlerProc)
{
    return host::Menus ().InstallHandler (menuStrResID, handlerProc);
}

GSErrCode ACAPI_MenuItem_GetMenuItemFlags (const API_MenuItemRef* menuItemRef, GSFlags* itemFlags, GS::UniString* itemText)
{
    if (menuItemRef == nullptr || itemFlags == nullptr)
        return APIERR_BADPARS;
    host::MenuCommand* command = FindItem (menuItemRef);
    if (command == nullptr)
        return APIERR_BADID;
    *itemFlags = command->itemFlags;
    if (itemText != nullptr)
        *itemText = GS::UniString::FromUTF8 (ItemText (*command));
    return NoError;
}

GSErrCode ACAPI_MenuItem_SetMenuItemFlags (const API_MenuItemRef* menuItemRef, GSFlags* itemFlags, const GS::UniString* itemText)
{
    if (menuItemRef == nullptr || itemFlags == nullptr)
        return APIERR_BADPARS;
    host::MenuCommand* command = FindItem (menuItemRef);
    if (command == nullptr)
        return APIERR_BADID;
    command->itemFlags = *itemFlags;
    if (itemText != nullptr && !itemText->IsEmpty ())
        command->itemText = itemText->ToUTF8 ();
    return NoError;
}

// The text comes back in the host's default code into a buffer of 256 bytes, and as UTF-16.
GSErrCode ACAPI_MenuItem_GetMenuItemText (const API_MenuItemRef* menuItemRef, char* itemText, GS::UniString* itemUniText)
{
    if (menuItemRef == nullptr)
        return APIERR_BADPARS;
    host::MenuCommand* command = FindItem (menuItemRef);
    if (command == nullptr)
        return APIERR_BADID;
    GS::UniString text = GS::UniString::FromUTF8 (ItemText (*command));
    if (itemText != nullptr) {
        std::string bytes = text.ToCStr (CC_Default).Get ();
        size_t n = std::min<size_t> (bytes.size (), 255);
        std::memcpy (itemText, bytes.data (), n);
        itemText[n] = '\0';
    }
    if (itemUniText != nullptr)
        *itemUniText = text;
    return NoError;
}

// The UTF-16 text wins when it is given; otherwise the text in the host's default code.
GSErrCode ACAPI_MenuItem_SetMenuItemText (const API_MenuItemRef* menuItemRef, const char* itemText, const GS::UniString* itemUniText)
{
    if (menuItemRef == nullptr || (itemText == nullptr && itemUniText == nullptr))
        return APIERR_BADPARS;
    host::MenuCommand* command = FindItem (menuItemRef);
    if (command == nullptr)
        return APIERR_BADID;
    GS::UniString text = itemUniText != nullptr && !itemUniText->IsEmpty () ? *itemUniText : GS::UniString (itemText != nullptr ? itemText : "");
    command->itemText = text.ToUTF8 ();
    return NoError;
}

// Menus of this host hold one item per command; no further items can be added.
GSErrCode ACAPI_MenuItem_AddMenuItemText (const API_MenuItemRef*, const char*, const GS::UniString*)
{
    return APIERR_NOTSUPPORTED;
}

} // namespace HostImpl
