#include "PolygonChecker.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ACAPinc.h"
#include "ContourLoops.hpp"
#include "DebugPoint.hpp"
#include "Messages.hpp"
#include "NodeSharing.hpp"
#include "ResourceIds.hpp"
#include "utils/Utf8Text.hpp"

namespace {

constexpr short DuplicatedPolygonsItem = 14;     // item of ErrorsStrListId

// Null edges are shorter than this; also the bound of duplicate positions.
constexpr double NullEdgeLength = RoofTol::Point3D;

// A contour whose area is below this has no orientation.
constexpr double MinContourArea = RoofTol::MinPlaneArea;

// BMReallocHandle flags of the vertex lists.
constexpr Int32 ShrinkFlag = 16;
constexpr Int32 GrowFlag = 2;

constexpr size_t MessageSize = 512;

template <typename... Args>
void FormatLine (char (&buffer)[MessageSize], const char* format, Args... args)
{
    std::snprintf (buffer, sizeof buffer, format, args...);
}

void ResetRecord (TileVertex_T& record)
{
    std::memset (static_cast<void*> (&record), 0, sizeof record);
    record.neigPolyIndex = TileNoIndex;
    record.neigEdgeIndex = TileNoIndex;
}

// Every record but contourEnd changes place (the flags mark places in the list).
void SwapKeepingContourEnds (TileVertex_T& v, TileVertex_T& w)
{
    const bool vEnd = v.contourEnd;
    const bool wEnd = w.contourEnd;
    std::swap (v, w);
    v.contourEnd = vEnd;
    w.contourEnd = wEnd;
}

} // namespace

// ---------------------------------------------------------------- debug outputs

void td_DbgMessage (const char* text, bool newline)
{
    if (text == nullptr) {
        ACAPI_WriteReport (vemrox::FromUTF8 ("(MESSAGE IS NULL)"), false);
        DBPrintf ("(MESSAGE IS NULL%s)", newline ? "\n" : "");
        return;
    }
    ACAPI_WriteReport (vemrox::FromUTF8 (text), false);
    DBPrintf ("%s%s", text, newline ? "\n" : "");
}

void td_DbgAlert (const char* text)
{
    const char* shown = text != nullptr ? text : "(Message is NULL)";
    ACAPI_WriteReport (vemrox::FromUTF8 (shown), true);
    DBPrintf ("%s", shown);
}

// ---------------------------------------------------------------- lifecycle

Tiling::Tiling () :
    nPolys (0), polys (nullptr), nTotalVerts (0), nErrors (0), errText (nullptr), announced (true)
{
    AddToErrTxt ("-- Tiling errors in order of appearance: --");
    td_DbgMessage ("Tiling constructed", true);
}

Tiling::Tiling (Silent) :
    nPolys (0), polys (nullptr), nTotalVerts (0), nErrors (0), errText (nullptr), announced (false)
{
}

Tiling::~Tiling ()
{
    FreeOwnPolys (false);
    std::free (errText);
    errText = nullptr;
    if (announced)
        td_DbgMessage ("Tilemaneger destroyed", true);
}

bool Tiling::tg_GiveHandler (GSHandle polyHandle)
{
    polys = polyHandle;
    return polys != nullptr;
}

TilePoly_T* Tiling::Poly (unsigned long i) const
{
    if (polys == nullptr || *polys == nullptr || i >= nPolys)
        return nullptr;
    if (static_cast<unsigned long> (BMGetHandleSize (polys)) < (i + 1) * sizeof (TilePoly_T))
        return nullptr;
    return reinterpret_cast<TilePoly_T*> (*polys) + i;
}

TileVertex_T* Tiling::Verts (unsigned long i) const
{
    TilePoly_T* poly = Poly (i);
    if (poly == nullptr || poly->verts == nullptr)
        return nullptr;
    return reinterpret_cast<TileVertex_T*> (*poly->verts);
}

