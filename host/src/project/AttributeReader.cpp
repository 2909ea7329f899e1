// Reading the attribute tables of a project file.
#include "project/ProjectReading.hpp"
#include "project/AttributeNames.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <set>
#include <utility>
#include <type_traits>

namespace host {

namespace {

using Value = rapidjson::Value;


// Fills an Attributes from the top record of a project file. The checks rely on Fail not
// returning: the code after one takes the value as valid, and Kind even ends on it without a
// return. Values go straight into the caller's tables, so a failure part way leaves the tables
// read before it filled.
class AttributeReader {
public:
    explicit AttributeReader (Attributes& a) : a (a) {}

    // The order of the tables matters, because references are given tables that must be filled by
    // then: surfaces refer to fills, building materials to surfaces and fills, composites to
    // building materials and line types, profiles to building materials.
    void Read (Fields& top)
    {
        // Comes first, so that a folder an attribute names later is found with its listed GUID
        // instead of being made anew with a derived one.
        ReadFolderLists (top);
        // Layer 1 exists even when the file lists no layers. As it is in the table before the
        // file's layers are read, a first layer without an index gets 2; to redefine layer 1 the
        // file must give index 1.
        Layer layer;
        layer.index = 1;
        layer.name = "Default Layer";
        // The same text ReadTable builds from kind and index, so a layer 1 from the file without a
        // GUID of its own keeps this one.
        layer.guid = GuidFromName ("layer#1");
        a.layers.Put (layer);
        defaultLayer = true;
        ReadTable<Layer> (top, "layers", "layer", a.layers, [] (Fields& f, Layer& l) {
            // Three flags share one word: a layer both hidden and wired gives 0x0001 | 0x0010 =
            // 0x0011.
            l.flags = (f.Bool ("hidden", false) ? 0x0001u : 0u) | (f.Bool ("locked", false) ? 0x0002u : 0u) |
                      (f.Bool ("forceWired", false) ? 0x0010u : 0u);
            l.conClassId = f.Integer ("conClassId", 0, INT32_MIN, INT32_MAX);
        });
        ReadPenTables (top);
        ReadTable<LineType> (top, "lineTypes", "line type", a.lineTypes, [] (Fields& f, LineType& l) { ReadLineType (f, l); });
        ReadTable<FillType> (top, "fills", "fill", a.fills, [] (Fields& f, FillType& l) { ReadFill (f, l); });
        ReadTable<SurfaceMaterial> (top, "surfaceMaterials", "surface material", a.surfaces, [this] (Fields& f, SurfaceMaterial& m) {
            // Both names stand for the same three values, so with both given neither could win.
            if (f.Has ("color") && f.Has ("surfaceRGB"))
                f.Fail ("surfaceRGB", "give either 'color' or 'surfaceRGB'");
            // Without a colour the material keeps the one a new SurfaceMaterial starts with.
            auto rgb = Color (f, f.Has ("surfaceRGB") ? "surfaceRGB" : "color", {m.red, m.green, m.blue});
            m.red = rgb[0];
            m.green = rgb[1];
            m.blue = rgb[2];
            m.transparency = f.Number ("transparency", 0.0);
            ReadTexture (f, m.texture);
            m.mtype = f.Integer ("mtype", 0, INT32_MIN, INT32_MAX);
            m.ambientPc = Short (f, "ambientPc", 0, 100);
            m.diffusePc = Short (f, "diffusePc", 0, 100);
            m.specularPc = Short (f, "specularPc", 0, 100);
            m.shine = Short (f, "shine", 0, 10000);
            m.transpAtt = Short (f, "transpAtt", 0, 400);
            // The integer division gives 32767, the largest value an Int16 can hold.
            m.emissionAtt = Short (f, "emissionAtt", 0, 65535 / 2);
            auto specular = Color (f, "specularRGB", {0.0, 0.0, 0.0});
            auto emission = Color (f, "emissionRGB", {0.0, 0.0, 0.0});
            std::copy (specular.begin (), specular.end (), m.specular);
            std::copy (emission.begin (), emission.end (), m.emission);
            // Fills were read just before; the 0 is the default for a material that names no fill.
            m.fill = AttributeRef (f, "fill", a.fills, "fill", 0);
            m.fillCol = Short (f, "fillCol", 0, PenCount);
        });
        ReadTable<BuildingMaterial> (top, "buildingMaterials", "building material", a.buildingMaterials, [this] (Fields& f, BuildingMaterial& m) {
            m.surface = AttributeRef (f, "surface", a.surfaces, "surface material", 0);
            m.cutFill = AttributeRef (f, "cutFill", a.fills, "fill", 0);
            m.priority = f.Integer ("priority", 0, 0, 999);
            m.id = f.String ("id", "");
            m.manufacturer = f.String ("manufacturer", "");
            m.description = f.String ("description", "");
            m.cutFillPen = Short (f, "cutFillPen", 1, 0, PenCount);
            m.cutFillBackgroundPen = Short (f, "cutFillBackgroundPen", 0, 0, PenCount);
            // The default is the surface read above, so that line has to stay ahead of this one.
            m.cutMaterial = AttributeRef (f, "cutMaterial", a.surfaces, "surface material", m.surface);
            m.cutFillOrientation = f.Integer ("cutFillOrientation", 0, INT32_MIN, INT32_MAX);
            m.thermalConductivity = f.Number ("thermalConductivity", 0.0);
            m.density = f.Number ("density", 0.0);
            m.heatCapacity = f.Number ("heatCapacity", 0.0);
            m.embodiedEnergy = f.Number ("embodiedEnergy", 0.0);
            m.embodiedCarbon = f.Number ("embodiedCarbon", 0.0);
            m.showUncutLines = f.Bool ("showUncutLines", false);
            m.doNotParticipateInCollDet = f.Bool ("doNotParticipateInCollDet", false);
        });
        ReadTable<Composite> (top, "composites", "composite", a.composites, [this] (Fields& f, Composite& c) {
            const Value& skins = f.ArrayOf ("skins");
            for (rapidjson::SizeType i = 0; i < skins.Size (); ++i) {
                // The path goes into the record's error messages, with places counted from 0 as in
                // the JSON list.
                std::string path = "skins[" + std::to_string (i) + "]";
                Fields s = f.SubOf (skins[i], path);
                Skin skin;
                skin.buildingMaterial = AttributeRef (s, "buildingMaterial", a.buildingMaterials, "building material", 0);
                // Any finite thickness: composites only describe build-ups, the model takes its
                // thickness from the element.
                skin.thickness = s.Number ("thickness");
                // The range is checked on the wider integer first, so the cast to Int16 cannot cut
                // off a value; for the flags below the limit is 0x7FFF for the same reason.
                skin.framePen = static_cast<Int16> (s.Integer ("framePen", 1, 0, PenCount));
                skin.flags = static_cast<Int16> (s.Integer ("flags", 0, 0, 0x7FFF));
                s.Done ();
                c.skins.push_back (skin);
            }
            // With none of the four given all are on, 0x000F; "forRoof": false alone leaves
            // 0x000B.
            c.flags = UseFlags (f, {{"forWall", 0x0001u}, {"forSlab", 0x0002u}, {"forRoof", 0x0004u}, {"forShell", 0x0008u}});
            // Leaving out "lines" is allowed and leaves the composite's list empty. When given,
            // three skins need exactly four lines.
            if (const Value* lines = f.Find ("lines")) {
                if (!lines->IsArray () || lines->Size () != skins.Size () + 1)
                    f.Fail ("lines", "expected a list of " + std::to_string (skins.Size () + 1) + " lines (one more than the skins)");
                for (rapidjson::SizeType i = 0; i < lines->Size (); ++i) {
                    Fields l = f.SubOf ((*lines)[i], "lines[" + std::to_string (i) + "]");
                    CompositeLine line;
                    line.pen = Short (l, "pen", 1, 0, PenCount);
                    line.lineType = AttributeRef (l, "lineType", a.lineTypes, "line type", 0);
                    l.Done ();
                    c.lines.push_back (line);
                }
            }
        });
        ReadTable<Profile> (top, "profiles", "profile", a.profiles, [this] (Fields& f, Profile& p) {
            // Only the wall use is on by default, so a profile meant just for beams has to say
            // "wall": false as well as "beam": true.
            p.wall = f.Bool ("wall", true);
            p.beam = f.Bool ("beam", false);
            p.column = f.Bool ("column", false);
            p.handrail = f.Bool ("handrailType", false);
            p.otherObject = f.Bool ("otherGDLObjectType", false);
            // A profile without hatches is accepted; its list stays empty.
            if (const Value* hatches = f.Find ("hatches")) {
                if (!hatches->IsArray ())
                    f.Fail ("hatches", "expected a list of hatches");
                for (rapidjson::SizeType i = 0; i < hatches->Size (); ++i) {
                    Fields h = f.SubOf ((*hatches)[i], "hatches[" + std::to_string (i) + "]");
                    ProfileHatch hatch;
                    hatch.buildingMaterial = AttributeRef (h, "buildingMaterial", a.buildingMaterials, "building material", 0);
                    hatch.contourPen = Short (h, "contourPen", 1, 0, PenCount);
                    hatch.core = h.Bool ("core", false);
                    // The outline, its holes and its arcs are three fields of the hatch that
                    // together make one polygon.
                    hatch.outline = ReadPlanPolygon (h, "outline", "holes", "arcs");
                    h.Done ();
                    p.hatches.push_back (hatch);
                }
            }
        });
    }

private:
    // The pens of one table: {"index", "color", "width", "description"} each.
    void ReadPens (const Fields& owner, const Value& list, const std::string& field, AttributeTable<Pen>& pens)
    {
        // A list inside a pen table: its pens are reported by their path in the owner, such as
        // pens[0], while those of the top-level "pens" are records of their own, counted from "pen
        // #1".
        if (!list.IsArray ())
            owner.Fail (field, "expected a list of pens");
        for (rapidjson::SizeType i = 0; i < list.Size (); ++i) {
            Fields f = owner.SubOf (list[i], field + "[" + std::to_string (i) + "]");
            ReadOnePen (f, pens);
        }
    }

