// The host's add-on interface: every record and function the add-on may use.
#pragma once

#include <functional>
#include "GSRoot.hpp"
#include "Location.hpp"
#include "APIdefs_Base.h"
#include "HostVersion.h"
#include "APIdefs_Elements.h"
#include "APIdefs_Interface.h"
#include "APIdefs_Areas.h"
#include "DG.h"

#define HOST_FN(ret, name, params, args) ret name params;
#include "HostFunctions.def"
#undef HOST_FN

// The add-on's entry points, called by the host through the glue.
API_AddonType CheckEnvironment (API_EnvirParams* envir);
GSErrCode RegisterInterface (void);
GSErrCode Initialize (void);
GSErrCode FreeData (void);
