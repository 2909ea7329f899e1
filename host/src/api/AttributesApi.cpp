// Attributes: read one, read all of a kind, composite skins, change one.
#include "api/HostImpl.hpp"

#include <cstring>

#include "api/ElementRecords.hpp"

namespace {

using host::Attributes;

void PutName (const std::string& name, char* field)
{
    // Cut at a character boundary so that the bytes stay valid UTF-8.
    size_t n = std::min<size_t> (name.size (), API_AttrNameLen - 1);
    while (n > 0 && n < name.size () && (static_cast<unsigned char> (name[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy (field, name.data (), n);
    field[n] = '\0';
}

std::string NameOf (const API_Attr_Head& head)
{
    size_t n = 0;
    while (n < static_cast<size_t> (API_AttrNameLen) && head.name[n] != '\0')
        ++n;
    return std::string (head.name, n);
}

void PutHead (API_AttrTypeID type, const host::AttributeBase& a, API_Attribute& record)
{
    record.header.typeID = type;
    record.header.index = API_AttributeIndex (a.index);
    record.header.flags = a.flags;
    record.header.guid = a.guid;
    PutName (a.name, record.header.name);
}

// Finds an attribute of a table by the index, else the GUID, else the name of the head.
template <typename T>
const T* Lookup (const host::AttributeTable<T>& table, const API_Attr_Head& head)
{
    Int32 index = head.index.ToInt32_Deprecated ();
    if (index != 0)
        return table.Find (index);
    if (head.guid != APINULLGuid) {
        for (const T& a : table.All ())
            if (a.guid == head.guid)
                return &a;
        return nullptr;
    }
    std::string name = NameOf (head);
    return name.empty () ? nullptr : table.FindByName (name);
}

// Fills the record of one attribute; false when there is none of that kind and key.
bool Fill (const Attributes& attrs, API_AttrTypeID type, const API_Attr_Head& key, API_Attribute& record)
{
    std::memset (static_cast<void*> (&record), 0, sizeof (API_Attribute));
    switch (type) {
        case API_PenID: {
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
        case API_LayerID: {
            const host::Layer* a = Lookup (attrs.layers, key);
            if (a == nullptr)
                return false;
            PutHead (type, *a, record);
            return true;
        }
        case API_LinetypeID: {
            const host::LineType* a = Lookup (attrs.lineTypes, key);
            if (a == nullptr)
                return false;
            PutHead (type, *a, record);
            record.linetype.period = a->period;
            record.linetype.height = a->height;
            return true;
        }
        case API_FilltypeID: {
            const host::FillType* a = Lookup (attrs.fills, key);
            if (a == nullptr)
                return false;
            PutHead (type, *a, record);
            record.filltype.subType = a->empty ? APIFill_Empty : a->solid ? APIFill_Solid : APIFill_Vector;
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
            record.compWall.nLines = static_cast<Int16> (a->skins.size () + 1);
            return true;
        }
        case API_MaterialID: {
            const host::SurfaceMaterial* a = Lookup (attrs.surfaces, key);
            if (a == nullptr)
                return false;
            PutHead (type, *a, record);
            record.material.surfaceRGB = {a->red, a->green, a->blue};
            record.material.transpPc = static_cast<Int16> (a->transparency);
            return true;
        }
        case API_BuildingMaterialID: {
            const host::BuildingMaterial* a = Lookup (attrs.buildingMaterials, key);
            if (a == nullptr)
                return false;
            PutHead (type, *a, record);
            record.buildingMaterial.cutFill = API_AttributeIndex (a->cutFill);
            record.buildingMaterial.connPriority = a->priority;
            record.buildingMaterial.cutMaterial = API_AttributeIndex (a->surface);
            record.buildingMaterial.defaultSurface = API_AttributeIndex (a->surface);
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
            return true;
        }
        default:
            return false;
    }
}

// The indices of every attribute of a kind, in index order.
std::vector<Int32> IndicesOf (const Attributes& attrs, API_AttrTypeID type)
{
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

bool KnownKind (API_AttrTypeID type)
{
    return type >= API_ZombieAttrID && type <= API_CityID && type != API_ZombieAttrID;
}

void TakeHead (const API_Attribute& record, host::AttributeBase& a)
{
    std::string name = NameOf (record.header);
    if (!name.empty ())
        a.name = name;
    a.flags = record.header.flags;
}

} // namespace

namespace HostImpl {

GSErrCode ACAPI_Attribute_Get (API_Attribute* attribute)
{
    if (attribute == nullptr)
        return APIERR_BADPARS;
    API_AttrTypeID type = attribute->header.typeID;
    if (!KnownKind (type))
        return APIERR_BADPARS;
    API_Attr_Head key = attribute->header;
    API_Attribute record;
    if (!Fill (host::Project ().Attrs (), type, key, record))
        return APIERR_BADINDEX;
    *attribute = record;
    if (key.uniStringNamePtr != nullptr) {
        attribute->header.uniStringNamePtr = key.uniStringNamePtr;
        *key.uniStringNamePtr = GS::UniString::FromUTF8 (NameOf (record.header));
    }
    return NoError;
}

GSErrCode ACAPI_Attribute_GetAttributesByType (API_AttrTypeID typeID, GS::Array<API_Attribute>& attributes)
{
    attributes.Clear ();
    if (!KnownKind (typeID))
        return APIERR_BADPARS;
    const Attributes& attrs = host::Project ().Attrs ();
    for (Int32 index : IndicesOf (attrs, typeID)) {
        API_Attr_Head key;
        std::memset (&key, 0, sizeof (key));
        key.index = API_AttributeIndex (index);
        API_Attribute record;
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

// A composite's skins, outside first; the handle belongs to the caller.
GSErrCode ACAPI_Attribute_GetDef (API_AttrTypeID typeID, API_AttributeIndex index, API_AttributeDef* defs)
{
    if (defs == nullptr)
        return APIERR_BADPARS;
    std::memset (defs, 0, sizeof (API_AttributeDef));
    API_Attr_Head key;
    std::memset (&key, 0, sizeof (key));
    key.index = index;
    API_Attribute record;
    if (!KnownKind (typeID) || !Fill (host::Project ().Attrs (), typeID, key, record))
        return APIERR_BADINDEX;
    if (typeID != API_CompWallID)
        return NoError;
    const host::Composite* composite = host::Project ().Attrs ().composites.Find (index.ToInt32_Deprecated ());
    defs->cwall_compItems = reinterpret_cast<API_CWallComponent**> (
        BMAllocateHandle (static_cast<Int32> (composite->skins.size () * sizeof (API_CWallComponent)), ALLOCATE_CLEAR, 0));
    if (defs->cwall_compItems == nullptr)
        return APIERR_MEMFULL;
    for (size_t i = 0; i < composite->skins.size (); ++i) {
        const host::Skin& s = composite->skins[i];
        (*defs->cwall_compItems)[i] = {API_AttributeIndex (s.buildingMaterial), s.thickness, s.framePen, s.flags};
    }
    return NoError;
}

// Changes one attribute of the catalogue: its name, flags and the fields of its kind.
GSErrCode ACAPI_Attribute_Modify (API_Attribute* attribute, API_AttributeDefExt* defs)
{
    if (attribute == nullptr)
        return APIERR_BADPARS;
    if (!host::Project ().InWriteScope ())
        return APIERR_NEEDSUNDOSCOPE;
    Attributes attrs = host::Project ().Attrs ();
    Int32 index = attribute->header.index.ToInt32_Deprecated ();
    const API_Attribute& r = *attribute;
    switch (attribute->header.typeID) {
        case API_PenID: {
            if (index < 1 || index > host::PenCount)
                return APIERR_BADINDEX;
            host::Pen pen = host::PenOf (attrs, index);
            pen.red = r.pen.rgb.f_red;
            pen.green = r.pen.rgb.f_green;
            pen.blue = r.pen.rgb.f_blue;
            pen.width = r.pen.width;
            attrs.pens.Put (pen);
            break;
        }
        case API_LayerID: {
            host::Layer* a = attrs.layers.Find (index);
            if (a == nullptr)
                return APIERR_BADINDEX;
            TakeHead (r, *a);
            break;
        }
        case API_LinetypeID: {
            host::LineType* a = attrs.lineTypes.Find (index);
            if (a == nullptr)
                return APIERR_BADINDEX;
            TakeHead (r, *a);
            a->period = r.linetype.period;
            a->height = r.linetype.height;
            break;
        }
        case API_FilltypeID: {
            host::FillType* a = attrs.fills.Find (index);
            if (a == nullptr)
                return APIERR_BADINDEX;
            TakeHead (r, *a);
            a->solid = r.filltype.subType == APIFill_Solid;
            a->empty = r.filltype.subType == APIFill_Empty;
            a->spacingX = r.filltype.hXSpac;
            a->spacingY = r.filltype.hYSpac;
            break;
        }
        case API_CompWallID: {
            host::Composite* a = attrs.composites.Find (index);
            if (a == nullptr)
                return APIERR_BADINDEX;
            TakeHead (r, *a);
            if (defs != nullptr && defs->cwall_compItems != nullptr) {
                Int32 n = BMGetHandleSize (reinterpret_cast<GSConstHandle> (defs->cwall_compItems)) / static_cast<Int32> (sizeof (API_CWallComponent));
                a->skins.clear ();
                for (Int32 i = 0; i < n; ++i) {
                    const API_CWallComponent& c = (*defs->cwall_compItems)[i];
                    a->skins.push_back ({c.buildingMaterial.ToInt32_Deprecated (), c.fillThick, c.framePen, c.flagBits});
                }
            }
            break;
        }
        case API_MaterialID: {
            host::SurfaceMaterial* a = attrs.surfaces.Find (index);
            if (a == nullptr)
                return APIERR_BADINDEX;
            TakeHead (r, *a);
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
    return host::ToApiError (host::Project ().ReplaceAttributes (attrs));
}

GSErrCode ACAPI_DisposeAttrDefsHdls (API_AttributeDef* defs)
{
    if (defs == nullptr)
        return APIERR_BADPARS;
    if (defs->cwall_compItems != nullptr) {
        GSHandle h = reinterpret_cast<GSHandle> (defs->cwall_compItems);
        BMKillHandle (&h);
        defs->cwall_compItems = nullptr;
    }
    if (defs->ltype_dashItems != nullptr) {
        GSHandle h = reinterpret_cast<GSHandle> (defs->ltype_dashItems);
        BMKillHandle (&h);
        defs->ltype_dashItems = nullptr;
    }
    if (defs->fill_lineItems != nullptr)
        BMKillHandle (&defs->fill_lineItems);
    return NoError;
}

} // namespace HostImpl

namespace HostImpl {

// Not yet modelled: definitions with profile drawings, folders and display priorities.
GSErrCode ACAPI_Attribute_GetDefExt (API_AttrTypeID, API_AttributeIndex, API_AttributeDefExt* defs)
{
    if (defs != nullptr)
        std::memset (static_cast<void*> (defs), 0, sizeof (API_AttributeDefExt));
    return APIERR_GENERAL;
}

GSErrCode ACAPI_DisposeAttrDefsHdlsExt (API_AttributeDefExt*)
{
    return NoError;
}

GSErrCode ACAPI_Attribute_GetFolderContent (const API_AttributeFolder&, API_AttributeFolderContent&)
{
    return APIERR_GENERAL;
}

GSErrCode ACAPI_Element_Elem2UIPriority (Int32*, Int32*)
{
    return APIERR_GENERAL;
}

} // namespace HostImpl
