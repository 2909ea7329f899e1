/*
 * Remembers the state of each roof under review and later tells which of them have changed.
 * NoteReviewedRoofs takes the snapshot: one entry per roof with its own modification stamp and
 * those of its skylights. DropStaleReviewedRoofs reads the same stamps again, compares, and
 * removes the planes of roofs that differ from the global `roofs`. The snapshot is held in
 * `reviewed`, with reviewedIndex mapping a roof's GUID to its position there, so the two must be
 * filled and cleared together.
 */
#include "ReviewedRoofs.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Messages.hpp"
#include "ResourceIds.hpp"
#include "RoofMessages.hpp"
#include "RoofPlanes.hpp"

namespace {

// Items of MessagesStrListId (%s: the roof).
constexpr short RoofChangedInReviewItem = 21;
constexpr short TilesNoLongerFitItem = 22;

using Stamps = std::vector<std::pair<API_Guid, UInt32>>;
using RoofIndex = std::unordered_map<API_Guid, size_t, API_GuidHash>;

struct ReviewedRoof {
    API_Guid    roof = APINULLGuid;
    std::string name;
    UInt32      stamp = 0;
    Stamps      skylights;      // sorted by GUID
    bool        hadTiles = false;
};

std::vector<ReviewedRoof> reviewed;
RoofIndex reviewedIndex;
unsigned long reviewsOpened = 0;

// The byte order of GUIDs means nothing in itself; it only gives both readings the same order.
// Skylights listed as B, A at first and A, B later then compare equal.
bool Before (const std::pair<API_Guid, UInt32>& a, const std::pair<API_Guid, UInt32>& b)
{
    return std::memcmp (&a.first, &b.first, sizeof a.first) < 0;
}

// The roof's stamp; false when the roof is gone (or is no roof any more).
bool RoofStamp (const API_Guid& roof, UInt32& stamp)
{
    API_Elem_Head head;
    std::memset (static_cast<void*> (&head), 0, sizeof head);
    // The GUID is the search key; the rest of the header is zeroed so that no stray value takes
    // part in the lookup.
    head.guid = roof;
    if (ACAPI_Element_GetHeader (&head, 0) != NoError || head.type.typeID != API_RoofID)
        return false;
    stamp = head.modiStamp;
    return true;
}

// A skylight cuts its roof's planes but changes only its own stamp: the skylights of
// each noted roof count as part of it. One pass over the project's skylights.
std::vector<Stamps> ReadSkylights ()
{
    // One list per entry of `reviewed`, at the same position, also when the project's list cannot
    // be read; callers index it by roof number. reviewedIndex must be complete before this runs.
    std::vector<Stamps> byRoof (reviewed.size ());
    GS::Array<API_Guid> skylights;
    if (ACAPI_Element_GetElemList (API_ElemType (API_SkylightID), &skylights, APIFilt_None, APINULLGuid) != NoError)
        return byRoof;
    for (const API_Guid& guid : skylights) {
        API_Element element;
        std::memset (static_cast<void*> (&element), 0, sizeof element);
        element.header.guid = guid;
        if (ACAPI_Element_Get (&element, 0) != NoError)
            continue;
        const auto at = reviewedIndex.find (element.skylight.owner);
        if (at != reviewedIndex.end ())
            byRoof[at->second].push_back ({guid, element.header.modiStamp});
    }
    for (Stamps& stamps : byRoof)
        std::sort (stamps.begin (), stamps.end (), Before);
    return byRoof;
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
    ForgetReviewedRoofs ();
    RoofIndex skipped;     // roofs that could not be read: their planes are kept as they are
    for (const myRoof_T& plane : roofs) {
        const auto at = reviewedIndex.find (plane.roofGuid);
        if (at != reviewedIndex.end ()) {
            // A roof has several planes but one entry; a single plane with an old tile is enough
            // to mark the whole roof.
            reviewed[at->second].hadTiles = reviewed[at->second].hadTiles || plane.oldTileGuid != APINULLGuid;
            continue;
        }
        if (skipped.count (plane.roofGuid) != 0)
            continue;
        ReviewedRoof roof;
        roof.roof = plane.roofGuid;
        if (!RoofStamp (roof.roof, roof.stamp)) {
            skipped.emplace (plane.roofGuid, 0);
            continue;
        }
        roof.name = RoofName (roof.roof);
        roof.hadTiles = plane.oldTileGuid != APINULLGuid;
        // The size before push_back is the position the new entry will get, so these two lines
        // must keep their order.
        reviewedIndex.emplace (roof.roof, reviewed.size ());
        reviewed.push_back (roof);
    }
    // Only now, since ReadSkylights finds the owners through the finished index.
    std::vector<Stamps> skylights = ReadSkylights ();
    for (size_t r = 0; r < reviewed.size (); ++r)
        reviewed[r].skylights = std::move (skylights[r]);
}

bool DropStaleReviewedRoofs ()
{
    if (reviewed.empty ())
        return true;
    const std::vector<Stamps> skylights = ReadSkylights ();
    RoofIndex stale;
    for (size_t r = 0; r < reviewed.size (); ++r) {
        const ReviewedRoof& roof = reviewed[r];
        UInt32 stamp = 0;
        // The lists must match in GUIDs as well as stamps, so a skylight added, deleted or edited
        // makes its roof stale even when the roof's own stamp is unchanged.
        if (RoofStamp (roof.roof, stamp) && stamp == roof.stamp && skylights[r] == roof.skylights)
            continue;
        stale.emplace (roof.roof, r);
        Report (RoofChangedInReviewItem, roof.name);
    }
    if (stale.empty ())
        return true;
    // The planes that stay are moved, not copied, into a new array that then replaces `roofs`;
    // their order is kept.
    GS::Array<myRoof_T> kept;
    for (myRoof_T& plane : roofs)
        if (stale.count (plane.roofGuid) == 0)
            kept.Push (std::move (plane));
    roofs = std::move (kept);
    return !roofs.IsEmpty ();
}

void ReportUnfittedReviewedRoofs ()
{
    for (const ReviewedRoof& roof : reviewed) {
        UInt32 stamp = 0;
        // RoofStamp serves only as a test that the roof still exists; its stamp is not compared,
        // and a deleted roof gets no line.
        if (roof.hadTiles && RoofStamp (roof.roof, stamp))
            Report (TilesNoLongerFitItem, roof.name);
    }
}

// Leaves reviewsOpened alone, so the count keeps growing from one review to the next.
void ForgetReviewedRoofs ()
{
    reviewed.clear ();
    reviewedIndex.clear ();
}