void Tiling::AddToErrTxt (const char* text)
{
    if (text == nullptr || text[0] == '\0')
        return;
    const size_t oldLen = errText != nullptr ? std::strlen (errText) : 0;
    const size_t addLen = std::strlen (text);
    char* grown = static_cast<char*> (std::realloc (errText, oldLen + addLen + 2));
    if (grown == nullptr)
        return;     // the line is lost, the text so far stays
    std::memcpy (grown + oldLen, text, addLen);
    grown[oldLen + addLen] = '\n';
    grown[oldLen + addLen + 1] = '\0';
    errText = grown;
}

bool Tiling::GetEdgeRelation (const RV_Edge3D& A, const RV_Edge3D& B, EdgeRel_T* rel)
{
    return RelateEdges (A, B, rel, td_DbgPutPoint);
}

// ---------------------------------------------------------------- the checks

bool Tiling::CheckPolys ()
{
    char line[MessageSize];
    if (polys == nullptr || nPolys == 0) {
        ++nErrors;
        AddToErrTxt ("Invalid or not enough input polygons!");
        return false;
    }
    GetNTotalVerts ();
    if (!CheckForDuplicates ()) {
        ++nErrors;
        AddToErrTxt ("Duplicated polygons found!");
        GiveMessage (strres (ErrorsStrListId, DuplicatedPolygonsItem), true);
        return false;
    }
    // Near vertices of neighbouring planes become one node before the short
    // edges between them go, and the needles that leaves are cut off.
    std::vector<bool> hadArea (nPolys);
    for (unsigned long i = 0; i < nPolys; ++i)
        hadArea[i] = OuterContourHasArea (i);
    ShareNodes (*this);
    MoveNodesOntoLevelEdges (*this);
    SplitEdgesAtNodes (*this);
    RemoveNullEdges ();
    RemoveFolds (*this);
    GetNTotalVerts ();
    if (FindVanished (hadArea)) {
        ++nErrors;
        AddToErrTxt ("Polygons vanished in the node sharing!");
        return false;
    }
    FindPinched ();
    for (unsigned long i = 0; i < nPolys; ++i) {
        if (!CheckPlanarity (i, false)) {
            ++nErrors;
            FormatLine (line, "Polygon no.%i is not planar!", static_cast<int> (i));
            AddToErrTxt (line);
        }
    }
    if (!InsertNodes ()) {
        ++nErrors;
        AddToErrTxt ("Error inserting nodes to input polygons!");
    }
    GetNTotalVerts ();
    if (!CountSubPolys ())
        return false;
    bool ordered = true;
    for (unsigned long i = 0; i < nPolys; ++i) {
        if (!VertexOrder (i)) {
            ++nErrors;
            FormatLine (line, "Polygon no.%i vertexorder is invalid!", static_cast<int> (i));
            AddToErrTxt (line);
            ordered = false;
        }
    }
    if (!ordered)
        return false;
    return CountSubPolys ();
}

bool Tiling::OuterContourHasArea (unsigned long i) const
{
    const TilePoly_T* poly = Poly (i);
    const TileVertex_T* v = Verts (i);
    if (poly == nullptr || v == nullptr)
        return false;
    // The outer contour runs up to its first closing record.
    unsigned long end = 0;
    while (end < poly->nVerts && !v[end].contourEnd)
        ++end;
    if (end >= poly->nVerts || end < 3)
        return false;
    // Its own area, whatever plane it may span.
    const RV_Vector3D sum = ContourCross (i, 0, end);
    return 0.5 * std::sqrt (VectProdDot (sum, sum)) >= MinContourArea;
}

