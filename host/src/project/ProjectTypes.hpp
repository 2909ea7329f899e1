// Plain records of the project database: geometry, elements, attributes, stories,
// links and groups. They know nothing of the add-on interface's records; the files of
// host/src/api translate between the two.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "APIdefs_Base.h"

namespace host {

struct Point2 {
    double x = 0.0;
    double y = 0.0;
    bool operator== (const Point2& o) const { return x == o.x && y == o.y; }
    bool operator!= (const Point2& o) const { return !(*this == o); }
};

struct Point3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    bool operator== (const Point3& o) const { return x == o.x && y == o.y && z == o.z; }
};

// An arc of a polygon, in the numbering of the interface's coordinate lists: coordinates
// counted from 1, every contour closed by a repeat of its first vertex.
struct PolyArc {
    Int32  begIndex = 0;
    Int32  endIndex = 0;
    double angle = 0.0;     // radians
    bool operator== (const PolyArc& o) const { return begIndex == o.begIndex && endIndex == o.endIndex && angle == o.angle; }
};

// A plan polygon: the outer contour first, then the holes. Contours are kept without
// their closing vertex; the interface's lists add it.
struct Polygon {
    std::vector<std::vector<Point2>> contours;
    std::vector<PolyArc> arcs;

    bool IsEmpty () const { return contours.empty (); }
    // Coordinates in the interface's numbering: every contour plus its closing vertex.
    Int32 CoordCount () const;
    void Move (double dx, double dy);
    bool operator== (const Polygon& o) const { return contours == o.contours && arcs == o.arcs; }
};

struct MaterialOverride {
    bool  on = false;
    Int32 index = 0;       // kept when the override is off
    bool operator== (const MaterialOverride& o) const { return on == o.on && index == o.index; }
};

enum StructureKind : Int32 { BasicStructure = 0, CompositeStructure = 1, ProfileStructure = 2 };

// ---------------------------------------------------------------- element data by type
struct WallData {
    Int32   structure = BasicStructure;
    Int32   buildingMaterial = 0;
    Int32   composite = 0;
    Point2  begin;
    Point2  end;
    double  height = 3.0;
    double  bottomOffset = 0.0;
    double  thickness = 0.3;
    double  offset = 0.0;
    Polygon outline;
};

struct RoofLevel {
    double height = 0.0;    // above the pivot polygon
    double angle = 0.0;     // radians
    bool operator== (const RoofLevel& o) const { return height == o.height && angle == o.angle; }
};

// One face of an explicit 3D model: its outer contour, then its holes, in model coordinates.
struct ModelFace {
    std::vector<std::vector<Point3>> contours;
    Int32 material = 0;     // surface material index
};

enum RoofClass : Int32 { PlaneRoof = 1, PolyRoof = 2 };

struct RoofData {
    Int32 roofClass = PlaneRoof;
    // structure and materials
    Int32 structure = BasicStructure;
    Int32 buildingMaterial = 0;
    Int32 composite = 0;
    MaterialOverride topMaterial;
    MaterialOverride sideMaterial;
    MaterialOverride bottomMaterial;
    bool   materialsChained = false;
    double thickness = 0.3;
    double level = 0.0;         // height of the pivot line above the home story
    // single-plane roofs: the plane rises from the base line to posSign's side
    Point2 baseLine[2];
    bool   posSign = true;      // true: rises to the left of baseLine[0] -> baseLine[1]
    double angle = 0.0;         // radians
    // the plan outline (single-plane) or the contour polygon (multi-plane)
    Polygon outline;
    // multi-plane roofs
    std::vector<RoofLevel> levels;
    Polygon pivot;
    double  overhang = 0.0;
    // an explicit 3D model that stands in for the generated one (tests of unusual models)
    bool hasModel = false;
    std::vector<ModelFace> model;
};

// One library-object parameter. Array values are kept as the interface's handle holds
// them (doubles row-major, or UTF-16 texts each ending in a zero unit, packed).
struct ObjectParam {
    std::string    name;
    std::u16string description;
    Int32  type = 0;
    Int16  typeMod = 0;
    UInt32 flags = 0;
    Int32  index = 0;
    Int32  dim1 = 0;
    Int32  dim2 = 0;
    double real = 0.0;
    std::u16string text;
    std::vector<char> array;

