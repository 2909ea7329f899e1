// What every request to a remote service shares: the service's host (build setting or
// run-time override), https only, verified peers, bounded time and size, and the status check.
#pragma once

#include <curl/curl.h>

#include <string>

namespace vemrox {

// Whether text is "host[:port]": a DNS name or IPv4 address, or an IPv6 address in
// brackets, and a port 1..65535. Nothing else (no scheme, user, path, query or blank).
bool IsValidServiceHost (const std::string& text);

// The host part for a service: the environment variable envName when it is set, else
// buildDefault. False, with one line on stderr, when the variable holds no valid host:
// then no request may be made (never a fall back to the built-in service).
bool ServiceHost (const char* envName, const char* buildDefault, std::string& host);

struct HttpsLimits {
    long connectMs = 1000;
    long totalMs = 1000;
    curl_off_t maxBytes = 64 * 1024;
    long maxRedirects = 0;  // 0: redirects are not followed
};

// Sets on the handle what both services share: https only for the request and every
// redirect, no signals, the CA file named by ARDENO_CA_FILE (else the system store), the
// time-outs, the size cap and the redirect bound. Peer and host name are always verified.
// The first option that fails gives its code; CURLE_OK otherwise. A CA file that cannot
// be read (not a regular file, too large) gives CURLE_SSL_CACERT_BADFILE, and problem,
// when given, names the variable, the file and the reason.
CURLcode SetHttpsOptions (CURL* curl, const HttpsLimits& limits, std::string* problem = nullptr);

// After a finished transfer: whether its status is 2xx; status receives it (0 when unknown).
bool HttpsStatusOk (CURL* curl, long& status);

}  // namespace vemrox
