// Reading project files: the top level, stories, elements, links, groups and selection.
#include "project/ProjectFile.hpp"
#include "project/ProjectReading.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "files/InputFile.hpp"
#include "library/LibraryManager.hpp"
#include "model3d/PolygonValidity.hpp"
#include "project/ProjectValues.hpp"

namespace host {

namespace {

using Value = rapidjson::Value;
using Document = rapidjson::Document;

// Builds a LoadedProject from parsed JSON, checking each value as it is read. It is used in one of
// two ways: Load for a whole file, or KnowProject followed by ReadOne for a single element. Both
// end in ReadElement, which looks up stories, attributes and element ids in what was gathered
// before it. A fault leaves by a thrown LoadError, so out may then be half filled and the caller
// has to drop it.
class Loader {
public:
    Loader (const std::string& file, LoadedProject& out) : file (file), out (out) {}

    // For reading one element against a project that is already loaded.
    void KnowProject (const ProjectDb& db)
    {
        // Tells DefaultBuildingMaterial not to add a material, since the attributes held here are
        // only for looking things up.
        againstProject = true;
        out.state.attributes = db.Attrs ();
        out.state.stories = db.Stories ();
        out.currentStory = db.CurrentStory ();
        // Elements the project already has can then be named by their file id, as owner or roof of
        // the one being read. If two share a file id, the later one wins.
        for (const ProjectElement& e : db.Elements ()) {
            ids[e.fileId] = e.guid;
            types[e.guid] = e.type;
        }
    }

    // Unlike ReadElements, this neither sets fileId and guid nor calls Done; both are left to the
    // caller.
    void ReadOne (Fields& f, ProjectElement& e) { ReadElement (f, e); }

    // The order matters: stories come before the current story, which is the default story of
    // elements; attributes come before the elements that refer to them; and elements come before
    // the links, groups and selection that name them by id.
    void Load (const Value& root)
    {
        Fields top (root, file, "");
        std::string format = top.String ("format", "ardeno-project");
        if (format != "ardeno-project")
            top.Fail ("format", "expected \"ardeno-project\"");
        // The range is wider than the one accepted value so that version 2, say, gets the message
        // about versions rather than one about a range.
        if (top.Integer ("version", 1, 1, 1000) != 1)
            top.Fail ("version", "only version 1 is known");
        if (const Value* units = top.Find ("units"))
            ReadUnits (top.SubOf (*units, "units"));
        ReadStories (top);
        // Without a given value this is story 0 if there is one, else the lowest: stories 2, 3 and
        // 4 open on 2. ReadStories leaves at least one story, sorted, so front is valid.
        out.currentStory = top.Integer ("currentStory", FindStory (0) != nullptr ? 0 : out.state.stories.front ().index, -1000, 1000);
        if (FindStory (out.currentStory) == nullptr)
            top.Fail ("currentStory", "no story " + std::to_string (out.currentStory));
        ReadAttributes (top, out.state.attributes);
        ReadElements (top);
        ReadLinks (top);
        ReadGroups (top);
        ReadSelection (top);
        out.suspendGroups = top.Bool ("suspendGroups", false);
        ReadLibraryRefs (top, out.libraries);
        // Comes last, after every reader above has asked for its own members of the top level.
        top.Done ();
    }

private:
    // The pointer goes into the story vector and is lost when that grows or is sorted; the callers
    // here only test it for null.
    const Story* FindStory (Int32 index) const
    {
        for (const Story& s : out.state.stories)
            if (s.index == index)
                return &s;
        return nullptr;
    }

    // The present value of each unit is passed as the default, so a member the file leaves out
    // keeps what WorkingUnits starts with. The ranges fit Int16, so the casts lose nothing.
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

