// The plainest reads of the host's attribute catalogue. Each returns the host's error
// code unchanged and reports nothing.
#pragma once

#include "ACAPinc.h"

namespace vemrox {
namespace Attribute {

// Reads the record by the type and the index or GUID the caller set in it.
GSErrCode GetAttribute (API_Attribute* attribute);
// Clears every byte of the record, sets type and index, then reads it.
GSErrCode GetAttribute (API_Attribute& attribute, const API_AttrTypeID& typeId, const API_AttributeIndex& index);
// Every record of the type, in the host's order; the list is emptied first.
GSErrCode GetAttributes (API_AttrTypeID typeId, GS::Array<API_Attribute>& attributes);
GSErrCode GetNumberOfPens (UInt32& count);

} // namespace Attribute
} // namespace vemrox