    // Either "pens" (one implicit table in effect) or "penTables": {"name", "guid",
    // "modiTime", "inEffect", "pens"} each, exactly one in effect.
    void ReadPenTables (Fields& top)
    {
        // Sets the state for a file with neither field: one implicit table, not listed. The "pens"
        // form adds to this table, the "penTables" form throws it away.
        a.penTables.assign (1, ImplicitPenTable ());
        a.penTablesListed = false;
        if (top.Has ("pens") && top.Has ("penTables"))
            top.Fail ("pens", "give either 'pens' or 'penTables'");
        if (top.Has ("pens")) {
            const Value& pens = top.ArrayOf ("pens");
            for (rapidjson::SizeType i = 0; i < pens.Size (); ++i) {
                Fields f (pens[i], top.File (), "pen #" + std::to_string (i + 1));
                ReadOnePen (f, a.penTables.front ().pens);
            }
            return;
        }
        const Value* tables = top.Find ("penTables");
        if (tables == nullptr)
            return;
        // An empty list is refused here, since it could not hold the one table that must be in
        // effect.
        if (!tables->IsArray () || tables->Empty ())
            top.Fail ("penTables", "expected a list of at least one pen table");
        // The implicit table goes only now that a real list is known to replace it.
        a.penTables.clear ();
        a.penTablesListed = true;
        for (rapidjson::SizeType i = 0; i < tables->Size (); ++i) {
            // The label has to exist before the Fields it is passed to, so the name is taken from
            // the raw JSON with its type checked by hand. A table whose name is missing or no
            // string is reported by its number.
            std::string record = "pen table #" + std::to_string (i + 1);
            const Value& v = (*tables)[i];
            if (v.IsObject () && v.HasMember ("name") && v["name"].IsString ())
                record = "pen table '" + Printable (std::string (v["name"].GetString (), v["name"].GetStringLength ())) + "'";
            Fields f (v, top.File (), record);
            PenTable table;
            table.index = static_cast<Int32> (i + 1);
            table.name = f.Name ("name");
            if (table.name.empty ())
                f.Fail ("name", "a pen table needs a name");
            // Without a GUID of its own the second table gets the one made from "pen table#2". It
            // follows the place in the list, so putting a table in ahead of it changes it.
            table.guid = GuidFromName ("pen table#" + std::to_string (table.index));
            if (f.Has ("guid"))
                table.guid = ReadGuid (f, "guid");
            if (const Value* t = f.Find ("modiTime")) {
                if (!t->IsUint64 ())
                    f.Fail ("modiTime", "expected a whole number from 0 to 18446744073709551615");
                table.modiTime = t->GetUint64 ();
            }
            table.inEffect = f.Bool ("inEffect", false);
            if (const Value* pens = f.Find ("pens"))
                ReadPens (f, *pens, "pens", table.pens);
            f.Done ();
            // Compares with the tables accepted so far, which covers each pair once. It keeps
            // names and GUIDs unique and allows at most one table in effect; the check after the
            // loop sees to at least one.
            for (const PenTable& other : a.penTables) {
                if (other.name == table.name)
                    f.Fail ("name", "the name is given twice");
                if (other.guid == table.guid)
                    f.Fail ("guid", "the GUID is given to another pen table already");
                if (other.inEffect && table.inEffect)
                    f.Fail ("inEffect", "only one pen table can be in effect ('" + Printable (other.name) + "' is)");
            }
            a.penTables.push_back (table);
        }
        if (std::none_of (a.penTables.begin (), a.penTables.end (), [] (const PenTable& t) { return t.inEffect; }))
            top.Fail ("penTables", "one pen table must be in effect (\"inEffect\": true)");
    }

