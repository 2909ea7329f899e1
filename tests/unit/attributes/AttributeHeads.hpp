// Host attribute headers and definition blocks for the attribute tests.
#pragma once

#include <cstring>
#include <vector>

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

// A host block holding the items, as a definition hands them out.
template <typename T>
T** MakeHandle (const std::vector<T>& items)
{
    GSHandle h = BMhAllClear (static_cast<Int32> (items.size () * sizeof (T)));
    if (!items.empty ())
        std::memcpy (*h, items.data (), items.size () * sizeof (T));
    return reinterpret_cast<T**> (h);
}

template <typename T>
void KillHandle (T** h)
{
    GSHandle handle = reinterpret_cast<GSHandle> (h);
    BMhKill (&handle);
}

} // namespace attributetest