// The node sharing puts a polygon's nodes into its own edges too: where a strip of a face
// is narrower than the sharing's reach (the wedge the face of a narrow finger's side runs
// on in beyond the finger), the contour then passes through a node twice, and the stretch
// between the two visits may be an edge of three planes.
void Tiling::FindPinched ()
{
    pinched.clear ();
    for (unsigned long i = 0; i < nPolys; ++i) {
        const TilePoly_T* poly = Poly (i);
        const TileVertex_T* v = Verts (i);
        const unsigned long end = OuterEdgeEnd (i);
        if (poly == nullptr || v == nullptr || end + 1 != poly->nVerts || !v[end].contourEnd)
            continue;       // holes, or no closed contour: the polygon stays whole
        const std::vector<RV_Vector3D> outer = OuterPositions (i);
        std::vector<std::vector<RV_Vector3D>> loops = contourloops::LoopsOf (outer);
        if (loops.size () < 2)
            continue;
        // A loop without area at the polygon's lowest height: the contour runs along an eave
        // and straight back.
        double lowest = outer.front ().z;
        for (const RV_Vector3D& p : outer)
            lowest = std::min (lowest, p.z);
        const auto atEaves = [lowest] (const std::vector<RV_Vector3D>& l) {
            return std::all_of (l.begin (), l.end (), [lowest] (const RV_Vector3D& p) { return std::fabs (p.z - lowest) < RoofTol::LevelRounding; });
        };
        bool foldsBack = false;
        std::vector<std::vector<RV_Vector3D>> dropped;
        for (const auto& l : loops) {
            if (contourloops::LoopArea (l) < MinContourArea) {
                foldsBack = foldsBack || atEaves (l);
                dropped.push_back (l);
            }
        }
        loops.erase (std::remove_if (loops.begin (), loops.end (),
                                     [] (const auto& l) { return contourloops::LoopArea (l) < MinContourArea; }),
                     loops.end ());
        if (loops.empty ())
            continue;       // nothing left with area: the vanished polygons' rule
        std::stable_sort (loops.begin (), loops.end (),
                          [] (const auto& l, const auto& r) { return contourloops::LoopArea (l) > contourloops::LoopArea (r); });
        pinched.push_back ({i, std::move (loops), std::move (dropped), foldsBack});
    }
}

bool Tiling::FindVanished (const std::vector<bool>& hadArea)
{
    vanished.clear ();
    for (unsigned long i = 0; i < nPolys && i < hadArea.size (); ++i) {
        if (hadArea[i] && !OuterContourHasArea (i))
            vanished.push_back (i);
    }
    return !vanished.empty ();
}

void Tiling::GetNTotalVerts ()
{
    nTotalVerts = 0;
    for (unsigned long i = 0; i < nPolys; ++i) {
        if (const TilePoly_T* poly = Poly (i))
            nTotalVerts += poly->nVerts;
    }
}

// The same polygon from another start vertex or run the other way is no duplicate.
bool Tiling::CheckForDuplicates ()
{
    // Two polygons are the same when every record is; their first records then lie
    // within the tolerance in x, so a sweep along x finds every pair.
    struct Entry {
        unsigned long poly;
        double        x;
    };
    std::vector<Entry> entries;
    std::vector<unsigned long> empty;
    bool sortable = true;
    for (unsigned long i = 0; i < nPolys; ++i) {
        const TilePoly_T* p = Poly (i);
        if (p == nullptr)
            continue;
        if (p->nVerts == 0) {
            empty.push_back (p->nSubPolys);
            continue;
        }
        const TileVertex_T* v = Verts (i);
        if (v == nullptr)
            continue;
        sortable = sortable && std::isfinite (v[0].pos.x);
        entries.push_back ({i, v[0].pos.x});
    }
    std::sort (empty.begin (), empty.end ());
    if (std::adjacent_find (empty.begin (), empty.end ()) != empty.end ())
        return false;       // two empty polygons alike
    if (sortable)
        std::sort (entries.begin (), entries.end (), [] (const Entry& l, const Entry& r) { return l.x < r.x; });
    for (size_t s = 0; s < entries.size (); ++s) {
        const TilePoly_T* p = Poly (entries[s].poly);
        const TileVertex_T* pv = Verts (entries[s].poly);
        for (size_t t = s + 1; t < entries.size (); ++t) {
            if (sortable && entries[t].x - entries[s].x > NullEdgeLength)
                break;
            const TilePoly_T* q = Poly (entries[t].poly);
            if (p->nSubPolys != q->nSubPolys || p->nVerts != q->nVerts)
                continue;
            const TileVertex_T* qv = Verts (entries[t].poly);
            bool same = true;
            for (unsigned long k = 0; k < p->nVerts && same; ++k)
                same = EqPoint (pv[k].pos, qv[k].pos, NullEdgeLength);
            if (same)
                return false;
        }
    }
    return true;
}

