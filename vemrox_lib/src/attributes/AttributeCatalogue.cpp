/*
 * Reads the host's attributes one by GUID, as lists, or as lists with their folders, through
 * templates shared by the kinds. A Kind pairs a host type with the function that builds its
 * record, and the public functions mostly just pick the Kind. A read fetches the attribute,
 * releases what the host allocated for it and then builds the record; line types, composites and
 * profiles need a second read for their definition. Folders come from a separate walk of the
 * host's tree, and pens are read by index.
 */
#include "attributes/AttributeCatalogue.hpp"

#include <cstring>
#include <limits>
#include <unordered_set>
#include <vector>

#include "attributes/AttributeReads.hpp"

namespace vemrox {
namespace Attribute {

namespace {

// ---------------------------------------------------------------- definitions

// A line type's definition, released on every path.
class LinetypeDefinition {
public:
    // Zeroed so that the destructor finds null handles when Read failed or was never called.
    LinetypeDefinition () { std::memset (static_cast<void*> (&def), 0, sizeof (def)); }
    ~LinetypeDefinition () { ACAPI_DisposeAttrDefsHdls (&def); }
    LinetypeDefinition (const LinetypeDefinition&) = delete;
    // No copies: two objects would release the same handles.
    LinetypeDefinition& operator= (const LinetypeDefinition&) = delete;

    // For one call per object, because the handles are released only by the destructor and a
    // second read would overwrite them.
    GSErrCode Read (const API_Attr_Head& head) { return ACAPI_Attribute_GetDef (head.typeID, head.index, &def); }

    API_AttributeDef def;
};

// A composite's or profile's definition, released on every path.
class ExtendedDefinition {
public:
    ExtendedDefinition () { std::memset (static_cast<void*> (&def), 0, sizeof (def)); }
    // The extended structure has a release call of its own, so this cannot share the class above.
    ~ExtendedDefinition () { ACAPI_DisposeAttrDefsHdlsExt (&def); }
    ExtendedDefinition (const ExtendedDefinition&) = delete;
    ExtendedDefinition& operator= (const ExtendedDefinition&) = delete;

    GSErrCode Read (const API_Attr_Head& head) { return ACAPI_Attribute_GetDefExt (head.typeID, head.index, &def); }

