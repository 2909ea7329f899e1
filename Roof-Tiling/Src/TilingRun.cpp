// The tiling run and the re-fit: from the selection (or an edited roof) to the open
// review palette.
#include <algorithm>
#include <cstring>

#include "AnalysisDriver.hpp"
#include "EdgeClassification.hpp"
#include "Messages.hpp"
#include "RefitMatching.hpp"
#include "ResourceIds.hpp"
#include "ReviewObjects.hpp"
#include "ReviewPalette.hpp"
#include "ReviewedRoofs.hpp"
#include "RoofLinks.hpp"
#include "RoofMessages.hpp"
#include "RoofPlanes.hpp"
#include "RoofReader.hpp"
#include "RoofTiling.hpp"
#include "Sections.hpp"
#include "generic/Automate.hpp"
#include "generic/Grouping.hpp"
#include "generic/Selection.hpp"

RoofTilingCallbackData rtcbd;

namespace {

// Items of ErrorsStrListId.
constexpr short ClassificationFailedItem = 15;
constexpr short SuspensionFailedItem = 18;
constexpr short PaletteNotOpenedItem = 53;
constexpr short PutBackFailedItem = 64;    // %s: the roof; the host's code follows
// Item of MessagesStrListId.
constexpr short RefitFailedItem = 15;

// A wall counts for a re-review when its plan box meets the planes' box grown by this.
constexpr double WallBoxMargin = 0.01;

void CleanUp ()
{
    RoofDestruct ();
    SectionDestruct (&wallSections);
    SectionDestruct (&hatchSections);
}

// Opens the review palette on the callback record; false, reported, with the review
// objects deleted and everything freed, when it does not open.
bool OpenReviewPalette (RoofTilingCallbackData* callbackData)
{
    const short dialId = DGModelessInit (ACAPI_GetOwnResModule (), EdgeReviewPaletteId, ACAPI_GetOwnResModule (), Dummy_Handler,
                                         reinterpret_cast<DGUserData> (callbackData), 1);
    if (dialId == 0) {
        GiveMessage (strres (ErrorsStrListId, PaletteNotOpenedItem), true);
        DeleteDummies ();
        FreeDummies ();
        CleanUp ();
        return false;
    }
    dummy_veglegesites_folyamatban = true;
    NoteReviewedRoofs ();
    return true;
}

// Group suspension off for the run, and back to what it was on every way out.
class GroupsReleased {
public:
    explicit GroupsReleased (bool wasOn) : wasOn (wasOn) {}
    ~GroupsReleased ()
    {
        if (switchedOff && !restored)
            vemrox::Grouping::Suspend (true);
    }
    GroupsReleased (const GroupsReleased&) = delete;
    GroupsReleased& operator= (const GroupsReleased&) = delete;

    bool SwitchOff ()
    {
        if (!wasOn)
            return true;
        if (vemrox::Grouping::Suspend (false) != NoError)
            return false;
        switchedOff = true;
        return true;
    }
    // False when it could not be switched on again.
    bool Restore ()
    {
        restored = true;
        return !switchedOff || vemrox::Grouping::Suspend (true) == NoError;
    }

private:
    bool wasOn;
    bool switchedOff = false;
    bool restored = false;
};

struct PlanBox {
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    bool   empty = true;

    void Add (double x, double y)
    {
        if (empty) {
            minX = maxX = x;
            minY = maxY = y;
            empty = false;
            return;
        }
        minX = std::min (minX, x);
        maxX = std::max (maxX, x);
        minY = std::min (minY, y);
        maxY = std::max (maxY, y);
    }
    bool Meets (const PlanBox& other, double margin) const
    {
        return !empty && !other.empty && other.minX <= maxX + margin && other.maxX >= minX - margin &&
               other.minY <= maxY + margin && other.maxY >= minY - margin;
    }
};

// The walls of the project near the planes become wall sections: a re-fit has no
// selection to take them from. Fills are left out, as a floor hatch under the roof would
// re-code its edges.
GSErrCode ReadNearbyWalls ()
{
    PlanBox planes;
    for (const myRoof_T& plane : roofs)
        for (const API_Coord3D& v : plane.vertices)
            planes.Add (v.x, v.y);
    GS::Array<API_Guid> walls;
    GSErrCode err = ACAPI_Element_GetElemList (API_ElemType (API_WallID), &walls, APIFilt_None, APINULLGuid);
    if (err != NoError)
        return err;
    for (const API_Guid& guid : walls) {
        API_Element element;
        std::memset (static_cast<void*> (&element), 0, sizeof element);
        element.header.guid = guid;
        if (ACAPI_Element_Get (&element, 0) != NoError)
            continue;
        API_ElementMemo memo;
        std::memset (static_cast<void*> (&memo), 0, sizeof memo);
        PlanBox box;
        if (ACAPI_Element_GetMemo (guid, &memo, APIMemoMask_Polygon) == NoError && memo.coords != nullptr) {
            const Int32 stored = BMGetHandleSize (reinterpret_cast<GSConstHandle> (memo.coords)) /
                                 static_cast<Int32> (sizeof (API_Coord));
            for (Int32 i = 1; i < stored && i <= element.wall.poly.nCoords; ++i)
                box.Add ((*memo.coords)[i].x, (*memo.coords)[i].y);
        }
        ACAPI_DisposeElemMemoHdls (&memo);
        if (!planes.Meets (box, WallBoxMargin))
            continue;
        err = AppendWallSections (element);
        if (err != NoError)
            return err;
    }
    return NoError;
}

} // namespace