    // As the interface's records tell it: both dimensions set means the value is an array.
    bool IsArray () const { return dim1 != 0 && dim2 != 0; }
};

struct ObjectData {
    Int32  libInd = 0;
    std::string    libPartUnId;     // the library part, kept so that the project can be saved
    std::u16string libPartName;
    Point2 pos;
    double level = 0.0;
    double angle = 0.0;             // radians
    double xRatio = 1.0;
    double yRatio = 1.0;
    bool   fixedSize = false;       // "A" and "B" follow xRatio and yRatio when created or changed
    bool   reflected = false;
    Int32  material = 0;
    API_Guid owner = APINULLGuid;
    std::vector<ObjectParam> params;
    // The parameters came from a file in short form: once the library part is known they
    // are completed from its defaults and take its types.
    bool paramsFromPart = false;
};

struct SkylightData {
    API_Guid owner = APINULLGuid;   // the roof that holds it
    Int32  libInd = 0;
    std::string    libPartUnId;
    std::u16string libPartName;
    Point2 anchor;
    double width = 1.0;
    double height = 1.0;
};

struct HatchData {
    Int32   fillIndex = 0;
    Int16   contPen = 1;
    Polygon outline;
};

struct HotspotData {
    Int16  pen = 1;
    Point2 pos;
    double height = 0.0;
};

struct TextData {
    Int16  pen = 1;
    Point2 loc;
    double size = 2.5;
    std::u16string content;
};

struct SlabData {
    double  level = 0.0;
    double  thickness = 0.2;
    Polygon outline;
};

struct UserData {
    bool   present = false;
    Int16  version = 0;
    UInt16 platformSign = 0;
    UInt32 flags = 0;
    std::vector<char> data;
};

// One element: its header, then the data of its type (only that member is used).
struct ProjectElement {
    API_Guid       guid = APINULLGuid;
    API_ElemTypeID type = API_ZombieElemID;
    Int32  variation = 0;
    Int32  layer = 1;
    Int32  story = 0;
    bool   locked = false;
    Int16  drawIndex = 0;
    UInt32 stamp = 0;            // a new value at every change, never given twice
    std::string    fileId;       // the readable id of the project file ("R1")
    std::u16string elementID;    // the element ID text the user sees
    bool   observed = false;     // the add-on observes it
    UserData userData;

    WallData     wall;
    RoofData     roof;
    ObjectData   object;
    SkylightData skylight;
    HatchData    hatch;
    HotspotData  hotspot;
    TextData     text;
    SlabData     slab;
};

// ---------------------------------------------------------------- attributes
struct AttributeBase {
    Int32    index = 0;
    std::string name;           // UTF-8
    API_Guid guid = APINULLGuid;
    UInt32   flags = 0;
    UInt64   modiTime = 0;      // a new value at every change of the attribute
    std::vector<std::string> folder;    // the folder path from the root down; empty: the root
};

// Layer flags: bit 0x0001 hidden, bit 0x0002 locked, bit 0x0010 shown as wireframe.
struct Layer : AttributeBase {
    Int32 conClassId = 0;
    bool Hidden () const { return (flags & 0x0001) != 0; }
    bool Locked () const { return (flags & 0x0002) != 0; }
};

struct Pen {
    Int32  index = 0;
    double red = 0.0, green = 0.0, blue = 0.0;
    double width = 0.25;
    std::string description;
};

// Line type kinds and flag bits as the interface numbers them.
enum LineKind : Int32 { SolidLine = 0, DashedLine = 1, SymbolLine = 2 };
constexpr UInt32 kLineScaleDependent = 0x0002;

struct DashItem {
    double dash = 0.0;
    double gap = 0.0;
    bool operator== (const DashItem& o) const { return dash == o.dash && gap == o.gap; }
};

