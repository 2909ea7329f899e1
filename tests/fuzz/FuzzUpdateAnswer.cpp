// The update service's answer: any bytes give a result without a crash, a location handed
// back is always an absolute https address, and an answer holding a zero byte (never part
// of a JSON text) gives nothing. The address is checked by a rule of its own, not by the
// filter under test, so a filter that lets too much through is found.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>

#include "ACAPinc.h"
#include "utils/Updater.hpp"

// The answer is evaluated without a request: the request's set-up, linked beside it, never
// reads its CA file here, so the texts of that read find no resources.
GSResModule ACAPI_GetOwnResModule ()
{
    return ACAPI_OwnResModule;
}

GSErrCode RSGetIndString (GS::UniString*, short, Int32, GSResModule)
{
    return APIERR_BADID;
}

namespace {

// "https://" in any case, then an authority (up to the first "/", "?" or "#") whose host,
// after any "user@", is a name of letters, digits and "-._~%!$&'()*+,;=" or a bracketed
// address, with an optional port of digits; all of it visible ASCII without backslashes.
bool PlainHttpsAddress (const std::string& text)
{
    static const char scheme[] = "https://";
    const size_t schemeLength = sizeof scheme - 1;
    if (text.size () <= schemeLength)
        return false;
    for (size_t i = 0; i < schemeLength; ++i)
        if (std::tolower (static_cast<unsigned char> (text[i])) != scheme[i])
            return false;
    for (char c : text)
        if (c <= ' ' || c > '~' || c == '\\')
            return false;
    const size_t end = std::min (text.find_first_of ("/?#", schemeLength), text.size ());
    std::string authority = text.substr (schemeLength, end - schemeLength);
    const size_t at = authority.rfind ('@');
    if (at != std::string::npos)
        authority.erase (0, at + 1);
    size_t i = 0;
    if (!authority.empty () && authority[0] == '[') {
        const size_t close = authority.find (']');
        if (close == std::string::npos || close == 1)
            return false;
        for (size_t j = 1; j < close; ++j)
            if (!std::isalnum (static_cast<unsigned char> (authority[j])) && std::strchr (":.%-_", authority[j]) == nullptr)
                return false;
        i = close + 1;
    } else {
        while (i < authority.size () && (std::isalnum (static_cast<unsigned char> (authority[i])) ||
                                         std::strchr ("-._~%!$&'()*+,;=", authority[i]) != nullptr))
            ++i;
        if (i == 0)
            return false;
    }
    if (i < authority.size () && authority[i] == ':')
        while (++i < authority.size () && std::isdigit (static_cast<unsigned char> (authority[i])))
            ;
    return i == authority.size ();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const vemrox::UpdateAnswer got = vemrox::EvaluateUpdateAnswer (reinterpret_cast<const char*> (data), size, 7, 0, 1);
    if (!got.location.empty () && !PlainHttpsAddress (got.location)) {
        std::fprintf (stderr, "location handed back that is no https address: %s\n", got.location.c_str ());
        std::abort ();
    }
    if (std::memchr (data, 0, size) != nullptr && (got.newer || !got.location.empty () || got.problem.empty ())) {
        std::fprintf (stderr, "an answer holding a zero byte was taken\n");
        std::abort ();
    }
    return 0;
}
