// Names of the host's error codes for reports, and small report and attribute operations.
#pragma once

#include "ACAPinc.h"

namespace vemrox {

// The name of the host's constant for a code ("NoError" for 0, "???" for a code the
// host does not publish). A static text: never null, never to be freed.
const char* ErrToString (int code);

// The host's localised name of an element type (variation 0); empty when the host has none.
GS::UniString ElemID_To_Name (API_ElemTypeID typeID);

// The text in the report window, with an alert.
GSErrCode WriteReport_utf8_Alert (const GS::UniString& text);

GSErrCode Attribute_Delete (const API_Attr_Head& attrHead);

// Deletes the attributes of the head's type whose indices fill the host memory block
// `indices` (4 bytes each; the block's size gives the count).
GSErrCode Attribute_DeleteMore (const API_Attr_Head& attrHead, API_AttributeIndex* indices);

} // namespace vemrox
