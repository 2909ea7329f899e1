#include "NodeSharing.hpp"

#include "PointClusters.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <numeric>
#include <vector>

namespace {

struct VertexRef {
    unsigned long poly;
    unsigned long record;
};

// Plan coordinates beyond this (metres) do not fit the node grid's cell numbers.
constexpr double MaxGridCoordinate = 1e12;

// The plan cells (metres) in which the nodes are looked up along an edge.
constexpr double SplitCell = 1.0;

// How often the pieces of a split hip or valley are split again, at most.
constexpr int MaxPieceRounds = 4;

using RoofTol::LevelRounding;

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

// The first sharp needle of contour start .. close: the record at which the contour
// turns straight back, or that repeats its successor.
bool FindSharpNeedle (const TileVertex_T* v, unsigned long start, unsigned long close, unsigned long* at)
{
    const unsigned long n = close - start;
    for (unsigned long m = 0; m < n; ++m) {
        const RV_Vector3D& p = v[start + (m + n - 1) % n].pos;
        const RV_Vector3D& q = v[start + m].pos;
        const RV_Vector3D& r = v[start + (m + 1) % n].pos;
        if (IsNullEdge (q, r) || IsFold (p, q, r)) {
            *at = m;
            return true;
        }
    }
    return false;
}

// Cuts the sharp needles off the contour start .. close (close being its closing
// record); returns the contour's closing record afterwards.
unsigned long RemoveContourFolds (Tiling& tiling, unsigned long i, unsigned long start, unsigned long close)
{
    unsigned long at = 0;
    while (close - start >= 3 && FindSharpNeedle (tiling.Verts (i), start, close, &at)) {
        if (!RemoveContourVertex (tiling, i, start, &close, at))
            break;
    }
    return close;
}

// Cuts the sharp needles off every contour of every polygon.
void RemoveSharpFolds (Tiling& tiling)
{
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
}

// The ends of the first blunt tip of any contour, if there is one.
bool FindBluntTip (const Tiling& tiling, RV_Vector3D* q, RV_Vector3D* r)
{
    for (unsigned long i = 0; i < tiling.nPolys; ++i) {
        const TilePoly_T* poly = tiling.Poly (i);
        const TileVertex_T* v = tiling.Verts (i);
        if (poly == nullptr || v == nullptr)
            continue;
        for (unsigned long start = 0; start < poly->nVerts;) {
            const unsigned long close = ContourClose (v, poly->nVerts, start);
            if (close >= poly->nVerts)
                break;
            const unsigned long n = close - start;
            for (unsigned long m = 0; n >= 4 && m < n; ++m) {
                const RV_Vector3D& p = v[start + (m + n - 1) % n].pos;
                if (IsBluntFold (p, v[start + m].pos, v[start + (m + 1) % n].pos, v[start + (m + 2) % n].pos)) {
                    *q = v[start + m].pos;
                    *r = v[start + (m + 1) % n].pos;
                    return true;
                }
            }
            start = close + 1;
        }
    }
    return false;
}

// Every vertex of every polygon at `from` moves to `to`; closing records follow their
// contour's first position.
void MoveNode (Tiling& tiling, const RV_Vector3D& from, const RV_Vector3D& to)
{
    for (unsigned long i = 0; i < tiling.nPolys; ++i) {
        const TilePoly_T* poly = tiling.Poly (i);
        TileVertex_T* v = tiling.Verts (i);
        if (poly == nullptr || v == nullptr)
            continue;
        for (unsigned long k = 0; k < poly->nVerts; ++k) {
            if (v[k].pos.x == from.x && v[k].pos.y == from.y && v[k].pos.z == from.z)
                v[k].pos = to;
        }
    }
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
    // The way out and the way back, opposite by the measure the edge relations use.
    RV_Vector3D out = q - p;
    RV_Vector3D back = s - r;
    out.MakeUnit ();
    back.MakeUnit ();
    if (std::fabs (VectAngle (out, back) * RoofTol::DegPerRad - 180.0) >= RoofTol::AngleDeg)
        return false;
    // A tip crosses the strip. Where one of its ends lies on out beyond the other (further
    // than the join's reach), the contour runs on out past a corner and comes back: a
    // needle with a bend, whose ends are no one node.
    if (VectProdDot (r - q, out) > RoofTol::SharedNode || VectProdDot (q - r, back) < -RoofTol::SharedNode)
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

    pointclusters::DisjointSets sets (refs.size ());
    auto join = [&] (size_t s, size_t t) {
        if ((pos (refs[t]) - pos (refs[s])).IsNull (RoofTol::SharedNode))
            sets.Join (s, t);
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

    // Every node goes where pointclusters::ClusterNodes puts it: the same whichever plane
    // comes first and whichever way the plan is turned.
    std::vector<RV_Vector3D> points (refs.size ());
    std::vector<size_t> cluster (refs.size ());
    for (size_t k = 0; k < refs.size (); ++k) {
        points[k] = pos (refs[k]);
        cluster[k] = sets.Root (k);
    }
    const std::vector<RV_Vector3D> shared = pointclusters::ClusterNodes (points, cluster);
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

namespace {

// The nodes of all polygons, each once, by the plan cells (SplitCell) they lie in.
class NodeCells {
public:
    explicit NodeCells (Tiling& tiling)
    {
        for (unsigned long i = 0; i < tiling.nPolys; ++i) {
            const TilePoly_T* poly = tiling.Poly (i);
            const TileVertex_T* v = tiling.Verts (i);
            if (poly == nullptr || v == nullptr)
                continue;
            for (unsigned long k = 0; k < poly->nVerts; ++k) {
                if (!(std::fabs (v[k].pos.x) < MaxGridCoordinate && std::fabs (v[k].pos.y) < MaxGridCoordinate)) {
                    gridded = false;
                    return;
                }
                nodes.push_back (v[k].pos);
            }
        }
        std::sort (nodes.begin (), nodes.end (), Less);
        nodes.erase (std::unique (nodes.begin (), nodes.end (), [] (const RV_Vector3D& a, const RV_Vector3D& b) { return !Less (a, b) && !Less (b, a); }),
                     nodes.end ());
        for (size_t n = 0; n < nodes.size (); ++n)
            cells[Key (CellOf (nodes[n].x, nodes[n].y))].push_back (n);
    }

    // False beyond the grid: no plan of a building.
    bool Gridded () const { return gridded; }
    const std::vector<RV_Vector3D>& Nodes () const { return nodes; }

    // The index of a node at exactly p, or nodes.size ().
    size_t IndexOf (const RV_Vector3D& p) const
    {
        const auto at = std::lower_bound (nodes.begin (), nodes.end (), p, Less);
        return at != nodes.end () && !Less (p, *at) ? static_cast<size_t> (at - nodes.begin ()) : nodes.size ();
    }

    // Calls visit (n, t) for every node n strictly between the ends of edge a-b along it
    // (at t of its length), within the join's reach of its line and out of the reach of
    // either end: a node within reach of an end is that end.
    template <typename Visit>
    void ForNodesBeside (const RV_Vector3D& a, const RV_Vector3D& b, Visit visit)
    {
        const RV_Vector3D d = b - a;
        const double length2 = VectProdDot (d, d);
        if (!(length2 > 0.0))
            return;
        // The cells the edge's box meets, or for a long slanting edge those along it.
        near.clear ();
        const auto low = CellOf (std::min (a.x, b.x) - RoofTol::SharedNode, std::min (a.y, b.y) - RoofTol::SharedNode);
        const auto high = CellOf (std::max (a.x, b.x) + RoofTol::SharedNode, std::max (a.y, b.y) + RoofTol::SharedNode);
        if ((high.first - low.first + 1) * (high.second - low.second + 1) <= 16) {
            for (long long x = low.first; x <= high.first; ++x)
                for (long long y = low.second; y <= high.second; ++y)
                    near.push_back ({x, y});
        } else {
            const long long steps = static_cast<long long> (std::ceil (std::sqrt (length2) / SplitCell)) + 1;
            for (long long step = 0; step <= steps; ++step) {
                const double f = static_cast<double> (step) / static_cast<double> (steps);
                const auto c = CellOf (a.x + f * d.x, a.y + f * d.y);
                for (long long dx = -1; dx <= 1; ++dx)
                    for (long long dy = -1; dy <= 1; ++dy)
                        near.push_back ({c.first + dx, c.second + dy});
            }
            std::sort (near.begin (), near.end ());
            near.erase (std::unique (near.begin (), near.end ()), near.end ());
        }
        for (const auto& c : near) {
            const auto found = cells.find (Key (c));
            if (found == cells.end ())
                continue;
            for (size_t n : found->second) {
                const RV_Vector3D& p = nodes[n];
                if (CellOf (p.x, p.y) != c)
                    continue;       // another cell of the same key
                const double t = VectProdDot (p - a, d) / length2;
                if (t > 0.0 && t < 1.0 && (a + d * t - p).IsNull (RoofTol::SharedNode) && !IsNullEdge (p, a) &&
                    !IsNullEdge (p, b))
                    visit (n, t);
            }
        }
    }

private:
    static bool Less (const RV_Vector3D& a, const RV_Vector3D& b) { return pointclusters::Less (a, b); }
    static std::pair<long long, long long> CellOf (double x, double y)
    {
        return {static_cast<long long> (std::floor (x / SplitCell)), static_cast<long long> (std::floor (y / SplitCell))};
    }
    static unsigned long long Key (std::pair<long long, long long> c)
    {
        return static_cast<unsigned long long> (c.first) * 0x9E3779B97F4A7C15ull ^ static_cast<unsigned long long> (c.second);
    }

    bool                                                         gridded = true;
    std::vector<RV_Vector3D>                                     nodes;
    std::unordered_map<unsigned long long, std::vector<size_t>> cells;
    std::vector<std::pair<long long, long long>>                 near;
};

// An edge whose ends lie at one height, within rounding: an eave or a ridge.
bool IsLevel (const RV_Vector3D& a, const RV_Vector3D& b)
{
    return std::fabs (a.z - b.z) < LevelRounding;
}

} // namespace

bool MoveNodesOntoLevelEdges (Tiling& tiling)
{
    if (tiling.polys == nullptr || tiling.nPolys == 0)
        return false;
    NodeCells cells (tiling);
    if (!cells.Gridded ())
        return true;
    // Each node goes to its foot on the nearest such edge; of two as near, the least foot,
    // so the result does not depend on the order of the polygons.
    const std::vector<RV_Vector3D>& nodes = cells.Nodes ();
    std::vector<RV_Vector3D> to (nodes);
    std::vector<double> distance (nodes.size (), RoofTol::SharedNode);
    for (unsigned long i = 0; i < tiling.nPolys; ++i) {
        const TilePoly_T* poly = tiling.Poly (i);
        const TileVertex_T* v = tiling.Verts (i);
        if (poly == nullptr || v == nullptr)
            continue;
        for (unsigned long k = 0; k + 1 < poly->nVerts; ++k) {
            const RV_Vector3D a = v[k].pos;
            const RV_Vector3D b = v[k + 1].pos;
            if (v[k].contourEnd || !IsLevel (a, b))
                continue;
            cells.ForNodesBeside (a, b, [&] (size_t n, double t) {
                const RV_Vector3D& p = nodes[n];
                const RV_Vector3D foot = a + (b - a) * t;
                const double off = (foot - p).GetLength ();
                if (IsLevel (p, a))
                    return;
                if (off < distance[n] || (off == distance[n] && pointclusters::Less (foot, to[n]))) {
                    distance[n] = off;
                    to[n] = foot;
                }
            });
        }
    }
    for (unsigned long i = 0; i < tiling.nPolys; ++i) {
        const TilePoly_T* poly = tiling.Poly (i);
        TileVertex_T* v = tiling.Verts (i);
        if (poly == nullptr || v == nullptr)
            continue;
        for (unsigned long k = 0; k < poly->nVerts; ++k) {
            const size_t n = cells.IndexOf (v[k].pos);
            if (n < nodes.size ())
                v[k].pos = to[n];
        }
    }
    return true;
}

namespace {

// The polygons as they are before any edge is split: each one's lowest height and highest
// corner, and each node's neighbours along the contours.
class PlaneBottoms {
public:
    PlaneBottoms (const Tiling& tiling, const NodeCells& cells)
        : nodes (cells.Nodes ()), lowest (tiling.nPolys, 0.0), top (tiling.nPolys), neighbours (nodes.size ())
    {
        for (unsigned long i = 0; i < tiling.nPolys; ++i) {
            const TilePoly_T* poly = tiling.Poly (i);
            const TileVertex_T* v = tiling.Verts (i);
            if (poly == nullptr || v == nullptr || poly->nVerts == 0)
                continue;
            lowest[i] = v[0].pos.z;
            top[i] = v[0].pos;
            for (unsigned long k = 0; k < poly->nVerts; ++k) {
                lowest[i] = std::min (lowest[i], v[k].pos.z);
                if (v[k].pos.z > top[i].z)
                    top[i] = v[k].pos;
                if (v[k].contourEnd || k + 1 >= poly->nVerts)
                    continue;
                const size_t from = cells.IndexOf (v[k].pos);
                const size_t to = cells.IndexOf (v[k + 1].pos);
                if (from < neighbours.size () && to < neighbours.size ()) {
                    neighbours[from].push_back ({i, to});
                    neighbours[to].push_back ({i, from});
                }
            }
        }
    }

    // True when node n, level with the level edge a-b at the bottom of polygon i, lies on
    // the eaves of polygons on the other side of a-b only: the corner of a wall facing that
    // edge across a slot or gap narrower than the join's reach. Put into the edge, it would
    // pair a piece of it with that wall's eave, a gutter inside the roof.
    bool FacesAcross (unsigned long i, const RV_Vector3D& a, const RV_Vector3D& b, size_t n) const
    {
        const int side = SideOf (i, a, b);
        if (side == 0 || !IsLevel (a, b) || !IsLevel (nodes[n], a))
            return false;
        bool across = false;
        for (const auto& [j, m] : neighbours[n]) {
            if (j == i || !IsLevel (nodes[m], a))
                continue;
            if (SideOf (j, a, b) != -side)
                return false;
            across = true;
        }
        return across;
    }

private:
    // The side of line a-b (seen from above) on which polygon i rises from it, for a polygon
    // whose lowest height is that of a level edge a-b; else 0.
    int SideOf (unsigned long i, const RV_Vector3D& a, const RV_Vector3D& b) const
    {
        if (!(std::fabs (lowest[i] - a.z) < LevelRounding && top[i].z - a.z > LevelRounding))
            return 0;
        const double cross = (b.x - a.x) * (top[i].y - a.y) - (b.y - a.y) * (top[i].x - a.x);
        return cross > 0.0 ? 1 : cross < 0.0 ? -1 : 0;
    }

    const std::vector<RV_Vector3D>&                            nodes;
    std::vector<double>                                        lowest;
    std::vector<RV_Vector3D>                                   top;
    std::vector<std::vector<std::pair<unsigned long, size_t>>> neighbours;   // polygon, node
};

} // namespace

bool SplitEdgesAtNodes (Tiling& tiling)
{
    if (tiling.polys == nullptr || tiling.nPolys == 0)
        return false;
    NodeCells cells (tiling);
    if (!cells.Gridded ())
        return true;
    const PlaneBottoms bottoms (tiling, cells);
    std::vector<std::pair<double, RV_Vector3D>> inside;
    std::vector<std::pair<unsigned long, int>> edges;   // record, and how often split before
    std::vector<RV_Vector3D> placed;                     // the nodes along the edge being split
    for (unsigned long i = 0; i < tiling.nPolys; ++i) {
        const TilePoly_T* poly = tiling.Poly (i);
        if (poly == nullptr || tiling.Verts (i) == nullptr || poly->nVerts < 2)
            continue;
        // From the last edge back, so that what is inserted does not move the edges to come.
        for (unsigned long first = poly->nVerts - 1; first-- > 0;) {
            edges.assign (1, {first, 0});
            placed.clear ();
            while (!edges.empty ()) {
                const unsigned long k = edges.back ().first;
                const int round = edges.back ().second;
                edges.pop_back ();
                const TileVertex_T* v = tiling.Verts (i);
                if (v[k].contourEnd)
                    continue;
                const RV_Vector3D a = v[k].pos;
                const RV_Vector3D b = v[k + 1].pos;
                inside.clear ();
                // One beside an end but out of its reach goes in too: an edge split elsewhere
                // may turn past it, and the contour then crosses itself. One the edge
                // relations see on the edge, the checker puts in itself, along the edges of
                // its plane; a piece of a split edge takes it here, since those run along the
                // edge, not along the piece.
                cells.ForNodesBeside (a, b, [&] (size_t n, double t) {
                    const RV_Vector3D& p = cells.Nodes ()[n];
                    // Once along an edge is enough: two nodes a centimetre apart, each beside
                    // the piece the other leaves, would make it run back and forth between them.
                    if (round > 0 && std::find (placed.begin (), placed.end (), p) != placed.end ())
                        return;
                    if ((round > 0 || !IsPointOnEdge (p, RV_Edge3D (a, b))) && !bottoms.FacesAcross (i, a, b, n))
                        inside.push_back ({t, p});
                });
                // Nearest the edge's end first: each goes in right after its start.
                std::sort (inside.begin (), inside.end (), [] (const auto& l, const auto& r) { return l.first > r.first; });
                if (round == 0)
                    placed.assign ({a, b});
                for (const auto& [t, p] : inside) {
                    if (!tiling.InsertVertex (i, k, p))
                        return false;
                    placed.push_back (p);
                }
                // The pieces of a hip or valley run on other lines than the edge did, and a node
                // beside one of them goes in too: the far side of a wedge along a valley, a
                // centimetre off the valley, which the valley's other plane meets once the
                // wedge is cut off as a needle. Not an eave's: a piece taking the corner of a
                // bridge or bump a centimetre beside it paired the eave with that feature's
                // face. The last piece is taken first, so that what goes into it moves no
                // piece still to come.
                if (!inside.empty () && round < MaxPieceRounds && !IsLevel (a, b)) {
                    for (unsigned long piece = k; piece <= k + inside.size (); ++piece)
                        edges.push_back ({piece, round + 1});
                }
            }
        }
    }
    return true;
}

bool RemoveFolds (Tiling& tiling)
{
    if (tiling.polys == nullptr || tiling.nPolys == 0)
        return false;
    // Blunt tips only once the sharp needles are gone. A tip's two ends lie closer than the
    // edge relations can tell apart from the strip's length, so they are one node, in
    // every polygon that has either: the strip (a face a centimetre wide beside a jog of a
    // wall) then folds up sharp and goes, and the planes on both sides of it meet. Each
    // round takes one node away, so the rounds are bounded.
    unsigned long records = 0;
    for (unsigned long i = 0; i < tiling.nPolys; ++i) {
        if (const TilePoly_T* poly = tiling.Poly (i))
            records += poly->nVerts;
    }
    for (unsigned long rounds = records + 1; rounds > 0; --rounds) {
        RemoveSharpFolds (tiling);
        RV_Vector3D q, r;
        if (!FindBluntTip (tiling, &q, &r))
            break;
        const RV_Vector3D node = pointclusters::ClusterNodes (std::vector<RV_Vector3D> {q, r}, std::vector<size_t> {0, 0})[0];
        MoveNode (tiling, q, node);
        MoveNode (tiling, r, node);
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