    // Leaves the stories sorted, without duplicates or gaps, and never empty; the file may list
    // them in any order.
    void ReadStories (Fields& top)
    {
        std::vector<Story>& stories = out.state.stories;
        if (top.Has ("stories")) {
            const Value& list = top.ArrayOf ("stories");
            for (rapidjson::SizeType i = 0; i < list.Size (); ++i) {
                Fields f (list[i], file, "story #" + std::to_string (i + 1));
                Story s;
                // A story without an index takes its place in the list counted from 0, while
                // messages count from 1: the third entry is index 2 and "story #3".
                s.index = f.Integer ("index", static_cast<Int32> (i), -1000, 1000);
                s.level = f.Length ("level");
                s.name = f.Name ("name", "");
                f.Done ();
                // Looked up before the story is added, or it would find itself.
                if (FindStory (s.index) != nullptr)
                    f.Fail ("index", "story " + std::to_string (s.index) + " is given twice");
                stories.push_back (s);
            }
        }
        // Covers a missing list as well as an empty one, since later steps need a story to stand
        // on.
        if (stories.empty ()) {
            Story ground;
            ground.name = "Ground Floor";
            stories.push_back (ground);
        }
        std::sort (stories.begin (), stories.end (), [] (const Story& a, const Story& b) { return a.index < b.index; });
        // After sorting, with duplicates already refused, a step other than 1 is a gap: for 0, 1,
        // 3 the message says there is no story 2.
        for (size_t i = 1; i < stories.size (); ++i)
            if (stories[i].index != stories[i - 1].index + 1)
                top.Fail ("stories", "story indices must follow each other without gaps (no story " +
                                     std::to_string (stories[i - 1].index + 1) + ")");
    }


    // ------------------------------------------------------------ elements

    static std::string RecordOf (const Value& v, rapidjson::SizeType i)
    {
        // Runs before anything has checked the entry, so each test guards the next; an entry that
        // is no object, or has no text id, is named by its place instead. Passing the length keeps
        // an id with a zero byte whole.
        if (v.IsObject () && v.HasMember ("id") && v["id"].IsString ())
            return "element '" + Printable (std::string (v["id"].GetString (), v["id"].GetStringLength ())) + "'";
        return "element #" + std::to_string (i + 1);
    }

    // Goes over the list three times: to collect ids and GUIDs, to read the elements, and to check
    // owners once each element's type is known.
    void ReadElements (Fields& top)
    {
        if (!top.Has ("elements"))
            return;
        const Value& list = top.ArrayOf ("elements");
        // Ids and GUIDs first, so that elements may name elements further down.
        std::set<API_Guid, bool (*) (const API_Guid&, const API_Guid&)> guids (
            [] (const API_Guid& a, const API_Guid& b) { return std::memcmp (&a, &b, sizeof (API_Guid)) < 0; });
        for (rapidjson::SizeType i = 0; i < list.Size (); ++i) {
            Fields f (list[i], file, RecordOf (list[i], i));
            std::string id = f.Name ("id");
            if (id.empty ())
                f.Fail ("id", "expected a non-empty text");
            if (ids.count (id) != 0)
                f.Fail ("id", "the id is given twice");
            // A GUID left out is made from the id. The prefix sets it apart from a group's, which
            // is made from "group:" and the group's id.
            API_Guid guid = f.Has ("guid") ? ReadGuid (f, "guid") : GuidFromName ("element:" + id);
            // Derived GUIDs go into the set too, so a written GUID that equals another element's
            // derived one is also refused.
            if (!guids.insert (guid).second)
                f.Fail ("guid", "the GUID is given twice");
            ids[id] = guid;
        }
        for (rapidjson::SizeType i = 0; i < list.Size (); ++i) {
            Fields f (list[i], file, RecordOf (list[i], i));
            ProjectElement e;
            // The first pass has already checked this id and entered it in ids, so the lookup
            // below finds it rather than adding an empty entry.
            e.fileId = f.String ("id");
            e.guid = ids[e.fileId];
            // The value was taken in the first pass. It is asked for again because this is a new
            // Fields, with a Done of its own further down.
            if (f.Has ("guid"))
                f.Find ("guid");
            ReadElement (f, e);
            f.Done ();
            out.state.elements.push_back (std::move (e));
        }
        // Filled only after all elements are read, because a skylight may come before its roof in
        // the list.
        for (const ProjectElement& e : out.state.elements)
            types[e.guid] = e.type;
        // Owners must be of the right kind: a skylight lives in a roof.
        for (rapidjson::SizeType i = 0; i < list.Size (); ++i) {
            // Each list entry added exactly one element, in order, so index i means the same
            // record in both.
            const ProjectElement& e = out.state.elements[i];
            if (e.type == API_SkylightID && types[e.skylight.owner] != API_RoofID) {
                Fields f (list[i], file, RecordOf (list[i], i));
                // The member is known to be a text here: ReadSkylight has already resolved it
                // through ElementRef.
                f.Fail ("roof", "'" + Printable (list[i]["roof"].GetString ()) + "' is not a roof");
            }
        }
    }

