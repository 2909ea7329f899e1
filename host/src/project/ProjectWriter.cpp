// Writing project files: every element, parameter, link and group, laid out for people.
#include "project/ProjectFile.hpp"
#include "project/ProjectWriting.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "project/AttributeNames.hpp"
#include "project/ProjectValues.hpp"

namespace host {

namespace {

using Value = rapidjson::Value;
using Document = rapidjson::Document;
using Alloc = rapidjson::Document::AllocatorType;

class Writer {
public:
    Writer (const ProjectDb& db, Alloc& alloc) : db (db), alloc (alloc) {}

    Value ElementValue (const ProjectElement& e) { return Element (e); }
    Value ParamValueOf (const ObjectParam& p) { return ParamValue (p); }

    std::string Write ()
    {
        Value root (rapidjson::kObjectType);
        Add (root, "format", Text ("ardeno-project"));
        Add (root, "version", Value (1));
        root.AddMember ("units", Units (), a ());
        Value stories (rapidjson::kArrayType);
        for (const Story& s : db.Stories ()) {
            Value v (rapidjson::kObjectType);
            Add (v, "index", Value (s.index));
            Add (v, "level", Value (s.level));
            Add (v, "name", Text (s.name));
            stories.PushBack (v, a ());
        }
        root.AddMember ("stories", stories, a ());
        Add (root, "currentStory", Value (db.CurrentStory ()));
        WriteAttributes (root);
        Value elements (rapidjson::kArrayType);
        for (const ProjectElement& e : db.Elements ())
            elements.PushBack (Element (e), a ());
        root.AddMember ("elements", elements, a ());
        Value links (rapidjson::kArrayType);
        for (const ElementLink& l : db.Links ()) {
            Value v (rapidjson::kObjectType);
            Add (v, "from", Text (IdOf (l.from)));
            Add (v, "to", Text (IdOf (l.to)));
            Add (v, "flags", Value (l.flags));
            links.PushBack (v, a ());
        }
        root.AddMember ("links", links, a ());
        Value groups (rapidjson::kArrayType);
        for (const Group& g : db.Groups ()) {
            Value v (rapidjson::kObjectType);
            Add (v, "id", Text (g.fileId));
            if (g.guid != GuidFromName ("group:" + g.fileId))
                Add (v, "guid", Text (APIGuidToString (g.guid).ToUTF8 ()));
            Value members (rapidjson::kArrayType);
            for (const API_Guid& m : g.members)
                members.PushBack (Text (IdOf (m)), a ());
            v.AddMember ("members", members, a ());
            groups.PushBack (v, a ());
        }
        root.AddMember ("groups", groups, a ());
        Value selection (rapidjson::kArrayType);
        for (const API_Guid& g : db.Selection ())
            selection.PushBack (Text (IdOf (g)), a ());
        root.AddMember ("selection", selection, a ());
        Add (root, "suspendGroups", Value (db.GroupsSuspended ()));
        std::string text;
        Print (root, 0, text);
        return text + "\n";
    }

private:
    Alloc& a () { return alloc; }
    Value Text (const std::string& s) { return Value (s.c_str (), static_cast<rapidjson::SizeType> (s.size ()), a ()); }
    void Add (Value& object, const char* name, Value&& v) { object.AddMember (rapidjson::StringRef (name), v, a ()); }

    std::string IdOf (const API_Guid& guid) const
    {
        if (const ProjectElement* e = db.Find (guid))
            return e->fileId;
        if (const Group* g = db.FindGroup (guid))
            return g->fileId;
        return std::string ();
    }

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

    Value Angle (double radians)
    {
        double degrees = 0.0;
        if (DegreesOf (radians, degrees))
            return Value (degrees);
        Value v (rapidjson::kObjectType);
        Add (v, "radians", Value (radians));
        return v;
    }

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
        const T* item = table.Find (index);
        if (item != nullptr && !item->name.empty () && table.FindByName (item->name) == item)
            return Text (item->name);
        return Value (index);
    }

    static const char* StructureName (Int32 s)
    {
        return s == CompositeStructure ? "composite" : (s == ProfileStructure ? "profile" : "basic");
    }

