#include "attributes/AttributeIconRequests.hpp"

#include <tuple>

#include "utils/RapidJsonParsers.hpp"

namespace vemrox {
namespace Attribute {

const std::map<std::string, AttributeSize> AttributeSizeTable = {
    {"small", SizeSmall},
    {"normal", SizeNormal},
    {"large", SizeLarge},
};

namespace {

void Report (const char* text)
{
    ACAPI_WriteReport (GS::UniString (text, CC_UTF8), false);
}

// Reads one side. The range is checked on the number as sent, before it is narrowed, so
// a huge request cannot wrap into a small one.
bool ReadSide (const rapidjson::Value& obj, const char* name, short& out, const char* readFailure,
               const char* rangeFailure)
{
    const auto it = obj.FindMember (name);
    if (it != obj.MemberEnd () && (it->value.IsInt64 () || it->value.IsUint64 ())) {
        const bool inRange = it->value.IsInt64 () && it->value.GetInt64 () >= 0 &&
                             it->value.GetInt64 () <= MaxIconSide;
        if (!inRange) {
            Report (rangeFailure);
            return false;
        }
    }
    if (!RapidJsonParsers::ReadShortFromJsonObj (obj, name, out)) {
        Report (readFailure);
        return false;
    }
    return true;
}

bool ReadSlot (const rapidjson::Value& obj, const char* name, AttributeIconSize& out, const char* failure)
{
    const auto it = obj.FindMember (name);
    if (it == obj.MemberEnd () || !out.Deserialize (it->value)) {
        Report (failure);
        return false;
    }
    return true;
}

} // namespace

AttributeIconSize::AttributeIconSize (short w, short h)
    : width (w), height (h)
{
}

AttributeIconSize::AttributeIconSize (const rapidjson::Value& value)
{
    Deserialize (value);
}

bool AttributeIconSize::Deserialize (const rapidjson::Value& value)
{
    if (!value.IsObject ()) {
        Report ("Error: AttributeIconSize must be object");
        return false;
    }
    return ReadSide (value, "width", width, "Failed to read: \"width\" in AttributeIconSize",
                     "Error: \"width\" in AttributeIconSize must be 0 to 1024") &&
           ReadSide (value, "height", height, "Failed to read: \"height\" in AttributeIconSize",
                     "Error: \"height\" in AttributeIconSize must be 0 to 1024");
}

bool AttributeIconSize::operator== (const AttributeIconSize& other) const
{
    return width == other.width && height == other.height;
}

bool AttributeIconSize::operator!= (const AttributeIconSize& other) const
{
    return !(*this == other);
}

bool AttributeIconSize::operator< (const AttributeIconSize& other) const
{
    return std::tie (width, height) < std::tie (other.width, other.height);
}

bool AttributeIconSize::ImageIsEmpty () const
{
    return image.IsEmpty ();
}

bool AttributeIconSize::IsValidSize () const
{
    return width > 0 && height > 0;
}

AttributeIconProp::AttributeIconProp (const rapidjson::Value& value)
{
    Deserialize (value);
}

bool AttributeIconProp::Deserialize (const rapidjson::Value& value)
{
    if (!value.IsObject ()) {
        Report ("Error: AttributeIconProp must be object");
        return false;
    }
    if (!RapidJsonParsers::ReadEnumStringFromJsonObj (value, "size", size, AttributeSizeTable)) {
        Report ("Failed to read: \"size\" in AttributeIconProp");
        return false;
    }
    return ReadSlot (value, "button", button, "Failed to read: \"button\" in AttributeIconProp") &&
           ReadSlot (value, "list", list, "Failed to read: \"list\" in AttributeIconProp") &&
           ReadSlot (value, "tooltip", tooltip, "Failed to read: \"tooltip\" in AttributeIconProp");
}

bool AttributeIconProp::operator== (const AttributeIconProp& other) const
{
    return size == other.size && button == other.button && list == other.list && tooltip == other.tooltip;
}

bool AttributeIconProp::operator!= (const AttributeIconProp& other) const
{
    return !(*this == other);
}

bool AttributeIconProp::operator< (const AttributeIconProp& other) const
{
    if (size != other.size)
        return size < other.size;
    if (button != other.button)
        return button < other.button;
    if (list != other.list)
        return list < other.list;
    return tooltip < other.tooltip;
}

bool AttributeIconProp::DeserializeSizes (const rapidjson::Value& value, GS::Array<AttributeIconProp>& out)
{
    out.Clear ();
    if (!value.IsArray ()) {
        Report ("Error: AttributeIconProp must be array");
        return false;
    }
    rapidjson::SizeType read = 0;
    for (const rapidjson::Value& element : value.GetArray ()) {
        if (read == MaxIconRequests) {
            Report ("Error: at most 16 AttributeIconProp requests are read; the rest are left out");
            break;
        }
        ++read;
        AttributeIconProp prop;
        if (prop.Deserialize (element))
            out.Push (std::move (prop));
    }
    return true;
}

} // namespace Attribute

namespace RapidJsonParsers {

bool ReadEnumStringFromJsonObj (const rapidjson::Value& obj, const char* name, Attribute::AttributeSize& out,
                                const std::map<std::string, Attribute::AttributeSize>& table)
{
    if (name == nullptr || !obj.IsObject ())
        return false;
    const auto it = obj.FindMember (name);
    if (it == obj.MemberEnd ())
        return false;
    const rapidjson::Value& member = it->value;
    if (member.IsInt ()) {
        out = static_cast<Attribute::AttributeSize> (member.GetInt ());
        return true;
    }
    if (!member.IsString ())
        return false;
    // Compared with its length: a name with an embedded zero byte is not a table name.
    const auto found = table.find (std::string (member.GetString (), member.GetStringLength ()));
    if (found == table.end ())
        return false;
    out = found->second;
    return true;
}

} // namespace RapidJsonParsers
} // namespace vemrox
