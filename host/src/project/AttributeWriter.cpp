// Writing the attribute tables of a project file: members at their defaults that the
// older format did not have stay out, so older files save back as they were.
#include "project/JsonOut.hpp"

#include "project/AttributeNames.hpp"

namespace host {

namespace {

// Builds the project file's attribute tables as rapidjson values, from the inside out: small
// helpers make one pen, line item, texture or folder list, and Write puts these together table by
// table and hangs each table on the root. AddMember and PushBack move their argument and leave the
// source null, so a value is completed before it is added and not used afterwards.
class AttributeWriter : JsonOut {
public:
    using JsonOut::JsonOut;

    // Starts the object for one attribute with the fields the attribute tables share; the caller
    // then adds its own. T needs index, name, guid, modiTime and folder. The kind text is part of
    // the derived guid, so changing it changes which items get a guid written.
    template <typename T>
    Value Head (const T& item, const char* kind)
    {
        Value v (rapidjson::kObjectType);
        Add (v, "index", Value (item.index));
        Add (v, "name", Text (item.name));
        // A guid that can be derived again from kind and index stays out: a layer with index 3 is
        // compared with the guid made from "layer#3", and only a different one is written.
        if (item.guid != GuidFromName (std::string (kind) + "#" + std::to_string (item.index)))
            Add (v, "guid", Text (APIGuidToString (item.guid).ToUTF8 ()));
        // Zero stands for no recorded time and is left out. The cast settles which number type
        // rapidjson stores.
        if (item.modiTime != 0)
            Add (v, "modiTime", Value (static_cast<uint64_t> (item.modiTime)));
        if (!item.folder.empty ())
            v.AddMember ("folder", Names (item.folder), a ());
        return v;
    }

    // Writes each pen in full, with no defaults left out. Both the short "pens" form and the
    // entries of "penTables" use it.
    Value Pens (const AttributeTable<Pen>& table)
    {
        Value pens (rapidjson::kArrayType);
        for (const Pen& p : table.All ()) {
            Value v (rapidjson::kObjectType);
            Add (v, "index", Value (p.index));
            v.AddMember ("color", Color (p.red, p.green, p.blue), a ());
            Add (v, "width", Value (p.width));
            Add (v, "description", Text (p.description));
            pens.PushBack (v, a ());
        }
        return pens;
    }

