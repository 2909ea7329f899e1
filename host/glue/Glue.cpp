// Linked into the bundle: hands the add-on's entry points to the host and routes
// every host function through the table the host hands over.
#include "HostFunctionTable.h"

namespace {
const HostFunctionTable* hostTable = nullptr;
}

extern "C" __attribute__ ((visibility ("default")))
GSErrCode GetExportedFuncAddrs (AddOnEntryPoints* entryPoints)
{
    if (entryPoints == nullptr)
        return APIERR_BADPARS;
    entryPoints->checkEnvironment = &CheckEnvironment;
    entryPoints->registerInterface = &RegisterInterface;
    entryPoints->initialize = &Initialize;
    entryPoints->freeData = &FreeData;
    return NoError;
}

extern "C" __attribute__ ((visibility ("default")))
GSErrCode SetImportedFuncAddrs (const HostFunctionTable* table)
{
    if (table == nullptr)
        return APIERR_BADPARS;
    hostTable = table;
    return NoError;
}

#define HOST_FN(ret, name, params, args) ret name params { return hostTable->name args; }
#include "HostFunctions.def"
#undef HOST_FN
