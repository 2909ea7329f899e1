/*
 * Turns the upward-facing top surfaces of one roof into flat planes in `roofs`. RoofAppend first
 * settles which surface material marks the top; when the roof's own settings cannot tell it apart,
 * three temporary overrides are put on. It then walks the 3D bodies, keeps the polygons with that
 * material's name and an upward normal, joins them, chains their edges into closed contours and
 * unfolds each into a plane. Once overrides are on, every return goes through RoofAppendTakaritas,
 * which restores the roof and frees the buffers, so a new return path there must do the same.
 */
#include "RoofReader.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Messages.hpp"
#include "ResourceIds.hpp"
#include "RoofGeometry.hpp"
#include "RoofPlanes.hpp"
#include "TopPolygons.hpp"
#include "attributes/AttributeReads.hpp"
#include "attributes/AttributeRecords.hpp"
#include "generic/Database.hpp"
#include "generic/GenericHelpers.hpp"
#include "generic/Selection.hpp"
#include "generic/Story.hpp"
#include "utils/Utf8Text.hpp"

namespace {

// A normal needs at least this much z to face upwards.
constexpr double UpwardNormalZ = 1e-5;
// Lifts the base level just above the first vertex and the story level just below the story.
constexpr double LevelMargin = 0.001;

constexpr short WarningInfoItem = 3;
constexpr short WarningSelectButton = 1;
constexpr short WarningCancelButton = 2;
constexpr size_t WarningTextSize = 512;
constexpr size_t ElementInfoSize = 256;
constexpr Int32 AllSkins = 0x7fffffff;

// Items of ErrorsStrListId.
constexpr short ReadFailedText = 15;
constexpr short NoTopPolygonText = 16;
constexpr short MaterialWarningText = 1;
// Why a roof could not be read: each names the roof; a host code follows where there is one.
constexpr short RoofUnreadableReason = 44;
constexpr short RoofMaterialsUnreadableReason = 45;
constexpr short SurfaceListUnreadableReason = 46;
constexpr short TopSurfaceUnknownReason = 47;
constexpr short RoofModelUnreadableReason = 48;
constexpr short RoofStoryUnreadableReason = 49;
constexpr short RoofMemoryReason = 50;
constexpr short RoofRestoreFailedReason = 51;

// ---------------------------------------------------------------- attribute reads

GSErrCode ReadAttribute (API_AttrTypeID type, Int32 index, API_Attribute& attr)
{
    std::memset (&attr, 0, sizeof attr);
    attr.header.typeID = type;
    attr.header.index = vemrox::CreateAttributeIndex (index);
    return ACAPI_Attribute_Get (&attr);
}

GSErrCode SurfaceOfBuildingMaterial (Int32 buildingMaterial, Int32* surface)
{
    API_Attribute attr;
    const GSErrCode err = ReadAttribute (API_BuildingMaterialID, buildingMaterial, attr);
    if (err == NoError)
        *surface = vemrox::GetAttributeIndex (attr.buildingMaterial.defaultSurface);
    return err;
}

// The surface materials of a composite's first maxSkins skins, top skin first.
GSErrCode SkinSurfaces (Int32 composite, GS::Array<Int32>& surfaces, Int32 maxSkins)
{
    surfaces.Clear ();
    API_Attribute attr;
    GSErrCode err = ReadAttribute (API_CompWallID, composite, attr);
    if (err != NoError)
        return err;

    API_AttributeDef defs;
    std::memset (&defs, 0, sizeof defs);
    // The skins are in the definition, not in the attribute record, and their handles are owned
    // here until the dispose call below.
    err = ACAPI_Attribute_GetDef (API_CompWallID, vemrox::CreateAttributeIndex (composite), &defs);
    if (err != NoError)
        return err;

    // Never read past the skins the host handed over, whatever the record claims.
    Int32 nSkins = attr.compWall.nComps;
    // A missing skin handle counts as 0 entries, so the loop never dereferences it.
    const Int32 inHandle = defs.cwall_compItems == nullptr
        ? 0 : BMGetHandleSize (reinterpret_cast<GSConstHandle> (defs.cwall_compItems)) / static_cast<Int32> (sizeof (API_CWallComponent));
    // With 5 skins in the record, 4 in the handle and maxSkins 1, one skin is read; the outer
    // maximum turns a negative count into 0.
    nSkins = std::max<Int32> (0, std::min ({nSkins, inHandle, maxSkins}));
    for (Int32 i = 0; i < nSkins && err == NoError; ++i) {
        Int32 surface = 0;
        err = SurfaceOfBuildingMaterial (vemrox::GetAttributeIndex ((*defs.cwall_compItems)[i].buildingMaterial), &surface);
        if (err == NoError)
            surfaces.Push (surface);
    }
    // Reached after a failed skin too, since the loop ends on the error instead of returning;
    // `surfaces` then holds only the skins before it.
    ACAPI_DisposeAttrDefsHdls (&defs);
    return err;
}

// ---------------------------------------------------------------- 3D model reads

GSErrCode ReadComponent (API_3DTypeID type, Int32 index, API_Component3D& component)
{
    std::memset (&component, 0, sizeof component);
    component.header.typeID = type;
    component.header.index = index;
    return vemrox::Get3DComponent (component);
}

// Work buffers of one polygon: its vertices, and the end of every contour
// (first entry 0), both in host memory blocks that grow as needed.
template <typename T>
bool PushToHandle (GSHandle* handle, Int32* count, const T& value)
{
    // Capacity is compared in bytes. The first block holds 16 entries; the 17th Int32 needs 68
    // bytes against 64, so the block grows to 136, room for 34.
    const Int32 needed = (*count + 1) * static_cast<Int32> (sizeof (T));
    if (*handle == nullptr) {
        *handle = BMAllocateHandle (16 * static_cast<Int32> (sizeof (T)), ALLOCATE_CLEAR, 0);
        if (*handle == nullptr)
            return false;
    }
    if (BMGetHandleSize (*handle) < needed) {
        GSHandle grown = BMReallocHandle (*handle, 2 * needed, 0, 0);
        if (grown == nullptr)
            return false;
        *handle = grown;
    }
    reinterpret_cast<T*> (**handle)[(*count)++] = value;
    return true;
}

// Does not free its handles: RoofAppend owns one instance and releases both through its clean-up.
// Contour k covers the vertices from ends[k - 1] up to but not including ends[k], so a square with
// a triangular hole has ends 0, 5, 9 with the closing repeats counted.
struct PolygonBuffers {
    GSHandle coords = nullptr;      // API_Coord3D
    GSHandle ends = nullptr;        // Int32
    Int32    nCoords = 0;
    Int32    nEnds = 0;

