/*
 * Adds accessories to one placed tile object and removes them, for a page that shows the object's
 * present list. ProperSelection remembers the object in selectedUnId, and GetAccessoriesParams
 * then reads it into dlgkiegres and keeps a snapshot in tileAsOpened, so they run in that order
 * before a change. PlaceAccessory and DeleteAccessory read the object again, refuse it when it
 * differs from the snapshot, edit the fresh record in dlgkiegres and write it back through
 * ChangeAccessories. A successful write renews the snapshot; a failed one puts dlgkiegres back to
 * the record before the edit.
 */
#include "Services/Accessories.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Ardeno.hpp"
#include "Messages.hpp"
#include "ObjectPart.hpp"
#include "ResourceIds.hpp"
#include "RoofGeometry.hpp"
#include "Services/AccessoryInput.hpp"
#include "Services/AccessoryRecord.hpp"
#include "TileObjects.hpp"
#include "Tolerances.hpp"
#include "generic/Database.hpp"
#include "generic/GenericHelpers.hpp"
#include "generic/Selection.hpp"
#include "libpart/LibraryManager.hpp"
#include "libpart/MemoParams.hpp"
#include "utils/Utf8Text.hpp"

API_Guid selectedUnId = APINULLGuid;
int kiegElems[MaxAccessories] = {};

