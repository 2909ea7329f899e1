#include "NodeSharing.hpp"

#include "PointClusters.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

struct VertexRef {
    unsigned long poly;
    unsigned long record;
};

size_t Root (std::vector<size_t>& parent, size_t i)
{
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

// Plan coordinates beyond this (metres) do not fit the node grid's cell numbers.
constexpr double MaxGridCoordinate = 1e12;

// Cell of an entry of the sorted list, or a cell itself.
std::pair<long long, long long> Cell (const std::vector<std::pair<long long, long long>>& cells, size_t k)
{
    return cells[k];
}
std::pair<long long, long long> Cell (const std::vector<std::pair<long long, long long>>&,
                                      const std::pair<long long, long long>& c)
{
    return c;
}

bool IsNullEdge (const RV_Vector3D& p, const RV_Vector3D& q)
{
    return (q - p).IsNull (RoofTol::SharedNode);
}

// The closing record of the contour that starts at `start`, or nVerts when the
// contour is not closed.
unsigned long ContourClose (const TileVertex_T* v, unsigned long nVerts, unsigned long start)
{
    for (unsigned long k = start; k < nVerts; ++k) {
        if (v[k].contourEnd)
            return k;
    }
    return nVerts;
}

// Removes record start + m of the contour start .. close; the closing record
// then repeats the contour's (possibly new) first position. False when the
// record could not be removed.
bool RemoveContourVertex (Tiling& tiling, unsigned long i, unsigned long start, unsigned long* close, unsigned long m)
{
    if (!tiling.RemoveVertex (i, start + m))
        return false;
    --*close;
    TileVertex_T* v = tiling.Verts (i);
    v[*close].pos = v[start].pos;
    return true;
}

// The needles of one contour, in order: the record to remove first, and a second
// one (the other end of a blunt tip) or none.
struct Needle {
    unsigned long first;
    unsigned long second;
    bool          twoVertices;
};

// The first needle of contour start .. close, if any.
bool FindNeedle (const TileVertex_T* v, unsigned long start, unsigned long close, Needle* needle)
{
    const unsigned long n = close - start;
    for (unsigned long m = 0; m < n; ++m) {
        const RV_Vector3D& p = v[start + (m + n - 1) % n].pos;
        const RV_Vector3D& q = v[start + m].pos;
        const RV_Vector3D& r = v[start + (m + 1) % n].pos;
        if (IsNullEdge (q, r) || IsFold (p, q, r)) {
            *needle = {m, 0, false};
            return true;
        }
    }
    // Blunt tips only once the sharp needles are gone, and only off a contour that keeps
    // an area without them: a face a centimetre wide and metres long (beside a jog of a
    // wall) runs out and back within the relations' angle too, and is all tip.
    if (n < 5)
        return false;
    for (unsigned long m = 0; m < n; ++m) {
        const RV_Vector3D& p = v[start + (m + n - 1) % n].pos;
        if (IsBluntFold (p, v[start + m].pos, v[start + (m + 1) % n].pos, v[start + (m + 2) % n].pos)) {
            *needle = {m, (m + 1) % n, true};
            return true;
        }
    }
    return false;
}

// Cuts the needles off the contour start .. close (close being its closing
// record); returns the contour's closing record afterwards.
unsigned long RemoveContourFolds (Tiling& tiling, unsigned long i, unsigned long start, unsigned long close)
{
    Needle needle {};
    while (close - start >= 3 && FindNeedle (tiling.Verts (i), start, close, &needle)) {
        // The later record first, so that the earlier keeps its place.
        const unsigned long later = needle.twoVertices ? std::max (needle.first, needle.second) : needle.first;
        const unsigned long earlier = needle.twoVertices ? std::min (needle.first, needle.second) : needle.first;
        if (!RemoveContourVertex (tiling, i, start, &close, later))
            break;
        if (needle.twoVertices && !RemoveContourVertex (tiling, i, start, &close, earlier))
            break;
    }
    return close;
}

} // namespace

