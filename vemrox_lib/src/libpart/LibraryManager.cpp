/*
 * Searches and reads library parts and manages the library list. The searches by text clear the
 * record, set one field and go through Search, which calls the host and then applies the location
 * rule. GetLibraryPart applies the same rule itself, but only after success.
 */
#include "libpart/LibraryManager.hpp"
#include "utils/Utf8Text.hpp"

#include <cstring>

namespace vemrox {
namespace LibraryManager {

namespace {

void ApplyLocationRule (API_LibPart& libPart, bool keepLocation)
{
    if (keepLocation)
        return;
    // Deleting a null pointer does nothing, so a record without a location may pass through. The
    // pointer is nulled next so that a second pass cannot delete the same object again.
    delete libPart.location;
    libPart.location = nullptr;
}

void ClearRecord (API_LibPart& libPart)
{
    // A location pointer still in the record is wiped, not deleted. A caller who kept one from an
    // earlier search has to delete it before reusing the record.
    std::memset (static_cast<void*> (&libPart), 0, sizeof (libPart));
}

GSErrCode SearchByDocumentName (API_LibPart& libPart, const GS::UniString& name, bool firstFlag, bool secondFlag,
                                bool keepLocation)
{
    ClearRecord (libPart);
    // A shortened name could name another part: refuse it.
    if (name.GetLength () >= static_cast<GS::USize> (API_UniLongNameLen))
        return APIERR_BADPARS;
    // Copies no terminator; the cleared record supplies it. That is why the length must stay below
    // the field size: 255 units leave one zero unit, 256 are refused.
    std::memcpy (libPart.docu_UName, name.ToUStr (), name.GetLength () * sizeof (GS::uchar_t));
    return Search (libPart, firstFlag, secondFlag, keepLocation);
}

} // namespace

GSErrCode Search (API_LibPart& libPart, bool firstFlag, bool secondFlag, bool keepLocation)
{
    const GSErrCode err = ACAPI_LibraryPart_Search (&libPart, firstFlag, secondFlag);
    // Runs after a failed search too, so with keepLocation false no location is left whatever the
    // code says.
    ApplyLocationRule (libPart, keepLocation);
    return err;
}

GSErrCode SearchByGuid (API_LibPart& libPart, const GS::UniString& guid, bool firstFlag, bool secondFlag, bool keepLocation)
{
    ClearRecord (libPart);
    // The limit counts UTF-8 bytes, not characters, so the conversion has to come before the
    // check. strlen stops where the strcpy below stops, so the length tested is the length copied.
    const std::string text = vemrox::ToUTF8 (guid);
    // A cut id could match another part: refuse it.
    if (std::strlen (text.c_str ()) >= static_cast<size_t> (API_UnIdLen))
        return APIERR_BADPARS;
    std::strcpy (libPart.ownUnID, text.c_str ());
    return Search (libPart, firstFlag, secondFlag, keepLocation);
}

GSErrCode SearchByLibraryPartName (API_LibPart& libPart, const GS::UniString& name, bool firstFlag, bool secondFlag,
                                   bool keepLocation)
{
    return SearchByDocumentName (libPart, name, firstFlag, secondFlag, keepLocation);
}

GSErrCode SearchByFileName (API_LibPart& libPart, const GS::UniString& name, bool firstFlag, bool secondFlag,
                            bool keepLocation)
{
    return SearchByDocumentName (libPart, name, firstFlag, secondFlag, keepLocation);
}

GSErrCode GetLibraryPart (API_LibPart& libPart, bool keepLocation)
{
    const GSErrCode err = ACAPI_LibraryPart_Get (&libPart);
    // After a failure the record is left alone, and a location pointer in it stays the caller's
    // concern.
    if (err == NoError)
        ApplyLocationRule (libPart, keepLocation);
    return err;
}

GSErrCode GetLibrariesNumber (int& count)
{
    return ACAPI_LibraryPart_GetNum (&count);
}

GSErrCode GetLibraries (GS::Array<API_LibraryInfo>& libraries)
{
    return ACAPI_LibraryManagement_GetLibraries (&libraries, nullptr);
}

GSErrCode GetLibraries (GS::Array<API_LibraryInfo>& libraries, int& embeddedLibraryIndex)
{
    return ACAPI_LibraryManagement_GetLibraries (&libraries, &embeddedLibraryIndex);
}

GSErrCode SetLibraries (const GS::Array<API_LibraryInfo>& libraries)
{
    // Sets the complete list, so read the current one with GetLibraries first if its entries are
    // to stay; AddLibrary just adds one.
    return ACAPI_LibraryManagement_SetLibraries (&libraries);
}

GSErrCode AddLibrary (const IO::Location& location)
{
    return ACAPI_LibraryManagement_AddLibraries (location);
}

} // namespace LibraryManager
} // namespace vemrox
