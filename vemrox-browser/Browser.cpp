#include "Browser.hpp"

namespace vemrox {

void Browser::ClearCacheOnInit ()
{
}

void Browser::ClearCacheOnInit (const GS::UniString&)
{
}

} // namespace vemrox
