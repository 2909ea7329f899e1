// Loading by address: header lines on the request, and the form page that posts form data.
#include "WebUtils.hpp"

#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include "PageJson.hpp"
#include "PageLog.hpp"

namespace vemrox {
namespace WebUtils {

namespace {

constexpr const char* LineBreak = "\r\n";
// Blanks and line breaks.
constexpr const char* Blanks = " \t\n\r\v\f";

std::string Trimmed (const std::string& text)
{
    const size_t first = text.find_first_not_of (Blanks);
    if (first == std::string::npos)
        return std::string ();
    const size_t last = text.find_last_not_of (Blanks);
    return text.substr (first, last - first + 1);
}

// Gives one part more than there are separators, empty ones included: "a:b:" split at ":" gives
// "a", "b" and "". The separator must not be empty, since an empty match would never move the
// search on.
std::vector<std::string> Split (const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find (separator, from);
        if (at == std::string::npos) {
            parts.push_back (text.substr (from));
            return parts;
        }
        parts.push_back (text.substr (from, at - from));
        from = at + separator.size ();
    }
}

// What HTTP allows in a field name (a token).
bool IsFieldName (const std::string& name)
{
    if (name.empty ())
        return false;
    // Read as unsigned, bytes from 0x80 up fall under the upper bound, so non-ASCII names are
    // refused along with blanks, control characters and DEL.
    for (unsigned char c : name)
        if (c <= 0x20 || c >= 0x7f || std::string ("()<>@,;:\\\"/[]?={}").find (static_cast<char> (c)) != std::string::npos)
            return false;
    return true;
}

bool IsFieldValue (const std::string& value)
{
    // The length is given because the set itself holds a zero byte, at which a plain literal would
    // end.
    return value.find_first_of (std::string ("\r\n\0", 3)) == std::string::npos;
}

} // namespace

bool StringIsNilOrEmpty (const char* text)
{
    return text == nullptr || *text == '\0';
}

std::vector<std::pair<std::string, std::string>> HeaderFields (const std::string& header)
{
    std::vector<std::pair<std::string, std::string>> fields;
    if (header.empty ())
        return fields;
    for (const std::string& line : Split (header, LineBreak)) {
        if (line.empty ())
            continue;
        const std::vector<std::string> parts = Split (line, ":");
        // "Accept: text/html" gives two parts and counts; "Host: a:8080" gives three and does not.
        // ": x" passes with an empty name, which CreateUrlRequest then refuses.
        if (parts.size () != 2)
            continue;
        fields.emplace_back (Trimmed (parts[0]), Trimmed (parts[1]));
    }
    return fields;
}

WebKitURIRequest* CreateUrlRequest (const std::string& url, const std::string& header, const std::string& /*postData*/)
{
    WebKitURIRequest* request = webkit_uri_request_new (url.c_str ());
    // The headers belong to the request and are not released here; they are null when the request
    // is not an HTTP one, in which case each field is logged and skipped.
    SoupMessageHeaders* headers = webkit_uri_request_get_http_headers (request);
    for (const auto& field : HeaderFields (header)) {
        // The network library refuses what HTTP does not allow; say which line went.
        if (headers == nullptr || !IsFieldName (field.first) || !IsFieldValue (field.second)) {
            // The name is escaped so that a line break or quote in it cannot split the log line;
            // the value is left out of the log.
            PageLog ("Header line skipped: \"" + ToJSONString (field.first) + "\"");
            continue;
        }
        soup_message_headers_append (headers, field.first.c_str (), field.second.c_str ());
    }
    return request;
}

// The body is empty but needed: post appends the form to document.body, so it can run only once
// the page is loaded. The own-property test is called through Object.prototype, so a form field
// named hasOwnProperty does not get in its way.
const char* PostJavaScript ()
{
    return "<!DOCTYPE html>\n"
           "<html><head><meta charset=\"utf-8\"><script>\n"
           "function post(path, params) {\n"
           "    var form = document.createElement(\"form\");\n"
           "    form.setAttribute(\"method\", \"post\");\n"
           "    form.setAttribute(\"action\", path);\n"
           "    for (var key in params) {\n"
           "        if (Object.prototype.hasOwnProperty.call(params, key)) {\n"
           "            var input = document.createElement(\"input\");\n"
           "            input.setAttribute(\"type\", \"hidden\");\n"
           "            input.setAttribute(\"name\", key);\n"
           "            input.setAttribute(\"value\", params[key]);\n"
           "            form.appendChild(input);\n"
           "        }\n"
           "    }\n"
           "    document.body.appendChild(form);\n"
           "    form.submit();\n"
           "}\n"
           "</script></head><body></body></html>\n";
}

bool PostScript (const std::string& url, const std::string& postData, std::string& script, std::string& error)
{
    script.clear ();
    error.clear ();
    std::string members;
    // Dropping the braces lets both spellings end up the same once they are put back. Empty form
    // data becomes "{}", which is a valid object and posts a form without fields.
    for (char c : Trimmed (postData))
        if (c != '\r' && c != '\n' && c != '{' && c != '}')
            members += c;
    const std::string object = "{" + members + "}";
    rapidjson::Document document;
    // Parsing only checks the text; the script below is built from the text itself, not from the
    // document.
    if (!ReadPageJson (object, document, error))
        return false;
    if (!document.IsObject ()) {
        error = "the form data is not one JSON object";
        return false;
    }
    // The address stands between quotes and the object does not, so each needs its own escaping.
    // For the address "/a" and the data "k":"v" the script is post("\/a", {"k":"v"}).
    script = "post(\"" + ToJSONString (url) + "\", " + ScriptObjectText (object) + ")";
    return true;
}

} // namespace WebUtils
} // namespace vemrox