// A short edge loses its end, except where that end closes the contour: the
// closing record stays (it marks the contour) and the short edge's start goes.
bool Tiling::RemoveNullEdges ()
{
    if (polys == nullptr || nPolys == 0)
        return false;
    for (unsigned long i = 0; i < nPolys; ++i) {
        TilePoly_T* poly = Poly (i);
        if (poly == nullptr)
            continue;
        unsigned long contourStart = 0;
        unsigned long j = 0;
        while (j + 1 < poly->nVerts) {
            TileVertex_T* v = Verts (i);
            if (v == nullptr)
                break;
            if (v[j].contourEnd) {
                contourStart = j + 1;
                ++j;
                continue;
            }
            if (!(v[j + 1].pos - v[j].pos).IsNull (NullEdgeLength)) {
                ++j;
                continue;
            }
            if (!v[j + 1].contourEnd) {
                if (!RemoveVertex (i, j + 1))
                    break;
                continue;       // the same start against its new successor
            }
            if (j > contourStart) {
                if (!RemoveVertex (i, j))
                    break;
                --j;            // the edge before now runs into the closing record
                continue;
            }
            ++j;                // a one-vertex contour: the order check rejects it
        }
    }
    return true;
}

bool Tiling::CheckPlanarity (unsigned long polyIndex, bool /*flag*/)
{
    TilePoly_T* poly = Poly (polyIndex);
    const TileVertex_T* v = Verts (polyIndex);
    if (poly == nullptr || v == nullptr || poly->nVerts < 3)
        return false;

    RV_Plane work;
    RV_Plane reference;
    bool haveReference = false;
    bool planar = true;
    for (unsigned long k = 0; k + 2 < poly->nVerts; ++k) {
        const bool spans = work.Set (v[k].pos, v[k + 1].pos, v[k + 2].pos);
        if (!haveReference) {
            if (spans) {
                reference = work;
                haveReference = true;
            }
            continue;
        }
        if (!RV_Plane::EqSurf (work, reference)) {
            planar = false;
            break;
        }
    }
    poly->plane = work;
    // Departs from the plane of the last triple where that triple says little: a
    // polygon that no triple spans (every edge short) or that is not planar within
    // the strict bound takes the plane of its whole outer contour.
    if (!haveReference || !planar)
        ContourPlane (*this, polyIndex, &poly->plane);
    poly->slope = VectAngle (RV_Vector3D (0.0, 0.0, 1.0), poly->plane.up);
    return planar;
}

std::vector<RV_Vector3D> Tiling::OuterPositions (unsigned long i) const
{
    std::vector<RV_Vector3D> outer;
    const TilePoly_T* poly = Poly (i);
    const TileVertex_T* v = Verts (i);
    if (poly == nullptr || v == nullptr)
        return outer;
    const unsigned long end = OuterEdgeEnd (i);
    for (unsigned long k = 0; k < end && k < poly->nVerts; ++k)
        outer.push_back (v[k].pos);
    return outer;
}

unsigned long Tiling::OuterEdgeEnd (unsigned long i) const
{
    const TilePoly_T* poly = Poly (i);
    const TileVertex_T* v = Verts (i);
    if (poly == nullptr || v == nullptr || poly->nVerts == 0)
        return 0;
    for (unsigned long j = 0; j < poly->nVerts; ++j) {
        if (v[j].contourEnd)
            return j;
    }
    return poly->nVerts - 1;    // no closing record: every edge inside the list
}

