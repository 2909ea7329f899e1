/*
 * Asks a service over HTTPS for its current version and compares the answer with the installed
 * one. Setup must come first; CheckUpdate then runs one blocking transfer, WriteCallback gathers
 * the bytes in the answer member, and EvaluateUpdateAnswer turns them into a verdict and a page
 * address. Failures are told on stderr and give "not newer" instead of an exception or error code.
 * The answer buffer belongs to the single instance, so checks must not overlap.
 */
#include "utils/Updater.hpp"

#include "utils/HttpsRequest.hpp"
#include "PageJson.hpp"

#include <rapidjson/document.h>

#include <curl/curl.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>

namespace vemrox {

namespace {

constexpr long CheckTimeoutMs = 1000;  // the whole check, connect included: it blocks the main thread
constexpr long MaxRedirects = 5;

// Missing and Wrong are kept apart because an absent number is accepted as 0, while a wrong one
// makes the whole answer refused.
enum class Number { Missing, Read, Wrong };

// A version number: missing counts as 0, anything but an unsigned 32-bit integer is wrong.
Number ReadVersionNumber (const rapidjson::Value& version, const char* name, unsigned int& out)
{
    out = 0;
    const auto member = version.FindMember (name);
    if (member == version.MemberEnd ())
        return Number::Missing;
    // IsUint refuses negative numbers, strings, 2.0 and anything above 4294967295.
    if (!member->value.IsUint ())
        return Number::Wrong;
    out = member->value.GetUint ();
    return Number::Read;
}

struct CurlUrlFree {
    void operator() (CURLU* url) const { curl_url_cleanup (url); }
};

// Texts handed out by curl_url_get belong to the caller and must be released with curl_free, not
// delete or free.
struct CurlTextFree {
    void operator() (char* text) const { curl_free (text); }
};

struct CurlEasyFree {
    void operator() (CURL* curl) const { curl_easy_cleanup (curl); }
};

} // namespace

bool IsHttpsAddress (const std::string& text)
{
    // The parser is lenient with slashes ("https:///x" names host "x"): the host must
    // follow "https://" at once.
    const std::string prefix = "https://";
    // The size test comes first so that text[prefix.size ()] is a real character. strchr also
    // matches the terminator of its list, so a zero byte in that place is refused as well.
    if (text.size () <= prefix.size () || strncasecmp (text.c_str (), prefix.c_str (), prefix.size ()) != 0 ||
        std::strchr ("/\\?#@", text[prefix.size ()]) != nullptr)
        return false;
    // Visible ASCII only, as the browser opener takes it.
    for (char c : text)
        if (c <= ' ' || c > '~' || c == '\\')
            return false;
    // No zero byte is left in the text at this point, so c_str () shows the parser all of it.
    std::unique_ptr<CURLU, CurlUrlFree> url (curl_url ());
    // CURLU_NON_SUPPORT_SCHEME keeps the result independent of which protocols the linked libcurl
    // was built with.
    if (!url || curl_url_set (url.get (), CURLUPART_URL, text.c_str (), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return false;
    char* rawScheme = nullptr;
    char* rawHost = nullptr;
    const bool hasScheme = curl_url_get (url.get (), CURLUPART_SCHEME, &rawScheme, 0) == CURLUE_OK;
    // Each text gets its owner before the next call, so it is freed on every way out; a pointer
    // still null is simply not freed.
    std::unique_ptr<char, CurlTextFree> scheme (rawScheme);
    const bool hasHost = curl_url_get (url.get (), CURLUPART_HOST, &rawHost, 0) == CURLUE_OK;
    std::unique_ptr<char, CurlTextFree> host (rawHost);
    // The parser lets characters such as '|' into a host: the host must be a DNS name,
    // a dotted IPv4 address or a bracketed IPv6 address, as a service host is.
    return hasScheme && hasHost && std::strcmp (scheme.get (), "https") == 0 && IsValidServiceHost (host.get ());
}

// Works on its arguments alone, without network or Updater state. Bad JSON or a bad version
// returns at once with newer false and no location; a bad address costs only the location, and the
// version verdict stands.
UpdateAnswer EvaluateUpdateAnswer (const char* data, size_t length, unsigned int major, unsigned int minor,
                                   unsigned int patch)
{
    UpdateAnswer result;
    static const char nothing = '\0';
    if (data == nullptr)
        data = &nothing, length = 0;
    // doc keeps its values in this pool, so the pool is declared first and thus destroyed last.
    rapidjson::MemoryPoolAllocator<> pool (1024);
    rapidjson::Document doc (&pool);
    // Read as page texts are: nesting bounded, UTF-8 checked, nothing after a zero byte.
    std::string reason;
    size_t offset = 0;
    if (!ReadBoundedJson (data, length, doc, reason, offset)) {
        result.problem = "the answer is no JSON (" + reason + " at byte " + std::to_string (offset) + ")";
        return result;
    }
    if (!doc.IsObject ()) {
        result.problem = "the answer is no JSON object";
        return result;
    }

    // An answer without "version" keeps 0.0.0, which is never greater than the installed version.
    unsigned int newMajor = 0, newMinor = 0, newPatch = 0;
    const auto version = doc.FindMember ("version");
    if (version != doc.MemberEnd ()) {
        if (!version->value.IsObject ()) {
            result.problem = "\"version\" is no object";
            return result;
        }
        const char* wrong = nullptr;
        if (ReadVersionNumber (version->value, "major", newMajor) == Number::Wrong)
            wrong = "major";
        else if (ReadVersionNumber (version->value, "minor", newMinor) == Number::Wrong)
            wrong = "minor";
        else if (ReadVersionNumber (version->value, "patch", newPatch) == Number::Wrong)
            wrong = "patch";
        if (wrong != nullptr) {
            result.problem = std::string ("\"version\" has a \"") + wrong + "\" that is no unsigned 32-bit integer";
            return result;
        }
    }

    const auto changelog = doc.FindMember ("changelog");
    if (changelog != doc.MemberEnd () && changelog->value.IsArray ()) {
        for (const auto& entry : changelog->value.GetArray ())
            (void) entry;  // read by the update page, not here
    }

    // The first number that differs decides. With 2.5.1 installed, 2.6.0 is newer by its minor
    // number, 1.9.9 is not because of its major number, and 2.5.1 itself is not.
    if (newMajor != major)
        result.newer = newMajor > major;
    else if (newMinor != minor)
        result.newer = newMinor > minor;
    else
        result.newer = newPatch > patch;

    const auto location = doc.FindMember ("update_location");
    if (location != doc.MemberEnd ()) {
        std::string text;
        // A value that is no string leaves text empty, which IsHttpsAddress refuses, so both cases
        // share one report. The explicit length keeps an embedded zero byte in the text, where it
        // is refused instead of cutting the address short.
        if (location->value.IsString ())
            text.assign (location->value.GetString (), location->value.GetStringLength ());
        if (IsHttpsAddress (text))
            result.location = text;
        else
            result.problem = "\"update_location\" is no absolute https address";
    }
    return result;
}

Updater& Updater::instance ()
{
    static Updater updater;
    return updater;
}

void Updater::Setup (const std::string& newAddress, const std::string& newExtra, unsigned int newMajor, unsigned int newMinor,
                     unsigned int newPatch)
{
    address = newAddress;
    extra = newExtra;
    major = newMajor;
    minor = newMinor;
    patch = newPatch;
    ready = true;
}

size_t Updater::WriteCallback (char* data, size_t size, size_t count, void* user)
{
    std::string* text = static_cast<std::string*> (user);
    // Guards the product below against wrapping around; the test for 0 keeps the division defined.
    if (count != 0 && size > SIZE_MAX / count)
        return 0;
    const size_t bytes = size * count;
    // bytes is compared first so that the subtraction cannot wrap. With 65000 bytes stored, 600
    // more are refused, since 65000 > 65536 - 600 = 64936.
    if (bytes > MaxAnswerBytes || text->size () > MaxAnswerBytes - bytes)
        return 0;
    text->append (data, bytes);
    return bytes;
}

// The counter goes up even when the check cannot start. Every early return hands back false and an
// empty address, and the handle is freed by its owner.
std::pair<bool, std::string> Updater::CheckUpdate ()
{
    ++checkCount;
    std::pair<bool, std::string> result (false, std::string ());
    if (!ready) {
        std::fprintf (stderr, "update check: not set up\n");
        return result;
    }
    // Every check reads its own answer only.
    answer.clear ();

    std::unique_ptr<CURL, CurlEasyFree> curl (curl_easy_init ());
    if (!curl) {
        std::fprintf (stderr, "update check: no libcurl handle\n");
        return result;
    }
    HttpsLimits limits;
    limits.connectMs = CheckTimeoutMs;
    limits.totalMs = CheckTimeoutMs;
    limits.maxBytes = static_cast<curl_off_t> (MaxAnswerBytes);
    limits.maxRedirects = MaxRedirects;
    std::string problem;
    // Each later option is set only while code is still CURLE_OK, so the first failure is the one
    // reported.
    CURLcode code = SetHttpsOptions (curl.get (), limits, &problem);
    if (code == CURLE_OK)
        code = curl_easy_setopt (curl.get (), CURLOPT_URL, address.c_str ());
    if (code == CURLE_OK)
        code = curl_easy_setopt (curl.get (), CURLOPT_WRITEFUNCTION, &Updater::WriteCallback);
    // WriteCallback casts this pointer back to std::string*, so it must point to exactly that type
    // and stay valid during the transfer.
    if (code == CURLE_OK)
        code = curl_easy_setopt (curl.get (), CURLOPT_WRITEDATA, &answer);
    if (code != CURLE_OK) {
        std::fprintf (stderr, "update check: cannot set up the request: %s\n",
                      problem.empty () ? curl_easy_strerror (code) : problem.c_str ());
        return result;
    }

    code = curl_easy_perform (curl.get ());
    // A transfer that WriteCallback ended for size arrives here too, as a write error.
    if (code != CURLE_OK) {
        std::fprintf (stderr, "curl_easy_perform() failed: %s\n", curl_easy_strerror (code));
        return result;
    }
    long status = 0;
    // Tested before parsing, so the body of an error response is never taken for a version answer.
    if (!HttpsStatusOk (curl.get (), status)) {
        std::fprintf (stderr, "update check: the service answered with status %ld\n", status);
        return result;
    }

    const UpdateAnswer evaluated = EvaluateUpdateAnswer (answer.data (), answer.size (), major, minor, patch);
    // A problem does not cancel the result: newer can be true here with an empty location.
    if (!evaluated.problem.empty ())
        std::fprintf (stderr, "update check: %s\n", evaluated.problem.c_str ());
    result.first = evaluated.newer;
    result.second = evaluated.location;
    return result;
}

} // namespace vemrox
