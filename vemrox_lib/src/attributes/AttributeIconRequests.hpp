// Icon requests of a page: per size class, the pixel sizes of the button, list-row and
// tooltip images of every attribute. The same records carry the drawn images back.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <rapidjson/document.h>

#include "ACAPinc.h"
#include "GSRoot.hpp"

namespace vemrox {
namespace Attribute {

// Size class; a value outside 0 to 2 stays as read (written back as "unknown").
enum AttributeSize : int32_t {
    SizeSmall  = 0,
    SizeNormal = 1,
    SizeLarge  = 2
};

// Size-class names, matched exactly.
extern const std::map<std::string, AttributeSize> AttributeSizeTable;

// Largest width or height a request may ask for: three images per request and attribute
// must stay affordable.
constexpr int MaxIconSide = 1024;
// Requests read from one list; the rest of a longer list is left out.
constexpr unsigned MaxIconRequests = 16;

struct AttributeIconSize {
    short         width = 0;
    short         height = 0;
    GS::UniString image;    // "data:image/png;base64,..." once drawn; empty otherwise

    AttributeIconSize () = default;
    AttributeIconSize (short width, short height);
    explicit AttributeIconSize (const rapidjson::Value& value);

    // Reads {"width", "height"}, each an integer from 0 to MaxIconSide; false after a
    // report. A width read before a failing height keeps its new value.
    bool Deserialize (const rapidjson::Value& value);

    // The image is not compared.
    bool operator== (const AttributeIconSize& other) const;
    bool operator!= (const AttributeIconSize& other) const;
    bool operator< (const AttributeIconSize& other) const;

    bool ImageIsEmpty () const;
    // Only valid sizes are drawn.
    bool IsValidSize () const;

    // Writes the image text (a string value).
    template <typename Writer> void Serialize (Writer& writer) const;
};

struct AttributeIconProp {
    AttributeSize     size = SizeNormal;
    AttributeIconSize button;
    AttributeIconSize list;
    AttributeIconSize tooltip;

    AttributeIconProp () = default;
    explicit AttributeIconProp (const rapidjson::Value& value);

    // Reads {"size", "button", "list", "tooltip"}; other members are ignored. False after
    // a report; members read before the failure keep their new values.
    bool Deserialize (const rapidjson::Value& value);

    bool operator== (const AttributeIconProp& other) const;
    bool operator!= (const AttributeIconProp& other) const;
    bool operator< (const AttributeIconProp& other) const;

    // Reads an array of requests into out (emptied first): a bad element is reported and
    // left out, elements past MaxIconRequests are left out with one report. False only
    // when the value is not an array.
    static bool DeserializeSizes (const rapidjson::Value& value, GS::Array<AttributeIconProp>& out);

    // Writes one member into the caller's object: the size name, then an object of the
    // images that are drawn ("button", "list", "tooltip").
    template <typename Writer> void Serialize (Writer& writer) const;
};

// "small", "normal", "large", or "unknown" for any other value.
const char* SizeName (AttributeSize size);

} // namespace Attribute

namespace RapidJsonParsers {

// A size class: an integer that fits 32 signed bits is taken unchanged; a string is looked
// up in the table (false and out unchanged when it is not there). False when obj is not
// an object, the member is missing or of another kind.
bool ReadEnumStringFromJsonObj (const rapidjson::Value& obj, const char* name, Attribute::AttributeSize& out,
                                const std::map<std::string, Attribute::AttributeSize>& table);

} // namespace RapidJsonParsers
} // namespace vemrox
