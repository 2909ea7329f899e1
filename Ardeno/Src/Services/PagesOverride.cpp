/*
 * Finds the address that may replace the pages' own and decides whether it is acceptable. The
 * check takes the address apart from left to right, into scheme, host and port, and stops at the
 * first fault with a reason from the string resources. Plain http is accepted for the local
 * machine alone, https for any host.
 */
#include "Services/PagesOverride.hpp"

#include <cctype>
#include <cstdlib>

#include "Messages.hpp"
#include "ResourceIds.hpp"

namespace vemrox {

namespace {

// Items of ErrorsStrListId: why an override is refused.
enum RefusalItem : short {
    // The items after it count on from 55, up to 63 for HttpNotLoopbackItem, so their order must
    // match the string list.
    NotAsciiItem = 55,
    QueryOrFragmentItem,
    NoSchemeItem,
    SchemeNotAllowedItem,
    UserPartItem,
    HostIncompleteItem,
    BadPortItem,
    NoHostItem,
    HttpNotLoopbackItem
};

// Returns false so that a check can set the reason and leave in one statement.
bool Refuse (std::string& reason, RefusalItem item)
{
    reason = strres (ErrorsStrListId, item);
    return false;
}

std::string Lower (std::string text)
{
    // Through unsigned char, because std::tolower is undefined for negative values.
    for (char& c : text)
        c = static_cast<char> (std::tolower (static_cast<unsigned char> (c)));
    return text;
}

bool IsLoopback (const std::string& host)
{
    return host == "127.0.0.1" || host == "::1" || host == "localhost";
}

} // namespace

std::string PagesOverride ()
{
    // A variable that is set but empty still wins over the built-in value, as only an unset one
    // gives null.
    if (const char* fromEnvironment = std::getenv ("ARDENO_PAGES_URL"))
        return fromEnvironment;
    return ARDENO_PAGES_URL;
}

// The reason is written only on a refusal. The host is cleared first, but a refusal after it was
// read, such as a bad port, leaves it filled.
bool CheckPagesOverride (const std::string& url, std::string& host, std::string& reason)
{
    host.clear ();
    for (unsigned char c : url) {
        if (c <= 0x20 || c >= 0x7F)
            return Refuse (reason, NotAsciiItem);
    }
    // The page path is put after the base: behind a query or a fragment it would not be
    // the path of the address loaded.
    if (url.find_first_of ("?#") != std::string::npos)
        return Refuse (reason, QueryOrFragmentItem);
    const size_t schemeEnd = url.find ("://");
    if (schemeEnd == std::string::npos)
        return Refuse (reason, NoSchemeItem);
    const std::string scheme = Lower (url.substr (0, schemeEnd));
    if (scheme != "https" && scheme != "http")
        return Refuse (reason, SchemeNotAllowedItem);
    const size_t authorityStart = schemeEnd + 3;
    const size_t authorityEnd = url.find_first_of ("/?#", authorityStart);
    const std::string authority = url.substr (authorityStart, authorityEnd == std::string::npos ? std::string::npos
                                                                                                : authorityEnd - authorityStart);
    // What stands before an "@" can look like a host while the real one follows it. In the path an
    // "@" is allowed.
    if (authority.find ('@') != std::string::npos)
        return Refuse (reason, UserPartItem);
    std::string port;
    // An IPv6 host has colons of its own, so brackets must mark its end: "[::1]:8080" gives host
    // "::1" and port "8080".
    if (!authority.empty () && authority[0] == '[') {
        const size_t close = authority.find (']');
        if (close == std::string::npos)
            return Refuse (reason, HostIncompleteItem);
        host = authority.substr (1, close - 1);
        const std::string rest = authority.substr (close + 1);
        if (!rest.empty ()) {
            if (rest[0] != ':')
                return Refuse (reason, HostIncompleteItem);
            port = rest.substr (1);
            if (port.empty ())
                return Refuse (reason, BadPortItem);
        }
    } else {
        // The first colon ends the host. An IPv6 address without brackets fails for that reason:
        // "::1" leaves an empty host.
        const size_t colon = authority.find (':');
        host = authority.substr (0, colon);
        if (colon != std::string::npos) {
            port = authority.substr (colon + 1);
            if (port.empty ())
                return Refuse (reason, BadPortItem);
        }
    }
    // Lowered before the loopback test, so "LOCALHOST" passes as well.
    host = Lower (host);
    if (host.empty ())
        return Refuse (reason, NoHostItem);
    if (!port.empty ()) {
        // At most five digits, so strtol cannot overflow. 0 and 65536 are refused by the range
        // below, and so is any text with another character, which counts as 0.
        bool digits = port.size () <= 5;
        for (char c : port)
            digits = digits && std::isdigit (static_cast<unsigned char> (c));
        const long number = digits ? std::strtol (port.c_str (), nullptr, 10) : 0;
        if (number < 1 || number > 65535)
            return Refuse (reason, BadPortItem);
    }
    if (scheme == "http" && !IsLoopback (host))
        return Refuse (reason, HttpNotLoopbackItem);
    return true;
}

} // namespace vemrox
