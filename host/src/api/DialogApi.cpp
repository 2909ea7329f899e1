// The dialog library.
#include "api/HostImpl.hpp"
#include "dialogs/DialogDriver.hpp"

#include <cmath>
#include <limits>

namespace HostImpl {

// The resource modules are ignored: the dialog is found by its resource number alone. The callback
// and its user data go to the driver unchanged, and its result is the return value.
short DGModalDialog (GSResModule, short resID, GSResModule, DGDialCallBack dCallBack, DGUserData userData)
{
    return host::Dialogs ().RunModal (resID, dCallBack, userData);
}

// 0 for a dialog the add-on's resources do not hold.
short DGModelessInit (GSResModule, short resID, GSResModule, DGDialCallBack dCallBack, DGUserData userData, short)
{
    return host::Dialogs ().OpenPalette (resID, dCallBack, userData);
}

void DGModelessClose (short dialID)
{
    host::Dialogs ().ClosePalette (dialID);
}

bool DGIsModelessDialogVisible (short dialID)
{
    // The number is tried as the id of an open palette first and then as a resource number, so a
    // caller may pass either. If one number could mean both, the dialog id wins.
    host::Palette* p = host::Dialogs ().FindPalette (dialID);
    if (p == nullptr)
        p = host::Dialogs ().FindPaletteByRes (dialID);
    return p != nullptr && p->visible;
}

short DGAlert (short alertType, const GS::UniString& title, const GS::UniString& largeText, const GS::UniString& smallText,
               const GS::UniString& button1, const GS::UniString& button2, const GS::UniString& button3)
{
    // Empty labels mean absent buttons and are left out. With "OK", an empty second label and
    // "Cancel", the driver gets a list of two.
    std::vector<std::string> buttons;
    for (const GS::UniString* b : {&button1, &button2, &button3})
        if (!b->IsEmpty ())
            buttons.push_back (b->ToUTF8 ());
    return host::Dialogs ().Alert (alertType, title.ToUTF8 (), largeText.ToUTF8 (), smallText.ToUTF8 (), buttons);
}

short DGPromptAlert (const GS::UniString& title, const GS::UniString& largeText, const GS::UniString& smallText,
                     const GS::UniString& placeholder, const GS::UniString& button, GS::UniString& answer)
{
    std::string typed;
    const short pressed = host::Dialogs ().Prompt (title.ToUTF8 (), largeText.ToUTF8 (), smallText.ToUTF8 (),
                                                   placeholder.ToUTF8 (), button.ToUTF8 (), typed);
    // The answer is replaced whichever button was pressed, so a caller has to look at the returned
    // button before using it.
    answer = GS::UniString::FromUTF8 (typed);
    return pressed;
}

void DGSetItemText (short dialID, short item, const GS::UniString& text)
{
    host::Dialogs ().SetItemText (dialID, item, text.ToUTF8 ());
}

GS::UniString DGGetItemText (short dialID, short item)
{
    return GS::UniString::FromUTF8 (host::Dialogs ().GetItemText (dialID, item));
}

void DGSetItemValLong (short dialID, short item, Int32 value) { host::Dialogs ().SetItemValue (dialID, item, value); }
// A typed text that is not a number reads as 0 from an integer item, and a number
// beyond the range as the nearest end.
Int32 DGGetItemValLong (short dialID, short item)
{
    // The driver holds item values as floating point. NaN has to be caught first: it compares
    // false with both limits, and converting it to an integer is undefined.
    const double value = host::Dialogs ().GetItemValue (dialID, item);
    if (std::isnan (value))
        return 0;
    // Both ends of the Int32 range are exact as doubles. Clamping comes before the cast, which is
    // undefined out of range: 3e9 becomes 2147483647.
    if (value <= static_cast<double> (std::numeric_limits<Int32>::min ()))
        return std::numeric_limits<Int32>::min ();
    if (value >= static_cast<double> (std::numeric_limits<Int32>::max ()))
        return std::numeric_limits<Int32>::max ();
    // The cast drops the fraction towards zero: 2.9 reads as 2 and -2.9 as -2.
    return static_cast<Int32> (value);
}
// Integer and floating-point items share one value in the driver, so a value set here can also be
// read with DGGetItemValLong, without its fraction.
void DGSetItemValDouble (short dialID, short item, double value) { host::Dialogs ().SetItemValue (dialID, item, value); }
double DGGetItemValDouble (short dialID, short item) { return host::Dialogs ().GetItemValue (dialID, item); }
void DGResetDialogRectangles () {}
void DGEnableItem (short dialID, short item) { host::Dialogs ().EnableItem (dialID, item, true); }
void DGDisableItem (short dialID, short item) { host::Dialogs ().EnableItem (dialID, item, false); }

// The host's tool settings dialogs and attribute controls are not part of this host:
// nobody could answer them.
GSErrCode ACAPI_Dialog_SettingsDialog (const API_ToolBoxItem*, const API_Guid*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Dialog_SetUserControlCallback (API_UCCallbackType*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_Dialog_CreateAttributePicker (const API_AttributePickerParams&, std::unique_ptr<API_AttributePicker>&)
{
    return APIERR_NOTSUPPORTED;
}

} // namespace HostImpl
