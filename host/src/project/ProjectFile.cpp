/*
 * Turns a project between its JSON text and the in-memory project state, and lets single elements
 * be patched or added through the same reading rules. Loading parses the text, then a Loader fills
 * a LoadedProject in dependency order: stories, attributes, elements, then links, groups and
 * selection, which refer to elements by file id. The first broken rule stops the load as a
 * LoadError, which the entry points turn into an error text; the live project is replaced just
 * after a complete load. Saving goes through a Writer, which builds a JSON tree and prints it in a
 * compact layout. Both directions share defaults, GUID seeds and angle conversion, so a change to
 * one side needs its counterpart on the other.
 */
#include "project/ProjectFile.hpp"
#include "project/JsonFields.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace host {

// ---------------------------------------------------------------- angles

double RadiansOf (double degrees)
{
    // DegreesOf tests its candidates by calling this function and comparing for exact equality, so
    // the order of the operations matters: even an equivalent formula could round differently and
    // change which degrees are written.
    return degrees * (M_PI / 180.0);
}

// Finds a degree value that RadiansOf turns back into exactly these radians, preferring the one
// with the fewest digits. Returns false and leaves degrees untouched when no candidate gives the
// same bits; Writer::Angle then stores the radians themselves.
bool DegreesOf (double radians, double& degrees)
{
    double direct = radians * (180.0 / M_PI);
    // Digits are added until the round trip is exact. For an angle made by RadiansOf (22.5), one
    // digit gives 20, two give 22 or 23, and three give 22.5, which matches. Seventeen digits are
    // enough to name any double, so more would bring no new candidate.
    for (int precision = 1; precision <= 17; ++precision) {
        // Seventeen digits with sign, point, leading zeros and exponent stay well under 40
        // characters.
        char text[40];
        std::snprintf (text, sizeof (text), "%.*g", precision, direct);
        double candidate = std::strtod (text, nullptr);
        // Exact comparison is intended: a tolerance would accept degrees that load back as a
        // slightly different angle.
        if (RadiansOf (candidate) == radians) {
            degrees = candidate;
            return true;
        }
    }
    // The nearest doubles around the direct conversion, a few steps each way.
    double up = direct, down = direct;
    // Up to eight neighbours are tried, four above and four below, nearest first. The two
    // multiplications round separately, so the matching degree value can lie a step or so away
    // from the direct conversion.
    for (int step = 0; step < 4; ++step) {
        up = std::nextafter (up, HUGE_VAL);
        down = std::nextafter (down, -HUGE_VAL);
        for (double candidate : {up, down}) {
            if (RadiansOf (candidate) == radians) {
                degrees = candidate;
                return true;
            }
        }
    }
    // Also reached for NaN, which compares unequal to everything.
    return false;
}

