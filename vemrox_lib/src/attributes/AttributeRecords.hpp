// The add-on's own copies of the host's attributes: what the pages are told about an
// attribute and what drawing its preview icons needs. Every record is a plain value that
// owns its texts, arrays and images and holds no pointer into host memory.
//
// Some constructors read the host themselves (a referenced fill, pen, surface or
// building material); a failed read leaves the part it would fill at its default.
#pragma once

#include <cstdint>

#include "ACAPinc.h"
#include "ProfileVectorImage.hpp"
#include "attributes/AttributeIconRequests.hpp"

namespace vemrox {
namespace Attribute {

typedef GS::Array<AttributeIconProp> IconRequests;

// Host graphics colour: red in the low byte, then green, blue, alpha in the high byte.
typedef uint32_t GfxColor;
constexpr GfxColor OpaqueBlack = 0xFF000000u;
constexpr GfxColor OpaqueWhite = 0xFFFFFFFFu;

// ---------------------------------------------------------------- heads

// Reference to one attribute: its index and display name.
struct AttributeItemHead {
    API_AttributeIndex index;
    GS::UniString      name;

    AttributeItemHead ();
    explicit AttributeItemHead (const API_AttributeIndex& index);
    // Reads the attribute; on success the name comes from its header.
    AttributeItemHead (API_AttrTypeID typeID, const API_AttributeIndex& index);
    explicit AttributeItemHead (const API_Attr_Head& head);

    void SetHead (const API_Attr_Head& head);

    template <typename Writer> void Serialize (Writer& writer) const;
};

// The header's name: its UTF-8 bytes, layer 1 named "ArchiCAD", a Unicode name winning.
GS::UniString NameFromHead (const API_Attr_Head& head);

struct AttributeHead : AttributeItemHead {
    API_AttrTypeID typeID = API_ZombieAttrID;
    int16_t        flags = 0;
    API_Guid       guid = APINULLGuid;
    uint64_t       modiTime = 0;

    explicit AttributeHead (const API_Attr_Head& head);
    // An attribute the host no longer finds: only its GUID is known.
    explicit AttributeHead (const API_Guid& guid);

    template <typename Writer> void Serialize (Writer& writer) const;
};

// The drawn icons of a record, one entry per requested size; empty until drawn.
struct AttributeIconHead {
    IconRequests icons;

    template <typename Writer> void Serialize (Writer& writer) const;
};

// ---------------------------------------------------------------- pens and layers

constexpr size_t PenDescriptionSize = 128;

struct Pen {
    int16_t      index = 0;
    uint64_t     modiTime = 0;
    API_RGBColor rgb = {0.0, 0.0, 0.0};
    double       width = 0.0;
    char         description[PenDescriptionSize] = {};   // NUL-terminated, at most 127 bytes

    Pen () = default;
    explicit Pen (const API_Pen& pen);
    Pen& operator= (const API_Pen& pen);

    template <typename Writer> void Serialize (Writer& writer) const;
};

struct Layer : AttributeHead {
    bool    visible = true;
    bool    locked = false;
    bool    forceWired = false;
    int32_t conClassId = 0;

    explicit Layer (const API_LayerType& layer);

    template <typename Writer> void Serialize (Writer& writer) const;
};

// ---------------------------------------------------------------- line types

struct Linetype : AttributeHead, AttributeIconHead {
    bool    hasDefinition = false;
    int32_t type = 0;              // 0 solid, 1 dashed, 2 symbol
    bool    scaleDependent = false;
    double  defineScale = 0.0;
    double  period = 0.0;
    double  height = 0.0;
    int32_t itemCount = 0;
    GS::Array<API_DashItems> dashItems;
    GS::Array<API_LineItems> lineItems;

    explicit Linetype (const API_LinetypeType& linetype);
    // Copies at most itemCount items, never more than the definition's handle holds.
    Linetype (const API_LinetypeType& linetype, const API_AttributeDef& definition, const IconRequests* requests);

    void GenerateIcons (const IconRequests& requests);
    void ClearIcons ();

    template <typename Writer> void Serialize (Writer& writer) const;
};

// ---------------------------------------------------------------- fills

// What drawing a fill needs.
struct FillDrawerBase {
    bool               valid = false;
    API_AttributeIndex index;
    int32_t            subType = APIFill_Solid;
    unsigned char      pattern[8] = {};

    FillDrawerBase ();
    explicit FillDrawerBase (const API_FilltypeType& fill);
    explicit FillDrawerBase (const API_AttributeIndex& index);