    void ReadOnePen (Fields& f, AttributeTable<Pen>& pens)
    {
        Pen pen;
        pen.index = f.Integer ("index", 0, 1, PenCount);
        auto rgb = Color (f, "color", {0.0, 0.0, 0.0});
        pen.red = rgb[0];
        pen.green = rgb[1];
        pen.blue = rgb[2];
        // A pen without a width keeps the one a new Pen starts with.
        pen.width = f.Length ("width", pen.width);
        pen.description = f.Name ("description", "");
        f.Done ();
        // Looks only into the table being filled, so pen 5 may occur once in each pen table.
        if (pens.Find (pen.index) != nullptr)
            f.Fail ("index", "pen " + std::to_string (pen.index) + " is given twice");
        pens.Put (pen);
    }

    // The form with two numbers takes them as the range and uses 0 as the default; with three, the
    // first is the default. Adding or dropping one number therefore changes what the others mean.
    static Int16 Short (Fields& f, const char* name, Int32 low, Int32 high) { return Short (f, name, 0, low, high); }
    static Int16 Short (Fields& f, const char* name, Int32 def, Int32 low, Int32 high)
    {
        // Callers must pass bounds that fit an Int16, as the cast itself checks nothing.
        return static_cast<Int16> (f.Integer (name, def, low, high));
    }

