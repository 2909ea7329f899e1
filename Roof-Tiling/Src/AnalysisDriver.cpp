/*
 * Reads the selected roofs, walls and fills into global lists, classifies the edges of the roof
 * planes and describes the result as text. ReadSelectionForAnalysis empties and refills `roofs`,
 * `wallSections`, `hatchSections` and the count nSelRoofs; RunEdgeAnalysis then runs the roof
 * pass, followed by the wall and fill passes. On success the lists stay filled for the caller, who
 * has to finish with EdgeAnalysisCleanUp; on failure they have been emptied and the user has been
 * told. The debug entries wrap this in an undo step, print, and clean up, but refuse to start
 * while a review still uses the lists.
 */
#include "AnalysisDriver.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>

#include "ACAPinc.h"
#include "EdgeClassification.hpp"
#include "Messages.hpp"
#include "PlanePrinter.hpp"
#include "ResourceIds.hpp"
#include "ReviewObjects.hpp"
#include "RoofPlanes.hpp"
#include "RoofReader.hpp"
#include "Sections.hpp"
#include "generic/GenericHelpers.hpp"
#include "generic/Selection.hpp"
#include "generic/Story.hpp"
#include "utils/Utf8Text.hpp"

namespace {

// Items of ErrorsStrListId.
constexpr short ClassificationFailedItem = 15;
constexpr short SelectionUnreadableItem = 16;
constexpr short NoRoofSelectedItem = 19;
constexpr short WallOrFillUnreadableReason = 52;
// Item of MessagesStrListId.
constexpr short ReviewPendingItem = 39;

// Selection read of a tiling run: editable elements only, no partial selection.

void ReportAlert (short item)
{
    GiveMessage (strres (ErrorsStrListId, item), true);
}

// The roofs of the selection read so far: a roof selected twice is read once.
struct GuidLess {
    // The byte order has no meaning of its own; the set only needs a consistent one to recognise
    // equal GUIDs.
    bool operator() (const API_Guid& a, const API_Guid& b) const { return std::memcmp (&a, &b, sizeof a) < 0; }
};
using RoofsRead = std::set<API_Guid, GuidLess>;

// Owns the handles of one element memo. Zeroing them first lets the destructor run even if the
// memo was never read, and copying is forbidden because two copies would dispose the same handles.
class Memo {
public:
    Memo () { std::memset (static_cast<void*> (&memo), 0, sizeof memo); }
    ~Memo () { ACAPI_DisposeElemMemoHdls (&memo); }
    Memo (const Memo&) = delete;
    Memo& operator= (const Memo&) = delete;
    API_ElementMemo memo;
};

// Level of a story, by its index, from the story table.
bool StoryLevel (const API_StoryInfo& stories, Int32 index, double* level)
{
    // Story indices can be negative, so the table entry is counted from the lowest story: with
    // firstStory -2, story 1 is entry 3. `level` is not written when false is returned.
    if (stories.data == nullptr)
        return false;
    const Int32 count = BMGetHandleSize (reinterpret_cast<GSConstHandle> (stories.data)) /
                        static_cast<Int32> (sizeof (API_StoryType));
    const Int32 entry = index - stories.firstStory;
    if (entry < 0 || entry >= count)
        return false;
    *level = (*stories.data)[entry].level;
    return true;
}

// Sections from coordinate i to i + 1 of the memo polygon (counted from 1), within each
// contour: the step from one contour's closing coordinate to the next one's first is no
// edge of the element.
GSErrCode AppendOutline (MySections* list, const API_ElementMemo& memo, Int32 nCoords, double bottom, double top)
{
    // An element without coordinates adds no sections and is not an error.
    if (memo.coords == nullptr)
        return NoError;
    // Slot 0 of the coordinate handle is unused, so the last valid index is one less than the
    // number stored.
    const Int32 stored = BMGetHandleSize (reinterpret_cast<GSConstHandle> (memo.coords)) /
                         static_cast<Int32> (sizeof (API_Coord));
    const Int32 last = std::min (nCoords, stored - 1);
    const Int32 ends = memo.pends == nullptr ? 0 :
                       BMGetHandleSize (reinterpret_cast<GSConstHandle> (memo.pends)) / static_cast<Int32> (sizeof (Int32));
    // pends holds, from index 1, the closing coordinate of each contour; entry 0 is no contour's
    // end. Without pends, no step is left out.
    auto contourEnd = [&] (Int32 i) {
        for (Int32 k = 1; k < ends; ++k)
            if ((*memo.pends)[k] == i)
                return true;
        return false;
    };
    // A square with a square hole has 10 coordinates and contour ends 5 and 10: i runs from 1 to
    // 9, 5 is skipped, and 8 sections result.
    for (Int32 i = 1; i < last; ++i) {
        if (contourEnd (i))
            continue;
        // Sections appended before a failure stay in the list; the callers' clean-up removes them.
        const GSErrCode err = SectionAppend (list, (*memo.coords)[i], (*memo.coords)[i + 1], bottom, top);
        if (err != NoError)
            return err;
    }
    return NoError;
}

} // namespace

