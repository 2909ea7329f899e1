/*
 * Lists the installed font families: one function fetches them from the system, the other returns
 * them sorted.
 */
#include "platform/FontUtils.hpp"

#include "ACAPinc.h"

namespace vemrox {

GS::Array<GS::UniString> getOsxSystemFonts ()
{
    GS::Array<GS::UniString> families;
    // A failed query gives an empty list, not an error.
    if (SYS_GetFontFamilies (&families) != NoError)
        families.Clear ();
    return families;
}

namespace FontUtils {

GS::Array<GS::UniString> GetSystemFonts ()
{
    GS::Array<GS::UniString> families = getOsxSystemFonts ();
    std::sort (families.begin (), families.end ());
    return families;
}

} // namespace FontUtils

} // namespace vemrox
