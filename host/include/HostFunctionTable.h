// The table through which every host function reaches the add-on.
#pragma once

#include "ACAPinc.h"

struct HostFunctionTable {
#define HOST_FN(ret, name, params, args) ret (*name) params;
#include "HostFunctions.def"
#undef HOST_FN
};

// The add-on's four entry points as the glue hands them to the host.
struct AddOnEntryPoints {
    API_AddonType (*checkEnvironment) (API_EnvirParams*);
    GSErrCode (*registerInterface) ();
    GSErrCode (*initialize) ();
    GSErrCode (*freeData) ();
};

extern "C" {
// Exported by the glue of every add-on.
GSErrCode GetExportedFuncAddrs (AddOnEntryPoints* entryPoints);
GSErrCode SetImportedFuncAddrs (const HostFunctionTable* table);
}
