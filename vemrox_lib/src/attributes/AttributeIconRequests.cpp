/*
 * Reads a page's JSON icon requests into AttributeIconProp records and compares such records.
 * DeserializeSizes walks the array and keeps the elements whose Deserialize succeeds; that one
 * reads the size class, then the button, list and tooltip slots, each an AttributeIconSize that
 * takes its width and height through ReadSide. Reading an element stops at its first failure. Each
 * level reports for itself, so a bad width is reported by ReadSide and again by ReadSlot for its
 * slot.
 */
#include "attributes/AttributeIconRequests.hpp"

#include <tuple>

#include "ResourceIds.hpp"
#include "utils/RapidJsonParsers.hpp"

namespace vemrox {
namespace Attribute {

const std::map<std::string, AttributeSize> AttributeSizeTable = {
    {"small", SizeSmall},
    {"normal", SizeNormal},
    {"large", SizeLarge},
};

namespace {

// Items of the icon request texts (list 147).
enum : short {
    IconSizeNotObjectItem = 1,
    IconWidthUnreadableItem = 2,
    IconWidthRangeItem = 3,
    IconHeightUnreadableItem = 4,
    IconHeightRangeItem = 5,
    IconPropNotObjectItem = 6,
    IconPropSizeUnreadableItem = 7,
    IconPropButtonUnreadableItem = 8,
    IconPropListUnreadableItem = 9,
    IconPropTooltipUnreadableItem = 10,
    IconPropsNotArrayItem = 11,
    IconPropsTooManyItem = 12,
};

// The text comes from the add-on's own resources. The false argument keeps the message in the
// report window without a dialog, so a list of bad requests does not stop the user at each one.
void Report (short item)
{
    GS::UniString text;
    RSGetIndString (&text, IconRequestStrListId, item, ACAPI_GetOwnResModule ());
    ACAPI_WriteReport (text, false);
}

// Reads one side. The range is checked on the number as sent, before it is narrowed, so
// a huge request cannot wrap into a small one.
bool ReadSide (const rapidjson::Value& obj, const char* name, short& out, short readFailure, short rangeFailure)
{
    // A missing member, or one that is not an integer, passes this block untouched and is left to
    // ReadShortFromJsonObj, whose refusal gives readFailure.
    const auto it = obj.FindMember (name);
    if (it != obj.MemberEnd () && (it->value.IsInt64 () || it->value.IsUint64 ())) {
        // IsInt64 is false for numbers above the signed 64-bit range, so those count as out of
        // range too. 70000 is refused here; cut to 16 bits it would have become 4464.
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

bool ReadSlot (const rapidjson::Value& obj, const char* name, AttributeIconSize& out, short failure)
{
    // A missing slot gives this one report. A slot that is present but bad has already been
    // reported by Deserialize, and this report adds which slot it was.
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

// The result of the read is dropped. After a failure, whatever was not read keeps its default, and
// the report is the only sign.
AttributeIconSize::AttributeIconSize (const rapidjson::Value& value)
{
    Deserialize (value);
}

bool AttributeIconSize::Deserialize (const rapidjson::Value& value)
{
    if (!value.IsObject ()) {
        Report (IconSizeNotObjectItem);
        return false;
    }
    // A bad width ends the read, so the height is then neither read nor reported.
    return ReadSide (value, "width", width, IconWidthUnreadableItem,
                     IconWidthRangeItem) &&
           ReadSide (value, "height", height, IconHeightUnreadableItem,
                     IconHeightRangeItem);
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
    // Width decides and height breaks ties, so 16 x 32 comes before 24 x 8. These are the fields
    // operator== compares, which keeps the two in agreement for sorted containers.
    return std::tie (width, height) < std::tie (other.width, other.height);
}

bool AttributeIconSize::ImageIsEmpty () const
{
    return image.IsEmpty ();
}

bool AttributeIconSize::IsValidSize () const
{
    // Zero passes Deserialize but not this test, so a slot of 0 x 0 is accepted and gets no image.
    return width > 0 && height > 0;
}

AttributeIconProp::AttributeIconProp (const rapidjson::Value& value)
{
    Deserialize (value);
}

bool AttributeIconProp::Deserialize (const rapidjson::Value& value)
{
    if (!value.IsObject ()) {
        Report (IconPropNotObjectItem);
        return false;
    }
    if (!RapidJsonParsers::ReadEnumStringFromJsonObj (value, "size", size, AttributeSizeTable)) {
        Report (IconPropSizeUnreadableItem);
        return false;
    }
    return ReadSlot (value, "button", button, IconPropButtonUnreadableItem) &&
           ReadSlot (value, "list", list, IconPropListUnreadableItem) &&
           ReadSlot (value, "tooltip", tooltip, IconPropTooltipUnreadableItem);
}

bool AttributeIconProp::operator== (const AttributeIconProp& other) const
{
    return size == other.size && button == other.button && list == other.list && tooltip == other.tooltip;
}

bool AttributeIconProp::operator!= (const AttributeIconProp& other) const
{
    return !(*this == other);
}

// The first field that differs decides. A field added to operator== has to be added here as well,
// or records that are unequal would count as equivalent in a sorted container.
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
        Report (IconPropsNotArrayItem);
        return false;
    }
    // Counts the elements looked at, not those kept, so bad ones use up the limit too: with 2 bad
    // ones among the first 16 of 20, out ends up with 14.
    rapidjson::SizeType read = 0;
    for (const rapidjson::Value& element : value.GetArray ()) {
        if (read == MaxIconRequests) {
            Report (IconPropsTooManyItem);
            break;
        }
        ++read;
        AttributeIconProp prop;
        if (prop.Deserialize (element))
            out.Push (std::move (prop));
    }
    // An empty array, or one in which each element failed, is still a success and leaves out
    // empty.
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