    Value Units ()
    {
        const WorkingUnits& u = db.Units ();
        Value v (rapidjson::kObjectType);
        Add (v, "lengthUnit", Value (u.lengthUnit));
        Add (v, "areaUnit", Value (u.areaUnit));
        Add (v, "volumeUnit", Value (u.volumeUnit));
        Add (v, "angleUnit", Value (u.angleUnit));
        Add (v, "roundInch", Value (u.roundInch));
        Add (v, "lengthDecimals", Value (u.lengthDecimals));
        Add (v, "areaDecimals", Value (u.areaDecimals));
        Add (v, "volumeDecimals", Value (u.volumeDecimals));
        Add (v, "angleDecimals", Value (u.angleDecimals));
        Add (v, "angleAccuracy", Value (u.angleAccuracy));
        return v;
    }

    template <typename T>
    Value Head (const T& item, const char* kind)
    {
        Value v (rapidjson::kObjectType);
        Add (v, "index", Value (item.index));
        Add (v, "name", Text (item.name));
        if (item.guid != GuidFromName (std::string (kind) + "#" + std::to_string (item.index)))
            Add (v, "guid", Text (APIGuidToString (item.guid).ToUTF8 ()));
        if (item.modiTime != 0)
            Add (v, "modiTime", Value (static_cast<uint64_t> (item.modiTime)));
        if (!item.folder.empty ())
            v.AddMember ("folder", Names (item.folder), a ());
        return v;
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
        if (write)
            Add (v, name, std::move (value));
    }

    Value ColorOf (const double rgb[3]) { return Color (rgb[0], rgb[1], rgb[2]); }

    Value LineItemValue (const LineItem& item)
    {
        Value v (rapidjson::kObjectType);
        Add (v, "type", Value (rapidjson::StringRef (kLineItemNames[item.type - 1])));
        const LineItemMembers& m = kLineItemMembers[item.type - 1];
        if (m.centerOffs)
            Add (v, "centerOffs", Value (item.centerOffs));
        if (m.length)
            Add (v, "length", Value (item.length));
        if (m.begPos)
            v.AddMember ("begPos", Point (item.begPos), a ());
        if (m.endPos)
            v.AddMember ("endPos", Point (item.endPos), a ());
        if (m.radius)
            Add (v, "radius", Value (item.radius));
        if (m.angles) {
            v.AddMember ("begAngle", Angle (item.begAngle), a ());
            v.AddMember ("endAngle", Angle (item.endAngle), a ());
        }
        return v;
    }

    Value TextureValue (const Texture& t)
    {
        if (t.xSize == 1.0 && t.ySize == 1.0 && t.angle == 0.0 && t.status == 0 && !t.missingPict)
            return Text (t.name);
        Value v (rapidjson::kObjectType);
        Add (v, "name", Text (t.name));
        Add (v, "xSize", Value (t.xSize));
        Add (v, "ySize", Value (t.ySize));
        v.AddMember ("angle", Angle (t.angle), a ());
        AddIf (v, "status", t.status != 0, Value (t.status));
        AddIf (v, "missingPict", t.missingPict, Value (true));
        return v;
    }

    template <typename T>
    void PutFolders (Value& lists, const char* field, const AttributeTable<T>& table, const char* kind)
    {
        if (table.folders.empty ())
            return;
        Value list (rapidjson::kArrayType);
        for (const AttributeFolder& folder : table.folders) {
            Value v (rapidjson::kObjectType);
            v.AddMember ("path", Names (folder.path), a ());
            if (folder.guid != FolderGuidFromPath (kind, folder.path))
                Add (v, "guid", Text (APIGuidToString (folder.guid).ToUTF8 ()));
            list.PushBack (v, a ());
        }
        lists.AddMember (rapidjson::StringRef (field), list, a ());
    }

    Value Color (double r, double g, double b)
    {
        Value v (rapidjson::kArrayType);
        v.PushBack (r, a ()).PushBack (g, a ()).PushBack (b, a ());
        return v;
    }

