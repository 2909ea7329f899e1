// The review palette: confirming it places the tiles from the reviewed codes, closing it
// otherwise discards the run. Each command is one undo step.
#pragma once

#include "ACAPinc.h"
#include "RoofTiling.hpp"

// Handler of the review palette; its user data is the run's RoofTilingCallbackData.
// A click on item 1 confirms (answered 1, which closes the palette; 0 keeps it open when
// the confirmation could not run); the close box (item -1) is answered -1. When the
// palette closes other than by confirming, the review is discarded.
short Dummy_Handler (short message, short dialId, short item, DGUserData userData, DGMessageData msgData);

// The two commands, each run inside its own undo step by the handler. The confirm
// command answers a host code that should fail its undo step; the close command 0.
GSErrCode ConfirmReview (RoofTilingCallbackData* callback, bool& ran);
GSErrCode CloseReview ();