    // The pointer holds only until the next push, which may move the block, and something must
    // have been pushed before, as the handle is dereferenced unchecked.
    API_Coord3D* Coords () const { return reinterpret_cast<API_Coord3D*> (*coords); }
    const Int32* Ends () const { return reinterpret_cast<const Int32*> (*ends); }
};


// True when the vertices from..to-1 hold at least three different points.
bool HasThreeDistinct (const API_Coord3D* v, Int32 from, Int32 to)
{
    // Index of the first point that differs from v[from], -1 until found. A, B, A, B gives false,
    // while A, A, B, C gives true at C.
    Int32 second = -1;
    for (Int32 i = from + 1; i < to; ++i) {
        if (second < 0) {
            if (!SameNode (v[i], v[from]))
                second = i;
        } else if (!SameNode (v[i], v[from]) && !SameNode (v[i], v[second])) {
            return true;
        }
    }
    return false;
}

// Collects one polygon's contours from its chained, signed edges. Each contour ends
// with an exact repeat of its first vertex; empty and degenerate contours are
// left out, and *usable is false when the outer contour is degenerate.
class ContourCollector {
public:
    explicit ContourCollector (PolygonBuffers& b) : buf (b) {}

    // Sets the counts back to zero but keeps the blocks, so one pair of buffers serves polygon
    // after polygon. The leading 0 gives the first contour a start entry like the others.
    bool Start ()
    {
        buf.nCoords = 0;
        buf.nEnds = 0;
        return PushToHandle<Int32> (&buf.ends, &buf.nEnds, 0);
    }

    bool AddEdge (const API_Coord3D& a, const API_Coord3D& b)
    {
        // Both ends are tested against the previous edge before it is replaced.
        for (const API_Coord3D* p : {&a, &b}) {
            // Edges AB, BC, CD, DA store A B, then C, D and A: the end shared with the previous
            // edge is dropped whichever way round it was given, and the last edge brings the
            // closing A.
            if (hasPrevious && (SameNode (*p, prevA) || SameNode (*p, prevB)))
                continue;
            if (!PushToHandle (&buf.coords, &buf.nCoords, *p))
                return false;
        }
        prevA = a;
        prevB = b;
        hasPrevious = true;
        return true;
    }

