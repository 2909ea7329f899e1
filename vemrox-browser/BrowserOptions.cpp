/*
 * Copies the caller's settings into members that have no setters; the icon id has no parameter and
 * starts at 0.
 */
#include "BrowserOptions.hpp"

namespace vemrox {

BrowserOptions::BrowserOptions (BrowserDialogType dialogType, short dlgResourceId, const GS::Guid& dlgGuid,
                                const GS::UniString& bridgeName, bool browserDebug)
    : dialogType (dialogType), dlgResourceId (dlgResourceId), dlgIconId (0), dlgGuid (dlgGuid),
      bridgeName (bridgeName), browserDebug (browserDebug)
{
}

} // namespace vemrox
