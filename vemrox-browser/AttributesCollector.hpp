// Whole attribute kinds for update-all pushes: each kind read once per push, its icons
// drawn again only when a page asks other sizes than they were last drawn for.
#pragma once

#include <string>

#include "ACAPinc.h"
#include "GSHashSet.hpp"
#include "PipeClient.hpp"
#include "attributes/AttributeRecords.hpp"

namespace vemrox {

class AttributesCollector {
public:
    // Every kind a page asked for.
    AttributesCollector ();
    // Only the kinds of the set that a page asked for.
    explicit AttributesCollector (const GS::HashSet<API_AttrTypeID>& types);

    // Takes the page's icon table, loads its kinds that pass the filter and draws their
    // icons at the page's sizes.
    void GenerateData (const PipeClient::IconsTable& iconsTable);
    // Loads one kind, once; APIERR_BADID for a type without a reader. A kind that cannot
    // be read is left out of the text.
    GSErrCode GenerateData (API_AttrTypeID type);
    void GenerateIcons ();
    // The compact JSON object of the loaded kinds the last icon table asked for; "{}" at
    // least.
    std::string ToString () const;

    bool IsLoaded (API_AttrTypeID type) const { return loaded.Contains (type); }

private:
    bool Passes (API_AttrTypeID type) const { return !filtered || types.Contains (type); }
    bool Written (API_AttrTypeID type) const { return Passes (type) && iconsTable.ContainsKey (type) && IsLoaded (type); }
    template <typename Data>
    void GenerateIconsIfNeccessarry (API_AttrTypeID type, Data& data);

    bool filtered;
    GS::HashSet<API_AttrTypeID> types;
    PipeClient::IconsTable iconsTable;
    GS::HashSet<API_AttrTypeID> loaded;
    GS::Array<Attribute::Pen> pens;
    Attribute::LayerData layers;
    Attribute::LinetypeData linetypes;
    Attribute::FilltypeData filltypes;
    Attribute::CompositeData composites;
    Attribute::MaterialData materials;
    Attribute::BuildingMaterialData buildingMaterials;
    Attribute::ProfileData profiles;
};

} // namespace vemrox
