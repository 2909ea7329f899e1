// The host's files and folders: whole files opened, read and written by byte counts,
// folders listed, and the file system's create, delete and rename.
#pragma once

#include "Location.hpp"

namespace IO {

// Error codes of the file layer.
constexpr GSErrCode FileNotFound    = static_cast<GSErrCode> (0x82000001);
constexpr GSErrCode AccessDenied    = static_cast<GSErrCode> (0x82000002);
constexpr GSErrCode AlreadyExists   = static_cast<GSErrCode> (0x82000003);
constexpr GSErrCode NotOpen         = static_cast<GSErrCode> (0x82000004);
constexpr GSErrCode WrongKind       = static_cast<GSErrCode> (0x82000005);   // a folder where a file is meant, or back
constexpr GSErrCode DiskFull        = static_cast<GSErrCode> (0x82000006);
constexpr GSErrCode IOError         = static_cast<GSErrCode> (0x82000007);   // any other failure of the system

class File {
public:
    enum OnNotFound { Fail, Create };
    enum OpenMode { ReadMode, WriteMode, ReadWriteMode, WriteEmptyMode };

    // With Fail a missing file is left missing and the status says FileNotFound.
    explicit File (const Location& location, OnNotFound onNotFound = Fail);
    ~File ();
    File (const File&) = delete;
    File& operator= (const File&) = delete;

    GSErrCode GetStatus () const { return status; }
    const Location& GetLocation () const { return location; }
    bool IsOpen () const { return descriptor >= 0; }

    GSErrCode Open (OpenMode mode);
    GSErrCode Close ();
    GSErrCode GetDataLength (UInt64* length) const;
    // Reads up to nBytes; read (when given) receives the count. Fewer bytes than asked is no error.
    GSErrCode ReadBin (char* destination, UInt64 nBytes, UInt64* read = nullptr);
    // Writes all nBytes or fails; written (when given) receives what reached the file.
    GSErrCode WriteBin (const char* source, UInt64 nBytes, UInt64* written = nullptr);

private:
    Location location;
    GSErrCode status = NoError;
    int descriptor = -1;
    bool writable = false;
};

class Folder {
public:
    enum OnNotFound { Fail, Create };
    typedef bool (*EnumerationCallback) (Folder& folder, const Name& entry, bool isFolder, void* userData);
    typedef bool (*ConstEnumerationCallback) (const Folder& folder, const Name& entry, bool isFolder, void* userData);

    explicit Folder (const Location& location, OnNotFound onNotFound = Fail);

    GSErrCode GetStatus () const { return status; }
    const Location& GetLocation () const { return location; }

    // Calls the callback once per entry but "." and "..", in name order, until it answers false.
    GSErrCode Enumerate (EnumerationCallback callback, void* userData);
    GSErrCode Enumerate (ConstEnumerationCallback callback, void* userData) const;

private:
    Location location;
    GSErrCode status = NoError;
};

class FileSystem {
public:
    GSErrCode CreateFile (const Location& location);      // an empty file; an existing one is AlreadyExists
    GSErrCode CreateFolder (const Location& location);
    GSErrCode Delete (const Location& location);          // a file or an empty folder
    // Gives the entry another name in its folder; an existing file of that name is replaced.
    GSErrCode Rename (const Location& location, const Name& newName);
};

extern FileSystem fileSystem;

} // namespace IO