    bool EndContour ()
    {
        // The next contour starts afresh: its first edge keeps both its vertices.
        hasPrevious = false;
        const Int32 start = buf.nEnds > 0 ? buf.Ends ()[buf.nEnds - 1] : 0;
        const Int32 count = buf.nCoords - start;
        if (count == 0)
            return true;
        // Only the leading 0 is stored until a contour is kept, so an end count of 1 means that no
        // outer contour exists yet.
        const bool outer = buf.nEnds == 1;

        const API_Coord3D first = buf.Coords ()[start];
        // A last vertex that SameNode already takes for the first is overwritten, not doubled, so
        // the two become equal to the last bit; an open contour gets the repeat added.
        if (count > 1 && SameNode (buf.Coords ()[buf.nCoords - 1], first))
            buf.Coords ()[buf.nCoords - 1] = first;
        else if (!PushToHandle (&buf.coords, &buf.nCoords, first))
            return false;

        if (!HasThreeDistinct (buf.Coords (), start, buf.nCoords - 1)) {
            // Rolling the count back drops the contour from the coordinates; no end was stored for
            // it. A degenerate outer contour also bars the polygon for good, even if a later hole
            // passes.
            buf.nCoords = start;
            if (outer)
                degenerateOuter = true;
            return true;
        }
        return PushToHandle<Int32> (&buf.ends, &buf.nEnds, buf.nCoords);
    }

