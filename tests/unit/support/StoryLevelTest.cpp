// Story levels by story index.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "HostTablePatch.hpp"
#include "generic/Story.hpp"

namespace {

using testhost::HostTablePatch;

// Stories -1, 0 and 1 at levels -2.8, 0 and 3.2; the handle may hold fewer records.
struct StoryAnswer {
    GSErrCode code = NoError;
    Int16     firstStory = -1;
    Int16     lastStory = 1;
    std::vector<double> levels {-2.8, 0.0, 3.2};
    UInt32    flags = 0xFFFFFFFF;
} storyAnswer;

GSErrCode FakeStorySettings (API_StoryInfo* info, UInt32 flags)
{
    storyAnswer.flags = flags;
    if (storyAnswer.code != NoError)
        return storyAnswer.code;
    info->firstStory = storyAnswer.firstStory;
    info->lastStory = storyAnswer.lastStory;
    info->actStory = 0;
    const Int32 n = static_cast<Int32> (storyAnswer.levels.size ());
    info->data = reinterpret_cast<API_StoryType**> (BMAllocateHandle (n * static_cast<Int32> (sizeof (API_StoryType)), ALLOCATE_CLEAR, 0));
    for (Int32 i = 0; i < n; ++i) {
        (*info->data)[i].index = static_cast<Int16> (storyAnswer.firstStory + i);
        (*info->data)[i].level = storyAnswer.levels[i];
    }
    return NoError;
}

class StoryLevel : public ::testing::Test {
protected:
    void SetUp () override
    {
        storyAnswer = StoryAnswer {};
        patch.Table ().ACAPI_ProjectSetting_GetStorySettings = &FakeStorySettings;
        patch.Apply ();
    }
    HostTablePatch patch;
};

// Every path frees the story handle: the leak checker of the sanitizer build sees to it.
TEST_F (StoryLevel, LevelsOfTheStoriesAndBadIndexJustOutside)
{
    struct Case { short index; GSErrCode code; double level; };
    const Case cases[] = {
        {-1, NoError, -2.8},            // the first story
        { 0, NoError,  0.0},
        { 1, NoError,  3.2},            // the last story
        {-2, APIERR_BADINDEX, 99.0},    // one below the first
        { 2, APIERR_BADINDEX, 99.0},    // one above the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.index);
        double level = 99.0;
        EXPECT_EQ (vemrox::Story::GetStoryLevel (c.index, level), c.code);
        EXPECT_EQ (level, c.level);
        EXPECT_EQ (storyAnswer.flags, 0u);
    }
    EXPECT_EQ (static_cast<UInt32> (APIERR_BADINDEX), 0x81060066u);
}

TEST_F (StoryLevel, FailedSettingsReadComesBackUnchanged)
{
    storyAnswer.code = APIERR_NOTINIT;
    double level = 5.0;
    EXPECT_EQ (vemrox::Story::GetStoryLevel (0, level), APIERR_NOTINIT);
    EXPECT_EQ (level, 5.0);
}

TEST_F (StoryLevel, OnlyTheRecordsTheHandleHoldsCount)
{
    storyAnswer.lastStory = 3;      // says five stories, holds three
    double level = 7.0;
    EXPECT_EQ (vemrox::Story::GetStoryLevel (2, level), APIERR_BADINDEX);
    EXPECT_EQ (level, 7.0);
    EXPECT_EQ (vemrox::Story::GetStoryLevel (1, level), NoError);
    EXPECT_EQ (level, 3.2);
}

} // namespace
