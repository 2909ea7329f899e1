// The numbers a roof's model is built from, checked before anything is built: every
// coordinate, length and height finite and within kMaxCoordinate, every angle finite.
#pragma once

#include "model3d/RoofModel.hpp"

#include <string>

namespace host::model3d {

struct RoofInputFault {
    GSErrCode   error = NoError;    // APIERR_BADPOLY for a polygon's point, APIERR_BADPARS otherwise
    std::string what;               // the value at fault ("pivot contour 1, vertex 3")
};

RoofInputFault CheckRoofInputBounds (const RoofInput& input);

} // namespace host::model3d