    bool Usable () const { return !degenerateOuter && buf.nEnds > 1; }

private:
    PolygonBuffers& buf;
    API_Coord3D prevA = {0.0, 0.0, 0.0};
    API_Coord3D prevB = {0.0, 0.0, 0.0};
    bool hasPrevious = false;
    bool degenerateOuter = false;
};

GSErrCode ReadVertex (Int32 index, API_Coord3D* v)
{
    API_Component3D comp;
    const GSErrCode err = ReadComponent (API_VertID, index, comp);
    if (err == NoError)
        *v = {comp.vert.x, comp.vert.y, comp.vert.z};
    return err;
}

// Reads the polygon edges fpedg..lpedg.
GSErrCode ReadPolygonEdges (const API_PgonType& pgon, TopPolygon& top)
{
    for (Int32 k = pgon.fpedg; k <= pgon.lpedg; ++k) {
        API_Component3D comp;
        GSErrCode err = ReadComponent (API_PedgID, k, comp);
        if (err != NoError)
            return err;
        const Int32 e = comp.pedg.pedg;
        // An entry of 0 separates contours; it becomes a marker edge whose points are not used.
        if (e == 0) {
            top.edges.push_back ({{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, true});
            continue;
        }
        err = ReadComponent (API_EdgeID, std::abs (e), comp);
        if (err != NoError)
            return err;
        // The sign gives the direction of travel: -7, with edge 7 running from vertex 3 to 5,
        // yields 5 and then 3, so that neighbouring edges meet.
        const Int32 first = e > 0 ? comp.edge.vert1 : comp.edge.vert2;
        const Int32 second = e > 0 ? comp.edge.vert2 : comp.edge.vert1;
        API_Coord3D a, b;
        if ((err = ReadVertex (first, &a)) != NoError || (err = ReadVertex (second, &b)) != NoError)
            return err;
        top.edges.push_back ({a, b, false});
    }
    return NoError;
}

// Chains one top polygon's edges into the buffers.
bool CollectPolygon (const TopPolygon& top, PolygonBuffers& buf, bool* usable)
{
    ContourCollector collector (buf);
    if (!collector.Start ())
        return false;
    for (const ModelEdge& edge : top.edges) {
        if (edge.contourEnd ? !collector.EndContour () : !collector.AddEdge (edge.a, edge.b))
            return false;
    }
    // No marker is needed after the last contour, as it is ended here; if one did follow, the
    // empty contour would be passed over.
    if (!collector.EndContour ())
        return false;
    *usable = collector.Usable ();
    return true;
}

// ---------------------------------------------------------------- planes

GSErrCode CurrentStoryLevel (double* level)
{
    API_StoryInfo info;
    std::memset (&info, 0, sizeof info);
    GSErrCode err = vemrox::Story::GetSettings (info, 0);
    if (err != NoError)
        return err;
    // Stories count from firstStory, which can be negative: first -1 and active 1 give entry 2.
    // The handle's real size bounds it.
    const Int32 entry = info.actStory - info.firstStory;
    const Int32 nStories = BMGetHandleSize (reinterpret_cast<GSConstHandle> (info.data)) / static_cast<Int32> (sizeof (API_StoryType));
    if (entry < 0 || entry >= nStories)
        err = APIERR_BADINDEX;
    else
        *level = (*info.data)[entry].level;
    // The story data is owned here once GetSettings succeeds and is freed on the bad-index path as
    // well, which is why that path sets err instead of returning.
    BMKillHandle (reinterpret_cast<GSHandle*> (&info.data));
    return err;
}

// Fills a plane from the collected polygon and its upward normal.
void FillPlane (myRoof_T& plane, const PolygonBuffers& buf, const API_Coord3D& nrm, double storyLevel)
{
    // Needs at least one kept contour, as v[0] is read at once, and a normal with positive z,
    // which keeps the divisor cosS above 0.
    const Int32 n = buf.nCoords;
    const API_Coord3D* v = buf.Coords ();

    plane.selected = 1;
    plane.dummyGroup = 0;
    plane.netArea = 0.0;
    plane.vertices.SetSize (n);
    plane.status.SetSize (n);
    plane.edgeObjects.SetSize (n);
    plane.geomStatus.SetSize (n);
    // One entry longer than the other arrays; the extra one at the end is set to the origin below.
    plane.poly2D.SetSize (n + 1);
    plane.origin = {v[0].x, v[0].y};

    // Plan direction of the plane's horizontal contour vector.
    const API_Coord3D c = MultiVect (nrm, API_Coord3D {0.0, 0.0, 1.0});
    plane.refLine[0] = plane.origin;
    plane.refLine[1] = {plane.origin.x + c.x, plane.origin.y + c.y};
    double phi = 0.0;
    if (!(EqD (c.x, 0.0) && EqD (c.y, 0.0))) {
        const API_Coord u = UnitVector2D ({c.x, c.y});
        // asin covers only -pi/2..pi/2, so directions with negative x are mirrored: u = (-0.6,
        // 0.8) gives pi - 0.927 = 2.214. A plane without a contour direction keeps phi at 0.
        phi = u.x >= 0.0 ? std::asin (u.y) : RoofTol::Pi - std::asin (u.y);
    }
    plane.fallAngle = phi;

    // A vertex at 6.2 over a story at 3.0 gives a base level of 3.201 and a story level of 2.999.
    plane.baseLevel = (v[0].z + LevelMargin) - storyLevel;
    plane.storyLevel = storyLevel - LevelMargin;

    const double horiz = std::sqrt (nrm.x * nrm.x + nrm.y * nrm.y);
    // horiz over the normal's length is the sine of the slope, so the normal needs no unit length:
    // (0, 3, 4) gives asin (0.6) = 0.6435.
    const double s = std::asin (horiz / std::sqrt (horiz * horiz + nrm.z * nrm.z));
    plane.slope = -s;
    plane.turned = false;
    if (s > 0.0) {
        plane.slope = s;
        plane.fallAngle = phi + RoofTol::Pi;
        plane.turned = true;
    }

    // Unfold into the plane: x' along the contour line, y' down the fall line in true length.
    const double cosPhi = std::cos (phi);
    const double sinPhi = std::sin (phi);
    const double cosS = std::cos (s);
    for (Int32 k = 1; k < buf.nEnds; ++k) {
        const Int32 from = buf.Ends ()[k - 1];
        const Int32 to = buf.Ends ()[k];
        double sum = 0.0;
        for (Int32 i = from; i < to; ++i) {
            const double dx = v[i].x - plane.origin.x;
            const double dy = v[i].y - plane.origin.y;
            // Offsets along the contour line keep their plan length; those across it are divided
            // by the slope's cosine, so 2 m in plan at 60 degrees (cosine 0.5) becomes 4 m.
            const API_Coord q = {cosPhi * dx + sinPhi * dy, (cosPhi * dy - sinPhi * dx) / cosS};
            plane.poly2D[i] = q;
            plane.vertices[i] = v[i];
            plane.status[i] = k > 1 ? RoofVertexInHole : 0;
            plane.edgeObjects[i] = APINULLGuid;
            plane.geomStatus[i] = 0;
            // Shoelace terms over consecutive pairs; the closing repeat supplies the last edge, so
            // no wrap-around is needed.
            if (i > from)
                sum += plane.poly2D[i - 1].x * q.y - plane.poly2D[i - 1].y * q.x;
        }
        // The absolute value makes the contour's turning direction irrelevant: a 4 by 3 outline
        // with a 1 by 1 hole gives 12 - 1 = 11.
        const double area = std::fabs (sum / 2.0);
        plane.netArea += k == 1 ? area : -area;
        plane.status[to - 1] |= RoofVertexClosing;
    }
    plane.poly2D[n] = {0.0, 0.0};
}

// ---------------------------------------------------------------- temporary overrides

RoofSurfaceSettings SettingsOf (const API_RoofType& roof)
{
    RoofSurfaceSettings s;
    s.materialsChained = roof.shellBase.materialsChained;
    s.topMat = roof.shellBase.topMat;
    s.sidMat = roof.shellBase.sidMat;
    s.botMat = roof.shellBase.botMat;
    return s;
}

// The mask limits the change to this one field, so the other values in the passed copy, even
// outdated ones, do not reach the roof.
GSErrCode ChangeChained (API_Element element, bool chained)
{
    API_Element mask;
    ACAPI_ELEMENT_MASK_CLEAR (mask);
    ACAPI_ELEMENT_MASK_SET (mask, API_RoofType, shellBase.materialsChained);
    element.roof.shellBase.materialsChained = chained;
    return ACAPI_Element_Change (&element, &mask, nullptr, 0, true);
}

GSErrCode ChangeOverrides (API_Element element, const API_OverriddenAttribute& top, const API_OverriddenAttribute& side,
                           const API_OverriddenAttribute& bottom)
{
    API_Element mask;
    ACAPI_ELEMENT_MASK_CLEAR (mask);
    ACAPI_ELEMENT_MASK_SET (mask, API_RoofType, shellBase.topMat);
    ACAPI_ELEMENT_MASK_SET (mask, API_RoofType, shellBase.sidMat);
    ACAPI_ELEMENT_MASK_SET (mask, API_RoofType, shellBase.botMat);
    element.roof.shellBase.topMat = top;
    element.roof.shellBase.sidMat = side;
    element.roof.shellBase.botMat = bottom;
    return ACAPI_Element_Change (&element, &mask, nullptr, 0, true);
}

// Gives the roof three different surface overrides (chain flag off first). On
// failure every change made here is undone. *top receives the top's material.
GSErrCode ApplyTemporaryOverrides (const API_Element& element, bool* applied, Int32* top)
{
    *applied = false;
    GS::Array<API_Attribute> surfaces;
    GSErrCode err = vemrox::Attribute::GetAttributes (API_MaterialID, surfaces);
    // Only the indices are needed: what the host allocated in the records goes at once.
    for (API_Attribute& surface : surfaces)
        vemrox::Attribute::ReleaseMaterialRecord (surface);
    // Records are released before the error is looked at, so a partly filled list is freed too.
    if (err != NoError)
        return err;
    // Too few surfaces is no error: *applied stays false and *top is left alone, and RoofAppend
    // then ends in its material warning. The two failed changes below take the same way.
    if (surfaces.GetSize () < 3)
        return NoError;

    const bool wasChained = element.roof.shellBase.materialsChained;
    if (wasChained && ChangeChained (element, false) != NoError)
        return NoError;

    // Three different indices are what matter, not which ones: the top's polygons can then be
    // picked out by material name.
    const API_OverriddenAttribute topMat = {true, surfaces[0].header.index};
    const API_OverriddenAttribute sidMat = {true, surfaces[1].header.index};
    const API_OverriddenAttribute botMat = {true, surfaces[2].header.index};
    if (ChangeOverrides (element, topMat, sidMat, botMat) != NoError) {
        if (wasChained)
            ChangeChained (element, true);
        return NoError;
    }
    *applied = true;
    *top = vemrox::GetAttributeIndex (surfaces[0].header.index);
    return NoError;
}

// The roof-material warning; answer 1 selects the roof.
void WarnMaterial (const API_Guid& roofGuid)
{
    GS::UniString infoString;
    vemrox::Database::GetElementInfoString (roofGuid, infoString);
    char info[ElementInfoSize] = {};
    vemrox::CopyUTF8 (info, sizeof info, vemrox::ToUTF8 (infoString));

    const short result = DGModalDialog (ACAPI_GetOwnResModule (), RoofMaterialWarningDialogId, ACAPI_GetOwnResModule (),
                                        Warning_Handler, reinterpret_cast<DGUserData> (info));
    if (result == WarningSelectButton) {
        vemrox::Selection::Select (GS::Array<API_Neig> (), false);
        API_Neig neig (roofGuid);
        neig.neigID = APINeig_Roof;
        GS::Array<API_Neig> list;
        list.Push (neig);
        vemrox::Selection::Select (list, true);
    }
}

// Copies the format into out, the text in place of its first "%s" and "%%" as "%";
// anything else stands as it is, so a stray directive cannot read past the argument.
// What does not fit is left out by whole characters.
void FormatWithText (const char* format, const char* text, char* out, size_t size)
{
    std::string result;
    bool used = false;
    // "Roof %s, 100%%" with R1 gives "Roof R1, 100%". The inserted text is not scanned, so a
    // percent sign in a roof's name stays, and p[1] is at worst the terminator.
    for (const char* p = format; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == '%') {
            result += '%';
            ++p;
        } else if (!used && p[0] == '%' && p[1] == 's') {
            result += text;
            used = true;
            ++p;
        } else {
            result += *p;
        }
    }
    vemrox::CopyUTF8 (out, size, result);
}

// The element as the user knows it: its element information, else its GUID.
std::string ElementName (const API_Guid& elementGuid)
{
    GS::UniString info;
    if (vemrox::Database::GetElementInfoString (elementGuid, info) == NoError && !info.IsEmpty ())
        return vemrox::ToUTF8 (info);
    return vemrox::ToUTF8 (APIGuidToString (elementGuid));
}

// A failure before the roof was changed: its reason, then the alert of a failed read.
GSErrCode FailEarly (short item, const API_Guid& roofGuid, GSErrCode code)
{
    // Nothing is restored or freed here: use it only until ApplyTemporaryOverrides has succeeded,
    // after which `fail` in RoofAppend takes over.
    ReportReason (item, roofGuid, code);
    GiveMessage (strres (ErrorsStrListId, ReadFailedText), true);
    return code;
}

} // namespace