    void WriteAttributes (Value& root)
    {
        const Attributes& at = db.Attrs ();
        Value layers (rapidjson::kArrayType);
        for (const Layer& l : at.layers.All ()) {
            Value v = Head (l, "layer");
            Add (v, "locked", Value (l.Locked ()));
            Add (v, "hidden", Value (l.Hidden ()));
            AddIf (v, "forceWired", (l.flags & 0x0010u) != 0, Value (true));
            AddIf (v, "conClassId", l.conClassId != 0, Value (l.conClassId));
            layers.PushBack (v, a ());
        }
        root.AddMember ("layers", layers, a ());
        Value pens (rapidjson::kArrayType);
        for (const Pen& p : at.pens.All ()) {
            Value v (rapidjson::kObjectType);
            Add (v, "index", Value (p.index));
            v.AddMember ("color", Color (p.red, p.green, p.blue), a ());
            Add (v, "width", Value (p.width));
            Add (v, "description", Text (p.description));
            pens.PushBack (v, a ());
        }
        root.AddMember ("pens", pens, a ());
        Value lineTypes (rapidjson::kArrayType);
        for (const LineType& l : at.lineTypes.All ()) {
            Value v = Head (l, "line type");
            Add (v, "period", Value (l.period));
            Add (v, "height", Value (l.height));
            AddIf (v, "kind", l.kind != SolidLine, Value (rapidjson::StringRef (kLineKindNames[l.kind])));
            AddIf (v, "scaleDependent", (l.flags & kLineScaleDependent) != 0, Value (true));
            AddIf (v, "defineScale", l.defineScale != 100.0, Value (l.defineScale));
            if (!l.dashes.empty ()) {
                Value list (rapidjson::kArrayType);
                for (const DashItem& d : l.dashes) {
                    Value dv (rapidjson::kObjectType);
                    Add (dv, "dash", Value (d.dash));
                    Add (dv, "gap", Value (d.gap));
                    list.PushBack (dv, a ());
                }
                v.AddMember ("dashes", list, a ());
            }
            if (!l.items.empty ()) {
                Value list (rapidjson::kArrayType);
                for (const LineItem& item : l.items)
                    list.PushBack (LineItemValue (item), a ());
                v.AddMember ("items", list, a ());
            }
            lineTypes.PushBack (v, a ());
        }
        root.AddMember ("lineTypes", lineTypes, a ());
        Value fills (rapidjson::kArrayType);
        for (const FillType& f : at.fills.All ()) {
            Value v = Head (f, "fill");
            Add (v, "solid", Value (f.kind == SolidFill));
            Add (v, "empty", Value (f.kind == EmptyFill));
            Add (v, "spacingX", Value (f.spacingX));
            Add (v, "spacingY", Value (f.spacingY));
            AddIf (v, "kind", f.kind != VectorFill && f.kind != SolidFill && f.kind != EmptyFill, Value (rapidjson::StringRef (kFillKindNames[f.kind])));
            if (f.pattern != DefaultFillPattern (f.kind)) {
                Value list (rapidjson::kArrayType);
                for (unsigned char byte : f.pattern)
                    list.PushBack (Value (static_cast<int> (byte)), a ());
                v.AddMember ("pattern", list, a ());
            }
            AddIf (v, "forDrafting", (f.flags & kFillForDrafting) == 0, Value (false));
            AddIf (v, "forCover", (f.flags & kFillForCover) == 0, Value (false));
            AddIf (v, "forCut", (f.flags & kFillForCut) == 0, Value (false));
            AddIf (v, "scaleDependent", (f.flags & kFillScaleDependent) != 0, Value (true));
            fills.PushBack (v, a ());
        }
        root.AddMember ("fills", fills, a ());
        Value surfaces (rapidjson::kArrayType);
        for (const SurfaceMaterial& m : at.surfaces.All ()) {
            Value v = Head (m, "surface material");
            v.AddMember ("color", Color (m.red, m.green, m.blue), a ());
            Add (v, "transparency", Value (m.transparency));
            v.AddMember ("texture", TextureValue (m.texture), a ());
            AddIf (v, "mtype", m.mtype != 0, Value (m.mtype));
            AddIf (v, "ambientPc", m.ambientPc != 0, Value (m.ambientPc));
            AddIf (v, "diffusePc", m.diffusePc != 0, Value (m.diffusePc));
            AddIf (v, "specularPc", m.specularPc != 0, Value (m.specularPc));
            AddIf (v, "shine", m.shine != 0, Value (m.shine));
            AddIf (v, "transpAtt", m.transpAtt != 0, Value (m.transpAtt));
            AddIf (v, "emissionAtt", m.emissionAtt != 0, Value (m.emissionAtt));
            AddIf (v, "specularRGB", m.specular[0] != 0.0 || m.specular[1] != 0.0 || m.specular[2] != 0.0, ColorOf (m.specular));
            AddIf (v, "emissionRGB", m.emission[0] != 0.0 || m.emission[1] != 0.0 || m.emission[2] != 0.0, ColorOf (m.emission));
            if (m.fill != 0)
                v.AddMember ("fill", Ref (at.fills, m.fill), a ());
            AddIf (v, "fillCol", m.fillCol != 0, Value (m.fillCol));
            surfaces.PushBack (v, a ());
        }
        root.AddMember ("surfaceMaterials", surfaces, a ());
        Value buildingMaterials (rapidjson::kArrayType);
        for (const BuildingMaterial& m : at.buildingMaterials.All ()) {
            Value v = Head (m, "building material");
            v.AddMember ("surface", Ref (at.surfaces, m.surface), a ());
            v.AddMember ("cutFill", Ref (at.fills, m.cutFill), a ());
            Add (v, "priority", Value (m.priority));
            AddIf (v, "id", !m.id.empty (), Text (m.id));
            AddIf (v, "manufacturer", !m.manufacturer.empty (), Text (m.manufacturer));
            AddIf (v, "description", !m.description.empty (), Text (m.description));
            AddIf (v, "cutFillPen", m.cutFillPen != 1, Value (m.cutFillPen));
            AddIf (v, "cutFillBackgroundPen", m.cutFillBackgroundPen != 0, Value (m.cutFillBackgroundPen));
            if (m.cutMaterial != m.surface)
                v.AddMember ("cutMaterial", Ref (at.surfaces, m.cutMaterial), a ());
            AddIf (v, "cutFillOrientation", m.cutFillOrientation != 0, Value (m.cutFillOrientation));
            AddIf (v, "thermalConductivity", m.thermalConductivity != 0.0, Value (m.thermalConductivity));
            AddIf (v, "density", m.density != 0.0, Value (m.density));
            AddIf (v, "heatCapacity", m.heatCapacity != 0.0, Value (m.heatCapacity));
            AddIf (v, "embodiedEnergy", m.embodiedEnergy != 0.0, Value (m.embodiedEnergy));
            AddIf (v, "embodiedCarbon", m.embodiedCarbon != 0.0, Value (m.embodiedCarbon));
            AddIf (v, "showUncutLines", m.showUncutLines, Value (true));
            AddIf (v, "doNotParticipateInCollDet", m.doNotParticipateInCollDet, Value (true));
            buildingMaterials.PushBack (v, a ());
        }
        root.AddMember ("buildingMaterials", buildingMaterials, a ());
        Value composites (rapidjson::kArrayType);
        for (const Composite& c : at.composites.All ()) {
            Value v = Head (c, "composite");
            Value skins (rapidjson::kArrayType);
            for (const Skin& s : c.skins) {
                Value sv (rapidjson::kObjectType);
                sv.AddMember ("buildingMaterial", Ref (at.buildingMaterials, s.buildingMaterial), a ());
                Add (sv, "thickness", Value (s.thickness));
                Add (sv, "framePen", Value (s.framePen));
                Add (sv, "flags", Value (s.flags));
                skins.PushBack (sv, a ());
            }
            v.AddMember ("skins", skins, a ());
            AddIf (v, "forWall", (c.flags & 0x0001u) == 0, Value (false));
            AddIf (v, "forSlab", (c.flags & 0x0002u) == 0, Value (false));
            AddIf (v, "forRoof", (c.flags & 0x0004u) == 0, Value (false));
            AddIf (v, "forShell", (c.flags & 0x0008u) == 0, Value (false));
            if (!c.lines.empty ()) {
                Value list (rapidjson::kArrayType);
                for (const CompositeLine& l : c.lines) {
                    Value lv (rapidjson::kObjectType);
                    Add (lv, "pen", Value (l.pen));
                    if (l.lineType != 0)
                        lv.AddMember ("lineType", Ref (at.lineTypes, l.lineType), a ());
                    list.PushBack (lv, a ());
                }
                v.AddMember ("lines", list, a ());
            }
            composites.PushBack (v, a ());
        }
        root.AddMember ("composites", composites, a ());
        Value profiles (rapidjson::kArrayType);
        for (const Profile& p : at.profiles.All ()) {
            Value v = Head (p, "profile");
            Add (v, "wall", Value (p.wall));
            Add (v, "beam", Value (p.beam));
            Add (v, "column", Value (p.column));
            AddIf (v, "handrailType", p.handrail, Value (true));
            AddIf (v, "otherGDLObjectType", p.otherObject, Value (true));
            if (!p.hatches.empty ()) {
                Value list (rapidjson::kArrayType);
                for (const ProfileHatch& h : p.hatches) {
                    Value hv (rapidjson::kObjectType);
                    hv.AddMember ("buildingMaterial", Ref (at.buildingMaterials, h.buildingMaterial), a ());
                    Add (hv, "contourPen", Value (h.contourPen));
                    AddIf (hv, "core", h.core, Value (true));
                    PutPolygon (hv, h.outline, "outline", "holes", "arcs");
                    list.PushBack (hv, a ());
                }
                v.AddMember ("hatches", list, a ());
            }
            profiles.PushBack (v, a ());
        }
        root.AddMember ("profiles", profiles, a ());
        Value folders (rapidjson::kObjectType);
        PutFolders (folders, "layers", at.layers, "layer");
        PutFolders (folders, "lineTypes", at.lineTypes, "line type");
        PutFolders (folders, "fills", at.fills, "fill");
        PutFolders (folders, "surfaceMaterials", at.surfaces, "surface material");
        PutFolders (folders, "buildingMaterials", at.buildingMaterials, "building material");
        PutFolders (folders, "composites", at.composites, "composite");
        PutFolders (folders, "profiles", at.profiles, "profile");
        if (folders.MemberCount () > 0)
            root.AddMember ("attributeFolders", folders, a ());
    }

