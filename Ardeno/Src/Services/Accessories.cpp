#include "Services/Accessories.hpp"

// Tile objects are not recognised yet, so no selection qualifies.
bool ProperSelection ()
{
    return false;
}

bool GetAccessoriesParams ()
{
    return true;
}

bool CollectAccessDialogParams (BrowserAccessoryParams&)
{
    return true;
}

bool PlaceAccessory (BrowserAccessoryParams&)
{
    return true;
}

int DeleteAccessory (BrowserAccessoryParams&)
{
    return 0;
}
