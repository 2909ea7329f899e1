// Declarations of the host's implementations of every interface function.
// Each interface area implements its functions in its own file of this folder.
#pragma once

#include "HostFunctionTable.h"

namespace HostImpl {
#define HOST_FN(ret, name, params, args) ret name params;
#include "HostFunctions.def"
#undef HOST_FN
}
