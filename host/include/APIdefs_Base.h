// Base records and error codes of the host's add-on interface.
#pragma once

#include "GSRoot.hpp"

// ---------------------------------------------------------------- error codes
constexpr GSErrCode APIERR_GENERAL            = static_cast<GSErrCode> (0x81060001);
// The hexadecimal literal is larger than a signed 32-bit integer can hold, so its own type is
// unsigned and the cast states the conversion to GSErrCode. In a signed 32-bit type the result is
// negative, so code should compare with NoError or a named code, not test for a value above zero.
constexpr GSErrCode APIERR_MEMFULL            = static_cast<GSErrCode> (0x81060002);
constexpr GSErrCode APIERR_CANCEL             = static_cast<GSErrCode> (0x81060003);
// All these codes share the upper half 0x8106, and the lower half numbers them in blocks. This
// block starts at 0x65, decimal 101, and runs without a gap to 0x72, decimal 114.
constexpr GSErrCode APIERR_BADID              = static_cast<GSErrCode> (0x81060065);
constexpr GSErrCode APIERR_BADINDEX           = static_cast<GSErrCode> (0x81060066);
constexpr GSErrCode APIERR_BADNAME            = static_cast<GSErrCode> (0x81060067);
constexpr GSErrCode APIERR_BADPARS            = static_cast<GSErrCode> (0x81060068);
constexpr GSErrCode APIERR_BADPOLY            = static_cast<GSErrCode> (0x81060069);
constexpr GSErrCode APIERR_BADDATABASE        = static_cast<GSErrCode> (0x8106006A);
constexpr GSErrCode APIERR_BADWINDOW          = static_cast<GSErrCode> (0x8106006B);
constexpr GSErrCode APIERR_BADKEYCODE         = static_cast<GSErrCode> (0x8106006C);
constexpr GSErrCode APIERR_BADPLATFORMSIGN    = static_cast<GSErrCode> (0x8106006D);
constexpr GSErrCode APIERR_BADPLANE           = static_cast<GSErrCode> (0x8106006E);
constexpr GSErrCode APIERR_BADUSERID          = static_cast<GSErrCode> (0x8106006F);
constexpr GSErrCode APIERR_BADVALUE           = static_cast<GSErrCode> (0x81060070);
constexpr GSErrCode APIERR_BADELEMENTTYPE     = static_cast<GSErrCode> (0x81060071);
constexpr GSErrCode APIERR_IRREGULARPOLY      = static_cast<GSErrCode> (0x81060072);
// A new block starts at 0xC9, decimal 201. It is not contiguous: after 0xD3 (211) the next code is
// 0xDC (220), so a range test would also take in numbers that have no name here.
constexpr GSErrCode APIERR_NO3D               = static_cast<GSErrCode> (0x810600C9);
constexpr GSErrCode APIERR_NOMORE             = static_cast<GSErrCode> (0x810600CA);
constexpr GSErrCode APIERR_NOPLAN             = static_cast<GSErrCode> (0x810600CB);
constexpr GSErrCode APIERR_NOLIB              = static_cast<GSErrCode> (0x810600CC);
constexpr GSErrCode APIERR_NOLIBSECT          = static_cast<GSErrCode> (0x810600CD);
constexpr GSErrCode APIERR_NOSEL              = static_cast<GSErrCode> (0x810600CE);
constexpr GSErrCode APIERR_NOTEDITABLE        = static_cast<GSErrCode> (0x810600CF);
constexpr GSErrCode APIERR_NOTSUBTYPEOF       = static_cast<GSErrCode> (0x810600D0);
constexpr GSErrCode APIERR_NOTEQUALMAIN       = static_cast<GSErrCode> (0x810600D1);
constexpr GSErrCode APIERR_NOTEQUALREVISION   = static_cast<GSErrCode> (0x810600D2);
constexpr GSErrCode APIERR_NOTEAMWORKPROJECT  = static_cast<GSErrCode> (0x810600D3);
constexpr GSErrCode APIERR_NOUSERDATA         = static_cast<GSErrCode> (0x810600DC);
constexpr GSErrCode APIERR_MOREUSER           = static_cast<GSErrCode> (0x810600DD);
constexpr GSErrCode APIERR_LINKEXIST          = static_cast<GSErrCode> (0x810600DE);
constexpr GSErrCode APIERR_LINKNOTEXIST       = static_cast<GSErrCode> (0x810600DF);
constexpr GSErrCode APIERR_WINDEXIST          = static_cast<GSErrCode> (0x810600E0);
constexpr GSErrCode APIERR_WINDNOTEXIST       = static_cast<GSErrCode> (0x810600E1);
constexpr GSErrCode APIERR_UNDOEMPTY          = static_cast<GSErrCode> (0x810600E2);
constexpr GSErrCode APIERR_REFERENCEEXIST     = static_cast<GSErrCode> (0x810600E3);
constexpr GSErrCode APIERR_NAMEALREADYUSED    = static_cast<GSErrCode> (0x810600E4);
// The block from 0x12D, decimal 301; it runs without a gap to 0x135, decimal 309.
constexpr GSErrCode APIERR_ATTREXIST          = static_cast<GSErrCode> (0x8106012D);
constexpr GSErrCode APIERR_DELETED            = static_cast<GSErrCode> (0x8106012E);
constexpr GSErrCode APIERR_LOCKEDLAY          = static_cast<GSErrCode> (0x8106012F);
constexpr GSErrCode APIERR_HIDDENLAY          = static_cast<GSErrCode> (0x81060130);
constexpr GSErrCode APIERR_INVALFLOOR         = static_cast<GSErrCode> (0x81060131);
constexpr GSErrCode APIERR_NOTMINE            = static_cast<GSErrCode> (0x81060132);
constexpr GSErrCode APIERR_NOACCESSRIGHT      = static_cast<GSErrCode> (0x81060133);
constexpr GSErrCode APIERR_BADPROPERTY        = static_cast<GSErrCode> (0x81060134);
constexpr GSErrCode APIERR_BADCLASSIFICATION  = static_cast<GSErrCode> (0x81060135);
constexpr GSErrCode APIERR_MODULNOTINSTALLED  = static_cast<GSErrCode> (0x81060191);
constexpr GSErrCode APIERR_MODULCMDMINE       = static_cast<GSErrCode> (0x81060192);
constexpr GSErrCode APIERR_MODULCMDNOTSUPPORTED = static_cast<GSErrCode> (0x81060193);
constexpr GSErrCode APIERR_MODULCMDVERSNOTSUPPORTED = static_cast<GSErrCode> (0x81060194);
constexpr GSErrCode APIERR_NOMODULEDATA       = static_cast<GSErrCode> (0x81060195);
// The codes from 0x1F5 (501) fall into short runs with gaps between them: PAR from 501, RUN from
// 510, EOL at 520 and TAB at 530.
constexpr GSErrCode APIERR_PAROVERLAP         = static_cast<GSErrCode> (0x810601F5);
constexpr GSErrCode APIERR_PARMISSING         = static_cast<GSErrCode> (0x810601F6);
constexpr GSErrCode APIERR_PAROVERFLOW        = static_cast<GSErrCode> (0x810601F7);
constexpr GSErrCode APIERR_PARIMPLICIT        = static_cast<GSErrCode> (0x810601F8);
constexpr GSErrCode APIERR_RUNOVERLAP         = static_cast<GSErrCode> (0x810601FE);
constexpr GSErrCode APIERR_RUNMISSING         = static_cast<GSErrCode> (0x810601FF);
constexpr GSErrCode APIERR_RUNOVERFLOW        = static_cast<GSErrCode> (0x81060200);
constexpr GSErrCode APIERR_RUNIMPLICIT        = static_cast<GSErrCode> (0x81060201);
constexpr GSErrCode APIERR_RUNPROTECTED       = static_cast<GSErrCode> (0x81060202);
constexpr GSErrCode APIERR_EOLOVERLAP         = static_cast<GSErrCode> (0x81060208);
constexpr GSErrCode APIERR_TABOVERLAP         = static_cast<GSErrCode> (0x81060212);
// Numbering jumps from 0x212 (530) to 0x385 (901) here, and again to 0x3E9 (1001) for the last two
// codes.
constexpr GSErrCode APIERR_NOTINIT            = static_cast<GSErrCode> (0x81060385);
constexpr GSErrCode APIERR_NESTING            = static_cast<GSErrCode> (0x81060386);
constexpr GSErrCode APIERR_NOTSUPPORTED       = static_cast<GSErrCode> (0x81060387);
constexpr GSErrCode APIERR_REFUSEDCMD         = static_cast<GSErrCode> (0x81060388);
constexpr GSErrCode APIERR_REFUSEDPAR         = static_cast<GSErrCode> (0x81060389);
constexpr GSErrCode APIERR_READONLY           = static_cast<GSErrCode> (0x8106038A);
constexpr GSErrCode APIERR_SERVICEFAILED      = static_cast<GSErrCode> (0x8106038B);
constexpr GSErrCode APIERR_COMMANDFAILED      = static_cast<GSErrCode> (0x8106038C);
constexpr GSErrCode APIERR_NEEDSUNDOSCOPE     = static_cast<GSErrCode> (0x8106038D);
constexpr GSErrCode APIERR_MISSINGCODE        = static_cast<GSErrCode> (0x810603E9);
constexpr GSErrCode APIERR_MISSINGDEF         = static_cast<GSErrCode> (0x810603EA);