    // Use flags that default to true, as bits of the header's flag word.
    static UInt32 UseFlags (Fields& f, std::initializer_list<std::pair<const char*, UInt32>> uses)
    {
        // A use is switched off only by an explicit false; a missing field sets its bit.
        UInt32 flags = 0;
        for (const auto& use : uses)
            if (f.Bool (use.first, true))
                flags |= use.second;
        return flags;
    }

    // A length that cannot be negative (a dash, a gap).
    static double NonNegativeLength (Fields& f, const char* name)
    {
        // The sign is tested here because f.Length is also used for values where it is not
        // restricted, such as the offset of a line item. Zero passes.
        double d = f.Length (name, 0.0);
        if (d < 0.0)
            f.Fail (name, "expected a length of 0 or more");
        return d;
    }

    static void ReadLineType (Fields& f, LineType& l)
    {
        // Kind returns the place in the name list, so the order of kLineKindNames has to match the
        // values of the line kinds, and 3 has to match its length.
        l.kind = Kind (f, "kind", kLineKindNames, 3, SolidLine, "line type kind");
        if (f.Bool ("scaleDependent", false))
            l.flags |= kLineScaleDependent;
        l.defineScale = f.Number ("defineScale", 100.0);
        // Written as a negation so that a value that compares false with everything (NaN) is
        // refused too, along with 0 and negative scales.
        if (!(l.defineScale > 0.0))
            f.Fail ("defineScale", "expected a scale above 0");
        l.period = f.Length ("period", 0.0);
        l.height = f.Length ("height", 0.0);
        // Tested after the kind is known: the field's mere presence on a solid or symbol line is
        // an error, even with an empty list. The same holds for "items" on a line that is no
        // symbol line.
        if (const Value* dashes = f.Find ("dashes")) {
            if (l.kind != DashedLine)
                f.Fail ("dashes", "only dashed line types have dashes");
            if (!dashes->IsArray ())
                f.Fail ("dashes", "expected a list of {\"dash\", \"gap\"}");
            for (rapidjson::SizeType i = 0; i < dashes->Size (); ++i) {
                Fields d = f.SubOf ((*dashes)[i], "dashes[" + std::to_string (i) + "]");
                DashItem item;
                item.dash = NonNegativeLength (d, "dash");
                item.gap = NonNegativeLength (d, "gap");
                d.Done ();
                l.dashes.push_back (item);
            }
        }
        if (const Value* items = f.Find ("items")) {
            if (l.kind != SymbolLine)
                f.Fail ("items", "only symbol line types have items");
            if (!items->IsArray ())
                f.Fail ("items", "expected a list of line items");
            // Checked before the loop, so a list that is too long is refused before any of its
            // items is read.
            if (items->Size () > kMaxLineItems)
                f.Fail ("items", "expected at most " + std::to_string (kMaxLineItems) + " line items, not " +
                                     std::to_string (items->Size ()));
            for (rapidjson::SizeType i = 0; i < items->Size (); ++i) {
                Fields d = f.SubOf ((*items)[i], "items[" + std::to_string (i) + "]");
                l.items.push_back (ReadLineItem (d));
            }
        }
    }

