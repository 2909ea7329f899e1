#include "Services/OpenPages.hpp"

namespace vemrox {

// The pages are not shown yet.
GSErrCode DoOpenBrowser (short)
{
    return NoError;
}

GS::UniString GetCachePath ()
{
    return GS::UniString ();
}

} // namespace vemrox
