// The host's dialog library: modal and modeless dialogs, palettes and alerts.
#pragma once

#include "APIdefs_Interface.h"

typedef Int64 DGUserData;
typedef Int64 DGMessageData;
typedef short (*DGDialCallBack) (short message, short dialID, short item, DGUserData userData, DGMessageData msgData);

// Messages the dialog library sends to a handler.
constexpr short DG_MSG_INIT        = 1;
constexpr short DG_MSG_CLOSEREQUEST = 2;
constexpr short DG_MSG_CLOSE       = 3;
constexpr short DG_MSG_CLICK       = 4;
constexpr short DG_MSG_DOUBLECLICK = 5;
constexpr short DG_MSG_CHANGE      = 6;
constexpr short DG_MSG_ACTIVATE    = 12;
constexpr short DG_MSG_UPDATE      = 13;

// Alert kinds.
constexpr short DG_ERROR       = -1;
constexpr short DG_INFORMATION = -2;
constexpr short DG_WARNING     = -3;

constexpr short DG_OK     = 1;
constexpr short DG_CANCEL = 2;

// The page dialog classes (DGPanel.hpp) that the dialog functions name.
namespace DG {
class Dialog;
class PanelObserver;
class LowLevelKeyboardHandler;
class ApplicationObserver;
}
