// Attribute folders: what one folder of a kind holds directly.
#include "api/HostImpl.hpp"

#include <algorithm>

#include "project/Project.hpp"

namespace {

// The folders and attributes of one kind.
struct KindFolders {
    // Both members point into the project's catalogue, so a KindFolders must not be kept across a
    // change of it.
    const std::vector<host::AttributeFolder>* folders = nullptr;
    std::vector<std::pair<API_Guid, const std::vector<std::string>*>> attributes;   // in index order
};

// Returns false and leaves kind untouched for types without folders here, such as pens and pen
// tables.
bool FoldersOf (API_AttrTypeID type, KindFolders& kind)
{
    const host::Attributes& attrs = host::Project ().Attrs ();
    // Generic because each table has its own element type; only the folder list, GUIDs and folder
    // paths are taken.
    auto take = [&kind] (const auto& table) {
        kind.folders = &table.folders;
        for (const auto& a : table.All ())
            kind.attributes.push_back ({a.guid, &a.folder});
    };
    switch (type) {
        case API_LayerID:            take (attrs.layers); return true;
        case API_LinetypeID:         take (attrs.lineTypes); return true;
        case API_FilltypeID:         take (attrs.fills); return true;
        case API_CompWallID:         take (attrs.composites); return true;
        case API_MaterialID:         take (attrs.surfaces); return true;
        case API_BuildingMaterialID: take (attrs.buildingMaterials); return true;
        case API_ProfileID:          take (attrs.profiles); return true;
        default:                     return false;
    }
}

std::vector<std::string> PathOf (const GS::Array<GS::UniString>& path)
{
    std::vector<std::string> names;
    for (GS::UIndex i = 0; i < path.GetSize (); ++i)
        names.push_back (path[i].ToUTF8 ());
    return names;
}

} // namespace

namespace HostImpl {

// The folder is found by its GUID, or by its path when the GUID is zero (the root: an
// empty path). Subfolders come in the order the project made them, attributes by index.
GSErrCode ACAPI_Attribute_GetFolderContent (const API_AttributeFolder& folder, API_AttributeFolderContent& content)
{
    // Cleared before the checks, so a failing call returns empty content.
    content.subFolders.Clear ();
    content.attributeIds.Clear ();
#if !HOST_HAS_ATTRIBUTE_FOLDERS
    (void) folder;
    return APIERR_NOTSUPPORTED;
#endif
    KindFolders kind;
    if (!FoldersOf (folder.typeID, kind))
        return APIERR_BADPARS;
    std::vector<std::string> path;
    if (folder.guid != APINULLGuid) {
        const host::AttributeFolder* found = nullptr;
        for (const host::AttributeFolder& f : *kind.folders)
            if (f.guid == folder.guid)
                found = &f;
        if (found == nullptr)
            return APIERR_BADID;
        path = found->path;
    } else {
        path = PathOf (folder.path);
        // The root needs no entry in the folder list: an empty path counts as found even when the
        // kind has no folders.
        bool found = path.empty ();
        for (const host::AttributeFolder& f : *kind.folders)
            found = found || f.path == path;
        if (!found)
            return APIERR_BADID;
    }
    for (const host::AttributeFolder& f : *kind.folders) {
        // A direct subfolder is one level deeper and starts with the same names. For the path {A},
        // {A, B} is taken, while {A, B, C} and {D, B} are not. The size test comes first so that
        // the comparison cannot run past a shorter path.
        if (f.path.size () != path.size () + 1 || !std::equal (path.begin (), path.end (), f.path.begin ()))
            continue;
        API_AttributeFolder sub;
        sub.typeID = folder.typeID;
        for (const std::string& name : f.path)
            sub.path.Push (GS::UniString::FromUTF8 (name));
        sub.guid = f.guid;
        content.subFolders.Push (sub);
    }
    // The whole path must match, so attributes of deeper folders are left out.
    for (const auto& a : kind.attributes)
        if (*a.second == path)
            content.attributeIds.Push (a.first);
    return NoError;
}

// A folder by its GUID, of whatever kind: its type and path.
GSErrCode ACAPI_Attribute_GetFolder (API_AttributeFolder& folder)
{
#if !HOST_HAS_ATTRIBUTE_FOLDERS
    (void) folder;
    return APIERR_NOTSUPPORTED;
#else
    // Only the GUID is used as a key: a zero one is refused even when the path is filled.
    if (folder.guid == APINULLGuid)
        return APIERR_BADID;
    // List only kinds that FoldersOf accepts: its result is not tested below, and folders would
    // stay null for another kind.
    static const API_AttrTypeID kinds[] = {API_LayerID, API_LinetypeID, API_FilltypeID, API_CompWallID,
                                           API_MaterialID, API_ProfileID, API_BuildingMaterialID};
    for (API_AttrTypeID type : kinds) {
        KindFolders kind;
        FoldersOf (type, kind);
        for (const host::AttributeFolder& f : *kind.folders) {
            if (f.guid != folder.guid)
                continue;
            // The type is a result here, not a filter; folder is changed only once a match is
            // found.
            folder.typeID = type;
            folder.path.Clear ();
            for (const std::string& name : f.path)
                folder.path.Push (GS::UniString::FromUTF8 (name));
            return NoError;
        }
    }
    return APIERR_BADID;
#endif
}

} // namespace HostImpl
