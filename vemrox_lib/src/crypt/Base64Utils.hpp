// Base64 of bytes and of texts for the add-on, in the standard and the URL-safe form.
#pragma once

#include <cstddef>

#include "GSRoot.hpp"

namespace vemrox {

// An encoding that runs out of memory gives an empty text; a decoding an empty array.
// The decoders throw std::invalid_argument for a malformed text: "Illegal base64 string!",
// or "Illegal base64url string!" for a URL-safe text whose length is 1 modulo 4.
GS::UniString Base64Encode (const unsigned char* data, size_t len);
GS::Array<unsigned char> Base64Decode (const GS::UniString& text);

// "-" and "_" in place of "+" and "/", no "=" padding.
GS::UniString Base64UrlEncode (const unsigned char* data, size_t len);
GS::Array<unsigned char> Base64UrlDecode (const GS::UniString& text);

// Texts travel as their UTF-8 bytes.
GS::UniString UniBase64Encode (const GS::UniString& text);
GS::UniString UniBase64Decode (const GS::UniString& text);
GS::UniString UniBase64UrlEncode (const GS::UniString& text);
GS::UniString UniBase64UrlDecode (const GS::UniString& text);

} // namespace vemrox
