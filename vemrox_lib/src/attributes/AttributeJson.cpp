// The records' JSON objects. Both writers get the same calls; only white space differs.
#include "attributes/AttributeJson.hpp"

#include <cstring>

#include "RapidJsonUtils.hpp"
#include "attributes/AttributeCatalogue.hpp"
#include "attributes/AttributeJsonValues.hpp"
#include "generic/GenericHelpers.hpp"

namespace vemrox {
namespace Attribute {

namespace {

// Writes a key and then the colour as its value through RapidJsonUtils::ToJson. The caller must
// have an object open, since a key is only valid there.
template <typename Writer>
void Rgb (Writer& writer, const char* key, const API_RGBColor& colour)
{
    writer.Key (key);
    RapidJsonUtils::ToJson (writer, colour);
}

// The key is written even when there are no icons, so a reader then finds "icons":{} and not a
// missing member. Records pass *this, which binds to their AttributeIconHead part.
template <typename Writer>
void Icons (Writer& writer, const AttributeIconHead& icons)
{
    writer.Key ("icons");
    icons.Serialize (writer);
}

// An empty image leaves out the whole member. The test has to come before Key, because a key
// already written could not be taken back and would stand without a value.
template <typename Writer>
void Image (Writer& writer, const char* key, const AttributeIconSize& size)
{
    if (size.ImageIsEmpty ())
        return;
    writer.Key (key);
    size.Serialize (writer);
}

} // namespace

// ---------------------------------------------------------------- icons

const char* SizeName (AttributeSize size)
{
    // A value outside the three cases falls through to "unknown", so the caller still gets a
    // usable key and never a null pointer.
    switch (size) {
        case SizeSmall:  return "small";
        case SizeNormal: return "normal";
        case SizeLarge:  return "large";
    }
    return "unknown";
}

// Writes one bare string and no object, so the key must come first, as Image does. Both ways
// through the function make exactly one String call, which keeps key and value paired.
template <typename Writer>
void AttributeIconSize::Serialize (Writer& writer) const
{
    // A data URL is ASCII, its units its bytes: narrowed directly, since answers carry up
    // to 32 MB of images. Anything else goes through the default code.
    const std::u16string& units = image.Units ();
    // One byte per UTF-16 unit is enough as long as the units are ASCII, so the buffer gets its
    // final size at once and does not grow in the loop.
    std::string bytes (units.size (), '\0');
    for (size_t i = 0; i < units.size (); ++i) {
        // The first unit above 0x7F, for example 0xE9, drops the bytes gathered so far and
        // converts the whole text instead. Nothing has reached the writer by then, so no partial
        // value is left behind.
        if (units[i] > 0x7F) {
            writer.String (std::string (image.ToCStr (CC_Default).Get ()));
            return;
        }
        // The unit is at most 0x7F here, so the cast loses nothing, even where char is signed.
        bytes[i] = static_cast<char> (units[i]);
    }
    writer.String (bytes);
}

// Writes a key as well as its object, so it must run inside an object that is already open. With
// only a button image a small icon gives "small":{"button":"data:..."}; with no images it gives
// "small":{}.
template <typename Writer>
void AttributeIconProp::Serialize (Writer& writer) const
{
    writer.Key (SizeName (size));
    writer.StartObject ();
    Image (writer, "button", button);
    Image (writer, "list", list);
    Image (writer, "tooltip", tooltip);
    writer.EndObject ();
}

// Supplies the enclosing object that the entries need, as they write their own keys. The entries
// keep the order of icons, and two of the same size would give the same key twice. An empty list
// gives {}.
template <typename Writer>
void AttributeIconHead::Serialize (Writer& writer) const
{
    writer.StartObject ();
    for (const AttributeIconProp& prop : icons)
        prop.Serialize (writer);
    writer.EndObject ();
}

// ---------------------------------------------------------------- heads

template <typename Writer>
void AttributeItemHead::Serialize (Writer& writer) const
{
    // Only members are written, without StartObject or EndObject. The derived record opens the
    // object, calls this and adds its own members to the same level.
    writer.Key ("index");
    writer.Int (GetAttributeIndex (index));
    writer.Key ("name");
    writer.String (name.ToUTF8 ());
}

// Like its base, this leaves the braces to the record. The qualified call puts index and name
// first, and the members below follow in the same object.
template <typename Writer>
void AttributeHead::Serialize (Writer& writer) const
{
    AttributeItemHead::Serialize (writer);
    writer.Key ("typeID");
    writer.Int (ToAttributeType (typeID));
    writer.Key ("flags");
    writer.Int (flags);
    writer.Key ("guid");
    writer.String (GuidText (guid));
    writer.Key ("modiTime");
    writer.Uint64 (modiTime);
}

// ---------------------------------------------------------------- records

template <typename Writer>
void Pen::Serialize (Writer& writer) const
{
    // A pen does not go through AttributeHead: it writes its own index and modiTime, and has no
    // name, typeID, flags or guid in the JSON.
    writer.StartObject ();
    writer.Key ("index");
    writer.Int (index);
    writer.Key ("modiTime");
    writer.Uint64 (modiTime);
    Rgb (writer, "rgb", rgb);
    writer.Key ("width");
    writer.Double (width);
    // Bytes as the host gave them; the writer mends what is not UTF-8.
    writer.Key ("description");
    // The length ends at the first zero byte or at PenDescriptionSize, whichever comes first, so a
    // description that fills its buffer without a terminator is not read past that count.
    writer.String (description, static_cast<rapidjson::SizeType> (strnlen (description, PenDescriptionSize)));
    writer.EndObject ();
}

template <typename Writer>
void Layer::Serialize (Writer& writer) const
{
    writer.StartObject ();
    AttributeHead::Serialize (writer);
    writer.Key ("visible");
    writer.Bool (visible);
    writer.Key ("locked");
    writer.Bool (locked);
    writer.Key ("forceWired");
    writer.Bool (forceWired);
    writer.Key ("conClassId");
    writer.Int (conClassId);
    writer.EndObject ();
}

template <typename Writer>
void Linetype::Serialize (Writer& writer) const
{
    writer.StartObject ();
    AttributeHead::Serialize (writer);
    writer.Key ("type");
    writer.Int (type);
    writer.Key ("scaleDependent");
    writer.Bool (scaleDependent);
    // Has to stay before EndObject, so that the icons become a member of this record.
    Icons (writer, *this);
    writer.EndObject ();
}

template <typename Writer>
void Filltype::Serialize (Writer& writer) const
{
    writer.StartObject ();
    AttributeHead::Serialize (writer);
    writer.Key ("subType");
    // Taken from the drawer, while the other members here come from the record itself.
    writer.Int (drawer.subType);
    writer.Key ("scaleDependent");
    writer.Bool (scaleDependent);
    writer.Key ("forDrafting");
    writer.Bool (forDrafting);
    writer.Key ("forCover");
    writer.Bool (forCover);
    writer.Key ("forCut");
    writer.Bool (forCut);
    Icons (writer, *this);
    writer.EndObject ();
}

// The short form of a fill: index, name and icons, without the type, flags, guid and time that
// AttributeHead would add.
template <typename Writer>
void FillItem::Serialize (Writer& writer) const
{
    writer.StartObject ();
    AttributeItemHead::Serialize (writer);
    Icons (writer, *this);
    writer.EndObject ();
}

// Gives the same members as FillItem and writes no colours, so the two cannot be told apart by
// their JSON.
template <typename Writer>
void FillItemWithColor::Serialize (Writer& writer) const
{
    writer.StartObject ();
    AttributeItemHead::Serialize (writer);
    Icons (writer, *this);
    writer.EndObject ();
}

template <typename Writer>
void Composite::Serialize (Writer& writer) const
{
    writer.StartObject ();
    AttributeHead::Serialize (writer);
    writer.Key ("forWall");
    writer.Bool (forWall);
    writer.Key ("forSlab");
    writer.Bool (forSlab);
    writer.Key ("forRoof");
    writer.Bool (forRoof);
    writer.Key ("forShell");
    writer.Bool (forShell);
    writer.Key ("nComps");
    writer.Int (nComps);
    writer.Key ("totalThick");
    // WriteR5 supplies the value for the key just written, in place of writer.Double. The two
    // calls must stay together.
    WriteR5 (writer, totalThick);
    writer.Key ("coreThick");
    WriteR5 (writer, coreThick);
    Icons (writer, *this);
    writer.EndObject ();
}

template <typename Writer>
void MaterialItem::Serialize (Writer& writer) const
{
    writer.StartObject ();
    AttributeItemHead::Serialize (writer);
    Rgb (writer, "surfaceRGB", surfaceRGB);
    writer.EndObject ();
}

// Opens its own object and has no head, so it can stand as the value of a key. It is written in
// full whatever status and missingPict say.
template <typename Writer>
void Texture::Serialize (Writer& writer) const
{
    writer.StartObject ();
    writer.Key ("status");
    writer.Int (status);
    writer.Key ("missingPict");
    writer.Bool (missingPict);
    writer.Key ("xSize");
    writer.Double (xSize);
    writer.Key ("ySize");
    writer.Double (ySize);
    writer.Key ("rotAng");
    writer.Double (rotAng);
    writer.Key ("texName");
    writer.String (texName.ToUTF8 ());
    writer.EndObject ();
}

template <typename Writer>
void Material::Serialize (Writer& writer) const
{
    writer.StartObject ();
    AttributeHead::Serialize (writer);
    writer.Key ("mtype");
    writer.Int (mtype);
    writer.Key ("ambientPc");
    writer.Int (ambientPc);
    writer.Key ("diffusePc");
    writer.Int (diffusePc);
    writer.Key ("specularPc");
    writer.Int (specularPc);
    writer.Key ("transpPc");
    writer.Int (transpPc);
    writer.Key ("shine");
    writer.Int (shine);
    writer.Key ("transpAtt");
    writer.Int (transpAtt);
    writer.Key ("emissionAtt");
    writer.Int (emissionAtt);
    Rgb (writer, "surfaceRGB", surfaceRGB);
    Rgb (writer, "specularRGB", specularRGB);
    Rgb (writer, "emissionRGB", emissionRGB);
    writer.Key ("fill");
    // The nested call must write exactly one complete value, braces included, to pair with the key
    // above. A type that writes bare members, as AttributeHead does, would break the JSON here.
    fill.Serialize (writer);
    writer.Key ("fillCol");
    writer.Int (fillCol);
    writer.Key ("texture");
    texture.Serialize (writer);
    writer.EndObject ();
}

template <typename Writer>
void BuildingMaterial::Serialize (Writer& writer) const
{
    writer.StartObject ();
    AttributeHead::Serialize (writer);
    writer.Key ("id");
    writer.String (id.ToUTF8 ());
    writer.Key ("manufacturer");
    writer.String (manufacturer.ToUTF8 ());
    writer.Key ("description");
    writer.String (description.ToUTF8 ());
    writer.Key ("connPriority");
    writer.Int (connPriority);
    writer.Key ("connPriorityUi");
    writer.Int (connPriorityUi);
    writer.Key ("cutFill");
    // Nested as an object of its own, so its members do not clash with the index and name that the
    // head has already written at this level.
    cutFill.Serialize (writer);
    writer.Key ("cutFillPen");
    writer.Int (cutFillPen);
    writer.Key ("cutFillBackgroundPen");
    writer.Int (cutFillBackgroundPen);
    writer.Key ("cutMaterial");
    cutMaterial.Serialize (writer);
    writer.Key ("cutFillOrientation");
    writer.Int (cutFillOrientation);
    writer.Key ("thermalConductivity");
    WriteR5 (writer, thermalConductivity);
    writer.Key ("density");
    WriteR5 (writer, density);
    writer.Key ("heatCapacity");
    WriteR5 (writer, heatCapacity);
    writer.Key ("embodiedEnergy");
    WriteR5 (writer, embodiedEnergy);
    writer.Key ("embodiedCarbon");
    WriteR5 (writer, embodiedCarbon);
    writer.Key ("showUncutLines");
    writer.Bool (showUncutLines);
    writer.Key ("doNotParticipateInCollDet");
    writer.Bool (doNotParticipateInCollDet);
    writer.EndObject ();
}

// The template bodies are in this .cpp, where other translation units cannot instantiate them. A
// new record therefore needs its line in the list of instances below, or its callers will not
// link.
template <typename Writer>
void Profile::Serialize (Writer& writer) const
{
    writer.StartObject ();
    AttributeHead::Serialize (writer);
    writer.Key ("wallType");
    writer.Bool (wallType);
    writer.Key ("beamType");
    writer.Bool (beamType);
    writer.Key ("coluType");
    writer.Bool (coluType);
    writer.Key ("handrailType");
    writer.Bool (handrailType);
    writer.Key ("otherGDLObjectType");
    writer.Bool (otherGDLObjectType);
    writer.Key ("width");
    WriteR5 (writer, width);
    writer.Key ("height");
    WriteR5 (writer, height);
    writer.Key ("hasCore");
    writer.Bool (hasCore);
    Icons (writer, *this);
    writer.EndObject ();
}

// ---------------------------------------------------------------- instances

ARDENO_ATTRIBUTE_SERIALIZE (AttributeIconSize)
ARDENO_ATTRIBUTE_SERIALIZE (AttributeIconProp)
ARDENO_ATTRIBUTE_SERIALIZE (AttributeIconHead)
ARDENO_ATTRIBUTE_SERIALIZE (AttributeItemHead)
ARDENO_ATTRIBUTE_SERIALIZE (AttributeHead)
ARDENO_ATTRIBUTE_SERIALIZE (Pen)
ARDENO_ATTRIBUTE_SERIALIZE (Layer)
ARDENO_ATTRIBUTE_SERIALIZE (Linetype)
ARDENO_ATTRIBUTE_SERIALIZE (Filltype)
ARDENO_ATTRIBUTE_SERIALIZE (FillItem)
ARDENO_ATTRIBUTE_SERIALIZE (FillItemWithColor)
ARDENO_ATTRIBUTE_SERIALIZE (Composite)
ARDENO_ATTRIBUTE_SERIALIZE (MaterialItem)
ARDENO_ATTRIBUTE_SERIALIZE (Texture)
ARDENO_ATTRIBUTE_SERIALIZE (Material)
ARDENO_ATTRIBUTE_SERIALIZE (BuildingMaterial)
ARDENO_ATTRIBUTE_SERIALIZE (Profile)

} // namespace Attribute
} // namespace vemrox
