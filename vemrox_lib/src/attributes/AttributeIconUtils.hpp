// Drawing the small preview images of attributes (fills, composites, profiles, line
// types) and handing each back as a PNG data URL. Each request asks for three images
// (button, list, tooltip); a size that cannot be drawn, or a drawing that produced
// nothing, gives the empty text.
#pragma once

#include <map>

#include "attributes/AttributeRecords.hpp"

namespace vemrox {
namespace Attribute {

class IconCanvas;    // the drawing surface (IconCanvas.hpp)

// A rectangle in pixel corners: left x1, top y1, right x2, bottom y2.
struct IconRect {
    int16_t x1 = 0;
    int16_t y1 = 0;
    int16_t x2 = 0;
    int16_t y2 = 0;
};

// The tables a profile's icons draw from, read once per profile.
typedef std::map<int32_t, API_BuildingMaterialType> BuildingMaterialTable;
typedef std::map<int32_t, FillDrawerBase>           FillTable;
typedef std::map<int16_t, Pen>                      PenTable;

class AttributeIconUtils {
public:
    static IconRequests  GenerateFillPatterns (const IconRequests& requests, const FillDrawerBase& fill,
                                               GfxColor foreground, GfxColor background, GfxColor frame);
    static GS::UniString GenerateFillPattern (const AttributeIconSize& size, const FillDrawerBase& fill,
                                              GfxColor foreground, GfxColor background, GfxColor frame);
    static void          DrawFillPattern (IconCanvas& context, const IconRect& rect, const FillDrawerBase& fill,
                                          bool drawFrame, GfxColor foreground, GfxColor background, GfxColor frame);
    // APIERR_BADINDEX for a negative or invalid index, the host's code when the fill
    // cannot be read, else 0 after drawing.
    static GSErrCode     DrawFillPattern (IconCanvas& context, const IconRect& rect, const API_AttributeIndex& fillIndex,
                                          bool drawFrame, GfxColor foreground, GfxColor background, GfxColor frame);

    // Composites: button framed, list and tooltip without frame.
    static IconRequests  GeneratePatterns (const IconRequests& requests, const Composite& composite);
    static GS::UniString GeneratePattern (const AttributeIconSize& size, const Composite& composite, bool drawFrame);

    // Profiles.
    static IconRequests  GeneratePatterns (const IconRequests& requests, const ProfileVectorImage& image);
    static GS::UniString GeneratePattern (const AttributeIconSize& size, const BuildingMaterialTable& materials,
                                          const FillTable& fills, const PenTable& pens, const API_Box& bounds,
                                          const ProfileVectorImage& image);

    // Line types.
    static IconRequests  GenerateLine (const IconRequests& requests, const Linetype& linetype);
    static GS::UniString GenerateLine (const AttributeIconSize& size, const Linetype& linetype);

    // Draws a host polygon (coordinates from 1) mapped into the image; the number of
    // segments and arcs drawn.
    static int32_t DrawPolygon (IconCanvas& context, const GS::Array<API_Coord>& coords,
                                const GS::Array<API_PolyArc>& arcs, const GS::Array<Int32>& contourEnds,
                                double xOffset, double yOffset, double scale, double bottom);

    // Each channel times 255, clamped to 0..255 (not finite: 0); alpha 255.
    static GfxColor      ToGfxColor (const API_RGBColor& colour);
    static void          FillRect (IconCanvas& context, const IconRect& rect, GfxColor colour);
    // "data:image/png;base64,..." of the PNG bytes; empty for no bytes.
    static GS::UniString PngHandleToBase64 (GSConstHandle png);
    // Writes PNG bytes into the folder under the name; on failure the report line
    // "Image write failed: %s" with an alert, and the error.
    static GSErrCode     SaveGxImage (GSConstHandle png, const IO::Location& folder, const GS::UniString& fileName);
};

} // namespace Attribute
} // namespace vemrox
