/*
 * Builds the object library's path from the add-on's own location, then registers that path with
 * the host; SetAddOnInfo must run before LoadAddOnLibrary, which reads addOnInfo.
 */
#include "RoofTiling.hpp"

#include "libpart/LibraryManager.hpp"
#include "utils/Utf8Text.hpp"

addOnInfo_T addOnInfo;

void SetAddOnInfo (const char* fileName)
{
    addOnInfo.addOnFolder.Clear ();
    IO::Location folder;
    ACAPI_GetOwnLocation (&folder);
    // Dropping the add-on's own name leaves its containing folder.
    folder.DeleteLastLocalName ();
    addOnInfo.addOnFolder = folder;

    addOnInfo.libraryFile.Clear ();
    IO::Location file = folder;
    file.AppendToLocal (IO::Name (vemrox::FromUTF8 (fileName)));
    addOnInfo.libraryFile = file;
}

GSErrCode RoofTiling::LoadAddOnLibrary ()
{
    GS::Array<API_LibraryInfo> libraries;
    GSErrCode err = vemrox::LibraryManager::GetLibraries (libraries);
    if (err != NoError)
        return err;
    // Compares full locations, so a same-named library elsewhere does not count.
    for (const API_LibraryInfo& library : libraries)
        if (library.location == addOnInfo.libraryFile)
            return NoError;
    return vemrox::LibraryManager::AddLibrary (addOnInfo.libraryFile);
}
