// Every 8-bit text of the add-on is UTF-8: resource texts, messages, JSON, files and
// page messages. These are the only conversions between such texts and host strings,
// and the only way to put such a text into a fixed-size buffer.
#pragma once

#include <cstddef>
#include <string>

#include "GSRoot.hpp"

namespace vemrox {

// The host string of a UTF-8 text; null gives the empty string. The text ends at its
// first zero byte; an ill-formed sequence reads as U+FFFD.
GS::UniString FromUTF8 (const char* text);
GS::UniString FromUTF8 (const std::string& text);

// The UTF-8 bytes of a host string.
std::string ToUTF8 (const GS::UniString& text);

// How many of the first `length` bytes of a UTF-8 text fit into `limit` bytes without
// splitting a character: `length` when it fits, else `limit` moved back to the start of
// the character it would split.
size_t UTF8FittingLength (const char* text, size_t length, size_t limit);

// Copies a UTF-8 text into a buffer of `size` bytes: at most size - 1 bytes, cut between
// two characters, always followed by a zero byte (nothing happens when size is 0).
// Null copies as the empty text. Answers the number of bytes copied.
size_t CopyUTF8 (char* buffer, size_t size, const char* text);
size_t CopyUTF8 (char* buffer, size_t size, const std::string& text);

} // namespace vemrox
