// The host's element and selection notifications.
#pragma once

#include "ACAPinc.h"

// Follows tiled roofs, their tile objects and skylights. Always answers 0.
GSErrCode ElementEventHandler (const API_NotifyElementType* elemType);

// For each pair (roof, object): unlinks them both ways and stops observing the roof.
void DetachObserver (GS::Array<GS::Array<API_Guid> >& pairs);

// Enables the tile and accessory commands by the selection. Always answers 0.
GSErrCode SelectionChangeHandler (const API_Neig* selElemNeig);

// While one lives, edits reported to the element handler start no re-fit: the add-on's
// own commands and re-fits change roofs themselves.
class RefitBlocker {
public:
    RefitBlocker ();
    ~RefitBlocker ();
    RefitBlocker (const RefitBlocker&) = delete;
    RefitBlocker& operator= (const RefitBlocker&) = delete;
};
