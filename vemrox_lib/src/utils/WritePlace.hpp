// Where a whole-file write puts its bytes, so that the writers never replace what is not
// a regular file: a folder, a device, a pipe or a link that leads nowhere stays as it was,
// and a link to a regular file is written through, as the host's own files are.
#pragma once

#include "File.hpp"

namespace vemrox {

// The regular file the bytes for `location` go to: the location itself when nothing is
// there yet or a regular file is, else the regular file a symbolic link there leads to.
// IO::WrongKind when anything else is there (renaming over it would replace it), or
// IO::AccessDenied when a link cannot be followed for want of rights.
GSErrCode WritePlaceOf (const IO::Location& location, IO::Location& place);

// Gives the new file `written` the permission bits of the regular file at `place`, when
// one is there, so that replacing a file never opens it to more readers.
GSErrCode KeepPermissions (const IO::Location& place, const IO::Location& written);

} // namespace vemrox