    API_AttributeDefExt def;
};

// ---------------------------------------------------------------- building one record

// Each Build returns the record and the definition read's code (0 for kinds without one).

Layer BuildLayer (const API_Attribute& attribute, const IconRequests*, GSErrCode& err)
{
    // The unnamed parameter is there only to fit the function pointer in Kind; a layer takes no
    // icon requests.
    err = NoError;
    return Layer (attribute.layer);
}

Filltype BuildFilltype (const API_Attribute& attribute, const IconRequests* requests, GSErrCode& err)
{
    err = NoError;
    return Filltype (attribute.filltype, requests);
}

Material BuildMaterial (const API_Attribute& attribute, const IconRequests* requests, GSErrCode& err)
{
    err = NoError;
    return Material (attribute.material, requests);
}

BuildingMaterial BuildBuildingMaterial (const API_Attribute& attribute, const IconRequests* requests, GSErrCode& err)
{
    err = NoError;
    return BuildingMaterial (attribute.buildingMaterial, requests);
}

Linetype BuildLinetype (const API_Attribute& attribute, const IconRequests* requests, GSErrCode& err)
{
    LinetypeDefinition definition;
    err = definition.Read (attribute.header);
    // A record still comes back, built from the attribute alone. The code tells the caller, and
    // each caller decides: ReadByGuid returns it, ReadList passes over it.
    if (err != NoError)
        return Linetype (attribute.linetype);
    // The handles are released as this function returns, so the record has to take what it needs
    // from the definition while it is constructed.
    return Linetype (attribute.linetype, definition.def, requests);
}

Composite BuildComposite (const API_Attribute& attribute, const IconRequests* requests, GSErrCode& err)
{
    ExtendedDefinition definition;
    err = definition.Read (attribute.header);
    if (err != NoError)
        return Composite (attribute.compWall);
    // Same rule as for line types: the definition lives only until the return.
    return Composite (attribute.compWall, definition.def, requests);
}

Profile BuildProfile (const API_Attribute& attribute, const IconRequests* requests, GSErrCode& err)
{
    ExtendedDefinition definition;
    err = definition.Read (attribute.header);
    if (err != NoError)
        return Profile (attribute.profile);
    return Profile (attribute.profile, definition.def, requests);
}

// What reading one kind needs: its host type and how a record is built.
template <typename Record>
struct Kind {
    // Must fit the builder, which reads the union member of this type. The compiler checks the
    // record type of a pair but not this number, so a wrong one would read another kind's fields.
    API_AttrTypeID typeID;
    Record (*build) (const API_Attribute&, const IconRequests*, GSErrCode&);
};

// Adding a kind takes a builder, an entry here and the public functions that pass the entry on.
const Kind<Layer>            LayerKind = {API_LayerID, &BuildLayer};
const Kind<Linetype>         LinetypeKind = {API_LinetypeID, &BuildLinetype};
const Kind<Filltype>         FilltypeKind = {API_FilltypeID, &BuildFilltype};
const Kind<Composite>        CompositeKind = {API_CompWallID, &BuildComposite};
const Kind<Material>         MaterialKind = {API_MaterialID, &BuildMaterial};
const Kind<BuildingMaterial> BuildingMaterialKind = {API_BuildingMaterialID, &BuildBuildingMaterial};
const Kind<Profile>          ProfileKind = {API_ProfileID, &BuildProfile};

// ---------------------------------------------------------------- reads

template <typename Record>
GSErrCode ReadByGuid (const Kind<Record>& kind, const API_Guid& guid, Record& out, const IconRequests* requests)
{
    API_Attribute attribute;
    // Cleared so that nothing but the type and the GUID set below steers the read.
    std::memset (static_cast<void*> (&attribute), 0, sizeof (attribute));
    attribute.header.typeID = kind.typeID;
    attribute.header.guid = guid;
    const GSErrCode readErr = GetAttribute (&attribute);
    // Comes before the error test, so a failed read is released too. The builders afterwards use
    // only what is left in the structure.
    ReleaseMaterialRecord (attribute);    // whatever the read gave
    if (readErr != NoError)
        return readErr;
    GSErrCode defErr = NoError;
    // A failed attribute read leaves out untouched, but a failed definition read does not: out
    // then holds the shorter record although an error is returned.
    out = kind.build (attribute, requests, defErr);
    return defErr;
}

template <typename Record>
GSErrCode ReadList (const Kind<Record>& kind, GS::Array<Record>& out, const IconRequests* requests)
{
    GS::Array<API_Attribute> attributes;
    const GSErrCode err = GetAttributes (kind.typeID, attributes);
    // The records keep nothing the host allocated in them: it goes at once, on every path.
    for (API_Attribute& attribute : attributes)
        ReleaseMaterialRecord (attribute);
    if (err != NoError)
        return err;
    // Built aside and moved at the end, so a failed read leaves the caller's list as it was.
    GS::Array<Record> records;
    for (const API_Attribute& attribute : attributes) {
        GSErrCode defErr = NoError;    // a definition that cannot be read fails no list
        // An entry without its definition keeps its place, so the list has one record for each
        // attribute the host gave, in the same order.
        records.Push (kind.build (attribute, requests, defErr));
    }
    out = std::move (records);
    return NoError;
}

template <typename Record>
GSErrCode ReadWithFolders (const Kind<Record>& kind, AttributeData<GS::Array<Record>>& data,
                           const IconRequests* requests)
{
    // Without requests, iconProps keeps whatever the caller had in it.
    if (requests != nullptr)
        data.iconProps = *requests;
    const GSErrCode err = ReadList (kind, data.attributes, requests);
    if (err != NoError)
        return err;
    // If this fails, the attributes are already filled in and only the folders are incomplete.
    return GetAttributeFoldersWithContent (kind.typeID, data.folders);
}

// ---------------------------------------------------------------- folder walk

// Depth first, each folder before its subfolders, siblings in the host's order. The stack
// is a list, so a deep tree costs no call depth; a GUID met again (a cycle, or a folder
// listed twice) is skipped. visit gets each folder and its content.
// A host without attribute folders has nothing to walk: the list stays empty.
template <typename Visit>
GSErrCode WalkFolders (API_AttrTypeID typeID, Visit visit)
{
#if !HOST_HAS_ATTRIBUTE_FOLDERS
    (void) typeID;
    (void) visit;
    // Success, not an error, so that the reads with folders still deliver their attributes on such
    // a host.
    return NoError;
#else
    std::vector<API_AttributeFolder> pending;
    API_AttributeFolder root;
    root.typeID = typeID;
    // The null GUID stands for the root folder of the kind, where the walk starts.
    root.guid = APINULLGuid;
    pending.push_back (root);

    std::unordered_set<API_Guid> visited;
    while (!pending.empty ()) {
        // Moved out before pop_back, which destroys the element.
        const API_AttributeFolder folder = std::move (pending.back ());
        pending.pop_back ();
        if (!visited.insert (folder.guid).second)
            continue;
        API_AttributeFolderContent content;
        // An error ends the walk at once; folders visited before it have already gone to visit.
        const GSErrCode err = ACAPI_Attribute_GetFolderContent (folder, content);
        if (err != NoError)
            return err;
        visit (folder, content);
        // Pushed last to first because the stack gives back the newest: for A, B, C the order of
        // pushing is C, B, A, so A comes next and its own subfolders go before B. The index runs
        // from the size down to 1, since an unsigned counter never falls below 0 to end the loop.
        for (GS::USize i = content.subFolders.GetSize (); i > 0; --i)
            pending.push_back (content.subFolders[i - 1]);
    }
    return NoError;
#endif
}

} // namespace

// ---------------------------------------------------------------- type numbers

int32_t ToAttributeType (API_AttrTypeID typeID)
{
    switch (typeID) {
        case API_LayerID:
        case API_LinetypeID:
        case API_FilltypeID:
        case API_CompWallID:
        case API_MaterialID:
        case API_ProfileID:
        case API_PenTableID:
        case API_BuildingMaterialID:
            // The host's own number is passed on unchanged; a type outside this list gives 0.
            return static_cast<int32_t> (typeID);
        default:
            return 0;
    }
}

// ---------------------------------------------------------------- pens

// GetPen lives with the records, which read pens themselves.

GSErrCode GetPens (GS::Array<Pen>& pens)
{
    // Emptied before the count is read, so a failure leaves no old pens behind.
    pens.Clear ();
    UInt32 count = 0;
    const GSErrCode err = GetNumberOfPens (count);
    if (err != NoError)
        return err;
    // A pen index is 16 bits: a larger count cannot name more pens.
    const UInt32 last = count < static_cast<UInt32> (std::numeric_limits<int16_t>::max ())
                            ? count
                            : static_cast<UInt32> (std::numeric_limits<int16_t>::max ());
    // Pens count from 1: a count of 255 reads 1 to 255, and one of 40000 would stop at 32767, so
    // the cast below cannot overflow.
    for (UInt32 index = 1; index <= last; ++index) {
        Pen pen;
        // A pen that cannot be read is left out, so a position in the list does not give the pen's
        // index: without pen 3, pen 4 stands at position 2. Use the record for the index.
        if (GetPen (pen, static_cast<int16_t> (index)) == NoError)
            pens.Push (pen);
    }
    return NoError;
}

// ---------------------------------------------------------------- by GUID

GSErrCode GetLayer (const API_Guid& guid, Layer& layer)
{
    // Layers take no icon requests, hence the null.
    return ReadByGuid (LayerKind, guid, layer, nullptr);
}

GSErrCode GetLinetype (const API_Guid& guid, Linetype& linetype, const IconRequests* requests)
{
    return ReadByGuid (LinetypeKind, guid, linetype, requests);
}

GSErrCode GetFilltype (const API_Guid& guid, Filltype& fill, const IconRequests* requests)
{
    return ReadByGuid (FilltypeKind, guid, fill, requests);
}

GSErrCode GetComposite (const API_Guid& guid, Composite& composite, const IconRequests* requests)
{
    return ReadByGuid (CompositeKind, guid, composite, requests);
}

GSErrCode GetMaterial (const API_Guid& guid, Material& material, const IconRequests* requests)
{
    return ReadByGuid (MaterialKind, guid, material, requests);
}

GSErrCode GetBuildingMaterial (const API_Guid& guid, BuildingMaterial& material, const IconRequests* requests)
{
    return ReadByGuid (BuildingMaterialKind, guid, material, requests);
}

GSErrCode GetProfile (const API_Guid& guid, Profile& profile, const IconRequests* requests)
{
    return ReadByGuid (ProfileKind, guid, profile, requests);
}

// ---------------------------------------------------------------- lists

GSErrCode GetLayers (GS::Array<Layer>& layers)
{
    return ReadList (LayerKind, layers, nullptr);
}

GSErrCode GetLinetypes (GS::Array<Linetype>& linetypes, const IconRequests* requests)
{
    return ReadList (LinetypeKind, linetypes, requests);
}

GSErrCode GetFilltypes (GS::Array<Filltype>& fills, const IconRequests* requests)
{
    return ReadList (FilltypeKind, fills, requests);
}

GSErrCode GetComposites (GS::Array<Composite>& composites, const IconRequests* requests)
{
    return ReadList (CompositeKind, composites, requests);
}

GSErrCode GetMaterials (GS::Array<Material>& materials, const IconRequests* requests)
{
    return ReadList (MaterialKind, materials, requests);
}

GSErrCode GetBuildingMaterials (GS::Array<BuildingMaterial>& materials, const IconRequests* requests)
{
    return ReadList (BuildingMaterialKind, materials, requests);
}

GSErrCode GetProfiles (GS::Array<Profile>& profiles, const IconRequests* requests)
{
    return ReadList (ProfileKind, profiles, requests);
}

// ---------------------------------------------------------------- with folders

GSErrCode GetLayersWithFolders (LayerData& data)
{
    // With null requests the iconProps of data are not touched.
    return ReadWithFolders (LayerKind, data, nullptr);
}

GSErrCode GetLinetypesWithFolders (LinetypeData& data, const IconRequests* requests)
{
    return ReadWithFolders (LinetypeKind, data, requests);
}

GSErrCode GetFilltypesWithFolders (FilltypeData& data, const IconRequests* requests)
{
    return ReadWithFolders (FilltypeKind, data, requests);
}

GSErrCode GetCompositesWithFolders (CompositeData& data, const IconRequests* requests)
{
    return ReadWithFolders (CompositeKind, data, requests);
}

GSErrCode GetMaterialsWithFolders (MaterialData& data, const IconRequests* requests)
{
    return ReadWithFolders (MaterialKind, data, requests);
}

GSErrCode GetBuildingMaterialsWithFolders (BuildingMaterialData& data, const IconRequests* requests)
{
    return ReadWithFolders (BuildingMaterialKind, data, requests);
}

GSErrCode GetProfilesWithFolders (ProfileData& data, const IconRequests* requests)
{
    return ReadWithFolders (ProfileKind, data, requests);
}

// ---------------------------------------------------------------- folders

GSErrCode GetAttributeFoldersWithContent (API_AttrTypeID typeID, FolderList& folders)
{
    // The walk only appends, so old entries must go first. After an error the list holds the
    // folders reached before it.
    folders.Clear ();
    return WalkFolders (typeID, [&folders] (const API_AttributeFolder& folder, const API_AttributeFolderContent& content) {
        folders.Push (AttributeFolderWithContent (folder, content));
    });
}

GSErrCode GetAttributeFolders (API_AttrTypeID typeID, GS::Array<AttributeFolder>& folders)
{
    folders.Clear ();
    // The content is read here as well, though it is not kept, because the walk finds the
    // subfolders in it. The order is that of GetAttributeFoldersWithContent: for an unchanged tree
    // the two lists match entry by entry, the root first.
    return WalkFolders (typeID, [&folders] (const API_AttributeFolder& folder, const API_AttributeFolderContent&) {
        folders.Push (AttributeFolder (folder));
    });
}

} // namespace Attribute
} // namespace vemrox
