// Files, folders and the file system over POSIX calls; paths are the locations' UTF-8 texts.
#include "File.hpp"
#include "FileFailures.hpp"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<bool> writesLimited {false};
// The bytes WriteBin may still write; it counts only while writesLimited is true.
std::atomic<UInt64> writableBytes {0};

// Several system errors share one code: deleting a folder that still has entries fails with
// ENOTEMPTY or EEXIST, and both come out as AlreadyExists.
GSErrCode FromErrno (int error)
{
    switch (error) {
        case ENOENT: case ENOTDIR: return IO::FileNotFound;
        case EACCES: case EPERM: case EROFS: return IO::AccessDenied;
        case EEXIST: case ENOTEMPTY: return IO::AlreadyExists;
        case EISDIR: return IO::WrongKind;
        case ENOSPC: case EDQUOT: case EFBIG: return IO::DiskFull;
        default: return IO::IOError;
    }
}

// What the file system holds at the path: 0 nothing, 1 a regular file, 2 a folder, 3
// something else (a device, a pipe, a socket), which is neither a file nor a folder to
// read or replace; errno on failure.
int KindAt (const std::string& path, GSErrCode* error)
{
    // stat follows symbolic links, so a link to a folder counts as a folder and a link whose
    // target is gone counts as nothing there.
    struct stat info;
    if (::stat (path.c_str (), &info) != 0) {
        *error = FromErrno (errno);
        return 0;
    }
    *error = NoError;
    return S_ISDIR (info.st_mode) ? 2 : S_ISREG (info.st_mode) ? 1 : 3;
}

// The status of a file or folder object at `location`: what is missing is made when the
// caller asks for it; the other kind of entry there is the wrong kind.
GSErrCode OpenStatus (const IO::Location& location, bool create, int wrongKind,
                      GSErrCode (IO::FileSystem::*make) (const IO::Location&));

} // namespace

namespace host {

void FailFileWritesAfter (UInt64 succeedingBytes)
{
    // The budget is set before the flag, so a writer that sees the flag also finds the new budget.
    writableBytes = succeedingBytes;
    writesLimited = true;
}

void AllowFileWrites ()
{
    writesLimited = false;
}

} // namespace host

