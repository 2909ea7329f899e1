// Writing project files: every element, parameter, link and group, laid out for people.
#include "project/ProjectFile.hpp"
#include "project/ProjectWriting.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "files/OutputFile.hpp"
#include "project/JsonOut.hpp"
#include "project/ProjectLibraries.hpp"
#include "project/ProjectValues.hpp"

namespace host {

namespace {

using Document = rapidjson::Document;
using Value = rapidjson::Value;
using Alloc = rapidjson::Document::AllocatorType;

// Builds a rapidjson tree for a whole project, one element or one parameter value, and lays out
// the project's text itself instead of leaving that to rapidjson. The values it returns live in
// the caller's allocator, which must outlast them; the database is held by reference and must
// outlast the writer.
class Writer : JsonOut {
public:
    // projectFile is needed only by Write, for the library references; callers that want a single
    // element or value leave it empty.
    Writer (const ProjectDb& db, Alloc& alloc, const std::string& projectFile = std::string ())
        : JsonOut (alloc), db (db), projectFile (projectFile)
    {
    }

    Value ElementValue (const ProjectElement& e) { return Element (e); }
    Value ParamValueOf (const ObjectParam& p) { return ParamValue (p); }

    // Members appear in the file in the order they are added here. AddMember and PushBack move
    // their value and leave the source null, so each piece must be complete before it is handed
    // over, as a story is before it goes into its list.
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
        WriteAttributes (db.Attrs (), root, a ());
        Value elements (rapidjson::kArrayType);
        for (const ProjectElement& e : db.Elements ())
            elements.PushBack (Element (e), a ());
        root.AddMember ("elements", elements, a ());
        Value links (rapidjson::kArrayType);
        for (const ElementLink& l : db.Links ()) {
            Value v (rapidjson::kObjectType);
            // Both ends are written as the readable ids of the file, not as GUIDs; an end that is
            // no longer in the project becomes an empty text.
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
            // The GUID is written only when it differs from the one derived from the id, which
            // keeps ordinary files short. The prefix "group:" makes the name differ from that of
            // an element with the same id, so changing it would change which GUIDs count as
            // derived.
            if (g.guid != GuidFromName ("group:" + g.fileId))
                Add (v, "guid", Text (APIGuidToString (g.guid).ToUTF8 ()));
            Value members (rapidjson::kArrayType);
            // Members may be elements or other groups; IdOf resolves both.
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
        // Only for libraries its objects come from: a project without them saves as it always did.
        const std::vector<LibraryRef> libraries = ProjectLibraryRefs (db, projectFile);
        if (!libraries.empty ()) {
            Value list (rapidjson::kArrayType);
            for (const LibraryRef& ref : libraries) {
                Value v (rapidjson::kObjectType);
                // Each entry has a single member whose key tells the kind of path: "bundle" for a
                // library inside a bundle, "file" otherwise.
                Add (v, ref.inBundle ? "bundle" : "file", Text (ref.path));
                list.PushBack (v, a ());
            }
            root.AddMember ("libraries", list, a ());
        }
        std::string text;
        // The tree is finished before any text is made, since the choice between one line and
        // several depends on the whole content of a value.
        Print (root, 0, text);
        return text + "\n";
    }

private:

    // Looks among the elements first, then among the groups, and gives an empty text when neither
    // has the GUID. Callers that must not write an empty id have to check beforehand, as the
    // object's owner does.
    std::string IdOf (const API_Guid& guid) const
    {
        if (const ProjectElement* e = db.Find (guid))
            return e->fileId;
        if (const Group* g = db.FindGroup (guid))
            return g->fileId;
        return std::string ();
    }

    // Any number other than the composite and profile ones is written as "basic".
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

    // The material is written even when the override is off, because the record keeps its index in
    // that state and saving would otherwise lose it.
    Value Override (const MaterialOverride& o)
    {
        Value v (rapidjson::kObjectType);
        Add (v, "on", Value (o.on));
        v.AddMember ("material", Ref (db.Attrs ().surfaces, o.index), a ());
        return v;
    }

