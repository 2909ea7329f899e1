// Finding library parts and listing and adding libraries. Every operation returns the
// host's error code unchanged.
//
// Location rule: the host puts a new IO::Location into the record it fills. With
// keepLocation false the operation deletes it and nulls the pointer (searches always,
// GetLibraryPart after success); with keepLocation true the caller owns and deletes it.
#pragma once

#include "ACAPinc.h"

namespace vemrox {
namespace LibraryManager {

// Searches by the fields the caller set in the record (unique id, else document name).
GSErrCode Search (API_LibPart& libPart, bool firstFlag, bool secondFlag, bool keepLocation);
// Clear the record, set one field, then Search. A text that does not fit its field
// (127 bytes of unique id, 255 UTF-16 units of name) is refused with APIERR_BADPARS
// and nothing is searched.
GSErrCode SearchByGuid (API_LibPart& libPart, const GS::UniString& guid, bool firstFlag, bool secondFlag, bool keepLocation);
GSErrCode SearchByLibraryPartName (API_LibPart& libPart, const GS::UniString& name, bool firstFlag, bool secondFlag,
                                   bool keepLocation);
// The same as SearchByLibraryPartName: the text goes into the document name.
GSErrCode SearchByFileName (API_LibPart& libPart, const GS::UniString& name, bool firstFlag, bool secondFlag,
                            bool keepLocation);
// Reads the part of the record's index.
GSErrCode GetLibraryPart (API_LibPart& libPart, bool keepLocation);
GSErrCode GetLibrariesNumber (int& count);

GSErrCode GetLibraries (GS::Array<API_LibraryInfo>& libraries);
GSErrCode GetLibraries (GS::Array<API_LibraryInfo>& libraries, int& embeddedLibraryIndex);
GSErrCode SetLibraries (const GS::Array<API_LibraryInfo>& libraries);
GSErrCode AddLibrary (const IO::Location& location);

} // namespace LibraryManager
} // namespace vemrox
