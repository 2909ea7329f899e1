/*
 * Reads and writes whole files, builds paths, and answers questions about files and folders. The
 * reading functions go through ReadWhole and the writing ones through WriteWhole; on failure both
 * show an alert before they return the error code, so callers need not report it again. Reads are
 * capped at MaxReadFileBytes. Writes fill a temporary file in the target's folder and rename it
 * over the target as the last step. The path and size helpers show no alert.
 */
#include "utils/IOUtils.hpp"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "ResourceIds.hpp"
#include "generic/ACUtils.hpp"
#include "platform/FolderManager.hpp"
#include "utils/BoundedFile.hpp"
#include "utils/Utf8Text.hpp"
#include "utils/WritePlace.hpp"

namespace vemrox {

namespace {

// Items of the file reports.
enum FileReport : Int32 {
    // The values are the item numbers Report passes to RSGetIndString, counted from 1, so
    // reordering or inserting an entry shifts the texts unless the string list changes with it.
    NotOpenableReport = 1,
    OpenErrorReport,
    SizeErrorReport,
    EmptyReport,
    ReadErrorReport,
    CloseErrorReport,
    CreationErrorReport,
    TextWriteErrorReport,
    BytesWriteErrorReport,
    ReplaceErrorReport
};

// The report's text with the path for the first "%s" and the error's name for the second.
void Report (FileReport item, const IO::Location& location, GSErrCode error = NoError)
{
    GS::UniString format;
    RSGetIndString (&format, FileReportsStrListId, item, ACAPI_GetOwnResModule ());
    const GS::UniString values[] = {location.ToDisplayText (), FromUTF8 (ErrToString (error))};
    GS::UniString text;
    size_t used = 0;
    // A single pass over the format: inserted values are not scanned again, so a "%s" inside a
    // path stays as it is, and so does a third "%s" in the format.
    const std::u16string& units = format.Units ();
    for (size_t i = 0; i < units.size (); ++i) {
        if (units[i] == u'%' && i + 1 < units.size () && units[i + 1] == u's' && used < 2) {
            text += values[used++];
            ++i;
        } else {
            text += units[i];
        }
    }
    WriteReport_utf8_Alert (text);
}

// Reads the whole file; `take` receives the bytes (with a zero after them) before the file is closed.
template <typename Take>
GSErrCode ReadWhole (const IO::Location& location, bool clearFirst, Take take, GS::Array<unsigned char>* cleared)
{
    IO::File file (location, IO::File::Fail);
    if (file.GetStatus () != NoError) {
        Report (NotOpenableReport, location);
        return FileNotReadable;
    }
    GSErrCode error = file.Open (IO::File::ReadMode);
    // A file the user may not read is one that cannot be opened for reading.
    if (error == IO::AccessDenied) {
        Report (NotOpenableReport, location);
        return FileNotReadable;
    }
    if (error != NoError) {
        Report (OpenErrorReport, location, error);
        return error;
    }
    UInt64 length = 0;
    error = file.GetDataLength (&length);
    // A longer file is refused instead of read in part or into all memory.
    if (error == NoError && length > MaxReadFileBytes)
        error = APIERR_GENERAL;
    if (error != NoError) {
        Report (SizeErrorReport, location, error);
        return error;
    }
    // The old contents go only after the file has opened with an acceptable size. Earlier failures
    // leave the caller's array as it was; an empty file or a failed read leaves it empty.
    if (clearFirst && cleared != nullptr)
        cleared->Clear ();
    if (length == 0) {
        Report (EmptyReport, location);
        return FileNotReadable;
    }
    std::vector<char> buffer;
    try {
        // The extra byte stays zero, since ReadBin is given length and not the buffer's size; it
        // ends the text for takers that look for a terminator.
        buffer.assign (static_cast<size_t> (length) + 1, '\0');
    } catch (const std::bad_alloc&) {
        Report (ReadErrorReport, location, APIERR_MEMFULL);
        return APIERR_MEMFULL;
    }
    UInt64 read = 0;
    error = file.ReadBin (buffer.data (), length, &read);
    // A file that shrank while it was read is not read whole.
    if (error == NoError && read != length)
        error = IO::IOError;
    if (error != NoError) {
        Report (ReadErrorReport, location, error);
        return error;
    }
    // From here the caller has the data, so a failing Close returns an error with the output
    // already filled.
    take (buffer.data (), static_cast<size_t> (length));
    error = file.Close ();
    if (error != NoError) {
        Report (CloseErrorReport, location, error);
        return error;
    }
    return NoError;
}

GSErrCode WriteWhole (const IO::Location& location, const char* data, UInt64 length, FileReport writeError)
{
    // The new file goes beside the regular file that takes the bytes (the one a link
    // leads to) and is renamed over it; anything else there would be replaced, so it is refused.
    IO::Location place;
    GSErrCode error = WritePlaceOf (location, place);
    if (error != NoError) {
        Report (ReplaceErrorReport, location, error);
        return error;
    }
    IO::Name name;
    IO::Location temporary = place;
    // A fresh GUID keeps two writers in one folder from sharing a temporary file. For a target
    // "a.txt" the last name is swapped for ".ardeno-", the GUID and ".tmp", while name keeps
    // "a.txt" for the rename.
    const IO::Name temporaryName (GS::UniString (".ardeno-") + GS::Guid::Generate ().ToUniString () + ".tmp");
    if (place.GetLastLocalName (&name) != NoError || temporary.DeleteLastLocalName () != NoError ||
        temporary.AppendToLocal (temporaryName) != NoError) {
        Report (CreationErrorReport, location, APIERR_BADPARS);
        return APIERR_BADPARS;
    }
    error = IO::fileSystem.CreateFile (temporary);
    if (error != NoError) {
        Report (CreationErrorReport, location, error);
        return error;
    }
    // The default fits the two steps after the block, KeepPermissions and Rename; the steps inside
    // set their own report when they fail.
    FileReport failed = ReplaceErrorReport;
    {
        // The block ends the file object's life before the temporary file is renamed or deleted.
        IO::File file (temporary, IO::File::Fail);
        error = file.Open (IO::File::WriteEmptyMode);
        if (error != NoError) {
            failed = OpenErrorReport;
        } else {
            error = file.WriteBin (data, length);
            if (error != NoError) {
                failed = writeError;
            } else {
                error = file.Close ();
                if (error != NoError)
                    failed = CloseErrorReport;
            }
        }
    }
    // The old file's permission bits once the bytes are in, so a read-only file is
    // replaced all the same, as the host replaces its own.
    if (error == NoError)
        error = KeepPermissions (place, temporary);
    // The new bytes reach the target only here. If a step before this fails, the old file keeps
    // its contents.
    if (error == NoError)
        error = IO::fileSystem.Rename (temporary, name);
    if (error != NoError) {
        // The result of Delete is ignored so the alert and the return value carry the first error.
        IO::fileSystem.Delete (temporary);
        Report (failed, location, error);
    }
    return error;
}

} // namespace

GS::UniString GetProgramsPath ()
{
    const char* path = fm::FolderManager::pathForDirectory (fm::ApplicationDirectory, fm::LocalDomainMask);
    return path != nullptr ? FromUTF8 (path) : GS::UniString ();
}

GS::UniString GetSystemTempPath ()
{
    const char* path = std::getenv ("TMPDIR");
    return FromUTF8 (path != nullptr ? path : "/tmp");
}

GS::UniString ConvertToValidFilename (const GS::UniString& text)
{
    IO::Name name (text);
    if (!name.IsLegal ())
        name.MakeLegal ();
    return name.ToString ();
}

GS::UniString AppendPath (const GS::UniString& base, const GS::UniString& name)
{
    if (base.IsEmpty ())
        return name;
    return AppendPath (IO::Location (base), name);
}

GS::UniString AppendPath (const IO::Location& base, const GS::UniString& name)
{
    IO::Location location = base;
    location.AppendToLocal (IO::Name (name));
    return location.ToDisplayText ();
}

GS::UniString AppendPath (const IO::Location& base, const GS::UniString& first, const GS::UniString& second)
{
    IO::Location location = base;
    location.AppendToLocal (IO::Name (first));
    location.AppendToLocal (IO::Name (second));
    return location.ToDisplayText ();
}

GS::UniString ToDisplayText (const IO::Location& location)
{
    return location.ToDisplayText ();
}

bool IsFileExist (const IO::Location& location)
{
    return IO::File (location, IO::File::Fail).GetStatus () == NoError;
}

bool IsFileExist (const GS::UniString& path)
{
    return IsFileExist (IO::Location (path));
}

bool IsFolderExist (const IO::Location& location)
{
    return IO::Folder (location, IO::Folder::Fail).GetStatus () == NoError;
}

bool IsFolderExist (const GS::UniString& path)
{
    return IsFolderExist (IO::Location (path));
}

// Gives 0 for an empty file and for one whose size cannot be had; only the debug line tells them
// apart.
UInt64 GetFileSize (const IO::Location& location)
{
    IO::File file (location, IO::File::Fail);
    UInt64 length = 0;
    if (file.GetStatus () != NoError || file.GetDataLength (&length) != NoError) {
        DBPrintf ("Can't get file size: '%s'\n", location.ToDisplayText ().ToUTF8 ().c_str ());
        return 0;
    }
    return length;
}

UInt64 GetFileSize (const GS::UniString& path)
{
    return GetFileSize (IO::Location (path));
}

GS::UniString FileSizeToStr (UInt64 size)
{
    static const char* const units[] = {"B", "KB", "MB", "GB", "TB"};
    float value = static_cast<float> (size);
    int unit = 0;
    if (size >= 1024) {
        UInt64 quotient = size;
        UInt64 dropped = 0;
        // Each turn divides by 1024 and keeps just the latest remainder for the fraction. 1572864
        // goes to 1536 with 0 dropped, then to 1 with 512 dropped, which prints "1.50 MB". The
        // loop stops at TB, so 2048 TB prints as "2048.00 TB".
        while (unit < 4 && (unit == 0 || quotient >= 1024)) {
            dropped = quotient & 1023;
            quotient >>= 10;
            ++unit;
        }
        value = static_cast<float> (quotient) + static_cast<float> (dropped) / 1024.0f;
    }
    char text[64];
    std::snprintf (text, sizeof (text), "%.2f %s", static_cast<double> (value), units[unit]);
    return FromUTF8 (text);
}

GS::UniString GetFileSizeStr (const IO::Location& location)
{
    return FileSizeToStr (GetFileSize (location));
}

GS::UniString GetFileSizeStr (const GS::UniString& path)
{
    return FileSizeToStr (GetFileSize (path));
}

GSErrCode TextFileRead (const IO::Location& location, GS::UniString& text)
{
    // The length is not used: the text ends at the first zero byte, at the latest the one
    // ReadWhole adds. A failure before that leaves text unchanged.
    return ReadWhole (location, false, [&text] (const char* bytes, size_t) { text = FromUTF8 (bytes); }, nullptr);
}

GSErrCode FileRead (const IO::Location& location, GS::Array<unsigned char>& bytes)
{
    return ReadWhole (location, true, [&bytes] (const char* data, size_t length) {
        // Copies, because the buffer lives only as long as ReadWhole; the added zero is not
        // included.
        bytes.Std ().assign (reinterpret_cast<const unsigned char*> (data), reinterpret_cast<const unsigned char*> (data) + length);
    }, &bytes);
}

GSErrCode TextFileWrite (const IO::Location& location, const char* text)
{
    // Null is written as empty text. That makes an empty file, which TextFileRead then reports and
    // answers with FileNotReadable.
    const char* bytes = text != nullptr ? text : "";
    size_t length = 0;
    while (bytes[length] != '\0')
        ++length;
    return WriteWhole (location, bytes, length, TextWriteErrorReport);
}

GSErrCode FileWrite (const IO::Location& location, const GS::Array<unsigned char>& bytes)
{
    return WriteWhole (location, reinterpret_cast<const char*> (bytes.GetContent ()), bytes.GetSize (), BytesWriteErrorReport);
}

} // namespace vemrox
