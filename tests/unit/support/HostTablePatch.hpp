// Stands in for single host functions during one test: the add-on's calls go through
// a copy of the host's function table with some entries replaced, and the real table
// comes back when the patch goes out of scope.
#pragma once

#include "HostFunctionTable.h"
#include "TestHost.hpp"
#include "api/FunctionTable.hpp"

namespace testhost {

class HostTablePatch {
public:
    HostTablePatch () : table (host::GetFunctionTable ()) {}
    ~HostTablePatch () { BindHost (); }
    HostTablePatch (const HostTablePatch&) = delete;
    HostTablePatch& operator= (const HostTablePatch&) = delete;

    // Change entries of Table (), then Apply ().
    HostFunctionTable& Table () { return table; }
    void Apply () { SetImportedFuncAddrs (&table); }

private:
    HostFunctionTable table;
};

} // namespace testhost
