// The JSON of whole catalogues: folder trees, one kind's records with its folders, and
// the pen list.
#include <string>

#include "attributes/AttributeCatalogue.hpp"
#include "attributes/AttributeJson.hpp"
#include "attributes/AttributeJsonValues.hpp"

namespace vemrox {
namespace Attribute {

namespace {

// The GUIDs go out under key in the order of the list. An empty list still writes the key, with []
// as its value, so the member is there for an empty folder too.
template <typename Writer>
void GuidArray (Writer& writer, const char* key, const GS::Array<API_Guid>& guids)
{
    writer.Key (key);
    writer.StartArray ();
    for (const API_Guid& guid : guids)
        writer.String (GuidText (guid));
    writer.EndArray ();
}

// Record needs a const Serialize that accepts this writer. The caller must have brought the writer
// to a place where a value may stand: the top level, inside an array, or right after a Key.
template <typename Writer, typename Record>
void WriteArray (Writer& writer, const GS::Array<Record>& records)
{
    writer.StartArray ();
    for (const Record& record : records)
        record.Serialize (writer);
    writer.EndArray ();
}

// The array is flat. The tree can be rebuilt from each record's path and the GUIDs of its
// subfolders.
template <typename Writer>
void ToJson (Writer& writer, const FolderList& folders)
{
    WriteArray (writer, folders);
}

// The indented text of what serialize writes.
template <typename Serialize>
std::string IndentedText (Serialize serialize)
{
    // With nullptr the buffer makes its own allocator. BufferCapacity is only the starting size,
    // and a longer text makes the buffer grow. The writer keeps a reference to the buffer, so the
    // buffer has to be declared first.
    rapidjson::StringBuffer buffer (nullptr, json::BufferCapacity);
    json::IndentWriter writer (buffer);
    serialize (writer);
    return std::string (buffer.GetString (), buffer.GetSize ());
}

} // namespace

// ---------------------------------------------------------------- folders

template <typename Writer>
void AttributeFolderContent::Serialize (Writer& writer) const
{
    writer.StartObject ();
    GuidArray (writer, "subFolders", subFolders);
    GuidArray (writer, "attributeIds", attributeIds);
    writer.EndObject ();
}

template <typename Writer>
void AttributeFolderWithContent::Serialize (Writer& writer) const
{
    writer.StartObject ();
    writer.Key ("typeID");
    // A kind that the catalogue does not read comes out as 0 here, not as the host's number.
    writer.Int (ToAttributeType (folder.typeID));
    writer.Key ("path");
    // One string per name, so a name may contain any character without being mistaken for a
    // separator. The root, whose path is empty, gives [].
    writer.StartArray ();
    for (const GS::UniString& name : folder.path)
        writer.String (name.ToUTF8 ());
    writer.EndArray ();
    writer.Key ("guid");
    writer.String (GuidText (folder.guid));
    writer.Key ("content");
    content.Serialize (writer);
    writer.EndObject ();
}

// ---------------------------------------------------------------- catalogue of one kind

template <typename T>
template <typename Writer>
void AttributeData<T>::Serialize (Writer& writer) const
{
    writer.StartObject ();
    writer.Key ("attributes");
    WriteArray (writer, attributes);
    writer.Key ("folders");
    ToJson (writer, folders);
    writer.EndObject ();
}

template <typename T>
std::string AttributeData<T>::ToString () const
{
    return IndentedText ([this] (json::IndentWriter& writer) { Serialize (writer); });
}

// ---------------------------------------------------------------- pens

void ToJson (json::IndentWriter& writer, const GS::Array<Pen>& pens)
{
    WriteArray (writer, pens);
}

std::string ToString (const GS::Array<Pen>& pens)
{
    // Holding pens by reference is enough, because IndentedText calls the lambda before it
    // returns.
    return IndentedText ([&pens] (json::IndentWriter& writer) { ToJson (writer, pens); });
}

// ---------------------------------------------------------------- instances

ARDENO_ATTRIBUTE_SERIALIZE (AttributeFolderContent)
ARDENO_ATTRIBUTE_SERIALIZE (AttributeFolderWithContent)

template struct AttributeData<GS::Array<Layer>>;
// Instantiating the struct emits ToString but not Serialize, because C++ leaves member templates
// out of a class instantiation. That is why the kinds are listed a second time below, and a new
// kind needs a line in both lists.
template struct AttributeData<GS::Array<Linetype>>;
template struct AttributeData<GS::Array<Filltype>>;
template struct AttributeData<GS::Array<Composite>>;
template struct AttributeData<GS::Array<Material>>;
template struct AttributeData<GS::Array<BuildingMaterial>>;
template struct AttributeData<GS::Array<Profile>>;

ARDENO_ATTRIBUTE_SERIALIZE (LayerData)
ARDENO_ATTRIBUTE_SERIALIZE (LinetypeData)
ARDENO_ATTRIBUTE_SERIALIZE (FilltypeData)
ARDENO_ATTRIBUTE_SERIALIZE (CompositeData)
ARDENO_ATTRIBUTE_SERIALIZE (MaterialData)
ARDENO_ATTRIBUTE_SERIALIZE (BuildingMaterialData)
ARDENO_ATTRIBUTE_SERIALIZE (ProfileData)

} // namespace Attribute
} // namespace vemrox
