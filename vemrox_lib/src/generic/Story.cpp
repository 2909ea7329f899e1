#include "generic/Story.hpp"

#include <cstring>

namespace vemrox {
namespace Story {

GSErrCode GetSettings (API_StoryInfo& storyInfo, unsigned int flags)
{
    return ACAPI_ProjectSetting_GetStorySettings (&storyInfo, flags);
}

GSErrCode ChangeSettings (const API_StoryCmdType& storyCmd)
{
    return ACAPI_ProjectSetting_ChangeStorySettings (&storyCmd);
}

GSErrCode GetStoryLevel (short storyIndex, double& level)
{
    API_StoryInfo storyInfo;
    std::memset (static_cast<void*> (&storyInfo), 0, sizeof (storyInfo));
    const GSErrCode err = ACAPI_ProjectSetting_GetStorySettings (&storyInfo, 0);
    if (err != NoError) {
        BMKillHandle (reinterpret_cast<GSHandle*> (&storyInfo.data));   // in case a failing read left one
        return err;
    }

    // The records the handle really holds decide the range, whatever the first and
    // last story numbers say.
    const Int32 count = storyInfo.data == nullptr ? 0
        : BMGetHandleSize (reinterpret_cast<GSConstHandle> (storyInfo.data)) / static_cast<Int32> (sizeof (API_StoryType));
    const Int32 entry = static_cast<Int32> (storyIndex) - storyInfo.firstStory;
    GSErrCode result = APIERR_BADINDEX;
    if (entry >= 0 && entry < count) {
        level = (*storyInfo.data)[entry].level;
        result = NoError;
    }
    BMKillHandle (reinterpret_cast<GSHandle*> (&storyInfo.data));
    return result;
}

} // namespace Story
} // namespace vemrox