// Turns a wall's outline into upright sections. Once the story table has been read, every path
// runs through the release at the end, so no return may be added in between.
GSErrCode AppendWallSections (const API_Element& element)
{
    const API_WallType& wall = element.wall;
    if (wall.poly.nArcs != 0)
        return NoError;     // a curved wall gives no section
    API_StoryInfo stories;
    std::memset (static_cast<void*> (&stories), 0, sizeof stories);
    GSErrCode err = vemrox::Story::GetSettings (stories, 0);
    if (err != NoError)
        return err;
    double level = 0.0;
    // A wall on a story the table does not hold has no known height: no section.
    if (StoryLevel (stories, element.header.floorInd, &level)) {
        Memo memo;
        err = ACAPI_Element_GetMemo (element.header.guid, &memo.memo, APIMemoMask_All);
        if (err == NoError) {
            // Heights are absolute: a story at 3.0, an offset of -0.2 and a height of 2.7 give a
            // section from 2.8 to 5.5.
            const double bottom = level + wall.bottomOffset;
            err = AppendOutline (&wallSections, memo.memo, wall.poly.nCoords, bottom, bottom + wall.height);
        }
    }
    BMKillHandle (reinterpret_cast<GSHandle*> (&stories.data));
    return err;
}

namespace {

// Unlike a wall, a fill gets the same fixed bottom and top whatever its story.
GSErrCode ReadFill (const API_Element& element)
{
    Memo memo;
    GSErrCode err = ACAPI_Element_GetMemo (element.header.guid, &memo.memo, APIMemoMask_All);
    if (err != NoError)
        return err;
    return AppendOutline (&hatchSections, memo.memo, element.hatch.poly.nCoords, HatchSectionBottom, HatchSectionTop);
}

// Reads one selected element; false ends the analysis, its reason reported.
bool ReadSelected (const API_Neig& neig, RoofsRead& roofsRead)
{
    API_ElemTypeID type = API_ZombieElemID;
    if (vemrox::NeigToElemID (neig.neigID, type) != NoError) {
        ReportAlert (SelectionUnreadableItem);
        return false;
    }
    // Other element types are passed over with true, so one in the selection does not stop the
    // analysis.
    if (type != API_RoofID && type != API_WallID && type != API_HatchID)
        return true;

    API_Element element {};
    std::memset (static_cast<void*> (&element), 0, sizeof element);
    element.header.guid = neig.guid;
    if (ACAPI_Element_Get (&element, 0) != NoError) {
        ReportAlert (SelectionUnreadableItem);
        return false;
    }
    switch (type) {
        case API_RoofID:
            // insert reports false in `second` when the roof is already in the set; it is then
            // neither read nor counted again.
            if (!roofsRead.insert (neig.guid).second)
                return true;
            if (RoofAppend (neig.guid, 0.0, 0.0, APINULLGuid) != NoError)
                return false;      // the reader has reported
            // Counts roofs, not planes, and only those read successfully.
            ++nSelRoofs;
            return true;
        case API_WallID:
        case API_HatchID: {
            const GSErrCode err = type == API_WallID ? AppendWallSections (element) : ReadFill (element);
            if (err != NoError) {
                // The reason, with element and error code, goes out before the general alert that
                // ends the analysis.
                ReportReason (WallOrFillUnreadableReason, neig.guid, err);
                ReportAlert (ClassificationFailedItem);
            }
            return err == NoError;
        }
        default:
            return true;
    }
}

double Shown (double value)
{
    return std::fabs (value) < 0.0005 ? 0.0 : value;
}

std::string Point (const API_Coord3D& p)
{
    char text[96];
    std::snprintf (text, sizeof text, "(%.3f, %.3f, %.3f)", Shown (p.x), Shown (p.y), Shown (p.z));
    return text;
}

} // namespace

bool ReadSelectionForAnalysis ()
{
    // Whatever an earlier run left behind goes first.
    EdgeAnalysisCleanUp ();
    clearSelected ();
    SectionConstruct (&wallSections);
    SectionConstruct (&hatchSections);

    GS::Array<API_Neig> neigs;
    API_SelTypeID kind = API_SelEmpty;
    const GSErrCode err = vemrox::Selection::GetEditable (neigs, &kind);
    // `kind` has to be API_SelElems; any other kind of selection gets the same alert as a failed
    // read.
    if (err != NoError || kind != API_SelElems) {
        ReportAlert (SelectionUnreadableItem);
        return false;
    }

    RoofsRead roofsRead;
    for (const API_Neig& neig : neigs) {
        if (!ReadSelected (neig, roofsRead)) {
            // The elements read before the failing one are already in the global lists and must
            // not outlast the failure.
            EdgeAnalysisCleanUp ();
            return false;
        }
    }
    // Walls and fills alone are not enough, since the edges to classify belong to roof planes.
    if (nSelRoofs == 0) {
        ReportAlert (NoRoofSelectedItem);
        EdgeAnalysisCleanUp ();
        return false;
    }
    return true;
}