    static LineItem ReadLineItem (Fields& d)
    {
        LineItem item;
        // Places count from 0 and types from 1, hence the + 1: "arc" at place 8 becomes type 9. A
        // missing type gives -1 + 1 = 0, which no real type has.
        item.type = Kind (d, "type", kLineItemNames, kLineItemCount, -1, "line item type") + 1;
        if (item.type == 0)
            d.Fail ("type", "missing");
        // Back from type to place, as the member table runs parallel to the names. Only the
        // members the type has are read: a circle takes begPos and radius, and the rest keep their
        // initial values.
        const LineItemMembers& m = kLineItemMembers[item.type - 1];
        if (m.centerOffs)
            item.centerOffs = d.Length ("centerOffs", 0.0);
        if (m.length)
            item.length = d.Length ("length", 0.0);
        if (m.begPos)
            item.begPos = d.Point ("begPos", Point2 ());
        if (m.endPos)
            item.endPos = d.Point ("endPos", Point2 ());
        // The radius alone is refused when negative; centerOffs and length go through without that
        // test.
        if (m.radius)
            item.radius = NonNegativeLength (d, "radius");
        if (m.angles) {
            item.begAngle = d.Angle ("begAngle", 0.0);
            item.endAngle = d.Angle ("endAngle", 0.0);
        }
        d.Done ();
        return item;
    }

    static void ReadFill (Fields& f, FillType& l)
    {
        // Remembered because Kind gives VectorFill both for a missing field and for "vector", and
        // the two flags are treated differently in these cases.
        bool hasKind = f.Has ("kind");
        l.kind = Kind (f, "kind", kFillKindNames, 6, VectorFill, "fill kind");
        // The older form: two flags.
        bool solid = f.Bool ("solid", false);
        bool empty = f.Bool ("empty", false);
        if (solid && empty)
            f.Fail ("empty", "a fill cannot be solid and empty");
        // Without a kind the flags choose it. With one, a flag that is given must agree: "kind":
        // "solid" with "solid": false fails, while "kind": "vector" with "empty": false passes. If
        // both disagree, "solid" is the one reported.
        if (!hasKind)
            l.kind = solid ? SolidFill : (empty ? EmptyFill : VectorFill);
        else if ((f.Has ("solid") && solid != (l.kind == SolidFill)) || (f.Has ("empty") && empty != (l.kind == EmptyFill)))
            f.Fail (f.Has ("solid") && solid != (l.kind == SolidFill) ? "solid" : "empty", "contradicts the fill's 'kind'");
        // The default depends on the kind, so it can be set only after the flags have had their
        // say; a given "pattern" then replaces all 8 values.
        l.pattern = DefaultFillPattern (l.kind);
        if (const Value* v = f.Find ("pattern")) {
            if (!v->IsArray () || v->Size () != 8)
                f.Fail ("pattern", "expected 8 whole numbers from 0 to 255");
            for (rapidjson::SizeType i = 0; i < 8; ++i) {
                if (!(*v)[i].IsInt () || (*v)[i].GetInt () < 0 || (*v)[i].GetInt () > 255)
                    f.Fail ("pattern", "expected 8 whole numbers from 0 to 255");
                l.pattern[i] = static_cast<unsigned char> ((*v)[i].GetInt ());
            }
        }
        // Assigns the whole word, so the scale flag has to be added after it.
        l.flags = UseFlags (f, {{"forDrafting", kFillForDrafting}, {"forCover", kFillForCover}, {"forCut", kFillForCut}});
        if (f.Bool ("scaleDependent", false))
            l.flags |= kFillScaleDependent;
        l.spacingX = f.Length ("spacingX", 0.0);
        l.spacingY = f.Length ("spacingY", 0.0);
    }