// ---------------------------------------------------------------- interface

void ReportReason (short item, const API_Guid& elementGuid, GSErrCode code)
{
    char text[WarningTextSize];
    FormatWithText (strres (ErrorsStrListId, item), ElementName (elementGuid).c_str (), text, sizeof text);
    if (code < 0)
        GiveMessage_Err (text, code, false);
    else
        GiveMessage (text, false);
}

// Answers with the material that marks the top, or 0 when the settings cannot single it out; 0
// with NoError is what sends RoofAppend to the temporary overrides. Structures other than basic
// and composite always give 0.
GSErrCode RoofTopMaterial (const API_RoofType& roof, Int32* topMaterial)
{
    *topMaterial = 0;
    const API_ShellBaseType& shell = roof.shellBase;
    const bool basic = shell.modelElemStructureType == API_BasicStructure;
    const bool composite = shell.modelElemStructureType == API_CompositeStructure;
    if (!basic && !composite)
        return NoError;

    const Int32 top = vemrox::GetAttributeIndex (shell.topMat.attributeIndex);
    if (!shell.topMat.overridden) {
        if (basic)
            return SurfaceOfBuildingMaterial (vemrox::GetAttributeIndex (shell.buildingMaterial), topMaterial);
        // The top skin alone decides; later skins are not read at all.
        GS::Array<Int32> skins;
        const GSErrCode err = SkinSurfaces (vemrox::GetAttributeIndex (shell.composite), skins, 1);
        if (err == NoError && !skins.IsEmpty ())
            *topMaterial = skins[0];
        return err;
    }

    if (basic) {
        Int32 own = 0;
        const GSErrCode err = SurfaceOfBuildingMaterial (vemrox::GetAttributeIndex (shell.buildingMaterial), &own);
        // An override that repeats the building material's own surface marks nothing off, so the
        // answer stays 0.
        if (err != NoError || top == own)
            return err;
        // Top override 12 over an own surface 5 gives 12, but 0 when the side or bottom is
        // overridden with 12 too, because the name alone could not separate them.
        if ((shell.sidMat.overridden && shell.sidMat.attributeIndex == shell.topMat.attributeIndex) ||
            (shell.botMat.overridden && shell.botMat.attributeIndex == shell.topMat.attributeIndex))
            return NoError;
        *topMaterial = top;
        return NoError;
    }

    // Composite: the stored side and bottom indices count whether those overrides are on or not.
    if (shell.sidMat.attributeIndex == shell.topMat.attributeIndex || shell.botMat.attributeIndex == shell.topMat.attributeIndex)
        return NoError;
    // An overridden top is told apart from the surfaces of every skin.
    GS::Array<Int32> skins;
    const GSErrCode err = SkinSurfaces (vemrox::GetAttributeIndex (shell.composite), skins, AllSkins);
    if (err == NoError && !skins.Contains (top))
        *topMaterial = top;
    return err;
}

