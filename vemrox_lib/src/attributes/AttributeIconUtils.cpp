// Placeholder until the drawing lands: every image is left empty.
#include "attributes/AttributeIconUtils.hpp"

namespace vemrox {
namespace Attribute {

namespace {

IconRequests WithoutImages (const IconRequests& requests)
{
    IconRequests copy = requests;
    for (GS::UIndex i = 0; i < copy.GetSize (); ++i) {
        copy[i].button.image = GS::UniString ();
        copy[i].list.image = GS::UniString ();
        copy[i].tooltip.image = GS::UniString ();
    }
    return copy;
}

} // namespace

IconRequests AttributeIconUtils::GenerateFillPatterns (const IconRequests& requests, const FillDrawerBase&, GfxColor, GfxColor, GfxColor)
{
    return WithoutImages (requests);
}

IconRequests AttributeIconUtils::GeneratePatterns (const IconRequests& requests, const Composite&)
{
    return WithoutImages (requests);
}

IconRequests AttributeIconUtils::GeneratePatterns (const IconRequests& requests, const ProfileVectorImage&)
{
    return WithoutImages (requests);
}

IconRequests AttributeIconUtils::GenerateLine (const IconRequests& requests, const Linetype&)
{
    return WithoutImages (requests);
}

GfxColor AttributeIconUtils::ToGfxColor (const API_RGBColor&)
{
    return OpaqueBlack;
}

} // namespace Attribute
} // namespace vemrox
