// The font families installed on the system.
#pragma once

#include "GSRoot.hpp"

namespace vemrox {

// The system's list of font families, as its font manager gives them.
GS::Array<GS::UniString> getOsxSystemFonts ();

namespace FontUtils {

// The installed font families, sorted by the host's text order (UTF-16 code units).
GS::Array<GS::UniString> GetSystemFonts ();

} // namespace FontUtils

} // namespace vemrox
