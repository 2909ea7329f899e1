// Stories and project preferences.
// Not built yet: every function answers APIERR_NOTSUPPORTED.
#include "api/HostImpl.hpp"

namespace HostImpl {

GSErrCode ACAPI_ProjectSetting_GetStorySettings (API_StoryInfo*, UInt32)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_ProjectSetting_ChangeStorySettings (const API_StoryCmdType*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode ACAPI_ProjectSetting_GetPreferences (void*, Int32)
{
    return APIERR_NOTSUPPORTED;
}

} // namespace HostImpl
