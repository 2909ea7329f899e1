#include "WebUtils.hpp"

#include <cstdint>

#include "GSRoot.hpp"
#include "utils/Utf8Repair.hpp"

namespace vemrox {
namespace WebUtils {

namespace {

// The escape of an ASCII character, or null where it passes unchanged.
const char* AsciiEscape (unsigned char c)
{
    switch (c) {
        case '\\': return "\\\\";
        case '"': return "\\\"";
        case '/': return "\\/";
        case '\n': return "\\n";
        case '\b': return "\\b";
        case '\f': return "\\f";
        case '\r': return "\\r";
        case '\t': return "\\t";
        default: return nullptr;
    }
}

void AppendUnicodeEscape (std::string& target, uint32_t codePoint)
{
    static const char hex[] = "0123456789abcdef";
    const char escape[6] = {'\\', 'u', hex[(codePoint >> 12) & 0xF], hex[(codePoint >> 8) & 0xF],
                            hex[(codePoint >> 4) & 0xF], hex[codePoint & 0xF]};
    target.append (escape, sizeof (escape));
}

bool IdentifierStart (char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '$';
}

bool IdentifierPart (char c)
{
    return IdentifierStart (c) || (c >= '0' && c <= '9');
}

} // namespace

std::string ToJSONString (const char* text, size_t length)
{
    std::string result;
    result.reserve (length + length / 8 + 16);
    size_t i = 0;
    while (i < length) {
        const unsigned char c = static_cast<unsigned char> (text[i]);
        if (c < 0x80) {
            if (const char* escape = AsciiEscape (c))
                result.append (escape, 2);
            else if (c < 0x20)
                AppendUnicodeEscape (result, c);
            else
                result += static_cast<char> (c);
            ++i;
            continue;
        }
        uint32_t codePoint = 0;
        size_t bad = 0;
        const size_t n = utf8::Decode (text + i, length - i, codePoint, bad);
        if (n == 0) {
            utf8::Append (result, utf8::Replacement);
            i += bad;
        } else {
            if (codePoint == 0x2028 || codePoint == 0x2029)
                AppendUnicodeEscape (result, codePoint);
            else
                result.append (text + i, n);
            i += n;
        }
    }
    return result;
}

std::string UUIDString ()
{
    return GS::Guid::Generate ().ToString ();
}

bool IsCallbackName (const std::string& name)
{
    if (name.empty () || name.size () > MaxCallbackNameLength)
        return false;
    bool atStart = true;
    for (char c : name) {
        if (atStart) {
            if (!IdentifierStart (c))
                return false;
            atStart = false;
        } else if (c == '.') {
            atStart = true;
        } else if (!IdentifierPart (c)) {
            return false;
        }
    }
    return !atStart;
}

std::string ScriptObjectText (const std::string& objectText)
{
    std::string result;
    result.reserve (objectText.size () + 16);
    for (size_t i = 0; i < objectText.size (); ++i) {
        const char c = objectText[i];
        if (c == '<' && i + 1 < objectText.size () && objectText[i + 1] == '/') {
            result += "<\\/";
            ++i;
        } else if (static_cast<unsigned char> (c) == 0xE2 && i + 2 < objectText.size () &&
                   static_cast<unsigned char> (objectText[i + 1]) == 0x80 &&
                   (static_cast<unsigned char> (objectText[i + 2]) == 0xA8 || static_cast<unsigned char> (objectText[i + 2]) == 0xA9)) {
            result += static_cast<unsigned char> (objectText[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            i += 2;
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace WebUtils
} // namespace vemrox
