/*
 * Reads one of the host's pens by index and replaces the caller's pen only when the read succeeds.
 */
#include <cstring>

#include "attributes/AttributeCatalogue.hpp"

namespace vemrox {
namespace Attribute {

GSErrCode GetPen (Pen& pen, int16_t index)
{
    API_Pen hostPen;
    std::memset (static_cast<void*> (&hostPen), 0, sizeof (hostPen));
    hostPen.index = index;
    const GSErrCode err = ACAPI_Attribute_GetPen (&hostPen);
    if (err == NoError)
        pen = hostPen;
    return err;
}

} // namespace Attribute
} // namespace vemrox
