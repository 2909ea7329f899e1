// Checking and repairing UTF-8 texts that come from outside (pages, files) before they
// are written into JSON or a script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vemrox {
namespace utf8 {

constexpr uint32_t Replacement = 0xFFFD;

// Length of the well-formed character at text[0] (1 to 4) with its code point in
// `codePoint`, or 0 when the bytes there are ill-formed; `badLength` then holds how many
// bytes form the ill-formed piece (its longest valid beginning, at least 1), which one
// U+FFFD replaces. `length` is the number of bytes left (at least 1).
size_t Decode (const char* text, size_t length, uint32_t& codePoint, size_t& badLength);

bool IsValid (const char* text, size_t length);
inline bool IsValid (const std::string& text) { return IsValid (text.data (), text.size ()); }

// Appends the code point's UTF-8 bytes.
void Append (std::string& target, uint32_t codePoint);

// The text with every ill-formed piece replaced by one U+FFFD; the byte after it is kept
// (overlong forms, surrogates and values above U+10FFFF are ill-formed).
std::string Repaired (const char* text, size_t length);
inline std::string Repaired (const std::string& text) { return Repaired (text.data (), text.size ()); }

} // namespace utf8
} // namespace vemrox
