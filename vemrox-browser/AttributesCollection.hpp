// The attributes of one push: each changed attribute read once, however many pages are
// told, and written per page for the kinds and icon sizes that page asked for.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "ACAPinc.h"
#include "GSHashSet.hpp"
#include "PipeClient.hpp"
#include "attributes/AttributeRecords.hpp"

namespace vemrox {

class AttributesCollection {
public:
    // With ids only (deletions) each attribute is kept as its type and GUID.
    explicit AttributesCollection (bool idsOnly);
    ~AttributesCollection ();
    AttributesCollection (const AttributesCollection&) = delete;
    AttributesCollection& operator= (const AttributesCollection&) = delete;

    // Adds every GUID in the set's order; the first failure's code (the rest are added).
    GSErrCode Add (const GS::HashSet<API_Guid>& guids);
    // Looks the attribute up and keeps its record. An attribute the host does not find is
    // kept by its GUID alone (type 0) with ids only, else reported and left out. A pen
    // table loads the pens, once.
    GSErrCode Add (const API_Guid& guid);

    // The compact JSON array for a page with that icon table: every kept record whose kind
    // the page asked for (and every one of type 0), then the pens when they were loaded.
    // Empty when nothing was written.
    std::string GetTypesResult (const PipeClient::IconsTable& iconsTable);

    bool HasType (API_AttrTypeID type) const { return types.Contains (type); }
    bool PenChanged () const { return HasType (API_PenTableID); }
    bool FillChanged () const { return HasType (API_FilltypeID); }
    bool MaterialChanged () const { return HasType (API_MaterialID); }
    bool BuildingMaterialChanged () const { return HasType (API_BuildingMaterialID); }

    // Which whole kinds show what changed, and so must be sent again.
    bool NeedMaterialGeneration () const;
    bool NeedBuildingMaterialGeneration () const;
    bool NeedCompositeGeneration () const;
    bool NeedProfileGeneration () const;
    // The kinds above as a set of types (5, 4, 12, 8).
    GS::HashSet<API_AttrTypeID> RegenerationTypes () const;

    size_t RecordCount () const { return records.size (); }

private:
    typedef std::variant<Attribute::AttributeHead, Attribute::Layer, Attribute::Linetype, Attribute::Filltype,
                         Attribute::Composite, Attribute::Material, Attribute::BuildingMaterial, Attribute::Profile>
        Record;

    GSErrCode Keep (const API_Attr_Head& head);
    // Draws the icons of every kept record of the type again, unless they were last drawn
    // for the same requests.
    void DrawIcons (API_AttrTypeID type, const Attribute::IconRequests& requests);

    bool idsOnly;
    std::vector<std::unique_ptr<Record>> records;
    GS::HashSet<API_AttrTypeID> types;
    bool pensLoaded = false;
    GS::Array<Attribute::Pen> pens;
    // Per type, the requests the kept records' icons were drawn for (none at first).
    std::map<API_AttrTypeID, Attribute::IconRequests> drawnFor;
};

} // namespace vemrox
