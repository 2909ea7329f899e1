// Undoable commands.
#include "api/HostImpl.hpp"

namespace HostImpl {

GSErrCode ACAPI_CallUndoableCommand (const GS::UniString&, const std::function<GSErrCode ()>& command)
{
    return command ();
}

} // namespace HostImpl