    // Item types count from 1 while the tables count from 0, so type 1 reads entry 0. A type of 0
    // or one past the table's end would read outside it, so the type must be valid before it gets
    // here. StringRef keeps only a pointer to the name, which has to outlive the document.
    Value LineItemValue (const LineItem& item)
    {
        Value v (rapidjson::kObjectType);
        Add (v, "type", Value (rapidjson::StringRef (kLineItemNames[item.type - 1])));
        // This row tells which fields the item type uses. A field the type doesn't use is left out
        // even if it holds a value.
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

    // A texture has two forms in the file. At size 1 by 1, angle 0, status 0 and with its picture
    // present it is just its name as a string. Otherwise it is an object: an xSize of 2.0 gives
    // name, xSize, ySize and angle, still without status or missingPict.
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

    // Adds the folder list of one table under the given field, or nothing when the table has no
    // folders, which lets Write see whether any list came about. The field name is kept by
    // pointer, so it must live as long as the document; the callers pass literals.
    template <typename T>
    void PutFolders (Value& lists, const char* field, const AttributeTable<T>& table, const char* kind)
    {
        if (table.folders.empty ())
            return;
        Value list (rapidjson::kArrayType);
        for (const AttributeFolder& folder : table.folders) {
            Value v (rapidjson::kObjectType);
            v.AddMember ("path", Names (folder.path), a ());
            // As with items, a folder's guid is written only when it differs from the one derived
            // from its kind and path.
            if (folder.guid != FolderGuidFromPath (kind, folder.path))
                Add (v, "guid", Text (APIGuidToString (folder.guid).ToUTF8 ()));
            list.PushBack (v, a ());
        }
        lists.AddMember (rapidjson::StringRef (field), list, a ());
    }

    // The root must already be an object. AddMember doesn't look for an existing member of the
    // same name, so running this twice on one root would leave each table in it twice.
    void Write (const Attributes& at, Value& root)
    {
        Value layers (rapidjson::kArrayType);
        for (const Layer& l : at.layers.All ()) {
            Value v = Head (l, "layer");
            Add (v, "locked", Value (l.Locked ()));
            Add (v, "hidden", Value (l.Hidden ()));
            // Locked and hidden are written for each layer, while this flag and the class id
            // appear only when they are set.
            AddIf (v, "forceWired", (l.flags & 0x0010u) != 0, Value (true));
            AddIf (v, "conClassId", l.conClassId != 0, Value (l.conClassId));
            layers.PushBack (v, a ());
        }
        root.AddMember ("layers", layers, a ());
        // A changed implicit table keeps its time only in the list form.
        if (!at.penTablesListed && at.penTables.size () == 1 && at.penTables.front ().modiTime == 0) {
            root.AddMember ("pens", Pens (PenTableInEffect (at).pens), a ());
        } else {
            Value tables (rapidjson::kArrayType);
            for (const PenTable& t : at.penTables) {
                Value v (rapidjson::kObjectType);
                Add (v, "name", Text (t.name));
                // Pen tables don't go through Head, so the rule for derived guids is repeated here
                // with "pen table#" and the index.
                if (t.guid != GuidFromName ("pen table#" + std::to_string (t.index)))
                    Add (v, "guid", Text (APIGuidToString (t.guid).ToUTF8 ()));
                if (t.modiTime != 0)
                    Add (v, "modiTime", Value (static_cast<uint64_t> (t.modiTime)));
                Add (v, "inEffect", Value (t.inEffect));
                v.AddMember ("pens", Pens (t.pens), a ());
                tables.PushBack (v, a ());
            }
            root.AddMember ("penTables", tables, a ());
        }
        Value lineTypes (rapidjson::kArrayType);
        for (const LineType& l : at.lineTypes.All ()) {
            Value v = Head (l, "line type");
            Add (v, "period", Value (l.period));
            Add (v, "height", Value (l.height));
            // The arguments are worked out before AddIf tests the condition, so the name is looked
            // up for solid lines too. The kind must be a valid index into the names for each line
            // type.
            AddIf (v, "kind", l.kind != SolidLine, Value (rapidjson::StringRef (kLineKindNames[l.kind])));
            AddIf (v, "scaleDependent", (l.flags & kLineScaleDependent) != 0, Value (true));
            // The default here is 100, not 0, so a defineScale of 0 would be written.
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
            // These two flags tell three kinds apart: a solid fill has the first set, an empty
            // fill the second, and a vector fill neither. Only the remaining kinds need the "kind"
            // name below.
            Add (v, "solid", Value (f.kind == SolidFill));
            Add (v, "empty", Value (f.kind == EmptyFill));
            Add (v, "spacingX", Value (f.spacingX));
            Add (v, "spacingY", Value (f.spacingY));
            AddIf (v, "kind", f.kind != VectorFill && f.kind != SolidFill && f.kind != EmptyFill, Value (rapidjson::StringRef (kFillKindNames[f.kind])));
            // The default pattern depends on the fill's kind, so the same bytes may be left out
            // for one kind and written for another. The cast makes each byte a plain number from 0
            // to 255.
            if (f.pattern != DefaultFillPattern (f.kind)) {
                Value list (rapidjson::kArrayType);
                for (unsigned char byte : f.pattern)
                    list.PushBack (Value (static_cast<int> (byte)), a ());
                v.AddMember ("pattern", list, a ());
            }
            // The three use flags count as set by default, so only a cleared one is written, as
            // false. The scaleDependent flag works the other way round and is written only when
            // set.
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
            // From here on zero is the default of each number, and a reader finding no field has
            // to take it as zero.
            AddIf (v, "mtype", m.mtype != 0, Value (m.mtype));
            AddIf (v, "ambientPc", m.ambientPc != 0, Value (m.ambientPc));
            AddIf (v, "diffusePc", m.diffusePc != 0, Value (m.diffusePc));
            AddIf (v, "specularPc", m.specularPc != 0, Value (m.specularPc));
            AddIf (v, "shine", m.shine != 0, Value (m.shine));
            AddIf (v, "transpAtt", m.transpAtt != 0, Value (m.transpAtt));
            AddIf (v, "emissionAtt", m.emissionAtt != 0, Value (m.emissionAtt));
            // One component other than zero is enough to write the whole colour: 0, 0, 0.2 is
            // written with all three parts.
            AddIf (v, "specularRGB", m.specular[0] != 0.0 || m.specular[1] != 0.0 || m.specular[2] != 0.0, ColorOf (m.specular));
            AddIf (v, "emissionRGB", m.emission[0] != 0.0 || m.emission[1] != 0.0 || m.emission[2] != 0.0, ColorOf (m.emission));
            // Index 0 means no fill. The plain if keeps Ref from being called for it, which AddIf
            // would not do, as its value is made before the test.
            if (m.fill != 0)
                v.AddMember ("fill", Ref (at.fills, m.fill), a ());
            AddIf (v, "fillCol", m.fillCol != 0, Value (m.fillCol));
            surfaces.PushBack (v, a ());
        }
        root.AddMember ("surfaceMaterials", surfaces, a ());
        Value buildingMaterials (rapidjson::kArrayType);
        for (const BuildingMaterial& m : at.buildingMaterials.All ()) {
            Value v = Head (m, "building material");
            // Surface and cut fill are written for each material, with no test for index 0 as
            // there is for a surface's fill.
            v.AddMember ("surface", Ref (at.surfaces, m.surface), a ());
            v.AddMember ("cutFill", Ref (at.fills, m.cutFill), a ());
            Add (v, "priority", Value (m.priority));
            AddIf (v, "id", !m.id.empty (), Text (m.id));
            AddIf (v, "manufacturer", !m.manufacturer.empty (), Text (m.manufacturer));
            AddIf (v, "description", !m.description.empty (), Text (m.description));
            // The two pens have different defaults: 1 for the cut fill pen and 0 for its
            // background.
            AddIf (v, "cutFillPen", m.cutFillPen != 1, Value (m.cutFillPen));
            AddIf (v, "cutFillBackgroundPen", m.cutFillBackgroundPen != 0, Value (m.cutFillBackgroundPen));
            // The default is the material's own surface. With surface 4 and cutMaterial 4 nothing
            // is written; with cutMaterial 5 the reference is.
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
            // The skin list is written even when it is empty, unlike the separator lines below,
            // which then stay out.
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
            // A set bit is the default and only a cleared one is written. Flags of 0x0003 cover
            // wall and slab, so forRoof and forShell are written as false.
            AddIf (v, "forWall", (c.flags & 0x0001u) == 0, Value (false));
            AddIf (v, "forSlab", (c.flags & 0x0002u) == 0, Value (false));
            AddIf (v, "forRoof", (c.flags & 0x0004u) == 0, Value (false));
            AddIf (v, "forShell", (c.flags & 0x0008u) == 0, Value (false));
            if (!c.lines.empty ()) {
                Value list (rapidjson::kArrayType);
                for (const CompositeLine& l : c.lines) {
                    Value lv (rapidjson::kObjectType);
                    Add (lv, "pen", Value (l.pen));
                    // A line type of 0 refers to nothing, so the line then carries its pen alone.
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
                    // The three names are the members under which the outline, its holes and its
                    // arcs go into the hatch.
                    PutPolygon (hv, h.outline, "outline", "holes", "arcs");
                    list.PushBack (hv, a ());
                }
                v.AddMember ("hatches", list, a ());
            }
            profiles.PushBack (v, a ());
        }
        root.AddMember ("profiles", profiles, a ());
        Value folders (rapidjson::kObjectType);
        // The kind texts here are the same ones given to Head for these tables.
        PutFolders (folders, "layers", at.layers, "layer");
        PutFolders (folders, "lineTypes", at.lineTypes, "line type");
        PutFolders (folders, "fills", at.fills, "fill");
        PutFolders (folders, "surfaceMaterials", at.surfaces, "surface material");
        PutFolders (folders, "buildingMaterials", at.buildingMaterials, "building material");
        PutFolders (folders, "composites", at.composites, "composite");
        PutFolders (folders, "profiles", at.profiles, "profile");
        // With no folders in any table the object has no members, and the root gets no
        // "attributeFolders" at all.
        if (folders.MemberCount () > 0)
            root.AddMember ("attributeFolders", folders, a ());
    }
};

} // namespace

// The allocator must be the one of the document that root belongs to, since the values hung on
// root keep their memory in it.
void WriteAttributes (const Attributes& attributes, rapidjson::Value& root, rapidjson::Document::AllocatorType& alloc)
{
    AttributeWriter (alloc).Write (attributes, root);
}

} // namespace host
