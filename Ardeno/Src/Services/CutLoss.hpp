// The cutting loss that every new tile object receives, set in its own dialog.
#pragma once

#include "DG.h"

extern double vagveszteseg;         // percent
extern int auto_vagveszteseg;       // 1: the tile object works it out itself

// What the dialog works on; handed to its callback as the user data.
struct CutLossDialogRecord {
    short dialogId;
    bool confirmed;
    double value;
    int automatic;
};

// Shows the cutting-loss dialog and keeps what OK confirms. A value that is not a
// number, below 0 or above 100 is refused with an alert and nothing is stored.
void CutLoss ();

short cutloss_dg_handler (short message, short dialId, short item, DGUserData userData, DGMessageData msgData);