    // A texture: its name, or {"name", "xSize", "ySize", "angle", "status", "missingPict"}.
    static void ReadTexture (Fields& f, Texture& t)
    {
        // Without the field the texture stays as it was initialised.
        const Value* v = f.Find ("texture");
        if (v == nullptr)
            return;
        // The short form sets the name alone; sizes, angle and status keep the initial values of
        // Texture, not the defaults of the object form below.
        if (v->IsString ()) {
            t.name = f.NameOf (*v, "texture");
            return;
        }
        if (!v->IsObject ())
            f.Fail ("texture", "expected a texture name or {\"name\", \"xSize\", \"ySize\", \"angle\"}");
        Fields s = f.SubOf (*v, "texture");
        t.name = s.Name ("name");
        t.xSize = s.Length ("xSize", 1.0);
        t.ySize = s.Length ("ySize", 1.0);
        t.angle = s.Angle ("angle", 0.0);
        // The full range of an Int16, so any status that fits is taken as it is.
        t.status = Short (s, "status", 0, -32768, 32767);
        t.missingPict = s.Bool ("missingPict", false);
        s.Done ();
    }

    // One of a list of names, as its number; def when the field is missing.
    static Int32 Kind (Fields& f, const char* field, const char* const* names, int count, Int32 def, const char* what)
    {
        // The default is returned unchecked and may lie outside the list, which ReadLineItem uses
        // to tell a missing type from the first one.
        const Value* v = f.Find (field);
        if (v == nullptr)
            return def;
        std::string text = f.StringOf (*v, field);
        for (int i = 0; i < count; ++i)
            if (text == names[i])
                return i;
        // Joins the names for the message: for the line kinds this gives "solid, dashed or
        // symbol".
        std::string known;
        for (int i = 0; i < count; ++i)
            known += (i == 0 ? "" : (i + 1 == count ? " or " : ", ")) + std::string (names[i]);
        f.Fail (field, "unknown " + std::string (what) + " '" + Printable (text) + "' (" + known + ")");
    }

    // ---------------------------------------------------------------- folders
    struct FolderList {
        // The key of the list inside "attributeFolders", the same word as the attribute table's
        // own key at the top of the file.
        const char* field;
        // Goes into the derived GUID, so it has to equal the kind Read passes to ReadTable for
        // that table; otherwise the same path would get another GUID depending on which of the two
        // made the folder.
        const char* kind;
        // Points into the caller's Attributes, so folders made through it land in the table
        // itself.
        std::vector<AttributeFolder>* folders;
    };

    // Pen tables are not here, as they have no folders. A new kind of attribute needs its entry
    // here as well as its ReadTable call.
    std::vector<FolderList> FolderLists ()
    {
        return {{"layers", "layer", &a.layers.folders},
                {"lineTypes", "line type", &a.lineTypes.folders},
                {"fills", "fill", &a.fills.folders},
                {"surfaceMaterials", "surface material", &a.surfaces.folders},
                {"buildingMaterials", "building material", &a.buildingMaterials.folders},
                {"composites", "composite", &a.composites.folders},
                {"profiles", "profile", &a.profiles.folders}};
    }

