/*
 * Reads changed attributes from the host once and turns them into JSON text for each page that has
 * to hear of them. Add looks a GUID up and keeps its head alone, loads the shared pens, or passes
 * it to Keep, which reads the full attribute into a variant record. GetTypesResult then filters
 * the records by a page's icon table and has DrawIcons redraw them where that page's icon requests
 * differ from the last ones. Adding has to be finished first, as both the text and the
 * regeneration answers reflect only what has been kept so far.
 */
#include "AttributesCollection.hpp"

#include <cstring>
#include <type_traits>

#include "PushReports.hpp"
#include "ResourceIds.hpp"
#include "attributes/AttributeCatalogue.hpp"
#include "attributes/AttributeJsonValues.hpp"
#include "attributes/AttributeReads.hpp"
#include "generic/ACUtils.hpp"
#include "utils/JsonWriters.hpp"

namespace vemrox {

namespace {

using namespace Attribute;

// A line type's definition, released on every path.
struct LinetypeDefinition {
    // The handles in here are released with this object, so a record built from it must take what
    // it needs within the same scope.
    API_AttributeDef def;
    GSErrCode        err;

    explicit LinetypeDefinition (const API_Attr_Head& head)
    {
        // Zeroed before the call because the destructor passes def to the release routine even
        // when the read failed; unset handle fields would then be garbage pointers.
        std::memset (static_cast<void*> (&def), 0, sizeof (def));
        err = ACAPI_Attribute_GetDef (head.typeID, head.index, &def);
    }
    ~LinetypeDefinition () { ACAPI_DisposeAttrDefsHdls (&def); }
    // A copy would hold the same handles, and they would be released twice.
    LinetypeDefinition (const LinetypeDefinition&) = delete;
    LinetypeDefinition& operator= (const LinetypeDefinition&) = delete;
};

// A composite's or profile's definition, released on every path.
struct ExtendedDefinition {
    API_AttributeDefExt def;
    GSErrCode           err;

