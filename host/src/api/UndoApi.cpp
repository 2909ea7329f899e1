// Undoable commands: the callable runs at once as one undo step of the project; a
// failing callable (non-zero code, or an exception) leaves the project as it found it.
#include "api/HostImpl.hpp"

#include "project/Project.hpp"

namespace HostImpl {

GSErrCode ACAPI_CallUndoableCommand (const GS::UniString& undoString, const std::function<GSErrCode ()>& command)
{
    host::Project ().BeginStep (undoString.ToUTF8 ());
    GSErrCode err = NoError;
    try {
        err = command ();
    } catch (...) {
        host::Project ().EndStep (false);
        throw;
    }
    host::Project ().EndStep (err == NoError);
    return err;
}

} // namespace HostImpl
