#include "Services/CutLoss.hpp"

#include "ACAPinc.h"
#include "ResourceIds.hpp"

double vagveszteseg = 2.0;
int auto_vagveszteseg = 1;

// The dialog is shown; its values are not taken over yet.
void CutLoss ()
{
    DGModalDialog (ACAPI_GetOwnResModule (), CutLossDialogId, ACAPI_GetOwnResModule (), nullptr, 0);
}
