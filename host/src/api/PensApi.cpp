// Single pens by index, read from the project's pen attributes.
#include "api/HostImpl.hpp"

#include <cstring>

namespace HostImpl {

GSErrCode ACAPI_Attribute_GetPen (API_Pen* pen)
{
    if (pen == nullptr)
        return APIERR_BADPARS;
    API_Attribute attribute {};
    std::memset (static_cast<void*> (&attribute), 0, sizeof (attribute));
    attribute.header.typeID = API_PenID;
    attribute.header.index = API_AttributeIndex (pen->index);
    const GSErrCode err = HostImpl::ACAPI_Attribute_Get (&attribute);
    if (err != NoError)
        return err;
    pen->modiTime = attribute.header.modiTime;
    pen->rgb = attribute.pen.rgb;
    pen->width = attribute.pen.width;
    // The pen's name is its description, cut to the record's field on a character
    // boundary so that the text stays valid UTF-8.
    std::memset (pen->description, 0, sizeof (pen->description));
    size_t length = strnlen (attribute.header.name, sizeof (pen->description) - 1);
    if (length == sizeof (pen->description) - 1)
        while (length > 0 && (static_cast<unsigned char> (attribute.header.name[length]) & 0xC0) == 0x80)
            --length;
    std::memcpy (pen->description, attribute.header.name, length);
    return NoError;
}

} // namespace HostImpl
