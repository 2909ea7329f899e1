#include "ReviewedRoofs.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Messages.hpp"
#include "ResourceIds.hpp"
#include "RoofPlanes.hpp"
#include "generic/Database.hpp"
#include "utils/Utf8Text.hpp"

namespace {

// Items of MessagesStrListId (%s: the roof).
constexpr short RoofChangedInReviewItem = 21;
constexpr short TilesNoLongerFitItem = 22;

using Stamps = std::vector<std::pair<API_Guid, UInt32>>;

struct ReviewedRoof {
    API_Guid    roof = APINULLGuid;
    std::string name;
    UInt32      stamp = 0;
    Stamps      skylights;      // sorted by GUID
    bool        hadTiles = false;
};

std::vector<ReviewedRoof> reviewed;
unsigned long reviewsOpened = 0;

bool Before (const std::pair<API_Guid, UInt32>& a, const std::pair<API_Guid, UInt32>& b)
{
    return std::memcmp (&a.first, &b.first, sizeof a.first) < 0;
}

// The roof's stamp; false when the roof is gone (or is no roof any more).
bool RoofStamp (const API_Guid& roof, UInt32& stamp)
{
    API_Elem_Head head;
    std::memset (static_cast<void*> (&head), 0, sizeof head);
    head.guid = roof;
    if (ACAPI_Element_GetHeader (&head, 0) != NoError || head.type.typeID != API_RoofID)
        return false;
    stamp = head.modiStamp;
    return true;
}

// A skylight cuts its roof's planes but changes only its own stamp: the skylights of
// each roof count as part of it. One pass over the project's skylights for all roofs.
void ReadSkylights (std::vector<std::pair<API_Guid, Stamps>>& byRoof)
{
    GS::Array<API_Guid> skylights;
    if (ACAPI_Element_GetElemList (API_ElemType (API_SkylightID), &skylights, APIFilt_None, APINULLGuid) != NoError)
        return;
    for (const API_Guid& guid : skylights) {
        API_Element element;
        std::memset (static_cast<void*> (&element), 0, sizeof element);
        element.header.guid = guid;
        if (ACAPI_Element_Get (&element, 0) != NoError)
            continue;
        for (auto& entry : byRoof)
            if (entry.first == element.skylight.owner)
                entry.second.push_back ({guid, element.header.modiStamp});
    }
    for (auto& entry : byRoof)
        std::sort (entry.second.begin (), entry.second.end (), Before);
}

std::string NameOf (const API_Guid& roof)
{
    GS::UniString name;
    if (vemrox::Database::GetElementInfoString (roof, name) != NoError || name.IsEmpty ())
        name = APIGuidToString (roof);
    return vemrox::ToUTF8 (name);
}

void Report (short item, const std::string& name)
{
    std::string text = strres (MessagesStrListId, item);
    const size_t at = text.find ("%s");
    if (at != std::string::npos)
        text.replace (at, 2, name);
    GiveMessage (text.c_str (), false);
}

} // namespace

unsigned long ReviewsOpened ()
{
    return reviewsOpened;
}

void NoteReviewedRoofs ()
{
    ++reviewsOpened;
    reviewed.clear ();
    std::vector<std::pair<API_Guid, Stamps>> skylights;
    for (const myRoof_T& plane : roofs) {
        auto same = [&plane] (const ReviewedRoof& r) { return r.roof == plane.roofGuid; };
        auto it = std::find_if (reviewed.begin (), reviewed.end (), same);
        if (it != reviewed.end ()) {
            it->hadTiles = it->hadTiles || plane.oldTileGuid != APINULLGuid;
            continue;
        }
        ReviewedRoof roof;
        roof.roof = plane.roofGuid;
        if (!RoofStamp (roof.roof, roof.stamp))
            continue;
        roof.name = NameOf (roof.roof);
        roof.hadTiles = plane.oldTileGuid != APINULLGuid;
        reviewed.push_back (roof);
        skylights.push_back ({roof.roof, {}});
    }
    ReadSkylights (skylights);
    for (size_t r = 0; r < reviewed.size (); ++r)
        reviewed[r].skylights = std::move (skylights[r].second);
}

bool DropStaleReviewedRoofs ()
{
    if (reviewed.empty ())
        return true;
    std::vector<std::pair<API_Guid, Stamps>> skylights;
    for (const ReviewedRoof& roof : reviewed)
        skylights.push_back ({roof.roof, {}});
    ReadSkylights (skylights);

    GS::Array<API_Guid> stale;
    for (size_t r = 0; r < reviewed.size (); ++r) {
        const ReviewedRoof& roof = reviewed[r];
        UInt32 stamp = 0;
        if (RoofStamp (roof.roof, stamp) && stamp == roof.stamp && skylights[r].second == roof.skylights)
            continue;
        stale.Push (roof.roof);
        Report (RoofChangedInReviewItem, roof.name);
    }
    for (GS::USize p = roofs.GetSize (); p > 0; --p)
        if (stale.Contains (roofs[p - 1].roofGuid))
            roofs.Delete (p - 1);
    return stale.GetSize () < reviewed.size ();
}

void ReportUnfittedReviewedRoofs ()
{
    for (const ReviewedRoof& roof : reviewed) {
        UInt32 stamp = 0;
        if (roof.hadTiles && RoofStamp (roof.roof, stamp))
            Report (TilesNoLongerFitItem, roof.name);
    }
}

void ForgetReviewedRoofs ()
{
    reviewed.clear ();
}