GSErrCode RoofAppendTakaritas (const API_Guid& roofGuid, bool overridesApplied, const RoofSurfaceSettings& former,
                               GSHandle* coords, GSHandle* contourEnds, bool report)
{
    GSErrCode restoreErr = NoError;
    if (overridesApplied) {
        API_Element element;
        std::memset (&element, 0, sizeof element);
        element.header.guid = roofGuid;
        // Read afresh, because the roof has been changed since RoofAppend read it. If this fails,
        // neither setting is put back and the error is reported below.
        restoreErr = ACAPI_Element_Get (&element, 0);
        if (restoreErr == NoError) {
            // Overrides first, then the chain flag, the reverse of how they were applied; the
            // first error of the two is the one returned.
            restoreErr = ChangeOverrides (element, former.topMat, former.sidMat, former.botMat);
            // The chain flag goes back even when the overrides could not.
            const GSErrCode chainErr = ChangeChained (element, former.materialsChained);
            if (restoreErr == NoError)
                restoreErr = chainErr;
        }
    }
    if (coords != nullptr)
        BMKillHandle (coords);
    if (contourEnds != nullptr)
        BMKillHandle (contourEnds);
    // A failed restoration is told to the user even when the caller asked for no report, since the
    // roof may be left with the temporary settings.
    if (restoreErr != NoError)
        ReportReason (RoofRestoreFailedReason, roofGuid, restoreErr);
    if (report || restoreErr != NoError)
        GiveMessage (strres (ErrorsStrListId, ReadFailedText), true);
    return restoreErr;
}

