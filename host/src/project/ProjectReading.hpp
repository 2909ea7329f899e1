// Reading a project file's parts that more than one reader needs: attribute references,
// the attribute tables, GUIDs, object parameters, and single elements read against a
// project already loaded. Every failure throws LoadError naming file, record and field.
#pragma once

#include <string>

#include "project/JsonFields.hpp"
#include "project/Project.hpp"

namespace host {

// The name of the building material the loader makes for roofs without one, when the
// project has none to give them.
constexpr const char* kDefaultBuildingMaterialName = "Default Building Material";

// An attribute by name or by index (0: none).
template <typename T>
Int32 AttributeRef (Fields& f, const JsonValue& v, const std::string& path, const AttributeTable<T>& table, const char* kind)
{
    if (v.IsString ()) {
        std::string name (v.GetString (), v.GetStringLength ());
        const T* a = table.FindByName (name);
        if (a == nullptr)
            f.Fail (path, std::string ("no ") + kind + " '" + Printable (name) + "'");
        return a->index;
    }
    Int32 index = f.IntegerOf (v, path, 0, 0x7FFFFFFF);
    if (index != 0 && table.Find (index) == nullptr)
        f.Fail (path, std::string ("no ") + kind + " " + std::to_string (index));
    return index;
}

template <typename T>
Int32 AttributeRef (Fields& f, const char* name, const AttributeTable<T>& table, const char* kind, Int32 def)
{
    const JsonValue* v = f.Find (name);
    return v == nullptr ? def : AttributeRef (f, *v, name, table, kind);
}

API_Guid ReadGuid (Fields& f, const char* name);

// A plan polygon: its outline, holes and arcs fields (arcsField may be null), checked as
// the roof tool takes polygons.
Polygon ReadPlanPolygon (Fields& f, const char* outlineField, const char* holesField, const char* arcsField);

// The attribute tables of a file's top level (layers, pens, ... profiles). Layer 1 is
// always there; the file may give its own.
void ReadAttributes (Fields& top, Attributes& attributes);

// An object's parameters: {"name": value, ...} to be completed from its library part, or
// the full list as the host saves it.
void ReadParameters (Fields& f, const JsonValue& v, ObjectData& o);

// One element's fields, read against a project already loaded: its attributes, stories
// and element ids.
void ReadElementAgainst (const ProjectDb& db, Fields& f, ProjectElement& e);

} // namespace host
