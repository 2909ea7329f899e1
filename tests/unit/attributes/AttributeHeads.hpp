// Host attribute headers for the attribute tests.
#pragma once

#include <cstring>

#include "ACAPinc.h"

namespace attributetest {

inline API_Attr_Head MakeHead (API_AttrTypeID type, Int32 index, const char* name, UInt32 flags = 0,
                               const API_Guid& guid = APINULLGuid, UInt64 modiTime = 0)
{
    API_Attr_Head head;
    std::memset (static_cast<void*> (&head), 0, sizeof (head));
    head.typeID = type;
    head.index = API_AttributeIndex (index);
    head.flags = flags;
    std::strncpy (head.name, name, API_AttrNameLen - 1);
    head.guid = guid;
    head.modiTime = modiTime;
    return head;
}

} // namespace attributetest
