// Making texts fit to stand inside a page's script.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "GSRoot.hpp"

typedef struct _WebKitURIRequest WebKitURIRequest;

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

// True for no text or an empty one.
bool StringIsNilOrEmpty (const char* text);

// The header fields of header lines: the text split at every "\r\n", each line that is
// not empty split at ":"; only a line of exactly two parts counts (a line without a
// colon or with two is skipped), its name and value trimmed of blanks and line breaks.
std::vector<std::pair<std::string, std::string>> HeaderFields (const std::string& header);

// A request for the address with the header fields of the header lines added (a field
// given twice gets both values). Form data does not go into the request: it is posted by
// the form page (PostJavaScript, PostScript). The caller owns the request.
WebKitURIRequest* CreateUrlRequest (const std::string& url, const std::string& header, const std::string& postData);

// The form page: its script defines post(path, params), which submits a form of hidden
// inputs, one per member of params, with method "post" to path.
const char* PostJavaScript ();

// The script that posts the form data to the address from the form page. The form data
// is the members of a JSON object, with or without its braces (blanks and line breaks at
// both ends, and every "\r", "\n", "{" and "}" in it, are dropped, then the braces put
// back); false, with the reason, when that is not one JSON object. The address goes in
// escaped.
bool PostScript (const std::string& url, const std::string& postData, std::string& script, std::string& error);

// The JSON text read (fragments allowed) into `value` when it is an array (ToArray) or an
// object (ToDictionary); else false. A text that is not JSON logs "Error parsing JSON: ...".
bool ToArray (const std::string& text, rapidjson::Document& value);
bool ToDictionary (const std::string& text, rapidjson::Document& value);
// The object or array written compactly; false for any other value.
bool ToJson (const rapidjson::Value& value, std::string& text);

// A modal alert with one button "OK": the title as its message, the text below it.
void AlertDialog (const GS::UniString& title, const GS::UniString& text);

} // namespace WebUtils
} // namespace vemrox
