#pragma once

#include "HostFunctionTable.h"

namespace host {
// The table handed to every add-on through SetImportedFuncAddrs.
const HostFunctionTable& GetFunctionTable ();
}