namespace IO {

FileSystem fileSystem;

// Opens no descriptor: it only settles the status that Open checks later. The 2 is KindAt's number
// for a folder, the kind a file must not be.
File::File (const Location& location, OnNotFound onNotFound) :
    location (location),
    status (OpenStatus (location, onNotFound == Create, 2, &FileSystem::CreateFile))
{
}

File::~File ()
{
    Close ();
}

GSErrCode File::Open (OpenMode mode)
{
    // A status left by the constructor is final for this object: a file that was missing then
    // cannot be opened through it, even if it has appeared since.
    if (status != NoError)
        return status;
    // The descriptor is overwritten below, so one that is still open has to be closed first or it
    // would leak.
    if (IsOpen ())
        Close ();
    int flags = O_RDONLY;
    switch (mode) {
        case ReadMode: flags = O_RDONLY | O_NONBLOCK; break;     // a pipe put in place since never blocks
        case WriteMode: flags = O_WRONLY; break;
        case ReadWriteMode: flags = O_RDWR; break;
        case WriteEmptyMode: flags = O_WRONLY | O_TRUNC; break;
    }
    // No mode passes O_CREAT, so a file deleted after construction gives FileNotFound here.
    // O_CLOEXEC keeps the descriptor out of programs the host starts.
    descriptor = ::open (location.ToStdPath ().c_str (), flags | O_CLOEXEC);
    writable = mode != ReadMode;
    return descriptor >= 0 ? NoError : FromErrno (errno);
}

GSErrCode File::Close ()
{
    if (!IsOpen ())
        return NotOpen;
    // What was written reaches the disk before the file counts as closed, so a file
    // renamed over another one afterwards is never found empty after a crash.
    const int synced = writable ? ::fsync (descriptor) : 0;
    // close may overwrite errno, so the reason of a failed sync is saved before it.
    const int syncError = errno;
    const int result = ::close (descriptor);
    // The descriptor is given up even when close fails: the system may already have reused its
    // number, and a second close could hit another file.
    descriptor = -1;
    if (synced != 0)
        return FromErrno (syncError);
    return result == 0 ? NoError : FromErrno (errno);
}

GSErrCode File::GetDataLength (UInt64* length) const
{
    if (length == nullptr)
        return IOError;
    struct stat info;
    // An open file is measured through its descriptor, which stays right when the path is renamed
    // or replaced meanwhile.
    const int result = IsOpen () ? ::fstat (descriptor, &info) : ::stat (location.ToStdPath ().c_str (), &info);
    if (result != 0)
        return FromErrno (errno);
    *length = static_cast<UInt64> (info.st_size);
    return NoError;
}

// Reads until nBytes have arrived or the file ends. The end is no error: with 4 bytes left and
// nBytes 10, the result is NoError and *read is 4, so callers must compare the count. After a read
// error *read stays 0, though part of the destination may be filled.
GSErrCode File::ReadBin (char* destination, UInt64 nBytes, UInt64* read)
{
    if (read != nullptr)
        *read = 0;
    if (!IsOpen ())
        return NotOpen;
    UInt64 done = 0;
    while (done < nBytes) {
        // One call may deliver less than asked, so each turn continues behind what has arrived; a
        // call interrupted by a signal is repeated.
        const ssize_t n = ::read (descriptor, destination + done, nBytes - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FromErrno (errno);
        if (n == 0)
            break;
        done += static_cast<UInt64> (n);
    }
    if (read != nullptr)
        *read = done;
    return NoError;
}

GSErrCode File::WriteBin (const char* source, UInt64 nBytes, UInt64* written)
{
    if (written != nullptr)
        *written = 0;
    if (!IsOpen ())
        return NotOpen;
    UInt64 allowed = nBytes;
    if (writesLimited) {
        // The budget is charged before writing. With 5 bytes left and nBytes 8, allowed is 5 and
        // the budget drops to 0; the 5 bytes are written, *written is 5 and the last line returns
        // DiskFull.
        allowed = std::min<UInt64> (nBytes, writableBytes);
        writableBytes -= allowed;
    }
    UInt64 done = 0;
    while (done < allowed) {
        const ssize_t n = ::write (descriptor, source + done, allowed - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (written != nullptr)
                *written = done;
            return FromErrno (errno);
        }
        done += static_cast<UInt64> (n);
    }
    if (written != nullptr)
        *written = done;
    return done == nBytes ? NoError : DiskFull;
}

// The mirror of File: here 1, a regular file, is the wrong kind.
Folder::Folder (const Location& location, OnNotFound onNotFound) :
    location (location),
    status (OpenStatus (location, onNotFound == Create, 1, &FileSystem::CreateFolder))
{
}

namespace {

struct Entry {
    GS::UniString name;
    bool isFolder;
};

// Reads the whole folder before anyone sees an entry, so a callback may delete or rename entries
// without disturbing the directory stream. An entry that cannot be examined, such as a dangling
// link, is still listed, as no folder.
GSErrCode ListFolder (const Location& location, std::vector<Entry>& entries)
{
    const std::string path = location.ToStdPath ();
    DIR* dir = ::opendir (path.c_str ());
    if (dir == nullptr)
        return FromErrno (errno);
    while (const dirent* e = ::readdir (dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        GSErrCode error = NoError;
        const int kind = KindAt (path + "/" + name, &error);
        entries.push_back ({GS::UniString (name.c_str (), CC_UTF8), kind == 2});
    }
    ::closedir (dir);
    // readdir promises no order; sorting makes enumeration repeatable.
    std::sort (entries.begin (), entries.end (), [] (const Entry& a, const Entry& b) { return a.name < b.name; });
    return NoError;
}

} // namespace

namespace {

// Hands the folder's entries to the callback, in name order, until it answers false.
template <typename FolderT, typename Callback>
GSErrCode EnumerateEntries (FolderT& folder, GSErrCode status, const Location& location, Callback callback, void* userData)
{
    if (status != NoError)
        return status;
    std::vector<Entry> entries;
    const GSErrCode error = ListFolder (location, entries);
    // A null callback still has the folder read, so the result tells whether it can be listed. A
    // callback that stops early is no error.
    for (size_t i = 0; error == NoError && callback != nullptr && i < entries.size (); ++i)
        if (!callback (folder, Name (entries[i].name), entries[i].isFolder, userData))
            break;
    return error;
}

} // namespace

GSErrCode Folder::Enumerate (EnumerationCallback callback, void* userData)
{
    return EnumerateEntries (*this, status, location, callback, userData);
}

GSErrCode Folder::Enumerate (ConstEnumerationCallback callback, void* userData) const
{
    return EnumerateEntries (*this, status, location, callback, userData);
}

GSErrCode FileSystem::CreateFile (const Location& location)
{
    // O_EXCL makes an existing file fail with AlreadyExists instead of being opened. The process's
    // umask reduces the 0666.
    const int fd = ::open (location.ToStdPath ().c_str (), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return FromErrno (errno);
    return ::close (fd) == 0 ? NoError : FromErrno (errno);
}

GSErrCode FileSystem::CreateFolder (const Location& location)
{
    // Makes the last level only; a missing parent gives FileNotFound.
    return ::mkdir (location.ToStdPath ().c_str (), 0777) == 0 ? NoError : FromErrno (errno);
}

GSErrCode FileSystem::Delete (const Location& location)
{
    // remove takes files and folders alike, but a folder only when it is empty.
    return ::remove (location.ToStdPath ().c_str ()) == 0 ? NoError : FromErrno (errno);
}

GSErrCode FileSystem::Rename (const Location& location, const Name& newName)
{
    // A legal name has no slash, so the entry stays in its folder.
    if (!newName.IsLegal ())
        return IOError;
    Location target = location;
    if (target.DeleteLastLocalName () != NoError || target.AppendToLocal (newName) != NoError)
        return IOError;
    // POSIX rename silently replaces an existing file of the new name. The caller's location keeps
    // the old name.
    return ::rename (location.ToStdPath ().c_str (), target.ToStdPath ().c_str ()) == 0 ? NoError : FromErrno (errno);
}

} // namespace IO

namespace {

GSErrCode OpenStatus (const IO::Location& location, bool create, int wrongKind,
                      GSErrCode (IO::FileSystem::*make) (const IO::Location&))
{
    GSErrCode error = NoError;
    const int kind = KindAt (location.ToStdPath (), &error);
    // Only a missing entry leads to creation; any other failure, such as AccessDenied, is returned
    // as it is.
    if (kind == 0 && error == IO::FileNotFound && create)
        return (IO::fileSystem.*make) (location);
    return kind == wrongKind || kind == 3 ? IO::WrongKind : error;
}

} // namespace