    // Reads the fill by index; the host's error (and nothing changed) on failure.
    GSErrCode SetFill (const API_AttributeIndex& index);
    GSErrCode SetFill (const API_FilltypeType& fill);
    void CopyPattern (const unsigned char source[8]);
};

struct Filltype : AttributeHead, AttributeIconHead {
    FillDrawerBase drawer;
    bool scaleDependent = false;
    bool forDrafting = false;
    bool forCover = false;
    bool forCut = false;

    Filltype (const API_FilltypeType& fill, const IconRequests* requests);

    void GenerateIcons (const IconRequests& requests);
    void ClearIcons ();

    template <typename Writer> void Serialize (Writer& writer) const;
};

// Reference to a fill, with its icons.
struct FillItem : AttributeItemHead, AttributeIconHead {
    FillDrawerBase drawer;

    FillItem () = default;
    FillItem (const API_AttributeIndex& index, const IconRequests* requests);

    void GenerateIcons (const IconRequests& requests);
    void ClearIcons ();

    template <typename Writer> void Serialize (Writer& writer) const;
};

// A fill with its foreground and background pens.
struct FillWithColor {
    FillDrawerBase drawer;
    Pen            foregroundPen;
    Pen            backgroundPen;

    FillWithColor () = default;
    FillWithColor (const API_AttributeIndex& index, int16_t foregroundPen, int16_t backgroundPen);

    // Reads both pens; a pen that cannot be read keeps its default.
    GSErrCode SetColors (int16_t foregroundPen, int16_t backgroundPen);
};

// Reference to a fill with two pens and icons (a building material's cut fill).
struct FillItemWithColor : AttributeItemHead, AttributeIconHead {
    FillWithColor colors;

    FillItemWithColor () = default;
    FillItemWithColor (const API_AttributeIndex& index, int16_t foregroundPen, int16_t backgroundPen,
                       const IconRequests* requests);

    // An unreadable foreground pen draws black, an unreadable background pen white.
    GSErrCode SetColors (int16_t foregroundPen, int16_t backgroundPen);

    void GenerateIcons (const IconRequests& requests);
    void ClearIcons ();

    template <typename Writer> void Serialize (Writer& writer) const;
};

// ---------------------------------------------------------------- surface and building materials

struct MaterialItem : AttributeItemHead {
    API_RGBColor surfaceRGB = {0.0, 0.0, 0.0};

    MaterialItem () = default;
    explicit MaterialItem (const API_AttributeIndex& index);

    template <typename Writer> void Serialize (Writer& writer) const;
};

struct Texture {
    int16_t       status = 0;
    bool          missingPict = false;
    double        xSize = 0.0;
    double        ySize = 0.0;
    double        rotAng = 0.0;
    GS::UniString texName;

    Texture () = default;
    explicit Texture (const API_Texture& texture);

    template <typename Writer> void Serialize (Writer& writer) const;
};

// Releases what the host allocated in a surface material record it read (its texture
// location). Every read of a surface material goes through it.
void ReleaseMaterialRecord (API_Attribute& attribute);

struct Material : AttributeHead {
    int32_t      mtype = 0;
    int16_t      ambientPc = 0;
    int16_t      diffusePc = 0;
    int16_t      specularPc = 0;
    int16_t      transpPc = 0;
    int16_t      shine = 0;
    int16_t      transpAtt = 0;
    int16_t      emissionAtt = 0;
    API_RGBColor surfaceRGB = {0.0, 0.0, 0.0};
    API_RGBColor specularRGB = {0.0, 0.0, 0.0};
    API_RGBColor emissionRGB = {0.0, 0.0, 0.0};
    FillItem     fill;
    int16_t      fillCol = 0;
    Texture      texture;

    Material (const API_MaterialType& material, const IconRequests* requests);

    void GenerateIcons (const IconRequests& requests);
    void ClearIcons ();

    template <typename Writer> void Serialize (Writer& writer) const;
};

struct BuildingMaterial : AttributeHead {
    GS::UniString     id;
    GS::UniString     manufacturer;
    GS::UniString     description;
    int32_t           connPriority = 0;
    int32_t           connPriorityUi = 0;
    FillItemWithColor cutFill;
    int16_t           cutFillPen = 0;
    int16_t           cutFillBackgroundPen = 0;
    MaterialItem      cutMaterial;
    int32_t           cutFillOrientation = 0;
    double            thermalConductivity = 0.0;
    double            density = 0.0;
    double            heatCapacity = 0.0;
    double            embodiedEnergy = 0.0;
    double            embodiedCarbon = 0.0;
    bool              showUncutLines = false;
    bool              doNotParticipateInCollDet = false;