namespace {

constexpr short SelectionUnreadableItem = 41;   // list 133
constexpr short AccessoriesFullItem = 43;       // list 133
constexpr short VerticalPlaneItem = 1;          // list 137
constexpr short ChangeFailedItem = 2;           // list 137
constexpr short TileUnreadableItem = 3;         // list 137
constexpr short TileChangedItem = 4;            // list 137
constexpr short BeyondTheModelItem = 5;         // list 137

constexpr unsigned int ScriptFlags = 0x10000000;
// Below this |cos(slope)| a length across the axis has no measure on the roof plane.
constexpr double VerticalCosine = 1e-6;

// The remembered tile object, read whole.
struct TileObject {
    API_Element      element;
    ObjectPart::Memo memo;
    // Goes with the memo into the parameter reads and writes, so the two must come from the same
    // read.
    int              count = 0;
};

GSErrCode ReadTile (TileObject& tile)
{
    return ObjectPart::ReadObject (selectedUnId, tile_guid_short, tile.element, tile.memo, tile.count);
}

// Names the object in messages by its ID text, or by its guid when that text is missing or empty,
// so that the message still points at one object.
std::string IdText (const TileObject& tile)
{
    if (tile.memo.memo.elemInfoString != nullptr && !tile.memo.memo.elemInfoString->IsEmpty ())
        return vemrox::ToUTF8 (*tile.memo.memo.elemInfoString);
    return vemrox::ToUTF8 (APIGuidToString (selectedUnId));
}

void ReportChangeFailed (const TileObject& tile, GSErrCode err)
{
    std::string text = strres (AccessoryStrListId, ChangeFailedItem);
    const size_t at = text.find ("%s");
    // A text without the placeholder is shown as it stands; npos must not reach replace, which
    // would throw.
    if (at != std::string::npos)
        text.replace (at, 2, IdText (tile));
    GiveMessage_Err (text.c_str (), err, true);
}

// Writes the record's accessories into the object, runs its parameter script, all in one
// undo step: a refusal anywhere rolls the step back. The host's code.
GSErrCode ChangeAccessories (TileObject& tile, const KiegRes& res)
{
    // A record that cannot be written into the memo is refused before the undo step opens, so the
    // placed object is not touched.
    if (!WriteAccessories (tile.memo.memo, tile.count, res))
        return APIERR_BADPARS;
    API_Element mask;
    // All bits set marks every field of the element for change, so the element passed with it must
    // be the complete one from ReadTile.
    std::memset (static_cast<void*> (&mask), 0xFF, sizeof mask);
    return ACAPI_CallUndoableCommand (GS::UniString (), [&] () -> GSErrCode {
        const GS::Array<API_Guid> one = {selectedUnId};
        const GSErrCode err = ACAPI_Element_ChangeParameters (one, &tile.element, &tile.memo.memo, &mask);
        if (err != NoError)
            return err;
        // The script has to follow the parameter change, since it works on the values stored in
        // the object. Only guid and type are filled in; the rest of the head stays zero.
        API_Elem_Head head;
        std::memset (static_cast<void*> (&head), 0, sizeof head);
        head.guid = selectedUnId;
        head.type = tile.element.header.type;
        return vemrox::RunParameterScript (head, ScriptFlags);
    });
}

// The tile object as the page was opened on it: what the user saw and chose against.
// The confirm writes only to the object while it is still exactly that.
struct TileAsOpened {
    API_Guid                         guid = APINULLGuid;
    API_Coord                        pos {0.0, 0.0};
    double                           angle = 0.0;
    double                           level = 0.0;
    Int32                            libInd = 0;
    Int32                            layer = 0;
    short                            story = 0;
    double                           alpha = 0.0;
    std::vector<std::vector<double>> nodes;
    std::vector<std::vector<double>> codes;
    KiegRes                          accessories;
};

// Holds a null guid until a page has been opened, so StillAsOpened refuses a change before the
// first GetAccessoriesParams.
TileAsOpened tileAsOpened;

TileAsOpened AsOpened (const TileObject& tile)
{
    TileAsOpened seen;
    seen.guid = tile.element.header.guid;
    seen.pos = tile.element.object.pos;
    seen.angle = tile.element.object.angle;
    seen.level = tile.element.object.level;
    seen.libInd = tile.element.object.libInd;
    seen.layer = tile.element.header.layer.ToInt32_Deprecated ();
    seen.story = tile.element.header.floorInd;
    // An object reshaped in place keeps its position, angle and level; these three parameters are
    // what shows the difference.
    vemrox::MP::GetDoubleParam (tile.memo.memo, "alpha", tile.count, seen.alpha);
    vemrox::MP::GetDoubleParamArray (tile.memo.memo, "nodes", tile.count, seen.nodes);
    vemrox::MP::GetDoubleParamArray (tile.memo.memo, "stat", tile.count, seen.codes);
    // Cleared, so that what the object does not fill compares equal.
    std::memset (static_cast<void*> (&seen.accessories), 0, sizeof seen.accessories);
    ReadAccessories (tile.memo.memo, tile.count, seen.accessories);
    return seen;
}

// What ReadAccessories fills, field by field.
bool SameAccessories (const KiegRes& a, const KiegRes& b)
{
    // Whole buffers are compared, unused bytes included, which works because AsOpened clears the
    // record before reading into it. The table is compared as bytes too, so 0.0 and -0.0 count as
    // different.
    return std::memcmp (a.fam, b.fam, sizeof a.fam) == 0 && std::memcmp (a.color, b.color, sizeof a.color) == 0 &&
           a.tile_x == b.tile_x && a.tile_y == b.tile_y && a.surf == b.surf && a.num_acc == b.num_acc &&
           std::memcmp (a.cod_acc, b.cod_acc, sizeof a.cod_acc) == 0 && std::memcmp (a.mat_acc, b.mat_acc, sizeof a.mat_acc) == 0 &&
           std::memcmp (a.acces, b.acces, sizeof a.acces) == 0;
}

bool SameTile (const TileAsOpened& a, const TileAsOpened& b)
{
    // Both snapshots are plain reads of stored values with nothing computed in between, so exact
    // equality holds for an untouched object and needs no tolerance. A shift of 0.001 already
    // counts as a change.
    return a.guid == b.guid && a.pos.x == b.pos.x && a.pos.y == b.pos.y && a.angle == b.angle && a.level == b.level &&
           a.libInd == b.libInd && a.layer == b.layer && a.story == b.story && a.alpha == b.alpha && a.nodes == b.nodes &&
           a.codes == b.codes && SameAccessories (a.accessories, b.accessories);
}

// False, reported, when the object was moved, reshaped or given other accessories since
// its page opened (by the user, an undo or a re-fit): the page's choice no longer fits it.
bool StillAsOpened (const TileObject& tile)
{
    if (SameTile (AsOpened (tile), tileAsOpened))
        return true;
    std::string text = strres (AccessoryStrListId, TileChangedItem);
    const size_t at = text.find ("%s");
    if (at != std::string::npos)
        text.replace (at, 2, IdText (tile));
    GiveMessage (text.c_str (), true);
    return false;
}

// After a change of its own the command stands on the object as it left it.
void TakeAsOpened ()
{
    // Without a new snapshot the next command would meet this command's own change and refuse it.
    // The object is read anew because the parameter script runs after the record is written. If
    // the read fails the old snapshot stays, and the next command is refused as changed.
    TileObject tile;
    if (ReadTile (tile) == NoError)
        tileAsOpened = AsOpened (tile);
}

// The position of a clicked point on the tile object: along its axis from its origin,
// and across it to the left measured on the roof plane.
void Position (const API_Coord& point, const API_Coord& origin, double beta, double cosAlpha, double& x, double& y)
{
    // The direction is taken from the point to the origin, hence the minus signs. With the origin
    // at (0, 0), beta 0, cosAlpha 0.5 and the point at (3, 4), d is 5 and x is 3, while the 4
    // across in plan becomes y = 4 / 0.5 = 8 on the slope.
    const double d = DistCPtr (&point, &origin);
    const double phi = ComputeFiPtr (&point, &origin);
    x = -d * std::cos (phi - beta);
    y = (-d * std::sin (phi - beta)) / cosAlpha;
}

bool WithinTheModel (double value)
{
    // Turns away NaN and infinities as well, so callers can compute first and test the result
    // afterwards. The bound itself counts as inside.
    return std::isfinite (value) && std::fabs (value) <= RoofTol::MaxCoordinate;
}

double RunByPiecesLength (int64_t pieces, double tileX, int64_t byTiles)
{
    // The counts are converted before multiplying, so large ones cannot overflow int64_t; they
    // give a large double that WithinTheModel refuses. For 3 pieces by 2 tiles with tileX 0.3 the
    // length is 3 * 0.3 * 2 = 1.8.
    return static_cast<double> (pieces) * tileX * static_cast<double> (byTiles);
}

// The new row and where its far end lies in plan stay within the model's bound.
bool RowWithinTheModel (const double* row, bool run, const API_Coord& origin, double beta, double cosAlpha)
{
    // Starts at 1 because row[0] is the kind, not a measure. A single piece has zeros in row[3] to
    // row[5], which pass.
    for (int i = 1; i < AccessoryValues; ++i)
        if (!WithinTheModel (row[i]))
            return false;
    // The far end is the end of a run or the point of a single piece. Across values are measured
    // on the slope, so cosAlpha takes them back to plan: origin (10, 0), beta 0, cosAlpha 0.5,
    // row[3] = 5 and row[4] = 8 give the end (15, 4).
    const double along = run ? row[3] : row[1];
    const double across = (run ? row[4] : row[2]) * cosAlpha;
    const double endX = origin.x + along * std::cos (beta) - across * std::sin (beta);
    const double endY = origin.y + along * std::sin (beta) + across * std::cos (beta);
    return WithinTheModel (endX) && WithinTheModel (endY);
}

int64_t Flag (int64_t value)
{
    // Later code compares unique and chessboard with exactly 1, so another nonzero value from the
    // page has to become 1 first.
    return value != 0 ? 1 : 0;
}

} // namespace

