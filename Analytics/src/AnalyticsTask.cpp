/*
 * Carries one event from the message loop to the service. Run builds the address and the JSON
 * body, and PostURL sends the body and turns the reply into a number. Failures along the way end
 * as 0; only those while setting up the request are also shown to the user, while a failed
 * transfer or a bad status stays silent. The task keeps its own copy of the identity, so it does
 * not depend on the sender when it runs.
 */
#include "AnalyticsTask.hpp"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <curl/curl.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "ACAPinc.h"
#include "ResourceIds.hpp"
#include "utils/ApiString.hpp"
#include "utils/HttpsRequest.hpp"

namespace vemrox {
namespace analytics {

namespace {

const char* const AnalyticsPath = "/api/v1/analytics/";
const char* const UserAgent = "ArchiCAD - AddOn";
// The request blocks the host's message loop: keep it short.
constexpr long ConnectTimeoutMs = 1000;
constexpr long TotalTimeoutMs = 3000;

void AlertReport (const GS::UniString& text)
{
    ACAPI_WriteReport (text, true);
}

// One request's handle, header list and reply, released on every path.
struct Request {
    // May be null; PostURL checks it before setting any option.
    CURL* curl = curl_easy_init ();
    curl_slist* headers = nullptr;
    std::string reply;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // The body of the destructor runs before the members go, so the reply and the error buffer
    // still exist while the handle that points to them is cleaned up.
    ~Request ()
    {
        curl_slist_free_all (headers);
        if (curl != nullptr)
            curl_easy_cleanup (curl);
    }
};

} // namespace

bool AnalyticsAddress (std::string& url)
{
    // url is written only on success; on failure the caller's text is left as it was.
    std::string host;
    if (!ServiceHost ("ARDENO_ANALYTICS_HOST", ARDENO_ANALYTICS_HOST, host))
        return false;
    url = "https://" + host + AnalyticsPath;
    return true;
}

AnalyticsTask::AnalyticsTask (const AnalyticsParams& params, const GS::UniString& eventName, AnalyticsAddonState state)
    : params (params), eventName (eventName), state (state)
{
}

AnalyticsTask::~AnalyticsTask () = default;

void AnalyticsTask::Run ()
{
    // The result is dropped here, so an event that fails is not tried again.
    CallServerCommand ();
}

std::string AnalyticsTask::EventBody () const
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer (buffer);
    auto text = [&writer] (const char* name, const GS::UniString& value) {
        const std::string utf8 = value.ToUTF8 ();
        writer.Key (name);
        // The length is passed along, so the writer need not look for a terminator.
        writer.String (utf8.data (), rapidjson::SizeType (utf8.size ()));
    };
    writer.StartObject ();
    writer.Key ("product_id");
    writer.Uint (params.GetAddonId ());
    writer.Key ("product_version");
    writer.Uint (params.GetAddonVersion ());
    text ("product_build_date", params.GetAddonBuildDate ());
    text ("parent", params.GetParent ());
    text ("parent_version", params.GetParentVersion ());
    text ("os", params.GetOs ());
    text ("os_version", params.GetOsVersion ());
    writer.Key ("addon_state");
    writer.Int (state);
    text ("function", eventName);
    writer.EndObject ();
    return std::string (buffer.GetString (), buffer.GetSize ());
}

int AnalyticsTask::CallServerCommand ()
{
    std::string url;
    if (!AnalyticsAddress (url))
        return 0;
    return PostURL (url.c_str (), GS::UniString::FromUTF8 (EventBody ()));
}

size_t AnalyticsTask::WriterFunc (char* data, size_t size, size_t count, void* reply)
{
    std::string& text = *static_cast<std::string*> (reply);
    // The text grows only by chunks that fit, so its size stays within the limit and the
    // subtraction below cannot wrap. With 65000 bytes held, a chunk of 536 is taken and one of 537
    // refused.
    const size_t bytes = size * count;
    // Refusing the chunk stops the transfer.
    if (bytes > MaxAnalyticsReply - text.size ())
        return 0;
    text.append (data, bytes);
    return bytes;
}

int AnalyticsTask::PostURL (const char* url, const GS::UniString& body)
{
    Request request;
    if (request.curl == nullptr)
        return 0;
    CURL* curl = request.curl;
    // Set first, so that later failures can leave their text in the buffer.
    if (curl_easy_setopt (curl, CURLOPT_ERRORBUFFER, request.errorBuffer) != CURLE_OK) {
        GS::UniString text;
        RSGetIndString (&text, UsageEventStrListId, 1, ACAPI_GetOwnResModule ());
        AlertReport (text);
        return 0;
    }
    request.headers = curl_slist_append (nullptr, "Content-Type: application/json");
    if (request.headers == nullptr)
        return 0;
    // Must live until the transfer is over: CURLOPT_POSTFIELDS keeps the pointer and copies
    // nothing.
    const vemrox::ApiString bodyText (body);
    const char* bodyBytes = bodyText.GetChar () != nullptr ? bodyText.GetChar () : "";

    CURLcode code = CURLE_OK;
    // Keeps the first failure. The options after it are still set, but their results cannot hide
    // it.
    auto set = [&code] (CURLcode result) {
        if (code == CURLE_OK)
            code = result;
    };
    set (curl_easy_setopt (curl, CURLOPT_HTTPHEADER, request.headers));
    set (curl_easy_setopt (curl, CURLOPT_USERAGENT, UserAgent));
    set (curl_easy_setopt (curl, CURLOPT_URL, url));
    set (curl_easy_setopt (curl, CURLOPT_WRITEFUNCTION, &AnalyticsTask::WriterFunc));
    set (curl_easy_setopt (curl, CURLOPT_WRITEDATA, &request.reply));
    set (curl_easy_setopt (curl, CURLOPT_POST, 1L));
    set (curl_easy_setopt (curl, CURLOPT_POSTFIELDS, bodyBytes));
    set (curl_easy_setopt (curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t (std::strlen (bodyBytes))));
    // https only, verified, bounded; an event follows no redirect.
    HttpsLimits limits;
    limits.connectMs = ConnectTimeoutMs;
    limits.totalMs = TotalTimeoutMs;
    limits.maxBytes = curl_off_t (MaxAnalyticsReply);
    limits.maxRedirects = 0;
    std::string problem;
    set (SetHttpsOptions (curl, limits, &problem));
    if (code != CURLE_OK) {
        // The most specific text wins: the one from the https setup, then curl's own buffer, then
        // the general text for the code.
        const char* reason = !problem.empty () ? problem.c_str () : request.errorBuffer[0] != '\0' ? request.errorBuffer : curl_easy_strerror (code);
        AlertReport (GS::UniString::FromUTF8 (reason));
        return 0;
    }

    if (curl_easy_perform (curl) != CURLE_OK)
        return 0;
    long status = 0;
    if (!HttpsStatusOk (curl, status))
        return 0;
    // A valid answer is a short number, so a reply of 16 bytes or more counts as a failure even
    // though the transfer accepts far larger ones.
    if (request.reply.size () >= 16)
        return 0;
    // Only the bytes received: the reply has no terminator of its own.
    const std::string reply (request.reply);
    // Text after the number is ignored, so "1\n" gives 1, and a reply that starts with no number
    // gives 0.
    const long number = std::strtol (reply.c_str (), nullptr, 10);
    // Where long is wider than int, 15 digits can exceed int: "99999999999" becomes 2147483647
    // instead of being cut to other bits.
    return int (std::max (long (INT_MIN), std::min (long (INT_MAX), number)));
}

// Percent-encodes the UTF-8 bytes of the text, so one non-ASCII letter gives several groups. When
// curl gives no handle or no result, the text comes back unescaped.
GS::UniString AnalyticsTask::Escape (const GS::UniString& text)
{
    CURL* curl = curl_easy_init ();
    if (curl == nullptr)
        return text;
    const std::string utf8 = text.ToUTF8 ();
    // A length of 0 makes curl measure the text itself, which for an empty string still gives an
    // empty result.
    char* escaped = curl_easy_escape (curl, utf8.data (), int (utf8.size ()));
    GS::UniString result = escaped != nullptr ? GS::UniString::FromUTF8 (escaped) : text;
    curl_free (escaped);
    curl_easy_cleanup (curl);
    return result;
}

} // namespace analytics
} // namespace vemrox
