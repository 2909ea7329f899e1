// Host blocks of typed entries: how many a block holds, and freeing one.
#pragma once

#include "GSRoot.hpp"

namespace host {

// A cleared block of count entries of type T; null when memory runs out.
template <typename T>
T** AllocHandle (size_t count)
{
    return reinterpret_cast<T**> (BMAllocateHandle (static_cast<Int32> (count * sizeof (T)), ALLOCATE_CLEAR, 0));
}

// Entries of type T the block holds; a null block holds none.
template <typename T>
Int32 HandleCount (T** handle)
{
    if (handle == nullptr)
        return 0;
    return BMGetHandleSize (reinterpret_cast<GSConstHandle> (handle)) / static_cast<Int32> (sizeof (T));
}

// Frees the block and clears the pointer.
template <typename T>
void KillHandle (T**& handle)
{
    if (handle != nullptr) {
        GSHandle h = reinterpret_cast<GSHandle> (handle);
        BMKillHandle (&h);
    }
    handle = nullptr;
}

} // namespace host
