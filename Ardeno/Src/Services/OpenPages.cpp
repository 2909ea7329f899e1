#include "Services/OpenPages.hpp"

#include <cstring>
#include <exception>

#include <curl/curl.h>

#include "Browser.hpp"
#include "Messages.hpp"
#include "ResourceIds.hpp"
#include "utils/Utf8Text.hpp"

namespace vemrox {

const GS::Guid roofTilingGuid ("3AD6D645-AB6A-49D6-A358-E6614BE790F4");
const GS::Guid accessoriesGuid ("52DC88B1-6BA2-4FA6-A02B-771545FCDC14");
bool debugMode = false;

namespace {

constexpr const char* BridgeName = "ArdenoBridgeName";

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

GS::UniString Escape (const GS::UniString& text)
{
    GS::UniString result = text;
    CURL* curl = curl_easy_init ();
    if (curl == nullptr)
        return result;
    const std::string utf8 = text.ToUTF8 ();
    if (char* escaped = curl_easy_escape (curl, utf8.c_str (), 0)) {
        result = GS::UniString::FromUTF8 (escaped);
        curl_free (escaped);
    }
    curl_easy_cleanup (curl);
    return result;
}

GS::UniString PageAddress (const GS::UniString& bundleFolder, short type)
{
    GS::UniString pagePath;
    RSGetIndString (&pagePath, PagesStrListId, PagePathItem (type), ACAPI_GetOwnResModule ());
    GS::UniString folder = bundleFolder;
    folder.ReplaceAll ("\\", "/");
    pagePath.ReplaceAll ("\\", "/");
    return GS::UniString ("file://") + EscapeKeeping (folder, "/") + EscapeKeeping (pagePath, ":/?#");
}

GSErrCode DoOpenBrowser (short type)
{
    try {
        const bool tiles = type == TilePage;
        const GS::Guid& dlgGuid = tiles ? roofTilingGuid : accessoriesGuid;
        if (!Browser::HasInstance (dlgGuid))
            Browser::CreateInstance (BrowserOptions (BrowserDialogType::Modal, tiles ? TilePageDialogId : AccessoryPageDialogId,
                                                     dlgGuid, vemrox::FromUTF8 (BridgeName), debugMode));
        // The delete page is every type but the other two.
        const short pageType = tiles || type == PlaceAccessoriesPage ? type : DeleteAccessoriesPage;
        (tiles ? tilePageType : accessoryPageType) = pageType;
        IO::Location bundleFolder;
        if (ACAPI_GetOwnLocation (&bundleFolder) == NoError)
            bundleFolder.DeleteLastLocalName ();
        const GS::UniString address = PageAddress (bundleFolder.ToDisplayText (), pageType);
        if (Browser* instance = Browser::GetInstance (dlgGuid))
            instance->Show (address);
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
