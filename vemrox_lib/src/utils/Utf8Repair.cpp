/*
 * Checks, decodes, encodes and repairs UTF-8. Decode alone holds the rules of what is well formed;
 * IsValid and Repaired walk a text by the lengths it returns, so both agree on every byte.
 * Repaired copies good characters unchanged and uses Append to write the replacement.
 */
#include "utils/Utf8Repair.hpp"

namespace vemrox {
namespace utf8 {

namespace {

bool Continuation (unsigned char c, unsigned char low = 0x80, unsigned char high = 0xBF)
{
    return c >= low && c <= high;
}

} // namespace

// The lead byte gives the length and top bits, and each further byte adds six bits: E2 82 AC goes
// 2, 0x82, 0x20AC. After a return of 0, codePoint has no meaning.
size_t Decode (const char* text, size_t length, uint32_t& codePoint, size_t& badLength)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*> (text);
    const unsigned char lead = s[0];
    badLength = 1;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    size_t need = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        codePoint = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0; // overlong below
        else if (lead == 0xED)
            high = 0x9F; // surrogates above
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        codePoint = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F; // above U+10FFFF
    } else {
        return 0;
    }
    for (size_t i = 1; i <= need; ++i) {
        // The length test comes first, so a cut-off character is not read past its end. Only the
        // second byte has the narrowed range.
        const bool ok = i < length && (i == 1 ? Continuation (s[i], low, high) : Continuation (s[i]));
        if (!ok) {
            // The failing byte is not counted: E2 82 41 gives 2, and 41 is then read as a
            // character of its own.
            badLength = i;
            return 0;
        }
        codePoint = (codePoint << 6) | (s[i] & 0x3F);
    }
    return need + 1;
}

bool IsValid (const char* text, size_t length)
{
    size_t i = 0;
    while (i < length) {
        if (static_cast<unsigned char> (text[i]) < 0x80) {
            ++i;
            continue;
        }
        uint32_t codePoint = 0;
        size_t bad = 0;
        const size_t n = Decode (text + i, length - i, codePoint, bad);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

// The caller must pass a valid code point, as nothing is tested here. U+FFFD takes the three-byte
// branch and becomes EF BF BD.
void Append (std::string& target, uint32_t codePoint)
{
    if (codePoint < 0x80) {
        target += static_cast<char> (codePoint);
    } else if (codePoint < 0x800) {
        target += static_cast<char> (0xC0 | (codePoint >> 6));
        target += static_cast<char> (0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        target += static_cast<char> (0xE0 | (codePoint >> 12));
        target += static_cast<char> (0x80 | ((codePoint >> 6) & 0x3F));
        target += static_cast<char> (0x80 | (codePoint & 0x3F));
    } else {
        target += static_cast<char> (0xF0 | (codePoint >> 18));
        target += static_cast<char> (0x80 | ((codePoint >> 12) & 0x3F));
        target += static_cast<char> (0x80 | ((codePoint >> 6) & 0x3F));
        target += static_cast<char> (0x80 | (codePoint & 0x3F));
    }
}

std::string Repaired (const char* text, size_t length)
{
    std::string result;
    // Only a starting size: one bad byte grows to three.
    result.reserve (length);
    size_t i = 0;
    while (i < length) {
        uint32_t codePoint = 0;
        size_t bad = 0;
        const size_t n = Decode (text + i, length - i, codePoint, bad);
        if (n == 0) {
            Append (result, Replacement);
            // bad is at least 1, so the loop always moves on.
            i += bad;
        } else {
            result.append (text + i, n);
            i += n;
        }
    }
    return result;
}

} // namespace utf8
} // namespace vemrox
