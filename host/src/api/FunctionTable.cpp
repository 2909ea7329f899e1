// Fills the function table from the host's implementations.
#include "api/FunctionTable.hpp"
#include "api/HostImpl.hpp"

namespace host {

const HostFunctionTable& GetFunctionTable ()
{
    static const HostFunctionTable table = [] {
        HostFunctionTable t {};
#define HOST_FN(ret, name, params, args) t.name = &HostImpl::name;
#include "HostFunctions.def"
#undef HOST_FN
        return t;
    } ();
    return table;
}

} // namespace host
