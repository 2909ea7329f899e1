// The page dialogs and modeless windows.
#include "api/HostImpl.hpp"
#include "panels/KeyDispatch.hpp"
#include "panels/ModelessWindows.hpp"
#include "panels/PanelWindows.hpp"

namespace HostImpl {

// Kind 1 makes a palette and any other value a modal dialog. An id of 0 means failure, with the
// reason put into failure; on success failure is emptied, so a message from an earlier attempt
// does not remain.
short DGPanelCreate (Int32 kind, GSResModule, short resID, GSResModule, const GS::Guid* guid, DG::Dialog* owner,
                     GS::UniString& failure)
{
    std::string reason;
    const host::PanelKind panelKind = kind == 1 ? host::PanelKind::Palette : host::PanelKind::Modal;
    const short id = host::Panels ().Create (panelKind, resID, guid, owner, reason);
    failure = id == 0 ? GS::UniString (("The dialog could not be made: " + reason).c_str (), CC_UTF8) : GS::UniString ();
    return id;
}

void DGPanelDestroy (short dialID) { host::Panels ().Destroy (dialID); }
void DGPanelAttach (short dialID, DG::PanelObserver* observer) { host::Panels ().Attach (dialID, observer); }
void DGPanelDetach (short dialID, DG::PanelObserver* observer) { host::Panels ().Detach (dialID, observer); }
bool DGPanelInvoke (short dialID) { return host::Panels ().Invoke (dialID); }
void DGPanelAbort (short dialID) { host::Panels ().Abort (dialID); }

// A panel marked to be freed after its loop no longer counts as running, although its loop pointer
// may still be set.
bool DGPanelIsRunning (short dialID)
{
    const host::Panel* panel = host::Panels ().Find (dialID);
    return panel != nullptr && panel->loop != nullptr && !panel->freeAfterLoop;
}

// The second argument has no effect here.
void DGPanelShow (short dialID, short) { host::Panels ().Show (dialID); }
void DGPanelHide (short dialID) { host::Panels ().Hide (dialID); }
void DGPanelBringToFront (short dialID) { host::Panels ().BringToFront (dialID); }
bool DGPanelIsVisible (short dialID) { return host::Panels ().IsVisible (dialID); }
bool DGPanelIsActive (short dialID) { return host::Panels ().IsActive (dialID); }

// An id that belongs to no panel is ignored. The getters below treat it the same way, answering
// with false, null, an empty title or 0.
void DGPanelSetEventProcessing (short dialID, bool on)
{
    if (host::Panel* panel = host::Panels ().Find (dialID))
        panel->eventProcessing = on;
}

void DGPanelSetItemsEnabled (short dialID, bool enabled) { host::Panels ().SetItemsEnabled (dialID, enabled); }

bool DGPanelAreItemsEnabled (short dialID)
{
    const host::Panel* panel = host::Panels ().Find (dialID);
    return panel != nullptr && panel->itemsEnabled;
}

// Returns the panel's own window pointer without its type; the caller must know what to cast it
// to. DGPanelGetContentContainer does the same for the area that holds the content.
void* DGPanelGetNativeWindow (short dialID)
{
    const host::Panel* panel = host::Panels ().Find (dialID);
    return panel != nullptr ? static_cast<void*> (panel->window) : nullptr;
}

void* DGPanelGetContentContainer (short dialID)
{
    const host::Panel* panel = host::Panels ().Find (dialID);
    return panel != nullptr ? static_cast<void*> (panel->content) : nullptr;
}

// The title is kept as UTF-8 and must be converted with that code, or characters outside ASCII
// would come out wrong.
GS::UniString DGPanelGetTitle (short dialID)
{
    const host::Panel* panel = host::Panels ().Find (dialID);
    return panel != nullptr ? GS::UniString (panel->title.c_str (), CC_UTF8) : GS::UniString ();
}

// The add-on's resources hold no icons; the number is kept for the record.
void DGPanelSetIcon (short dialID, GSResModule, short iconID)
{
    if (host::Panel* panel = host::Panels ().Find (dialID))
        panel->iconId = iconID;
}

// itemVisible has one entry per dialog item, so its size serves as the item count and as the upper
// limit for item numbers in the functions below.
short DGGetDialogItemCount (short dialID)
{
    const host::Panel* panel = host::Panels ().Find (dialID);
    return panel != nullptr ? static_cast<short> (panel->itemVisible.size ()) : 0;
}

namespace {

// Item numbers count from 1, so item 3 is slot 2. Numbers below 1 or past the last item change
// nothing. Only the stored flag is written here.
void SetItemVisible (short dialID, short item, bool visible)
{
    host::Panel* panel = host::Panels ().Find (dialID);
    if (panel != nullptr && item >= 1 && static_cast<size_t> (item) <= panel->itemVisible.size ())
        panel->itemVisible[static_cast<size_t> (item - 1)] = visible;
}

} // namespace

void DGHideItem (short dialID, short item) { SetItemVisible (dialID, item, false); }
void DGShowItem (short dialID, short item) { SetItemVisible (dialID, item, true); }

// Makes the same range check as SetItemVisible before indexing; an unknown panel or item is
// reported as not visible.
bool DGIsItemVisible (short dialID, short item)
{
    const host::Panel* panel = host::Panels ().Find (dialID);
    return panel != nullptr && item >= 1 && static_cast<size_t> (item) <= panel->itemVisible.size () &&
           panel->itemVisible[static_cast<size_t> (item - 1)];
}

// The position is read into local variables first, so on failure the caller's values are
// untouched. Either pointer may be null when only one coordinate is wanted.
bool DGPanelGetPointerPosition (short dialID, Int32* x, Int32* y)
{
    int px = 0, py = 0;
    if (!host::Panels ().PointerPosition (dialID, px, py))
        return false;
    if (x != nullptr)
        *x = px;
    if (y != nullptr)
        *y = py;
    return true;
}

// Low-level keyboard handlers and application observers share one dispatcher, host::Keys. Neither
// is tied to a dialog id, unlike the panel observers attached above.
void DGInstallKeyboardHandler (DG::LowLevelKeyboardHandler* handler) { host::Keys ().Install (handler); }
void DGRemoveKeyboardHandler (DG::LowLevelKeyboardHandler* handler) { host::Keys ().Remove (handler); }
void DGApplicationAttach (DG::ApplicationObserver* observer) { host::Keys ().Attach (observer); }
void DGApplicationDetach (DG::ApplicationObserver* observer) { host::Keys ().Detach (observer); }

// The registry's error code goes back to the add-on unchanged. The referenceID given here is the
// key by which ACAPI_UnregisterModelessWindow later names the window.
GSErrCode ACAPI_RegisterModelessWindow (Int32 referenceID, APIPaletteControlCallBackProc* callBackProc,
                                        API_PaletteControlFlags controlFlags, const API_Guid& paletteGuid)
{
    return host::Modeless ().Register (referenceID, callBackProc, controlFlags, paletteGuid);
}

GSErrCode ACAPI_UnregisterModelessWindow (Int32 referenceID)
{
    return host::Modeless ().Unregister (referenceID);
}

} // namespace HostImpl
