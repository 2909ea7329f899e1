// The review palette: confirming it places the tiles from the reviewed codes, closing it
// otherwise discards the run. Each command is one undo step.
#pragma once

#include "ACAPinc.h"
#include "RoofTiling.hpp"

// Handler of the review palette; its user data is the run's RoofTilingCallbackData.
// A click on item 1 confirms (answered 1, which closes the palette; 0 keeps it open when
// groups could not be suspended, so nothing ran); the close box (item -1) is answered -1.
// When the palette closes other than by confirming, the review is discarded; so it is
// when the confirmation had to be taken back.
short Dummy_Handler (short message, short dialId, short item, DGUserData userData, DGMessageData msgData);

enum class ConfirmOutcome {
    NotRun,     // groups could not be suspended: nothing changed
    Done,       // tiles placed, or the review failed and was discarded
    TakenBack   // earlier tiles could not be removed: the answer fails the undo step
};

// The two commands, each run inside its own undo step by the handler. The confirm
// command answers a host code that should fail its undo step; the close command 0.
GSErrCode ConfirmReview (RoofTilingCallbackData* callback, ConfirmOutcome& outcome);
GSErrCode CloseReview ();