    Value Override (const MaterialOverride& o)
    {
        Value v (rapidjson::kObjectType);
        Add (v, "on", Value (o.on));
        v.AddMember ("material", Ref (db.Attrs ().surfaces, o.index), a ());
        return v;
    }

    void PutLibraryPart (Value& v, const std::string& unId, const std::u16string& name, Int32 libInd)
    {
        if (!unId.empty () || !name.empty ()) {
            Value part (rapidjson::kObjectType);
            if (!unId.empty ())
                Add (part, "unid", Text (unId));
            if (!name.empty ())
                Add (part, "name", Text (UTF16ToUTF8 (name)));
            v.AddMember ("libraryPart", part, a ());
        } else {
            Add (v, "libraryIndex", Value (libInd));
        }
    }

    // A parameter's value: a scalar, a list (one column) or a list of rows.
    Value ParamValue (const ObjectParam& p)
    {
        bool text = p.type == TextParam;
        if (!p.IsArray ()) {
            if (p.typeMod == ArrayMod)
                return Value (rapidjson::kArrayType);
            if (text)
                return Text (UTF16ToUTF8 (p.text));
            if (p.type == BooleanParam && (p.real == 0.0 || p.real == 1.0))
                return Value (p.real == 1.0);
            return Value (p.real);
        }
        std::vector<Value> cells;
        Int64 count = static_cast<Int64> (std::max (p.dim1, 0)) * std::max (p.dim2, 0);
        if (text) {
            std::u16string units (p.array.size () / 2, u'\0');
            std::memcpy (&units[0], p.array.data (), units.size () * 2);
            size_t at = 0;
            for (Int64 i = 0; i < count; ++i) {
                std::u16string cell;
                if (at < units.size ()) {
                    size_t end = units.find (u'\0', at);
                    if (end == std::u16string::npos)
                        end = units.size ();
                    cell = units.substr (at, end - at);
                    at = end + 1;
                }
                cells.push_back (Text (UTF16ToUTF8 (cell)));
            }
        } else {
            size_t available = p.array.size () / sizeof (double);
            for (Int64 i = 0; i < count; ++i) {
                double d = 0.0;
                if (static_cast<size_t> (i) < available)
                    std::memcpy (&d, p.array.data () + i * sizeof (double), sizeof (double));
                if (p.type == BooleanParam && (d == 0.0 || d == 1.0))
                    cells.push_back (Value (d == 1.0));
                else
                    cells.push_back (Value (d));
            }
        }
        Value list (rapidjson::kArrayType);
        for (Int32 r = 0; r < p.dim1; ++r) {
            Value row (rapidjson::kArrayType);
            for (Int32 c = 0; c < p.dim2; ++c)
                row.PushBack (cells[static_cast<size_t> (r) * p.dim2 + c], a ());
            list.PushBack (row, a ());
        }
        return list;
    }

