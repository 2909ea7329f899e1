#include "platform/DefaultBrowser.hpp"

namespace vemrox {

// Not connected to the desktop yet: the address goes nowhere.
void OpenBrowser (const GS::UniString&)
{
}

} // namespace vemrox
