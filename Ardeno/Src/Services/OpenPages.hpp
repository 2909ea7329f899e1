// Opening the tile and accessory pages in modal host dialogs.
#pragma once

#include <string>

#include "ACAPinc.h"

namespace vemrox {

// Page types of DoOpenBrowser.
constexpr short TilePage = 1;
constexpr short PlaceAccessoriesPage = 2;
constexpr short DeleteAccessoriesPage = 3;

// The dialogs of the tile page and of the accessory page (placing and removing share it);
// each is also the key of its page instance.
extern const GS::Guid roofTilingGuid;
extern const GS::Guid accessoriesGuid;

// The browser debug flag handed to the pages; never set.
extern bool debugMode;

// Shows the page of that type (any type but 1 and 2 is the delete page) in its modal
// dialog and returns once the dialog has closed: 0, or the error code when the page
// could not be opened (reported with an alert naming the address and the reason, the
// project unchanged), or APIERR_GENERAL when an exception was caught.
GSErrCode DoOpenBrowser (short type);

// The "file://" address of the page of that type, from the display text of the folder that
// holds the add-on bundle and the page's path in the add-on's resources. The folder keeps
// only its "/" as they stand and the page path its ":", "/", "?" and "#"; every other byte
// outside letters, digits and "-._~" is percent-encoded from UTF-8.
GS::UniString PageAddress (const GS::UniString& bundleFolder, short type);

// The address of the page of that type under an override of the pages' address (see
// PagesOverride.hpp): the override without a final "/", then the escaped page path.
// False with the reason when the override is refused; `host` is the override's host.
bool OverriddenPageAddress (const std::string& base, short type, GS::UniString& address, std::string& host,
                            std::string& reason);

// The text percent-encoded as a URL component (from UTF-8, up to a zero character); the
// text unchanged when libcurl has no handle to give.
GS::UniString Escape (const GS::UniString& text);

// The type the page of that dialog was last opened with; 0 when it never was.
short OpenedPageType (const GS::Guid& dlgGuid);

// The add-on keeps no page cache of its own: always empty.
GS::UniString GetCachePath ();

} // namespace vemrox
