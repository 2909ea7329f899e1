/*
 * Converts bytes to padded Base64 text and back, with a strict check of the text. DataLength
 * examines the whole text and counts its data characters; B64_DecodedSize and B64_Decode both
 * build on that count, so the decoding loop can look characters up without testing them again.
 * Encoder and decoder return a malloc buffer ending in a zero byte, which the caller owns and
 * hands to B64_Free.
 */
#include "crypt/Base64Codec.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr uint8_t NotInAlphabet = 0xFF;

struct DecodeTable {
    uint8_t value[256];
    DecodeTable ()
    {
        std::memset (value, NotInAlphabet, sizeof (value));
        // Indexed as unsigned char, so bytes above 127 cannot become negative indexes.
        for (uint8_t i = 0; i < 64; ++i)
            value[static_cast<unsigned char> (alphabet[i])] = i;
    }
};

const DecodeTable decodeTable;

// The characters that carry data (before any padding), or false when the text is malformed.
bool DataLength (const char* text, size_t len, size_t* dataLength)
{
    *dataLength = 0;
    if (text == nullptr)
        return len == 0;
    // The text ends at len or at an earlier zero byte, whichever comes first.
    const size_t end = strnlen (text, len);
    size_t data = 0;
    while (data < end && decodeTable.value[static_cast<unsigned char> (text[data])] != NotInAlphabet)
        ++data;
    size_t padding = 0;
    while (data + padding < end && text[data + padding] == '=')
        ++padding;
    if (data + padding != end)
        return false;             // a character outside the alphabet, or "=" before the end
    if (data % 4 == 1)
        return false;             // one character cannot make a byte
    // Padding may be missing, but if present it must fill the group: "QQ" and "QQ==" pass, "QQ="
    // does not.
    if (padding != 0 && (data % 4 == 0 || data % 4 + padding != 4))
        return false;             // padding that does not complete the last group
    *dataLength = data;
    return true;
}

size_t BytesOf (size_t dataLength)
{
    // A last group of 2 or 3 characters yields 1 or 2 bytes: 7 characters give 3 + 2 = 5.
    return dataLength / 4 * 3 + (dataLength % 4 == 0 ? 0 : dataLength % 4 - 1);
}

} // namespace

char* B64_Encode (const unsigned char* data, size_t len)
{
    if (data == nullptr && len != 0)
        return nullptr;
    const size_t groups = len / 3 + (len % 3 != 0 ? 1 : 0);
    // Keeps groups * 4 + 1 from wrapping round to a buffer that is too small.
    if (groups > (SIZE_MAX - 1) / 4)
        return nullptr;
    char* out = static_cast<char*> (std::malloc (groups * 4 + 1));
    if (out == nullptr)
        return nullptr;
    char* o = out;
    size_t i = 0;
    for (; i + 3 <= len; i += 3) {
        const uint32_t v = (uint32_t (data[i]) << 16) | (uint32_t (data[i + 1]) << 8) | data[i + 2];
        *o++ = alphabet[v >> 18];
        *o++ = alphabet[(v >> 12) & 63];
        *o++ = alphabet[(v >> 6) & 63];
        *o++ = alphabet[v & 63];
    }
    // One or two bytes remain, with the missing bits taken as zero: the single byte 0x41 becomes
    // "QQ==".
    if (i < len) {
        const bool two = len - i == 2;
        const uint32_t v = (uint32_t (data[i]) << 16) | (two ? uint32_t (data[i + 1]) << 8 : 0);
        *o++ = alphabet[v >> 18];
        *o++ = alphabet[(v >> 12) & 63];
        *o++ = two ? alphabet[(v >> 6) & 63] : '=';
        *o++ = '=';
    }
    *o = '\0';
    return out;
}

bool B64_DecodedSize (const char* text, size_t len, size_t* outLen)
{
    size_t data = 0;
    const bool ok = DataLength (text, len, &data);
    if (outLen != nullptr)
        *outLen = ok ? BytesOf (data) : 0;
    return ok;
}

unsigned char* B64_Decode (const char* text, size_t len, size_t* outLen)
{
    if (outLen != nullptr)
        *outLen = 0;
    size_t data = 0;
    if (!DataLength (text, len, &data))
        return nullptr;
    const size_t size = BytesOf (data);
    // The extra byte holds the terminator and also gives empty text a buffer, so null means
    // malformed text or no memory.
    unsigned char* out = static_cast<unsigned char*> (std::malloc (size + 1));
    if (out == nullptr)
        return nullptr;
    const uint8_t* value = decodeTable.value;
    const unsigned char* in = reinterpret_cast<const unsigned char*> (text);
    unsigned char* o = out;
    size_t i = 0;
    for (; i + 4 <= data; i += 4) {
        const uint32_t v = (uint32_t (value[in[i]]) << 18) | (uint32_t (value[in[i + 1]]) << 12) |
                           (uint32_t (value[in[i + 2]]) << 6) | value[in[i + 3]];
        *o++ = static_cast<unsigned char> (v >> 16);
        *o++ = static_cast<unsigned char> (v >> 8);
        *o++ = static_cast<unsigned char> (v);
    }
    const size_t rest = data - i;
    // The rest is 0, 2 or 3, as DataLength refuses a single left-over character.
    if (rest >= 2) {
        uint32_t v = (uint32_t (value[in[i]]) << 18) | (uint32_t (value[in[i + 1]]) << 12);
        if (rest == 3)
            v |= uint32_t (value[in[i + 2]]) << 6;
        *o++ = static_cast<unsigned char> (v >> 16);
        if (rest == 3)
            *o++ = static_cast<unsigned char> (v >> 8);
    }
    *o = '\0';
    if (outLen != nullptr)
        *outLen = size;
    return out;
}

void B64_Free (void* p)
{
    std::free (p);
}
