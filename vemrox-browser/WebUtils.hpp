// Making texts fit to stand inside a page's script.
#pragma once

#include <cstddef>
#include <string>

namespace vemrox {
namespace WebUtils {

// The text escaped to stand between the double quotes of a script or JSON string:
// backslash, double quote, "/", line feed, backspace, form feed, carriage return and tab
// by their two-character escapes, the other control characters below U+0020 and the
// line separators U+2028 and U+2029 as \uXXXX. Every other character passes unchanged;
// an ill-formed UTF-8 piece becomes U+FFFD.
std::string ToJSONString (const char* text, size_t length);
inline std::string ToJSONString (const std::string& text) { return ToJSONString (text.data (), text.size ()); }

// A new random UUID as 36 upper-case hexadecimal characters, 8-4-4-4-12.
std::string UUIDString ();

// Longest callback name a page may give.
constexpr size_t MaxCallbackNameLength = 128;

// Whether the page's function name is ASCII identifiers ([A-Za-z_$][A-Za-z0-9_$]*)
// joined by single dots, at most MaxCallbackNameLength characters.
bool IsCallbackName (const std::string& name);

// A JSON object text made fit to stand in a script as an object literal: "</" and the
// line separators U+2028 and U+2029, which only a string in it can hold, escaped.
std::string ScriptObjectText (const std::string& objectText);

} // namespace WebUtils
} // namespace vemrox
