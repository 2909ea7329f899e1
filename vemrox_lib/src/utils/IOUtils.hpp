// Paths, file names and sizes, and whole files read and written with reports.
#pragma once

#include "ACAPinc.h"
#include "File.hpp"

namespace vemrox {

// A file that cannot be opened for reading or is empty.
constexpr GSErrCode FileNotReadable = -7003;

GS::UniString GetProgramsPath ();
GS::UniString GetSystemTempPath ();
GS::UniString ConvertToValidFilename (const GS::UniString& text);
GS::UniString AppendPath (const GS::UniString& base, const GS::UniString& name);
GS::UniString AppendPath (const IO::Location& base, const GS::UniString& name);
GS::UniString AppendPath (const IO::Location& base, const GS::UniString& first, const GS::UniString& second);
GS::UniString ToDisplayText (const IO::Location& location);

bool IsFileExist (const IO::Location& location);
bool IsFileExist (const GS::UniString& path);
bool IsFolderExist (const IO::Location& location);
bool IsFolderExist (const GS::UniString& path);

// 0 and one debug line when the host cannot tell the length.
UInt64 GetFileSize (const IO::Location& location);
UInt64 GetFileSize (const GS::UniString& path);
// "%.2f %s" with B, KB, MB, GB or TB, computed in single precision.
GS::UniString FileSizeToStr (UInt64 size);
GS::UniString GetFileSizeStr (const IO::Location& location);
GS::UniString GetFileSizeStr (const GS::UniString& path);

// Whole files. Each failure is reported with an alert and returns the host's code, or
// FileNotReadable for a file that cannot be opened or is empty; outputs change only on success.
GSErrCode TextFileRead (const IO::Location& location, GS::UniString& text);
GSErrCode FileRead (const IO::Location& location, GS::Array<unsigned char>& bytes);
// The writers write a new file beside the old one and then put it in its place, so a
// failure leaves the old file as it was.
GSErrCode TextFileWrite (const IO::Location& location, const char* text);
GSErrCode FileWrite (const IO::Location& location, const GS::Array<unsigned char>& bytes);

} // namespace vemrox
