// Reading the fields of one JSON object of a hand-written file (a project or a
// session): every read that fails names the file, the record (an element, a step)
// and the field, and fields that are never read are refused as unknown.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "files/InputFile.hpp"
#include "model3d/Tolerances.hpp"
#include "project/ProjectTypes.hpp"

namespace host {

using JsonValue = rapidjson::Value;

// Degrees to radians as every file of the host reads them.
double RadiansOf (double degrees);

// The largest coordinate, length or level (m) a file may give, either way from 0: the
// model's own bound, so that whatever loads can be built.
constexpr double kMaxLength = model3d::kMaxCoordinate;

// The largest angle (degrees) a file may give, either way: ten full turns. The host keeps an
// element's angle as it was given, so a turn or two more or less is a real project's.
constexpr double kMaxAngleDegrees = 3600.0;

// The text as a message may show it: control characters as \uXXXX, so a message stays on
// one line whatever a file holds.
inline std::string Printable (const std::string& text)
{
    std::string out;
    for (char c : text) {
        unsigned char u = static_cast<unsigned char> (c);
        if (u < 0x20 || u == 0x7F) {
            char code[8];
            std::snprintf (code, sizeof code, "\\u%04X", u);
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

// The first control character (U+0000 to U+001F, U+007F) in a text, or -1.
inline int ControlCharacterIn (const std::string& text)
{
    for (char c : text) {
        unsigned char u = static_cast<unsigned char> (c);
        if (u < 0x20 || u == 0x7F)
            return u;
    }
    return -1;
}

// Thrown by Fields::Fail with the whole message.
struct LoadError {
    std::string message;
};

// The fields of one JSON object of a record (an element, a story ...): every read names
// the file, the record and the field when it fails, and fields never read are refused.
class Fields {
public:
    Fields (const JsonValue& v, const std::string& file, const std::string& record, const std::string& prefix = "")
        : object (v), file (file), record (record), prefix (prefix)
    {
        if (!v.IsObject ())
            Fail ("", "expected an object");
    }

    [[noreturn]] void Fail (const std::string& field, const std::string& what) const
    {
        std::string message = file + ": ";
        if (!record.empty ())
            message += record + ": ";
        std::string path = prefix.empty () ? field : (field.empty () ? prefix.substr (0, prefix.size () - 1) : prefix + field);
        if (!path.empty ())
            message += "field '" + path + "': ";
        throw LoadError {message + what};
    }

    bool Has (const char* name) const { return object.HasMember (name); }

    const JsonValue* Find (const char* name)
    {
        auto it = object.FindMember (name);
        if (it == object.MemberEnd ())
            return nullptr;
        used.insert (name);
        return &it->value;
    }

    const JsonValue& Need (const char* name)
    {
        const JsonValue* v = Find (name);
        if (v == nullptr)
            Fail (name, "missing");
        return *v;
    }

    double Number (const char* name) { return NumberOf (Need (name), name); }
    double Number (const char* name, double def)
    {
        const JsonValue* v = Find (name);
        return v == nullptr ? def : NumberOf (*v, name);
    }
    double NumberOf (const JsonValue& v, const std::string& path) const
    {
        if (!v.IsNumber () || !std::isfinite (v.GetDouble ()))
            Fail (path, "expected a number");
        return v.GetDouble ();
    }

    Int32 Integer (const char* name, Int32 low, Int32 high) { return IntegerOf (Need (name), name, low, high); }
    Int32 Integer (const char* name, Int32 def, Int32 low, Int32 high)
    {
        const JsonValue* v = Find (name);
        return v == nullptr ? def : IntegerOf (*v, name, low, high);
    }
    Int32 IntegerOf (const JsonValue& v, const std::string& path, Int32 low, Int32 high) const
    {
        if (!v.IsInt64 ())
            Fail (path, "expected a whole number");
        Int64 n = v.GetInt64 ();
        if (n < low || n > high)
            Fail (path, "expected a whole number from " + std::to_string (low) + " to " + std::to_string (high));
        return static_cast<Int32> (n);
    }

    UInt32 Unsigned (const char* name, UInt32 def)
    {
        const JsonValue* v = Find (name);
        if (v == nullptr)
            return def;
        if (!v->IsUint ())
            Fail (name, "expected a whole number from 0 to 4294967295");
        return v->GetUint ();
    }

    bool Bool (const char* name, bool def)
    {
        const JsonValue* v = Find (name);
        if (v == nullptr)
            return def;
        if (!v->IsBool ())
            Fail (name, "expected true or false");
        return v->GetBool ();
    }

    std::string String (const char* name) { return StringOf (Need (name), name); }
    std::string String (const char* name, const std::string& def)
    {
        const JsonValue* v = Find (name);
        return v == nullptr ? def : StringOf (*v, name);
    }
    std::string StringOf (const JsonValue& v, const std::string& path) const
    {
        if (!v.IsString ())
            Fail (path, "expected a text");
        std::string text (v.GetString (), v.GetStringLength ());
        if (text.find ('\0') != std::string::npos)
            Fail (path, "a text cannot hold the character U+0000");
        return text;
    }

    // A text that names something (an attribute, an element, a library part ...): no
    // control characters, which no name in the host holds.
    std::string Name (const char* name) { return NameOf (Need (name), name); }
    std::string Name (const char* name, const std::string& def)
    {
        const JsonValue* v = Find (name);
        return v == nullptr ? def : NameOf (*v, name);
    }
    std::string NameOf (const JsonValue& v, const std::string& path) const
    {
        std::string text = StringOf (v, path);
        CheckName (path, text);
        return text;
    }
    void CheckName (const std::string& path, const std::string& text) const
    {
        int c = ControlCharacterIn (text);
        if (c >= 0) {
            char code[8];
            std::snprintf (code, sizeof code, "U+%04X", c);
            Fail (path, std::string ("a name cannot hold the control character ") + code);
        }
    }

    // A length, level or other distance in metres: at most kMaxLength either way.
    double Length (const char* name) { return LengthOf (Need (name), name); }
    double Length (const char* name, double def)
    {
        const JsonValue* v = Find (name);
        return v == nullptr ? def : LengthOf (*v, name);
    }
    double LengthOf (const JsonValue& v, const std::string& path) const
    {
        double d = NumberOf (v, path);
        if (!(std::fabs (d) <= kMaxLength))
            Fail (path, "expected a length from -10000000 to 10000000 m");
        return d;
    }

    // Degrees, or {"radians": x} for an angle that no number of degrees gives exactly.
    double Angle (const char* name) { return AngleOf (Need (name), name); }
    double Angle (const char* name, double def)
    {
        const JsonValue* v = Find (name);
        return v == nullptr ? def : AngleOf (*v, name);
    }
    double AngleOf (const JsonValue& v, const std::string& path) const
    {
        double radians = 0.0;
        if (v.IsNumber ())
            radians = RadiansOf (v.GetDouble ());
        else if (v.IsObject () && v.MemberCount () == 1 && v.HasMember ("radians") && v["radians"].IsNumber ())
            radians = v["radians"].GetDouble ();
        else
            Fail (path, "expected an angle in degrees");
        if (!(std::fabs (radians) <= RadiansOf (kMaxAngleDegrees)))
            Fail (path, "expected an angle from -3600 to 3600 degrees");
        return radians;
    }

    Point2 PointOf (const JsonValue& v, const std::string& path) const
    {
        if (!v.IsArray () || v.Size () != 2 || !v[0].IsNumber () || !v[1].IsNumber ())
            Fail (path, "expected a point [x, y]");
        Point2 p {v[0].GetDouble (), v[1].GetDouble ()};
        if (!(std::fabs (p.x) <= kMaxLength && std::fabs (p.y) <= kMaxLength))
            Fail (path, "expected coordinates from -10000000 to 10000000 m");
        return p;
    }
    Point2 Point (const char* name) { return PointOf (Need (name), name); }
    Point2 Point (const char* name, Point2 def)
    {
        const JsonValue* v = Find (name);
        return v == nullptr ? def : PointOf (*v, name);
    }

    Point3 Point3Of (const JsonValue& v, const std::string& path) const
    {
        if (!v.IsArray () || v.Size () != 3 || !v[0].IsNumber () || !v[1].IsNumber () || !v[2].IsNumber ())
            Fail (path, "expected a point [x, y, z]");
        Point3 p {v[0].GetDouble (), v[1].GetDouble (), v[2].GetDouble ()};
        if (!(std::fabs (p.x) <= kMaxLength && std::fabs (p.y) <= kMaxLength && std::fabs (p.z) <= kMaxLength))
            Fail (path, "expected coordinates from -10000000 to 10000000 m");
        return p;
    }

    // A contour: at least three points, without a repeat of the first at the end.
    std::vector<Point2> ContourOf (const JsonValue& v, const std::string& path) const
    {
        if (!v.IsArray ())
            Fail (path, "expected a list of points");
        std::vector<Point2> points;
        for (rapidjson::SizeType i = 0; i < v.Size (); ++i)
            points.push_back (PointOf (v[i], path + "[" + std::to_string (i) + "]"));
        if (points.size () > 1 && points.back () == points.front ())
            points.pop_back ();
        if (points.size () < 3)
            Fail (path, "expected at least 3 points");
        return points;
    }

    const JsonValue& ArrayOf (const char* name)
    {
        const JsonValue& v = Need (name);
        if (!v.IsArray ())
            Fail (name, "expected a list");
        return v;
    }

    // A nested object, read with the field names prefixed ("overrides.top.on").
    Fields Sub (const char* name)
    {
        const JsonValue& v = Need (name);
        Fields sub (v, file, record, prefix + name + ".");
        return sub;
    }
    Fields SubOf (const JsonValue& v, const std::string& path) const { return Fields (v, file, record, prefix + path + "."); }

    void Done () const
    {
        for (auto it = object.MemberBegin (); it != object.MemberEnd (); ++it) {
            std::string name (it->name.GetString (), it->name.GetStringLength ());
            if (used.count (name) == 0)
                Fail (Printable (name), "unknown field");
        }
    }

    const std::string& File () const { return file; }
    const std::string& Record () const { return record; }

private:
    const JsonValue& object;
    std::string file;
    std::string record;
    std::string prefix;
    std::set<std::string> used;
};

} // namespace host