    // The part's own id and name are preferred, and either one alone is enough. The bare library
    // index is written only when both are empty.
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
        // Text arrays and number arrays are packed differently, so this decides how the cells are
        // taken apart below.
        bool text = p.type == TextParam;
        if (!p.IsArray ()) {
            // An array type with a zero dimension, such as 0 by 3, is not an array by IsArray, yet
            // it must be saved as an empty list and not as the scalar in real.
            if (p.typeMod == ArrayMod)
                return Value (rapidjson::kArrayType);
            if (text)
                return Text (UTF16ToUTF8 (p.text));
            // Only exact 0 and 1 become false and true; a boolean parameter holding 0.5 stays a
            // number, so its value is not lost.
            if (p.type == BooleanParam && (p.real == 0.0 || p.real == 1.0))
                return Value (p.real == 1.0);
            return Value (p.real);
        }
        std::vector<Value> cells;
        // Multiplied in 64 bits, as 50000 by 50000 cells would overflow Int32. Negative dimensions
        // count as zero.
        Int64 count = static_cast<Int64> (std::max (p.dim1, 0)) * std::max (p.dim2, 0);
        if (text) {
            // Copied instead of read through a cast pointer, because a char buffer need not be
            // aligned for 16-bit units. An odd last byte is dropped.
            std::u16string units (p.array.size () / 2, u'\0');
            std::memcpy (&units[0], p.array.data (), units.size () * 2);
            size_t at = 0;
            // Every cell gets a text even when the buffer runs out. With four cells and the units
            // a, b, 0, 0, c, 0, the results are "ab", "", "c" and, with at past the end, "" again.
            for (Int64 i = 0; i < count; ++i) {
                std::u16string cell;
                if (at < units.size ()) {
                    size_t end = units.find (u'\0', at);
                    // A last text without its zero unit runs to the end of the buffer.
                    if (end == std::u16string::npos)
                        end = units.size ();
                    cell = units.substr (at, end - at);
                    at = end + 1;
                }
                cells.push_back (Text (UTF16ToUTF8 (cell)));
            }
        } else {
            // Only whole doubles count: 20 bytes hold two, and the cells after them are written as
            // 0.0.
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
            // Cells are stored row by row: with three columns, row 1 and column 2 is cell 1 * 3 +
            // 2 = 5. The cast to size_t comes before the multiplication to keep the index from
            // overflowing.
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
            // Only names and values are written, so types, descriptions and flags are left for the
            // library part to supply.
            Value v (rapidjson::kObjectType);
            for (const ObjectParam& p : o.params)
                v.AddMember (Text (p.name), ParamValue (p), a ());
            return v;
        }
        // The full form is a list, which keeps the order of the parameters and has room for each
        // one's type and optional fields.
        Value list (rapidjson::kArrayType);
        for (const ObjectParam& p : o.params) {
            Value v (rapidjson::kObjectType);
            Add (v, "name", Text (p.name));
            // Types 1 to 17 have names. Type 0 has a null entry in the table and numbers outside
            // it have none, so those are written as plain numbers.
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

    // Writes the header fields shared by all types, then the fields of the element's own type.
    // Several header fields are left out while they hold their default, such as variation 0 or an
    // unlocked state, so a new field of that kind needs the same default in ProjectElement and in
    // the reader.
    Value Element (const ProjectElement& e)
    {
        const Attributes& at = db.Attrs ();
        Value v (rapidjson::kObjectType);
        Add (v, "id", Text (e.fileId));
        Add (v, "type", Text (ElementTypeName (e.type)));
        // As for groups, the GUID is left out when it is the one derived from the id, here with
        // the prefix "element:".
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
        // The present flag decides, not the size of the data: user data of zero bytes is still
        // saved with its version and flags. The bytes go through Base64 because JSON text cannot
        // hold arbitrary binary data.
        if (e.userData.present) {
            Value u (rapidjson::kObjectType);
            Add (u, "version", Value (e.userData.version));
            Add (u, "platformSign", Value (e.userData.platformSign));
            Add (u, "flags", Value (e.userData.flags));
            Add (u, "data", Text (Base64Encode (e.userData.data)));
            v.AddMember ("userData", u, a ());
        }
        // Only the data member matching the type is meaningful; the others hold defaults and must
        // not be written.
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
                // The two roof classes use different fields. The same outline member is saved as
                // "contour" for a multi-plane roof and as "outline" for a single-plane one, and
                // only the latter passes a field name for arcs.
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
                    // The order of the two points matters, since the rising side is told relative
                    // to the direction from the first to the second.
                    base.PushBack (Point (r.baseLine[0]), a ()).PushBack (Point (r.baseLine[1]), a ());
                    v.AddMember ("baseLine", base, a ());
                    // For a base line from (0, 0) to (10, 0), "left" means that the roof rises
                    // towards positive y.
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
                // hasModel decides, so an explicit model without faces is saved as an empty list
                // and stays distinct from a roof that has no explicit model.
                if (r.hasModel) {
                    Value faces (rapidjson::kArrayType);
                    for (const ModelFace& f : r.model) {
                        Value fv (rapidjson::kObjectType);
                        Value contours (rapidjson::kArrayType);
                        for (const auto& contour : f.contours) {
                            Value cv (rapidjson::kArrayType);
                            for (const Point3& p : contour) {
                                // Points are plain lists of three numbers, not objects, which lets
                                // Print put a face's contours on one line.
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
                // The owner is written only when it is an element of the project; otherwise IdOf
                // would give an empty text or the id of a group.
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
            // Other types keep just the header fields written above.
            default:
                break;
        }
        return v;
    }

    // Objects over several lines, lists of plain values (points, rows) on one line.
    static bool IsFlat (const Value& v)
    {
        // A plain value is flat and an object is not. A list is flat when no object lies in it at
        // any depth: [[0, 0], [1, 0]] and an empty list are flat, [{"x": 1}] is not.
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
        // The rapidjson writer adds the quotes and escapes of a text, so member names go through
        // here too. A zero character comes out as an escape, which makes it sound to return the
        // buffer as a C string.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer (buffer);
        v.Accept (writer);
        return buffer.GetString ();
    }

    // A small object of plain values on one line: {"from": "R1", "to": "O1", "flags": 1}.
    static bool Inline (const Value& v, std::string& line)
    {
        // line is overwritten from the start and may hold a partial result when false is returned;
        // Print then ignores it.
        line = "{";
        for (auto it = v.MemberBegin (); it != v.MemberEnd (); ++it) {
            // This test also bounds the recursion: Print gets only plain values and flat lists
            // from here, so it does not come back to Inline.
            if (it->value.IsObject () || !IsFlat (it->value))
                return false;
            if (it != v.MemberBegin ())
                line += ", ";
            line += Scalar (it->name) + ": ";
            Print (it->value, 0, line);
        }
        line += "}";
        // The limit covers the object's own text with its braces, but not the indentation or the
        // member name in front of it.
        return line.size () <= 100;
    }

    // Appends v to out without indenting its first line, because the caller has already written
    // the padding or the member name there. indent is the column of the closing bracket, and
    // nested content goes two spaces further in.
    static void Print (const Value& v, int indent, std::string& out)
    {
        std::string pad (static_cast<size_t> (indent), ' ');
        if (v.IsObject ()) {
            std::string line;
            // The count is tested first, so an empty object never reaches Inline and is written as
            // "{}".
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
            // A flat list stays on one line whatever its length; the limit of Inline applies to
            // objects only.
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
                // At indent 4 the items start at column 6 and the closing bracket returns to
                // column 4.
                Print (v[i], indent + 2, out);
            }
            out += "\n" + pad + "]";
        } else {
            out += Scalar (v);
        }
    }

    // A reference, not a copy: ids and attribute references are looked up in it while the tree is
    // being built.
    const ProjectDb& db;
    std::string projectFile;
};

} // namespace

// The value is built in the caller's allocator, so it stays valid after the temporary writer is
// gone and can be added to a tree that uses the same allocator.
Value ElementValue (const ProjectDb& db, const ProjectElement& e, Alloc& alloc)
{
    return Writer (db, alloc).ElementValue (e);
}

std::string WriteProject (const ProjectDb& db, const std::string& projectFile)
{
    Document doc;
    // The document serves only as the owner of the allocator. The text returned is independent of
    // it.
    return Writer (db, doc.GetAllocator (), projectFile).Write ();
}
// Gives the value in rapidjson's compact form, so a list comes out as [[1.0,2.0]], without the
// spaces that Print puts after commas.
std::string ParamValueText (const ObjectParam& param)
{
    Document doc;
    // ParamValue reads nothing from the database; the project is passed only because the
    // constructor asks for one.
    Value v = Writer (Project (), doc.GetAllocator ()).ParamValueOf (param);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out (buffer);
    v.Accept (out);
    return buffer.GetString ();
}

// Saves the project that Project () gives, not one chosen by the caller. On failure it returns
// false, with the reason in error.
bool SaveProjectFile (const std::string& path, std::string& error)
{
    // A project is saved only when its text loads back; otherwise the file stays as it was.
    const std::string text = WriteProject (Project (), path);
    // The loaded copy is thrown away; only whether the loading succeeds matters. This is where a
    // field holding "nan" or "inf" from Scalar stops the save.
    LoadedProject check;
    std::string loadError;
    if (!ParseProject (text, path, check, loadError)) {
        error = "the project cannot be saved so that it loads back: " + loadError;
        return false;
    }
    // Reached only after the check, so a project that fails it leaves an existing file untouched.
    // The text written is the very one that was checked.
    return WriteOutputFile (path, text, error);
}

} // namespace host
