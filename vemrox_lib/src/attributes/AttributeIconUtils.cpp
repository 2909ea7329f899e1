/*
 * Draws preview icons of fills, composites, profiles and line types and returns them as data URL
 * texts. The functions that take requests hand DrawAll a callback; DrawAll walks the button, list
 * and tooltip slots, has each distinct picture drawn once and stores its text in the slots. The
 * callback checks its input, paints an IconCanvas and ends in Encode, with an empty string
 * standing for no image. DrawAll and Affordable spend from the same budget, and without one no
 * image is held back for cost. Profiles first gather pens, building materials and fills into
 * tables shared by all sizes.
 */
#include "attributes/AttributeIconUtils.hpp"

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "ProfileVectorImageOperations.hpp"
#include "ResourceIds.hpp"
#include "attributes/AttributeCatalogue.hpp"
#include "attributes/AttributeReads.hpp"
#include "attributes/IconBudget.hpp"
#include "attributes/IconCanvas.hpp"
#include "crypt/Base64Utils.hpp"
#include "generic/ACUtils.hpp"
#include "utils/Geometry.hpp"
#include "utils/IOUtils.hpp"

namespace vemrox {
namespace Attribute {

namespace {

// Item of the icon texts (list 147).
constexpr short ImageWriteFailedItem = 13;

// Line type lengths are drawn this many pixels per unit, unless scaled to the symbol.
constexpr double LineUnitPixels = 2.5;
// A profile arc turning through no more than this is drawn as its chord.
constexpr double FlatArcAngle = 0.01;

const char* const DataUrlPrefix = "data:image/png;base64,";

// Sizes read from JSON are already bounded, but a size built in code has not been through that
// check, so both limits are tested again before a canvas is made.
bool Drawable (const AttributeIconSize& size)
{
    return size.IsValidSize () && size.width <= MaxIconSide && size.height <= MaxIconSide;
}

GS::UniString DataUrl (const unsigned char* bytes, size_t length)
{
    // The prefix on its own would pass a test for a non-empty image, so missing bytes or an empty
    // encoding give an empty string instead.
    if (bytes == nullptr || length == 0)
        return GS::UniString ();
    const GS::UniString base64 = Base64Encode (bytes, length);
    if (base64.IsEmpty ())
        return GS::UniString ();
    return GS::UniString (DataUrlPrefix) + base64;
}

GS::UniString Encode (const IconCanvas& canvas)
{
    std::vector<unsigned char> png;
    if (!canvas.EncodePng (png))
        return GS::UniString ();
    return DataUrl (png.data (), png.size ());
}

// Whether the answer's budget has room for the shapes an image is about to draw.
bool Affordable (double shapes)
{
    IconBudget* budget = CurrentIconBudget ();
    // The cap keeps the conversion within uint64_t, since converting a larger double has no
    // defined result. Infinity is charged as 1e18.
    return budget == nullptr || budget->TakeShapes (static_cast<uint64_t> (std::min (shapes, 1e18)));
}

GfxColor PenColor (const Pen& pen) { return AttributeIconUtils::ToGfxColor (pen.rgb); }

// The three images of every request, each drawn by draw (size, slot). Equal sizes are
// drawn once and share the image; buttonDiffers keeps the button apart from the other
// slots. Drawings and image texts are spent from the answer's budget, if there is one.
template <typename Draw>
IconRequests DrawAll (const IconRequests& requests, bool buttonDiffers, Draw draw)
{
    IconRequests out = requests;
    IconBudget* budget = CurrentIconBudget ();
    // Lives for one call, so texts are shared among the requests for one attribute and not between
    // attributes.
    std::map<std::tuple<short, short, bool>, GS::UniString> drawn;
    const auto place = [&] (AttributeIconSize& size, int slot) {
        if (!Drawable (size)) {
            size.image.Clear ();
            return;
        }
        // With buttonDiffers, a 16 x 16 button and a 16 x 16 list icon get separate entries.
        // Without it the third part is false for every slot and they share one.
        const auto key = std::make_tuple (size.width, size.height, buttonDiffers && slot == 0);
        auto it = drawn.find (key);
        if (it == drawn.end ()) {
            GS::UniString image;
            if (budget == nullptr || budget->TakeDrawing (size.width, size.height))
                image = draw (size, slot);
            // An empty text is stored as well, whether the budget refused or the drawing failed,
            // so the same picture is not attempted again in this call.
            it = drawn.emplace (key, std::move (image)).first;
        }
        // The text is charged per slot, not per drawing, because the answer repeats it in each
        // slot: one image used in three slots is paid for three times. A slot that no longer fits
        // is cleared, so it cannot keep an image that came in with the request.
        if (!it->second.IsEmpty () && (budget == nullptr || budget->TakeText (it->second.GetLength ())))
            size.image = it->second;
        else
            size.image.Clear ();
    };
    for (GS::UIndex i = 0; i < out.GetSize (); ++i) {
        // The button must stay slot 0: the key above and the composite callback both test for that
        // number.
        place (out[i].button, 0);
        place (out[i].list, 1);
        place (out[i].tooltip, 2);
    }
    return out;
}

// ---------------------------------------------------------------- composites

bool CompositeDrawable (const Composite& composite)
{
    // totalThick is the divisor for the band widths, so it has to be finite and above 0. A single
    // skin may be 0 thick and then gets a band of no width.
    if (composite.skins.IsEmpty () || !std::isfinite (composite.totalThick) || composite.totalThick <= 0.0)
        return false;
    for (GS::UIndex i = 0; i < composite.skins.GetSize (); ++i) {
        const double t = composite.skins[i].thickness;
        if (!std::isfinite (t) || t < 0.0)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- line types

// A length of a dash item: negative or not finite counts as 0.
double DashLength (double value) { return std::isfinite (value) && value > 0.0 ? value : 0.0; }

void SolidLine (IconCanvas& canvas, double yc)
{
    canvas.HorizontalLine (0.0, canvas.Width (), yc);
}

// A line between two points of a line type icon, 1 pixel wide about the pixels the
// points name.
void ItemLine (IconCanvas& canvas, double x1, double y1, double x2, double y2)
{
    if (y1 == y2) {
        canvas.HorizontalLine (x1, x2, y1);
    } else if (x1 == x2) {
        canvas.VerticalLine (x1, y1, y2);
    } else {
        canvas.MoveTo (x1 + 0.5, y1 + 0.5);
        canvas.LineTo (x2 + 0.5, y2 + 0.5);
        canvas.StrokePath ();
    }
}

// The values are stored line type data multiplied by a scale. A NaN or an overflow to infinity is
// caught here before it reaches the canvas.
bool AllFinite (std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite (v))
            return false;
    return true;
}

// Draws one symbol item of the repetition starting at x0; false when it draws nothing.
bool DrawLineItem (IconCanvas& canvas, const API_LineItems& item, double x0, double yc, double s, double height)
{
    // Item positions are in line type units with y pointing up; s turns them into pixels, and y is
    // subtracted from the centre row. With x0 = 10, yc = 7 and s = 2.5, a begin point of (2, 1)
    // lands at (15, 4.5).
    const double cx = x0 + item.itemCenterOffs * s;
    const double length = item.itemLength * s;
    const double bx = x0 + item.itemBegPos.x * s;
    const double by = yc - item.itemBegPos.y * s;
    switch (item.itemType) {
        case APILine_SeparatorItemType: {
            // The separator covers the full height of the line type, half of it on either side of
            // the centre row.
            const double half = height * 0.5 * s;
            if (!AllFinite ({cx, half}))
                return false;
            canvas.VerticalLine (cx, yc - half, yc + half);
            return true;
        }
        case APILine_CenterDotItemType:
            if (!AllFinite ({cx}))
                return false;
            // A dot is a line one pixel long whatever the scale, so it does not vanish when s is
            // small.
            canvas.HorizontalLine (cx, cx + 1.0, yc);
            return true;
        case APILine_CenterLineItemType:
            if (!AllFinite ({cx, length, cx + length}))
                return false;
            canvas.HorizontalLine (cx, cx + length, yc);
            return true;
        case APILine_DotItemType:
            if (!AllFinite ({bx, by}))
                return false;
            canvas.HorizontalLine (bx, bx + 1.0, by);
            return true;
        case APILine_RightAngleItemType:
            // The far end is tested along with its parts, because two finite numbers can still
            // overflow when combined.
            if (!AllFinite ({bx, by, length, by - length}))
                return false;
            canvas.VerticalLine (bx, by, by - length);
            return true;
        case APILine_ParallelItemType:
            if (!AllFinite ({bx, by, length, bx + length}))
                return false;
            canvas.HorizontalLine (bx, bx + length, by);
            return true;
        case APILine_LineItemType: {
            const double ex = x0 + item.itemEndPos.x * s;
            const double ey = yc - item.itemEndPos.y * s;
            if (!AllFinite ({bx, by, ex, ey}))
                return false;
            ItemLine (canvas, bx, by, ex, ey);
            return true;
        }
        case APILine_CircItemType: {
            const double radius = item.itemRadius * s;
            if (!AllFinite ({bx, by, radius}))
                return false;
            canvas.NewSubPath ();
            // Half a pixel moves the centre to the middle of the pixel the coordinates name. The
            // sign of the stored radius is dropped.
            canvas.Arc (bx + 0.5, by + 0.5, std::fabs (radius), 0.0, 2.0 * M_PI);
            canvas.StrokePath ();
            return true;
        }
        case APILine_ArcItemType: {
            const double radius = item.itemRadius * s;
            // An arc that passes through angle 0 gives a negative difference: from 350 to 10
            // degrees it is -340, which the normalising below turns into 20.
            double sweep = item.itemEndAngle - item.itemBegAngle;
            if (!AllFinite ({bx, by, radius, item.itemBegAngle, sweep}))
                return false;
            // The item runs counter-clockwise from its begin to its end angle; mirrored
            // in x (the image's y points down) it runs the other way from the negated angle.
            geo::NormalizeRad0To2PI (sweep);
            canvas.NewSubPath ();
            canvas.Arc (bx + 0.5, by + 0.5, std::fabs (radius), -item.itemBegAngle, -sweep);
            canvas.StrokePath ();
            return true;
        }
        default:
            return false;
    }
}

// ---------------------------------------------------------------- profiles

int32_t IndexKey (const API_AttributeIndex& index) { return index.ToInt32_Deprecated (); }

// The table holds only pens that could be read. A pen that failed is asked for again by the next
// hatch that names it, and the drawing code falls back to another colour.
void AddPen (PenTable& pens, int16_t index)
{
    if (pens.find (index) != pens.end ())
        return;
    Pen pen;
    if (GetPen (pen, index) == NoError)
        pens.emplace (index, pen);
}

// Collects what one hatch needs, so that it can later be drawn from table lookups alone. A
// material already in the table has had its pens and fill handled and is passed over; one that
// cannot be read leaves all three tables as they were.
void AddBuildingMaterial (BuildingMaterialTable& materials, FillTable& fills, PenTable& pens,
                          const API_AttributeIndex& index)
{
    if (materials.find (IndexKey (index)) != materials.end ())
        return;
    API_Attribute attribute;
    if (GetAttribute (attribute, API_BuildingMaterialID, index) != NoError)
        return;
    const API_BuildingMaterialType& material = attribute.buildingMaterial;
    materials.emplace (IndexKey (index), material);
    AddPen (pens, material.cutFillPen);
    // A background pen of 0 or less is not looked up. A background pen that has no table entry is
    // painted white.
    if (material.cutFillBackgroundPen > 0)
        AddPen (pens, material.cutFillBackgroundPen);
    // Several building materials may use the same cut fill, so fills are kept under their own
    // index and read once. A fill that cannot be read stays out, and the hatches that need it are
    // skipped.
    if (fills.find (IndexKey (material.cutFill)) == fills.end ()) {
        FillDrawerBase fill;
        if (fill.SetFill (material.cutFill) == NoError)
            fills.emplace (IndexKey (material.cutFill), fill);
    }
}

} // namespace

// ---------------------------------------------------------------- fills

IconRequests AttributeIconUtils::GenerateFillPatterns (const IconRequests& requests, const FillDrawerBase& fill,
                                                       GfxColor foreground, GfxColor background, GfxColor frame)
{
    // All three slots show the same framed picture, so slots of equal size may share one drawing.
    return DrawAll (requests, false, [&] (const AttributeIconSize& size, int) {
        return GenerateFillPattern (size, fill, foreground, background, frame);
    });
}

GS::UniString AttributeIconUtils::GenerateFillPattern (const AttributeIconSize& size, const FillDrawerBase& fill,
                                                       GfxColor foreground, GfxColor background, GfxColor frame)
{
    if (!Drawable (size))
        return GS::UniString ();
    IconCanvas canvas (size.width, size.height);
    const IconRect rect = {0, 0, size.width, size.height};
    DrawFillPattern (canvas, rect, fill, true, foreground, background, frame);
    return Encode (canvas);
}

// Chooses the paint by the kind of fill, covers rect with it and draws the frame last so that it
// lies on top. Every kind other than the two gradients goes through its bit pattern.
void AttributeIconUtils::DrawFillPattern (IconCanvas& context, const IconRect& rect, const FillDrawerBase& fill,
                                          bool drawFrame, GfxColor foreground, GfxColor background, GfxColor frame)
{
    if (fill.subType == APIFill_RadialGradient) {
        // Radii from the 16-bit height, divided as integers.
        const int16_t rectHeight = static_cast<int16_t> (rect.y2 - rect.y1);
        // Centred on rect, running from the foreground colour to the background colour. A height
        // of 17 gives radii of 4 and 8.
        context.SetRadialGradient ((rect.x1 + rect.x2) * 0.5, (rect.y1 + rect.y2) * 0.5, rectHeight / 4,
                                   rectHeight / 2, foreground, background);
    } else if (fill.subType == APIFill_LinearGradient) {
        // The gradient runs along the diagonal, from the corner (x1, y1) to the corner (x2, y2).
        context.SetLinearGradient (rect.x1, rect.y1, rect.x2, rect.y2, foreground, background);
    } else {
        context.SetBitPattern (fill.pattern, foreground, background);
    }
    const IconPoint polygon[] = {{double (rect.x1), double (rect.y1)}, {double (rect.x2), double (rect.y1)},
                                 {double (rect.x2), double (rect.y2)}, {double (rect.x1), double (rect.y2)},
                                 {double (rect.x1), double (rect.y1)}};
    context.FillPolygon (polygon, 5);
    if (drawFrame) {
        context.SetColor (frame);
        context.Frame (rect.x1, rect.y1, rect.x2, rect.y2);
    }
}

GSErrCode AttributeIconUtils::DrawFillPattern (IconCanvas& context, const IconRect& rect,
                                               const API_AttributeIndex& fillIndex, bool drawFrame,
                                               GfxColor foreground, GfxColor background, GfxColor frame)
{
    // An index of 0 or less is refused without asking the host. On this and on a failed read
    // nothing has been painted yet, so the caller can still draw something else into rect.
    if (!fillIndex.IsPositive ())
        return APIERR_BADINDEX;
    FillDrawerBase fill;
    const GSErrCode error = fill.SetFill (fillIndex);
    if (error != NoError)
        return error;
    DrawFillPattern (context, rect, fill, drawFrame, foreground, background, frame);
    return NoError;
}

// ---------------------------------------------------------------- composites

IconRequests AttributeIconUtils::GeneratePatterns (const IconRequests& requests, const Composite& composite)
{
    // The button gets a black frame and the other slots do not, so a button and a list icon of
    // equal size are different pictures and must not share one text.
    return DrawAll (requests, true, [&] (const AttributeIconSize& size, int slot) {
        return GeneratePattern (size, composite, slot == 0);
    });
}

// Skins run from left to right in array order, each as wide as its share of totalThick and as high
// as the icon. The separating lines are drawn over them afterwards, so that no band covers a line.
GS::UniString AttributeIconUtils::GeneratePattern (const AttributeIconSize& size, const Composite& composite,
                                                   bool drawFrame)
{
    if (!Drawable (size) || !CompositeDrawable (composite))
        return GS::UniString ();
    const GS::UIndex skinCount = composite.skins.GetSize ();
    const float width = size.width;
    const double h = size.height;

    // Bands in single precision; the last one takes up what rounding left over.
    std::vector<float> bands (skinCount);
    float sum = 0.0f;
    for (GS::UIndex i = 0; i < skinCount; ++i) {
        // A skin of 0.1 out of 0.4 in a 32 pixel icon gets a band of 8 pixels. Bands need not be
        // whole pixels.
        bands[i] = width * static_cast<float> (composite.skins[i].thickness / composite.totalThick);
        sum += bands[i];
    }
    bands[skinCount - 1] += width - sum;
    // starts[j]: the sum of the bands before skin j (the whole width past the last skin).
    std::vector<double> starts (skinCount + 1, 0.0);
    float x = 0.0f;
    for (GS::UIndex i = 0; i < skinCount; ++i) {
        starts[i] = x;
        x += bands[i];
    }
    starts[skinCount] = width;

    IconCanvas canvas (size.width, size.height);
    for (GS::UIndex i = 0; i < skinCount; ++i) {
        const CompositeLayer& skin = composite.skins[i];
        const double x0 = starts[i];
        const double x1 = x0 + bands[i];
        // The bit pattern is used directly, without the gradient cases of DrawFillPattern, and its
        // background is white for every skin.
        canvas.SetBitPattern (skin.fill.drawer.pattern, PenColor (skin.fill.foregroundPen), OpaqueWhite);
        const IconPoint polygon[] = {{x0, h}, {x1, h}, {x1, 0.0}, {x0, 0.0}, {x0, h}};
        canvas.FillPolygon (polygon, 5);
        canvas.SetColor (PenColor (skin.framePen));
        // The frame pen draws only the bottom and top rows of the band; its sides are left to the
        // separating lines.
        canvas.HorizontalLine (x0, x1, h - 1.0);
        canvas.HorizontalLine (x0, x1, 0.0);
    }
    const GS::UIndex lineCount = composite.lines.GetSize ();
    for (GS::UIndex j = 0; j < lineCount; ++j) {
        // Line j belongs at the start of skin j, and the cap keeps surplus lines from reading past
        // the end of starts. Skins of 5 and 15 out of 20 on 20 pixels give starts 0, 5 and 20, and
        // three lines then land in columns 0, 4 and 19.
        double lineX = starts[std::min<GS::UIndex> (j, skinCount)];
        if (j > 0)
            lineX -= 1.0;
        // The last line is pinned to the rightmost column, also when it is the only one.
        if (j == lineCount - 1)
            lineX = width - 1.0;
        canvas.SetColor (PenColor (composite.lines[j].pen));
        canvas.VerticalLine (lineX, 0.0, h);
    }
    if (drawFrame) {
        canvas.SetColor (OpaqueBlack);
        canvas.Frame (0.0, 0.0, width, h);
    }
    return Encode (canvas);
}

// ---------------------------------------------------------------- profiles

IconRequests AttributeIconUtils::GeneratePatterns (const IconRequests& requests, const ProfileVectorImage& image)
{
    // The tables are filled once, before any drawing, and then serve every size. Only hatch
    // records count; the other records of the image are passed over here and when drawing.
    BuildingMaterialTable materials;
    FillTable fills;
    PenTable pens;
    for (UInt32 i = 0; i < image.GetRecordCount (); ++i) {
        const ProfileVectorImage::Record& record = image.GetRecord (i);
        if (record.type != SyHatch)
            continue;
        AddPen (pens, record.hatch.contPen);
        AddBuildingMaterial (materials, fills, pens, record.hatch.buildMatIdx);
    }
    API_Box bounds = {0.0, 0.0, 0.0, 0.0};
    const bool hasBounds = ProfileVectorImageOperations ().GetBounds (image, bounds);
    return DrawAll (requests, false, [&] (const AttributeIconSize& size, int) {
        // Without bounds there is nothing to scale from, so each slot ends up without an image.
        if (!hasBounds)
            return GS::UniString ();
        return GeneratePattern (size, materials, fills, pens, bounds, image);
    });
}

// Fits the profile into the icon, then fills and outlines each hatch in record order, so a later
// hatch covers an earlier one where they overlap. No text is returned when none of the hatches
// produced a line or arc.
GS::UniString AttributeIconUtils::GeneratePattern (const AttributeIconSize& size,
                                                   const BuildingMaterialTable& materials, const FillTable& fills,
                                                   const PenTable& pens, const API_Box& bounds,
                                                   const ProfileVectorImage& image)
{
    if (!Drawable (size))
        return GS::UniString ();
    const double boxWidth = bounds.xMax - bounds.xMin;
    const double boxHeight = bounds.yMax - bounds.yMin;
    if (!AllFinite ({bounds.xMin, bounds.yMin, boxWidth, boxHeight}) || boxWidth <= 0.0 || boxHeight <= 0.0)
        return GS::UniString ();
    const double w = size.width;
    const double h = size.height;
    // One pixel is taken off each side so that the edges of the box fall on the first and last
    // rows and columns.
    const double sv = (h - 1.0) / boxHeight;
    const double sh = (w - 1.0) / boxWidth;
    double scale = 0.0;
    double xOffset = 0.0;
    double yOffset = 0.0;
    // The smaller scale wins, so the whole box fits with its proportions kept, and the other
    // direction is centred by an offset in profile units. A box 0.5 wide and 0.25 high from the
    // origin, at 32 x 32, gives sh = 62 and sv = 124: scale is 62 and yOffset is (31 / 62 - 0.25)
    // * 0.5 = 0.125.
    if (sv > sh) {
        scale = sh;
        xOffset = -bounds.xMin;
        yOffset = ((h - 1.0) / sh - boxHeight) * 0.5 - bounds.yMin;
    } else {
        scale = sv;
        yOffset = -bounds.yMin;
        xOffset = ((w - 1.0) / sv - boxWidth) * 0.5 - bounds.xMin;
    }
    // A single row or column leaves no room to scale into.
    if (!AllFinite ({scale, xOffset, yOffset}) || scale <= 0.0)
        return GS::UniString ();

    // Each outline is drawn twice: filled, then stroked.
    double points = 0.0;
    for (UInt32 i = 0; i < image.GetRecordCount (); ++i)
        if (image.GetRecord (i).type == SyHatch)
            points += 2.0 * image.GetRecord (i).hatch.coords.GetSize ();
    // Asked before the canvas is made, so a profile with too many points costs no pixel memory.
    if (!Affordable (points))
        return GS::UniString ();

    IconCanvas canvas (size.width, size.height);
    int32_t drawn = 0;
    for (UInt32 i = 0; i < image.GetRecordCount (); ++i) {
        const ProfileVectorImage::Record& record = image.GetRecord (i);
        if (record.type != SyHatch)
            continue;
        const HatchObject& hatch = record.hatch;
        const auto material = materials.find (IndexKey (hatch.buildMatIdx));
        // The material or its fill could not be read while the tables were filled. Only this hatch
        // is left out; the rest of the profile is still drawn.
        if (material == materials.end ())
            continue;
        const auto fill = fills.find (IndexKey (material->second.cutFill));
        if (fill == fills.end ())
            continue;
        const auto fore = pens.find (material->second.cutFillPen);
        const auto back = pens.find (material->second.cutFillBackgroundPen);
        // A missing pen does not drop the hatch: it is drawn in black on white instead.
        const GfxColor foreground = fore != pens.end () ? PenColor (fore->second) : OpaqueBlack;
        const GfxColor background = back != pens.end () ? PenColor (back->second) : OpaqueWhite;
        canvas.SetBitPattern (fill->second.pattern, foreground, background);
        // Only this pass is counted, since the second one follows the same outline again.
        drawn += DrawPolygon (canvas, hatch.coords, hatch.arcs, hatch.contourEnds, xOffset, yOffset, scale, h - 1.0);
        canvas.FillPath ();
        const auto contour = pens.find (hatch.contPen);
        // An outline pen that could not be read is replaced by the foreground colour of the
        // hatch's own fill.
        canvas.SetColor (contour != pens.end () ? PenColor (contour->second) : foreground);
        // The outline through the centres of the pixels its corners name.
        DrawPolygon (canvas, hatch.coords, hatch.arcs, hatch.contourEnds, xOffset + 0.5 / scale, yOffset, scale,
                     h - 0.5);
        canvas.StrokePath ();
    }
    if (drawn == 0)
        return GS::UniString ();
    return Encode (canvas);
}

// Adds the contours to the canvas path and returns how many lines and arcs it added, moves not
// counted; filling or stroking is left to the caller. Vertices count from 1 and coords[0] is not
// read. A closed square of 5 vertices without arcs returns 4.
int32_t AttributeIconUtils::DrawPolygon (IconCanvas& context, const GS::Array<API_Coord>& coords,
                                        const GS::Array<API_PolyArc>& arcs, const GS::Array<Int32>& contourEnds,
                                        double xOffset, double yOffset, double scale, double bottom)
{
    if (coords.GetSize () < 2)
        return 0;
    const Int32 last = static_cast<Int32> (coords.GetSize ()) - 1;
    // Per vertex: the arc starting there (-1 for none) and whether a contour ends there.
    std::vector<Int32> arcAt (last + 2, -1);
    for (GS::UIndex k = 0; k < arcs.GetSize (); ++k) {
        const API_PolyArc& arc = arcs[k];
        // Indexes outside 1 to last are dropped, which keeps the accesses to arcAt within its
        // size. When two arcs name the same start, the first one counts.
        if (arc.begIndex >= 1 && arc.begIndex <= last && arcAt[arc.begIndex] < 0)
            arcAt[arc.begIndex] = static_cast<Int32> (k);
    }
    std::vector<bool> endsContour (last + 2, false);
    for (GS::UIndex k = 0; k < contourEnds.GetSize (); ++k)
        if (contourEnds[k] >= 1 && contourEnds[k] <= last)
            endsContour[contourEnds[k]] = true;

    const auto mapX = [&] (double x) { return (x + xOffset) * scale; };
    // Image rows run downwards, so the scaled y is taken away from bottom. With yOffset 0.125,
    // scale 62 and bottom 31, y = 0 lands at 23.25 and y = 0.25 at 7.75.
    const auto mapY = [&] (double y) { return bottom - (y + yOffset) * scale; };
    int32_t count = 0;
    // True when the next vertex opens a contour and needs a MoveTo instead of a line from the one
    // before. With contour ends at 5 and 10, that holds for vertices 1 and 6.
    bool contourStart = true;
    for (Int32 i = 1; i <= last; ++i) {
        const API_Coord& vertex = coords[i];
        if (arcAt[i] >= 0) {
            const API_PolyArc& arc = arcs[arcAt[i]];
            if (contourStart)
                context.MoveTo (mapX (vertex.x), mapY (vertex.y));
            API_Coord centre = {0.0, 0.0};
            // The order matters: endIndex is checked before it is used to read coords. When
            // ArcGetOrigo finds no centre, the arc is drawn as its chord as well.
            const bool round = std::fabs (arc.arcAngle) > FlatArcAngle && arc.endIndex >= 1 && arc.endIndex <= last &&
                               geo::ArcGetOrigo (&vertex, &coords[arc.endIndex], arc.arcAngle, &centre);
            if (round) {
                const double radius = std::hypot (vertex.x - centre.x, vertex.y - centre.y);
                const API_Coord origin = {0.0, 0.0};
                // y is negated to get the direction as seen in the image, and the sweep changes
                // sign for the same reason. A vertex at (1, 0) about the centre (0, 0) with a
                // quarter turn starts at angle 0 and sweeps by -pi/2, which ends above the centre.
                const API_Coord direction = {vertex.x - centre.x, -(vertex.y - centre.y)};
                double start = geo::ComputeFiPtr (&origin, &direction, false);
                geo::NormalizeRad0To2PI (start);
                context.Arc (mapX (centre.x), mapY (centre.y), radius * scale, start, -arc.arcAngle);
                ++count;
            } else {
                // A flat arc is its chord: lines to both its ends, so the outline stays closed.
                if (!contourStart) {
                    context.LineTo (mapX (vertex.x), mapY (vertex.y));
                    ++count;
                }
                if (i + 1 <= last) {
                    context.LineTo (mapX (coords[i + 1].x), mapY (coords[i + 1].y));
                    ++count;
                }
            }
            // Vertex i + 1 is taken as the end of this arc and is already on the path, so it is
            // skipped unless another arc starts there. Whether it ends the contour has to be noted
            // before the skip, or the next contour would be joined to this one.
            contourStart = i + 1 <= last && endsContour[i + 1];
            if (i + 1 <= last && arcAt[i + 1] < 0)
                ++i;
        } else {
            if (contourStart) {
                context.MoveTo (mapX (vertex.x), mapY (vertex.y));
            } else {
                context.LineTo (mapX (vertex.x), mapY (vertex.y));
                ++count;
            }
            contourStart = endsContour[i];
        }
    }
    return count;
}

// ---------------------------------------------------------------- line types

IconRequests AttributeIconUtils::GenerateLine (const IconRequests& requests, const Linetype& linetype)
{
    return DrawAll (requests, false, [&] (const AttributeIconSize& size, int) { return GenerateLine (size, linetype); });
}

// Type 0 is a solid line, type 1 is made of dashes and type 2 of symbol items; any other number
// leaves drawn false and gives no image.
GS::UniString AttributeIconUtils::GenerateLine (const AttributeIconSize& size, const Linetype& linetype)
{
    if (!Drawable (size))
        return GS::UniString ();
    IconCanvas canvas (size.width, size.height);
    canvas.SetAntialias (true);
    canvas.SetColor (OpaqueBlack);
    const double w = size.width;
    const double h = size.height;
    // The middle row, or the upper of the two when the height is even: a height of 16 gives 7 and
    // one of 17 gives 8.
    const double yc = std::ceil (h * 0.5) - 1.0;
    const bool periodValid = std::isfinite (linetype.period) && linetype.period > 0.0;
    bool drawn = false;

    switch (linetype.type) {
        case 0:
            SolidLine (canvas, yc);
            drawn = true;
            break;
        case 1: {
            const double repeat = linetype.period * LineUnitPixels;
            std::vector<double> dashes;
            // Without a usable period or without dash items the list stays empty, and the line
            // below is drawn solid.
            if (periodValid && std::isfinite (repeat)) {
                for (GS::UIndex i = 0; i < linetype.dashItems.GetSize (); ++i) {
                    // A dash is at least one pixel long so that a very short one still shows: 0.2
                    // units come to 0.5 pixels and are drawn as 1. A gap may be 0.
                    dashes.push_back (std::max (DashLength (linetype.dashItems[i].dash) * LineUnitPixels, 1.0));
                    dashes.push_back (DashLength (linetype.dashItems[i].gap) * LineUnitPixels);
                }
            }
            if (!dashes.empty ()) {
                // The repetitions are centred on the icon.
                const double n = std::ceil (w / repeat);
                canvas.SetDash (dashes.data (), static_cast<int> (dashes.size ()), -0.5 * (n * repeat - w));
            }
            SolidLine (canvas, yc);
            canvas.ClearDash ();
            drawn = true;
            break;
        }
        case 2: {
            if (linetype.lineItems.IsEmpty ())
                break;
            const double f = linetype.scaleDependent ? linetype.defineScale * 1.2 : LineUnitPixels;
            // r below 1 means the symbol is too tall and has to shrink. On 16 rows with f = 2.5, a
            // height of 4 needs 10 pixels and keeps s = 2.5; a height of 12 needs 30, so r is 0.5
            // and s = 1.25 makes it 15 pixels tall. A height of 0 shrinks nothing.
            const double r = (h - 1.0) / (linetype.height * f);
            const double s = r < 1.0 ? f * r : f;
            const double step = linetype.period * s;
            // Repetitions less than a pixel apart could not be told from each other and would
            // multiply the work, so a solid line stands in. The test also keeps the division below
            // away from 0 and NaN.
            if (!periodValid || !std::isfinite (step) || step < 1.0) {
                SolidLine (canvas, yc);
                drawn = true;
                break;
            }
            // Rounded up so that the last repetition reaches the right edge: 32 pixels with a step
            // of 10 take 4. A refusal by the budget leaves drawn false, and the result is no
            // image.
            const double n = std::ceil (w / step);
            if (!Affordable (n * linetype.lineItems.GetSize ()))
                break;
            for (double k = 0.0; k < n; k += 1.0) {
                const double x0 = k * step;
                // The call has to stand to the left of ||. The other way round, the first item
                // that draws something would keep all later ones from being drawn.
                for (GS::UIndex i = 0; i < linetype.lineItems.GetSize (); ++i)
                    drawn = DrawLineItem (canvas, linetype.lineItems[i], x0, yc, s, linetype.height) || drawn;
            }
            // Items of no length, or beyond the image, leave it transparent: no image either.
            drawn = drawn && canvas.HasInk ();
            break;
        }
        default:
            break;
    }
    if (!drawn)
        return GS::UniString ();
    return Encode (canvas);
}

// ---------------------------------------------------------------- colours, encoding, files

GfxColor AttributeIconUtils::ToGfxColor (const API_RGBColor& colour)
{
    // Truncates instead of rounding, so 0.5 becomes 127. Values outside 0 to 1 are clamped, and
    // NaN or infinity counts as 0.
    const auto channel = [] (double value) -> GfxColor {
        if (!std::isfinite (value))
            return 0;
        const double scaled = std::trunc (value * 255.0);
        return static_cast<GfxColor> (std::max (0.0, std::min (255.0, scaled)));
    };
    // Red sits in the lowest byte and the highest byte makes the colour opaque: red 1.0, green 0.5
    // and blue 0.0 give 0xFF007FFF.
    return channel (colour.f_red) | (channel (colour.f_green) << 8) | (channel (colour.f_blue) << 16) | 0xFF000000u;
}

void AttributeIconUtils::FillRect (IconCanvas& context, const IconRect& rect, GfxColor colour)
{
    context.SetColor (colour);
    context.FillRect (rect.x1, rect.y1, rect.x2, rect.y2);
}

GS::UniString AttributeIconUtils::PngHandleToBase64 (GSConstHandle png)
{
    // A handle is a pointer to a pointer, so both levels are tested before the size is asked for.
    // The bytes are not checked to be a PNG; they are encoded under the PNG prefix as they are.
    if (png == nullptr || *png == nullptr)
        return GS::UniString ();
    const Int32 length = BMGetHandleSize (png);
    if (length <= 0)
        return GS::UniString ();
    return DataUrl (reinterpret_cast<const unsigned char*> (*png), static_cast<size_t> (length));
}

GSErrCode AttributeIconUtils::SaveGxImage (GSConstHandle png, const IO::Location& folder,
                                           const GS::UniString& fileName)
{
    GSErrCode error = NoError;
    // A copy, because the file name is appended to it in place and folder must stay as the caller
    // passed it.
    IO::Location location = folder;
    // A null handle counts as length 0, so it takes the same error path as an empty one.
    const Int32 length = png != nullptr && *png != nullptr ? BMGetHandleSize (png) : 0;
    if (length <= 0) {
        error = APIERR_BADPARS;
    } else {
        error = location.AppendToLocal (IO::Name (fileName));
        if (error == NoError) {
            GS::Array<unsigned char> bytes;
            bytes.SetSize (static_cast<GS::USize> (length));
            // The length is above 0 in this branch, so bytes[0] exists.
            std::copy (*png, *png + length, reinterpret_cast<char*> (&bytes[0]));
            error = FileWrite (location, bytes);
        }
    }
    // A bad handle, a refused name and a failed write all meet here, so each gives one message
    // with the file name in it. The caller still receives the code.
    if (error != NoError) {
        GS::UniString text;
        RSGetIndString (&text, IconRequestStrListId, ImageWriteFailedItem, ACAPI_GetOwnResModule ());
        text.ReplaceAll ("%s", fileName);
        WriteReport_utf8_Alert (text);
    }
    return error;
}

} // namespace Attribute
} // namespace vemrox
