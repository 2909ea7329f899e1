// Reading the attribute tables of a project file.
#include "project/ProjectReading.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <type_traits>

namespace host {

namespace {

using Value = rapidjson::Value;

class AttributeReader {
public:
    explicit AttributeReader (Attributes& a) : a (a) {}

    void Read (Fields& top)
    {
        Layer layer;
        layer.index = 1;
        layer.name = "Default Layer";
        layer.guid = GuidFromName ("layer#1");
        a.layers.Put (layer);
        defaultLayer = true;
        ReadTable<Layer> (top, "layers", "layer", a.layers, [] (Fields& f, Layer& l) {
            l.flags = (f.Bool ("hidden", false) ? 0x0001u : 0u) | (f.Bool ("locked", false) ? 0x0002u : 0u);
        });
        if (top.Has ("pens")) {
            const Value& list = top.ArrayOf ("pens");
            for (rapidjson::SizeType i = 0; i < list.Size (); ++i) {
                Fields f (list[i], top.File (), "pen #" + std::to_string (i + 1));
                Pen pen;
                pen.index = f.Integer ("index", 0, 1, PenCount);
                auto rgb = Color (f, "color", {0.0, 0.0, 0.0});
                pen.red = rgb[0];
                pen.green = rgb[1];
                pen.blue = rgb[2];
                pen.width = f.Length ("width", pen.width);
                pen.description = f.Name ("description", "");
                f.Done ();
                if (a.pens.Find (pen.index) != nullptr)
                    f.Fail ("index", "pen " + std::to_string (pen.index) + " is given twice");
                a.pens.Put (pen);
            }
        }
        ReadTable<LineType> (top, "lineTypes", "line type", a.lineTypes, [] (Fields& f, LineType& l) {
            l.period = f.Length ("period", 0.0);
            l.height = f.Length ("height", 0.0);
        });
        ReadTable<FillType> (top, "fills", "fill", a.fills, [] (Fields& f, FillType& l) {
            l.solid = f.Bool ("solid", false);
            l.empty = f.Bool ("empty", false);
            l.spacingX = f.Length ("spacingX", 0.0);
            l.spacingY = f.Length ("spacingY", 0.0);
        });
        ReadTable<SurfaceMaterial> (top, "surfaceMaterials", "surface material", a.surfaces, [this] (Fields& f, SurfaceMaterial& m) {
            auto rgb = Color (f, "color", {m.red, m.green, m.blue});
            m.red = rgb[0];
            m.green = rgb[1];
            m.blue = rgb[2];
            m.transparency = f.Number ("transparency", 0.0);
            m.texture = f.Name ("texture", "");
        });
        ReadTable<BuildingMaterial> (top, "buildingMaterials", "building material", a.buildingMaterials, [this] (Fields& f, BuildingMaterial& m) {
            m.surface = AttributeRef (f, "surface", a.surfaces, "surface material", 0);
            m.cutFill = AttributeRef (f, "cutFill", a.fills, "fill", 0);
            m.priority = f.Integer ("priority", 0, 0, 999);
        });
        ReadTable<Composite> (top, "composites", "composite", a.composites, [this] (Fields& f, Composite& c) {
            const Value& skins = f.ArrayOf ("skins");
            for (rapidjson::SizeType i = 0; i < skins.Size (); ++i) {
                std::string path = "skins[" + std::to_string (i) + "]";
                Fields s = f.SubOf (skins[i], path);
                Skin skin;
                skin.buildingMaterial = AttributeRef (s, "buildingMaterial", a.buildingMaterials, "building material", 0);
                skin.thickness = s.Length ("thickness");
                skin.framePen = static_cast<Int16> (s.Integer ("framePen", 1, 0, PenCount));
                skin.flags = static_cast<Int16> (s.Integer ("flags", 0, 0, 0x7FFF));
                s.Done ();
                c.skins.push_back (skin);
            }
        });
        ReadTable<Profile> (top, "profiles", "profile", a.profiles, [] (Fields& f, Profile& p) {
            p.wall = f.Bool ("wall", true);
            p.beam = f.Bool ("beam", false);
            p.column = f.Bool ("column", false);
        });
    }

private:
    template <typename T>
    void ReadTable (Fields& top, const char* field, const char* kind, AttributeTable<T>& table,
                    const std::function<void (Fields&, T&)>& readRest)
    {
        if (!top.Has (field))
            return;
        const Value& list = top.ArrayOf (field);
        Int32 next = 1;
        for (const T& existing : table.All ())
            next = std::max (next, existing.index + 1);
        for (rapidjson::SizeType i = 0; i < list.Size (); ++i) {
            std::string record = std::string (kind) + " #" + std::to_string (i + 1);
            if (list[i].IsObject () && list[i].HasMember ("name") && list[i]["name"].IsString ())
                record = std::string (kind) + " '" + Printable (std::string (list[i]["name"].GetString (), list[i]["name"].GetStringLength ())) + "'";
            Fields f (list[i], top.File (), record);
            T item;
            item.name = f.Name ("name");
            item.index = f.Integer ("index", next, 1, 0x7FFFFFFF);
            item.guid = GuidFromName (std::string (kind) + "#" + std::to_string (item.index));
            if (f.Has ("guid"))
                item.guid = ReadGuid (f, "guid");
            readRest (f, item);
            f.Done ();
            if (table.Find (item.index) != nullptr && !(std::is_same<T, Layer>::value && item.index == 1 && defaultLayer))
                f.Fail ("index", std::string ("index ") + std::to_string (item.index) + " is given twice");
            if (const T* same = table.FindByName (item.name))
                if (same->index != item.index)
                    f.Fail ("name", "the name is given twice");
            if (std::is_same<T, Layer>::value && item.index == 1)
                defaultLayer = false;
            table.Put (item);
            next = std::max (next, item.index + 1);
        }
    }

    std::array<double, 3> Color (Fields& f, const char* name, std::array<double, 3> def)
    {
        const Value* v = f.Find (name);
        if (v == nullptr)
            return def;
        if (!v->IsArray () || v->Size () != 3)
            f.Fail (name, "expected a colour [red, green, blue] with values from 0 to 1");
        std::array<double, 3> rgb;
        for (rapidjson::SizeType i = 0; i < 3; ++i) {
            if (!(*v)[i].IsNumber () || (*v)[i].GetDouble () < 0.0 || (*v)[i].GetDouble () > 1.0)
                f.Fail (name, "expected a colour [red, green, blue] with values from 0 to 1");
            rgb[i] = (*v)[i].GetDouble ();
        }
        return rgb;
    }

    Attributes& a;
    bool defaultLayer = true;
};

} // namespace

API_Guid ReadGuid (Fields& f, const char* name)
{
    std::string text = f.String (name);
    GS::Guid g;
    if (g.FromString (text.c_str ()) != NoError || g.IsNull ())
        f.Fail (name, "expected a GUID");
    return GSGuid2APIGuid (g);
}

void ReadAttributes (Fields& top, Attributes& attributes)
{
    AttributeReader (attributes).Read (top);
}

} // namespace host
