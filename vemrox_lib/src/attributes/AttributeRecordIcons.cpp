// Which records draw their icons, and with what: a record that cannot be drawn keeps the
// icons it had.
#include "attributes/AttributeIconUtils.hpp"
#include "attributes/AttributeRecords.hpp"

namespace vemrox {
namespace Attribute {

void Linetype::GenerateIcons (const IconRequests& requests)
{
    // False for a line type built without its definition, whose item lists are empty.
    if (hasDefinition)
        icons = AttributeIconUtils::GenerateLine (requests, *this);
}

void Linetype::ClearIcons ()
{
    icons.Clear ();
}

void Filltype::GenerateIcons (const IconRequests& requests)
{
    // Becomes true once a fill has been copied in, so a default pattern is not drawn. The colours
    // are fixed because this record carries no pens.
    if (drawer.valid)
        icons = AttributeIconUtils::GenerateFillPatterns (requests, drawer, OpaqueBlack, OpaqueWhite, OpaqueBlack);
}

void Filltype::ClearIcons ()
{
    icons.Clear ();
}

void FillItem::GenerateIcons (const IconRequests& requests)
{
    if (drawer.valid)
        icons = AttributeIconUtils::GenerateFillPatterns (requests, drawer, OpaqueBlack, OpaqueWhite, OpaqueBlack);
}

void FillItem::ClearIcons ()
{
    icons.Clear ();
}

void FillItemWithColor::GenerateIcons (const IconRequests& requests)
{
    if (!colors.drawer.valid)
        return;
    const GfxColor foreground = AttributeIconUtils::ToGfxColor (colors.foregroundPen.rgb);
    // Only a positive index uses the background pen's colour: index 3 takes that pen's rgb, while
    // 0 or a negative index gives opaque white whatever rgb holds.
    const GfxColor background = colors.backgroundPen.index > 0 ? AttributeIconUtils::ToGfxColor (colors.backgroundPen.rgb)
                                                               : OpaqueWhite;
    icons = AttributeIconUtils::GenerateFillPatterns (requests, colors.drawer, foreground, background, OpaqueBlack);
}

void FillItemWithColor::ClearIcons ()
{
    icons.Clear ();
}

void Material::GenerateIcons (const IconRequests& requests)
{
    // The icons live in the referenced fill, not in Material itself, so the fill's drawer decides
    // whether they are redrawn.
    fill.GenerateIcons (requests);
}

void Material::ClearIcons ()
{
    fill.ClearIcons ();
}

void BuildingMaterial::GenerateIcons (const IconRequests& requests)
{
    // The cut fill draws with its own two pens, so they must be set before this call.
    cutFill.GenerateIcons (requests);
}

void BuildingMaterial::ClearIcons ()
{
    cutFill.ClearIcons ();
}

void Composite::GenerateIcons (const IconRequests& requests)
{
    if (hasDefinition)
        icons = AttributeIconUtils::GeneratePatterns (requests, *this);
}

void Composite::ClearIcons ()
{
    icons.Clear ();
}

void Profile::GenerateIcons (const IconRequests& requests)
{
    // True only when the constructor copied a vector image, which is what gets drawn here.
    if (hasDefinition)
        icons = AttributeIconUtils::GeneratePatterns (requests, image);
}

void Profile::ClearIcons ()
{
    icons.Clear ();
}

} // namespace Attribute
} // namespace vemrox