// ---------------------------------------------------------------- basic records
struct API_Guid {
    // The first three fields are multi-byte integers in the machine's byte order, so on a
    // little-endian machine the raw bytes of a record are not in the order in which the fields'
    // hexadecimal digits read.
    UInt32 time_low;
    UInt16 time_mid;
    UInt16 time_hi_and_version;
    UInt8  clock_seq_hi_and_reserved;
    UInt8  clock_seq_low;
    UInt8  node[6];
};
// The fields add up to 4 + 2 + 2 + 1 + 1 + 6 = 16 bytes, so the assertion also proves that there
// is no padding. A field added or widened stops the build here.
static_assert (sizeof (API_Guid) == 16, "API_Guid is 16 bytes");

// Every field is zero, so a record cleared byte-wise holds a guid equal to this one.
constexpr API_Guid APINULLGuid = {0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0}};
bool operator== (const API_Guid& a, const API_Guid& b);
// Defined through operator==, so the two cannot disagree when the comparison changes.
inline bool operator!= (const API_Guid& a, const API_Guid& b) { return !(a == b); }
GS::Guid APIGuid2GSGuid (const API_Guid& guid);
API_Guid GSGuid2APIGuid (const GS::Guid& guid);
GS::UniString APIGuidToString (const API_Guid& guid);
API_Guid APIGuidFromString (const char* text);
// The std::hash specialisation below forwards to this functor, so standard unordered containers
// can take API_Guid as a key without naming a hasher. Guids that compare equal must hash equal; a
// change to operator== has to keep that true.
struct API_GuidHash { size_t operator() (const API_Guid& g) const; };

