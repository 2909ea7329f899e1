#include "utils/BoundedFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace vemrox {

bool ReadBoundedFile (const std::string& path, std::string& bytes, std::string& error)
{
    const std::string tooLarge = path + ": the file is larger than " + std::to_string (MaxReadFileBytes >> 20) + " MB";
    // Non-blocking: opening a named pipe without a writer would wait for one.
    const int fd = open (path.c_str (), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": cannot read the file (" + std::strerror (errno) + ")";
        return false;
    }
    struct stat info {};
    bool ok = fstat (fd, &info) == 0;
    if (!ok)
        error = path + ": cannot read the file (" + std::strerror (errno) + ")";
    else if (!S_ISREG (info.st_mode))
        error = path + ": not a regular file";
    else if (static_cast<unsigned long long> (info.st_size) > MaxReadFileBytes)
        error = tooLarge;
    ok = ok && S_ISREG (info.st_mode) && static_cast<unsigned long long> (info.st_size) <= MaxReadFileBytes;
    std::string content;
    // At most one byte past the bound, so that a file grown since fstat is refused too.
    char buffer[65536];
    while (ok) {
        const ssize_t n = read (fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = path + ": cannot read the file (" + std::strerror (errno) + ")";
            ok = false;
        } else if (n == 0) {
            break;
        } else {
            content.append (buffer, static_cast<size_t> (n));
            if (content.size () > MaxReadFileBytes) {
                error = tooLarge;
                ok = false;
            }
        }
    }
    close (fd);
    if (ok)
        bytes = std::move (content);
    return ok;
}

} // namespace vemrox