    // Turns an id from the file into a GUID. It uses find rather than the index operator, which
    // would add an unknown id to the map; Fail throws, so the end iterator is never followed.
    API_Guid ElementRef (Fields& f, const Value& v, const std::string& path)
    {
        std::string id = f.StringOf (v, path);
        auto it = ids.find (id);
        if (it == ids.end ())
            f.Fail (path, "no element '" + Printable (id) + "'");
        return it->second;
    }

    // The real host gives every roof a building material: a roof without one takes the
    // project's first, or one made for it when the project has none.
    Int32 DefaultBuildingMaterial ()
    {
        // In a file without building materials the first roof adds one with index 1, and each
        // later roof finds that same one here, so at most one is made.
        Attributes& a = out.state.attributes;
        if (!a.buildingMaterials.IsEmpty ())
            return a.buildingMaterials.All ().front ().index;
        // An element read against a project cannot add to its attributes: it keeps none.
        if (againstProject)
            return 0;
        BuildingMaterial m;
        m.index = 1;
        m.name = kDefaultBuildingMaterialName;
        m.guid = GuidFromName ("building material#1");
        // Without surfaces, surface keeps the value a new BuildingMaterial starts with, and
        // cutMaterial below follows it either way.
        if (!a.surfaces.IsEmpty ())
            m.surface = a.surfaces.All ().front ().index;
        m.cutMaterial = m.surface;
        a.buildingMaterials.Put (m);
        return m.index;
    }

    Polygon ReadPolygon (Fields& f, const char* outlineField, const char* holesField, const char* arcsField)
    {
        return ReadPlanPolygon (f, outlineField, holesField, arcsField);
    }

    // A missing member means "basic". No return follows the last line because Fail does not come
    // back.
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

    // Reads what all element types share, then the members of the one type. The type has to come
    // first, as it picks the branch below; ids and GUIDs are the caller's part.
    void ReadElement (Fields& f, ProjectElement& e)
    {
        const Attributes& a = out.state.attributes;
        std::string typeName = f.String ("type");
        e.type = ElementTypeFromName (typeName);
        if (e.type == API_ZombieElemID)
            f.Fail ("type", "unknown element type '" + typeName + "' (wall, roof, object, skylight, fill, hotspot, text or slab)");
        e.variation = f.Integer ("variation", 0, -0x7FFFFFFF, 0x7FFFFFFF);
        e.story = f.Integer ("story", out.currentStory, -1000, 1000);
        if (FindStory (e.story) == nullptr)
            f.Fail ("story", "no story " + std::to_string (e.story));
        // Elsewhere in this reader index 0 stands for no attribute, but an element must have a
        // layer: the default is 1, and a written 0 is refused below.
        e.layer = AttributeRef (f, "layer", a.layers, "layer", 1);
        if (e.layer == 0)
            f.Fail ("layer", "no layer 0");
        e.locked = f.Bool ("locked", false);
        e.drawIndex = static_cast<Int16> (f.Integer ("drawIndex", 0, -32768, 32767));
        e.elementID = UTF8ToUTF16 (f.Name ("elementID", ""));
        e.observed = f.Bool ("observed", false);
        if (const Value* v = f.Find ("userData")) {
            Fields u = f.SubOf (*v, "userData");
            // Set as soon as the member is there, so user data with an empty "data" text still
            // differs from none at all.
            e.userData.present = true;
            e.userData.version = static_cast<Int16> (u.Integer ("version", 0, -32768, 32767));
            e.userData.platformSign = static_cast<UInt16> (u.Integer ("platformSign", 0, 0, 65535));
            e.userData.flags = u.Unsigned ("flags", 0);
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
                e.hotspot.height = f.Length ("height", 0.0);
                e.hotspot.pen = static_cast<Int16> (f.Integer ("pen", 1, 0, PenCount));
                break;
            case API_TextID:
                e.text.loc = f.Point ("position");
                e.text.size = f.Length ("size", e.text.size);
                e.text.pen = static_cast<Int16> (f.Integer ("pen", 1, 0, PenCount));
                e.text.content = UTF8ToUTF16 (f.String ("content", ""));
                break;
            case API_SlabID:
                e.slab.outline = ReadPolygon (f, "outline", "holes", "arcs");
                e.slab.level = f.Length ("level", 0.0);
                e.slab.thickness = f.Length ("thickness", e.slab.thickness);
                break;
            default:
                break;
        }
    }

