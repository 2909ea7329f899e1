// Stories of the project.
#pragma once

#include "ACAPinc.h"

namespace vemrox {
namespace Story {

// The story handle in storyInfo (storyInfo.data) belongs to the caller, who frees it.
GSErrCode GetSettings (API_StoryInfo& storyInfo, unsigned int flags = 0);
GSErrCode ChangeSettings (const API_StoryCmdType& storyCmd);

// The level of the story with that index. An index outside the project's stories gives
// APIERR_BADINDEX and leaves level unchanged.
GSErrCode GetStoryLevel (short storyIndex, double& level);

} // namespace Story
} // namespace vemrox
