#include "files/OutputFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <system_error>

namespace host {

namespace {

std::string Reason (int error)
{
    return std::string (" (") + std::strerror (error) + ")";
}

// Where the bytes for `path` go: the path itself, or the regular file a link there leads
// to (written through, as editors do). Anything else that exists there (a folder, a
// device, a pipe, a link leading nowhere) is refused: renaming over it would replace it.
bool PlaceOf (const std::string& path, std::string& place, std::string& error)
{
    struct stat info {};
    if (lstat (path.c_str (), &info) != 0) {
        if (errno == ENOENT) {
            place = path;
            return true;
        }
        error = path + ": cannot write the file" + Reason (errno);
        return false;
    }
    place = path;
    if (S_ISLNK (info.st_mode)) {
        char* resolved = realpath (path.c_str (), nullptr);
        if (resolved == nullptr) {
            error = path + ": not a regular file (a link that leads nowhere)";
            return false;
        }
        place = resolved;
        std::free (resolved);
        if (stat (place.c_str (), &info) != 0) {
            error = path + ": cannot write the file" + Reason (errno);
            return false;
        }
    }
    if (!S_ISREG (info.st_mode)) {
        error = path + ": not a regular file";
        return false;
    }
    return true;
}

// Makes a new file of a name nobody else has beside `place`, never through a link that
// may be planted there. Answers its descriptor, or -1 with errno set.
int CreateBeside (const std::string& place, std::string& temporary)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 random (std::random_device {} ());
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = place + ".saving-";
        for (int i = 0; i < 8; ++i)
            temporary += letters[random () % (sizeof letters - 1)];
        const int fd = open (temporary.c_str (), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Writes the bytes to a new file beside the place, synced so that the rename that puts
// it in place never leaves an empty file after a crash. A file replaced keeps its mode.
bool WriteTemporary (const std::string& place, const std::string& bytes, std::string& temporary, int& error)
{
    const int fd = CreateBeside (place, temporary);
    if (fd < 0) {
        error = errno;
        temporary.clear ();
        return false;
    }
    struct stat old {};
    bool ok = true;
    if (stat (place.c_str (), &old) == 0 && S_ISREG (old.st_mode))
        ok = fchmod (fd, old.st_mode & 07777) == 0;
    for (size_t done = 0; ok && done < bytes.size ();) {
        const ssize_t n = write (fd, bytes.data () + done, bytes.size () - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<size_t> (n);
    }
    ok = ok && fsync (fd) == 0;
    error = ok ? 0 : errno;
    if (close (fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    return ok;
}

struct Pending {
    std::string path, place, temporary;
    const std::string* bytes;
};

} // namespace

bool WriteOutputFiles (const std::vector<OutputFile>& files, std::string& error)
{
    // The last bytes of a path given twice.
    std::map<std::string, const std::string*> last;
    for (const OutputFile& file : files)
        last[file.first] = &file.second;
    // Every place is checked before anything is written, so a refusal changes nothing.
    std::vector<Pending> pending;
    for (const auto& [path, bytes] : last) {
        Pending p {path, std::string (), std::string (), bytes};
        if (!PlaceOf (path, p.place, error))
            return false;
        pending.push_back (p);
    }
    auto dropWritten = [&pending] (size_t from) {
        for (size_t i = from; i < pending.size (); ++i)
            if (!pending[i].temporary.empty ())
                unlink (pending[i].temporary.c_str ());
    };
    for (Pending& p : pending) {
        int reason = 0;
        if (!WriteTemporary (p.place, *p.bytes, p.temporary, reason)) {
            dropWritten (0);
            error = p.path + ": cannot write the file" + Reason (reason);
            return false;
        }
    }
    for (size_t i = 0; i < pending.size (); ++i) {
        if (std::rename (pending[i].temporary.c_str (), pending[i].place.c_str ()) != 0) {
            // Those already in place stay: a rename does not come undone.
            error = pending[i].path + ": cannot write the file" + Reason (errno);
            dropWritten (i);
            return false;
        }
    }
    return true;
}

bool MakeOutputFolder (const std::string& folder, std::string& error)
{
    std::error_code ec;
    std::filesystem::create_directories (folder, ec);
    if (!ec && std::filesystem::is_directory (folder, ec))
        return true;
    error = folder + ": cannot make the folder" + (ec ? " (" + ec.message () + ")" : std::string (" (not a folder)"));
    return false;
}

} // namespace host