    // The outline is read first because the wall's line defaults to its first edge: an outline
    // starting [0, 0], [5, 0] gives begin (0, 0) and end (5, 0).
    void ReadWall (Fields& f, WallData& w)
    {
        const Attributes& a = out.state.attributes;
        w.outline = ReadPolygon (f, "outline", "holes", "arcs");
        w.begin = f.Point ("begin", w.outline.contours[0][0]);
        w.end = f.Point ("end", w.outline.contours[0][1]);
        w.height = f.Length ("height", w.height);
        w.bottomOffset = f.Length ("bottomOffset", 0.0);
        w.thickness = f.Length ("thickness", w.thickness);
        w.offset = f.Length ("offset", 0.0);
        w.structure = Structure (f);
        w.buildingMaterial = AttributeRef (f, "buildingMaterial", a.buildingMaterials, "building material", 0);
        w.composite = AttributeRef (f, "composite", a.composites, "composite", 0);
    }

    // Takes a short and a long form. A bare name or number switches the override on unless it
    // resolves to 0; an object has its own "on", true by default, so {"on": false, "material": 3}
    // keeps the material while switched off. A missing member leaves the defaults of
    // MaterialOverride.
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
        o.on = s.Bool ("on", true);
        o.index = AttributeRef (s, "material", out.state.attributes.surfaces, "surface material", 0);
        s.Done ();
        return o;
    }

