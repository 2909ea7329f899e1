/*
 * Decides which host a remote service is reached at and prepares a curl handle for it. ServiceHost
 * runs first: a false result means no request, and an environment override has to pass the syntax
 * checks above it. SetHttpsOptions must come before the transfer, HttpsStatusOk after it. The
 * functions keep no state of their own; what they work on is the caller's handle and the process
 * environment.
 */
#include "utils/HttpsRequest.hpp"
#include "utils/BoundedFile.hpp"

#include <cstdio>
#include <cstdlib>

namespace vemrox {

namespace {

bool IsDigit (char c)
{
    return c >= '0' && c <= '9';
}

bool IsNameChar (char c)
{
    return IsDigit (c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// A DNS name or dotted IPv4 address: labels of letters, digits and '-', not starting or
// ending with '-', separated by single dots.
bool IsValidHostName (const std::string& name)
{
    if (name.empty () || name.size () > 253)
        return false;
    size_t labelStart = 0;
    for (size_t i = 0; i <= name.size (); ++i) {
        // The index runs one past the last character, so the final label gets the same check as
        // those before a dot. In "a..b" the second dot gives length 0 and the name is refused;
        // that test comes first, so name[i - 1] is never read at i = 0.
        if (i == name.size () || name[i] == '.') {
            const size_t length = i - labelStart;
            if (length == 0 || length > 63 || name[labelStart] == '-' || name[i - 1] == '-')
                return false;
            labelStart = i + 1;
        } else if (!IsNameChar (name[i])) {
            return false;
        }
    }
    return true;
}

bool IsValidIpv6 (const std::string& text)
{
    if (text.size () < 2)
        return false;
    for (char c : text)
        if (!(IsDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.'))
            return false;
    return text.find (':') != std::string::npos;
}

bool IsValidPort (const std::string& port)
{
    // Five digits at most keep strtol far from overflow, and the digit test below rules out the
    // signs, blanks and trailing text it would accept.
    if (port.empty () || port.size () > 5)
        return false;
    for (char c : port)
        if (!IsDigit (c))
            return false;
    const long value = std::strtol (port.c_str (), nullptr, 10);
    return value >= 1 && value <= 65535;
}

}  // namespace

bool IsValidServiceHost (const std::string& text)
{
    std::string host = text;
    std::string port;
    bool bracketed = false;
    if (!host.empty () && host[0] == '[') {
        const size_t close = host.find (']');
        if (close == std::string::npos)
            return false;
        // For "[::1]:8443" close is 4, rest is ":8443", and host becomes "::1".
        const std::string rest = host.substr (close + 1);
        host = host.substr (1, close - 1);
        bracketed = true;
        if (!rest.empty ()) {
            if (rest[0] != ':')
                return false;
            port = rest.substr (1);
            if (!IsValidPort (port))
                return false;
        }
    } else {
        // An IPv6 address without brackets fails here: "::1" splits at its first colon and ":1" is
        // no port.
        const size_t colon = host.find (':');
        if (colon != std::string::npos) {
            port = host.substr (colon + 1);
            host.resize (colon);
            if (!IsValidPort (port))
                return false;
        }
    }
    return bracketed ? IsValidIpv6 (host) : IsValidHostName (host);
}

bool ServiceHost (const char* envName, const char* buildDefault, std::string& host)
{
    const char* value = std::getenv (envName);
    // A variable set to empty text counts as set, fails the check and gives false; host is then
    // left unchanged.
    if (value == nullptr) {
        host = buildDefault;
        return true;
    }
    if (!IsValidServiceHost (value)) {
        std::fprintf (stderr, "%s is not host[:port]; no request sent\n", envName);
        return false;
    }
    host = value;
    return true;
}

CURLcode SetHttpsOptions (CURL* curl, const HttpsLimits& limits, std::string* problem)
{
    CURLcode code = curl_easy_setopt (curl, CURLOPT_PROTOCOLS_STR, "https");
    if (code == CURLE_OK)
        code = curl_easy_setopt (curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    if (code == CURLE_OK)
        code = curl_easy_setopt (curl, CURLOPT_NOSIGNAL, 1L);
    if (code == CURLE_OK)
        code = curl_easy_setopt (curl, CURLOPT_SSL_VERIFYPEER, 1L);
    if (code == CURLE_OK)
        code = curl_easy_setopt (curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // The CA file is read here, bounded as every file is, and handed over in memory: a
    // pipe named there would block the request's caller before any time-out starts.
    const char* caFile = std::getenv ("ARDENO_CA_FILE");
    if (code == CURLE_OK && caFile != nullptr && *caFile != '\0') {
        std::string pem, error;
        if (!ReadBoundedFile (caFile, pem, error)) {
            if (problem != nullptr)
                *problem = "ARDENO_CA_FILE: " + error;
            return CURLE_SSL_CACERT_BADFILE;
        }
        // pem dies at the end of this block, before the transfer, so curl must keep its own copy.
        curl_blob blob {pem.data (), pem.size (), CURL_BLOB_COPY};
        code = curl_easy_setopt (curl, CURLOPT_CAINFO_BLOB, &blob);
    }
    if (code == CURLE_OK)
        code = curl_easy_setopt (curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectMs);
    if (code == CURLE_OK)
        code = curl_easy_setopt (curl, CURLOPT_TIMEOUT_MS, limits.totalMs);
    if (code == CURLE_OK)
        code = curl_easy_setopt (curl, CURLOPT_MAXFILESIZE_LARGE, limits.maxBytes);
    // Zero or a negative bound turns following off; a negative one never reaches
    // CURLOPT_MAXREDIRS, where -1 means no limit.
    if (code == CURLE_OK)
        code = curl_easy_setopt (curl, CURLOPT_FOLLOWLOCATION, limits.maxRedirects > 0 ? 1L : 0L);
    if (code == CURLE_OK && limits.maxRedirects > 0)
        code = curl_easy_setopt (curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
    return code;
}

bool HttpsStatusOk (CURL* curl, long& status)
{
    status = 0;
    if (curl_easy_getinfo (curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK)
        status = 0;
    // A redirect that was not followed, such as 302, counts as failure, as does 0.
    return status >= 200 && status <= 299;
}

}  // namespace vemrox
