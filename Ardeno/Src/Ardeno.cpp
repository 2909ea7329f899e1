// The add-on's entry points.
#include "ACAPinc.h"
#include "ResourceIds.hpp"

API_AddonType CheckEnvironment (API_EnvirParams* envir)
{
    RSGetIndString (&envir->addOnInfo.name, AddOnInfoStrListId, 1, ACAPI_GetOwnResModule ());
    RSGetIndString (&envir->addOnInfo.description, AddOnInfoStrListId, 2, ACAPI_GetOwnResModule ());
    return APIAddon_Preload;
}

GSErrCode RegisterInterface ()
{
    const short menus[][3] = {{PlaceTilesMenuId, PlaceTilesPromptId, 0},
                              {EditTilesMenuId, EditTilesPromptId, 0},
                              {PlaceAccessoriesMenuId, PlaceAccessoriesPromptId, 0},
                              {DeleteAccessoriesMenuId, DeleteAccessoriesPromptId, 0},
                              {CutLossMenuId, CutLossPromptId, 1}};
    for (const auto& m : menus) {
        GSErrCode err = ACAPI_MenuItem_RegisterMenu (m[0], m[1], MenuCode_UserDef, static_cast<GSFlags> (m[2]));
        if (err != NoError)
            return err;
    }
    return NoError;
}

GSErrCode Initialize ()
{
    return NoError;
}

GSErrCode FreeData ()
{
    return NoError;
}