    Value Parameters (const ObjectData& o)
    {
        // Short form while the parameters still wait for their library part's defaults.
        if (o.paramsFromPart) {
            Value v (rapidjson::kObjectType);
            for (const ObjectParam& p : o.params)
                v.AddMember (Text (p.name), ParamValue (p), a ());
            return v;
        }
        Value list (rapidjson::kArrayType);
        for (const ObjectParam& p : o.params) {
            Value v (rapidjson::kObjectType);
            Add (v, "name", Text (p.name));
            if (p.type > 0 && p.type < ParamTypeCount)
                Add (v, "type", Text (paramTypeNames[p.type]));
            else
                Add (v, "type", Value (p.type));
            v.AddMember ("value", ParamValue (p), a ());
            if (!p.description.empty ())
                Add (v, "description", Text (UTF16ToUTF8 (p.description)));
            if (p.flags != 0)
                Add (v, "flags", Value (p.flags));
            if (p.index != 0)
                Add (v, "index", Value (p.index));
            list.PushBack (v, a ());
        }
        return list;
    }

    Value Element (const ProjectElement& e)
    {
        const Attributes& at = db.Attrs ();
        Value v (rapidjson::kObjectType);
        Add (v, "id", Text (e.fileId));
        Add (v, "type", Text (ElementTypeName (e.type)));
        if (e.guid != GuidFromName ("element:" + e.fileId))
            Add (v, "guid", Text (APIGuidToString (e.guid).ToUTF8 ()));
        if (e.variation != 0)
            Add (v, "variation", Value (e.variation));
        Add (v, "story", Value (e.story));
        v.AddMember ("layer", Ref (at.layers, e.layer), a ());
        if (e.locked)
            Add (v, "locked", Value (true));
        if (e.drawIndex != 0)
            Add (v, "drawIndex", Value (e.drawIndex));
        if (!e.elementID.empty ())
            Add (v, "elementID", Text (UTF16ToUTF8 (e.elementID)));
        if (e.observed)
            Add (v, "observed", Value (true));
        if (e.userData.present) {
            Value u (rapidjson::kObjectType);
            Add (u, "version", Value (e.userData.version));
            Add (u, "platformSign", Value (e.userData.platformSign));
            Add (u, "flags", Value (e.userData.flags));
            Add (u, "data", Text (Base64Encode (e.userData.data)));
            v.AddMember ("userData", u, a ());
        }
        switch (e.type) {
            case API_WallID: {
                const WallData& w = e.wall;
                PutPolygon (v, w.outline, "outline", "holes", "arcs");
                v.AddMember ("begin", Point (w.begin), a ());
                v.AddMember ("end", Point (w.end), a ());
                Add (v, "height", Value (w.height));
                Add (v, "bottomOffset", Value (w.bottomOffset));
                Add (v, "thickness", Value (w.thickness));
                Add (v, "offset", Value (w.offset));
                Add (v, "structure", Text (StructureName (w.structure)));
                v.AddMember ("buildingMaterial", Ref (at.buildingMaterials, w.buildingMaterial), a ());
                v.AddMember ("composite", Ref (at.composites, w.composite), a ());
                break;
            }
            case API_RoofID: {
                const RoofData& r = e.roof;
                Add (v, "class", Text (r.roofClass == PolyRoof ? "poly" : "plane"));
                if (r.roofClass == PolyRoof) {
                    PutPolygon (v, r.pivot, "pivot", "pivotHoles", nullptr);
                    PutPolygon (v, r.outline, "contour", "holes", nullptr);
                    Value levels (rapidjson::kArrayType);
                    for (const RoofLevel& l : r.levels) {
                        Value lv (rapidjson::kObjectType);
                        Add (lv, "height", Value (l.height));
                        lv.AddMember ("angle", Angle (l.angle), a ());
                        levels.PushBack (lv, a ());
                    }
                    v.AddMember ("levels", levels, a ());
                    Add (v, "overhang", Value (r.overhang));
                } else {
                    PutPolygon (v, r.outline, "outline", "holes", "arcs");
                    Value base (rapidjson::kArrayType);
                    base.PushBack (Point (r.baseLine[0]), a ()).PushBack (Point (r.baseLine[1]), a ());
                    v.AddMember ("baseLine", base, a ());
                    Add (v, "risingSide", Text (r.posSign ? "left" : "right"));
                    v.AddMember ("slope", Angle (r.angle), a ());
                }
                Add (v, "thickness", Value (r.thickness));
                Add (v, "level", Value (r.level));
                Add (v, "structure", Text (StructureName (r.structure)));
                v.AddMember ("buildingMaterial", Ref (at.buildingMaterials, r.buildingMaterial), a ());
                v.AddMember ("composite", Ref (at.composites, r.composite), a ());
                Value overrides (rapidjson::kObjectType);
                overrides.AddMember ("top", Override (r.topMaterial), a ());
                overrides.AddMember ("side", Override (r.sideMaterial), a ());
                overrides.AddMember ("bottom", Override (r.bottomMaterial), a ());
                v.AddMember ("overrides", overrides, a ());
                Add (v, "materialsChained", Value (r.materialsChained));
                if (r.hasModel) {
                    Value faces (rapidjson::kArrayType);
                    for (const ModelFace& f : r.model) {
                        Value fv (rapidjson::kObjectType);
                        Value contours (rapidjson::kArrayType);
                        for (const auto& contour : f.contours) {
                            Value cv (rapidjson::kArrayType);
                            for (const Point3& p : contour) {
                                Value pv (rapidjson::kArrayType);
                                pv.PushBack (p.x, a ()).PushBack (p.y, a ()).PushBack (p.z, a ());
                                cv.PushBack (pv, a ());
                            }
                            contours.PushBack (cv, a ());
                        }
                        fv.AddMember ("contours", contours, a ());
                        fv.AddMember ("material", Ref (at.surfaces, f.material), a ());
                        faces.PushBack (fv, a ());
                    }
                    Value model (rapidjson::kObjectType);
                    model.AddMember ("faces", faces, a ());
                    v.AddMember ("model", model, a ());
                }
                break;
            }
            case API_ObjectID: {
                const ObjectData& o = e.object;
                PutLibraryPart (v, o.libPartUnId, o.libPartName, o.libInd);
                v.AddMember ("position", Point (o.pos), a ());
                Add (v, "level", Value (o.level));
                v.AddMember ("angle", Angle (o.angle), a ());
                Add (v, "xRatio", Value (o.xRatio));
                Add (v, "yRatio", Value (o.yRatio));
                if (o.fixedSize)
                    Add (v, "fixedSize", Value (true));
                Add (v, "mirrored", Value (o.reflected));
                v.AddMember ("material", Ref (at.surfaces, o.material), a ());
                if (o.owner != APINULLGuid && db.Find (o.owner) != nullptr)
                    Add (v, "owner", Text (IdOf (o.owner)));
                v.AddMember ("parameters", Parameters (o), a ());
                break;
            }
            case API_SkylightID: {
                const SkylightData& s = e.skylight;
                Add (v, "roof", Text (IdOf (s.owner)));
                PutLibraryPart (v, s.libPartUnId, s.libPartName, s.libInd);
                v.AddMember ("position", Point (s.anchor), a ());
                Add (v, "width", Value (s.width));
                Add (v, "height", Value (s.height));
                break;
            }
            case API_HatchID:
                PutPolygon (v, e.hatch.outline, "outline", "holes", "arcs");
                v.AddMember ("fill", Ref (at.fills, e.hatch.fillIndex), a ());
                Add (v, "pen", Value (e.hatch.contPen));
                break;
            case API_HotspotID:
                v.AddMember ("position", Point (e.hotspot.pos), a ());
                Add (v, "height", Value (e.hotspot.height));
                Add (v, "pen", Value (e.hotspot.pen));
                break;
            case API_TextID:
                v.AddMember ("position", Point (e.text.loc), a ());
                Add (v, "size", Value (e.text.size));
                Add (v, "pen", Value (e.text.pen));
                Add (v, "content", Text (UTF16ToUTF8 (e.text.content)));
                break;
            case API_SlabID:
                PutPolygon (v, e.slab.outline, "outline", "holes", "arcs");
                Add (v, "level", Value (e.slab.level));
                Add (v, "thickness", Value (e.slab.thickness));
                break;
            default:
                break;
        }
        return v;
    }

