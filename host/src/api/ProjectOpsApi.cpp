// Saving in other formats, project information, auto texts, the geographic location,
// the project offset, special folders and add-on data kept in the project.
// This host keeps its project as one JSON file: other file formats, auto texts and a
// geographic location do not exist here.
#include "api/HostImpl.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace HostImpl {

GSErrCode ACAPI_ProjectOperation_Save (const API_FileSavePars*, const void*, const void*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_ProjectOperation_Project (API_ProjectInfo*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_AutoText_GetAutoTexts (GS::Array<API_AutoText>*, API_AutotextDbTypeID)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_GeoLocation_GetPlaceSets (API_PlaceInfo*)
{
    return APIERR_NOTSUPPORTED;
}

// Coordinates are stored as they are: the project has no offset from its origin.
GSErrCode ACAPI_ProjectSetting_GetOffset (API_Coord* offset)
{
    if (offset == nullptr)
        return APIERR_BADPARS;
    *offset = API_Coord {0.0, 0.0};
    return NoError;
}

GSErrCode ACAPI_ProjectSettings_GetSpecFolder (const API_SpecFolderID* specID, IO::Location* location)
{
    if (specID == nullptr || location == nullptr)
        return APIERR_BADPARS;
    std::error_code ec;
    std::filesystem::path folder;
    switch (*specID) {
        case API_TemporaryFolderID:
            folder = std::filesystem::temp_directory_path (ec);
            break;
        case API_UserDocumentsFolderID: {
            const char* home = std::getenv ("HOME");
            if (home == nullptr || *home == '\0')
                return APIERR_GENERAL;
            folder = home;
            break;
        }
        case API_ApplicationFolderID:
            folder = std::filesystem::read_symlink ("/proc/self/exe", ec).parent_path ();
            break;
        case API_DefaultsFolderID:
        case API_ApplicationPackageFolderID:
            return APIERR_NOTSUPPORTED;
        default:
            return APIERR_BADPARS;
    }
    if (ec || folder.empty ())
        return APIERR_GENERAL;
    *location = IO::Location (folder.string ().c_str ());
    return NoError;
}

// The platform sign of the data an add-on writes on this host ("LX").
GSErrCode ACAPI_Preferences_Platform (UInt16* platformSign)
{
    if (platformSign == nullptr)
        return APIERR_BADPARS;
    *platformSign = 0x4C58;
    return NoError;
}

// Add-on data is not merged between projects here, so registering for it asks nothing further.
GSErrCode ACAPI_AddOnIntegration_RegisterModulDataHandler ()
{
    return NoError;
}

GSErrCode ACAPI_AddOnIntegration_InstallModulDataMergeHandler (APIModulDataMergeHandlerProc*)
{
    return NoError;
}

} // namespace HostImpl