namespace std { template <> struct hash<API_Guid> { size_t operator() (const API_Guid& g) const { return API_GuidHash () (g); } }; }

// Counts array elements, not letters: API_Texture::texName has this size and ends with a NUL,
// which leaves 255 UTF-16 units for the text.
constexpr Int32 API_UniLongNameLen = 256;

// These small records have no member initialisers, so a local one declared without braces holds
// indeterminate values.
struct API_Coord   { double x; double y; };
struct API_Coord3D { double x; double y; double z; };
struct API_Sector  { API_Coord c1; API_Coord c2; };   // a plan segment from c1 to c2
// Brace initialisation goes by position, with both minima before the maxima: a box 4 wide and 3
// deep at the origin is {0, 0, 4, 3}. Reordering the members would silently change such
// initialisers.
struct API_Box     { double xMin; double yMin; double xMax; double yMax; };
struct API_Box3D   { double xMin; double yMin; double zMin; double xMax; double yMax; double zMax; };
struct API_RGBColor  { double f_red; double f_green; double f_blue; };
struct API_RGBAColor { double f_red; double f_green; double f_blue; double f_alpha; };
struct API_PolyArc { Int32 begIndex; Int32 endIndex; double arcAngle; };

// An attribute index wraps one 32-bit number.
class API_AttributeIndex {
public:
    // Leaves the number unset in a plain declaration. API_AttributeIndex () or empty braces give
    // zero, because the constructor is defaulted and not written out.
    API_AttributeIndex () = default;
    // Explicit, so a bare number never turns into an index unnoticed in a call or an assignment.
    explicit API_AttributeIndex (Int32 value) : index (value) {}
    Int32 ToInt32_Deprecated () const { return index; }
    // Compares the numbers alone. The index does not record its attribute kind, so layer 3 and
    // fill 3 compare equal; the caller has to keep the kinds apart.
    bool operator== (const API_AttributeIndex& o) const { return index == o.index; }
    bool operator!= (const API_AttributeIndex& o) const { return index != o.index; }
    // False for zero as well as for negative numbers.
    bool IsPositive () const { return index > 0; }
private:
    Int32 index;    // no initialiser: records that hold an index stay trivial (cleared byte-wise)
};
inline API_AttributeIndex ACAPI_CreateAttributeIndex (Int32 value) { return API_AttributeIndex (value); }

// A plain alias: the compiler accepts any Int32 here, unlike API_AttributeIndex.
typedef Int32 API_StoryIndex;