bool RunEdgeAnalysis ()
{
    // The read has reported its failure and emptied the lists itself.
    if (!ReadSelectionForAnalysis ())
        return false;
    if (!RoofStatusAll ()) {
        ReportAlert (ClassificationFailedItem);
        EdgeAnalysisCleanUp ();
        return false;
    }
    // The fill pass is not started once the wall pass has aborted. Any result other than
    // SectionPassAborted counts as success.
    if (WallStatusAll () == SectionPassAborted || HatchStatusAll () == SectionPassAborted) {
        ReportAlert (ClassificationFailedItem);
        EdgeAnalysisCleanUp ();
        return false;
    }
    return true;
}

// Runs at the start of a read, on failures and again at the end of the debug entries, so the lists
// are often empty already; each call here has to accept that.
void EdgeAnalysisCleanUp ()
{
    RoofDestruct ();
    SectionDestruct (&wallSections);
    SectionDestruct (&hatchSections);
}

// Works from the global `roofs`, so it must be called before EdgeAnalysisCleanUp; after that there
// is nothing to describe. Planes are numbered from 1 in the text.
std::string DescribeClassifiedPlanes ()
{
    std::ostringstream text;
    for (GS::UIndex p = 0; p < roofs.GetSize (); ++p) {
        const myRoof_T& plane = roofs[p];
        text << "plane " << p + 1 << " of roof " << APIGuidToString (plane.roofGuid).ToUTF8 () << ", joint group "
             << plane.dummyGroup << "\n";
        const GS::UIndex n = plane.vertices.GetSize ();
        // Bounded by both arrays, so a vertex without a status is left out.
        for (GS::UIndex k = 0; k < n && k < plane.status.GetSize (); ++k) {
            text << "  " << Point (plane.vertices[k]);
            // A closing coordinate starts no edge and is printed without an end point. For the
            // others the end index wraps around: with 5 vertices, k = 4 leads back to vertex 0.
            if (plane.status[k] == EdgeCode_NoEdge)
                text << " closing";
            else
                text << " -> " << Point (plane.vertices[(k + 1) % n]);
            text << "  " << plane.status[k] << "\n";
        }
    }
    return text.str ();
}

namespace {

// The planes and sections belong to the open review palette: nothing may reread them.
bool ReviewPending ()
{
    if (dummy_veglegesites_folyamatban)
        ACAPI_WriteReport (vemrox::FromUTF8 (strres (MessagesStrListId, ReviewPendingItem)), true);
    return dummy_veglegesites_folyamatban;
}

// A null writeLine is allowed and discards the text. The pointer handed over is valid only during
// the call, so the receiver has to copy a line it wants to keep.
void WriteLines (const std::string& text, void (*writeLine) (const char*, void*), void* context)
{
    if (writeLine == nullptr)
        return;
    std::istringstream lines (text);
    std::string line;
    while (std::getline (lines, line))
        writeLine (line.c_str (), context);
}

} // namespace

bool ArdenoDebug_ReadSelection (void (*writeLine) (const char* line, void* context), void* context)
{
    // Has to return before the clean-up at the end, which would empty the lists the review is
    // using.
    if (ReviewPending ())
        return false;
    // Reading may put temporary surface overrides on a roof: that needs an undo step.
    bool read = false;
    ACAPI_CallUndoableCommand (vemrox::FromUTF8 ("Read roofs"), [&] () -> GSErrCode {
        read = ReadSelectionForAnalysis ();
        return NoError;
    });
    // The description reads the global lists and therefore comes before the clean-up.
    if (read)
        WriteLines (DescribePlanes (), writeLine, context);
    EdgeAnalysisCleanUp ();
    return read;
}

bool ArdenoDebug_ClassifySelection (void (*writeLine) (const char* line, void* context), void* context)
{
    if (ReviewPending ())
        return false;
    // One undo step, as the tile command's: the debug hotspots go into the project.
    bool analysed = false;
    // The command itself returns NoError, so the outcome travels in `analysed` and a failed
    // analysis does not make the host roll the step back.
    ACAPI_CallUndoableCommand (vemrox::FromUTF8 ("Edge analysis"), [&] () -> GSErrCode {
        analysed = RunEdgeAnalysis ();
        return NoError;
    });
    if (analysed)
        WriteLines (DescribeClassifiedPlanes (), writeLine, context);
    // Also runs after a failed analysis, which has already cleaned up; the second call then finds
    // empty lists.
    EdgeAnalysisCleanUp ();
    return analysed;
}