bool IsFold (const RV_Vector3D& p, const RV_Vector3D& q, const RV_Vector3D& r)
{
    if (IsNullEdge (p, q) || IsNullEdge (q, r))
        return false;
    // r back on the edge p-q just run, or the edge q-r running back over p.
    return IsPointOnEdge (r, RV_Edge3D (p, q)) || IsPointOnEdge (p, RV_Edge3D (q, r));
}

bool IsBluntFold (const RV_Vector3D& p, const RV_Vector3D& q, const RV_Vector3D& r, const RV_Vector3D& s)
{
    if (IsNullEdge (p, q) || IsNullEdge (r, s))
        return false;
    // Opposite directions by the measure the edge relations use.
    RV_Vector3D out = p - q;
    RV_Vector3D back = r - s;
    out.MakeUnit ();
    back.MakeUnit ();
    if (std::fabs (VectAngle (out, back) * RoofTol::DegPerRad - 180.0) >= RoofTol::AngleDeg)
        return false;
    return IsPointOnEdge (s, RV_Edge3D (p, q)) || IsPointOnEdge (p, RV_Edge3D (r, s));
}

bool ShareNodes (Tiling& tiling)
{
    if (tiling.polys == nullptr || tiling.nPolys == 0)
        return false;

    std::vector<VertexRef> refs;
    for (unsigned long i = 0; i < tiling.nPolys; ++i) {
        const TilePoly_T* poly = tiling.Poly (i);
        if (poly == nullptr || tiling.Verts (i) == nullptr)
            continue;
        for (unsigned long k = 0; k < poly->nVerts; ++k)
            refs.push_back ({i, k});
    }
    const auto pos = [&tiling] (const VertexRef& ref) -> RV_Vector3D& { return tiling.Verts (ref.poly)[ref.record].pos; };

    std::vector<size_t> parent (refs.size ());
    std::iota (parent.begin (), parent.end (), size_t (0));
    auto join = [&] (size_t s, size_t t) {
        if ((pos (refs[t]) - pos (refs[s])).IsNull (RoofTol::SharedNode))
            parent[Root (parent, t)] = Root (parent, s);
    };
    // Vertices closer than the bound lie in the same or in neighbouring cells of a
    // plan grid of that size. Which pairs join does not depend on the order they
    // are met in, so the nodes are those of comparing every pair.
    bool gridded = true;
    for (const VertexRef& ref : refs) {
        const RV_Vector3D& p = pos (ref);
        gridded = gridded && std::fabs (p.x) < MaxGridCoordinate && std::fabs (p.y) < MaxGridCoordinate;
    }
    if (gridded) {
        auto cellOf = [&] (size_t k) {
            const RV_Vector3D& p = pos (refs[k]);
            return std::make_pair (static_cast<long long> (std::floor (p.x / RoofTol::SharedNode)),
                                   static_cast<long long> (std::floor (p.y / RoofTol::SharedNode)));
        };
        std::vector<size_t> byCell (refs.size ());
        std::iota (byCell.begin (), byCell.end (), size_t (0));
        std::vector<std::pair<long long, long long>> cell (refs.size ());
        for (size_t k = 0; k < refs.size (); ++k)
            cell[k] = cellOf (k);
        std::sort (byCell.begin (), byCell.end (), [&] (size_t a, size_t b) { return cell[a] < cell[b]; });
        auto range = [&] (std::pair<long long, long long> c) {
            return std::equal_range (byCell.begin (), byCell.end (), c,
                                     [&] (const auto& l, const auto& r) { return Cell (cell, l) < Cell (cell, r); });
        };
        for (size_t s = 0; s < refs.size (); ++s) {
            for (long long dx = -1; dx <= 1; ++dx) {
                for (long long dy = -1; dy <= 1; ++dy) {
                    const auto [from, to] = range ({cell[s].first + dx, cell[s].second + dy});
                    for (auto t = from; t != to; ++t)
                        if (*t > s)
                            join (s, *t);
                }
            }
        }
    } else {
        // Sweep along x: only vertices closer than the bound in x can be one node.
        std::vector<size_t> byX (refs.size ());
        std::iota (byX.begin (), byX.end (), size_t (0));
        std::sort (byX.begin (), byX.end (),
                   [&] (size_t a, size_t b) { return pos (refs[a]).x < pos (refs[b]).x; });
        for (size_t s = 0; s < byX.size (); ++s) {
            const RV_Vector3D a = pos (refs[byX[s]]);
            for (size_t t = s + 1; t < byX.size (); ++t) {
                const RV_Vector3D b = pos (refs[byX[t]]);
                if (!(b.x - a.x < RoofTol::SharedNode))
                    break;
                join (byX[s], byX[t]);
            }
        }
    }

    // Every node takes the least position of its vertices (by x, then y, then z): the
    // same whichever plane comes first.
    std::vector<size_t> least (refs.size (), refs.size ());
    for (size_t k = 0; k < refs.size (); ++k) {
        const size_t root = Root (parent, k);
        if (least[root] == refs.size () || pointclusters::Less (pos (refs[k]), pos (refs[least[root]])))
            least[root] = k;
    }
    std::vector<RV_Vector3D> shared (refs.size ());
    for (size_t k = 0; k < refs.size (); ++k)
        shared[k] = pos (refs[least[Root (parent, k)]]);
    for (size_t k = 0; k < refs.size (); ++k)
        pos (refs[k]) = shared[k];

    // A closing record repeats its contour's first position exactly.
    for (unsigned long i = 0; i < tiling.nPolys; ++i) {
        const TilePoly_T* poly = tiling.Poly (i);
        TileVertex_T* v = tiling.Verts (i);
        if (poly == nullptr || v == nullptr)
            continue;
        unsigned long start = 0;
        for (unsigned long k = 0; k < poly->nVerts; ++k) {
            if (!v[k].contourEnd)
                continue;
            v[k].pos = v[start].pos;
            start = k + 1;
        }
    }
    return true;
}