// ---------------------------------------------------------------- element types
enum API_ElemTypeID : Int32 {
    // Zero is kept for no element type, so a record cleared byte-wise does not pass for a wall.
    API_ZombieElemID       = 0,
    API_WallID             = 1,
    API_ColumnID           = 2,
    API_BeamID             = 3,
    API_WindowID           = 4,
    API_DoorID             = 5,
    API_ObjectID           = 6,
    API_LampID             = 7,
    API_SlabID             = 8,
    API_RoofID             = 9,
    API_MeshID             = 10,
    API_DimensionID        = 11,
    API_RadialDimensionID  = 12,
    API_LevelDimensionID   = 13,
    API_AngleDimensionID   = 14,
    API_TextID             = 15,
    API_LabelID            = 16,
    API_ZoneID             = 17,
    API_HatchID            = 18,
    API_LineID             = 19,
    API_PolyLineID         = 20,
    API_ArcID              = 21,
    API_CircleID           = 22,
    API_SplineID           = 23,
    API_HotspotID          = 24,
    API_CutPlaneID         = 25,
    API_CameraID           = 26,
    API_CamSetID           = 27,
    API_GroupID            = 28,
    API_SectElemID         = 29,
    API_DrawingID          = 30,
    API_PictureID          = 31,
    API_DetailID           = 32,
    API_ElevationID        = 33,
    API_InteriorElevationID = 34,
    API_WorksheetID        = 35,
    API_HotlinkID          = 36,
    API_CurtainWallID      = 37,
    API_CurtainWallSegmentID = 38,
    API_CurtainWallFrameID = 39,
    API_CurtainWallPanelID = 40,
    API_CurtainWallJunctionID = 41,
    API_CurtainWallAccessoryID = 42,
    API_ShellID            = 43,
    API_SkylightID         = 44,
    API_MorphID            = 45,
    API_ChangeMarkerID     = 46,
    API_StairID            = 47,
    API_RailingID          = 48,
    API_OpeningID          = 49,
    // An alias of the highest number, equal to API_OpeningID, so a switch cannot have a case for
    // both. It has to move when a type is added after 49, or loops that end at it miss the new
    // one.
    API_LastElemType       = 49
};

typedef Int32 API_ElemVariationID;
// The same zero that the one-argument constructor of API_ElemType sets.
constexpr API_ElemVariationID APIVarId_Generic = 0;

struct API_ElemType {
    API_ElemTypeID      typeID;
    API_ElemVariationID variationID;
    API_Guid            classificationID;
    API_ElemType () = default;     // trivial, so element records can be cleared byte-wise; API_ElemType () is zero
    // Not explicit, so a bare API_ElemTypeID converts to a full type with variation 0 and the null
    // classification.
    API_ElemType (API_ElemTypeID t) : typeID (t), variationID (0), classificationID (APINULLGuid) {}
    API_ElemType (API_ElemTypeID t, API_ElemVariationID v) : typeID (t), variationID (v), classificationID (APINULLGuid) {}
    // All three members must match. Comparing with a bare API_ObjectID converts it first, so an
    // object with variation 5 is not equal to it; to test the kind alone, compare typeID.
    bool operator== (const API_ElemType& o) const { return typeID == o.typeID && variationID == o.variationID && classificationID == o.classificationID; }
};

// Has no initialisers of its own, and API_ElemType's default constructor sets nothing either, so
// value-initialise it or clear it before filling in single members.
struct API_ToolBoxItem {
    API_ElemType type;
    Int32        pictIndex;
    Int32        filler[4];
};

// ---------------------------------------------------------------- neigs (selected element references)
typedef Int32 API_NeigID;
// A numbering separate from API_ElemTypeID, so one must not be cast to the other. Walls are 1 in
// both, but a roof is 17 here and 9 there, where 17 is a zone.
constexpr API_NeigID APINeig_None = 0;
constexpr API_NeigID APINeig_Wall = 1;
constexpr API_NeigID APINeig_Roof = 17;
constexpr API_NeigID APINeig_Symb = 13;
constexpr API_NeigID APINeig_Hatch = 40;
constexpr API_NeigID APINeig_Hot  = 43;
constexpr API_NeigID APINeig_Skylight = 60;
// Slabs are 16 here and 8 in API_ElemTypeID, where 16 is a label.
constexpr API_NeigID APINeig_Ceil = 16;       // slab
constexpr API_NeigID APINeig_Word = 42;       // text

struct API_Neig {
    API_NeigID neigID;
    API_Guid   guid;
    UInt32     flags;
    Int32      inIndex;
    API_Coord3D ptIndex;
    // Written out, unlike the defaulted constructors above, so even a plain declaration starts as
    // an empty reference with every member set.
    API_Neig () : neigID (APINeig_None), guid (APINULLGuid), flags (0), inIndex (0), ptIndex {0, 0, 0} {}
    // Sets the guid only: neigID stays APINeig_None, so code that receives such a reference cannot
    // tell the element's kind from neigID. Explicit, so a guid is not taken for a reference by
    // accident.
    explicit API_Neig (const API_Guid& g) : neigID (APINeig_None), guid (g), flags (0), inIndex (0), ptIndex {0, 0, 0} {}
};