bool Tiling::GetInsertPoints (unsigned int srcPoly, unsigned int srcVert, EdgeRel_T* rel)
{
    if (polys == nullptr || nPolys == 0 || rel == nullptr)
        return false;
    const TilePoly_T* src = Poly (srcPoly);
    const TileVertex_T* sv = Verts (srcPoly);
    if (src == nullptr || sv == nullptr || srcVert + 1 >= src->nVerts)
        return false;
    const RV_Edge3D A (sv[srcVert].pos, sv[srcVert + 1].pos);

    unsigned long outerOf = TileNoIndex;
    unsigned long end = 0;
    for (const auto& [i, j] : EdgesNear (A.a, A.b)) {
        const TileVertex_T* v = Verts (i);
        if (v == nullptr)
            continue;
        if (i != outerOf) {
            outerOf = i;
            end = OuterEdgeEnd (i);
        }
        if (j >= end || (i == srcPoly && j == srcVert))
            continue;
        *rel = EdgeRel_T {};
        GetEdgeRelation (A, RV_Edge3D (v[j].pos, v[j + 1].pos), rel);
        if (rel->insPointn <= 0)
            continue;

        rel->actPoly = i;
        rel->actVert = j;
        rel->srcPoly = srcPoly;
        const bool fromOrigin = A.a == RV_Vector3D ();
        char line[MessageSize];
        if (fromOrigin) {
            FormatLine (line, "AOrigo in srcPoly:%u, srcVert:%u, actPoly:%u, actVert:%u, insPointn:%u",
                        srcPoly, srcVert, static_cast<unsigned> (i), static_cast<unsigned> (j),
                        static_cast<unsigned> (rel->insPointn));
            td_DbgAlert (line);
        }
        td_DbgPutPoint (rel->insPoint1, InsertedNodeMarkerPen);
        if (rel->insPointn == 2) {
            td_DbgPutPoint (rel->insPoint2, InsertedNodeMarkerPen);
            if (fromOrigin) {
                FormatLine (line, "BOrigo in srcPoly:%u, srcVert:%u, actPoly:%u, actVert:%u, insPointn:%u",
                            srcPoly, srcVert, static_cast<unsigned> (i), static_cast<unsigned> (j),
                            static_cast<unsigned> (rel->insPointn));
                td_DbgAlert (line);
            }
        }
        return true;
    }
    *rel = EdgeRel_T {};    // nothing to insert: not a failure
    return true;
}

// Collects every source edge's insert points first, then inserts them target edge
// by target edge, each in its order along the target edge: two source edges that
// insert into one edge must not scramble its contour. Targets are filled from the
// last record down, so the indices collected stay valid.
bool Tiling::InsertNodes ()
{
    if (polys == nullptr || nPolys == 0)
        return false;

    GSHandle insPoints = nullptr;
    unsigned long nIns = 0;
    auto freeInsPoints = [&insPoints] () {
        if (insPoints != nullptr)
            BMKillHandle (&insPoints);
    };

    const IndexedEdges indexed (*this);     // nothing moves until every point is collected
    for (unsigned long i = 0; i < nPolys; ++i) {
        const TilePoly_T* poly = Poly (i);
        if (poly == nullptr || poly->nVerts == 0)
            continue;
        const unsigned long end = OuterEdgeEnd (i);
        for (unsigned long j = 0; j < end; ++j) {
            EdgeRel_T rel {};
            if (!GetInsertPoints (static_cast<unsigned int> (i), static_cast<unsigned int> (j), &rel)) {
                freeInsPoints ();
                return false;
            }
            if (rel.insPointn <= 0)
                continue;
            if (insPoints == nullptr) {
                const unsigned long room = std::max<unsigned long> (nTotalVerts, 1);
                insPoints = BMAllocateHandle (static_cast<Int32> (room * sizeof (EdgeRel_T)), ALLOCATE_CLEAR, 0);
                if (insPoints == nullptr) {
                    ++nErrors;
                    AddToErrTxt ("Memory full error: can't allocate insPoints!");
                    return false;
                }
            }
            if ((nIns + 1) * sizeof (EdgeRel_T) > static_cast<unsigned long> (BMGetHandleSize (insPoints)))
                break;      // one record per source edge: the room cannot run out
            reinterpret_cast<EdgeRel_T*> (*insPoints)[nIns++] = rel;
        }
    }

    struct Node {
        unsigned long poly;
        unsigned long vert;
        double        along;    // distance from the target edge's start
        RV_Vector3D   point;
    };
    std::vector<Node> nodes;
    for (unsigned long k = 0; k < nIns; ++k) {
        const EdgeRel_T& rel = reinterpret_cast<const EdgeRel_T*> (*insPoints)[k];
        const TileVertex_T* v = Verts (rel.actPoly);
        if (v == nullptr)
            continue;
        const RV_Vector3D& start = v[rel.actVert].pos;
        nodes.push_back ({rel.actPoly, rel.actVert, (rel.insPoint1 - start).GetLength (), rel.insPoint1});
        if (rel.insPointn == 2)
            nodes.push_back ({rel.actPoly, rel.actVert, (rel.insPoint2 - start).GetLength (), rel.insPoint2});
    }
    freeInsPoints ();

    // Last target edge first; along one edge the farthest point first, since each
    // point goes straight after the edge's start.
    std::sort (nodes.begin (), nodes.end (), [] (const Node& l, const Node& r) {
        if (l.poly != r.poly)
            return l.poly < r.poly;
        if (l.vert != r.vert)
            return l.vert > r.vert;
        return l.along > r.along;
    });
    const Node* previous = nullptr;
    for (const Node& node : nodes) {
        const bool repeated = previous != nullptr && previous->poly == node.poly && previous->vert == node.vert &&
                              EqPoint (previous->point, node.point, RoofTol::Point3D);
        previous = &node;
        if (repeated)
            continue;   // two sources inserting the same point
        if (!InsertVertex (node.poly, node.vert, node.point))
            return false;
    }
    return true;
}