    // Objects over several lines, lists of plain values (points, rows) on one line.
    static bool IsFlat (const Value& v)
    {
        if (!v.IsArray ())
            return !v.IsObject ();
        for (const Value& item : v.GetArray ())
            if (item.IsObject () || (item.IsArray () && !IsFlat (item)))
                return false;
        return true;
    }

    static std::string Scalar (const Value& v)
    {
        // JSON has no number for these: a text in their place, which the loader refuses
        // by the field's name, so that such a project is never saved.
        if (v.IsDouble () && !std::isfinite (v.GetDouble ()))
            return std::isnan (v.GetDouble ()) ? "\"nan\"" : (v.GetDouble () > 0.0 ? "\"inf\"" : "\"-inf\"");
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer (buffer);
        v.Accept (writer);
        return buffer.GetString ();
    }

    // A small object of plain values on one line: {"from": "R1", "to": "O1", "flags": 1}.
    static bool Inline (const Value& v, std::string& line)
    {
        line = "{";
        for (auto it = v.MemberBegin (); it != v.MemberEnd (); ++it) {
            if (it->value.IsObject () || !IsFlat (it->value))
                return false;
            if (it != v.MemberBegin ())
                line += ", ";
            line += Scalar (it->name) + ": ";
            Print (it->value, 0, line);
        }
        line += "}";
        return line.size () <= 100;
    }

