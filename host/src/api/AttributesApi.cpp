// Attributes: read one, read all of a kind, change one.
#include "api/HostImpl.hpp"
#include "api/TypedHandles.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "api/ElementRecords.hpp"

namespace {

using host::Attributes;

// The field must have room for API_AttrNameLen bytes, the terminator included. Bytes after the
// terminator are not cleared.
void PutName (const std::string& name, char* field)
{
    // Cut at a character boundary so that the bytes stay valid UTF-8.
    size_t n = std::min<size_t> (name.size (), API_AttrNameLen - 1);
    // A byte of the form 10xxxxxx continues a character. If the cut falls after the first byte of
    // a three-byte character, name[n] is such a byte, so n goes back by one to the lead byte,
    // which is then left out as well. A name that fits has n equal to its size and is not cut
    // back.
    while (n > 0 && n < name.size () && (static_cast<unsigned char> (name[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy (field, name.data (), n);
    field[n] = '\0';
}

// Stops at the field's end too, so a name without a terminator gives API_AttrNameLen bytes at
// most.
std::string NameOf (const API_Attr_Head& head)
{
    size_t n = 0;
    while (n < static_cast<size_t> (API_AttrNameLen) && head.name[n] != '\0')
        ++n;
    return std::string (head.name, n);
}

// A UTF-8 text into a NUL-terminated UTF-16 field, cut before a surrogate pair would be split.
void PutUtf16 (const std::string& text, GS::uchar_t* field, size_t size)
{
    // The size counts UTF-16 units with the terminator and must be at least 1, or size - 1 would
    // wrap.
    std::u16string units = GS::UniString::FromUTF8 (text).ToUStr ();
    size_t n = std::min (units.size (), size - 1);
    // A high surrogate as the last kept unit has lost its partner. Two letters and one character
    // outside the basic plane make 4 units; with size 4, n is first 3, units[2] is the high half,
    // and n becomes 2.
    if (n > 0 && n < units.size () && units[n - 1] >= 0xD800 && units[n - 1] <= 0xDBFF)
        --n;
    std::copy (units.begin (), units.begin () + static_cast<std::ptrdiff_t> (n), field);
    field[n] = 0;
}

// The header part shared by the kinds derived from AttributeBase. Pens and pen tables fill their
// headers themselves in Fill.
void PutHead (API_AttrTypeID type, const host::AttributeBase& a, API_Attribute& record)
{
    record.header.typeID = type;
    record.header.index = API_AttributeIndex (a.index);
    record.header.flags = a.flags;
    record.header.guid = a.guid;
    record.header.modiTime = a.modiTime;
    PutName (a.name, record.header.name);
}

// Finds an attribute of a table by the index, else the GUID, else the name of the head.
template <typename T>
const T* Lookup (const host::AttributeTable<T>& table, const API_Attr_Head& head)
{
    // Index 0 means that none was given. Any other index decides alone: when it is not found, the
    // GUID and the name are not tried.
    Int32 index = head.index.ToInt32_Deprecated ();
    if (index != 0)
        return table.Find (index);
    if (head.guid != APINULLGuid) {
        for (const T& a : table.All ())
            if (a.guid == head.guid)
                return &a;
        // A GUID that matches nothing does not fall back to the name either.
        return nullptr;
    }
    std::string name = NameOf (head);
    // An empty name is no key, so it cannot match an attribute that has no name.
    return name.empty () ? nullptr : table.FindByName (name);
}

// A pen table by the index, else the GUID, else the name of the head.
const host::PenTable* LookupPenTable (const Attributes& attrs, const API_Attr_Head& head)
{
    const Int32 index = head.index.ToInt32_Deprecated ();
    const std::string name = NameOf (head);
    for (const host::PenTable& t : attrs.penTables) {
        // The same precedence as in Lookup: the first key given is the only one compared. Among
        // tables of equal name the first in the list wins.
        if (index != 0 ? t.index == index : head.guid != APINULLGuid ? t.guid == head.guid : !name.empty () && t.name == name)
            return &t;
    }
    return nullptr;
}

// Fills the record of one attribute; false when there is none of that kind and key.
bool Fill (const Attributes& attrs, API_AttrTypeID type, const API_Attr_Head& key, API_Attribute& record)
{
    // The kinds below set only part of the record; the zeroing makes every other field zero and
    // every other pointer null. It also means that a failed call has wiped the caller's record,
    // which is why callers pass a local one.
    std::memset (static_cast<void*> (&record), 0, sizeof (API_Attribute));
    switch (type) {
        case API_PenID: {
            // A pen is found by its index alone, from 1 to PenCount; a GUID or name in the key is
            // not looked at. The GUID and time in its header stay zero.
            Int32 index = key.index.ToInt32_Deprecated ();
            if (index < 1 || index > host::PenCount)
                return false;
            host::Pen pen = host::PenOf (attrs, index);
            record.header.typeID = type;
            record.header.index = API_AttributeIndex (index);
            PutName (pen.description, record.header.name);
            record.pen.rgb = {pen.red, pen.green, pen.blue};
            record.pen.width = pen.width;
            return true;
        }
        case API_PenTableID: {
            const host::PenTable* t = LookupPenTable (attrs, key);
            if (t == nullptr)
                return false;
            record.header.typeID = type;
            record.header.index = API_AttributeIndex (t->index);
            record.header.guid = t->guid;
            record.header.modiTime = t->modiTime;
            PutName (t->name, record.header.name);
            record.penTable.inEffect = t->inEffect;
            return true;
        }
        case API_LayerID: {
            const host::Layer* a = Lookup (attrs.layers, key);
            if (a == nullptr)
                return false;
            PutHead (type, *a, record);
            record.layer.conClassId = a->conClassId;
            return true;
        }
        case API_LinetypeID: {
            const host::LineType* a = Lookup (attrs.lineTypes, key);
            if (a == nullptr)
                return false;
            PutHead (type, *a, record);
            record.linetype.defineScale = a->defineScale;
            record.linetype.period = a->period;
            record.linetype.height = a->height;
            // A plain cast: the host's line kinds must keep the same numbers as API_LtypTypeID.
            record.linetype.type = static_cast<API_LtypTypeID> (a->kind);
            // The count follows the kind: a dashed line with 3 dashes gives 3, a symbol line gives
            // the number of its items, and any other line gives 0.
            record.linetype.nItems = static_cast<Int32> (a->kind == host::DashedLine ? a->dashes.size ()
                                                         : a->kind == host::SymbolLine ? a->items.size () : 0);
            return true;
        }
        case API_FilltypeID: {
            const host::FillType* a = Lookup (attrs.fills, key);
            if (a == nullptr)
                return false;
            PutHead (type, *a, record);
            // The host stores the API's own subtype number; ACAPI_Attribute_Modify writes it back
            // without conversion.
            record.filltype.subType = static_cast<API_FillSubtype> (a->kind);
            // Relies on the pattern having no more bytes than patt can hold.
            std::copy (a->pattern.begin (), a->pattern.end (), record.filltype.bitPat.patt);
            record.filltype.hXSpac = a->spacingX;
            record.filltype.hYSpac = a->spacingY;
            return true;
        }
        case API_CompWallID: {
            const host::Composite* a = Lookup (attrs.composites, key);
            if (a == nullptr)
                return false;
            PutHead (type, *a, record);
            record.compWall.totalThick = a->TotalThickness ();
            record.compWall.nComps = static_cast<Int16> (a->skins.size ());
            // Separator lines enclose the skins on both sides, so there is one more line than
            // skins: 3 skins give 4 lines.
            record.compWall.nLines = static_cast<Int16> (a->skins.size () + 1);
            return true;
        }
        case API_MaterialID: {
            const host::SurfaceMaterial* a = Lookup (attrs.surfaces, key);
            if (a == nullptr)
                return false;
            PutHead (type, *a, record);
            API_MaterialType& m = record.material;
            m.mtype = a->mtype;
            m.ambientPc = a->ambientPc;
            m.diffusePc = a->diffusePc;
            m.specularPc = a->specularPc;
            m.transpPc = static_cast<Int16> (a->transparency);
            m.shine = a->shine;
            m.transpAtt = a->transpAtt;
            m.emissionAtt = a->emissionAtt;
            m.surfaceRGB = {a->red, a->green, a->blue};
            m.specularRGB = {a->specular[0], a->specular[1], a->specular[2]};
            m.emissionRGB = {a->emission[0], a->emission[1], a->emission[2]};
            m.fillInd = API_AttributeIndex (a->fill);
            m.fillCol = a->fillCol;
            m.texture.status = a->texture.status;
            m.texture.missingPict = a->texture.missingPict;
            m.texture.xSize = a->texture.xSize;
            m.texture.ySize = a->texture.ySize;
            m.texture.rotAng = a->texture.angle;
            // Only the name goes in here. The texture location stays null, because an allocated
            // one needs an owner; ACAPI_Attribute_Get adds it.
            PutUtf16 (a->texture.name, m.texture.texName, API_UniLongNameLen);
            return true;
        }
        case API_BuildingMaterialID: {
            const host::BuildingMaterial* a = Lookup (attrs.buildingMaterials, key);
            if (a == nullptr)
                return false;
            PutHead (type, *a, record);
            record.buildingMaterial.cutFill = API_AttributeIndex (a->cutFill);
            record.buildingMaterial.connPriority = a->priority;
            // The pointers for the id, manufacturer and description stay null here;
            // ACAPI_Attribute_Get puts the caller's back and fills the texts.
            API_BuildingMaterialType& m = record.buildingMaterial;
            m.cutFillPen = a->cutFillPen;
            m.cutFillBackgroundPen = a->cutFillBackgroundPen;
            m.cutMaterial = API_AttributeIndex (a->cutMaterial);
            m.cutFillOrientation = a->cutFillOrientation;
            m.thermalConductivity = a->thermalConductivity;
            m.density = a->density;
            m.heatCapacity = a->heatCapacity;
            m.embodiedEnergy = a->embodiedEnergy;
            m.embodiedCarbon = a->embodiedCarbon;
            m.showUncutLines = a->showUncutLines;
            m.doNotParticipateInCollDet = a->doNotParticipateInCollDet;
            m.defaultSurface = API_AttributeIndex (a->surface);
            return true;
        }
        case API_ProfileID: {
            const host::Profile* a = Lookup (attrs.profiles, key);
            if (a == nullptr)
                return false;
            PutHead (type, *a, record);
            record.profile.wallType = a->wall;
            record.profile.beamType = a->beam;
            record.profile.coluType = a->column;
            record.profile.handrailType = a->handrail;
            record.profile.otherGDLObjectType = a->otherObject;
            return true;
        }
        default:
            return false;
    }
}

// The indices of every attribute of a kind, in index order.
std::vector<Int32> IndicesOf (const Attributes& attrs, API_AttrTypeID type)
{
    // A kind without a table here gives an empty list, not an error.
    std::vector<Int32> indices;
    auto collect = [&] (const auto& table) {
        for (const auto& a : table.All ())
            indices.push_back (a.index);
    };
    switch (type) {
        case API_PenID:
            for (Int32 i = 1; i <= host::PenCount; ++i)
                indices.push_back (i);
            break;
        case API_PenTableID:
            for (const host::PenTable& t : attrs.penTables)
                indices.push_back (t.index);
            break;
        case API_LayerID:            collect (attrs.layers); break;
        case API_LinetypeID:         collect (attrs.lineTypes); break;
        case API_FilltypeID:         collect (attrs.fills); break;
        case API_CompWallID:         collect (attrs.composites); break;
        case API_MaterialID:         collect (attrs.surfaces); break;
        case API_BuildingMaterialID: collect (attrs.buildingMaterials); break;
        case API_ProfileID:          collect (attrs.profiles); break;
        default: break;
    }
    return indices;
}

// Accepts the whole range of enumerators, which is wider than what Fill can read. A type such as
// API_CityID passes here, so ACAPI_Attribute_Get answers APIERR_BADINDEX for it and
// ACAPI_Attribute_GetAttributesByType returns an empty list with NoError.
bool KnownKind (API_AttrTypeID type)
{
    return type >= API_ZombieAttrID && type <= API_CityID && type != API_ZombieAttrID;
}

// An empty name keeps the stored one, while the flags are always overwritten. The index, GUID and
// time of the record are not taken, so a caller cannot change an attribute's identity.
void TakeHead (const API_Attribute& record, host::AttributeBase& a)
{
    std::string name = NameOf (record.header);
    if (!name.empty ())
        a.name = name;
    a.flags = record.header.flags;
}

// A new modification time for the changed attribute: above every time the project holds.
void Stamp (Attributes& attrs, API_AttrTypeID type, Int32 index)
{
    // The maximum runs over all tables, not just the changed one, so times can be compared across
    // kinds. With 5, 9 and 7 in the project, the changed attribute gets 10.
    UInt64 latest = 0;
    auto scan = [&latest] (const auto& table) {
        for (const auto& a : table.All ())
            latest = std::max (latest, a.modiTime);
    };
    scan (attrs.layers);
    scan (attrs.lineTypes);
    scan (attrs.fills);
    scan (attrs.surfaces);
    scan (attrs.buildingMaterials);
    scan (attrs.composites);
    scan (attrs.profiles);
    for (const host::PenTable& t : attrs.penTables)
        latest = std::max (latest, t.modiTime);
    // Adding 1 to the largest value would wrap to 0 and make the change look like the oldest.
    const UInt64 next = latest == UINT64_MAX ? latest : latest + 1;    // the last time stays
    if (type == API_PenID) {
        // A pen belongs to the table in effect: that table changed.
        host::PenTableInEffect (attrs).modiTime = next;
        return;
    }
    auto stamp = [&] (auto& table) {
        // A missing index is passed over silently; ACAPI_Attribute_Modify has already found the
        // attribute in the same copy.
        if (auto* a = table.Find (index))
            a->modiTime = next;
    };
    switch (type) {
        case API_LayerID:            stamp (attrs.layers); break;
        case API_LinetypeID:         stamp (attrs.lineTypes); break;
        case API_FilltypeID:         stamp (attrs.fills); break;
        case API_MaterialID:         stamp (attrs.surfaces); break;
        case API_BuildingMaterialID: stamp (attrs.buildingMaterials); break;
        case API_CompWallID:         stamp (attrs.composites); break;
        case API_ProfileID:          stamp (attrs.profiles); break;
        default: break;
    }
}

} // namespace

namespace HostImpl {

// Works on a local record and copies it over at the end, so the caller's attribute is unchanged
// when an error is returned.
GSErrCode ACAPI_Attribute_Get (API_Attribute* attribute)
{
    if (attribute == nullptr)
        return APIERR_BADPARS;
    API_AttrTypeID type = attribute->header.typeID;
    if (!KnownKind (type))
        return APIERR_BADPARS;
    // Kept because the final assignment overwrites the header, and the caller's uniStringNamePtr
    // is still needed after it.
    API_Attr_Head key = attribute->header;
    API_Attribute record;
    const Attributes& attrs = host::Project ().Attrs ();
    // The same error covers a missing index, GUID or name, and a kind that Fill does not read.
    if (!Fill (attrs, type, key, record))
        return APIERR_BADINDEX;
    if (type == API_BuildingMaterialID) {
        // The caller's text pointers stay and receive the texts.
        const API_BuildingMaterialType& asked = attribute->buildingMaterial;
        API_BuildingMaterialType& m = record.buildingMaterial;
        // Looked up again by the index Fill has just written, because the caller may have asked by
        // GUID or name. The attribute exists, so the pointer is not null.
        const host::BuildingMaterial* a = attrs.buildingMaterials.Find (m.head.index.ToInt32_Deprecated ());
        // Must happen before the record is copied back, or the caller's pointers would be replaced
        // by null. A text the caller gave no pointer for is skipped.
        m.id = asked.id;
        m.manufacturer = asked.manufacturer;
        m.description = asked.description;
        if (m.id != nullptr)
            *m.id = GS::UniString::FromUTF8 (a->id);
        if (m.manufacturer != nullptr)
            *m.manufacturer = GS::UniString::FromUTF8 (a->manufacturer);
        if (m.description != nullptr)
            *m.description = GS::UniString::FromUTF8 (a->description);
    }
    if (type == API_MaterialID) {
        // A new location on every read: the caller owns it.
        const host::SurfaceMaterial* a = attrs.surfaces.Find (record.header.index.ToInt32_Deprecated ());
        // A surface without a texture name keeps a null location, so the caller has nothing to
        // delete.
        if (!a->texture.name.empty ())
            record.material.textureLocation = new IO::Location (GS::UniString::FromUTF8 (a->texture.name));
    }
    *attribute = record;
    // Fill left this pointer null, so it is put back. The text comes from the header's name field
    // and is therefore cut at the same place as a long name there.
    if (key.uniStringNamePtr != nullptr) {
        attribute->header.uniStringNamePtr = key.uniStringNamePtr;
        *key.uniStringNamePtr = GS::UniString::FromUTF8 (NameOf (record.header));
    }
    return NoError;
}

// The list is emptied first, so an unknown type leaves it empty. The records come in the order
// IndicesOf gives.
GSErrCode ACAPI_Attribute_GetAttributesByType (API_AttrTypeID typeID, GS::Array<API_Attribute>& attributes)
{
    attributes.Clear ();
    if (!KnownKind (typeID))
        return APIERR_BADPARS;
    const Attributes& attrs = host::Project ().Attrs ();
    for (Int32 index : IndicesOf (attrs, typeID)) {
        API_Attr_Head key;
        // With everything but the index zero, the lookup can only go by index.
        std::memset (&key, 0, sizeof (key));
        key.index = API_AttributeIndex (index);
        API_Attribute record;
        // These records have null texture locations and text pointers, unlike those of
        // ACAPI_Attribute_Get, so a caller has nothing to release in them.
        if (Fill (attrs, typeID, key, record))
            attributes.Push (record);
    }
    return NoError;
}

GSErrCode ACAPI_Attribute_GetPenNum (UInt32& count)
{
    count = host::PenCount;
    return NoError;
}

// Changes one attribute of the catalogue: its name, flags and the fields of its kind.
GSErrCode ACAPI_Attribute_Modify (API_Attribute* attribute, API_AttributeDefExt* defs)
{
    if (attribute == nullptr)
        return APIERR_BADPARS;
    // Checked before any lookup, so outside a write scope even a wrong index gives
    // APIERR_NEEDSUNDOSCOPE.
    if (!host::Project ().InWriteScope ())
        return APIERR_NEEDSUNDOSCOPE;
    // A working copy of the whole catalogue. The project changes only through ReplaceAttributes at
    // the end, so each earlier return leaves it as it was.
    Attributes attrs = host::Project ().Attrs ();
    // The attribute is found by index alone. The name in the header is the new name, so it cannot
    // serve as a key here.
    Int32 index = attribute->header.index.ToInt32_Deprecated ();
    const API_Attribute& r = *attribute;
    // Each case takes over a chosen set of fields; those it does not copy keep their stored
    // values.
    switch (attribute->header.typeID) {
        case API_PenID: {
            if (index < 1 || index > host::PenCount)
                return APIERR_BADINDEX;
            host::PenTable& table = host::PenTableInEffect (attrs);
            // Starting from the stored pen keeps its description, since only the colour and width
            // are replaced. The pen is a separate value and has to be put back into the table.
            host::Pen pen = host::PenOf (table, index);
            pen.red = r.pen.rgb.f_red;
            pen.green = r.pen.rgb.f_green;
            pen.blue = r.pen.rgb.f_blue;
            pen.width = r.pen.width;
            table.pens.Put (pen);
            break;
        }
        case API_LayerID: {
            host::Layer* a = attrs.layers.Find (index);
            if (a == nullptr)
                return APIERR_BADINDEX;
            TakeHead (r, *a);
            a->conClassId = r.layer.conClassId;
            break;
        }
        case API_LinetypeID: {
            host::LineType* a = attrs.lineTypes.Find (index);
            if (a == nullptr)
                return APIERR_BADINDEX;
            TakeHead (r, *a);
            // The kind, scale setting, dashes and items of the line stay as stored; the record's
            // nItems is not read.
            a->period = r.linetype.period;
            a->height = r.linetype.height;
            break;
        }
        case API_FilltypeID: {
            host::FillType* a = attrs.fills.Find (index);
            if (a == nullptr)
                return APIERR_BADINDEX;
            TakeHead (r, *a);
            // The test relies on the subtypes being numbered without gaps between these two. The
            // name and flags are already in the copy by now, but returning discards the copy.
            if (r.filltype.subType < APIFill_Vector || r.filltype.subType > APIFill_RadialGradient)
                return APIERR_BADPARS;
            a->kind = r.filltype.subType;
            a->spacingX = r.filltype.hXSpac;
            a->spacingY = r.filltype.hYSpac;
            break;
        }
        case API_CompWallID: {
            host::Composite* a = attrs.composites.Find (index);
            if (a == nullptr)
                return APIERR_BADINDEX;
            TakeHead (r, *a);
            // Without components the stored skins stay, so a composite can be renamed without
            // passing its definition again.
            if (defs != nullptr && defs->cwall_compItems != nullptr) {
                // The number of skins comes from the handle, not from the record's nComps.
                Int32 n = host::HandleCount (defs->cwall_compItems);
                // The skins are replaced as a whole, not merged. With 3 skins and 4 lines stored,
                // a new list of 3 keeps the lines, while a list of 2 would need 3 lines, so the 4
                // stored ones are cleared.
                a->skins.clear ();
                for (Int32 i = 0; i < n; ++i) {
                    const API_CWallComponent& c = (*defs->cwall_compItems)[i];
                    // Filled by position: the order must follow the fields of the host's skin
                    // type.
                    a->skins.push_back ({c.buildingMaterial.ToInt32_Deprecated (), c.fillThick, c.framePen, c.flagBits});
                }
                // Separator lines that no longer match the skins go back to their defaults.
                if (a->lines.size () != a->skins.size () + 1)
                    a->lines.clear ();
            }
            break;
        }
        case API_MaterialID: {
            host::SurfaceMaterial* a = attrs.surfaces.Find (index);
            if (a == nullptr)
                return APIERR_BADINDEX;
            TakeHead (r, *a);
            // Of the surface's own fields only this colour and the transparency are taken;
            // texture, shine and the other colours stay.
            a->red = r.material.surfaceRGB.f_red;
            a->green = r.material.surfaceRGB.f_green;
            a->blue = r.material.surfaceRGB.f_blue;
            a->transparency = r.material.transpPc;
            break;
        }
        case API_BuildingMaterialID: {
            host::BuildingMaterial* a = attrs.buildingMaterials.Find (index);
            if (a == nullptr)
                return APIERR_BADINDEX;
            TakeHead (r, *a);
            a->cutFill = r.buildingMaterial.cutFill.ToInt32_Deprecated ();
            a->priority = r.buildingMaterial.connPriority;
            a->surface = r.buildingMaterial.defaultSurface.ToInt32_Deprecated ();
            a->cutMaterial = r.buildingMaterial.cutMaterial.ToInt32_Deprecated ();
            break;
        }
        case API_ProfileID: {
            host::Profile* a = attrs.profiles.Find (index);
            if (a == nullptr)
                return APIERR_BADINDEX;
            TakeHead (r, *a);
            a->wall = r.profile.wallType;
            a->beam = r.profile.beamType;
            a->column = r.profile.coluType;
            break;
        }
        default:
            return APIERR_BADPARS;
    }
    // Done on the copy before it is handed over, so the new time arrives together with the change.
    // It rises even when the new values equal the old ones.
    Stamp (attrs, attribute->header.typeID, index);
    return host::ToApiError (host::Project ().ReplaceAttributes (attrs));
}

// By the GUID when the header holds one, else by its type and name; the header gets the
// type, index, name, GUID and time of the attribute found.
GSErrCode ACAPI_Attribute_Search (API_Attr_Head* attrHead)
{
    if (attrHead == nullptr)
        return APIERR_BADPARS;
    const Attributes& attrs = host::Project ().Attrs ();
    const bool byGuid = attrHead->guid != APINULLGuid;
    API_Attr_Head key;
    // The index stays zero, so an index in the caller's header has no say and the lookup goes by
    // GUID or name.
    std::memset (&key, 0, sizeof (key));
    key.guid = attrHead->guid;
    if (!byGuid) {
        // Pens are refused because they can be found only by index. The type matters only for a
        // search by name.
        if (!KnownKind (attrHead->typeID) || attrHead->typeID == API_PenID)
            return APIERR_BADPARS;
        std::memcpy (key.name, attrHead->name, sizeof (key.name));
        // Guarantees a terminator when the caller's field is full, and limits the key to the
        // length that stored names are cut to in records.
        key.name[API_AttrNameLen - 1] = '\0';
        if (NameOf (key).empty ())
            return APIERR_BADNAME;
    }
    // Pens are missing because their records carry no GUID. A search by GUID tries these kinds in
    // turn until one has it.
    static const API_AttrTypeID kinds[] = {API_LayerID, API_LinetypeID, API_FilltypeID, API_CompWallID, API_MaterialID,
                                           API_PenTableID, API_ProfileID, API_BuildingMaterialID};
    for (API_AttrTypeID type : kinds) {
        if (!byGuid && type != attrHead->typeID)
            continue;
        API_Attribute record;
        // Not an error yet: for a GUID the next kind may hold it.
        if (!Fill (attrs, type, key, record))
            continue;
        // The header is written only on success, and its flags are left as they were.
        attrHead->typeID = record.header.typeID;
        attrHead->index = record.header.index;
        attrHead->guid = record.header.guid;
        attrHead->modiTime = record.header.modiTime;
        std::memcpy (attrHead->name, record.header.name, sizeof (attrHead->name));
        if (attrHead->uniStringNamePtr != nullptr)
            *attrHead->uniStringNamePtr = GS::UniString::FromUTF8 (NameOf (record.header));
        return NoError;
    }
    // The error names the key that failed. A known type that is not in the list above, searched by
    // name, also ends here with APIERR_BADNAME.
    return byGuid ? APIERR_BADID : APIERR_BADNAME;
}

} // namespace HostImpl