bool ProperSelection ()
{
    GS::Array<API_Neig> selNeigs;
    const GSErrCode err = vemrox::Selection::GetEditable (selNeigs);
    // Nothing selected is no failure to report.
    if (err == APIERR_NOSEL)
        return false;
    if (err != NoError) {
        GiveMessage_Err (strres (ErrorsStrListId, SelectionUnreadableItem), err, true);
        return false;
    }
    if (selNeigs.IsEmpty ())
        return false;

    // Counts tile objects, not selected elements: other elements and objects of other parts may be
    // selected too, but two tiles give false.
    int tiles = 0;
    for (const API_Neig& neig : selNeigs) {
        API_ElemTypeID typeId = API_ZombieElemID;
        // An element that cannot be identified ends the search, because it might be a second tile.
        if (vemrox::NeigToElemID (neig.neigID, typeId) != NoError)
            return false;
        if (typeId != API_ObjectID)
            continue;
        API_Element element;
        std::memset (static_cast<void*> (&element), 0, sizeof element);
        element.header.guid = neig.guid;
        if (ACAPI_Element_Get (&element, 0) != NoError)
            return false;
        API_LibPart part;
        std::memset (static_cast<void*> (&part), 0, sizeof part);
        part.index = element.object.libInd;
        const GSErrCode partErr = vemrox::LibraryManager::GetLibraryPart (part, false);
        // The location is allocated for the caller, so it is freed before the branches below. The
        // memset makes it null beforehand, and deleting null does nothing.
        delete part.location;
        if (partErr != NoError || !IsPartOf (part.ownUnID, tile_guid_short))
            continue;
        // Each tile found overwrites the guid, so callers may rely on it only after a true result.
        selectedUnId = neig.guid;
        ++tiles;
    }
    return tiles == 1;
}

