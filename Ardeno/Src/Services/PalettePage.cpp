/*
 * Shows a page in one of two palettes and closes it again, through two entries that share the
 * browser's instance registry. Each dialog type has a fixed GUID, and the page is found through it
 * on every call, so no pointer is kept between calls. Showing closes what either type has open,
 * then creates the instance for the wanted type, fetches it and loads the address. Failures are
 * told to the caller's callback as text, beside the returned code.
 */
#include "Services/PalettePage.hpp"

#include <exception>
#include <string>

#include "Browser.hpp"
#include "BrowserController.hpp"
#include "BrowserOptions.hpp"
#include "GSException.hpp"
#include "ResourceIds.hpp"
#include "Services/OpenPages.hpp"

namespace {

// One page instance per dialog type: an instance keeps the options it was made with.
const GS::Guid modelessGuid ("7C1E5A0B-2F4D-4E8A-9B36-1D5F0A7C3E21");
const GS::Guid paletteGuid ("A4B9C2D7-6E13-4F58-8C0A-5B2E9D71F643");

const GS::Guid& GuidOfType (int type)
{
    return type == 0 ? modelessGuid : paletteGuid;
}

bool IsOpen (const GS::Guid& guid)
{
    // HasInstance is asked first, so IsPageOpen is only put to a GUID that has an instance.
    return vemrox::Browser::HasInstance (guid) && vemrox::Browser::IsPageOpen (guid);
}

void Fail (void (*failed) (const char*, void*), void* context, const std::string& reason)
{
    // The callback may be null. Its text is only lent for the call: a receiver that keeps it must
    // copy it.
    if (failed != nullptr)
        failed (reason.c_str (), context);
}

} // namespace

int ArdenoDebug_ShowPalettePage (const char* address, size_t length, int type,
                                 void (*failed) (const char* reason, void* context), void* context)
{
    using vemrox::Browser;
    if (address == nullptr || (type != 0 && type != 1)) {
        Fail (failed, context, "expected dialog type 0 or 1");
        return APIERR_BADPARS;
    }
    try {
        for (int other : {0, 1})
            if (IsOpen (GuidOfType (other)))
                Browser::GetInstance (GuidOfType (other))->Close ();
        const GS::Guid& guid = GuidOfType (type);
        Browser::CreateInstance (vemrox::BrowserOptions (type == 0 ? vemrox::BrowserDialogType::Modeless
                                                                   : vemrox::BrowserDialogType::Palette,
                                                         DeveloperPaletteId, guid, "ArdenoBridgeName",
                                                         vemrox::debugMode));
        Browser* page = Browser::GetInstance (guid);
        // The address is taken by its length, so it needs no closing zero byte.
        const GSErrCode shown = page->Show (GS::UniString::FromUTF8 (std::string (address, length)));
        if (shown != NoError) {
            const vemrox::BrowserController* controller = page->GetController ();
            // The controller's reason is read before the page is closed; the general text stands
            // in when there is no controller or its reason is empty.
            Fail (failed, context, controller != nullptr && !controller->GetFailure ().empty () ? controller->GetFailure ()
                                                                                                 : std::string ("the page could not be shown"));
            // Nothing stays half made.
            page->Close ();
        }
        return shown;
    } catch (const GS::GSException& e) {
        Fail (failed, context, e.GetMessage ());
    } catch (const std::exception& e) {
        Fail (failed, context, e.what ());
    }
    // Reached only after a caught exception, which is turned into a code here instead of leaving a
    // C entry.
    return APIERR_GENERAL;
}

bool ArdenoDebug_ClosePalettePage ()
{
    bool closed = false;
    for (int type : {0, 1}) {
        if (IsOpen (GuidOfType (type))) {
            vemrox::Browser::GetInstance (GuidOfType (type))->Close ();
            closed = true;
        }
    }
    return closed;
}
