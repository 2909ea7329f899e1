// Base64 (RFC 4648, standard alphabet, "=" padding, no line breaks) over plain buffers.
// Results come from malloc and are released with B64_Free.
#pragma once

#include <cstddef>

// The text of len bytes, zero-terminated; an empty text for no bytes; null when memory runs out.
char* B64_Encode (const unsigned char* data, size_t len);

// The bytes of the Base64 text in the first len characters of text (a zero byte ends it
// sooner), followed by one zero byte that is not counted. Missing "=" padding is accepted.
// Null, with *outLen 0, for a malformed text (a character outside the alphabet, blanks
// and line breaks included; a single character left over; "=" before the end; padding
// that does not complete the last group) and when memory runs out.
unsigned char* B64_Decode (const char* text, size_t len, size_t* outLen);

// Whether the first len characters of text are well-formed Base64, as B64_Decode reads
// them; *outLen receives the number of bytes they give (0 when malformed).
bool B64_DecodedSize (const char* text, size_t len, size_t* outLen);

void B64_Free (void* p);