short Warning_Handler (short message, short dialID, short item, DGUserData userData, DGMessageData)
{
    switch (message) {
        case DG_MSG_INIT: {
            char text[WarningTextSize];
            const char* info = reinterpret_cast<const char*> (userData);
            FormatWithText (strres (ErrorsStrListId, MaterialWarningText), info != nullptr ? info : "", text, sizeof text);
            DGSetItemText (dialID, WarningInfoItem, vemrox::FromUTF8 (text));
            return 0;
        }
        case DG_MSG_CLICK:
            if (item == WarningSelectButton || item == WarningCancelButton)
                return item;
            return 0;
        default:
            return 0;
    }
}

GSErrCode RoofAppend (const API_Guid& roofGuid, double, double, const API_Guid& tileGuid)
{
    API_Element element;
    std::memset (&element, 0, sizeof element);
    element.header.guid = roofGuid;
    GSErrCode err = ACAPI_Element_Get (&element, 0);
    if (err != NoError)
        return FailEarly (RoofUnreadableReason, roofGuid, err);

    Int32 top = 0;
    err = RoofTopMaterial (element.roof, &top);
    if (err != NoError)
        return FailEarly (RoofMaterialsUnreadableReason, roofGuid, err);

    // Taken before any override goes on; this copy is the only record of the user's settings.
    const RoofSurfaceSettings former = SettingsOf (element.roof);
    bool applied = false;
    if (top == 0) {
        err = ApplyTemporaryOverrides (element, &applied, &top);
        if (err != NoError)
            return FailEarly (SurfaceListUnreadableReason, roofGuid, err);
    }

    PolygonBuffers buf;
    auto cleanUp = [&] (bool report) {
        return RoofAppendTakaritas (roofGuid, applied, former, &buf.coords, &buf.ends, report);
    };
    // Reports a failure from here on: its reason, the roof's own settings back, the alert.
    auto fail = [&] (short reason, GSErrCode code) {
        ReportReason (reason, roofGuid, code);
        cleanUp (true);
        return code;
    };
    auto failModel = [&] (GSErrCode code) {
        return fail (code == APIERR_MEMFULL ? RoofMemoryReason : RoofModelUnreadableReason, code);
    };

    API_Attribute material;
    std::memset (&material, 0, sizeof material);
    const bool materialRead = top != 0 && ReadAttribute (API_MaterialID, top, material) == NoError;
    vemrox::Attribute::ReleaseMaterialRecord (material);
    if (!materialRead) {
        // With overrides on, the roof is restored before the warning dialog opens. Without them
        // there is nothing to restore and the buffers are still empty, so clean-up is skipped.
        GSErrCode restoreErr = NoError;
        if (applied)
            restoreErr = cleanUp (false);
        WarnMaterial (roofGuid);
        ReportReason (TopSurfaceUnknownReason, roofGuid, NoError);
        return restoreErr != NoError ? restoreErr : APIERR_GENERAL;
    }
    // Polygon materials are matched by name, so both names are cut at their last byte to be sure
    // of a terminator.
    material.header.name[API_AttrNameLen - 1] = '\0';
    const std::string topName = material.header.name;

    API_ElemInfo3D info3D;
    std::memset (&info3D, 0, sizeof info3D);
    err = vemrox::Get3DInfo (element.header, info3D);
    if (err != NoError)
        return failModel (err);

    UInt32 appended = 0;
    for (Int32 body = info3D.fbody; body <= info3D.lbody; ++body) {
        API_Component3D comp;
        err = ReadComponent (API_BodyID, body, comp);
        // A deleted body leaves a gap in the index range and is passed over; other errors end the
        // read.
        if (err == APIERR_DELETED)
            continue;
        if (err != NoError)
            return failModel (err);
        const Int32 nPgon = comp.body.nPgon;

        std::vector<TopPolygon> tops;
        double frameAngle = 0.0;
        try {
            for (Int32 ip = 1; ip <= nPgon; ++ip) {
                if ((err = ReadComponent (API_PgonID, ip, comp)) != NoError)
                    return failModel (err);
                const API_PgonType pgon = comp.pgon;
                if (pgon.fpedg >= pgon.lpedg)
                    continue;

                if ((err = ReadComponent (API_UmatID, pgon.iumat, comp)) != NoError)
                    return failModel (err);
                comp.umat.name[sizeof comp.umat.name - 1] = '\0';
                if (topName != comp.umat.name)
                    continue;

                if ((err = ReadComponent (API_VectID, std::abs (pgon.ivect), comp)) != NoError)
                    return failModel (err);
                // A negative vector index means the stored normal is used reversed; the sign is
                // applied before the upward test.
                const double sign = pgon.ivect < 0 ? -1.0 : 1.0;
                const API_Coord3D nrm = {sign * comp.vect.x, sign * comp.vect.y, sign * comp.vect.z};
                // Written as a negated comparison so that a NaN also fails it.
                if (!(nrm.z > UpwardNormalZ))
                    continue;

                tops.push_back ({nrm, {}});
                if ((err = ReadPolygonEdges (pgon, tops.back ())) != NoError)
                    return failModel (err);
            }
            // Runs once per body, after its top polygons are read; the angle goes to each plane
            // made from that body.
            frameAngle = JoinInRoofFrame (tops);
        } catch (const std::bad_alloc&) {
            return fail (RoofMemoryReason, APIERR_MEMFULL);
        }

        for (const TopPolygon& top : tops) {
            bool usable = false;
            if (!CollectPolygon (top, buf, &usable))
                return failModel (APIERR_MEMFULL);
            // A degenerate outline is not an error: the polygon is left out and the rest of the
            // roof is still read.
            if (!usable)
                continue;

            double storyLevel = 0.0;
            if ((err = CurrentStoryLevel (&storyLevel)) != NoError)
                return fail (RoofStoryUnreadableReason, err);

            try {
                myRoof_T plane;
                plane.roofGuid = roofGuid;
                plane.tileGuid = tileGuid;
                FillPlane (plane, buf, top.normal, storyLevel);
                plane.frameAngle = frameAngle;
                roofs.Push (std::move (plane));
            } catch (const std::bad_alloc&) {
                return fail (RoofMemoryReason, APIERR_MEMFULL);
            }
            ++appended;
        }
    }

    // The overrides come off after a successful read too; a failed restoration makes the result an
    // error even though planes were added.
    err = cleanUp (false);
    if (err != NoError)
        return err;
    if (appended == 0) {
        GiveMessage (strres (ErrorsStrListId, NoTopPolygonText), true);
        return APIERR_DELETED;
    }
    return NoError;
}
