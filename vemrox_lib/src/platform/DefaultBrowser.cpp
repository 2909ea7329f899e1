/*
 * Checks that a text is a plain web address before passing it to the system. The characters are
 * tested first, then the scheme, then the host in the part up to the first slash, question mark or
 * hash. OpenBrowser drops whatever fails this test.
 */
#include "platform/DefaultBrowser.hpp"

#include "ACAPinc.h"

namespace vemrox {

namespace {

// Only the text is folded to lower case, so the prefix must be given in lower case.
bool StartsWithNoCase (const std::u16string& text, const char* prefix)
{
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size ())
            return false;
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t> (c - u'A' + u'a');
        if (c != static_cast<char16_t> (prefix[i]))
            return false;
    }
    return true;
}

// The host of an authority ("user@host:port"): not empty, a port of digits only.
bool HasHost (const std::u16string& authority)
{
    // The last @ ends the user part: in "a@b@host" the host is "host".
    const size_t at = authority.rfind (u'@');
    const std::u16string hostPort = at == std::u16string::npos ? authority : authority.substr (at + 1);
    size_t hostEnd = 0;
    if (!hostPort.empty () && hostPort[0] == u'[') {
        // A bracketed host has colons of its own: in "[::1]:80" the bracket closes at 4 and
        // hostEnd becomes 5, where the port's colon stands.
        hostEnd = hostPort.find (u']');
        if (hostEnd == std::u16string::npos || hostEnd == 1)
            return false;
        ++hostEnd;
    } else {
        hostEnd = hostPort.find (u':');
        if (hostEnd == std::u16string::npos)
            hostEnd = hostPort.size ();
        if (hostEnd == 0)
            return false;
    }
    if (hostEnd == hostPort.size ())
        return true;
    if (hostPort[hostEnd] != u':')
        return false;
    // An empty port, as in "host:", passes because the loop has nothing to check.
    for (size_t i = hostEnd + 1; i < hostPort.size (); ++i)
        if (hostPort[i] < u'0' || hostPort[i] > u'9')
            return false;
    return true;
}

} // namespace

bool IsBrowserAddress (const GS::UniString& url)
{
    const std::u16string& text = url.Units ();
    // Browsers read a backslash as a slash, other parsers as part of a name: never let them differ.
    for (char16_t c : text)
        if (c <= 0x20 || c >= 0x7F || c == u'\\')
            return false;
    size_t rest = 0;
    if (StartsWithNoCase (text, "https://"))
        rest = 8;
    else if (StartsWithNoCase (text, "http://"))
        rest = 7;
    else
        return false;
    size_t end = text.find_first_of (u"/?#", rest);
    if (end == std::u16string::npos)
        end = text.size ();
    return HasHost (text.substr (rest, end - rest));
}

void OpenBrowser (const GS::UniString& url)
{
    if (IsBrowserAddress (url))
        SYS_OpenURL (url.ToUTF8 ().c_str ());
}

} // namespace vemrox