bool Tiling::CountSubPolys ()
{
    bool ok = true;
    char line[MessageSize];
    for (unsigned long i = 0; i < nPolys; ++i) {
        if (!GetSubpolyNum (i)) {
            ++nErrors;
            FormatLine (line, "Polygon no.%lu subpolynum is incorrect!", i);
            AddToErrTxt (line);
            ok = false;
        }
    }
    return ok;
}

bool Tiling::GetSubpolyNum (unsigned long polyIndex)
{
    TilePoly_T* poly = Poly (polyIndex);
    if (poly == nullptr)
        return false;
    poly->nSubPolys = 0;
    TileVertex_T* v = Verts (polyIndex);
    if (v == nullptr)
        return false;
    unsigned long contour = 0;
    bool closed = false;
    for (unsigned long k = 0; k < poly->nVerts; ++k) {
        v[k].subPolyIndex = contour;
        if (contour > 0)
            v[k].isHole = true;
        if (v[k].contourEnd) {
            ++contour;
            poly->nSubPolys = contour;
            closed = true;
        }
    }
    return closed;
}

bool Tiling::GetContourEnds (unsigned long i, unsigned long contour, unsigned long* start, unsigned long* end)
{
    const TilePoly_T* poly = Poly (i);
    const TileVertex_T* v = Verts (i);
    if (poly == nullptr || v == nullptr || contour >= poly->nSubPolys || start == nullptr || end == nullptr)
        return false;
    unsigned long closings = 0;
    unsigned long first = 0;
    for (unsigned long k = 0; k < poly->nVerts; ++k) {
        if (!v[k].contourEnd)
            continue;
        if (closings == contour) {
            *start = first;
            *end = k;
            return first < k;
        }
        ++closings;
        first = k + 1;
    }
    return false;
}

double Tiling::GetPolyArea (unsigned long i, unsigned long contour)
{
    unsigned long start = 0;
    unsigned long end = 0;
    if (!GetContourEnds (i, contour, &start, &end))
        return 0.0;
    return 0.5 * VectProdDot (Poly (i)->plane.up, ContourCross (i, start, end));
}

RV_Vector3D Tiling::ContourCross (unsigned long i, unsigned long start, unsigned long end) const
{
    const TileVertex_T* v = Verts (i);
    // Taken from the contour's first vertex: products of survey coordinates (millions of
    // metres) would lose a small plane's whole area, and its orientation with it.
    const RV_Vector3D origin = v[start].pos;
    RV_Vector3D sum;
    for (unsigned long k = start; k < end; ++k)
        sum = sum + VectProdCross (v[k].pos - origin, v[k + 1].pos - origin);
    return sum;
}