    // A folder path: a list of names, none empty.
    static std::vector<std::string> Path (const Fields& f, const Value& v, const std::string& field, bool rootAllowed)
    {
        // An empty list is the root. An attribute may lie there, so ReadTable allows it; a listed
        // folder cannot be the root, so ReadFolderLists does not.
        if (!v.IsArray ())
            f.Fail (field, "expected a folder path: a list of folder names");
        std::vector<std::string> path;
        for (rapidjson::SizeType i = 0; i < v.Size (); ++i) {
            std::string name = f.NameOf (v[i], field + "[" + std::to_string (i) + "]");
            if (name.empty ())
                f.Fail (field + "[" + std::to_string (i) + "]", "a folder name cannot be empty");
            path.push_back (name);
        }
        if (path.empty () && !rootAllowed)
            f.Fail (field, "the root folder cannot be given");
        return path;
    }

    // The folder of that path, made with its missing parents (GUIDs from kind and path).
    static AttributeFolder& MakeFolder (const Fields& f, const std::string& field, const char* kind,
                                        std::vector<AttributeFolder>& folders, const std::vector<std::string>& path)
    {
        // Goes from the shortest path to the full one: for /Roof/Tiles it first makes /Roof, then
        // /Roof/Tiles, and skips what exists. A folder made here thus comes after its parents in
        // the list.
        for (size_t n = 1; n <= path.size (); ++n) {
            std::vector<std::string> part (path.begin (), path.begin () + n);
            if (FindFolder (folders, part) != nullptr)
                continue;
            AttributeFolder folder;
            folder.path = part;
            folder.guid = FolderGuidFromPath (kind, part);
            // A derived GUID can meet one that the file gave to another folder, so it is tested
            // like a given one.
            CheckGuidFree (f, field, folders, folder.guid);
            folders.push_back (folder);
        }
        // Looked up again because push_back may move the folders. The reference holds only until
        // the next folder is added, and the path must not be empty, as the root is never in the
        // list.
        return *FindFolder (folders, path);
    }

    static AttributeFolder* FindFolder (std::vector<AttributeFolder>& folders, const std::vector<std::string>& path)
    {
        for (AttributeFolder& folder : folders)
            if (folder.path == path)
                return &folder;
        return nullptr;
    }

    // Folders are found by GUID: one GUID names one folder, so no walk can come back to a folder.
    static void CheckGuidFree (const Fields& f, const std::string& field, const std::vector<AttributeFolder>& folders, const API_Guid& guid)
    {
        // Looks within one kind's list only; folders of different kinds are not compared.
        for (const AttributeFolder& folder : folders)
            if (folder.guid == guid)
                f.Fail (field, "the GUID is given to another folder already");
    }

    void ReadFolderLists (Fields& top)
    {
        // The whole field is optional, and so is each kind inside it.
        const Value* lists = top.Find ("attributeFolders");
        if (lists == nullptr)
            return;
        Fields byKind = top.SubOf (*lists, "attributeFolders");
        for (const FolderList& list : FolderLists ()) {
            const Value* v = byKind.Find (list.field);
            if (v == nullptr)
                continue;
            std::string listField = list.field;
            if (!v->IsArray ())
                byKind.Fail (listField, "expected a list of folders");
            // Remembers the paths the file listed itself. Asking whether the folder exists would
            // not do: listing /Roof/Tiles first already makes /Roof, and a later entry for /Roof,
            // perhaps with its GUID, is still allowed.
            std::set<std::vector<std::string>> given;
            for (rapidjson::SizeType i = 0; i < v->Size (); ++i) {
                std::string entry = listField + "[" + std::to_string (i) + "]";
                Fields f = byKind.SubOf ((*v)[i], entry);
                std::vector<std::string> path = Path (f, f.Need ("path"), "path", false);
                if (!given.insert (path).second)
                    f.Fail ("path", "the folder is given twice");
                AttributeFolder& folder = MakeFolder (f, "path", list.kind, *list.folders, path);
                if (f.Has ("guid")) {
                    API_Guid guid = ReadGuid (f, "guid");
                    // An equal GUID needs no test, and would fail it, since the search would find
                    // this very folder.
                    if (guid != folder.guid) {
                        CheckGuidFree (f, "guid", *list.folders, guid);
                        folder.guid = guid;
                    }
                }
                f.Done ();
            }
        }
        byKind.Done ();
    }

