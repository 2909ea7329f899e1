// Fixed-size copies of 8-bit texts that never split a UTF-8 character.
#include "GSRoot.hpp"

#include <cstring>

namespace {

bool IsContinuation (unsigned char c) { return (c & 0xC0) == 0x80; }

size_t SequenceLength (unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 0;
    if (lead >= 0xC2) return 2;
    return 0;
}

// Where a copy of at most `limit` bytes of a text longer than that ends: before the
// character that the byte at `limit` continues. A stray continuation byte is no
// character, so the cut stays where it is.
size_t BoundaryBefore (const char* text, size_t limit)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*> (text);
    if (!IsContinuation (bytes[limit]))
        return limit;
    for (size_t back = 1; back <= 3 && back <= limit; ++back) {
        const unsigned char c = bytes[limit - back];
        if (IsContinuation (c))
            continue;
        const size_t length = SequenceLength (c);
        return length > back ? limit - back : limit;
    }
    return limit;
}

} // namespace

void CHTruncate (const char* source, char* dest, Int32 destSize)
{
    if (dest == nullptr || destSize <= 0)
        return;
    if (source == nullptr) {
        dest[0] = '\0';
        return;
    }
    const size_t limit = static_cast<size_t> (destSize) - 1;
    size_t length = strnlen (source, limit + 1);
    if (length > limit)
        length = BoundaryBefore (source, limit);
    std::memmove (dest, source, length);
    dest[length] = '\0';
}
