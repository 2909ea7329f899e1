// The cutting loss that every new tile object receives, set in its own dialog.
#pragma once

extern double vagveszteseg;         // percent
extern int auto_vagveszteseg;       // 1: the tile object works it out itself

// Shows the cutting-loss dialog.
void CutLoss ();