    template <typename T>
    void ReadTable (Fields& top, const char* field, const char* kind, AttributeTable<T>& table,
                    const std::function<void (Fields&, T&)>& readRest)
    {
        // A missing table is no error and leaves what is there, such as the default layer.
        if (!top.Has (field))
            return;
        const Value& list = top.ArrayOf (field);
        // Attributes without an index are numbered on from the highest one in the table, starting
        // at 1 when it is empty.
        Int32 next = 1;
        for (const T& existing : table.All ())
            next = std::max (next, existing.index + 1);
        for (rapidjson::SizeType i = 0; i < list.Size (); ++i) {
            // As for pen tables, the label is made from the raw JSON first, so that errors in the
            // name itself can be reported too.
            std::string record = std::string (kind) + " #" + std::to_string (i + 1);
            if (list[i].IsObject () && list[i].HasMember ("name") && list[i]["name"].IsString ())
                record = std::string (kind) + " '" + Printable (std::string (list[i]["name"].GetString (), list[i]["name"].GetStringLength ())) + "'";
            Fields f (list[i], top.File (), record);
            T item;
            item.name = f.Name ("name");
            item.index = f.Integer ("index", next, 1, 0x7FFFFFFF);
            // Made from kind and index, for instance "fill#3", so it stays the same when the
            // attribute is renamed or moved to another folder.
            item.guid = GuidFromName (std::string (kind) + "#" + std::to_string (item.index));
            if (f.Has ("guid"))
                item.guid = ReadGuid (f, "guid");
            if (const Value* v = f.Find ("modiTime")) {
                if (!v->IsUint64 ())
                    f.Fail ("modiTime", "expected a whole number from 0 to 18446744073709551615");
                item.modiTime = v->GetUint64 ();
            }
            if (const Value* v = f.Find ("folder")) {
                item.folder = Path (f, *v, "folder", true);
                // The attribute keeps only the path; this makes sure that a folder with that path
                // stands in the table, so that it can be found by it.
                if (!item.folder.empty ())
                    MakeFolder (f, "folder", kind, table.folders, item.folder);
            }
            // The fields of the particular kind must be read before Done ends the record.
            readRest (f, item);
            f.Done ();
            // The one index that may come twice is layer 1, and only while it is still the layer
            // Read made itself.
            if (table.Find (item.index) != nullptr && !(std::is_same<T, Layer>::value && item.index == 1 && defaultLayer))
                f.Fail ("index", std::string ("index ") + std::to_string (item.index) + " is given twice");
            // A match with the same index can only be that first default layer, which the file may
            // redefine under its old name. Any other match is a second attribute of that name.
            if (const T* same = table.FindByName (item.name))
                if (same->index != item.index)
                    f.Fail ("name", "the name is given twice");
            // From here on layer 1 is the file's own, so a second one with index 1 fails like any
            // duplicate.
            if (std::is_same<T, Layer>::value && item.index == 1)
                defaultLayer = false;
            table.Put (item);
            // After a given index 10 the next attribute without one gets 11; a lower index given
            // later does not take the count back.
            next = std::max (next, item.index + 1);
        }
    }

    std::array<double, 3> Color (Fields& f, const char* name, std::array<double, 3> def)
    {
        // The default is returned as it is; only a given colour is tested, and both 0 and 1 are
        // allowed.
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

    // A reference to the caller's tables, which must outlive the reader.
    Attributes& a;
    // True while layer 1 is the one Read put in and not one from the file.
    bool defaultLayer = true;
};

} // namespace

// The null GUID is refused along with unreadable text, since elsewhere it means that there is
// none, as in the folder lookup of the diff.
API_Guid ReadGuid (Fields& f, const char* name)
{
    std::string text = f.String (name);
    GS::Guid g;
    if (g.FromString (text.c_str ()) != NoError || g.IsNull ())
        f.Fail (name, "expected a GUID");
    return GSGuid2APIGuid (g);
}

// Each call has its own reader, so the state of the default layer does not carry over. Apart from
// the pen tables nothing is emptied first: what the Attributes already holds stays and counts in
// the tests for duplicates.
void ReadAttributes (Fields& top, Attributes& attributes)
{
    AttributeReader (attributes).Read (top);
}

} // namespace host