// One drawing item of a symbol line, numbered as the interface's item types (1 to 9).
struct LineItem {
    Int32  type = 1;
    double centerOffs = 0.0;
    double length = 0.0;
    Point2 begPos;
    Point2 endPos;
    double radius = 0.0;
    double begAngle = 0.0;      // radians
    double endAngle = 0.0;      // radians
};

// The most items a symbol line type may have: every read of its definition and every icon
// of it goes through all of them, so a file may not make that work unbounded.
constexpr size_t kMaxLineItems = 1000;

struct LineType : AttributeBase {
    Int32  kind = SolidLine;
    double defineScale = 100.0;
    double period = 0.0;
    double height = 0.0;
    std::vector<DashItem> dashes;       // dashed lines
    std::vector<LineItem> items;        // symbol lines
};

// Fill kinds (the interface's sub-types) and flag bits.
enum FillKind : Int32 { VectorFill = 0, SymbolFill = 1, SolidFill = 2, EmptyFill = 3, LinearGradientFill = 4, RadialGradientFill = 5 };
constexpr UInt32 kFillScaleDependent = 0x0001;
constexpr UInt32 kFillForCut = 0x0002;
constexpr UInt32 kFillForCover = 0x0004;
constexpr UInt32 kFillForDrafting = 0x0008;
constexpr UInt32 kFillUses = kFillForCut | kFillForCover | kFillForDrafting;

using FillPattern = std::array<unsigned char, 8>;
// The on-screen picture a fill of that kind has unless its file gives one.
FillPattern DefaultFillPattern (Int32 kind);

struct FillType : AttributeBase {
    FillType () { flags = kFillUses; }
    Int32  kind = VectorFill;
    FillPattern pattern = DefaultFillPattern (VectorFill);
    double spacingX = 0.0;
    double spacingY = 0.0;
};

struct Texture {
    std::string name;
    double xSize = 1.0;
    double ySize = 1.0;
    double angle = 0.0;         // radians
    Int16  status = 0;
    bool   missingPict = false;
};

struct SurfaceMaterial : AttributeBase {
    double red = 0.8, green = 0.8, blue = 0.8;
    double transparency = 0.0;      // percent
    Int32  mtype = 0;
    Int16  ambientPc = 0, diffusePc = 0, specularPc = 0, shine = 0, transpAtt = 0, emissionAtt = 0;
    double specular[3] = {0.0, 0.0, 0.0};
    double emission[3] = {0.0, 0.0, 0.0};
    Int32  fill = 0;
    Int16  fillCol = 0;
    Texture texture;
};

struct BuildingMaterial : AttributeBase {
    Int32 surface = 0;              // its surface material
    Int32 cutFill = 0;
    Int32 priority = 0;
    std::string id, manufacturer, description;
    Int16 cutFillPen = 1;
    Int16 cutFillBackgroundPen = 0;
    Int32 cutMaterial = 0;          // the file's "surface" unless it gives its own
    Int32 cutFillOrientation = 0;
    double thermalConductivity = 0.0, density = 0.0, heatCapacity = 0.0, embodiedEnergy = 0.0, embodiedCarbon = 0.0;
    bool showUncutLines = false;
    bool doNotParticipateInCollDet = false;
};

struct Skin {
    Int32  buildingMaterial = 0;
    double thickness = 0.0;
    Int16  framePen = 1;
    Int16  flags = 0;
};

// A separator line of a composite.
struct CompositeLine {
    Int16 pen = 1;
    Int32 lineType = 0;
    bool operator== (const CompositeLine& o) const { return pen == o.pen && lineType == o.lineType; }
};

constexpr UInt32 kCompositeUses = 0x000F;   // wall, slab, roof, shell

struct Composite : AttributeBase {
    Composite () { flags = kCompositeUses; }
    std::vector<Skin> skins;        // outside first
    std::vector<CompositeLine> lines;   // skins + 1 when given; empty: pen 1 and no line type each
    double TotalThickness () const;
    // The separator lines, outside first: skins + 1 of them.
    std::vector<CompositeLine> Lines () const;
};