bool Tiling::VertexOrder (unsigned long i)
{
    TilePoly_T* poly = Poly (i);
    if (poly == nullptr)
        return false;
    double net = 0.0;
    for (unsigned long c = 0; c < poly->nSubPolys; ++c) {
        double area = GetPolyArea (i, c);
        if (std::fabs (area) < MinContourArea) {
            ++nErrors;
            return false;
        }
        if (c == 0) {
            if (area < 0.0 && !ReversePoly (i, 0))
                return false;
            net = std::fabs (area);
        } else {
            if (area > 0.0) {
                if (!ReversePoly (i, c))
                    return false;
                area = -area;
            }
            net += area;
        }
        poly->orderChecked = 1;
    }
    poly->area = net;
    return true;
}

bool Tiling::ReversePoly (unsigned long i, unsigned long contour)
{
    unsigned long start = 0;
    unsigned long end = 0;
    if (!GetContourEnds (i, contour, &start, &end))
        return false;
    for (unsigned long k = 0; start + k < end - k; ++k)
        SvapVertex (i, start + k, end - k);
    return true;
}

// ---------------------------------------------------------------- record operations

void Tiling::ClearVertFlags (unsigned long i, unsigned long v, bool /*withCoords*/)
{
    const TilePoly_T* poly = Poly (i);
    TileVertex_T* verts = Verts (i);
    if (poly == nullptr || verts == nullptr || v >= poly->nVerts)
        return;
    ResetRecord (verts[v]);
}

bool Tiling::td_GrowPolyVertices (unsigned long i, bool shrink)
{
    if (polys == nullptr || nPolys == 0)
        return false;
    char line[MessageSize];
    FormatLine (line, "%s polygon:%lu by one record", shrink ? "Shrinking" : "Growing", i);
    td_DbgMessage (line, true);
    TilePoly_T* poly = Poly (i);
    if (poly == nullptr || poly->verts == nullptr)
        return false;
    if (shrink && poly->nVerts == 0)
        return false;
    const unsigned long count = shrink ? poly->nVerts - 1 : poly->nVerts + 1;
    GSHandle resized = BMReallocHandle (poly->verts, static_cast<Int32> (count * sizeof (TileVertex_T)),
                                        shrink ? ShrinkFlag : GrowFlag, 0);
    if (resized == nullptr) {
        ++nErrors;
        AddToErrTxt ("Memory full error!");
        return false;
    }
    poly->verts = resized;
    poly->nVerts = count;
    return true;
}

bool Tiling::InsertVertex (unsigned long i, unsigned long v, const RV_Vector3D& point)
{
    const TilePoly_T* poly = Poly (i);
    if (poly == nullptr || v >= poly->nVerts)
        return false;
    if (!td_GrowPolyVertices (i, false))
        return false;
    TileVertex_T* verts = Verts (i);
    const unsigned long n = Poly (i)->nVerts;
    std::memmove (static_cast<void*> (verts + v + 2), verts + v + 1, (n - v - 2) * sizeof (TileVertex_T));
    ResetRecord (verts[v + 1]);
    verts[v + 1].pos = point;
    return true;
}

bool Tiling::RemoveVertex (unsigned long i, unsigned long v)
{
    TilePoly_T* poly = Poly (i);
    TileVertex_T* verts = Verts (i);
    if (poly == nullptr || verts == nullptr || v >= poly->nVerts)
        return false;
    const unsigned long n = poly->nVerts;
    std::memmove (static_cast<void*> (verts + v), verts + v + 1, (n - v - 1) * sizeof (TileVertex_T));
    ResetRecord (verts[n - 1]);
    // The count goes down even when the shrink fails, rather than keeping a reset
    // record at the end as a vertex at the origin: the block just keeps its size.
    if (!td_GrowPolyVertices (i, true))
        poly->nVerts = n - 1;
    return true;
}

bool Tiling::SvapVertex (unsigned long i, unsigned long v, unsigned long w)
{
    const TilePoly_T* poly = Poly (i);
    TileVertex_T* verts = Verts (i);
    if (poly == nullptr || verts == nullptr || v >= poly->nVerts || w >= poly->nVerts)
        return false;
    SwapKeepingContourEnds (verts[v], verts[w]);
    return true;
}

bool Tiling::ExpandPoly (unsigned long i, unsigned long v, const EdgeRel_T* rel)
{
    if (rel != nullptr && rel->relation == EdgeRel_OneInside)
        return InsertVertex (i, v, rel->insPoint1);
    return true;
}