namespace {

using Value = rapidjson::Value;

// ---------------------------------------------------------------- base64

const char base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and emits them as four 6-bit letters, padding the last group with
// '='. The bytes 77, 97, 110 give the indices 19, 22, 5, 46 and so "TWFu"; empty data gives an
// empty text.
std::string Base64Encode (const std::vector<char>& data)
{
    std::string out;
    size_t i = 0;
    while (i + 2 < data.size ()) {
        // The casts to UInt8 matter: where char is signed, a byte of 0x80 or more would otherwise
        // widen to a negative number and set the bits of its neighbours.
        UInt32 n = (static_cast<UInt8> (data[i]) << 16) | (static_cast<UInt8> (data[i + 1]) << 8) | static_cast<UInt8> (data[i + 2]);
        for (int k = 18; k >= 0; k -= 6)
            out += base64Alphabet[(n >> k) & 63];
        i += 3;
    }
    // One or two bytes can remain. One byte gives two letters and "==", two bytes give three
    // letters and one '='; the byte 77 alone becomes "TQ==".
    size_t rest = data.size () - i;
    if (rest > 0) {
        UInt32 n = static_cast<UInt8> (data[i]) << 16;
        if (rest == 2)
            n |= static_cast<UInt8> (data[i + 1]) << 8;
        out += base64Alphabet[(n >> 18) & 63];
        out += base64Alphabet[(n >> 12) & 63];
        out += rest == 2 ? base64Alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Reverses Base64Encode and returns false for text that is not padded to a multiple of four or
// holds a foreign character, including white space. Empty text is valid and gives no bytes. On
// failure data may hold the groups decoded so far, so a caller must not use it.
bool Base64Decode (const std::string& text, std::vector<char>& data)
{
    if (text.size () % 4 != 0)
        return false;
    data.clear ();
    for (size_t i = 0; i < text.size (); i += 4) {
        UInt32 n = 0;
        int pads = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = text[i + k];
            // strchr also finds the terminating zero of the alphabet, so a zero character in the
            // text would count as found; the test for '\0' below refuses it.
            const char* at = std::strchr (base64Alphabet, c);
            // Padding is accepted in the last two places of the last group alone. Elsewhere '='
            // falls through and is refused, because it is not in the alphabet.
            if (c == '=' && i + 4 == text.size () && k >= 2) {
                ++pads;
                // Padding still shifts, so the bytes stay in their places within the 24 bits. For
                // "TQ==" n is 19 * 64 + 16 = 1232, then 1232 << 12 = 0x4D0000, whose top byte is
                // 77 again.
                n <<= 6;
                continue;
            }
            // The test on pads refuses a letter after padding, as in "TQ=A".
            if (c == '\0' || at == nullptr || pads > 0)
                return false;
            n = (n << 6) | static_cast<UInt32> (at - base64Alphabet);
        }
        data.push_back (static_cast<char> ((n >> 16) & 0xFF));
        if (pads < 2)
            data.push_back (static_cast<char> ((n >> 8) & 0xFF));
        if (pads < 1)
            data.push_back (static_cast<char> (n & 0xFF));
    }
    return true;
}

// ---------------------------------------------------------------- parameter types

// The names of the library files' parameters; the interface's short names are read too.
const char* const paramTypeNames[] = {
    nullptr, "Integer", "Length", "Angle", "RealNum", "LightSwitch", "RGBColor", "Intensity", "LineType", "Material",
    "FillPattern", "PenColor", "String", "Boolean", "Separator", "Title", "BuildingMaterial", "Profile",
};
// Runs parallel to paramTypeNames: the position in either table is the type number, so both must
// keep the same order and length. Entry 0 is null because type 0 has no name, and searches
// therefore start at 1.
const char* const paramTypeShortNames[] = {
    nullptr, "Integer", "Length", "Angle", "RealNum", "LightSw", "ColRGB", "Intens", "LineTyp", "Mater",
    "FillPat", "PenCol", "CString", "Boolean", "Separator", "Title", "BuildingMaterial", "Profile",
};
// The length of both name tables, and the bound that keeps ParamType and Writer::Parameters inside
// them. It has to grow with the tables.
constexpr Int32 ParamTypeCount = 18;
// This number and the two after it are positions in the name tables: "String", "Boolean" and
// "RealNum". Moving a table entry means changing them too.
constexpr Int32 TextParam = 12;
constexpr Int32 BooleanParam = 13;
constexpr Int32 RealParam = 4;
// Marks a parameter as an array even when it has no cells, which is how an empty list can be told
// from a scalar.
constexpr Int16 ArrayMod = 2;

// ---------------------------------------------------------------- the loader

class Loader {
public:
    // Keeps a reference to out and fills it while reading, so a failed load leaves it half filled.
    // The callers pass a local object and take it over after success.
    Loader (const std::string& file, LoadedProject& out) : file (file), out (out) {}

    // For reading one element against a project that is already loaded.
    void KnowProject (const ProjectDb& db)
    {
        // AttributeRef and FindStory look in out.state rather than in the database, so the tables
        // are copied there for names, indices and stories to resolve as they do in a full load.
        out.state.attributes = db.Attrs ();
        out.state.stories = db.Stories ();
        out.currentStory = db.CurrentStory ();
        for (const ProjectElement& e : db.Elements ()) {
            // Lets an owner or roof field name an element of the loaded project by its file id.
            ids[e.fileId] = e.guid;
            types[e.guid] = e.type;
        }
    }

    // Expects KnowProject to have run, since the element's story and layer are looked up in what
    // it copies. Calling Done, and filling fileId and guid, is left to the caller.
    void ReadOne (Fields& f, ProjectElement& e) { ReadElement (f, e); }

    // The order of the steps is a dependency order: elements need stories and attributes, while
    // links, groups and selection need the ids that ReadElements collects. Moving a step forward
    // makes valid references fail.
    void Load (const Value& root)
    {
        Fields top (root, file, "");
        std::string format = top.String ("format", "ardeno-project");
        if (format != "ardeno-project")
            top.Fail ("format", "expected \"ardeno-project\"");
        // An absent version counts as 1. Larger numbers pass the range and are then refused with a
        // message of their own.
        if (top.Integer ("version", 1, 1, 1000) != 1)
            top.Fail ("version", "only version 1 is known");
        if (const Value* units = top.Find ("units"))
            ReadUnits (top.SubOf (*units, "units"));
        ReadStories (top);
        // Without the field the current story is 0 if it exists, else the lowest one: ReadStories
        // has sorted the list and made sure it is not empty, so front () is valid. Elements
        // without a story of their own take this value, so it must be set before ReadElements.
        out.currentStory = top.Integer ("currentStory", FindStory (0) != nullptr ? 0 : out.state.stories.front ().index, -1000, 1000);
        if (FindStory (out.currentStory) == nullptr)
            top.Fail ("currentStory", "no story " + std::to_string (out.currentStory));
        ReadAttributes (top);
        ReadElements (top);
        ReadLinks (top);
        ReadGroups (top);
        ReadSelection (top);
        out.suspendGroups = top.Bool ("suspendGroups", false);
        top.Done ();
    }

private:
    // A null result means there is no such story. A linear search also works while ReadStories is
    // still filling the unsorted list.
    const Story* FindStory (Int32 index) const
    {
        for (const Story& s : out.state.stories)
            if (s.index == index)
                return &s;
        return nullptr;
    }

    // Each field falls back on the value WorkingUnits already holds, so a project may give just
    // the units it wants to change. The upper limits also keep the narrowing casts to Int16 from
    // losing digits.
    void ReadUnits (Fields f)
    {
        WorkingUnits& u = out.state.units;
        u.lengthUnit = f.Integer ("lengthUnit", u.lengthUnit, 0, 100);
        u.areaUnit = f.Integer ("areaUnit", u.areaUnit, 0, 100);
        u.volumeUnit = f.Integer ("volumeUnit", u.volumeUnit, 0, 100);
        u.angleUnit = f.Integer ("angleUnit", u.angleUnit, 0, 100);
        u.roundInch = static_cast<Int16> (f.Integer ("roundInch", u.roundInch, 0, 1000));
        u.lengthDecimals = static_cast<Int16> (f.Integer ("lengthDecimals", u.lengthDecimals, 0, 20));
        u.areaDecimals = static_cast<Int16> (f.Integer ("areaDecimals", u.areaDecimals, 0, 20));
        u.volumeDecimals = static_cast<Int16> (f.Integer ("volumeDecimals", u.volumeDecimals, 0, 20));
        u.angleDecimals = static_cast<Int16> (f.Integer ("angleDecimals", u.angleDecimals, 0, 20));
        u.angleAccuracy = static_cast<Int16> (f.Integer ("angleAccuracy", u.angleAccuracy, 0, 20));
        f.Done ();
    }

    // Builds the list of stories so that it is never empty, is sorted by index and has no gaps.
    // The rest of the loader relies on this.
    void ReadStories (Fields& top)
    {
        std::vector<Story>& stories = out.state.stories;
        if (top.Has ("stories")) {
            const Value& list = top.ArrayOf ("stories");
            for (rapidjson::SizeType i = 0; i < list.Size (); ++i) {
                Fields f (list[i], file, "story #" + std::to_string (i + 1));
                Story s;
                // The default index is the position in the list, not the previous index plus one.
                // A first story given as -1 and a second without an index yield -1 and 1, which
                // the gap check refuses with "no story 0".
                s.index = f.Integer ("index", static_cast<Int32> (i), -1000, 1000);
                s.level = f.Number ("level");
                s.name = f.String ("name", "");
                f.Done ();
                if (FindStory (s.index) != nullptr)
                    f.Fail ("index", "story " + std::to_string (s.index) + " is given twice");
                stories.push_back (s);
            }
        }
        if (stories.empty ()) {
            // A project without stories gets one, with the index and level that Story starts with,
            // so elements have a story to stand on.
            Story ground;
            ground.name = "Ground Floor";
            stories.push_back (ground);
        }
        // Sorting comes before the gap check, which compares neighbours, so the file may list its
        // stories in any order.
        std::sort (stories.begin (), stories.end (), [] (const Story& a, const Story& b) { return a.index < b.index; });
        for (size_t i = 1; i < stories.size (); ++i)
            if (stories[i].index != stories[i - 1].index + 1)
                top.Fail ("stories", "story indices must follow each other without gaps (no story " +
                                     std::to_string (stories[i - 1].index + 1) + ")");
    }

    // ------------------------------------------------------------ attributes

    template <typename T>
    void ReadTable (Fields& top, const char* field, const char* kind, AttributeTable<T>& table,
                    const std::function<void (Fields&, T&)>& readRest)
    {
        // Reads one attribute table whose items have a name, an index and a GUID; readRest takes
        // the fields of the particular kind. Without the field the table stays as it is, which for
        // layers means the default layer remains.
        if (!top.Has (field))
            return;
        const Value& list = top.ArrayOf (field);
        Int32 next = 1;
        // Unnumbered items continue after the highest index so far. The layer table already holds
        // index 1, so its first unnumbered layer gets 2; after an item with index 5 the next one
        // gets 6.
        for (const T& existing : table.All ())
            next = std::max (next, existing.index + 1);
        for (rapidjson::SizeType i = 0; i < list.Size (); ++i) {
            std::string record = std::string (kind) + " #" + std::to_string (i + 1);
            // The name is taken from the raw value because the record text must exist before the
            // Fields that reports errors under it. Unnamed items are counted from 1.
            if (list[i].IsObject () && list[i].HasMember ("name") && list[i]["name"].IsString ())
                record = std::string (kind) + " '" + list[i]["name"].GetString () + "'";
            Fields f (list[i], file, record);
            T item;
            item.name = f.String ("name");
            item.index = f.Integer ("index", next, 1, 0x7FFFFFFF);
            // The derived GUID depends just on the kind and the index, so it is the same on every
            // load. Writer::Head leaves out a GUID equal to this one, which means the kind strings
            // on both sides must be identical.
            item.guid = GuidFromName (std::string (kind) + "#" + std::to_string (item.index));
            if (f.Has ("guid"))
                item.guid = ReadGuid (f, "guid");
            // Runs before the item enters the table, so an item cannot refer to itself.
            readRest (f, item);
            f.Done ();
            // An index may be taken once, with one exception: a layer with index 1 may replace the
            // built-in layer, as long as that is still the one in the table.
            if (table.Find (item.index) != nullptr && !(std::is_same<T, Layer>::value && item.index == 1 && defaultLayer))
                f.Fail ("index", std::string ("index ") + std::to_string (item.index) + " is given twice");
            // Names must be unique because references may use them. The same index is let through
            // so that a replacement for layer 1 can keep the name "Default Layer".
            if (const T* same = table.FindByName (item.name))
                if (same->index != item.index)
                    f.Fail ("name", "the name is given twice");
            // From here on layer 1 comes from the file, and a second one is a duplicate.
            if (std::is_same<T, Layer>::value && item.index == 1)
                defaultLayer = false;
            table.Put (item);
            next = std::max (next, item.index + 1);
        }
    }

    template <typename T>
    Int32 AttributeRef (Fields& f, const Value& v, const std::string& path, const AttributeTable<T>& table, const char* kind) const
    {
        // Resolves a reference given as a name or an index to an index. Names must exist, even an
        // empty one; index 0 means none and is accepted without a lookup, so callers that need a
        // real attribute must test for 0 themselves.
        if (v.IsString ()) {
            const T* a = table.FindByName (v.GetString ());
            // The dereference below relies on Fail not returning.
            if (a == nullptr)
                f.Fail (path, std::string ("no ") + kind + " '" + v.GetString () + "'");
            return a->index;
        }
        Int32 index = f.IntegerOf (v, path, 0, 0x7FFFFFFF);
        if (index != 0 && table.Find (index) == nullptr)
            f.Fail (path, std::string ("no ") + kind + " " + std::to_string (index));
        return index;
    }

    template <typename T>
    Int32 AttributeRef (Fields& f, const char* name, const AttributeTable<T>& table, const char* kind, Int32 def) const
    {
        const Value* v = f.Find (name);
        // The default is handed back unchecked, so it should be 0 or an index known to exist.
        return v == nullptr ? def : AttributeRef (f, *v, name, table, kind);
    }

    // Returns def when the field is absent; otherwise exactly three numbers from 0 to 1, limits
    // included, are required.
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

    // Fills the tables so that those referred to come first: building materials look up surfaces
    // and fills, and composites look up building materials. A table can name just what has been
    // read before it.
    void ReadAttributes (Fields& top)
    {
        Attributes& a = out.state.attributes;
        // Layer 1 exists before anything is read, because elements without a layer field are put
        // on it.
        Layer layer;
        layer.index = 1;
        layer.name = "Default Layer";
        layer.guid = GuidFromName ("layer#1");
        a.layers.Put (layer);
        defaultLayer = true;
        ReadTable<Layer> (top, "layers", "layer", a.layers, [] (Fields& f, Layer& l) {
            // The two bits are what Writer gets back through Hidden () and Locked ().
            l.flags = (f.Bool ("hidden", false) ? 0x0001u : 0u) | (f.Bool ("locked", false) ? 0x0002u : 0u);
        });
        if (top.Has ("pens")) {
            const Value& list = top.ArrayOf ("pens");
            for (rapidjson::SizeType i = 0; i < list.Size (); ++i) {
                Fields f (list[i], file, "pen #" + std::to_string (i + 1));
                Pen pen;
                // Pens do not go through ReadTable: they are known by index alone and have no name
                // or GUID to check.
                pen.index = f.Integer ("index", 0, 1, PenCount);
                auto rgb = Color (f, "color", {0.0, 0.0, 0.0});
                pen.red = rgb[0];
                pen.green = rgb[1];
                pen.blue = rgb[2];
                pen.width = f.Number ("width", pen.width);
                pen.description = f.String ("description", "");
                f.Done ();
                if (a.pens.Find (pen.index) != nullptr)
                    f.Fail ("index", "pen " + std::to_string (pen.index) + " is given twice");
                a.pens.Put (pen);
            }
        }
        ReadTable<LineType> (top, "lineTypes", "line type", a.lineTypes, [] (Fields& f, LineType& l) {
            l.period = f.Number ("period", 0.0);
            l.height = f.Number ("height", 0.0);
        });
        ReadTable<FillType> (top, "fills", "fill", a.fills, [] (Fields& f, FillType& l) {
            l.solid = f.Bool ("solid", false);
            l.empty = f.Bool ("empty", false);
            l.spacingX = f.Number ("spacingX", 0.0);
            l.spacingY = f.Number ("spacingY", 0.0);
        });
        ReadTable<SurfaceMaterial> (top, "surfaceMaterials", "surface material", a.surfaces, [this] (Fields& f, SurfaceMaterial& m) {
            // The material's own starting colour serves as the default, so a surface without a
            // colour keeps it.
            auto rgb = Color (f, "color", {m.red, m.green, m.blue});
            m.red = rgb[0];
            m.green = rgb[1];
            m.blue = rgb[2];
            m.transparency = f.Number ("transparency", 0.0);
            m.texture = f.String ("texture", "");
        });
        ReadTable<BuildingMaterial> (top, "buildingMaterials", "building material", a.buildingMaterials, [this, &a] (Fields& f, BuildingMaterial& m) {
            m.surface = AttributeRef (f, "surface", a.surfaces, "surface material", 0);
            m.cutFill = AttributeRef (f, "cutFill", a.fills, "fill", 0);
            m.priority = f.Integer ("priority", 0, 0, 999);
        });
        ReadTable<Composite> (top, "composites", "composite", a.composites, [this, &a] (Fields& f, Composite& c) {
            // The list of skins is required, and its order is kept as the order in the composite.
            const Value& skins = f.ArrayOf ("skins");
            for (rapidjson::SizeType i = 0; i < skins.Size (); ++i) {
                std::string path = "skins[" + std::to_string (i) + "]";
                Fields s = f.SubOf (skins[i], path);
                Skin skin;
                skin.buildingMaterial = AttributeRef (s, "buildingMaterial", a.buildingMaterials, "building material", 0);
                skin.thickness = s.Number ("thickness");
                skin.framePen = static_cast<Int16> (s.Integer ("framePen", 1, 0, PenCount));
                // The upper limit is the largest positive Int16, so the cast keeps the value.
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

    // Accepts a GUID that parses and is not null. Null is refused because it would stand for no
    // element at all.
    API_Guid ReadGuid (Fields& f, const char* name)
    {
        std::string text = f.String (name);
        GS::Guid g;
        if (g.FromString (text.c_str ()) != NoError || g.IsNull ())
            f.Fail (name, "expected a GUID");
        return GSGuid2APIGuid (g);
    }

    // ------------------------------------------------------------ elements

    static std::string RecordOf (const Value& v, rapidjson::SizeType i)
    {
        // Names an element by its id when there is a usable one, else by its position counted from
        // 1. It works on the raw value, since it must cope with entries that are not objects.
        if (v.IsObject () && v.HasMember ("id") && v["id"].IsString ())
            return std::string ("element '") + v["id"].GetString () + "'";
        return "element #" + std::to_string (i + 1);
    }

    // Works in three passes: collect the ids and GUIDs, read the elements, then check owners. An
    // element can therefore refer to another one that stands later in the list.
    void ReadElements (Fields& top)
    {
        if (!top.Has ("elements"))
            return;
        const Value& list = top.ArrayOf ("elements");
        // Ids and GUIDs first, so that elements may name elements further down.
        std::set<API_Guid, bool (*) (const API_Guid&, const API_Guid&)> guids (
            [] (const API_Guid& a, const API_Guid& b) { return std::memcmp (&a, &b, sizeof (API_Guid)) < 0; });
        // This pass checks identity alone. Its Fields are dropped without Done because the other
        // fields are still unread.
        for (rapidjson::SizeType i = 0; i < list.Size (); ++i) {
            Fields f (list[i], file, RecordOf (list[i], i));
            std::string id = f.String ("id");
            if (id.empty ())
                f.Fail ("id", "expected a non-empty text");
            if (ids.count (id) != 0)
                f.Fail ("id", "the id is given twice");
            // A GUID derived from the id stays the same from load to load. Writer::Element
            // compares against the same "element:" seed and writes the GUID just when it differs.
            API_Guid guid = f.Has ("guid") ? ReadGuid (f, "guid") : GuidFromName ("element:" + id);
            if (!guids.insert (guid).second)
                f.Fail ("guid", "the GUID is given twice");
            ids[id] = guid;
        }
        for (rapidjson::SizeType i = 0; i < list.Size (); ++i) {
            Fields f (list[i], file, RecordOf (list[i], i));
            ProjectElement e;
            e.fileId = f.String ("id");
            e.guid = ids[e.fileId];
            // The GUID was settled in the first pass. The result of Find is dropped; the call is
            // there for f, so that the field has been asked for before Done.
            if (f.Has ("guid"))
                f.Find ("guid");
            ReadElement (f, e);
            f.Done ();
            out.state.elements.push_back (std::move (e));
        }
        // The types are complete only after the loop above, since a skylight may be listed before
        // its roof.
        for (const ProjectElement& e : out.state.elements)
            types[e.guid] = e.type;
        // Owners must be of the right kind: a skylight lives in a roof.
        for (rapidjson::SizeType i = 0; i < list.Size (); ++i) {
            // Entry i of the list belongs to element i, because the second pass adds exactly one
            // element per entry. The raw entry is needed again for the message.
            const ProjectElement& e = out.state.elements[i];
            if (e.type == API_SkylightID && types[e.skylight.owner] != API_RoofID) {
                Fields f (list[i], file, RecordOf (list[i], i));
                f.Fail ("roof", std::string ("'") + list[i]["roof"].GetString () + "' is not a roof");
            }
        }
    }

    // Turns a file id into a GUID and fails if it is unknown. The map holds elements and not
    // groups, so links, owners and the selection cannot name a group.
    API_Guid ElementRef (Fields& f, const Value& v, const std::string& path)
    {
        std::string id = f.StringOf (v, path);
        auto it = ids.find (id);
        if (it == ids.end ())
            f.Fail (path, "no element '" + id + "'");
        return it->second;
    }

    // Puts the outline at contours[0] and the holes after it, the layout Writer::PutPolygon
    // expects. A null arcsField means the caller's polygon takes no arcs.
    Polygon ReadPolygon (Fields& f, const char* outlineField, const char* holesField, const char* arcsField)
    {
        Polygon p;
        p.contours.push_back (f.ContourOf (f.Need (outlineField), outlineField));
        if (const Value* holes = f.Find (holesField)) {
            if (!holes->IsArray ())
                f.Fail (holesField, "expected a list of contours");
            for (rapidjson::SizeType i = 0; i < holes->Size (); ++i)
                p.contours.push_back (f.ContourOf ((*holes)[i], std::string (holesField) + "[" + std::to_string (i) + "]"));
        }
        if (arcsField != nullptr) {
            if (const Value* arcs = f.Find (arcsField)) {
                if (!arcs->IsArray ())
                    f.Fail (arcsField, "expected a list of arcs");
                // Counted after the holes have been added, because the arc ends may point into any
                // contour of the polygon. The indices start at 1.
                Int32 nCoords = p.CoordCount ();
                for (rapidjson::SizeType i = 0; i < arcs->Size (); ++i) {
                    std::string path = std::string (arcsField) + "[" + std::to_string (i) + "]";
                    Fields a = f.SubOf ((*arcs)[i], path);
                    PolyArc arc;
                    arc.begIndex = a.Integer ("from", 0, 1, nCoords);
                    arc.endIndex = a.Integer ("to", 0, 1, nCoords);
                    arc.angle = a.Angle ("angle");
                    // The default 0 lies outside the range from 1 to nCoords, and a missing end is
                    // reported under its own name: "from" first, and "to" when just that one is
                    // absent.
                    if (!a.Has ("from") || !a.Has ("to"))
                        a.Fail (a.Has ("from") ? "to" : "from", "missing");
                    a.Done ();
                    p.arcs.push_back (arc);
                }
            }
        }
        return p;
    }

    // The result is one of three constants. No return follows the last Fail, so this depends on
    // Fail leaving by exception.
    Int32 Structure (Fields& f)
    {
        std::string s = f.String ("structure", "basic");
        if (s == "basic")
            return BasicStructure;
        if (s == "composite")
            return CompositeStructure;
        if (s == "profile")
            return ProfileStructure;
        f.Fail ("structure", "expected \"basic\", \"composite\" or \"profile\"");
    }

    // Reads the fields common to all elements, then those of its type. It needs the stories,
    // attributes and ids to be in place, and it does not call Done, so that the callers can add
    // fields of their own first.
    void ReadElement (Fields& f, ProjectElement& e)
    {
        const Attributes& a = out.state.attributes;
        std::string typeName = f.String ("type");
        e.type = ElementTypeFromName (typeName);
        if (e.type == API_ZombieElemID)
            f.Fail ("type", "unknown element type '" + typeName + "' (wall, roof, object, skylight, fill, hotspot, text or slab)");
        e.variation = f.Integer ("variation", 0, -0x7FFFFFFF, 0x7FFFFFFF);
        // An element without a story stands on the current story. Writer therefore writes the
        // story every time: leaving it out would move the element if the current story changed.
        e.story = f.Integer ("story", out.currentStory, -1000, 1000);
        if (FindStory (e.story) == nullptr)
            f.Fail ("story", "no story " + std::to_string (e.story));
        e.layer = AttributeRef (f, "layer", a.layers, "layer", 1);
        // AttributeRef accepts 0 as none, but an element has to be on a layer.
        if (e.layer == 0)
            f.Fail ("layer", "no layer 0");
        e.locked = f.Bool ("locked", false);
        // The limits are those of Int16, so the cast cannot change the number.
        e.drawIndex = static_cast<Int16> (f.Integer ("drawIndex", 0, -32768, 32767));
        e.elementID = UTF8ToUTF16 (f.String ("elementID", ""));
        e.observed = f.Bool ("observed", false);
        if (const Value* v = f.Find ("userData")) {
            Fields u = f.SubOf (*v, "userData");
            // The presence of the object counts, not its content: user data without any bytes is
            // still kept and written again.
            e.userData.present = true;
            e.userData.version = static_cast<Int16> (u.Integer ("version", 0, -32768, 32767));
            e.userData.platformSign = static_cast<UInt16> (u.Integer ("platformSign", 0, 0, 65535));
            e.userData.flags = u.Unsigned ("flags", 0);
            // An absent data field reads as empty text, which decodes to no bytes.
            if (!Base64Decode (u.String ("data", ""), e.userData.data))
                u.Fail ("data", "expected Base64 text");
            u.Done ();
        }
        switch (e.type) {
            case API_WallID:     ReadWall (f, e.wall); break;
            case API_RoofID:     ReadRoof (f, e.roof); break;
            case API_ObjectID:   ReadObject (f, e.object); break;
            case API_SkylightID: ReadSkylight (f, e.skylight); break;
            case API_HatchID:
                e.hatch.outline = ReadPolygon (f, "outline", "holes", "arcs");
                e.hatch.fillIndex = AttributeRef (f, "fill", a.fills, "fill", 0);
                e.hatch.contPen = static_cast<Int16> (f.Integer ("pen", 1, 0, PenCount));
                break;
            case API_HotspotID:
                e.hotspot.pos = f.Point ("position");
                e.hotspot.height = f.Number ("height", 0.0);
                e.hotspot.pen = static_cast<Int16> (f.Integer ("pen", 1, 0, PenCount));
                break;
            case API_TextID:
                e.text.loc = f.Point ("position");
                e.text.size = f.Number ("size", e.text.size);
                e.text.pen = static_cast<Int16> (f.Integer ("pen", 1, 0, PenCount));
                e.text.content = UTF8ToUTF16 (f.String ("content", ""));
                break;
            case API_SlabID:
                e.slab.outline = ReadPolygon (f, "outline", "holes", "arcs");
                e.slab.level = f.Number ("level", 0.0);
                e.slab.thickness = f.Number ("thickness", e.slab.thickness);
                break;
            default:
                break;
        }
    }

    void ReadWall (Fields& f, WallData& w)
    {
        const Attributes& a = out.state.attributes;
        // The outline has to come first, because begin and end fall back on its first two points.
        // This counts on ContourOf giving at least two.
        w.outline = ReadPolygon (f, "outline", "holes", "arcs");
        w.begin = f.Point ("begin", w.outline.contours[0][0]);
        w.end = f.Point ("end", w.outline.contours[0][1]);
        w.height = f.Number ("height", w.height);
        w.bottomOffset = f.Number ("bottomOffset", 0.0);
        w.thickness = f.Number ("thickness", w.thickness);
        w.offset = f.Number ("offset", 0.0);
        w.structure = Structure (f);
        w.buildingMaterial = AttributeRef (f, "buildingMaterial", a.buildingMaterials, "building material", 0);
        w.composite = AttributeRef (f, "composite", a.composites, "composite", 0);
    }

    // Takes three forms: absent, which leaves the override as constructed; a bare name or index,
    // which switches it on unless the index is 0; and an object that gives both parts.
    MaterialOverride ReadOverride (Fields& f, const char* name)
    {
        MaterialOverride o;
        const Value* v = f.Find (name);
        if (v == nullptr)
            return o;
        if (v->IsString () || v->IsNumber ()) {
            o.index = AttributeRef (f, *v, name, out.state.attributes.surfaces, "surface material");
            o.on = o.index != 0;
            return o;
        }
        Fields s = f.SubOf (*v, name);
        // The object form can hold a material while the override is off, which the short form
        // cannot express. Writer::Override uses this form for that reason.
        o.on = s.Bool ("on", true);
        o.index = AttributeRef (s, "material", out.state.attributes.surfaces, "surface material", 0);
        s.Done ();
        return o;
    }

    // Reads the shared fields first and then one of two shapes: a plane roof with base line and
    // slope, or a poly roof with pivot polygon and levels. Fields of the other shape are not read.
    void ReadRoof (Fields& f, RoofData& r)
    {
        const Attributes& a = out.state.attributes;
        std::string kind = f.String ("class", "plane");
        if (kind != "plane" && kind != "poly")
            f.Fail ("class", "expected \"plane\" or \"poly\"");
        r.roofClass = kind == "plane" ? PlaneRoof : PolyRoof;
        r.structure = Structure (f);
        r.buildingMaterial = AttributeRef (f, "buildingMaterial", a.buildingMaterials, "building material", 0);
        r.composite = AttributeRef (f, "composite", a.composites, "composite", 0);
        // Just the composite structure demands its attribute; for the others a composite of 0 is
        // fine.
        if (r.structure == CompositeStructure && r.composite == 0)
            f.Fail ("composite", "a composite roof needs its composite");
        if (const Value* v = f.Find ("overrides")) {
            Fields o = f.SubOf (*v, "overrides");
            r.topMaterial = ReadOverride (o, "top");
            r.sideMaterial = ReadOverride (o, "side");
            r.bottomMaterial = ReadOverride (o, "bottom");
            o.Done ();
        }
        r.materialsChained = f.Bool ("materialsChained", false);
        r.thickness = f.Number ("thickness", r.thickness);
        r.level = f.Number ("level", 0.0);
        if (r.roofClass == PlaneRoof) {
            r.outline = ReadPolygon (f, "outline", "holes", "arcs");
            if (const Value* v = f.Find ("baseLine")) {
                if (!v->IsArray () || v->Size () != 2)
                    f.Fail ("baseLine", "expected two points [[x, y], [x, y]]");
                r.baseLine[0] = f.PointOf ((*v)[0], "baseLine[0]");
                r.baseLine[1] = f.PointOf ((*v)[1], "baseLine[1]");
                // Two equal points give no direction, so neither a rising side nor a slope could
                // be measured from them.
                if (r.baseLine[0] == r.baseLine[1])
                    f.Fail ("baseLine", "the two points are the same");
            } else {
                // Without a base line the first edge of the outline serves, so the order of the
                // outline's points decides where the roof starts to rise.
                r.baseLine[0] = r.outline.contours[0][0];
                r.baseLine[1] = r.outline.contours[0][1];
            }
            std::string side = f.String ("risingSide", "left");
            if (side != "left" && side != "right")
                f.Fail ("risingSide", "expected \"left\" or \"right\"");
            // True stands for the left side; Writer turns it back into the same word.
            r.posSign = side == "left";
            r.angle = f.Angle ("slope");
            // The slope is in radians here. Zero, a flat roof, is allowed, and 90 degrees is not,
            // since a vertical plane has no finite height above its plan.
            if (r.angle < 0.0 || r.angle >= M_PI / 2.0)
                f.Fail ("slope", "expected an angle from 0 up to 90 degrees");
        } else {
            r.pivot = ReadPolygon (f, "pivot", "pivotHoles", nullptr);
            // The contour defaults to a copy of the pivot polygon with its holes. In this branch
            // "holes" belongs to the contour and is read together with it, while the pivot has
            // "pivotHoles".
            if (f.Has ("contour"))
                r.outline = ReadPolygon (f, "contour", "holes", nullptr);
            else
                r.outline = r.pivot;
            const Value& levels = f.ArrayOf ("levels");
            // At least one level is needed to give the roof a slope. The count is tested before
            // the loop, so no level is read from a list that is too long.
            if (levels.Size () == 0 || levels.Size () > static_cast<rapidjson::SizeType> (16))
                f.Fail ("levels", "expected 1 to 16 levels");
            for (rapidjson::SizeType i = 0; i < levels.Size (); ++i) {
                Fields l = f.SubOf (levels[i], "levels[" + std::to_string (i) + "]");
                RoofLevel level;
                level.height = l.Number ("height", 0.0);
                level.angle = l.Angle ("angle");
                if (level.angle < 0.0 || level.angle >= M_PI / 2.0)
                    l.Fail ("angle", "expected an angle from 0 up to 90 degrees");
                l.Done ();
                r.levels.push_back (level);
            }
            r.overhang = f.Number ("overhang", 0.0);
        }
        if (const Value* v = f.Find ("model")) {
            Fields m = f.SubOf (*v, "model");
            const Value& faces = m.ArrayOf ("faces");
            // Set even for an empty list of faces, so that a model without faces differs from
            // having no model.
            r.hasModel = true;
            for (rapidjson::SizeType i = 0; i < faces.Size (); ++i) {
                Fields face = m.SubOf (faces[i], "faces[" + std::to_string (i) + "]");
                ModelFace mf;
                const Value& contours = face.ArrayOf ("contours");
                if (contours.Size () == 0)
                    face.Fail ("contours", "expected at least one contour");
                for (rapidjson::SizeType c = 0; c < contours.Size (); ++c) {
                    std::string path = "contours[" + std::to_string (c) + "]";
                    // Three points are the least that span a face.
                    if (!contours[c].IsArray () || contours[c].Size () < 3)
                        face.Fail (path, "expected at least 3 points [x, y, z]");
                    std::vector<Point3> points;
                    for (rapidjson::SizeType k = 0; k < contours[c].Size (); ++k)
                        points.push_back (face.Point3Of (contours[c][k], path + "[" + std::to_string (k) + "]"));
                    mf.contours.push_back (points);
                }
                mf.material = AttributeRef (face, "material", a.surfaces, "surface material", 0);
                face.Done ();
                r.model.push_back (mf);
            }
            m.Done ();
        }
    }

    // Fills the unique id, the name or both. Outputs for which the field gives nothing keep the
    // value they came in with, except the index, which is set to 0 when absent.
    void ReadLibraryPart (Fields& f, std::string& unId, std::u16string& name, Int32& libInd)
    {
        if (const Value* v = f.Find ("libraryPart")) {
            if (v->IsString ()) {
                std::string text = v->GetString ();
                // A plain text counts as a unique id if it starts with '{', else as a name. A name
                // that really begins with a brace needs the object form.
                if (!text.empty () && text[0] == '{')
                    unId = text;
                else
                    name = UTF8ToUTF16 (text);
            } else {
                Fields p = f.SubOf (*v, "libraryPart");
                unId = p.String ("unid", "");
                name = UTF8ToUTF16 (p.String ("name", ""));
                p.Done ();
            }
            // Checked after both forms, so the limit holds however the id was given.
            if (unId.size () >= 128)
                f.Fail ("libraryPart", "the unique id is longer than 127 characters");
        }
        libInd = f.Integer ("libraryIndex", 0, 0, 0x7FFFFFFF);
    }

    void ReadObject (Fields& f, ObjectData& o)
    {
        // Either way of naming the part will do, and an index is accepted in place of the id or
        // name. With neither there would be nothing to place.
        if (!f.Has ("libraryPart") && !f.Has ("libraryIndex"))
            f.Fail ("libraryPart", "missing");
        ReadLibraryPart (f, o.libPartUnId, o.libPartName, o.libInd);
        o.pos = f.Point ("position");
        o.level = f.Number ("level", 0.0);
        o.angle = f.Angle ("angle", 0.0);
        o.xRatio = f.Number ("xRatio", 1.0);
        o.yRatio = f.Number ("yRatio", 1.0);
        o.reflected = f.Bool ("mirrored", false);
        o.material = AttributeRef (f, "material", out.state.attributes.surfaces, "surface material", 0);
        // The owner may be any element, so just its existence is checked.
        if (const Value* v = f.Find ("owner"))
            o.owner = ElementRef (f, *v, "owner");
        if (const Value* v = f.Find ("parameters"))
            ReadParameters (f, *v, o);
    }

    void ReadSkylight (Fields& f, SkylightData& s)
    {
        // This proves that the id exists. Whether it is a roof waits for the last pass of
        // ReadElements, since the roof may stand further down in the list.
        s.owner = ElementRef (f, f.Need ("roof"), "roof");
        ReadLibraryPart (f, s.libPartUnId, s.libPartName, s.libInd);
        s.anchor = f.Point ("position");
        s.width = f.Number ("width", s.width);
        s.height = f.Number ("height", s.height);
    }

    // ------------------------------------------------------------ parameters

    // A value into a parameter: a number, a boolean, a text, or a list (of rows) of them.
    void ParamValue (Fields& f, const Value& v, const std::string& path, ObjectParam& p, bool typed)
    {
        // With typed set, p.type was given in the file and the value has to suit it; without it,
        // the type is taken from the value. This lambda reads p.type at each call, so it follows
        // later changes.
        auto isText = [&] () { return p.type == TextParam; };
        if (!v.IsArray ()) {
            if (typed) {
                // The first test refuses text for a number and a number for text. The second
                // catches what is left for a number type, such as null or an object. Booleans pass
                // as numbers.
                if (isText () != v.IsString () || (!v.IsString () && !v.IsNumber () && !v.IsBool ()))
                    f.Fail (path, isText () ? "expected a text" : "expected a number");
            } else {
                if (v.IsString ())
                    p.type = TextParam;
                else if (v.IsBool ())
                    p.type = BooleanParam;
                else if (v.IsNumber ())
                    p.type = RealParam;
                else
                    f.Fail (path, "expected a number, true or false, a text, or a list of them");
            }
            // Passing the length keeps zero characters inside the text, which a plain C string
            // would cut off. Booleans are stored in real as 1.0 or 0.0.
            if (v.IsString ())
                p.text = UTF8ToUTF16 (std::string (v.GetString (), v.GetStringLength ()));
            else
                p.real = v.IsBool () ? (v.GetBool () ? 1.0 : 0.0) : v.GetDouble ();
            // The limit counts UTF-16 units, so a character outside the basic plane counts twice.
            if (p.text.size () > 255)
                f.Fail (path, "the text is longer than 255 characters");
            return;
        }
        // Arrays: a flat list is one column; a list of lists gives the rows.
        p.typeMod = ArrayMod;
        std::vector<const Value*> cells;
        Int32 rows = static_cast<Int32> (v.Size ()), cols = 1;
        // The first entry decides between a flat list and rows. [1, 2, 3] gives dim1 = 3 and dim2
        // = 1; [[1, 2], [3, 4], [5, 6]] gives dim1 = 3 and dim2 = 2.
        bool nested = v.Size () > 0 && v[0].IsArray ();
        for (rapidjson::SizeType i = 0; i < v.Size (); ++i) {
            std::string rowPath = path + "[" + std::to_string (i) + "]";
            if (nested) {
                if (!v[i].IsArray ())
                    f.Fail (rowPath, "expected a row (a list)");
                if (i == 0)
                    cols = static_cast<Int32> (v[0].Size ());
                // The first row sets the width. A row of another length would shift all cells
                // after it, since they are stored one after the other without row marks.
                if (static_cast<Int32> (v[i].Size ()) != cols || cols == 0)
                    f.Fail (rowPath, "every row needs the same number of values, at least one");
                // Cells are pointers into the parsed document and valid as long as it is; they are
                // collected row by row, so cell (r, c) is at r * cols + c.
                for (rapidjson::SizeType k = 0; k < v[i].Size (); ++k)
                    cells.push_back (&v[i][k]);
            } else {
                cells.push_back (&v[i]);
            }
        }
        // The first cell decides whether the array holds texts; the loop below makes the others
        // agree. Numbers and booleans may be mixed.
        bool texts = !cells.empty () && cells[0]->IsString ();
        if (typed && !cells.empty () && texts != isText ())
            f.Fail (path, isText () ? "expected texts" : "expected numbers");
        // An empty list without a type becomes a number array. With a type, the given one stays.
        if (!typed)
            p.type = texts ? TextParam : (!cells.empty () && cells[0]->IsBool () ? BooleanParam : RealParam);
        // Without cells both dimensions are 0, so that a column count of 1 does not suggest
        // content.
        p.dim1 = cells.empty () ? 0 : rows;
        p.dim2 = cells.empty () ? 0 : cols;
        std::u16string packed;
        std::vector<double> numbers;
        for (size_t i = 0; i < cells.size (); ++i) {
            const Value& c = *cells[i];
            if (texts) {
                if (!c.IsString ())
                    f.Fail (path, "expected texts only");
                packed += UTF8ToUTF16 (std::string (c.GetString (), c.GetStringLength ()));
                // Each text ends with a zero unit, the last one too. The list ["ab", ""] becomes
                // a, b, 0, 0, which is four units or 8 bytes, and Writer::ParamValue splits it at
                // those zeros.
                packed += u'\0';
            } else {
                if (!c.IsNumber () && !c.IsBool ())
                    f.Fail (path, "expected numbers only");
                numbers.push_back (c.IsBool () ? (c.GetBool () ? 1.0 : 0.0) : c.GetDouble ());
            }
        }
        // The array is kept as raw bytes in the machine's own byte order: two per UTF-16 unit, or
        // eight per double. Writer copies them out with the same sizes.
        if (texts)
            p.array.assign (reinterpret_cast<const char*> (packed.data ()), reinterpret_cast<const char*> (packed.data () + packed.size ()));
        else
            p.array.assign (reinterpret_cast<const char*> (numbers.data ()), reinterpret_cast<const char*> (numbers.data () + numbers.size ()));
    }

    // Accepts a name from either table, matched with its exact case, or a plain number. Numbers
    // are not checked against the tables, so types without a name survive saving and loading.
    Int32 ParamType (Fields& f, const char* name)
    {
        const Value& v = f.Need (name);
        if (v.IsString ()) {
            for (Int32 t = 1; t < ParamTypeCount; ++t)
                if (std::strcmp (paramTypeNames[t], v.GetString ()) == 0 || std::strcmp (paramTypeShortNames[t], v.GetString ()) == 0)
                    return t;
            f.Fail (name, std::string ("unknown parameter type '") + v.GetString () + "'");
        }
        return f.IntegerOf (v, name, 0, 0x7FFFFFFF);
    }

    // {"name": value, ...}: the short form, completed from the library part's defaults;
    // [{"name": ..., "type": ..., "value": ...}, ...]: the full form, as the file is saved.
    void ReadParameters (Fields& f, const Value& v, ObjectData& o)
    {
        if (v.IsObject ()) {
            // Remembers that the types were guessed from the values, and makes Writer::Parameters
            // save the short form again.
            o.paramsFromPart = true;
            for (auto it = v.MemberBegin (); it != v.MemberEnd (); ++it) {
                ObjectParam p;
                p.name = it->name.GetString ();
                std::string path = "parameters." + p.name;
                // The length is counted in UTF-8 bytes, so accented letters use up more than one
                // of the 31.
                if (p.name.empty () || p.name.size () >= 32)
                    f.Fail (path, "a parameter name has 1 to 31 characters");
                ParamValue (f, it->value, path, p, false);
                o.params.push_back (std::move (p));
            }
            return;
        }
        if (!v.IsArray ())
            f.Fail ("parameters", "expected an object of values by name, or a list of parameters");
        for (rapidjson::SizeType i = 0; i < v.Size (); ++i) {
            std::string path = "parameters[" + std::to_string (i) + "]";
            Fields pf = f.SubOf (v[i], path);
            ObjectParam p;
            p.name = pf.String ("name");
            if (p.name.empty () || p.name.size () >= 32)
                pf.Fail ("name", "a parameter name has 1 to 31 characters");
            p.type = ParamType (pf, "type");
            p.description = UTF8ToUTF16 (pf.String ("description", ""));
            // Unlike the name, the description is measured in UTF-16 units.
            if (p.description.size () >= 32)
                pf.Fail ("description", "the description is longer than 31 characters");
            p.flags = pf.Unsigned ("flags", 0);
            p.index = pf.Integer ("index", 0, -0x7FFFFFFF, 0x7FFFFFFF);
            // Separators and titles carry no value of their own.
            if (pf.Has ("value") || (p.type != 14 && p.type != 15))
                ParamValue (pf, pf.Need ("value"), "value", p, true);
            pf.Done ();
            o.params.push_back (std::move (p));
        }
    }

    // ------------------------------------------------------------ links, groups, selection

    void ReadLinks (Fields& top)
    {
        // Links are optional, and both of their ends must be elements.
        if (!top.Has ("links"))
            return;
        const Value& list = top.ArrayOf ("links");
        for (rapidjson::SizeType i = 0; i < list.Size (); ++i) {
            Fields f (list[i], file, "link #" + std::to_string (i + 1));
            ElementLink link;
            link.from = ElementRef (f, f.Need ("from"), "from");
            link.to = ElementRef (f, f.Need ("to"), "to");
            link.flags = f.Unsigned ("flags", 0);
            f.Done ();
            if (link.from == link.to)
                f.Fail ("to", "an element cannot be linked to itself");
            // The pair of ends identifies a link, in that direction: flags do not make a second
            // link, while one from B to A may stand beside one from A to B.
            for (const ElementLink& l : out.state.links)
                if (l.from == link.from && l.to == link.to)
                    f.Fail ("to", "the link is given twice");
            out.state.links.push_back (link);
        }
    }

    // The first pass registers all groups so that a group may hold one listed later; the second
    // fills in the members. Then the nesting is checked for loops.
    void ReadGroups (Fields& top)
    {
        if (!top.Has ("groups"))
            return;
        const Value& list = top.ArrayOf ("groups");
        std::unordered_map<std::string, size_t> groupIds;
        for (rapidjson::SizeType i = 0; i < list.Size (); ++i) {
            std::string record = "group #" + std::to_string (i + 1);
            if (list[i].IsObject () && list[i].HasMember ("id") && list[i]["id"].IsString ())
                record = std::string ("group '") + list[i]["id"].GetString () + "'";
            Fields f (list[i], file, record);
            Group g;
            g.fileId = f.String ("id");
            if (g.fileId.empty ())
                f.Fail ("id", "expected a non-empty text");
            // Groups and elements share one set of ids, because a member field names either kind
            // by id alone.
            if (groupIds.count (g.fileId) != 0 || ids.count (g.fileId) != 0)
                f.Fail ("id", "the id is given twice");
            // Writer::Write leaves out a GUID equal to the one derived from this seed.
            g.guid = f.Has ("guid") ? ReadGuid (f, "guid") : GuidFromName ("group:" + g.fileId);
            // Stores the position the group is about to get, so it must run before push_back.
            groupIds[g.fileId] = out.state.groups.size ();
            out.state.groups.push_back (g);
        }
        // Maps a member to the file id of the group that holds it. As each member has at most one
        // holder, the nesting can be followed upwards along a single path.
        std::unordered_map<API_Guid, std::string> holder;
        for (rapidjson::SizeType i = 0; i < list.Size (); ++i) {
            // The groups were added in list order, so index i fits both. The vector no longer
            // grows in this loop, which keeps the reference valid.
            Group& g = out.state.groups[i];
            Fields f (list[i], file, "group '" + g.fileId + "'");
            // Both fields were used in the first pass; they are asked for again so that this new
            // Fields has seen them before Done.
            f.Find ("id");
            f.Find ("guid");
            const Value& members = f.ArrayOf ("members");
            if (members.Size () == 0)
                f.Fail ("members", "a group needs at least one member");
            for (rapidjson::SizeType k = 0; k < members.Size (); ++k) {
                std::string path = "members[" + std::to_string (k) + "]";
                std::string id = f.StringOf (members[k], path);
                API_Guid member;
                if (ids.count (id) != 0)
                    member = ids[id];
                else if (groupIds.count (id) != 0)
                    member = out.state.groups[groupIds[id]].guid;
                else
                    f.Fail (path, "no element or group '" + id + "'");
                if (holder.count (member) != 0)
                    f.Fail (path, "'" + id + "' is already in group '" + holder[member] + "'");
                // Catches the direct case, where a clear message can name the member. Longer loops
                // are found after all members are known.
                if (member == g.guid)
                    f.Fail (path, "a group cannot hold itself");
                holder[member] = g.fileId;
                g.members.push_back (member);
            }
            f.Done ();
        }
        // A group inside itself, through other groups, would never end.
        for (const Group& g : out.state.groups) {
            // Climbs from each group to its holder until one is in no group. Coming back to the
            // start proves a loop.
            API_Guid at = g.guid;
            for (size_t depth = 0; holder.count (at) != 0; ++depth) {
                const std::string& up = holder[at];
                at = out.state.groups[groupIds[up]].guid;
                // The depth limit catches a loop that does not contain the start. With A in B, B
                // in C and C in B, a climb from A goes B, C, B, C, B and never meets A; at depth
                // 4, above the three groups, it stops.
                if (at == g.guid || depth > out.state.groups.size ())
                    throw LoadError {file + ": group '" + g.fileId + "': field 'members': the group holds itself through other groups"};
            }
        }
    }

    void ReadSelection (Fields& top)
    {
        // An absent selection leaves nothing selected. Entries are kept in file order.
        if (!top.Has ("selection"))
            return;
        const Value& list = top.ArrayOf ("selection");
        for (rapidjson::SizeType i = 0; i < list.Size (); ++i)
            out.selection.push_back (ElementRef (top, list[i], "selection[" + std::to_string (i) + "]"));
    }

    std::string file;
    LoadedProject& out;
    // File ids of elements, filled by the first pass of ReadElements or by KnowProject. Groups
    // keep their ids in a map local to ReadGroups.
    std::unordered_map<std::string, API_Guid> ids;
    std::unordered_map<API_Guid, API_ElemTypeID> types;
    // True while layer 1 is still the built-in one and may be replaced by a layer of the file.
    bool defaultLayer = true;
};

// ---------------------------------------------------------------- writing

using Document = rapidjson::Document;
using Alloc = rapidjson::Document::AllocatorType;

// Builds RapidJSON values from a project. All of them draw their memory from doc, so a Value
// handed out here is valid just as long as its Writer. RapidJSON moves a value when it is added,
// leaving the source null, so each one is added once.
class Writer {
public:
    explicit Writer (const ProjectDb& db) : db (db) { doc.SetObject (); }

    // PatchElement puts its changes into a tree made here, so its copies must come from this
    // allocator too.
    Alloc& Allocator () { return doc.GetAllocator (); }
    Value ElementValue (const ProjectElement& e) { return Element (e); }
    Value ParamValueOf (const ObjectParam& p) { return ParamValue (p); }

    // Builds the whole tree in doc and then prints it. It adds the top-level members to the same
    // doc, so it is meant to be called once per Writer.
    std::string Write ()
    {
        // The root is doc itself, not a copy; what is added to it is what Print sees at the end.
        Value& root = doc;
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
            // A GUID that follows from the id is left out, because ReadGroups derives the same
            // one. This keeps hand-written files short.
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
        // Written even when false, like the other settings at this level.
        Add (root, "suspendGroups", Value (db.GroupsSuspended ()));
        std::string text;
        Print (doc, 0, text);
        return text + "\n";
    }

private:
    Alloc& a () { return doc.GetAllocator (); }
    // Copies the characters into the document, so temporary strings such as the result of ToUTF8
    // may be passed. The explicit length keeps embedded zeros.
    Value Text (const std::string& s) { return Value (s.c_str (), static_cast<rapidjson::SizeType> (s.size ()), a ()); }
    // The name is not copied but referred to, so it has to outlive the document; string literals
    // do. Names made at run time need Text instead.
    void Add (Value& object, const char* name, Value&& v) { object.AddMember (rapidjson::StringRef (name), v, a ()); }

    // Elements are tried first, then groups, so one function serves links, members and selection.
    // A GUID that belongs to neither gives an empty text.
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

    // Writes plain degrees if they turn back into exactly the same radians, else an object with
    // the radians. An angle thus does not drift through repeated saving and loading.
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
        // An empty polygon writes no field at all. Otherwise contours[0] is the outline and the
        // others are holes, as ReadPolygon stores them.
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
        // The name is used just if looking it up leads back to this very item. With two items of
        // one name, the reference could load as the other; the index has no such doubt. An index
        // that is not in the table is written as it stands.
        if (item != nullptr && !item->name.empty () && table.FindByName (item->name) == item)
            return Text (item->name);
        return Value (index);
    }

    static const char* StructureName (Int32 s)
    {
        // Any value other than the two named ones is written as "basic", the same word
        // Loader::Structure takes as its default.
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

    // Writes the fields that ReadTable reads for every kind. The kind text is part of the GUID
    // seed and must match the one given to ReadTable, or derived GUIDs would be written out, or
    // taken for others on loading.
    template <typename T>
    Value Head (const T& item, const char* kind)
    {
        Value v (rapidjson::kObjectType);
        Add (v, "index", Value (item.index));
        Add (v, "name", Text (item.name));
        if (item.guid != GuidFromName (std::string (kind) + "#" + std::to_string (item.index)))
            Add (v, "guid", Text (APIGuidToString (item.guid).ToUTF8 ()));
        return v;
    }

    Value Color (double r, double g, double b)
    {
        Value v (rapidjson::kArrayType);
        v.PushBack (r, a ()).PushBack (g, a ()).PushBack (b, a ());
        return v;
    }

    // Writes the tables in the order in which ReadAttributes reads them. The built-in layer is
    // written like any other, and on loading it replaces the new built-in one.
    void WriteAttributes (Value& root)
    {
        const Attributes& at = db.Attrs ();
        Value layers (rapidjson::kArrayType);
        for (const Layer& l : at.layers.All ()) {
            Value v = Head (l, "layer");
            Add (v, "locked", Value (l.Locked ()));
            Add (v, "hidden", Value (l.Hidden ()));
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
            lineTypes.PushBack (v, a ());
        }
        root.AddMember ("lineTypes", lineTypes, a ());
        Value fills (rapidjson::kArrayType);
        for (const FillType& f : at.fills.All ()) {
            Value v = Head (f, "fill");
            Add (v, "solid", Value (f.solid));
            Add (v, "empty", Value (f.empty));
            Add (v, "spacingX", Value (f.spacingX));
            Add (v, "spacingY", Value (f.spacingY));
            fills.PushBack (v, a ());
        }
        root.AddMember ("fills", fills, a ());
        Value surfaces (rapidjson::kArrayType);
        for (const SurfaceMaterial& m : at.surfaces.All ()) {
            Value v = Head (m, "surface material");
            v.AddMember ("color", Color (m.red, m.green, m.blue), a ());
            Add (v, "transparency", Value (m.transparency));
            Add (v, "texture", Text (m.texture));
            surfaces.PushBack (v, a ());
        }
        root.AddMember ("surfaceMaterials", surfaces, a ());
        Value buildingMaterials (rapidjson::kArrayType);
        for (const BuildingMaterial& m : at.buildingMaterials.All ()) {
            Value v = Head (m, "building material");
            // A name here, or 0 if the building material has no surface; AttributeRef accepts
            // both.
            v.AddMember ("surface", Ref (at.surfaces, m.surface), a ());
            v.AddMember ("cutFill", Ref (at.fills, m.cutFill), a ());
            Add (v, "priority", Value (m.priority));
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
            composites.PushBack (v, a ());
        }
        root.AddMember ("composites", composites, a ());
        Value profiles (rapidjson::kArrayType);
        for (const Profile& p : at.profiles.All ()) {
            Value v = Head (p, "profile");
            Add (v, "wall", Value (p.wall));
            Add (v, "beam", Value (p.beam));
            Add (v, "column", Value (p.column));
            profiles.PushBack (v, a ());
        }
        root.AddMember ("profiles", profiles, a ());
    }

    Value Override (const MaterialOverride& o)
    {
        Value v (rapidjson::kObjectType);
        // Both parts are written in each case, so a material chosen for an override that is off is
        // kept.
        Add (v, "on", Value (o.on));
        v.AddMember ("material", Ref (db.Attrs ().surfaces, o.index), a ());
        return v;
    }

    void PutLibraryPart (Value& v, const std::string& unId, const std::u16string& name, Int32 libInd)
    {
        // The id and the name identify the part better than its position, so the index is written
        // just when both are empty.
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
            // An array without cells is written as [], which ParamValue in the loader reads as an
            // array with both dimensions 0.
            if (p.typeMod == ArrayMod)
                return Value (rapidjson::kArrayType);
            if (text)
                return Text (UTF16ToUTF8 (p.text));
            // A boolean holding a number other than 0 or 1 is written as that number, so its value
            // is not lost.
            if (p.type == BooleanParam && (p.real == 0.0 || p.real == 1.0))
                return Value (p.real == 1.0);
            return Value (p.real);
        }
        std::vector<Value> cells;
        // Computed in 64 bits, since the product of two large dimensions can exceed 32. Negative
        // dimensions count as 0.
        Int64 count = static_cast<Int64> (std::max (p.dim1, 0)) * std::max (p.dim2, 0);
        if (text) {
            std::u16string units (p.array.size () / 2, u'\0');
            // The bytes are copied instead of being read through a cast pointer, since the storage
            // is a char vector and need not be aligned for 16-bit units.
            std::memcpy (&units[0], p.array.data (), units.size () * 2);
            size_t at = 0;
            for (Int64 i = 0; i < count; ++i) {
                std::u16string cell;
                // Cells beyond the end of the data become empty texts, so there are as many cells
                // as the dimensions promise.
                if (at < units.size ()) {
                    size_t end = units.find (u'\0', at);
                    // The last text may lack its zero; it then runs to the end of the data. For
                    // the units a, b, 0, 0 and two cells, the first ends at 2 and the search goes
                    // on at 3, where the second ends at once as empty.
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
                // Data shorter than the dimensions is filled up with 0.0 instead of being read
                // past its end.
                if (static_cast<size_t> (i) < available)
                    std::memcpy (&d, p.array.data () + i * sizeof (double), sizeof (double));
                if (p.type == BooleanParam && (d == 0.0 || d == 1.0))
                    cells.push_back (Value (d == 1.0));
                else
                    cells.push_back (Value (d));
            }
        }
        Value list (rapidjson::kArrayType);
        // Rows are nested even when they have one cell: three rows of one column come out as
        // [[1.0], [2.0], [3.0]], and the loader reads that as dim1 = 3 and dim2 = 1 again.
        for (Int32 r = 0; r < p.dim1; ++r) {
            Value row (rapidjson::kArrayType);
            for (Int32 c = 0; c < p.dim2; ++c)
                row.PushBack (cells[static_cast<size_t> (r) * p.dim2 + c], a ());
            list.PushBack (row, a ());
        }
        return list;
    }

    // Chooses between the two forms that ReadParameters accepts, by the flag that it set.
    Value Parameters (const ObjectData& o)
    {
        // Short form while the parameters still wait for their library part's defaults.
        if (o.paramsFromPart) {
            Value v (rapidjson::kObjectType);
            // The names are copied with Text, because they come from the parameters and are not
            // literals.
            for (const ObjectParam& p : o.params)
                v.AddMember (Text (p.name), ParamValue (p), a ());
            return v;
        }
        Value list (rapidjson::kArrayType);
        for (const ObjectParam& p : o.params) {
            Value v (rapidjson::kObjectType);
            Add (v, "name", Text (p.name));
            // Types outside the name table are written as numbers, which ParamType takes back
            // unchanged.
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

    // Writes one element with the field names that ReadElement reads. Fields left out at their
    // resting value, such as locked or drawIndex, rely on the loader's default being that same
    // value. PatchElement also uses this tree as the base for changes.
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
        // Written in every case, because the loader's default is the current story and not a fixed
        // number.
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
                    // The contour is written even if it equals the pivot polygon, so the saved
                    // file does not depend on the loader's default. PatchElement has to allow for
                    // this.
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
                // Follows the flag and not the number of faces, so an empty model is written as
                // one.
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
                Add (v, "mirrored", Value (o.reflected));
                v.AddMember ("material", Ref (at.surfaces, o.material), a ());
                // An owner that is no longer in the project is left out; written as an empty id,
                // it would make the file fail to load.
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
        // Tells whether a value can go on one line: a scalar does, and so does a list holding
        // scalars or further flat lists, such as [[0, 0], [4, 0]]. An object anywhere inside makes
        // the list not flat.
        if (!v.IsArray ())
            return !v.IsObject ();
        for (const Value& item : v.GetArray ())
            if (item.IsObject () || (item.IsArray () && !IsFlat (item)))
                return false;
        return true;
    }

    static std::string Scalar (const Value& v)
    {
        // RapidJSON's writer does the quoting and escaping, and prints doubles so that they read
        // back as the same number.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer (buffer);
        v.Accept (writer);
        return buffer.GetString ();
    }

    // A small object of plain values on one line: {"from": "R1", "to": "O1", "flags": 1}.
    static bool Inline (const Value& v, std::string& line)
    {
        // Tries to build the one-line form. When it returns false, line may hold a part of the
        // text and must be dropped.
        line = "{";
        for (auto it = v.MemberBegin (); it != v.MemberEnd (); ++it) {
            if (it->value.IsObject () || !IsFlat (it->value))
                return false;
            if (it != v.MemberBegin ())
                line += ", ";
            line += Scalar (it->name) + ": ";
            // The value is known to be flat here, so Print stays on the same line and the indent
            // of 0 has no effect.
            Print (it->value, 0, line);
        }
        line += "}";
        // At most 100 bytes, braces included; the indent and the name in front of the object are
        // not counted.
        return line.size () <= 100;
    }

    // Appends the value to out. The caller has already written the indent of the first line;
    // indent is used for the lines that follow and for the closing bracket.
    static void Print (const Value& v, int indent, std::string& out)
    {
        std::string pad (static_cast<size_t> (indent), ' ');
        if (v.IsObject ()) {
            std::string line;
            // Empty objects are handled before Inline is asked, and line is used just if Inline
            // returned true.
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
            // A list of small objects is not flat, so each entry gets a line, and Inline then
            // keeps every link or story on its own.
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

    // A reference, so the project must outlive the Writer.
    const ProjectDb& db;
    // Owns the memory of every Value made here, including those returned by ElementValue and
    // ParamValueOf.
    Document doc;
};

} // namespace

// Loads into a local object and moves it to project at the end, so project is unchanged when false
// is returned and error says why.
bool ParseProject (const std::string& text, const std::string& fileName, LoadedProject& project, std::string& error)
{
    Document doc;
    if (!ParseJsonText (text, fileName, JsonSyntax::HandWritten, doc, error))
        return false;
    LoadedProject loaded;
    try {
        Loader (fileName, loaded).Load (doc);
    } catch (const LoadError& e) {
        error = e.message;
        return false;
    }
    project = std::move (loaded);
    return true;
}

// The live project takes over the new state in one step, after the whole text has passed. A broken
// file therefore leaves the open project as it was.
bool LoadProjectText (const std::string& text, const std::string& fileName, std::string& error)
{
    LoadedProject loaded;
    if (!ParseProject (text, fileName, loaded, error))
        return false;
    Project ().Adopt (std::move (loaded.state), loaded.selection, loaded.currentStory, loaded.suspendGroups);
    return true;
}

// The path also serves as the file name in the error messages.
bool LoadProjectFile (const std::string& path, std::string& error)
{
    std::string text;
    if (!ReadInputFile (path, text, error))
        return false;
    return LoadProjectText (text, path, error);
}

std::string WriteProject (const ProjectDb& db)
{
    return Writer (db).Write ();
}

// Changes an element by writing it as JSON, laying the new fields over it and reading the result
// as if it came from a file. A patch is thus held to the same rules as ReadElement applies to a
// file. The database is not touched; result is set just on success.
bool PatchElement (const ProjectDb& db, const API_Guid& guid, const std::string& patch, const std::vector<std::string>* allowed,
                   const std::string& file, const std::string& record, ProjectElement& result, std::string& error)
{
    const ProjectElement* original = db.Find (guid);
    if (original == nullptr) {
        error = file + ": " + record + ": no such element";
        return false;
    }
    Document changes;
    // Full precision makes RapidJSON round each number to the nearest double, so written values
    // come back exactly.
    changes.Parse<rapidjson::kParseFullPrecisionFlag> (patch.c_str (), patch.size ());
    if (changes.HasParseError () || !changes.IsObject ()) {
        error = file + ": " + record + ": expected an object of element fields";
        return false;
    }
    Writer writer (db);
    Value element = writer.ElementValue (*original);
    try {
        for (auto it = changes.MemberBegin (); it != changes.MemberEnd (); ++it) {
            std::string name = it->name.GetString ();
            // Identity and type stay fixed whatever the list of allowed fields says, since other
            // records refer to the element by them. With a null list all other fields may change.
            bool refused = name == "id" || name == "type" || name == "guid";
            if (allowed != nullptr && std::find (allowed->begin (), allowed->end (), name) == allowed->end ())
                refused = true;
            if (refused)
                throw LoadError {file + ": " + record + ": field '" + name + "': cannot be changed here"};
            // A new pivot polygon without a contour of its own takes the pivot's.
            if (name == "pivot" && !changes.HasMember ("contour")) {
                // Writer put a contour into the tree even if it merely repeated the old pivot, and
                // that one would stay around the new pivot. The holes go with it because they
                // belong to the contour.
                element.RemoveMember ("contour");
                element.RemoveMember ("holes");
            }
            // A deep copy in the writer's memory. Moving the value over would take it out of
            // changes, which is still being walked and has its own allocator.
            Value copy (it->value, writer.Allocator ());
            if (element.HasMember (it->name))
                element[name.c_str ()] = copy;
            else
                element.AddMember (Value (name.c_str (), writer.Allocator ()), copy, writer.Allocator ());
        }
        LoadedProject scratch;
        Loader loader (file, scratch);
        // Must come before ReadOne, so that the story, the layer and references to other elements
        // can be found.
        loader.KnowProject (db);
        Fields f (element, file, record);
        ProjectElement e;
        e.fileId = f.String ("id");
        // Taken from the original rather than from the tree, which leaves out a GUID that follows
        // from the id.
        e.guid = original->guid;
        // The tree may hold a GUID; it is asked for here so that Done does not meet it unread.
        f.Find ("guid");
        loader.ReadOne (f, e);
        f.Done ();
        result = e;
    } catch (const LoadError& e) {
        error = e.message;
        return false;
    }
    return true;
}

// Reads a new element against a loaded project without adding it. The id is optional: without one,
// fileId stays empty and guid keeps its starting value, so the caller has to supply both.
bool ReadNewElement (const ProjectDb& db, const std::string& fields, const std::string& file, const std::string& record,
                     ProjectElement& result, std::string& error)
{
    Document doc;
    doc.Parse<rapidjson::kParseFullPrecisionFlag> (fields.c_str (), fields.size ());
    if (doc.HasParseError () || !doc.IsObject ()) {
        error = file + ": " + record + ": expected an object of element fields";
        return false;
    }
    try {
        LoadedProject scratch;
        Loader loader (file, scratch);
        loader.KnowProject (db);
        Fields f (doc, file, record);
        ProjectElement e;
        e.fileId = f.String ("id", "");
        if (!e.fileId.empty ()) {
            // Groups are asked too, because elements and groups share one set of ids.
            if (db.FindByFileId (e.fileId) != nullptr || db.FindGroupByFileId (e.fileId) != nullptr)
                f.Fail ("id", "the id '" + e.fileId + "' is taken");
            // The same seed as in ReadElements, so the element has the same GUID after saving and
            // loading.
            e.guid = GuidFromName ("element:" + e.fileId);
        }
        loader.ReadOne (f, e);
        f.Done ();
        result = e;
    } catch (const LoadError& e) {
        error = e.message;
        return false;
    }
    return true;
}

// Gives one parameter value as compact JSON, without the spacing that Print adds. The Writer is
// needed for its allocator, which has to live until v has been written to the buffer.
std::string ParamValueText (const ObjectParam& param)
{
    Writer writer (Project ());
    Value v = writer.ParamValueOf (param);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out (buffer);
    v.Accept (out);
    return buffer.GetString ();
}

bool SaveProjectFile (const std::string& path, std::string& error)
{
    // Binary mode keeps the line ends as the single '\n' that Writer produced on every platform.
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = path + ": cannot write the file";
        return false;
    }
    out << WriteProject (Project ());
    if (!out) {
        error = path + ": cannot write the file";
        return false;
    }
    return true;
}

} // namespace host
