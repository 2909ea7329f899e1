#include "Services/IconSizesReader.hpp"

#include <string>

#include <rapidjson/document.h>

#include "PageJson.hpp"

namespace vemrox {

bool ReadIconSizesText (const char* text, size_t length, GS::Array<Attribute::AttributeIconProp>& requests)
{
    rapidjson::Document value;
    std::string error;
    // Read under the limits of a page's command texts; what does not read stays null.
    if (text == nullptr || !ReadPageJson (text, length, value, error))
        value.SetNull ();
    return Attribute::AttributeIconProp::DeserializeSizes (value, requests);
}

} // namespace vemrox
