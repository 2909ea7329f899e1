// JSON texts of the web view read into values and written back.
#include "WebUtils.hpp"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "PageJson.hpp"
#include "PageLog.hpp"

namespace vemrox {
namespace WebUtils {

namespace {

// Resets the value to null when parsing fails, so callers are not left with the remains of a
// broken text.
bool Read (const std::string& text, rapidjson::Document& value)
{
    std::string error;
    if (ReadPageJson (text, value, error))
        return true;
    PageLog ("Error parsing JSON: " + error);
    value.SetNull ();
    return false;
}

} // namespace

bool ToArray (const std::string& text, rapidjson::Document& value)
{
    // A text that parses but is of the other kind returns false without a log line, and the parsed
    // value stays in place: "{}" leaves an empty object here.
    return Read (text, value) && value.IsArray ();
}

bool ToDictionary (const std::string& text, rapidjson::Document& value)
{
    return Read (text, value) && value.IsObject ();
}

bool ToJson (const rapidjson::Value& value, std::string& text)
{
    text.clear ();
    if (!value.IsObject () && !value.IsArray ())
        return false;
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer (buffer);
    // The writer refuses NaN and infinity under its default flags, which makes Accept return
    // false; the text is still empty then.
    if (!value.Accept (writer)) {
        PageLog ("Got an error: the value could not be written");
        return false;
    }
    text.assign (buffer.GetString (), buffer.GetSize ());
    return true;
}

} // namespace WebUtils
} // namespace vemrox
