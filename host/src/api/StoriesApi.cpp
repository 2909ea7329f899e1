// Stories and project preferences.
#include "api/HostImpl.hpp"

#include <cstring>

#include "api/ElementRecords.hpp"

namespace {

// Reads at most size units and stops at the first zero, so a buffer filled to its end without a
// zero is still read within bounds. The units 'E', 'G', 0, 'x' with size 64 give "EG".
std::string NameOf (const GS::uchar_t* units, size_t size)
{
    size_t n = 0;
    // The limit is tested before the unit is read; in the other order a full buffer would be read
    // one unit past its end.
    while (n < size && units[n] != 0)
        ++n;
    return UTF16ToUTF8 (std::u16string (units, n));
}

} // namespace

namespace HostImpl {

// The story records come in a handle that belongs to the caller.
GSErrCode ACAPI_ProjectSetting_GetStorySettings (API_StoryInfo* storyInfo, UInt32)
{
    if (storyInfo == nullptr)
        return APIERR_BADPARS;
    // Cleared before the project is asked for its stories, so a failed call leaves zeros and a
    // null data handle rather than the caller's old values.
    std::memset (storyInfo, 0, sizeof (API_StoryInfo));
    const std::vector<host::Story>& stories = host::Project ().Stories ();
    // front () and back () below need at least one story.
    if (stories.empty ())
        return APIERR_GENERAL;
    storyInfo->firstStory = static_cast<Int16> (stories.front ().index);
    storyInfo->lastStory = static_cast<Int16> (stories.back ().index);
    storyInfo->actStory = static_cast<Int16> (host::Project ().CurrentStory ());
    // One cleared record per story, in the order of the project's list: record i describes
    // stories[i].
    storyInfo->data = reinterpret_cast<API_StoryType**> (
        BMAllocateHandle (static_cast<Int32> (stories.size () * sizeof (API_StoryType)), ALLOCATE_CLEAR, 0));
    if (storyInfo->data == nullptr)
        return APIERR_MEMFULL;
    for (size_t i = 0; i < stories.size (); ++i) {
        API_StoryType& s = (*storyInfo->data)[i];
        s.index = static_cast<Int16> (stories[i].index);
        s.level = stories[i].level;
        std::u16string name = UTF8ToUTF16 (stories[i].name);
        // The name is cut to 63 UTF-16 units so that the closing zero fits at index 63 at the
        // latest: a name of 80 units keeps its first 63.
        size_t n = std::min<size_t> (name.size (), 63);
        std::copy (name.begin (), name.begin () + static_cast<long> (n), s.uName);
        s.uName[n] = 0;
    }
    return NoError;
}

// Each action reads only its own fields of the command; an action without a case here falls
// through the switch to APIERR_BADPARS.
GSErrCode ACAPI_ProjectSetting_ChangeStorySettings (const API_StoryCmdType* storyCmd)
{
    if (storyCmd == nullptr)
        return APIERR_BADPARS;
    host::ProjectDb& db = host::Project ();
    switch (storyCmd->action) {
        case APIStory_GoTo:
            // GoToStory is reached only with an index that names a story of the project.
            if (db.FindStory (storyCmd->index) == nullptr)
                return APIERR_BADINDEX;
            db.GoToStory (storyCmd->index);
            return NoError;
        case APIStory_Create:
            return host::ToApiError (db.CreateStory (storyCmd->elevation, NameOf (storyCmd->uName, 64)));
        case APIStory_Delete:
            return host::ToApiError (db.DeleteStory (storyCmd->index));
        case APIStory_Rename:
            return host::ToApiError (db.RenameStory (storyCmd->index, NameOf (storyCmd->uName, 64)));
        case APIStory_SetHeight: {
            // The story's height is the distance to the next one: the stories above move.
            const host::Story* story = db.FindStory (storyCmd->index);
            // An unknown story and a height of zero or less get the same code.
            if (story == nullptr || storyCmd->height <= 0.0)
                return APIERR_BADINDEX;
            const host::Story* next = db.FindStory (storyCmd->index + 1);
            // The top story has no story above it to move, so the request succeeds without a
            // change.
            if (next == nullptr)
                return NoError;
            // How far the next story must move: with this story at 0.0, a height of 3.5 and the
            // next at 3.0 the shift is 0.5, and stories above at 3.0 and 6.0 go to 3.5 and 6.5.
            double shift = story->level + storyCmd->height - next->level;
            // A copy, so that the loop does not walk the project's list while ChangeStoryLevel
            // changes it, and each new level is worked out from the level before the command.
            std::vector<host::Story> stories = db.Stories ();
            for (const host::Story& s : stories) {
                if (s.index > storyCmd->index) {
                    GSErrCode err = host::ToApiError (db.ChangeStoryLevel (s.index, s.level + shift));
                    if (err != NoError)
                        return err;
                }
            }
            return NoError;
        }
    }
    return APIERR_BADPARS;
}

GSErrCode ACAPI_ProjectSetting_GetPreferences (void* prefs, Int32 prefsType)
{
    if (prefs == nullptr)
        return APIERR_BADPARS;
    // prefs is untyped and prefsType alone says what it points to, so the cast below may be
    // reached only for the working units.
    if (prefsType != APIPrefs_WorkingUnitsID)
        return APIERR_BADPARS;
    const host::WorkingUnits& u = host::Project ().Units ();
    auto* w = static_cast<API_WorkingUnitPrefs*> (prefs);
    std::memset (w, 0, sizeof (API_WorkingUnitPrefs));
    w->lengthUnit = u.lengthUnit;
    w->areaUnit = u.areaUnit;
    w->volumeUnit = u.volumeUnit;
    w->angleUnit = u.angleUnit;
    w->roundInch = u.roundInch;
    w->lenDecimals = u.lengthDecimals;
    w->areaDecimals = u.areaDecimals;
    w->volumeDecimals = u.volumeDecimals;
    w->angleDecimals = u.angleDecimals;
    w->angleAccuracy = u.angleAccuracy;
    return NoError;
}

} // namespace HostImpl