void RoofTiling::DoTiles ()
{
    CleanUp ();
    clearSelected ();
    SectionConstruct (&wallSections);
    SectionConstruct (&hatchSections);

    bool wasSuspended = false;
    vemrox::Grouping::IsSuspended (wasSuspended);
    // Reads roofs, walls and fills; reports and cleans up itself.
    if (!ReadSelectionForAnalysis ())
        return;

    GroupsReleased groups (wasSuspended);
    if (!groups.SwitchOff ()) {
        GiveMessage (strres (ErrorsStrListId, SuspensionFailedItem), true);
        CleanUp ();
        return;
    }
    if (vemrox::Grouping::GroupingTool (GS::Array<API_Guid> (), APITool_Ungroup) != NoError ||
        vemrox::Automate::Redraw () != NoError) {
        CleanUp ();
        return;
    }
    if (!RoofStatusAll ()) {
        GiveMessage (strres (ErrorsStrListId, ClassificationFailedItem), true);
        CleanUp ();
        return;
    }
    if (WallStatusAll () == SectionPassAborted || HatchStatusAll () == SectionPassAborted) {
        GiveMessage (strres (ErrorsStrListId, ClassificationFailedItem), true);
        CleanUp ();
        return;
    }
    if (!DeleteLeftoverDummies ()) {
        CleanUp ();
        return;
    }

    GS::Array<API_Neig> neigs;
    const GSErrCode err = vemrox::Selection::GetEditable (neigs);
    if (err != NoError || vemrox::Selection::Select (neigs, false) != NoError) {
        CleanUp ();
        return;
    }
    if (!PlaceDummies ()) {
        CleanUp ();
        return;
    }
    if (!OpenReviewPalette (callbackData))
        return;
    if (!groups.Restore ())
        GiveMessage (strres (ErrorsStrListId, SuspensionFailedItem), true);
}

void RoofTiling::DoUpdateTile (API_Guid roof, GS::Array<API_Guid>&, GS::Array<API_Guid>&)
{
    // The open review owns the planes: a re-fit would take them away.
    if (dummy_veglegesites_folyamatban || DGIsModelessDialogVisible (EdgeReviewPaletteId))
        return;
    CleanUp ();
    SectionConstruct (&wallSections);
    SectionConstruct (&hatchSections);

    GS::Array<API_Guid> tiles;
    GetLinkedRoofObjects (roof, TileObjectLink, tiles);
    const API_Guid firstTile = tiles.IsEmpty () ? APINULLGuid : tiles[0];
    if (RoofAppend (roof, 0.0, 0.0, firstTile) != NoError) {
        CleanUp ();
        return;
    }
    GSErrCode putBackError = NoError;
    if (UpdateMatchingRoofParts (roof, putBackError)) {
        CleanUp ();
        return;
    }
    // Objects that moved and stayed so are no re-fit either: the person is told, and the
    // review that follows replaces the whole tiling when confirmed.
    if (putBackError != NoError)
        GiveMessage_Err (TextNamingRoof (ErrorsStrListId, PutBackFailedItem, roof).c_str (), putBackError, true);

    // The roof goes to review: its planes are placed anew on confirming, each taking its
    // settings from the roof's earlier tile object, which the confirmation then replaces.
    for (myRoof_T& plane : roofs) {
        plane.oldTileGuid = plane.tileGuid;
        plane.tileGuid = APINULLGuid;
    }
    if (ReadNearbyWalls () != NoError) {
        CleanUp ();
        return;
    }
    if (!RoofStatusAll ()) {
        GiveMessage (strres (MessagesStrListId, RefitFailedItem), true);
        CleanUp ();
        return;
    }
    if (WallStatusAll () == SectionPassAborted || HatchStatusAll () == SectionPassAborted) {
        GiveMessage (strres (MessagesStrListId, RefitFailedItem), true);
        CleanUp ();
        return;
    }
    if (!DeleteLeftoverDummies () || !PlaceDummies ()) {
        CleanUp ();
        return;
    }
    OpenReviewPalette (callbackData);
}
