/*
 * Passes attribute reads to the host; the overload with a type and index prepares the record
 * itself, the pointer overload leaves that to the caller.
 */
#include "attributes/AttributeReads.hpp"

#include <cstring>

namespace vemrox {
namespace Attribute {

GSErrCode GetAttribute (API_Attribute* attribute)
{
    return ACAPI_Attribute_Get (attribute);
}

GSErrCode GetAttribute (API_Attribute& attribute, const API_AttrTypeID& typeId, const API_AttributeIndex& index)
{
    // Pointers inside the record become null here, so the host is not handed stale ones.
    std::memset (static_cast<void*> (&attribute), 0, sizeof (attribute));
    attribute.header.typeID = typeId;
    attribute.header.index = index;
    return ACAPI_Attribute_Get (&attribute);
}

GSErrCode GetAttributes (API_AttrTypeID typeId, GS::Array<API_Attribute>& attributes)
{
    attributes.Clear ();
    return ACAPI_Attribute_GetAttributesByType (typeId, attributes);
}

GSErrCode GetNumberOfPens (UInt32& count)
{
    return ACAPI_Attribute_GetPenNum (count);
}

} // namespace Attribute
} // namespace vemrox