bool RemoveFolds (Tiling& tiling)
{
    if (tiling.polys == nullptr || tiling.nPolys == 0)
        return false;
    for (unsigned long i = 0; i < tiling.nPolys; ++i) {
        unsigned long start = 0;
        while (true) {
            const TilePoly_T* poly = tiling.Poly (i);
            const TileVertex_T* v = tiling.Verts (i);
            if (poly == nullptr || v == nullptr || start >= poly->nVerts)
                break;
            const unsigned long close = ContourClose (v, poly->nVerts, start);
            if (close >= poly->nVerts)
                break;
            start = RemoveContourFolds (tiling, i, start, close) + 1;
        }
    }
    return true;
}

bool ContourPlane (const Tiling& tiling, unsigned long i, RV_Plane* plane)
{
    const TilePoly_T* poly = tiling.Poly (i);
    const TileVertex_T* v = tiling.Verts (i);
    if (poly == nullptr || v == nullptr || poly->nVerts < 3 || plane == nullptr)
        return false;
    const unsigned long close = ContourClose (v, poly->nVerts, 0);
    const unsigned long n = close < poly->nVerts ? close : poly->nVerts;
    RV_Vector3D normal;
    for (unsigned long k = 0; k < n; ++k) {
        const RV_Vector3D& p = v[k].pos;
        const RV_Vector3D& q = v[(k + 1) % n].pos;
        normal.x += (p.y - q.y) * (p.z + q.z);
        normal.y += (p.z - q.z) * (p.x + q.x);
        normal.z += (p.x - q.x) * (p.y + q.y);
    }
    const double length = normal.GetLength ();
    if (!(length > 0.0))
        return false;
    // Made unit here: the plane's own rule would take a small polygon's normal for none.
    *plane = RV_Plane (v[0].pos, normal * (1.0 / length));
    return true;
}
