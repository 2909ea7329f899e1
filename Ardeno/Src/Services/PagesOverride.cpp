#include "Services/PagesOverride.hpp"

#include <cctype>
#include <cstdlib>

namespace vemrox {

namespace {

std::string Lower (std::string text)
{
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
    if (const char* fromEnvironment = std::getenv ("ARDENO_PAGES_URL"))
        return fromEnvironment;
    return ARDENO_PAGES_URL;
}

bool CheckPagesOverride (const std::string& url, std::string& host, std::string& reason)
{
    host.clear ();
    for (unsigned char c : url) {
        if (c <= 0x20 || c >= 0x7F) {
            reason = "the address may hold only visible ASCII characters";
            return false;
        }
    }
    // The page path is put after the base: behind a query or a fragment it would not be
    // the path of the address loaded.
    if (url.find_first_of ("?#") != std::string::npos) {
        reason = "the address may not hold a query or a fragment";
        return false;
    }
    const size_t schemeEnd = url.find ("://");
    if (schemeEnd == std::string::npos) {
        reason = "the address has no scheme";
        return false;
    }
    const std::string scheme = Lower (url.substr (0, schemeEnd));
    if (scheme != "https" && scheme != "http") {
        reason = "only https, or http to 127.0.0.1, ::1 or localhost, is allowed";
        return false;
    }
    const size_t authorityStart = schemeEnd + 3;
    const size_t authorityEnd = url.find_first_of ("/?#", authorityStart);
    const std::string authority = url.substr (authorityStart, authorityEnd == std::string::npos ? std::string::npos
                                                                                                : authorityEnd - authorityStart);
    if (authority.find ('@') != std::string::npos) {
        reason = "the address may not hold a user part";
        return false;
    }
    std::string port;
    if (!authority.empty () && authority[0] == '[') {
        const size_t close = authority.find (']');
        if (close == std::string::npos) {
            reason = "the address's host is not complete";
            return false;
        }
        host = authority.substr (1, close - 1);
        const std::string rest = authority.substr (close + 1);
        if (!rest.empty ()) {
            if (rest[0] != ':') {
                reason = "the address's host is not complete";
                return false;
            }
            port = rest.substr (1);
            if (port.empty ()) {
                reason = "the address's port is not a number from 1 to 65535";
                return false;
            }
        }
    } else {
        const size_t colon = authority.find (':');
        host = authority.substr (0, colon);
        if (colon != std::string::npos) {
            port = authority.substr (colon + 1);
            if (port.empty ()) {
                reason = "the address's port is not a number from 1 to 65535";
                return false;
            }
        }
    }
    host = Lower (host);
    if (host.empty ()) {
        reason = "the address has no host";
        return false;
    }
    if (!port.empty ()) {
        bool digits = port.size () <= 5;
        for (char c : port)
            digits = digits && std::isdigit (static_cast<unsigned char> (c));
        const long number = digits ? std::strtol (port.c_str (), nullptr, 10) : 0;
        if (number < 1 || number > 65535) {
            reason = "the address's port is not a number from 1 to 65535";
            return false;
        }
    }
    if (scheme == "http" && !IsLoopback (host)) {
        reason = "http is allowed only to 127.0.0.1, ::1 or localhost";
        return false;
    }
    return true;
}

} // namespace vemrox
