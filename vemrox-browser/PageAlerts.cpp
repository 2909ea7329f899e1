/*
 * Answers a page's script dialogs through the host's own alerts and supplies the page view's texts
 * from the add-on's string list. Run reads the message, shows one alert that fits the dialog type
 * and writes the answer back into the dialog before it returns. The texts come from Text, which
 * reads one entry by index; Filled puts a value into such an entry. Nothing is kept between calls.
 */
#include "PageAlerts.hpp"

#include <webkit2/webkit2.h>

#include "ACAPinc.h"
#include "DG.h"
#include "ResourceIds.hpp"
#include "WebUtils.hpp"

namespace vemrox {

namespace {

GS::UniString Text (short item)
{
    GS::UniString text;
    RSGetIndString (&text, PageViewStrListId, item, ACAPI_GetOwnResModule ());
    return text;
}

// The format with its first `marker` ("%s", "%d") replaced by the value.
std::string Filled (short item, const std::string& marker, const std::string& value)
{
    std::string text = Text (item).ToUTF8 ();
    const size_t at = text.find (marker);
    // A format without the marker comes back unchanged and the value is dropped.
    if (at != std::string::npos)
        text.replace (at, marker.size (), value);
    return text;
}

} // namespace

namespace PageAlerts {

bool Run (WebKitScriptDialog* dialog)
{
    const GS::UniString message = GS::UniString::FromUTF8 (webkit_script_dialog_get_message (dialog));
    const GS::UniString none;
    switch (webkit_script_dialog_get_dialog_type (dialog)) {
        case WEBKIT_SCRIPT_DIALOG_ALERT:
            DGAlert (DG_ERROR, none, none, message, Text (PageOkButtonItem), none, none);
            return true;
        case WEBKIT_SCRIPT_DIALOG_CONFIRM: {
            const short pressed = DGAlert (DG_WARNING, none, none, message, Text (PageOkButtonItem),
                                           Text (PageCancelButtonItem), none);
            // DGAlert numbers its buttons from 1 in the order they are passed, so 1 is "OK".
            webkit_script_dialog_confirm_set_confirmed (dialog, pressed == 1);
            return true;
        }
        case WEBKIT_SCRIPT_DIALOG_PROMPT: {
            const char* defaultText = webkit_script_dialog_prompt_get_default_text (dialog);
            GS::UniString answer;
            // The default text may be null, which FromUTF8 is not given.
            DGPromptAlert (none, none, message, GS::UniString::FromUTF8 (defaultText != nullptr ? defaultText : ""),
                           Text (PageSubmitButtonItem), answer);
            webkit_script_dialog_prompt_set_text (dialog, answer.ToUTF8 ().c_str ());
            return true;
        }
        case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
            webkit_script_dialog_confirm_set_confirmed (dialog, TRUE);
            return true;
    }
    // Reached for a dialog type without a case above; the dialog has then been given no answer.
    return false;
}

std::string NotLoadedText ()
{
    return Text (PageNotLoadedItem).ToUTF8 ();
}

std::string HttpStatusText (int status)
{
    return Filled (PageHttpStatusItem, "%d", std::to_string (status));
}

std::string CertificateText (unsigned flags)
{
    std::string reasons;
    // The bit number is also the offset into the reasons: flags 5 (bits 0 and 2) joins entries
    // PageTlsReasonFirstItem and PageTlsReasonFirstItem + 2 with a comma. Bits above
    // PageTlsLastFlag are passed over.
    for (short bit = 0; bit <= PageTlsLastFlag; ++bit) {
        if ((flags & (1u << bit)) == 0)
            continue;
        if (!reasons.empty ())
            reasons += ", ";
        reasons += Text (static_cast<short> (PageTlsReasonFirstItem + bit)).ToUTF8 ();
    }
    return Filled (PageCertificateItem, "%s", reasons);
}

std::string CertificateNoHostText ()
{
    return Text (PageCertificateNoHostItem).ToUTF8 ();
}

std::string CertificateUnreadableText ()
{
    return Text (PageCertificateUnreadableItem).ToUTF8 ();
}

} // namespace PageAlerts

namespace WebUtils {

void AlertDialog (const GS::UniString& title, const GS::UniString& text)
{
    const GS::UniString none;
    DGAlert (DG_ERROR, none, title, text, Text (PageOkButtonItem), none, none);
}

} // namespace WebUtils
} // namespace vemrox