// One part of a complex profile: a polygon of a building material, metres, y up.
struct ProfileHatch {
    Int32   buildingMaterial = 0;
    Int16   contourPen = 1;
    bool    core = false;
    Polygon outline;
};

struct Profile : AttributeBase {
    bool wall = true;
    bool beam = false;
    bool column = false;
    bool handrail = false;
    bool otherObject = false;
    std::vector<ProfileHatch> hatches;
};

// A folder of one attribute kind, by its path from the root down (never the root itself).
struct AttributeFolder {
    std::vector<std::string> path;
    API_Guid guid = APINULLGuid;
};

// Attributes of one kind, kept in index order.
template <typename T>
class AttributeTable {
public:
    const T* Find (Int32 index) const
    {
        for (const T& a : items)
            if (a.index == index)
                return &a;
        return nullptr;
    }
    T* Find (Int32 index)
    {
        for (T& a : items)
            if (a.index == index)
                return &a;
        return nullptr;
    }
    const T* FindByName (const std::string& name) const
    {
        for (const T& a : items)
            if (a.name == name)
                return &a;
        return nullptr;
    }
    void Put (const T& item)
    {
        if (T* existing = Find (item.index)) {
            *existing = item;
            return;
        }
        auto it = items.begin ();
        while (it != items.end () && it->index < item.index)
            ++it;
        items.insert (it, item);
    }
    const std::vector<T>& All () const { return items; }
    bool IsEmpty () const { return items.empty (); }

    // The kind's folders in the order they were made; parents before their children.
    std::vector<AttributeFolder> folders;

private:
    std::vector<T> items;
};

// A pen table: a set of pens under a name. The project uses the pens of the one in effect.
struct PenTable {
    Int32    index = 1;
    std::string name;
    API_Guid guid = APINULLGuid;
    UInt64   modiTime = 0;
    bool     inEffect = false;
    AttributeTable<Pen> pens;       // only the pens the table sets; the others are defaults
};

// The table of a project file that gives only "pens": it is in effect and keeps its GUID.
constexpr const char* ImplicitPenTableName = "Pen Table";
PenTable ImplicitPenTable ();

struct Attributes {
    AttributeTable<Layer>            layers;
    // In file order, exactly one in effect. A file without "penTables" has the implicit
    // table only (penTablesListed false) and saves it as "pens" again.
    std::vector<PenTable>            penTables {ImplicitPenTable ()};
    bool                             penTablesListed = false;
    AttributeTable<LineType>         lineTypes;
    AttributeTable<FillType>         fills;
    AttributeTable<SurfaceMaterial>  surfaces;
    AttributeTable<BuildingMaterial> buildingMaterials;
    AttributeTable<Composite>        composites;
    AttributeTable<Profile>          profiles;
};

constexpr Int32 PenCount = 255;
// The pen table in effect.
const PenTable& PenTableInEffect (const Attributes& attributes);
PenTable& PenTableInEffect (Attributes& attributes);
// A pen as the table in effect has it, or the default pen of that index.
Pen PenOf (const Attributes& attributes, Int32 index);
Pen PenOf (const PenTable& table, Int32 index);

// ---------------------------------------------------------------- stories, units, links, groups
struct Story {
    Int32  index = 0;
    double level = 0.0;
    std::string name;
};

// Unit numbers as the interface numbers them (0: metre, square metre, cubic metre, decimal degree).
struct WorkingUnits {
    Int32 lengthUnit = 0;
    Int32 areaUnit = 0;
    Int32 volumeUnit = 0;
    Int32 angleUnit = 0;
    Int16 roundInch = 16;
    Int16 lengthDecimals = 3;
    Int16 areaDecimals = 2;
    Int16 volumeDecimals = 2;
    Int16 angleDecimals = 2;
    Int16 angleAccuracy = 0;
};

// A directed link between two elements with the linker's flags.
struct ElementLink {
    API_Guid from = APINULLGuid;
    API_Guid to = APINULLGuid;
    UInt32   flags = 0;
};

// A group of elements and of other groups.
struct Group {
    API_Guid guid = APINULLGuid;
    std::string fileId;
    std::vector<API_Guid> members;
};

} // namespace host
