// GUIDs: generation, text form and comparison.
#include "GSRoot.hpp"

#include <cstdio>
#include <cstring>
#include <random>

namespace GS {

Guid Guid::Generate ()
{
    static std::mt19937_64 generator (std::random_device {} ());
    Guid g;
    UInt64 a = generator (), b = generator ();
    std::memcpy (g.bytes, &a, 8);
    std::memcpy (g.bytes + 8, &b, 8);
    // Marks a random GUID in the standard layout: the high four bits of byte 6 become version 4
    // and the top two bits of byte 8 the variant. 0xFF turns into 0x4F and 0xBF.
    g.bytes[6] = static_cast<UInt8> ((g.bytes[6] & 0x0F) | 0x40);
    g.bytes[8] = static_cast<UInt8> ((g.bytes[8] & 0x3F) | 0x80);
    return g;
}

bool Guid::IsNull () const
{
    for (UInt8 b : bytes)
        if (b != 0)
            return false;
    return true;
}

bool Guid::operator== (const Guid& o) const
{
    return std::memcmp (bytes, o.bytes, 16) == 0;
}

// Text form: 8-4-4-4-12 upper-case hex digits, the byte order of the record.
std::string Guid::ToString () const
{
    // 32 digits, 4 dashes and the terminating zero take 37 bytes.
    char text[40];
    std::snprintf (text, sizeof (text), "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                   bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7],
                   bytes[8], bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

UniString Guid::ToUniString () const
{
    return UniString (ToString ().c_str ());
}

// The lenient reader: it skips dashes wherever they stand and stops at a closing brace or after 32
// digits, ignoring what follows. On failure the GUID is left cleared.
GSErrCode Guid::FromString (const char* text)
{
    Clear ();
    if (text == nullptr)
        return Error;
    if (*text == '{')
        ++text;
    int n = 0;
    for (const char* p = text; *p != '\0' && *p != '}' && n < 32; ++p) {
        if (*p == '-')
            continue;
        int v;
        if (*p >= '0' && *p <= '9') v = *p - '0';
        else if (*p >= 'a' && *p <= 'f') v = *p - 'a' + 10;
        else if (*p >= 'A' && *p <= 'F') v = *p - 'A' + 10;
        else { Clear (); return Error; }
        // Two digits fill one byte, high half first: "4F" gives 0x40, then 0x4F. The OR needs
        // bytes that start at zero, hence the Clear above.
        bytes[n / 2] = static_cast<UInt8> (bytes[n / 2] | (n % 2 == 0 ? v << 4 : v));
        ++n;
    }
    if (n != 32) {
        Clear ();
        return Error;
    }
    return NoError;
}

namespace {

int HexValue (char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// The strict reader: exactly 8-4-4-4-12 digits, with both braces or none, and nothing after them.
GSErrCode Guid::ConvertFromString (const char* text)
{
    Clear ();
    if (text == nullptr)
        return Error;
    const bool braced = text[0] == '{';
    const char* p = braced ? text + 1 : text;
    // Digits are collected here and copied only at the end, so a text that fails halfway leaves
    // the GUID cleared, not half filled.
    UInt8 read[16] = {};
    int digit = 0;
    // The terminating zero fails both tests below, so nothing is read past it.
    for (int i = 0; i < 36; ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (p[i] != '-')
                return Error;
            continue;
        }
        const int v = HexValue (p[i]);
        if (v < 0)
            return Error;
        read[digit / 2] = static_cast<UInt8> (read[digit / 2] | (digit % 2 == 0 ? v << 4 : v));
        ++digit;
    }
    // All 36 characters were checked, so this position is at most the terminating zero.
    const char* end = p + 36;
    if (braced && *end++ != '}')
        return Error;
    if (*end != '\0')
        return Error;
    std::memcpy (bytes, read, sizeof (bytes));
    return NoError;
}

} // namespace GS
