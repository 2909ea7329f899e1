// The developer entries that show a page beside the drawing in a palette and close it
// again. The product itself opens no palette page; sessions use these to drive pages that
// hear the add-on's pushes.
#pragma once

#include <cstddef>

// Shows the address in the developer palette (dialog 32605), as dialog type 0 (a palette
// made without a GUID) or 1 (a palette made with the dialog GUID). A palette page already
// open is closed first, whichever type it had. The host's error code (0: shown); on
// failure `failed` gets the reason. APIERR_BADPARS, with nothing shown, for another type.
extern "C" __attribute__ ((visibility ("default"))) int ArdenoDebug_ShowPalettePage (
    const char* address, size_t length, int type,
    void (*failed) (const char* reason, void* context), void* context);

// Closes the palette page as the page library's Close does: the palette and its web view
// are destroyed, not hidden. False when no palette page was open.
extern "C" __attribute__ ((visibility ("default"))) bool ArdenoDebug_ClosePalettePage ();