bool GetAccessoriesParams ()
{
    TileObject tile;
    const GSErrCode err = ReadTile (tile);
    if (err != NoError) {
        GiveMessage_Err (strres (AccessoryStrListId, TileUnreadableItem), err, true);
        return false;
    }
    ReadAccessories (tile.memo.memo, tile.count, dlgkiegres);
    // Taken before the check for a full list, so a full object has its snapshot as well and
    // DeleteAccessory can compare against it.
    tileAsOpened = AsOpened (tile);
    if (dlgkiegres.num_acc >= MaxAccessories) {
        GiveMessage (strres (ErrorsStrListId, AccessoriesFullItem), true);
        return false;
    }
    return true;
}

bool CollectAccessDialogParams (BrowserAccessoryParams& p)
{
    p.surface = dlgkiegres.surf;
    p.count = dlgkiegres.num_acc;
    CopyText (p.tileFamily, dlgkiegres.fam);
    CopyText (p.tileColor, dlgkiegres.color);
    p.codes = PackedTexts (dlgkiegres.cod_acc, dlgkiegres.num_acc);
    // The first entries are preselected once; after the flag is cleared, later calls leave the
    // type and colour in p as they are.
    if (initAccWebDialog) {
        p.accTypeInd = 1;
        p.accColor = 1;
        initAccWebDialog = false;
    }
    return true;
}

bool RunStaysWithinTheModel (int64_t pieces, int64_t byTiles)
{
    return WithinTheModel (RunByPiecesLength (pieces, dlgkiegres.tile_x, byTiles));
}

bool PlaceAccessory (BrowserAccessoryParams& p)
{
    // The record is edited in place because the rubber line feedback reads the choices and tile
    // sizes from dlgkiegres while the points are being picked.
    KiegRes& res = dlgkiegres;
    CopyText (res.code, p.accTypeCode);
    CopyText (res.colorCode, p.accColorCode);
    res.unique = static_cast<int> (Flag (p.accUnique));
    // A single piece has no run end to pick, so unique overrides graphical and leads to the input
    // of one point.
    res.graphical = res.unique != 0 ? 0 : static_cast<int> (Flag (p.accGraphical));
    res.chessboard = static_cast<int> (Flag (p.accChessboard));
    res.pieces = p.accPieces;
    res.byTiles = p.accByTiles;

    TileObject tile;
    GSErrCode err = ReadTile (tile);
    if (err != NoError) {
        GiveMessage_Err (strres (AccessoryStrListId, TileUnreadableItem), err, true);
        return true;
    }
    if (!StillAsOpened (tile))
        return true;
    ReadAccessories (tile.memo.memo, tile.count, res);
    // The new row goes to index n = num_acc of acces, so the count must be below MaxAccessories
    // here.
    if (res.num_acc >= MaxAccessories) {
        GiveMessage (strres (ErrorsStrListId, AccessoriesFullItem), true);
        return true;
    }
    double alpha = 0.0;
    vemrox::MP::GetDoubleParam (tile.memo.memo, "alpha", tile.count, alpha);
    const double cosAlpha = std::cos (alpha);
    // The negated comparison also refuses a NaN slope. Position divides by cosAlpha, and at 1e-6 a
    // distance of 1 across would already become 1000000.
    if (!(std::fabs (cosAlpha) >= VerticalCosine)) {
        GiveMessage (strres (AccessoryStrListId, VerticalPlaneItem), true);
        return true;
    }
    // The object read now may have other tiles than the page was checked against.
    if (res.unique == 0 && res.graphical == 0 && !WithinTheModel (RunByPiecesLength (res.pieces, res.tile_x, res.byTiles))) {
        GiveMessage (strres (AccessoryStrListId, BeyondTheModelItem), true);
        return true;
    }
    double beta = tile.element.object.angle;
    if (beta < 0.0)
        beta += RoofTol::TwoPi;
    const API_Coord origin = tile.element.object.pos;

    err = res.graphical != 0 ? GetKiegPoint_Graphical () : GetKiegPoint_Numerical ();
    if (err != NoError)
        return true;

    // Taken after the input and before the first edit, so restoring it drops the new row, texts
    // and count together.
    const KiegRes before = res;
    const int64_t n = res.num_acc;
    double* row = res.acces + n * AccessoryValues;
    row[0] = res.unique == 1 ? SinglePieceKind : (res.chessboard != 0 ? ChessboardRunKind : RunKind);
    Position (orig, origin, beta, cosAlpha, row[1], row[2]);
    if (res.unique == 0) {
        // A distance has no sign, so direction supplies it: with row[1] = 2 and an end 1.5 against
        // the axis, row[3] is 2 - 1.5 = 0.5. The run keeps its position across, hence row[4] =
        // row[2].
        const double length = res.graphical != 0 ? DistCPtr (&orig, &orig2) * direction
                                                 : RunByPiecesLength (res.pieces, res.tile_x, res.byTiles);
        row[3] = row[1] + length;
        row[4] = row[2];
        row[5] = static_cast<double> (res.byTiles);
    } else {
        row[3] = row[4] = row[5] = 0.0;
    }
    if (!RowWithinTheModel (row, res.unique == 0, origin, beta, cosAlpha)) {
        res = before;
        GiveMessage (strres (AccessoryStrListId, BeyondTheModelItem), true);
        return true;
    }
    // Both lists are unpacked, extended and packed again, so that entry n of each belongs to row n
    // of acces.
    std::vector<std::string> codes = PackedTexts (res.cod_acc, n);
    std::vector<std::string> colours = PackedTexts (res.mat_acc, n);
    codes.push_back (res.code);
    colours.push_back (res.colorCode);
    PackTexts (res.cod_acc, codes);
    PackTexts (res.mat_acc, colours);
    res.num_acc = n + 1;

    err = ChangeAccessories (tile, res);
    if (err != NoError) {
        ReportChangeFailed (tile, err);
        res = before;
        return true;
    }
    TakeAsOpened ();
    return false;
}

