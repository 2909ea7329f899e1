/*
 * Prepares texts for use inside a page's script and checks callback names. ToJSONString walks its
 * text twice through the same Escape template, first into a Counter and then into a Filler that
 * writes into a string of the counted size. ScriptObjectText works on text that is JSON already,
 * so it leaves quotes and backslashes alone.
 */
#include "WebUtils.hpp"

#include <cstdint>
#include <cstring>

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

// Sinks of the escaping walk: the first counts the bytes, the second writes them into
// room made beforehand, so a long text costs one allocation.
struct Counter {
    size_t size = 0;
    void Put (const char*, size_t n) { size += n; }
};

struct Filler {
    char* at;
    void Put (const char* bytes, size_t n)
    {
        // Nothing is checked against the end of the room: it fits because the counting pass ran
        // the same walk over the same bytes. Any change to Escape must keep its output the same
        // for both sinks.
        std::memcpy (at, bytes, n);
        at += n;
    }
};

template <typename Sink>
void PutUnicodeEscape (Sink& sink, uint32_t codePoint)
{
    static const char hex[] = "0123456789abcdef";
    const char escape[6] = {'\\', 'u', hex[(codePoint >> 12) & 0xF], hex[(codePoint >> 8) & 0xF],
                            hex[(codePoint >> 4) & 0xF], hex[codePoint & 0xF]};
    sink.Put (escape, sizeof (escape));
}

template <typename Sink>
void Escape (const char* text, size_t length, Sink& sink)
{
    static const char replacement[] = "\xEF\xBF\xBD";
    size_t i = 0;
    while (i < length) {
        const unsigned char c = static_cast<unsigned char> (text[i]);
        if (c < 0x80) {
            // Asked before the control range, because a line feed or tab is also below 0x20 and
            // would otherwise get the long form.
            if (const char* escape = AsciiEscape (c))
                sink.Put (escape, 2);
            else if (c < 0x20)
                PutUnicodeEscape (sink, c);
            else
                sink.Put (text + i, 1);
            ++i;
            continue;
        }
        uint32_t codePoint = 0;
        size_t bad = 0;
        // A result of 0 marks an ill-formed piece, whose length comes back in bad; the walk relies
        // on that being at least 1 to move on.
        const size_t n = utf8::Decode (text + i, length - i, codePoint, bad);
        if (n == 0) {
            sink.Put (replacement, 3);
            i += bad;
        } else {
            if (codePoint == 0x2028 || codePoint == 0x2029)
                PutUnicodeEscape (sink, codePoint);
            else
                sink.Put (text + i, n);
            i += n;
        }
    }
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
    Counter counter;
    Escape (text, length, counter);
    std::string result (counter.size, '\0');
    Filler filler {&result[0]};
    Escape (text, length, filler);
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
    // True at the beginning and after each dot, where a digit or another dot is refused. "a.b1"
    // passes; "a..b" fails at the second dot, and "a." fails at the end because a name is still
    // due.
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
            // JSON reads "\/" as a plain slash, so the value stays the same while "</script>" can
            // no longer close the script element around it.
            result += "<\\/";
            ++i;
        } else if (static_cast<unsigned char> (c) == 0xE2 && i + 2 < objectText.size () &&
                   static_cast<unsigned char> (objectText[i + 1]) == 0x80 &&
                   (static_cast<unsigned char> (objectText[i + 2]) == 0xA8 || static_cast<unsigned char> (objectText[i + 2]) == 0xA9)) {
            // The bytes E2 80 A8 and E2 80 A9 are the UTF-8 forms of the two separators, which
            // older JavaScript engines take for line ends inside a string literal.
            result += static_cast<unsigned char> (objectText[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            // Together with the step of the loop this passes all three bytes.
            i += 2;
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace WebUtils
} // namespace vemrox
