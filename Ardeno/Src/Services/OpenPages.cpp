/*
 * Builds the address of one of the add-on's pages and shows it in a modal browser dialog. The page
 * comes from the bundle's folder, or from an override base when one is set, and its path is
 * escaped the same way in both cases. DoOpenBrowser creates the dialog's browser when needed,
 * records the page type, works out the address and then shows it. Failures on the way end in an
 * alert and an error code for the caller.
 */
#include "Services/OpenPages.hpp"

#include <cstdlib>
#include <cstring>
#include <exception>

#include <curl/curl.h>

#include "Browser.hpp"
#include "BrowserController.hpp"
#include "BrowserWrapper.hpp"
#include "GSException.hpp"
#include "Messages.hpp"
#include "ResourceIds.hpp"
#include "Services/PagesOverride.hpp"
#include "utils/Utf8Text.hpp"

namespace vemrox {

// Each GUID names one browser dialog, and the same GUID later tells OpenedPageType which page type
// to answer. Placing and deleting accessories share the second one.
const GS::Guid roofTilingGuid ("3AD6D645-AB6A-49D6-A358-E6614BE790F4");
const GS::Guid accessoriesGuid ("52DC88B1-6BA2-4FA6-A02B-771545FCDC14");
bool debugMode = false;

namespace {

constexpr const char* BridgeName = "ArdenoBridgeName";
// Item of ErrorsStrListId: the address and the reason.
constexpr short PageOpenFailedItem = 54;

// The type last asked for in each dialog, 0 before the first. It is recorded before the page is
// shown, so OpenedPageType already answers for the page while it is open.
short tilePageType = 0;
short accessoryPageType = 0;

// The item of the page's path in the pages' string list; any type but 1 and 2 is the delete page.
Int32 PagePathItem (short type)
{
    return type == TilePage ? 1 : type == PlaceAccessoriesPage ? 2 : 3;
}

// Escapes the pieces between the kept delimiters and leaves the delimiters as they stand,
// so a delimiter-like text inside a folder name can never turn into one.
GS::UniString EscapeKeeping (const GS::UniString& text, const char* kept)
{
    GS::UniString result;
    GS::UniString piece;
    for (GS::UIndex i = 0; i < text.GetLength (); ++i) {
        const GS::UniChar c = text[i];
        // Zero is excluded because strchr would find it as the end of `kept`, and the 0x80 limit
        // keeps the cast to char from turning another character into a delimiter. With "/" kept,
        // "a b/c#d" becomes "a%20b/c%23d".
        if (c < 0x80 && c != 0 && std::strchr (kept, char (c)) != nullptr) {
            result += Escape (piece);
            result += c;
            piece = GS::UniString ();
        } else {
            piece += c;
        }
    }
    return result + Escape (piece);
}

} // namespace

// Percent-escapes the UTF-8 bytes of the whole text, "/" included, which is why paths go through
// EscapeKeeping. When curl gives no handle or no result, the text comes back as it was.
GS::UniString Escape (const GS::UniString& text)
{
    GS::UniString result = text;
    CURL* curl = curl_easy_init ();
    if (curl == nullptr)
        return result;
    const std::string utf8 = text.ToUTF8 ();
    // Length 0 makes curl measure the text itself. The result belongs to curl and has to go back
    // through curl_free.
    if (char* escaped = curl_easy_escape (curl, utf8.c_str (), 0)) {
        result = GS::UniString::FromUTF8 (escaped);
        curl_free (escaped);
    }
    curl_easy_cleanup (curl);
    return result;
}

namespace {

GS::UniString EscapedPagePath (short type)
{
    GS::UniString pagePath;
    RSGetIndString (&pagePath, PagesStrListId, PagePathItem (type), ACAPI_GetOwnResModule ());
    pagePath.ReplaceAll ("\\", "/");
    // Unlike a folder name, the page's path may carry a query or a fragment, so "?" and "#" stay
    // delimiters here.
    return EscapeKeeping (pagePath, ":/?#");
}

// The page could not be opened: an alert with the address and the reason.
void ReportOpenFailure (const std::string& address, const std::string& reason)
{
    const std::string format = strres (ErrorsStrListId, PageOpenFailedItem);
    std::string text;
    size_t from = 0;
    int filled = 0;
    // Only the format is searched, never the text already filled in, so a "%s" inside the address
    // stays as it is. The first mark gets the address, any later one the reason.
    for (size_t at = format.find ("%s"); at != std::string::npos; at = format.find ("%s", from)) {
        text += format.substr (from, at - from);
        text += filled++ == 0 ? address : reason;
        from = at + 2;
    }
    GiveMessage ((text + format.substr (from)).c_str (), true);
}

} // namespace

GS::UniString PageAddress (const GS::UniString& bundleFolder, short type)
{
    GS::UniString folder = bundleFolder;
    folder.ReplaceAll ("\\", "/");
    // Only "/" is kept in the folder: a "#" in a folder name becomes "%23" and cannot cut the
    // address short.
    return GS::UniString ("file://") + EscapeKeeping (folder, "/") + EscapedPagePath (type);
}

bool OverriddenPageAddress (const std::string& base, short type, GS::UniString& address, std::string& host,
                            std::string& reason)
{
    // `address` is set only when the base passes this check; otherwise `reason` tells why it was
    // refused.
    if (!CheckPagesOverride (base, host, reason))
        return false;
    std::string trimmed = base;
    // One closing slash is dropped, so a base gives the same address with it or without it.
    if (!trimmed.empty () && trimmed.back () == '/')
        trimmed.pop_back ();
    address = GS::UniString::FromUTF8 (trimmed) + EscapedPagePath (type);
    return true;
}

GSErrCode DoOpenBrowser (short type)
{
    for (short item : {ReportRuleItem, OpenBrowserItem, ReportRuleItem})
        ACAPI_WriteReport (vemrox::FromUTF8 (strres (MessagesStrListId, item)), false);
    try {
        const bool tiles = type == TilePage;
        const GS::Guid& dlgGuid = tiles ? roofTilingGuid : accessoriesGuid;
        // A browser that already exists for the dialog is used again, and then keeps the options
        // it was created with.
        if (!Browser::HasInstance (dlgGuid))
            Browser::CreateInstance (BrowserOptions (BrowserDialogType::Modal, tiles ? TilePageDialogId : AccessoryPageDialogId,
                                                     dlgGuid, vemrox::FromUTF8 (BridgeName), debugMode));
        // The delete page is every type but the other two.
        const short pageType = tiles || type == PlaceAccessoriesPage ? type : DeleteAccessoriesPage;
        (tiles ? tilePageType : accessoryPageType) = pageType;
        GS::UniString address;
        const std::string base = PagesOverride ();
        if (base.empty ()) {
            IO::Location bundleFolder;
            if (ACAPI_GetOwnLocation (&bundleFolder) == NoError)
                bundleFolder.DeleteLastLocalName ();
            address = PageAddress (bundleFolder.ToDisplayText (), pageType);
        } else {
            std::string host;
            std::string reason;
            if (!OverriddenPageAddress (base, pageType, address, host, reason)) {
                ReportOpenFailure (base, reason);
                return APIERR_GENERAL;
            }
            // Looked at only when an override is in use, and an empty variable counts as unset.
            // The certificate has to be accepted before Show loads the page from that host.
            const char* certificate = std::getenv ("ARDENO_PAGES_CERT");
            if (certificate != nullptr && *certificate != '\0' &&
                !BrowserWrapper::AllowCertificateForHost (certificate, host, reason)) {
                ReportOpenFailure (address.ToUTF8 (), reason);
                return APIERR_GENERAL;
            }
        }
        if (Browser* instance = Browser::GetInstance (dlgGuid)) {
            const GSErrCode shown = instance->Show (address);
            if (shown != NoError) {
                const BrowserController* controller = instance->GetController ();
                ReportOpenFailure (address.ToUTF8 (), controller != nullptr ? controller->GetFailure () : std::string ());
                return shown;
            }
        }
    } catch (const GS::GSException& e) {
        // Whatever is thrown above ends in an alert and APIERR_GENERAL, so the caller sees a code
        // and not an exception.
        GiveMessage ((std::string ("Fatal error: ") + e.GetMessage ()).c_str (), true);
        return APIERR_GENERAL;
    } catch (const std::exception& e) {
        GiveMessage ((std::string ("Fatal error: ") + e.what ()).c_str (), true);
        return APIERR_GENERAL;
    } catch (...) {
        GiveMessage ("Unknown Fatal error", true);
        return APIERR_GENERAL;
    }
    return NoError;
}

short OpenedPageType (const GS::Guid& dlgGuid)
{
    // Compared by GUID value; a GUID of neither dialog gets 0, the same answer as for a dialog not
    // opened yet.
    if (dlgGuid == roofTilingGuid)
        return tilePageType;
    if (dlgGuid == accessoriesGuid)
        return accessoryPageType;
    return 0;
}

GS::UniString GetCachePath ()
{
    return GS::UniString ();
}

} // namespace vemrox
