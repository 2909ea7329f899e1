/*
 * Asks the user for the points of a new accessory and draws a rectangle that follows the cursor.
 * The GetKiegPoint functions ask for one point, or for a start and an end, with the RubberLine_
 * functions as feedback while the cursor moves. The results stay in orig, orig2 and direction,
 * where PlaceAccessory picks them up. Sizes and choices come from dlgkiegres and the rotation from
 * the object in selectedUnId, so both have to be set beforehand.
 */
#include "Services/AccessoryInput.hpp"

#include <cmath>
#include <algorithm>
#include <cstring>

#include "Messages.hpp"
#include "ResourceIds.hpp"
#include "RoofGeometry.hpp"
#include "Tolerances.hpp"
#include "Services/AccessoryRecord.hpp"
#include "Services/Accessories.hpp"
#include "generic/Interface.hpp"
#include "utils/Utf8Text.hpp"

API_Coord orig = {0.0, 0.0};
API_Coord orig2 = {0.0, 0.0};
// 1 when the run goes along the object's axis from orig, -1 when it goes against it.
double direction = 1.0;
API_RubberLineType rubberLine {};

namespace {

constexpr short AccessoryPointItem = 18;       // list 130
constexpr short AccessoryRunEndItem = 19;      // list 130

// The bound of the angles behind the start: 3/2 pi.
constexpr double BehindEnd = 4.71238898038469;

// The remembered tile object's rotation in [0, 2pi); 0 when it cannot be read.
double TileRotation ()
{
    API_Element element;
    std::memset (static_cast<void*> (&element), 0, sizeof element);
    element.header.guid = selectedUnId;
    if (ACAPI_Element_Get (&element, 0) != NoError || element.header.type.typeID != API_ObjectID)
        return 0.0;
    double beta = element.object.angle;
    if (beta < 0.0)
        beta += RoofTol::TwoPi;
    return beta;
}

void Draw (const API_Coord& from, const API_Coord& to)
{
    rubberLine.c1 = {from.x, from.y, 0.0};
    rubberLine.c2 = {to.x, to.y, 0.0};
    vemrox::Interface::DrawRubberLine (&rubberLine);
}

// From the corner along the axis by w, across by h, back by w and back to the corner.
void DrawRectangle (const API_Coord& corner, double beta, double w, double h)
{
    // A negative w puts the rectangle on the other side of the corner, as for a run dragged
    // against the axis.
    const API_Coord along = {w * std::cos (beta), w * std::sin (beta)};
    const API_Coord across = {h * std::cos (beta + RoofTol::Pi / 2.0), h * std::sin (beta + RoofTol::Pi / 2.0)};
    const API_Coord far = AddVector2D (corner, along);
    const API_Coord farAcross = AddVector2D (far, across);
    const API_Coord nearAcross = AddVector2D (corner, across);
    Draw (corner, far);
    Draw (far, farAcross);
    Draw (farAcross, nearAcross);
    Draw (nearAcross, corner);
}

double RunHeight ()
{
    return dlgkiegres.chessboard == 1 ? 2.0 * dlgkiegres.tile_y : dlgkiegres.tile_y;
}

API_Coord Plan (const API_Coord3D& c)
{
    return {c.x, c.y};
}

GSErrCode AskPoint (short promptItem, RubberLineInfoProc feedback, API_Coord& point)
{
    API_GetPointType pointInfo;
    std::memset (static_cast<void*> (&pointInfo), 0, sizeof pointInfo);
    const std::u16string prompt = vemrox::FromUTF8 (strres (MessagesStrListId, promptItem)).Units ();
    // One unit is held back for the terminating zero, which the memset has already supplied.
    size_t length = std::min (prompt.size (), sizeof pointInfo.prompt / sizeof pointInfo.prompt[0] - 1);
    // A character of two UTF-16 units is kept whole or left out.
    if (length < prompt.size () && length > 0 && prompt[length - 1] >= 0xD800 && prompt[length - 1] < 0xDC00)
        --length;
    std::memcpy (pointInfo.prompt, prompt.data (), length * sizeof pointInfo.prompt[0]);
    pointInfo.changePlane = true;
    const GSErrCode err = vemrox::Interface::GetPoint (&pointInfo, feedback, nullptr);
    // Written only on success, but a feedback that sets orig may have moved it before a cancel.
    if (err == NoError)
        point = Plan (pointInfo.pos);
    return err;
}

} // namespace

double ProjectOnAxis (const API_Coord& start, const API_Coord& cursor, double beta, API_Coord& end, double& side)
{
    // Example with start (0, 0), beta 0 and cursor (-3, 4): the distance is 5 and b about 2.21, so
    // cos(b) is -0.6, w is -3, side is -1 and end is (-3, 0). The distance to end times side gives
    // w again, which PlaceAccessory relies on.
    double b = ComputeFiPtr (&start, &cursor) - beta;
    while (b < 0.0)
        b += RoofTol::TwoPi;
    side = (b >= RoofTol::Pi / 2.0 && b <= BehindEnd) ? -1.0 : 1.0;
    const double w = DistCPtr (&start, &cursor) * std::cos (b);
    end = AddVector2D (start, MulVector2D ({std::cos (beta), std::sin (beta)}, w));
    return w;
}

void RubberLine_FixRect (const API_RubberLineInfo* info)
{
    if (info == nullptr)
        return;
    orig = Plan (info->actCoord);
    double w = dlgkiegres.tile_x;
    double h = dlgkiegres.tile_y;
    if (dlgkiegres.unique != 1) {
        // The same product as the length PlaceAccessory stores for a run by pieces, so the outline
        // shows the run that will be added.
        w = dlgkiegres.tile_x * static_cast<double> (dlgkiegres.pieces) * static_cast<double> (dlgkiegres.byTiles);
        h = RunHeight ();
    }
    DrawRectangle (orig, TileRotation (), w, h);
}

void RubberLine_GraphicRect_1 (const API_RubberLineInfo* info)
{
    if (info == nullptr)
        return;
    orig = Plan (info->actCoord);
    // The length is still open at the first point, so the outline is that of one tile.
    DrawRectangle (orig, TileRotation (), dlgkiegres.tile_x, dlgkiegres.tile_y);
}

void RubberLine_GraphicRect_2 (const API_RubberLineInfo* info)
{
    if (info == nullptr)
        return;
    const double beta = TileRotation ();
    // The start stays fixed here; orig2 and direction follow the cursor.
    const double w = ProjectOnAxis (orig, Plan (info->actCoord), beta, orig2, direction);
    DrawRectangle (orig, beta, w, RunHeight ());
}

GSErrCode GetKiegPoint_Numerical ()
{
    return AskPoint (AccessoryPointItem, RubberLine_FixRect, orig);
}

GSErrCode GetKiegPoint_Graphical ()
{
    GSErrCode err = AskPoint (AccessoryPointItem, RubberLine_GraphicRect_1, orig);
    if (err != NoError)
        return err;
    API_Coord second = orig;
    // The end goes into a local point, because orig must keep the start for the projection.
    err = AskPoint (AccessoryRunEndItem, RubberLine_GraphicRect_2, second);
    // The run ends where the point returned says, whatever the last feedback drew.
    if (err == NoError)
        ProjectOnAxis (orig, second, TileRotation (), orig2, direction);
    return err;
}
