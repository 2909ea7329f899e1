// The polygon checker's own input path: it reads the selected roofs and walls into a
// polygon set it owns, instead of taking the set the edge classification fills. The
// classification does not use it; it serves to look at a selection with the checker
// alone. Also the checker's debug placeholders and its copies of the vector functions.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ACAPinc.h"
#include "Messages.hpp"
#include "PolygonChecker.hpp"
#include "generic/Automate.hpp"
#include "generic/GenericHelpers.hpp"
#include "generic/Selection.hpp"
#include "generic/Story.hpp"

namespace {

// Selection read of the checker: editable elements only, no partial selection.

bool IsPolygonSource (API_ElemTypeID type)
{
    return type == API_RoofID || type == API_WallID;
}

// Level of the story with the given index, from the host's story table.
bool StoryLevel (Int32 storyIndex, double* level)
{
    API_StoryInfo stories;
    std::memset (static_cast<void*> (&stories), 0, sizeof stories);
    if (vemrox::Story::GetSettings (stories, 0) != NoError)
        return false;
    const Int32 count = BMGetHandleSize (reinterpret_cast<GSConstHandle> (stories.data)) /
                        static_cast<Int32> (sizeof (API_StoryType));
    const Int32 entry = storyIndex - stories.firstStory;
    const bool found = stories.data != nullptr && entry >= 0 && entry < count;
    if (found)
        *level = (*stories.data)[entry].level;
    BMKillHandle (reinterpret_cast<GSHandle*> (&stories.data));
    return found;
}

// Height of a single-plane roof above plan point p: the base line lies at baseZ and
// the plane rises by tan(angle) per metre away from it, to the left of the base
// line's direction when posSign is set, to the right otherwise.
double RoofHeightAt (const API_PlaneRoofData& roof, double baseZ, const API_Coord& p)
{
    const double dx = roof.baseLine[1].x - roof.baseLine[0].x;
    const double dy = roof.baseLine[1].y - roof.baseLine[0].y;
    const double length = std::sqrt (dx * dx + dy * dy);
    if (length == 0.0)
        return baseZ;
    const double left = (-(p.x - roof.baseLine[0].x) * dy + (p.y - roof.baseLine[0].y) * dx) / length;
    const double away = roof.posSign ? left : -left;
    return baseZ + away * std::tan (roof.angle);
}

} // namespace

// ---------------------------------------------------------------- the self-contained path

bool Tiling::Initialize (long /*param*/)
{
    const bool read = td_GetInPolys ();
    td_DbgMessage (read ? "Tiling initialized" : "Tiling NOT initialized", true);
    return read;
}

void Tiling::FreeOwnPolys (bool withMessages)
{
    if (!ownsPolys)
        return;
    for (unsigned long i = 0; i < nPolys; ++i) {
        if (TilePoly_T* poly = Poly (i))
            BMKillHandle (&poly->verts);
        if (withMessages)
            td_DbgMessage ("...", false);
    }
    BMKillHandle (&polys);
    nPolys = 0;
    ownsPolys = false;
}

