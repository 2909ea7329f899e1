/*
 * Answers page requests for attributes, fonts and units by reading them into data objects and
 * writing those out as JSON text. The kinds that can carry icons share one path: AnswerKind opens
 * an icon budget, ReadKind parses the icon requests, records them on the push channel and calls
 * the reader, and the data object turns itself into text. GetAttributes reaches the same ReadKind
 * through WriteKind, but gathers several kinds into one object under a single budget. Pens and
 * layers take no icon requests and have readers of their own.
 */
#include "BrowserHelpers.hpp"

#include <rapidjson/stringbuffer.h>

#include "PipeClient.hpp"
#include "attributes/AttributeCatalogue.hpp"
#include "attributes/AttributeJson.hpp"
#include "attributes/IconBudget.hpp"
#include "platform/FontUtils.hpp"
#include "units/WorkingUnits.hpp"
#include "utils/JsonWriters.hpp"
#include "utils/RapidJsonParsers.hpp"

namespace vemrox {

namespace {

using Attribute::IconRequests;

// Stands for a member the request does not have: it is no array of requests.
const rapidjson::Value& Missing ()
{
    // A default-constructed value is JSON null; being static, it stays valid behind the returned
    // reference after the call.
    static const rapidjson::Value none;
    return none;
}

const rapidjson::Value& Member (const rapidjson::Value& obj, const char* name)
{
    // FindMember may only be called on an object, so null, an array or a number ends here with the
    // same answer as an absent key.
    if (!obj.IsObject ())
        return Missing ();
    const auto it = obj.FindMember (name);
    return it != obj.MemberEnd () ? it->value : Missing ();
}

// The signature the catalogue readers share; a null request pointer asks for records without
// icons.
template <typename Data>
using KindReader = GSErrCode (*) (Data&, const IconRequests*);

// Reads a kind with its folders, drawing icons only for an array of requests; the page
// is remembered as watching the kind with the requests read (none for a non-array).
template <typename Data>
GSErrCode ReadKind (API_AttrTypeID type, KindReader<Data> read, const rapidjson::Value& iconSizes, Data& data,
                    PipeClient* pipeClient)
{
    IconRequests requests;
    const bool withIcons = Attribute::AttributeIconProp::DeserializeSizes (iconSizes, requests);
    // Recorded before the read and whatever its outcome, so the page is noted as watching a kind
    // even when reading it fails.
    if (pipeClient != nullptr)
        pipeClient->SetIconsTable (type, requests);
    return read (data, withIcons ? &requests : nullptr);
}

// Answers a single kind. The budget scope is opened here and not in ReadKind, because
// GetAttributes runs ReadKind once per kind under a scope of its own. On failure the answer is
// left as the caller passed it.
template <typename Data>
GSErrCode AnswerKind (API_AttrTypeID type, KindReader<Data> read, const rapidjson::Value& iconSizes, std::string& answer,
                      PipeClient* pipeClient)
{
    Attribute::IconBudgetScope budget;
    Data data;
    const GSErrCode err = ReadKind (type, read, iconSizes, data, pipeClient);
    if (err == NoError)
        answer = data.ToString ();
    return err;
}

GSErrCode ReadPens (GS::Array<Attribute::Pen>& pens, PipeClient* pipeClient)
{
    // No icon requests are passed for pens; the channel still notes that the page watches the pen
    // table.
    if (pipeClient != nullptr)
        pipeClient->SetIconsTable (API_PenTableID);
    return Attribute::GetPens (pens);
}

GSErrCode ReadLayers (Attribute::LayerData& data, PipeClient* pipeClient)
{
    if (pipeClient != nullptr)
        pipeClient->SetIconsTable (API_LayerID);
    return Attribute::GetLayersWithFolders (data);
}

// One member of the "get-attributes" object, written only when its kind could be read.
template <typename Data>
void WriteKind (json::IndentWriter& writer, const char* key, API_AttrTypeID type, KindReader<Data> read,
                const rapidjson::Value& iconSizes, PipeClient* pipeClient)
{
    // Reads into a local first and writes the key only after success, since a key written before a
    // failed read would leave a name without a value. The requests come from the member of
    // iconSizes with the same key: if that object holds only an array under "fills", fills are
    // read with icons and lines without.
    Data data;
    if (ReadKind (type, read, Member (iconSizes, key), data, pipeClient) != NoError)
        return;
    writer.Key (key);
    data.Serialize (writer);
}

bool Asked (const rapidjson::Value& attributes, const char* key)
{
    // It takes both a successful read and a true value; a failed read counts as not asked, so an
    // incomplete request only leaves kinds out.
    bool asked = false;
    return RapidJsonParsers::ReadBoolFromJsonObj (attributes, key, asked) && asked;
}

} // namespace

GSErrCode BrowserHelpers::GetPens (std::string& answer, PipeClient* pipeClient)
{
    GS::Array<Attribute::Pen> pens;
    const GSErrCode err = ReadPens (pens, pipeClient);
    if (err == NoError)
        answer = Attribute::ToString (pens);
    return err;
}

GSErrCode BrowserHelpers::GetLayers (std::string& answer, PipeClient* pipeClient)
{
    Attribute::LayerData data;
    const GSErrCode err = ReadLayers (data, pipeClient);
    if (err == NoError)
        answer = data.ToString ();
    return err;
}

GSErrCode BrowserHelpers::GetLines (const rapidjson::Value& iconSizes, std::string& answer, PipeClient* pipeClient)
{
    // The type id names the kind on the push channel, while the reader decides what is read. The
    // two must stand for the same kind, which the compiler does not check; this holds for the
    // calls below as well.
    return AnswerKind<Attribute::LinetypeData> (API_LinetypeID, &Attribute::GetLinetypesWithFolders, iconSizes, answer,
                                                pipeClient);
}

GSErrCode BrowserHelpers::GetFills (const rapidjson::Value& iconSizes, std::string& answer, PipeClient* pipeClient)
{
    return AnswerKind<Attribute::FilltypeData> (API_FilltypeID, &Attribute::GetFilltypesWithFolders, iconSizes, answer,
                                                pipeClient);
}

GSErrCode BrowserHelpers::GetComposites (const rapidjson::Value& iconSizes, std::string& answer, PipeClient* pipeClient)
{
    return AnswerKind<Attribute::CompositeData> (API_CompWallID, &Attribute::GetCompositesWithFolders, iconSizes, answer,
                                                 pipeClient);
}

GSErrCode BrowserHelpers::GetMaterials (const rapidjson::Value& iconSizes, std::string& answer, PipeClient* pipeClient)
{
    return AnswerKind<Attribute::MaterialData> (API_MaterialID, &Attribute::GetMaterialsWithFolders, iconSizes, answer,
                                                pipeClient);
}

GSErrCode BrowserHelpers::GetBuildingMaterials (const rapidjson::Value& iconSizes, std::string& answer,
                                                PipeClient* pipeClient)
{
    return AnswerKind<Attribute::BuildingMaterialData> (API_BuildingMaterialID,
                                                        &Attribute::GetBuildingMaterialsWithFolders, iconSizes, answer,
                                                        pipeClient);
}

GSErrCode BrowserHelpers::GetProfiles (const rapidjson::Value& iconSizes, std::string& answer, PipeClient* pipeClient)
{
    return AnswerKind<Attribute::ProfileData> (API_ProfileID, &Attribute::GetProfilesWithFolders, iconSizes, answer,
                                               pipeClient);
}

GSErrCode BrowserHelpers::GetAttributes (const rapidjson::Value& attributes, const rapidjson::Value& iconSizes,
                                         std::string& answer, PipeClient* pipeClient)
{
    // One budget for every kind of the answer.
    Attribute::IconBudgetScope budget;
    // The null allocator makes the buffer create its own, and the capacity is a starting size, not
    // a limit: the buffer grows as needed.
    rapidjson::StringBuffer buffer (nullptr, json::BufferCapacity);
    json::IndentWriter writer (buffer);
    writer.StartObject ();
    // Members follow the order of these tests, not that of the request: asking for "fills" and
    // then "pens" still gives pens first. A kind not asked for is neither read nor recorded on the
    // channel.
    if (Asked (attributes, "pens")) {
        GS::Array<Attribute::Pen> pens;
        if (ReadPens (pens, pipeClient) == NoError) {
            writer.Key ("pens");
            Attribute::ToJson (writer, pens);
        }
    }
    if (Asked (attributes, "layers")) {
        Attribute::LayerData data;
        if (ReadLayers (data, pipeClient) == NoError) {
            writer.Key ("layers");
            data.Serialize (writer);
        }
    }
    // Unlike in GetFills, iconSizes is here an object keyed by kind, from which WriteKind picks
    // the member it needs.
    if (Asked (attributes, "fills"))
        WriteKind<Attribute::FilltypeData> (writer, "fills", API_FilltypeID, &Attribute::GetFilltypesWithFolders,
                                            iconSizes, pipeClient);
    if (Asked (attributes, "lines"))
        WriteKind<Attribute::LinetypeData> (writer, "lines", API_LinetypeID, &Attribute::GetLinetypesWithFolders,
                                            iconSizes, pipeClient);
    if (Asked (attributes, "materials"))
        WriteKind<Attribute::MaterialData> (writer, "materials", API_MaterialID, &Attribute::GetMaterialsWithFolders,
                                            iconSizes, pipeClient);
    if (Asked (attributes, "composites"))
        WriteKind<Attribute::CompositeData> (writer, "composites", API_CompWallID, &Attribute::GetCompositesWithFolders,
                                             iconSizes, pipeClient);
    if (Asked (attributes, "buildingMaterials"))
        WriteKind<Attribute::BuildingMaterialData> (writer, "buildingMaterials", API_BuildingMaterialID,
                                                    &Attribute::GetBuildingMaterialsWithFolders, iconSizes, pipeClient);
    if (Asked (attributes, "profiles"))
        WriteKind<Attribute::ProfileData> (writer, "profiles", API_ProfileID, &Attribute::GetProfilesWithFolders,
                                           iconSizes, pipeClient);
    // With nothing asked for or nothing readable this closes an empty object, which still counts
    // as success.
    writer.EndObject ();
    answer = buffer.GetString ();
    return NoError;
}

GSErrCode BrowserHelpers::GetSystemFonts (std::string& answer)
{
    rapidjson::StringBuffer buffer (nullptr, json::BufferCapacity);
    json::IndentWriter writer (buffer);
    writer.StartArray ();
    // Names are converted to UTF-8, the encoding the string buffer holds. With no families the
    // answer is an empty array, not an error.
    for (const GS::UniString& family : FontUtils::GetSystemFonts ())
        writer.String (family.ToUTF8 ());
    writer.EndArray ();
    answer = buffer.GetString ();
    return NoError;
}

GSErrCode BrowserHelpers::GetUnits (std::string& answer)
{
    WorkingUnits units;
    const GSErrCode err = GetWorkingUnits (units);
    if (err == NoError)
        answer = ToString (units);
    return err;
}

} // namespace vemrox
