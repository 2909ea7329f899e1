// The host's element and selection notifications.
#pragma once

#include "ACAPinc.h"

// Follows tiled roofs, their tile objects and skylights. Always answers 0.
GSErrCode ElementEventHandler (const API_NotifyElementType* elemType);

// Enables the tile and accessory commands by the selection. Always answers 0.
GSErrCode SelectionChangeHandler (const API_Neig* selElemNeig);
