/*
 * Loads whole attribute kinds and writes them as one JSON object per page from the same loaded
 * data. GenerateData with a page's icon table reads the kinds not loaded yet, then GenerateIcons
 * brings the icons in line with that table, and ToString writes the kinds the table names. The two
 * calls belong together for each page, because the next table replaces the former one and may
 * redraw the icons.
 */
#include "AttributesCollector.hpp"

#include "attributes/AttributeCatalogue.hpp"
#include "utils/JsonWriters.hpp"

namespace vemrox {

AttributesCollector::AttributesCollector () : filtered (false)
{
}

// An empty set lets no kind through here, while the other constructor ignores its empty set
// because filtered is false.
AttributesCollector::AttributesCollector (const GS::HashSet<API_AttrTypeID>& types) : filtered (true), types (types)
{
}

void AttributesCollector::GenerateData (const PipeClient::IconsTable& table)
{
    iconsTable = table;
    // The result codes are dropped: a kind that failed is not marked as loaded, so the next page
    // asking for it causes another read.
    for (const auto& entry : iconsTable)
        if (Passes (entry.first))
            GenerateData (entry.first);
    GenerateIcons ();
}

// Does not look at the type filter, so a kind loaded directly can be held and still be left out by
// ToString.
GSErrCode AttributesCollector::GenerateData (API_AttrTypeID type)
{
    if (IsLoaded (type))
        return NoError;
    GSErrCode err = NoError;
    switch (type) {
        case API_PenTableID:         err = Attribute::GetPens (pens); break;
        case API_LayerID:            err = Attribute::GetLayersWithFolders (layers); break;
        case API_LinetypeID:         err = Attribute::GetLinetypesWithFolders (linetypes, nullptr); break;
        case API_FilltypeID:         err = Attribute::GetFilltypesWithFolders (filltypes, nullptr); break;
        case API_CompWallID:         err = Attribute::GetCompositesWithFolders (composites, nullptr); break;
        case API_MaterialID:         err = Attribute::GetMaterialsWithFolders (materials, nullptr); break;
        case API_BuildingMaterialID: err = Attribute::GetBuildingMaterialsWithFolders (buildingMaterials, nullptr); break;
        case API_ProfileID:          err = Attribute::GetProfilesWithFolders (profiles, nullptr); break;
        default:                     return APIERR_BADID;
    }
    if (err == NoError)
        loaded.Add (type);
    return err;
}

template <typename Data>
void AttributesCollector::GenerateIconsIfNeccessarry (API_AttrTypeID type, Data& data)
{
    // Get below relies on the key being in the table. A kind loaded for an earlier page that this
    // one did not ask for keeps its icons untouched.
    if (!Passes (type) || !IsLoaded (type) || !iconsTable.ContainsKey (type))
        return;
    const Attribute::IconRequests& requests = iconsTable.Get (type);
    if (data.iconProps == requests)
        return;
    for (auto& record : data.attributes) {
        record.ClearIcons ();
        record.GenerateIcons (requests);
    }
    // Remembers one set of requests per kind, so a page asking for the same as the page before
    // costs no drawing.
    data.iconProps = requests;
}

void AttributesCollector::GenerateIcons ()
{
    GenerateIconsIfNeccessarry (API_FilltypeID, filltypes);
    GenerateIconsIfNeccessarry (API_LinetypeID, linetypes);
    GenerateIconsIfNeccessarry (API_CompWallID, composites);
    GenerateIconsIfNeccessarry (API_MaterialID, materials);
    GenerateIconsIfNeccessarry (API_BuildingMaterialID, buildingMaterials);
    GenerateIconsIfNeccessarry (API_ProfileID, profiles);
}

std::string AttributesCollector::ToString () const
{
    rapidjson::StringBuffer buffer (nullptr, json::BufferCapacity);
    json::CompactWriter writer (buffer);
    writer.StartObject ();
    if (Written (API_PenTableID)) {
        writer.Key ("pens");
        writer.StartArray ();
        for (const Attribute::Pen& pen : pens)
            pen.Serialize (writer);
        writer.EndArray ();
    }
    // Generic because each kind's data has its own class. The calls below fix the order of the
    // keys, whatever the order of the table.
    auto kind = [this, &writer] (API_AttrTypeID type, const char* key, const auto& data) {
        if (!Written (type))
            return;
        writer.Key (key);
        data.Serialize (writer);
    };
    kind (API_LayerID, "layers", layers);
    kind (API_FilltypeID, "fills", filltypes);
    kind (API_LinetypeID, "lines", linetypes);
    kind (API_MaterialID, "materials", materials);
    kind (API_CompWallID, "composites", composites);
    kind (API_BuildingMaterialID, "buildingMaterials", buildingMaterials);
    kind (API_ProfileID, "profiles", profiles);
    writer.EndObject ();
    return std::string (buffer.GetString (), buffer.GetSize ());
}

} // namespace vemrox