bool Tiling::td_GetInPolys ()
{
    FreeOwnPolys (false);
    nPolys = 0;

    GS::Array<API_Neig> neigs;
    const GSErrCode err = vemrox::Selection::GetEditable (neigs);
    if (err != NoError && err != APIERR_NOSEL) {
        char line[512];
        std::snprintf (line, sizeof line, "Error in ACAPI_Selection_Get:%s", GetAPIErrorString (err));
        ++nErrors;
        AddToErrTxt (line);
        return false;
    }

    GS::Array<API_Guid> sources;
    for (const API_Neig& neig : neigs) {
        API_ElemTypeID type = API_ZombieElemID;
        if (vemrox::NeigToElemID (neig.neigID, type) != NoError)
            return false;
        if (IsPolygonSource (type))
            sources.Push (neig.guid);
    }
    if (sources.IsEmpty ())
        return true;

    GSHandle handle = BMAllocateHandle (static_cast<Int32> (sources.GetSize () * sizeof (TilePoly_T)), ALLOCATE_CLEAR, 0);
    if (handle == nullptr) {
        ++nErrors;
        AddToErrTxt ("Memory full error!");
        return false;
    }
    polys = handle;
    nPolys = sources.GetSize ();
    ownsPolys = true;

    unsigned long next = 0;
    for (const API_Guid& guid : sources) {
        API_Element element;
        std::memset (static_cast<void*> (&element), 0, sizeof element);
        element.header.guid = guid;
        API_ElementMemo memo;
        std::memset (static_cast<void*> (&memo), 0, sizeof memo);
        if (ACAPI_Element_Get (&element, 0) != NoError ||
            ACAPI_Element_GetMemo (guid, &memo, APIMemoMask_Polygon) != NoError) {
            ACAPI_DisposeElemMemoHdls (&memo);
            continue;       // its polygon stays empty
        }
        const API_ElemTypeID type = vemrox::GetTypeId (element.header);
        TilePoly_T& poly = *Poly (next++);
        poly.polyType = type == API_RoofID ? TilePoly_Roof : TilePoly_Wall;
        if (type != API_RoofID || element.roof.roofClass != API_PlaneRoofID) {
            ACAPI_DisposeElemMemoHdls (&memo);
            continue;       // walls and multi-plane roofs give no vertices
        }

        const API_PlaneRoofData& roof = element.roof.u.planeRoof;
        const Int32 stored = memo.coords == nullptr ? 0
            : BMGetHandleSize (reinterpret_cast<GSConstHandle> (memo.coords)) / static_cast<Int32> (sizeof (API_Coord)) - 1;
        const Int32 n = std::max<Int32> (0, std::min (roof.poly.nCoords, stored));
        double storyLevel = 0.0;
        if (!StoryLevel (element.header.floorInd, &storyLevel)) {
            ACAPI_DisposeElemMemoHdls (&memo);
            return false;
        }
        const double baseZ = storyLevel + element.roof.shellBase.level;
        if (n > 0) {
            poly.verts = BMAllocateHandle (static_cast<Int32> (n * sizeof (TileVertex_T)), ALLOCATE_CLEAR, 0);
            if (poly.verts == nullptr) {
                ACAPI_DisposeElemMemoHdls (&memo);
                ++nErrors;
                AddToErrTxt ("Memory full error!");
                return false;
            }
            poly.nVerts = static_cast<unsigned long> (n);
        }
        Int32 contourFirst = 0;
        for (Int32 k = 0; k < n; ++k) {
            const API_Coord c = (*memo.coords)[k + 1];
            ClearVertFlags (next - 1, static_cast<unsigned long> (k), true);
            TileVertex_T& record = Verts (next - 1)[k];
            record.pos = RV_Vector3D (c.x, c.y, RoofHeightAt (roof, baseZ, c));
            record.inPos = RV_Vector3D (c.x, c.y, 0.0);
            const API_Coord first = (*memo.coords)[contourFirst + 1];
            if (k > contourFirst && c.x == first.x && c.y == first.y) {
                record.contourEnd = true;
                contourFirst = k + 1;
            }
        }
        ACAPI_DisposeElemMemoHdls (&memo);
    }
    return true;
}

// A set the caller handed over stays the caller's: it is let go, not freed.
bool Tiling::td_CleanUp ()
{
    vemrox::Automate::Redraw ();
    td_DbgMessage ("Killing in progress ...", false);
    FreeOwnPolys (true);
    polys = nullptr;
    nPolys = 0;
    td_DbgMessage ("...", true);
    td_DbgMessage ("Tiling CleanUp finished", true);
    return true;
}

bool Tiling::NormalizePolygon (unsigned long /*poly*/)
{
    return true;
}

bool Tiling::DbgDrawPolys ()
{
    return nPolys == 0 || polys != nullptr;
}

bool Tiling::DbgDrawOnePoly (unsigned long /*i*/)
{
    return nPolys == 0 || polys != nullptr;
}

// ---------------------------------------------------------------- vector copies

API_Coord3D Tiling::td_SubVector (API_Coord3D p, API_Coord3D q) { return SubVector (p, q); }
API_Coord3D Tiling::td_MultiVect (API_Coord3D u, API_Coord3D v) { return MultiVect (u, v); }
API_Coord3D Tiling::td_MulVector (API_Coord3D v, double s) { return MulVector (v, s); }
API_Coord3D Tiling::td_AddVector (API_Coord3D u, API_Coord3D v) { return AddVector (u, v); }
double Tiling::td_VectLength (API_Coord3D v) { return VectLength (v); }

API_Coord3D Tiling::td_UnitVector (API_Coord3D v)
{
    const double length = VectLength (v);
    if (length == 0.0)
        return {0.0, 0.0, 0.0};
    return {v.x / length, v.y / length, v.z / length};
}

ACPlane Tiling::td_GetAPlane (API_Coord3D p1, API_Coord3D p2, API_Coord3D p3) { return GetAPlane (p1, p2, p3); }

short Tiling::td_ProjectPointToPlane (API_Coord3D p, ACPlane plane, API_Coord3D* out)
{
    return ProjectPointToPlane (p, plane, out);
}

short Tiling::td_LinePlaneIntersect (ACLine line, ACPlane plane, API_Coord3D* out)
{
    return LinePlaneIntersect (line, plane, out);
}
