#include "TilePlacement.hpp"

bool getCserep (DlgRes*)
{
    return false;
}

bool CollectTileDialogParams (BrowserTileParams&)
{
    return false;
}

bool PlaceTiles (BrowserTileParams&)
{
    return false;
}

void ArdenoRoofPlaceOne (const void*, GS::Array<myRoof_T>&, unsigned long)
{
}