    BuildingMaterial (const API_BuildingMaterialType& material, const IconRequests* requests);

    void GenerateIcons (const IconRequests& requests);
    void ClearIcons ();

    template <typename Writer> void Serialize (Writer& writer) const;
};

// ---------------------------------------------------------------- composites

// Skin kinds, from the skin's whole flag word.
constexpr int32_t SkinOther = 0;
constexpr int32_t SkinCore = 1;     // flag word exactly 2
constexpr int32_t SkinFinish = 2;   // flag word exactly 0x20

struct CompositeLayer {
    API_AttributeIndex buildingMaterial;
    double             thickness = 0.0;
    int32_t            kind = SkinOther;
    FillWithColor      fill;
    Pen                framePen;

    CompositeLayer ();
    explicit CompositeLayer (const API_CWallComponent& component);
};

struct CompositeLine {
    int32_t lineType = 0;
    int16_t penIndex = 1;
    Pen     pen;

    CompositeLine () = default;
    explicit CompositeLine (const API_CWallLineComponent& component);
};

struct Composite : AttributeHead, AttributeIconHead {
    bool    hasDefinition = false;
    bool    forWall = false;
    bool    forSlab = false;
    bool    forRoof = false;
    bool    forShell = false;
    int16_t nComps = 0;
    double  totalThick = 0.0;
    double  coreThick = 0.0;
    GS::Array<CompositeLayer> skins;
    GS::Array<CompositeLine>  lines;

    explicit Composite (const API_CompWallType& composite);
    // Copies at most nComps skins and nComps + 1 lines, never more than the handles hold.
    Composite (const API_CompWallType& composite, const API_AttributeDefExt& definition, const IconRequests* requests);

    void GenerateIcons (const IconRequests& requests);
    void ClearIcons ();

    template <typename Writer> void Serialize (Writer& writer) const;
};

// ---------------------------------------------------------------- profiles

struct Profile : AttributeHead, AttributeIconHead {
    bool               hasDefinition = false;
    ProfileVectorImage image;
    bool               wallType = false;
    bool               beamType = false;
    bool               coluType = false;
    bool               handrailType = false;
    bool               otherGDLObjectType = false;
    double             width = 0.0;
    double             height = 0.0;
    bool               hasCore = false;

    explicit Profile (const API_ProfileAttrType& profile);
    Profile (const API_ProfileAttrType& profile, const API_AttributeDefExt& definition, const IconRequests* requests);

    void GenerateIcons (const IconRequests& requests);
    void ClearIcons ();

    template <typename Writer> void Serialize (Writer& writer) const;
};

// ---------------------------------------------------------------- folders

struct AttributeFolder {
    API_AttrTypeID           typeID = API_ZombieAttrID;
    GS::Array<GS::UniString> path;
    API_Guid                 guid = APINULLGuid;

    AttributeFolder () = default;
    explicit AttributeFolder (const API_AttributeFolder& folder);
};

struct AttributeFolderContent {
    GS::Array<API_Guid> subFolders;
    GS::Array<API_Guid> attributeIds;

    AttributeFolderContent () = default;
    explicit AttributeFolderContent (const API_AttributeFolderContent& content);

    template <typename Writer> void Serialize (Writer& writer) const;
};

struct AttributeFolderWithContent {
    AttributeFolder        folder;
    AttributeFolderContent content;

    AttributeFolderWithContent (const AttributeFolder& folder, const AttributeFolderContent& content);
    AttributeFolderWithContent (const API_AttributeFolder& folder, const API_AttributeFolderContent& content);

    template <typename Writer> void Serialize (Writer& writer) const;
};

typedef GS::Array<AttributeFolderWithContent> FolderList;

// ---------------------------------------------------------------- catalogue of one kind

template <typename T>
struct AttributeData {
    T            attributes;
    FolderList   folders;
    IconRequests iconProps;    // the requests the records were drawn for; not written

    template <typename Writer> void Serialize (Writer& writer) const;
    // The indented JSON text of the catalogue.
    std::string ToString () const;
};

typedef AttributeData<GS::Array<Layer>>            LayerData;
typedef AttributeData<GS::Array<Linetype>>         LinetypeData;
typedef AttributeData<GS::Array<Filltype>>         FilltypeData;
typedef AttributeData<GS::Array<Composite>>        CompositeData;
typedef AttributeData<GS::Array<Material>>         MaterialData;
typedef AttributeData<GS::Array<BuildingMaterial>> BuildingMaterialData;
typedef AttributeData<GS::Array<Profile>>          ProfileData;

} // namespace Attribute
} // namespace vemrox
