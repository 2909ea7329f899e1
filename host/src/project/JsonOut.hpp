// Building the JSON values of a project file: texts, points, contours, angles, polygons
// and attribute references, made in one allocator.
#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "project/Project.hpp"
#include "project/ProjectValues.hpp"

namespace host {

// Builds values that all draw on one allocator, so a finished value can be handed to another or to
// the document without a copy: AddMember and PushBack move it in and leave the source null. Field
// names are passed by StringRef and not copied, so they must outlive the document, as string
// literals do.
class JsonOut {
public:
    using Value = rapidjson::Value;
    using Alloc = rapidjson::Document::AllocatorType;

    explicit JsonOut (Alloc& alloc) : alloc (alloc) {}

    Alloc& a () { return alloc; }
    // Copies the characters by length, so the string may go away afterwards and a zero character
    // inside it does not cut it short.
    Value Text (const std::string& s) { return Value (s.c_str (), static_cast<rapidjson::SizeType> (s.size ()), a ()); }
    void Add (Value& object, const char* name, Value&& v) { object.AddMember (rapidjson::StringRef (name), v, a ()); }

    Value Point (const Point2& p)
    {
        Value v (rapidjson::kArrayType);
        v.PushBack (p.x, a ()).PushBack (p.y, a ());
        return v;
    }

    Value Contour (const std::vector<Point2>& points)
    {
        Value v (rapidjson::kArrayType);
        for (const Point2& p : points)
            v.PushBack (Point (p), a ());
        return v;
    }

    // Gives the two forms that Fields::AngleOf reads back: a plain number when DegreesOf finds the
    // degrees, else {"radians": x} with the value as it was passed in.
    Value Angle (double radians)
    {
        double degrees = 0.0;
        if (DegreesOf (radians, degrees))
            return Value (degrees);
        Value v (rapidjson::kObjectType);
        Add (v, "radians", Value (radians));
        return v;
    }

    // With three contours the first goes under outline and the other two under holes; with one, no
    // holes field is written, and with none, nothing at all. A null arcs name leaves the arcs out.
    void PutPolygon (Value& v, const Polygon& p, const char* outline, const char* holes, const char* arcs)
    {
        if (p.contours.empty ())
            return;
        v.AddMember (rapidjson::StringRef (outline), Contour (p.contours[0]), a ());
        if (p.contours.size () > 1) {
            Value list (rapidjson::kArrayType);
            for (size_t i = 1; i < p.contours.size (); ++i)
                list.PushBack (Contour (p.contours[i]), a ());
            v.AddMember (rapidjson::StringRef (holes), list, a ());
        }
        if (arcs != nullptr && !p.arcs.empty ()) {
            Value list (rapidjson::kArrayType);
            for (const PolyArc& arc : p.arcs) {
                Value av (rapidjson::kObjectType);
                Add (av, "from", Value (arc.begIndex));
                Add (av, "to", Value (arc.endIndex));
                av.AddMember ("angle", Angle (arc.angle), a ());
                list.PushBack (av, a ());
            }
            v.AddMember (rapidjson::StringRef (arcs), list, a ());
        }
    }

    // An attribute by name when it has one, else by index (0: none).
    template <typename T>
    Value Ref (const AttributeTable<T>& table, Int32 index)
    {
        // A name is written only when looking it up leads back to this very entry. If two
        // attributes share a name, the one FindByName does not return is written by its index, as
        // is an index the table does not hold.
        const T* item = table.Find (index);
        if (item != nullptr && !item->name.empty () && table.FindByName (item->name) == item)
            return Text (item->name);
        return Value (index);
    }

    Value Names (const std::vector<std::string>& names)
    {
        Value v (rapidjson::kArrayType);
        for (const std::string& name : names)
            v.PushBack (Text (name), a ());
        return v;
    }

    // The fields a file leaves out when they hold their defaults.
    void AddIf (Value& v, const char* name, bool write, Value&& value)
    {
        // The caller has built the value either way; it is simply not added when write is false.
        if (write)
            Add (v, name, std::move (value));
    }

    Value Color (double r, double g, double b)
    {
        Value v (rapidjson::kArrayType);
        v.PushBack (r, a ()).PushBack (g, a ()).PushBack (b, a ());
        return v;
    }

    Value ColorOf (const double rgb[3]) { return Color (rgb[0], rgb[1], rgb[2]); }

private:
    Alloc& alloc;
};

// The attribute tables and folders of a project, added to the file's top level.
void WriteAttributes (const Attributes& attributes, rapidjson::Value& root, rapidjson::Document::AllocatorType& alloc);

} // namespace host
