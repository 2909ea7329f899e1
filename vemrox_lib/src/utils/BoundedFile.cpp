#include "utils/BoundedFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "ACAPinc.h"
#include "ResourceIds.hpp"

namespace vemrox {

namespace {

// Items of FileReportsStrListId: the path, then the system's reason or the bound.
enum BoundedReadItem : Int32 { CannotReadItem = 11, NotRegularItem = 12, TooLargeItem = 13 };

// The item's text with the path for its first "%s" and the detail for its second.
std::string Refusal (BoundedReadItem item, const std::string& path, const std::string& detail = std::string ())
{
    GS::UniString format;
    RSGetIndString (&format, FileReportsStrListId, item, ACAPI_GetOwnResModule ());
    const std::string text = format.ToUTF8 ();
    const std::string values[] = {path, detail};
    std::string filled;
    size_t used = 0;
    size_t from = 0;
    for (size_t at = text.find ("%s"); at != std::string::npos && used < 2; at = text.find ("%s", from)) {
        filled += text.substr (from, at - from) + values[used++];
        from = at + 2;
    }
    return filled + text.substr (from);
}

} // namespace

bool ReadBoundedFile (const std::string& path, std::string& bytes, std::string& error)
{
    const auto tooLarge = [&path] { return Refusal (TooLargeItem, path, std::to_string (MaxReadFileBytes >> 20)); };
    // Non-blocking: opening a named pipe without a writer would wait for one.
    const int fd = open (path.c_str (), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = Refusal (CannotReadItem, path, std::strerror (errno));
        return false;
    }
    struct stat info {};
    bool ok = fstat (fd, &info) == 0;
    if (!ok)
        error = Refusal (CannotReadItem, path, std::strerror (errno));
    else if (!S_ISREG (info.st_mode))
        error = Refusal (NotRegularItem, path);
    else if (static_cast<unsigned long long> (info.st_size) > MaxReadFileBytes)
        error = tooLarge ();
    ok = ok && S_ISREG (info.st_mode) && static_cast<unsigned long long> (info.st_size) <= MaxReadFileBytes;
    std::string content;
    // At most one byte past the bound, so that a file grown since fstat is refused too.
    char buffer[65536];
    while (ok) {
        const ssize_t n = read (fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = Refusal (CannotReadItem, path, std::strerror (errno));
            ok = false;
        } else if (n == 0) {
            break;
        } else {
            content.append (buffer, static_cast<size_t> (n));
            if (content.size () > MaxReadFileBytes) {
                error = tooLarge ();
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
