/*
 * Finds the regular file a whole-file write should land on, following a symbolic link to its end,
 * and carries an existing file's mode over to its replacement. Both steps work on UTF-8 paths
 * through POSIX calls.
 */
#include "utils/WritePlace.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace vemrox {

namespace {

std::string PathOf (const IO::Location& location)
{
    GS::UniString path;
    location.ToPath (&path);
    return path.ToUTF8 ();
}

} // namespace

GSErrCode WritePlaceOf (const IO::Location& location, IO::Location& place)
{
    // Set before any check, so a failed return also leaves place at the location itself.
    place = location;
    const std::string path = PathOf (location);
    struct stat info {};
    // Nothing there, or a path that cannot be looked at: the writing itself says why.
    if (lstat (path.c_str (), &info) != 0)
        return NoError;
    if (S_ISLNK (info.st_mode)) {
        char* resolved = realpath (path.c_str (), nullptr);
        // A dangling link (ENOENT) or a link loop (ELOOP) gives WrongKind.
        if (resolved == nullptr)
            return errno == EACCES ? IO::AccessDenied : IO::WrongKind;
        const std::string target = resolved;
        std::free (resolved);
        // Refills info from the target, so the last check judges that file and not the link.
        if (stat (target.c_str (), &info) != 0)
            return errno == EACCES ? IO::AccessDenied : IO::WrongKind;
        place = IO::Location (target.c_str ());
    }
    return S_ISREG (info.st_mode) ? NoError : IO::WrongKind;
}

GSErrCode KeepPermissions (const IO::Location& place, const IO::Location& written)
{
    struct stat old {};
    if (stat (PathOf (place).c_str (), &old) != 0 || !S_ISREG (old.st_mode))
        return NoError;
    // The mask drops the file type bits: 0100640 becomes 0640.
    if (chmod (PathOf (written).c_str (), old.st_mode & 07777) == 0)
        return NoError;
    return errno == EPERM || errno == EACCES || errno == EROFS ? IO::AccessDenied : IO::IOError;
}

} // namespace vemrox