    static void Print (const Value& v, int indent, std::string& out)
    {
        std::string pad (static_cast<size_t> (indent), ' ');
        if (v.IsObject ()) {
            std::string line;
            if (v.MemberCount () == 0 || Inline (v, line)) {
                out += v.MemberCount () == 0 ? "{}" : line;
                return;
            }
            out += "{\n";
            bool first = true;
            for (auto it = v.MemberBegin (); it != v.MemberEnd (); ++it) {
                if (!first)
                    out += ",\n";
                first = false;
                out += pad + "  " + Scalar (it->name) + ": ";
                Print (it->value, indent + 2, out);
            }
            out += "\n" + pad + "}";
        } else if (v.IsArray ()) {
            if (IsFlat (v)) {
                out += "[";
                for (rapidjson::SizeType i = 0; i < v.Size (); ++i) {
                    if (i > 0)
                        out += ", ";
                    Print (v[i], indent, out);
                }
                out += "]";
                return;
            }
            out += "[\n";
            for (rapidjson::SizeType i = 0; i < v.Size (); ++i) {
                if (i > 0)
                    out += ",\n";
                out += pad + "  ";
                Print (v[i], indent + 2, out);
            }
            out += "\n" + pad + "]";
        } else {
            out += Scalar (v);
        }
    }

    const ProjectDb& db;
    Alloc& alloc;
};

} // namespace

Value ElementValue (const ProjectDb& db, const ProjectElement& e, Alloc& alloc)
{
    return Writer (db, alloc).ElementValue (e);
}

std::string WriteProject (const ProjectDb& db)
{
    Document doc;
    return Writer (db, doc.GetAllocator ()).Write ();
}
std::string ParamValueText (const ObjectParam& param)
{
    Document doc;
    Value v = Writer (Project (), doc.GetAllocator ()).ParamValueOf (param);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out (buffer);
    v.Accept (out);
    return buffer.GetString ();
}

bool SaveProjectFile (const std::string& path, std::string& error)
{
    // A project is saved only when its text loads back; otherwise the file stays as it was.
    const std::string text = WriteProject (Project ());
    LoadedProject check;
    std::string loadError;
    if (!ParseProject (text, path, check, loadError)) {
        error = "the project cannot be saved so that it loads back: " + loadError;
        return false;
    }
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = path + ": cannot write the file";
        return false;
    }
    out << text;
    if (!out) {
        error = path + ": cannot write the file";
        return false;
    }
    return true;
}

} // namespace host