int DeleteAccessory (BrowserAccessoryParams& p)
{
    KiegRes& res = dlgkiegres;
    TileObject tile;
    const GSErrCode err = ReadTile (tile);
    if (err != NoError) {
        GiveMessage_Err (strres (AccessoryStrListId, TileUnreadableItem), err, true);
        return 0;
    }
    // The indexes to remove are those of the list the page showed.
    if (!StillAsOpened (tile))
        return 0;
    ReadAccessories (tile.memo.memo, tile.count, res);
    const KiegRes before = res;

    // The object's own accessories are kept unless listed; the page's list of codes
    // may be stale or forged.
    const int64_t n = res.num_acc;
    // Marks from n on are zeroed, so none is left from an earlier removal. With four accessories
    // and the delete list {1, 7} the marks become 1, 0, 1, 1; the 7 is skipped, and a repeated
    // index has no further effect.
    for (int i = 0; i < MaxAccessories; ++i)
        kiegElems[i] = i < n ? 1 : 0;
    for (int index : p.deleteList)
        if (index >= 0 && index < n)
            kiegElems[index] = 0;

    const std::vector<std::string> codes = PackedTexts (res.cod_acc, n);
    const std::vector<std::string> colours = PackedTexts (res.mat_acc, n);
    // Never fewer: the count was bounded by the texts read.
    if (static_cast<int64_t> (std::min (codes.size (), colours.size ())) < n)
        return 0;
    std::vector<std::string> keptCodes;
    std::vector<std::string> keptColours;
    double kept[MaxAccessories * AccessoryValues] = {};
    int64_t count = 0;
    for (int64_t i = 0; i < n; ++i) {
        if (kiegElems[i] == 0)
            continue;
        // Row, code and colour are kept in step, and count closes the gaps: with marks 1, 0, 1, 1
        // the rows 0, 2 and 3 move to 0, 1 and 2.
        std::memcpy (kept + count * AccessoryValues, res.acces + i * AccessoryValues, sizeof (double) * AccessoryValues);
        keptCodes.push_back (codes[static_cast<size_t> (i)]);
        keptColours.push_back (colours[static_cast<size_t> (i)]);
        ++count;
    }
    // The full table is copied, not just count rows, so the rows behind the last kept one become
    // zero.
    std::memcpy (res.acces, kept, sizeof kept);
    PackTexts (res.cod_acc, keptCodes);
    PackTexts (res.mat_acc, keptColours);
    res.num_acc = count;

    const GSErrCode changeErr = ChangeAccessories (tile, res);
    if (changeErr != NoError) {
        ReportChangeFailed (tile, changeErr);
        res = before;
    } else {
        TakeAsOpened ();
    }
    return 0;
}