    // The members read depend on "class": a plane roof has an outline, base line and slope; a poly
    // roof has a pivot polygon, levels and an overhang. Structure, materials, thickness, level and
    // the optional model are common to both.
    void ReadRoof (Fields& f, RoofData& r)
    {
        const Attributes& a = out.state.attributes;
        std::string kind = f.String ("class", "plane");
        if (kind != "plane" && kind != "poly")
            f.Fail ("class", "expected \"plane\" or \"poly\"");
        r.roofClass = kind == "plane" ? PlaneRoof : PolyRoof;
        r.structure = Structure (f);
        r.buildingMaterial = AttributeRef (f, "buildingMaterial", a.buildingMaterials, "building material", 0);
        // Covers both a missing member and a written 0, so a roof read from a file always ends up
        // with a material.
        if (r.buildingMaterial == 0)
            r.buildingMaterial = DefaultBuildingMaterial ();
        r.composite = AttributeRef (f, "composite", a.composites, "composite", 0);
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
        r.thickness = f.Length ("thickness", r.thickness);
        r.level = f.Length ("level", 0.0);
        if (r.roofClass == PlaneRoof) {
            r.outline = ReadPolygon (f, "outline", "holes", "arcs");
            if (const Value* v = f.Find ("baseLine")) {
                // Size may only be asked of an array, so the kind is tested first.
                if (!v->IsArray () || v->Size () != 2)
                    f.Fail ("baseLine", "expected two points [[x, y], [x, y]]");
                r.baseLine[0] = f.PointOf ((*v)[0], "baseLine[0]");
                r.baseLine[1] = f.PointOf ((*v)[1], "baseLine[1]");
                // Two equal points give no direction, and then the roof would have no left or
                // right side to rise on.
                if (r.baseLine[0] == r.baseLine[1])
                    f.Fail ("baseLine", "the two points are the same");
            } else {
                // Without a base line the first edge of the outline serves, which is why the
                // outline is read before this.
                r.baseLine[0] = r.outline.contours[0][0];
                r.baseLine[1] = r.outline.contours[0][1];
            }
            std::string side = f.String ("risingSide", "left");
            if (side != "left" && side != "right")
                f.Fail ("risingSide", "expected \"left\" or \"right\"");
            r.posSign = side == "left";
            r.angle = f.Angle ("slope");
            // Angles are held in radians here, hence the bound of half pi. 0 is a flat roof and is
            // allowed; 90 degrees is not, since a vertical plane has no finite slope.
            if (r.angle < 0.0 || r.angle >= M_PI / 2.0)
                f.Fail ("slope", "expected an angle from 0 up to 90 degrees");
        } else {
            // The null arcs field means that neither polygon of a poly roof can have arcs.
            r.pivot = ReadPolygon (f, "pivot", "pivotHoles", nullptr);
            if (f.Has ("contour"))
                r.outline = ReadPolygon (f, "contour", "holes", nullptr);
            else
                r.outline = r.pivot;
            const Value& levels = f.ArrayOf ("levels");
            // Tested before the loop, so an empty or overlong list is refused as a whole and no
            // level is read from it.
            if (levels.Size () == 0 || levels.Size () > static_cast<rapidjson::SizeType> (16))
                f.Fail ("levels", "expected 1 to 16 levels");
            for (rapidjson::SizeType i = 0; i < levels.Size (); ++i) {
                Fields l = f.SubOf (levels[i], "levels[" + std::to_string (i) + "]");
                RoofLevel level;
                level.height = l.Length ("height", 0.0);
                level.angle = l.Angle ("angle");
                if (level.angle < 0.0 || level.angle >= M_PI / 2.0)
                    l.Fail ("angle", "expected an angle from 0 up to 90 degrees");
                l.Done ();
                r.levels.push_back (level);
            }
            r.overhang = f.Length ("overhang", 0.0);
        }
        if (const Value* v = f.Find ("model")) {
            Fields m = f.SubOf (*v, "model");
            const Value& faces = m.ArrayOf ("faces");
            // Set before the faces are read, so a model with an empty list of faces still counts
            // as given.
            r.hasModel = true;
            for (rapidjson::SizeType i = 0; i < faces.Size (); ++i) {
                Fields face = m.SubOf (faces[i], "faces[" + std::to_string (i) + "]");
                ModelFace mf;
                const Value& contours = face.ArrayOf ("contours");
                if (contours.Size () == 0)
                    face.Fail ("contours", "expected at least one contour");
                for (rapidjson::SizeType c = 0; c < contours.Size (); ++c) {
                    std::string path = "contours[" + std::to_string (c) + "]";
                    // Three points are the fewest that bound a face. The array test has to come
                    // first, as Size is only valid on an array.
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

    // Fills whichever ways of naming a part the file gives; they may stand together.
    // ProjectLibraryRefs later prefers the index, then the unique id, then the name.
    void ReadLibraryPart (Fields& f, std::string& unId, std::u16string& name, Int32& libInd)
    {
        if (const Value* v = f.Find ("libraryPart")) {
            if (v->IsString ()) {
                std::string text = f.NameOf (*v, "libraryPart");
                // In the short form an opening brace marks a unique id; any other text is a name.
                // A name that itself starts with a brace needs the object form.
                if (!text.empty () && text[0] == '{')
                    unId = text;
                else
                    name = UTF8ToUTF16 (text);
            } else {
                Fields p = f.SubOf (*v, "libraryPart");
                unId = p.Name ("unid", "");
                name = UTF8ToUTF16 (p.Name ("name", ""));
                p.Done ();
            }
            // Counted in bytes, and checked after both forms have been read: 127 passes and 128
            // does not.
            if (unId.size () >= 128)
                f.Fail ("libraryPart", "the unique id is longer than 127 characters");
        }
        // 0 means no index was given, so the part is found by its unique id or name.
        libInd = f.Integer ("libraryIndex", 0, 0, 0x7FFFFFFF);
    }

    void ReadObject (Fields& f, ObjectData& o)
    {
        // Either member will do; when both are missing the message names "libraryPart".
        if (!f.Has ("libraryPart") && !f.Has ("libraryIndex"))
            f.Fail ("libraryPart", "missing");
        ReadLibraryPart (f, o.libPartUnId, o.libPartName, o.libInd);
        o.pos = f.Point ("position");
        o.level = f.Length ("level", 0.0);
        o.angle = f.Angle ("angle", 0.0);
        o.xRatio = f.Length ("xRatio", 1.0);
        o.yRatio = f.Length ("yRatio", 1.0);
        o.fixedSize = f.Bool ("fixedSize", false);
        o.reflected = f.Bool ("mirrored", false);
        o.material = AttributeRef (f, "material", out.state.attributes.surfaces, "surface material", 0);
        // Optional, and an element of any type will do. It may stand further down the list, since
        // the ids were all collected before.
        if (const Value* v = f.Find ("owner"))
            o.owner = ElementRef (f, *v, "owner");
        if (const Value* v = f.Find ("parameters"))
            ReadParameters (f, *v, o);
    }

    void ReadSkylight (Fields& f, SkylightData& s)
    {
        // Settles only that the named element exists. Its type may not be known yet, so
        // ReadElements checks for a roof after its second pass.
        s.owner = ElementRef (f, f.Need ("roof"), "roof");
        ReadLibraryPart (f, s.libPartUnId, s.libPartName, s.libInd);
        s.anchor = f.Point ("position");
        s.width = f.Length ("width", s.width);
        s.height = f.Length ("height", s.height);
    }

    // ------------------------------------------------------------ links, groups, selection

    void ReadLinks (Fields& top)
    {
        if (!top.Has ("links"))
            return;
        const Value& list = top.ArrayOf ("links");
        // For each source, the targets already linked. Direction counts, so A to B and B to A are
        // two links; flags do not, so A to B with other flags is still a repeat.
        std::unordered_map<API_Guid, std::unordered_set<API_Guid>> given;
        for (rapidjson::SizeType i = 0; i < list.Size (); ++i) {
            Fields f (list[i], file, "link #" + std::to_string (i + 1));
            ElementLink link;
            link.from = ElementRef (f, f.Need ("from"), "from");
            link.to = ElementRef (f, f.Need ("to"), "to");
            link.flags = f.Unsigned ("flags", 0);
            f.Done ();
            if (link.from == link.to)
                f.Fail ("to", "an element cannot be linked to itself");
            if (!given[link.from].insert (link.to).second)
                f.Fail ("to", "the link is given twice");
            out.state.links.push_back (link);
        }
    }

    // Works in two passes, so that a group may hold one listed after it: the first enters all
    // groups, the second fills in their members.
    void ReadGroups (Fields& top)
    {
        if (!top.Has ("groups"))
            return;
        const Value& list = top.ArrayOf ("groups");
        // Maps a group's id to its place in out.state.groups, not to a pointer, because the vector
        // still grows during the first pass.
        std::unordered_map<std::string, size_t> groupIds;
        for (rapidjson::SizeType i = 0; i < list.Size (); ++i) {
            std::string record = "group #" + std::to_string (i + 1);
            if (list[i].IsObject () && list[i].HasMember ("id") && list[i]["id"].IsString ())
                record = "group '" + Printable (std::string (list[i]["id"].GetString (), list[i]["id"].GetStringLength ())) + "'";
            Fields f (list[i], file, record);
            Group g;
            g.fileId = f.Name ("id");
            if (g.fileId.empty ())
                f.Fail ("id", "expected a non-empty text");
            // Groups and elements share one set of ids, since a member is named by its id alone
            // with no word on which kind it is.
            if (groupIds.count (g.fileId) != 0 || ids.count (g.fileId) != 0)
                f.Fail ("id", "the id is given twice");
            g.guid = f.Has ("guid") ? ReadGuid (f, "guid") : GuidFromName ("group:" + g.fileId);
            // The size before the push is the index the new group will get.
            groupIds[g.fileId] = out.state.groups.size ();
            out.state.groups.push_back (g);
        }
        // Maps a member's GUID to the id of the group that holds it. There is one entry per
        // member, so each element or group has at most one parent, and the climb below has one way
        // up.
        std::unordered_map<API_Guid, std::string> holder;
        for (rapidjson::SizeType i = 0; i < list.Size (); ++i) {
            // The first pass added one group per entry, so index i matches. The reference stays
            // valid because no group is added in this pass.
            Group& g = out.state.groups[i];
            Fields f (list[i], file, "group '" + g.fileId + "'");
            f.Find ("id");
            f.Find ("guid");
            const Value& members = f.ArrayOf ("members");
            if (members.Size () == 0)
                f.Fail ("members", "a group needs at least one member");
            for (rapidjson::SizeType k = 0; k < members.Size (); ++k) {
                std::string path = "members[" + std::to_string (k) + "]";
                std::string id = f.StringOf (members[k], path);
                f.CheckName (path, id);
                API_Guid member;
                if (ids.count (id) != 0)
                    member = ids[id];
                else if (groupIds.count (id) != 0)
                    member = out.state.groups[groupIds[id]].guid;
                else
                    f.Fail (path, "no element or group '" + id + "'");
                // Also catches a member listed twice in the same group, as the first mention has
                // already entered it.
                if (holder.count (member) != 0)
                    f.Fail (path, "'" + id + "' is already in group '" + holder[member] + "'");
                if (member == g.guid)
                    f.Fail (path, "a group cannot hold itself");
                holder[member] = g.fileId;
                g.members.push_back (member);
            }
            f.Done ();
        }
        // A group inside itself, through other groups, would never end.
        for (const Group& g : out.state.groups) {
            // Climbs from the group through its holders until one is in no group. If A holds B and
            // B holds A, the climb from A goes to B and back to A, and fails there.
            API_Guid at = g.guid;
            for (size_t depth = 0; holder.count (at) != 0; ++depth) {
                const std::string& up = holder[at];
                at = out.state.groups[groupIds[up]].guid;
                // The depth test is for a group that hangs below a loop without being in it: if A
                // holds C and B, and B holds A, the climb from C circles between A and B and never
                // meets C again. Without a loop there are fewer steps than groups, so a longer
                // climb proves one.
                if (at == g.guid || depth > out.state.groups.size ())
                    throw LoadError {file + ": group '" + g.fileId + "': field 'members': the group holds itself through other groups"};
            }
        }
    }

    // Resolves through the element ids only, so a group cannot be named here. The order of the
    // file is kept.
    void ReadSelection (Fields& top)
    {
        if (!top.Has ("selection"))
            return;
        const Value& list = top.ArrayOf ("selection");
        for (rapidjson::SizeType i = 0; i < list.Size (); ++i)
            out.selection.push_back (ElementRef (top, list[i], "selection[" + std::to_string (i) + "]"));
    }

    // Used to name the file in messages.
    std::string file;
    // The caller's object, filled in place; it has to outlive the loader.
    LoadedProject& out;
    // Element ids to GUIDs, complete before the first reference is resolved. Groups are kept
    // apart, in ReadGroups.
    std::unordered_map<std::string, API_Guid> ids;
    // Element types by GUID, needed to tell whether a skylight's owner is a roof.
    std::unordered_map<API_Guid, API_ElemTypeID> types;
    // True when reading for a project already loaded, where attributes must not be added.
    bool againstProject = false;
};

} // namespace

// Any LoadError thrown while reading ends here as a message and a false result. Reading fills a
// local object that is moved out only on success, so project is unchanged after a failure.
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

// Everything that can fail, parsing and reading the libraries alike, is done before Adopt, so a
// faulty file leaves the open project as it was.
bool LoadProjectText (const std::string& text, const std::string& fileName, std::string& error)
{
    LoadedProject loaded;
    if (!ParseProject (text, fileName, loaded, error))
        return false;
    std::vector<ProjectLibraryFile> libraries;
    if (!ReadProjectLibraries (loaded.libraries, fileName, libraries, error))
        return false;
    // Has to be asked before Adopt, which puts the new selection in place. It lets the add-on also
    // hear of a selection that became empty.
    const bool hadSelection = !Project ().Selection ().empty ();
    Project ().Adopt (std::move (loaded.state), loaded.selection, loaded.currentStory, loaded.suspendGroups);
    // The objects waiting for their parts take them as the libraries come.
    for (const ProjectLibraryFile& library : libraries)
        Libraries ().AddRead (IO::Location (library.path.c_str ()), library.file);
    // The add-on hears the selection the project opens with, as any change of it, once the
    // selected objects have their parts: its menus follow what is selected.
    if (hadSelection || !Project ().Selection ().empty ())
        Project ().TellSelection ();
    return true;
}

// The path doubles as the file name in messages and as the base for the project's own libraries,
// which are looked up in its folder.
bool LoadProjectFile (const std::string& path, std::string& error)
{
    std::string text;
    if (!ReadInputFile (path, text, error))
        return false;
    return LoadProjectText (text, path, error);
}

// Reads one element without changing db: the loader works on a scratch project that is dropped at
// the end. Nothing is caught here, so a fault reaches the caller as a LoadError and may leave e
// partly filled.
void ReadElementAgainst (const ProjectDb& db, Fields& f, ProjectElement& e)
{
    LoadedProject scratch;
    Loader loader (f.File (), scratch);
    loader.KnowProject (db);
    loader.ReadOne (f, e);
}

// The polygon as the roof tool takes it (arcs by their chords); the fault names the
// contour's field.
static void CheckPlanPolygon (Fields& f, const Polygon& p, const char* outlineField, const char* holesField)
{
    std::vector<model3d::Contour2> contours;
    for (const std::vector<Point2>& contour : p.contours) {
        model3d::Contour2 c;
        for (const Point2& point : contour)
            c.push_back ({point.x, point.y});
        contours.push_back (std::move (c));
    }
    model3d::PolygonFault fault;
    // Contour 0 is the outline and the holes follow in order, so a fault in contour 2 is reported
    // for "holes[1]".
    if (!model3d::CheckPlanPolygon (contours, fault))
        f.Fail (fault.contour == 0 ? std::string (outlineField) : std::string (holesField) + "[" + std::to_string (fault.contour - 1) + "]",
                fault.reason);
}

// Gives a polygon whose contour 0 is the outline, with the holes after it in file order; callers
// rely on this when they take the first edge from contour 0. A null arcsField means arcs are not
// read at all.
Polygon ReadPlanPolygon (Fields& f, const char* outlineField, const char* holesField, const char* arcsField)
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
            // Taken once the holes are in, so an arc may refer to points of any contour.
            Int32 nCoords = p.CoordCount ();
            for (rapidjson::SizeType i = 0; i < arcs->Size (); ++i) {
                std::string path = std::string (arcsField) + "[" + std::to_string (i) + "]";
                Fields a = f.SubOf ((*arcs)[i], path);
                PolyArc arc;
                // Indices count from 1, so the default 0 can never be a given one; the test on Has
                // below turns a missing end into a message.
                arc.begIndex = a.Integer ("from", 0, 1, nCoords);
                arc.endIndex = a.Integer ("to", 0, 1, nCoords);
                arc.angle = a.Angle ("angle");
                // An arc spans less than a full circle either way.
                if (!(std::fabs (arc.angle) < 2.0 * M_PI))
                    a.Fail ("angle", "expected an arc angle between -360 and 360 degrees");
                // Names the end that is missing, or "from" when both are.
                if (!a.Has ("from") || !a.Has ("to"))
                    a.Fail (a.Has ("from") ? "to" : "from", "missing");
                a.Done ();
                p.arcs.push_back (arc);
            }
        }
    }
    // Done last, as the outline and its holes have to be judged together.
    CheckPlanPolygon (f, p, outlineField, holesField);
    return p;
}

} // namespace host