    explicit ExtendedDefinition (const API_Attr_Head& head)
    {
        std::memset (static_cast<void*> (&def), 0, sizeof (def));
        err = ACAPI_Attribute_GetDefExt (head.typeID, head.index, &def);
    }
    // The definition was read by the Ext call, so it has to be released by the Ext counterpart as
    // well.
    ~ExtendedDefinition () { ACAPI_DisposeAttrDefsHdlsExt (&def); }
    ExtendedDefinition (const ExtendedDefinition&) = delete;
    ExtendedDefinition& operator= (const ExtendedDefinition&) = delete;
};

// Puts the error's name in place of every %s of the message text; a text without %s is written as
// it stands.
void ReportReadError (GSErrCode err)
{
    GS::UniString text = PushReports::Text (PushReadErrorItem);
    text.ReplaceAll ("%s", ErrToString (err));
    PushReports::Write (text);
}

// Records of these kinds carry icons.
bool HasIcons (API_AttrTypeID type)
{
    // GetTypesResult asks this before it looks up icon requests. Layers and type 0 must answer
    // false: neither has icons to draw, and type 0 need not have an entry in the page's table.
    switch (type) {
        case API_LinetypeID:
        case API_FilltypeID:
        case API_CompWallID:
        case API_MaterialID:
        case API_ProfileID:
        case API_BuildingMaterialID:
            return true;
        default:
            return false;
    }
}

} // namespace

AttributesCollection::AttributesCollection (bool idsOnly) : idsOnly (idsOnly)
{
}

AttributesCollection::~AttributesCollection () = default;

GSErrCode AttributesCollection::Add (const GS::HashSet<API_Guid>& guids)
{
    GSErrCode first = NoError;
    for (const API_Guid& guid : guids) {
        const GSErrCode err = Add (guid);
        // Later failures do not replace an earlier one: results NoError, A, B give A.
        if (first == NoError)
            first = err;
    }
    return first;
}

GSErrCode AttributesCollection::Add (const API_Guid& guid)
{
    API_Attr_Head head;
    // Only the GUID is meant to identify the attribute, so the other search fields are cleared
    // first.
    std::memset (static_cast<void*> (&head), 0, sizeof (head));
    head.guid = guid;
    GSErrCode err = ACAPI_Attribute_Search (&head);
    // A search that succeeds without giving a real type counts as not found, which keeps type 0
    // for unfound attributes alone.
    if (err == NoError && head.typeID < 1)
        err = APIERR_BADID;
    if (err != NoError) {
        if (idsOnly) {
            // The GUID is kept, yet the error is still returned below, so a failure code does not
            // mean that the text will lack this attribute.
            records.push_back (std::make_unique<Record> (std::in_place_type<AttributeHead>, guid));
            types.Add (API_ZombieAttrID);
        } else {
            ReportReadError (err);
        }
        return err;
    }
    // Tested before the ids-only case, so a pen table loads the pens in that mode too and leaves
    // no record of its own.
    if (head.typeID == API_PenTableID) {
        if (pensLoaded)
            return NoError;
        // Set before the read, so a further pen table returns NoError without reading again, even
        // when the first read failed.
        pensLoaded = true;
        types.Add (API_PenTableID);
        return GetPens (pens);
    }
    if (idsOnly) {
        records.push_back (std::make_unique<Record> (std::in_place_type<AttributeHead>, head));
        types.Add (head.typeID);
        return NoError;
    }
    return Keep (head);
}

GSErrCode AttributesCollection::Keep (const API_Attr_Head& head)
{
    API_Attribute attribute;
    std::memset (static_cast<void*> (&attribute), 0, sizeof (attribute));
    attribute.header.typeID = head.typeID;
    attribute.header.index = head.index;
    const GSErrCode err = GetAttribute (&attribute);
    // Done before the error check so that a failed read goes through the release too.
    ReleaseMaterialRecord (attribute);    // the records keep nothing the host allocated
    if (err != NoError) {
        ReportReadError (err);
        return err;
    }
    std::unique_ptr<Record> record;
    switch (head.typeID) {
        case API_LayerID:
            record = std::make_unique<Record> (std::in_place_type<Layer>, attribute.layer);
            break;
        case API_LinetypeID: {
            // Lives until the end of this case, after the record has been built from it. If the
            // definition cannot be read, the line type is still kept, only without it.
            const LinetypeDefinition definition (attribute.header);
            record = definition.err == NoError
                ? std::make_unique<Record> (std::in_place_type<Linetype>, attribute.linetype, definition.def, nullptr)
                : std::make_unique<Record> (std::in_place_type<Linetype>, attribute.linetype);
            break;
        }
        case API_FilltypeID:
            record = std::make_unique<Record> (std::in_place_type<Filltype>, attribute.filltype, nullptr);
            break;
        case API_CompWallID: {
            const ExtendedDefinition definition (attribute.header);
            record = definition.err == NoError
                ? std::make_unique<Record> (std::in_place_type<Composite>, attribute.compWall, definition.def, nullptr)
                : std::make_unique<Record> (std::in_place_type<Composite>, attribute.compWall);
            break;
        }
        case API_ProfileID: {
            const ExtendedDefinition definition (attribute.header);
            record = definition.err == NoError
                ? std::make_unique<Record> (std::in_place_type<Profile>, attribute.profile, definition.def, nullptr)
                : std::make_unique<Record> (std::in_place_type<Profile>, attribute.profile);
            break;
        }
        case API_MaterialID:
            record = std::make_unique<Record> (std::in_place_type<Material>, attribute.material, nullptr);
            break;
        case API_BuildingMaterialID:
            record = std::make_unique<Record> (std::in_place_type<BuildingMaterial>, attribute.buildingMaterial, nullptr);
            break;
        default:
            // A kind with no record type here is passed over without a report, and its type is not
            // noted, so HasType stays false for it.
            return NoError;
    }
    records.push_back (std::move (record));
    // Noted only once the record is stored: an attribute whose read failed does not by itself
    // cause other kinds to be sent again.
    types.Add (head.typeID);
    return NoError;
}

void AttributesCollection::DrawIcons (API_AttrTypeID type, const IconRequests& requests)
{
    // The first use of a type creates an empty entry, so empty requests match it and nothing is
    // drawn. The reference stays valid because a map does not move its entries.
    IconRequests& drawn = drawnFor[type];
    if (drawn == requests)
        return;
    for (const std::unique_ptr<Record>& record : records)
        std::visit (
            [type, &requests] (auto& r) {
                using R = std::decay_t<decltype (r)>;
                // Decided at compile time, so the icon calls are not compiled for heads and
                // layers.
                if constexpr (!std::is_same_v<R, AttributeHead> && !std::is_same_v<R, Layer>) {
                    if (r.typeID == type) {
                        r.ClearIcons ();
                        r.GenerateIcons (requests);
                    }
                }
            },
            *record);
    // Only the last requests are remembered: pages asking for A, A, B, A in turn cause three
    // drawings, with the second page reusing the first one's icons.
    drawn = requests;
}

std::string AttributesCollection::GetTypesResult (const PipeClient::IconsTable& iconsTable)
{
    rapidjson::StringBuffer buffer (nullptr, json::BufferCapacity);
    json::CompactWriter writer (buffer);
    bool wrote = false;
    writer.StartArray ();
    for (const std::unique_ptr<Record>& record : records) {
        const API_AttrTypeID type = std::visit ([] (const auto& r) { return r.typeID; }, *record);
        // Type 0 passes whatever the page asked for, since the kind of an unfound attribute is not
        // known.
        if (type != API_ZombieAttrID && !iconsTable.ContainsKey (type))
            continue;
        if (idsOnly) {
            writer.StartObject ();
            writer.Key ("typeID");
            writer.Int (ToAttributeType (type));
            writer.Key ("guid");
            // With ids only, Add stores nothing but heads, so this access cannot meet another
            // record type.
            writer.String (GuidText (std::get<AttributeHead> (*record).guid));
            writer.EndObject ();
            wrote = true;
            continue;
        }
        // The first record of a type draws the icons of all records of that type; for the
        // following ones DrawIcons finds equal requests and returns.
        if (HasIcons (type))
            DrawIcons (type, iconsTable.Get (type));
        std::visit (
            [&writer, &wrote] (const auto& r) {
                using R = std::decay_t<decltype (r)>;
                if constexpr (!std::is_same_v<R, AttributeHead>) {
                    r.Serialize (writer);
                    wrote = true;
                }
            },
            *record);
    }
    // The pens are written without consulting the icon table, as one object with the type and the
    // whole pen array.
    if (pensLoaded) {
        writer.StartObject ();
        writer.Key ("typeID");
        writer.Int (ToAttributeType (API_PenTableID));
        writer.Key ("pens");
        writer.StartArray ();
        for (const Pen& pen : pens)
            pen.Serialize (writer);
        writer.EndArray ();
        writer.EndObject ();
        wrote = true;
    }
    writer.EndArray ();
    // Without the flag an empty result would read "[]", which a caller could not tell by a simple
    // test for empty text.
    return wrote ? std::string (buffer.GetString (), buffer.GetSize ()) : std::string ();
}

bool AttributesCollection::NeedMaterialGeneration () const
{
    return HasType (API_FilltypeID);
}

bool AttributesCollection::NeedBuildingMaterialGeneration () const
{
    return HasType (API_PenTableID) || HasType (API_MaterialID) || HasType (API_FilltypeID);
}

// Composite skins and profile hatches take their fills and colours from their building
// materials, so a change of those shows in them too.
bool AttributesCollection::NeedCompositeGeneration () const
{
    return NeedBuildingMaterialGeneration () || HasType (API_BuildingMaterialID);
}

bool AttributesCollection::NeedProfileGeneration () const
{
    return NeedBuildingMaterialGeneration () || HasType (API_BuildingMaterialID);
}

GS::HashSet<API_AttrTypeID> AttributesCollection::RegenerationTypes () const
{
    // A changed fill gives all four kinds. A changed pen table or material gives building
    // materials, composites and profiles; a changed building material gives composites and
    // profiles only; a layer gives none.
    GS::HashSet<API_AttrTypeID> regenerate;
    if (NeedMaterialGeneration ())
        regenerate.Add (API_MaterialID);
    if (NeedCompositeGeneration ())
        regenerate.Add (API_CompWallID);
    if (NeedBuildingMaterialGeneration ())
        regenerate.Add (API_BuildingMaterialID);
    if (NeedProfileGeneration ())
        regenerate.Add (API_ProfileID);
    return regenerate;
}

} // namespace vemrox
