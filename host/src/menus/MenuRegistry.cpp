/*
 * Keeps one record per menu resource id and calls the handler attached to it. Register has to come
 * first, since InstallHandler and Run both look the command up with Find and return APIERR_BADID
 * without it. Menus hands out the one registry that the process shares.
 */
#include "menus/MenuRegistry.hpp"

#include "resources/ResourceStore.hpp"

namespace host {

GSErrCode MenuRegistry::Register (short menuResID, short promptResID, APIMenuCodeID code, GSFlags flags)
{
    // The count moves only while the hook is on. With 2, the calls see 0, 1 and 2, so the third
    // fails and later ones pass again.
    if (failRegistrationAt >= 0 && registrations++ == failRegistrationAt)
        return APIERR_GENERAL;
    if (Resources ().Find ("STR#", menuResID) == nullptr)
        return APIERR_BADID;
    if (Find (menuResID) != nullptr)
        return APIERR_REFUSEDCMD;
    MenuCommand command;
    command.menuResID = menuResID;
    command.promptResID = promptResID;
    command.code = code;
    command.registrationFlags = flags;
    commands.push_back (command);
    return NoError;
}

GSErrCode MenuRegistry::InstallHandler (short menuResID, APIMenuCommandProc handler)
{
    MenuCommand* command = Find (menuResID);
    if (command == nullptr)
        return APIERR_BADID;
    command->handler = handler;
    return NoError;
}

// The pointer leads into the vector, so a later Register or Clear can invalidate it; use it at
// once.
MenuCommand* MenuRegistry::Find (short menuResID)
{
    for (MenuCommand& c : commands)
        if (c.menuResID == menuResID)
            return &c;
    return nullptr;
}

GSErrCode MenuRegistry::Run (short menuResID, Int32 itemIndex)
{
    MenuCommand* command = Find (menuResID);
    if (command == nullptr || command->handler == nullptr)
        return APIERR_BADID;
    API_MenuParams params {};
    params.menuItemRef.menuResID = menuResID;
    params.menuItemRef.itemIndex = itemIndex;
    return command->handler (&params);
}

std::string MenuText (const MenuCommand& command)
{
    if (!command.itemText.empty ())
        return command.itemText;
    std::string text;
    Resources ().GetIndString (command.menuResID, 1, text);
    return text;
}

MenuRegistry& Menus ()
{
    static MenuRegistry registry;
    return registry;
}

} // namespace host
