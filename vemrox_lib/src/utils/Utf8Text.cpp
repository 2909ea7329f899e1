#include "utils/Utf8Text.hpp"

#include <cstring>

namespace vemrox {

namespace {

bool IsContinuation (char byte)
{
    return (static_cast<unsigned char> (byte) & 0xC0) == 0x80;
}

// The longest UTF-8 character has three continuation bytes.
constexpr size_t MaxContinuations = 3;

} // namespace

GS::UniString FromUTF8 (const char* text)
{
    return text == nullptr ? GS::UniString () : GS::UniString (text, CC_UTF8);
}

GS::UniString FromUTF8 (const std::string& text)
{
    return FromUTF8 (text.c_str ());
}

std::string ToUTF8 (const GS::UniString& text)
{
    return text.ToCStr (CC_UTF8).Get ();
}

size_t UTF8FittingLength (const char* text, size_t length, size_t limit)
{
    if (length <= limit)
        return length;
    size_t cut = limit;
    size_t back = 0;
    while (cut > 0 && back < MaxContinuations && IsContinuation (text[cut])) {
        --cut;
        ++back;
    }
    // A run of stray continuation bytes belongs to no character: any cut in it is as good.
    return IsContinuation (text[cut]) ? limit : cut;
}

size_t CopyUTF8 (char* buffer, size_t size, const char* text)
{
    if (buffer == nullptr || size == 0)
        return 0;
    const size_t length = text == nullptr ? 0 : std::strlen (text);
    const size_t n = length == 0 ? 0 : UTF8FittingLength (text, length, size - 1);
    if (n > 0)
        std::memmove (buffer, text, n);
    buffer[n] = '\0';
    return n;
}

size_t CopyUTF8 (char* buffer, size_t size, const std::string& text)
{
    return CopyUTF8 (buffer, size, text.c_str ());
}

} // namespace vemrox
