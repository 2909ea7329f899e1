/*
 * Builds the value records from host structures, mostly in constructors. Fields of a filled host
 * record are copied; references held as indices are resolved by further reads through
 * ReadAttribute and GetPen. A building material thus reads its cut fill, pens and surface, and a
 * composite's skin reads its building material and then that material's fill. Definition data is
 * stored before icons are drawn, because GenerateIcons tests what was stored. Null requests skip
 * the drawing and leave the icons empty.
 */
#include "attributes/AttributeRecords.hpp"

#include <algorithm>
#include <cstring>

#include "ProfileVectorImageOperations.hpp"
#include "attributes/AttributeCatalogue.hpp"
#include "attributes/AttributeReads.hpp"

namespace vemrox {
namespace Attribute {

namespace {

// Compared with the whole flag word, not tested bit by bit: a skin with 0x0022 equals neither
// value and becomes SkinOther.
constexpr Int16 CoreSkinFlags = 0x0002;
constexpr Int16 FinishSkinFlags = 0x0020;

// Entries of type T a host handle holds; a null handle holds none.
template <typename T>
Int32 EntriesIn (T** handle)
{
    // The division drops a partial entry, so 40 bytes of 16-byte entries count as 2. Callers cap
    // the record's own count with this before indexing the handle.
    if (handle == nullptr)
        return 0;
    return BMGetHandleSize (reinterpret_cast<GSConstHandle> (handle)) / static_cast<Int32> (sizeof (T));
}

// Reads one attribute by type and index; a surface material's texture location is released.
GSErrCode ReadAttribute (API_Attribute& attribute, API_AttrTypeID typeID, const API_AttributeIndex& index)
{
    const GSErrCode err = GetAttribute (attribute, typeID, index);
    // Done even when the read failed: GetAttribute cleared the record first, so a location the
    // host did not set is null and deleting it does nothing. Callers need no cleanup of their own.
    if (typeID == API_MaterialID)
        ReleaseMaterialRecord (attribute);
    return err;
}

// The length of a NUL-terminated text of at most max bytes, cut back to a UTF-8 boundary.
size_t Utf8Prefix (const char* text, size_t max)
{
    size_t n = 0;
    while (n < max && text[n] != '\0')
        ++n;
    // Reads text[max], so unless the text ends sooner the buffer must hold max + 1 bytes. A
    // terminator exactly there means nothing is cut.
    if (n < max || text[n] == '\0')
        return n;
    // A byte of the form 10xxxxxx continues a character, so cutting before it would split one.
    // With max 127 and a two-byte character at 126 and 127, n drops to 126, the lead byte stops
    // the loop, and bytes 0 to 125 are kept.
    while (n > 0 && (static_cast<unsigned char> (text[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

} // namespace

// ---------------------------------------------------------------- heads

GS::UniString NameFromHead (const API_Attr_Head& head)
{
    // The scan stops at API_AttrNameLen, so a name that fills the array without a terminator is
    // not read past that limit.
    size_t n = 0;
    while (n < static_cast<size_t> (API_AttrNameLen) && head.name[n] != '\0')
        ++n;
    GS::UniString name = GS::UniString::FromUTF8 (std::string (head.name, n));
    // Layer 1 is the host's own layer: it always shows the host's name.
    if (head.typeID == API_LayerID && head.index.ToInt32_Deprecated () == 1)
        name = GS::UniString ("ArchiCAD");
    // Tested last, so a Unicode name replaces both the byte name and the layer 1 name.
    if (head.uniStringNamePtr != nullptr)
        name = *head.uniStringNamePtr;
    return name;
}

AttributeItemHead::AttributeItemHead () : index (0)
{
}

AttributeItemHead::AttributeItemHead (const API_AttributeIndex& index) : index (index)
{
}

AttributeItemHead::AttributeItemHead (API_AttrTypeID typeID, const API_AttributeIndex& index) : index (index)
{
    API_Attribute attribute;
    // A failed read keeps the requested index and an empty name.
    if (ReadAttribute (attribute, typeID, index) == NoError)
        SetHead (attribute.header);
}

AttributeItemHead::AttributeItemHead (const API_Attr_Head& head) : index (head.index), name (NameFromHead (head))
{
}

void AttributeItemHead::SetHead (const API_Attr_Head& head)
{
    index = head.index;
    name = NameFromHead (head);
}

AttributeHead::AttributeHead (const API_Attr_Head& head)
    : AttributeItemHead (head),
      typeID (head.typeID),
      flags (static_cast<int16_t> (head.flags)),
      guid (head.guid),
      modiTime (head.modiTime)
{
}

// The base is default-built, so the index is 0, the name is empty and the type stays
// API_ZombieAttrID.
AttributeHead::AttributeHead (const API_Guid& guid) : guid (guid)
{
}

// ---------------------------------------------------------------- pens and layers

Pen::Pen (const API_Pen& pen)
{
    *this = pen;
}

Pen& Pen::operator= (const API_Pen& pen)
{
    index = pen.index;
    modiTime = pen.modiTime;
    rgb = pen.rgb;
    width = pen.width;
    // Zeroing all 128 bytes first supplies the terminator and removes the rest of a longer earlier
    // text; copying at most 127 keeps the last byte zero.
    std::memset (description, 0, sizeof (description));
    const size_t n = Utf8Prefix (pen.description, PenDescriptionSize - 1);
    std::memcpy (description, pen.description, n);
    return *this;
}

Layer::Layer (const API_LayerType& layer)
    : AttributeHead (layer.head),
      visible ((layer.head.flags & APILay_Hidden) == 0),
      locked ((layer.head.flags & APILay_Locked) != 0),
      forceWired ((layer.head.flags & APILay_ForceToWire) != 0),
      conClassId (layer.conClassId)
{
}

// ---------------------------------------------------------------- line types

Linetype::Linetype (const API_LinetypeType& linetype)
    : AttributeHead (linetype.head),
      type (linetype.type),
      scaleDependent ((linetype.head.flags & APILine_ScaleWithPlan) != 0),
      defineScale (linetype.defineScale),
      period (linetype.period),
      height (linetype.height),
      itemCount (linetype.nItems)
{
}

Linetype::Linetype (const API_LinetypeType& linetype, const API_AttributeDef& definition, const IconRequests* requests)
    : Linetype (linetype)
{
    // GenerateIcons draws nothing while this is false, so it must be set before the call at the
    // end.
    hasDefinition = true;
    // Only the list that matches the type is copied; a solid line keeps both empty yet still
    // counts as defined. With itemCount 6 and a handle of 4 entries, 4 are copied.
    if (type == APILine_DashedLine && itemCount > 0) {
        const Int32 n = std::min (itemCount, EntriesIn (definition.ltype_dashItems));
        for (Int32 i = 0; i < n; ++i)
            dashItems.Push ((*definition.ltype_dashItems)[i]);
    } else if (type == APILine_SymbolLine && itemCount > 0) {
        const Int32 n = std::min (itemCount, EntriesIn (definition.ltype_lineItems));
        for (Int32 i = 0; i < n; ++i)
            lineItems.Push ((*definition.ltype_lineItems)[i]);
    }
    if (requests != nullptr)
        GenerateIcons (*requests);
}

// ---------------------------------------------------------------- fills

FillDrawerBase::FillDrawerBase () : index (0)
{
}

FillDrawerBase::FillDrawerBase (const API_FilltypeType& fill) : index (0)
{
    SetFill (fill);
}

// The index is stored before the read, so after a failure the drawer still names the fill while
// valid stays false.
FillDrawerBase::FillDrawerBase (const API_AttributeIndex& index) : index (index)
{
    SetFill (index);
}

GSErrCode FillDrawerBase::SetFill (const API_AttributeIndex& fillIndex)
{
    API_Attribute attribute;
    const GSErrCode err = ReadAttribute (attribute, API_FilltypeID, fillIndex);
    if (err != NoError)
        return err;
    return SetFill (attribute.filltype);
}

GSErrCode FillDrawerBase::SetFill (const API_FilltypeType& fill)
{
    // The index overload ends here on success, so this is the one place that sets valid, which the
    // fill icons depend on.
    index = fill.head.index;
    valid = true;
    subType = fill.subType;
    CopyPattern (fill.bitPat.patt);
    return NoError;
}

void FillDrawerBase::CopyPattern (const unsigned char source[8])
{
    // The size comes from the member array; source is a plain pointer despite its [8], and sizeof
    // on it would give the pointer's size.
    std::memcpy (pattern, source, sizeof (pattern));
}

Filltype::Filltype (const API_FilltypeType& fill, const IconRequests* requests)
    : AttributeHead (fill.head),
      drawer (fill),
      scaleDependent ((fill.head.flags & APIFill_ScaleWithPlan) != 0),
      forDrafting ((fill.head.flags & APIFill_ForWall) != 0),
      forCover ((fill.head.flags & APIFill_ForPoly) != 0),
      forCut ((fill.head.flags & APIFill_ForSectPoly) != 0)
{
    if (requests != nullptr)
        GenerateIcons (*requests);
}

FillItem::FillItem (const API_AttributeIndex& index, const IconRequests* requests) : AttributeItemHead (index)
{
    API_Attribute attribute;
    // On failure the item keeps only the index it was given: empty name, invalid drawer, no icons.
    if (ReadAttribute (attribute, API_FilltypeID, index) != NoError)
        return;
    SetHead (attribute.header);
    drawer.SetFill (attribute.filltype);
    if (requests != nullptr)
        GenerateIcons (*requests);
}

FillWithColor::FillWithColor (const API_AttributeIndex& index, int16_t foreground, int16_t background)
    : drawer (index)
{
    GetPen (foregroundPen, foreground);
    GetPen (backgroundPen, background);
}

GSErrCode FillWithColor::SetColors (int16_t foreground, int16_t background)
{
    // The result is NoError even if a pen read fails. An unreadable pen keeps what it held before
    // the call, which is the default only in a fresh record.
    GetPen (foregroundPen, foreground);
    GetPen (backgroundPen, background);
    return NoError;
}

FillItemWithColor::FillItemWithColor (const API_AttributeIndex& index, int16_t foreground, int16_t background,
                                      const IconRequests* requests)
    : AttributeItemHead (index), colors (index, foreground, background)
{
    // The member initializer has already read both pens but leaves an unreadable one at index 0
    // and black. This call records the requested indices and applies the white background
    // fallback, and it precedes the early return so that an unreadable fill does not prevent it.
    SetColors (foreground, background);
    API_Attribute attribute;
    if (ReadAttribute (attribute, API_FilltypeID, index) != NoError)
        return;
    SetHead (attribute.header);
    colors.drawer.SetFill (attribute.filltype);
    if (requests != nullptr)
        GenerateIcons (*requests);
}

GSErrCode FillItemWithColor::SetColors (int16_t foreground, int16_t background)
{
    // Set before the read so that a failed one still shows which pen was asked for; a successful
    // read overwrites the whole pen.
    colors.foregroundPen.index = foreground;
    if (GetPen (colors.foregroundPen, foreground) != NoError)
        colors.foregroundPen.rgb = {0.0, 0.0, 0.0};
    colors.backgroundPen.index = background;
    if (GetPen (colors.backgroundPen, background) != NoError)
        colors.backgroundPen.rgb = {1.0, 1.0, 1.0};
    return NoError;
}

// ---------------------------------------------------------------- surface and building materials

MaterialItem::MaterialItem (const API_AttributeIndex& index) : AttributeItemHead (index)
{
    API_Attribute attribute;
    if (ReadAttribute (attribute, API_MaterialID, index) != NoError)
        return;
    SetHead (attribute.header);
    surfaceRGB = attribute.material.surfaceRGB;
}

Texture::Texture (const API_Texture& texture)
    : status (texture.status),
      missingPict (texture.missingPict),
      xSize (texture.xSize),
      ySize (texture.ySize),
      rotAng (texture.rotAng)
{
    // The scan is bounded and the count passed on, because a name of full length may have no
    // terminator.
    size_t n = 0;
    while (n < static_cast<size_t> (API_UniLongNameLen) && texture.texName[n] != 0)
        ++n;
    texName = GS::UniString (texture.texName, static_cast<GS::USize> (n));
}

void ReleaseMaterialRecord (API_Attribute& attribute)
{
    // API_Attribute is a union: in another type's record these bytes belong to other fields and
    // must not be deleted.
    if (attribute.header.typeID != API_MaterialID)
        return;
    delete attribute.material.textureLocation;
    // Makes a second call on the same record harmless.
    attribute.material.textureLocation = nullptr;
}

// The FillItem constructor reads the referenced fill and draws it if asked, so no GenerateIcons
// call is needed here. The texture location is not copied; releasing the host record stays with
// the caller.
Material::Material (const API_MaterialType& material, const IconRequests* requests)
    : AttributeHead (material.head),
      mtype (material.mtype),
      ambientPc (material.ambientPc),
      diffusePc (material.diffusePc),
      specularPc (material.specularPc),
      transpPc (material.transpPc),
      shine (material.shine),
      transpAtt (material.transpAtt),
      emissionAtt (material.emissionAtt),
      surfaceRGB (material.surfaceRGB),
      specularRGB (material.specularRGB),
      emissionRGB (material.emissionRGB),
      fill (material.fillInd, requests),
      fillCol (material.fillCol),
      texture (material.texture)
{
}

BuildingMaterial::BuildingMaterial (const API_BuildingMaterialType& material, const IconRequests* requests)
    : AttributeHead (material.head),
      connPriority (material.connPriority),
      connPriorityUi (0),
      cutFill (material.cutFill, material.cutFillPen, material.cutFillBackgroundPen, requests),
      cutFillPen (material.cutFillPen),
      cutFillBackgroundPen (material.cutFillBackgroundPen),
      cutMaterial (material.cutMaterial),
      cutFillOrientation (material.cutFillOrientation),
      thermalConductivity (material.thermalConductivity),
      density (material.density),
      heatCapacity (material.heatCapacity),
      embodiedEnergy (material.embodiedEnergy),
      embodiedCarbon (material.embodiedCarbon),
      showUncutLines (material.showUncutLines),
      doNotParticipateInCollDet (material.doNotParticipateInCollDet)
{
    Int32 stored = connPriority;
    ACAPI_Element_Elem2UIPriority (&stored, &connPriorityUi);
    if (material.id != nullptr)
        return;
    // The texts come only through pointers the reader sets: read the record once more.
    API_Attribute withTexts;
    // Prepared by hand and read through the pointer overload, because the overload with type and
    // index clears the record and would wipe the three text pointers. They point at this object's
    // members, so the texts arrive there directly.
    std::memset (static_cast<void*> (&withTexts), 0, sizeof (withTexts));
    withTexts.header.typeID = API_BuildingMaterialID;
    withTexts.header.index = material.head.index;
    withTexts.buildingMaterial.id = &id;
    withTexts.buildingMaterial.manufacturer = &manufacturer;
    withTexts.buildingMaterial.description = &description;
    GetAttribute (&withTexts);
}

// ---------------------------------------------------------------- composites

CompositeLayer::CompositeLayer () : buildingMaterial (0)
{
}

CompositeLayer::CompositeLayer (const API_CWallComponent& component)
    : buildingMaterial (component.buildingMaterial),
      thickness (component.fillThick),
      kind (component.flagBits == CoreSkinFlags ? SkinCore : component.flagBits == FinishSkinFlags ? SkinFinish : SkinOther)
{
    // The skin names only a building material, which in turn gives the cut fill index and pen
    // numbers to read. If this first read fails, fill stays at its defaults; the frame pen comes
    // from the skin itself and is read either way.
    API_Attribute attribute;
    if (ReadAttribute (attribute, API_BuildingMaterialID, buildingMaterial) == NoError) {
        fill.drawer.SetFill (attribute.buildingMaterial.cutFill);
        fill.SetColors (attribute.buildingMaterial.cutFillPen, attribute.buildingMaterial.cutFillBackgroundPen);
    }
    GetPen (framePen, component.framePen);
}

CompositeLine::CompositeLine (const API_CWallLineComponent& component)
    : lineType (component.ltypeInd.ToInt32_Deprecated ()), penIndex (component.linePen)
{
    GetPen (pen, penIndex);
}

Composite::Composite (const API_CompWallType& composite)
    : AttributeHead (composite.head),
      forWall ((composite.head.flags & APICWall_ForWall) != 0),
      forSlab ((composite.head.flags & APICWall_ForSlab) != 0),
      forRoof ((composite.head.flags & APICWall_ForRoof) != 0),
      forShell ((composite.head.flags & APICWall_ForShell) != 0),
      nComps (composite.nComps),
      totalThick (composite.totalThick)
{
}

Composite::Composite (const API_CompWallType& composite, const API_AttributeDefExt& definition, const IconRequests* requests)
    : Composite (composite)
{
    hasDefinition = true;
    const Int32 nSkins = std::min<Int32> (nComps, EntriesIn (definition.cwall_compItems));
    for (Int32 i = 0; i < nSkins; ++i) {
        CompositeLayer skin ((*definition.cwall_compItems)[i]);
        // Only core skins count: a 0.1 finish with cores of 0.2 and 0.05 gives a coreThick of
        // 0.25.
        if (skin.kind == SkinCore)
            coreThick += skin.thickness;
        skins.Push (skin);
    }
    if (nComps >= 0) {
        // Lines lie on both outer faces and between neighbouring skins, so 3 skins have 4 lines.
        const Int32 nLines = std::min<Int32> (nComps + 1, EntriesIn (definition.cwall_compLItems));
        for (Int32 i = 0; i < nLines; ++i)
            lines.Push (CompositeLine ((*definition.cwall_compLItems)[i]));
    }
    if (requests != nullptr)
        GenerateIcons (*requests);
}

// ---------------------------------------------------------------- profiles

Profile::Profile (const API_ProfileAttrType& profile)
    : AttributeHead (profile.head),
      wallType (profile.wallType),
      beamType (profile.beamType),
      coluType (profile.coluType),
      handrailType (profile.handrailType),
      otherGDLObjectType (profile.otherGDLObjectType)
{
}

Profile::Profile (const API_ProfileAttrType& profile, const API_AttributeDefExt& definition, const IconRequests* requests)
    : Profile (profile)
{
    // Without a vector image hasDefinition stays false, width and height stay 0, and GenerateIcons
    // draws nothing even when requests are given.
    if (definition.profile_vectorImageItems != nullptr) {
        hasDefinition = true;
        image = *definition.profile_vectorImageItems;
        const ProfileVectorImageOperations operations;
        hasCore = operations.HasCoreSkin (image);
        operations.CalculateBuildingDimensions (image, width, height);
    }
    if (requests != nullptr)
        GenerateIcons (*requests);
}

// ---------------------------------------------------------------- folders

AttributeFolder::AttributeFolder (const API_AttributeFolder& folder)
    : typeID (folder.typeID), path (folder.path), guid (folder.guid)
{
}

AttributeFolderContent::AttributeFolderContent (const API_AttributeFolderContent& content)
    : attributeIds (content.attributeIds)
{
    // Only the GUIDs of the subfolders are kept, not their types or paths.
    for (GS::UIndex i = 0; i < content.subFolders.GetSize (); ++i)
        subFolders.Push (content.subFolders[i].guid);
}

AttributeFolderWithContent::AttributeFolderWithContent (const AttributeFolder& folder, const AttributeFolderContent& content)
    : folder (folder), content (content)
{
}

AttributeFolderWithContent::AttributeFolderWithContent (const API_AttributeFolder& folder, const API_AttributeFolderContent& content)
    : folder (folder), content (content)
{
}

} // namespace Attribute
} // namespace vemrox
