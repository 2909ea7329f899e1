#include "model3d/StraightSkeleton.hpp"

#include "model3d/SkeletonFrame.hpp"
#include "model3d/SkeletonInput.hpp"
#include "model3d/Tolerances.hpp"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/create_straight_skeleton_2.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>

namespace host::model3d {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_2;
using CgalPolygon = CGAL::Polygon_2<Kernel>;

constexpr size_t kNone = std::numeric_limits<size_t>::max ();

std::vector<Point> ToPoints (const Contour2& contour)
{
    std::vector<Point> points;
    points.reserve (contour.size ());
    for (const API_Coord& c : contour)
        points.emplace_back (c.x, c.y);
    return points;
}

double Distance (const API_Coord& a, const API_Coord& b)
{
    return std::hypot (a.x - b.x, a.y - b.y);
}

// A face as the builder gives it, over its own nodes.
struct RawFace {
    size_t              contour;
    size_t              edge;
    std::vector<size_t> loop;   // starts with the edge's start, then its end
};

// Union-find over node indices; a set holds at most one outline vertex (its anchor).
class NodeSets {
public:
    NodeSets (const std::vector<SkeletonNode>& nodes) : parent (nodes.size ()), anchor (nodes.size (), kNone)
    {
        for (size_t i = 0; i < nodes.size (); ++i) {
            parent[i] = i;
            if (nodes[i].contour)
                anchor[i] = i;
        }
    }

    size_t Root (size_t i)
    {
        while (parent[i] != i) {
            parent[i] = parent[parent[i]];
            i = parent[i];
        }
        return i;
    }

    // Two outline vertices never become one: the outline is kept as given.
    void Join (size_t a, size_t b)
    {
        a = Root (a);
        b = Root (b);
        if (a == b || (anchor[a] != kNone && anchor[b] != kNone))
            return;
        parent[b] = a;
        if (anchor[a] == kNone)
            anchor[a] = anchor[b];
    }

    size_t Anchor (size_t i) { return anchor[Root (i)]; }

private:
    std::vector<size_t> parent;
    std::vector<size_t> anchor;
};

// Nodes closer than kMergeNodes join: inner nodes first with the nearest outline vertex in
// reach, then with each other.
void JoinNearNodes (const std::vector<SkeletonNode>& nodes, NodeSets& sets)
{
    std::vector<size_t> order (nodes.size ());
    for (size_t i = 0; i < order.size (); ++i)
        order[i] = i;
    std::sort (order.begin (), order.end (), [&] (size_t a, size_t b) { return nodes[a].point.x < nodes[b].point.x; });
    const auto forNear = [&] (const auto& visit) {
        for (size_t i = 0; i < order.size (); ++i) {
            for (size_t j = i + 1; j < order.size () && nodes[order[j]].point.x - nodes[order[i]].point.x < kMergeNodes; ++j) {
                if (Distance (nodes[order[i]].point, nodes[order[j]].point) < kMergeNodes)
                    visit (order[i], order[j]);
            }
        }
    };
    std::vector<size_t> nearestContour (nodes.size (), kNone);
    forNear ([&] (size_t a, size_t b) {
        if (nodes[a].contour == nodes[b].contour)
            return;
        const size_t inner = nodes[a].contour ? b : a;
        const size_t outline = nodes[a].contour ? a : b;
        size_t& best = nearestContour[inner];
        if (best == kNone || Distance (nodes[inner].point, nodes[outline].point) < Distance (nodes[inner].point, nodes[best].point))
            best = outline;
    });
    for (size_t i = 0; i < nodes.size (); ++i) {
        if (nearestContour[i] != kNone)
            sets.Join (nearestContour[i], i);
    }
    forNear ([&] (size_t a, size_t b) {
        if (!nodes[a].contour && !nodes[b].contour)
            sets.Join (a, b);
    });
}

// Where an inner node, or merged inner nodes, go: the point and time that fit best (least
// squares) the planes of all their faces, each at the distance from its edge's line that
// equals the time. Without a clear answer near the nodes, their mean.
SkeletonNode PlaceMerged (const std::vector<SkeletonNode>& nodes, const std::vector<size_t>& members,
                          const std::vector<std::pair<API_Coord, API_Coord>>& edges)
{
    SkeletonNode mean {{0.0, 0.0}, 0.0, false};
    for (size_t m : members) {
        mean.point.x += nodes[m].point.x / static_cast<double> (members.size ());
        mean.point.y += nodes[m].point.y / static_cast<double> (members.size ());
        mean.time += nodes[m].time / static_cast<double> (members.size ());
    }
    // Unknowns: the offset (dx, dy) from the mean point and the time t; per edge with
    // inward unit normal n through a: n.(mean + d) - t = n.a.
    double m[3][4] = {};
    for (const auto& [a, b] : edges) {
        const double len = Distance (a, b);
        const double row[4] = {-(b.y - a.y) / len, (b.x - a.x) / len, -1.0, 0.0};
        const double rhs = row[0] * (a.x - mean.point.x) + row[1] * (a.y - mean.point.y);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                m[r][c] += row[r] * row[c];
            m[r][3] += row[r] * rhs;
        }
    }
    // Gaussian elimination with partial pivoting.
    for (int col = 0; col < 3; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 3; ++r) {
            if (std::fabs (m[r][col]) > std::fabs (m[pivot][col]))
                pivot = r;
        }
        if (std::fabs (m[pivot][col]) < 1e-9)
            return mean;
        for (int c = 0; c < 4; ++c)
            std::swap (m[col][c], m[pivot][c]);
        for (int r = 0; r < 3; ++r) {
            if (r == col)
                continue;
            const double f = m[r][col] / m[col][col];
            for (int c = col; c < 4; ++c)
                m[r][c] -= f * m[col][c];
        }
    }
    const double dx = m[0][3] / m[0][0];
    const double dy = m[1][3] / m[1][1];
    const double t = m[2][3] / m[2][2];
    if (!(std::hypot (dx, dy) < kMergeNodes && std::fabs (t - mean.time) < kMergeNodes && t > 0.0))
        return mean;
    return {{mean.point.x + dx, mean.point.y + dy}, t, false};
}

// A loop over merged nodes may visit one node twice, where a face was pinched: cut it
// there into simple loops.
std::vector<std::vector<size_t>> SimpleLoops (const std::vector<size_t>& loop)
{
    std::vector<std::vector<size_t>> loops;
    std::vector<size_t> stack;
    std::unordered_map<size_t, size_t> at;
    for (size_t node : loop) {
        const auto found = at.find (node);
        if (found == at.end ()) {
            at[node] = stack.size ();
            stack.push_back (node);
            continue;
        }
        const size_t j = found->second;
        std::vector<size_t> cut (stack.begin () + static_cast<std::ptrdiff_t> (j), stack.end ());
        for (size_t k = j + 1; k < stack.size (); ++k)
            at.erase (stack[k]);
        stack.resize (j + 1);
        loops.push_back (std::move (cut));
    }
    loops.push_back (std::move (stack));
    return loops;
}

// True when p lies on the open segment a-b (within kSamePoint of it: a needle has no
// width), away from its ends.
bool InsideSegment (const API_Coord& p, const API_Coord& a, const API_Coord& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (!(len2 > 0.0))
        return false;
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    if (!(t > 0.0 && t < 1.0))
        return false;
    return std::hypot (p.x - a.x - t * dx, p.y - a.y - t * dy) < kSamePoint &&
           Distance (p, a) >= kMergeNodes && Distance (p, b) >= kMergeNodes;
}

// Where the builder's nodes of nearly simultaneous events were merged, a face may run out
// along a skeleton edge to a node and straight back to one lying on that edge (a needle of
// no width), while the face on the other side of the edge runs it in one piece. The needle's
// tip goes, and the node it came back to goes into the other face's edge, so the two faces
// share that node and both halves of the edge.
void CutNeedles (const std::vector<SkeletonNode>& nodes, std::vector<SkeletonFace>& faces)
{
    const auto at = [&] (size_t n) -> const API_Coord& { return nodes[n].point; };
    const auto insertInto = [&] (size_t from, size_t to, size_t node) {
        // The face running from -> to gets node between them.
        for (SkeletonFace& face : faces) {
            const size_t count = face.loop.size ();
            for (size_t k = 0; k < count; ++k) {
                if (face.loop[k] == from && face.loop[(k + 1) % count] == to) {
                    face.loop.insert (face.loop.begin () + static_cast<std::ptrdiff_t> (k + 1), node);
                    return;
                }
            }
        }
    };
    // Each cut takes one node from one face: the loops' total length bounds the cuts.
    size_t cuts = 0;
    for (const SkeletonFace& face : faces)
        cuts += face.loop.size ();
    for (bool cut = true; cut && cuts > 0; --cuts) {
        cut = false;
        for (SkeletonFace& face : faces) {
            for (size_t k = 0; k < face.loop.size () && face.loop.size () > 3; ++k) {
                if (face.withEdge && k < 2)
                    continue;       // the outline edge's ends stay
                const size_t count = face.loop.size ();
                const size_t before = face.loop[(k + count - 1) % count];
                const size_t tip = face.loop[k];
                const size_t after = face.loop[(k + 1) % count];
                size_t from = kNone, to = kNone, node = kNone;
                if (InsideSegment (at (after), at (before), at (tip))) {
                    from = tip, to = before, node = after;      // back onto the way out
                } else if (InsideSegment (at (before), at (tip), at (after))) {
                    from = after, to = tip, node = before;      // out along the way back
                } else {
                    continue;
                }
                face.loop.erase (face.loop.begin () + static_cast<std::ptrdiff_t> (k));
                insertInto (from, to, node);
                cut = true;
                break;
            }
        }
    }
    faces.erase (std::remove_if (faces.begin (), faces.end (), [] (const SkeletonFace& f) { return f.loop.size () < 3; }),
                 faces.end ());
}

} // namespace

bool BuildSkeleton (const PlanRegion& region, Skeleton& skeleton, std::string* reason)
{
    skeleton = Skeleton ();
    const auto fail = [&] (const std::string& why) {
        if (reason != nullptr)
            *reason = why;
        return false;
    };
    const std::string fault = SkeletonInputFault (region);
    if (!fault.empty ())
        return fail (fault);
    // Checked again on the grid: the builder gets that region, and a point moved by under a
    // micrometre may leave it no longer simple.
    const SkeletonFrame frame (region.outer);
    const PlanRegion local = frame.ToLocal (region);
    if (const std::string onGrid = SkeletonInputFault (local); !onGrid.empty ())
        return fail (onGrid);

    const std::vector<Point> outer = ToPoints (local.outer);
    std::vector<CgalPolygon> holes;
    for (const Contour2& hole : local.holes) {
        const std::vector<Point> points = ToPoints (hole);
        holes.emplace_back (points.begin (), points.end ());
    }
    const auto build = [&] () {
        return CGAL::create_interior_straight_skeleton_2 (outer.begin (), outer.end (), holes.begin (), holes.end (), Kernel ());
    };
    decltype (build ()) ss;
    try {
        ss = build ();
    } catch (const std::exception& e) {
        // Failed assertions and precondition violations (CGAL::Failure_exception) among them.
        return fail (std::string ("the straight skeleton failed: ") + e.what ());
    } catch (...) {
        return fail ("the straight skeleton failed");
    }
    if (!ss)
        return fail ("the straight skeleton could not be built");

    // Outline vertices by their exact position: CGAL keeps the input points as given.
    std::vector<const Contour2*> contours {&local.outer};
    for (const Contour2& hole : local.holes)
        contours.push_back (&hole);
    std::map<std::pair<double, double>, std::pair<size_t, size_t>> outlineVertex;
    for (size_t k = 0; k < contours.size (); ++k) {
        for (size_t i = 0; i < contours[k]->size (); ++i)
            outlineVertex[{(*contours[k])[i].x, (*contours[k])[i].y}] = {k, i};
    }

    std::vector<SkeletonNode> raw;
    std::unordered_map<int, size_t> nodeOfVertex;
    for (auto v = ss->vertices_begin (); v != ss->vertices_end (); ++v) {
        nodeOfVertex[v->id ()] = raw.size ();
        const bool contour = v->is_contour ();
        raw.push_back ({{v->point ().x (), v->point ().y ()}, contour ? 0.0 : v->time (), contour});
    }
    std::vector<RawFace> rawFaces;
    for (auto f = ss->faces_begin (); f != ss->faces_end (); ++f) {
        const auto border = f->halfedge ();
        const auto from = outlineVertex.find ({border->opposite ()->vertex ()->point ().x (), border->opposite ()->vertex ()->point ().y ()});
        if (from == outlineVertex.end ())
            return fail ("the straight skeleton does not match the outline");
        RawFace face {from->second.first, from->second.second, {}};
        // The walk starts at the edge's end and comes back to its start: put the start first.
        auto h = border;
        do {
            face.loop.push_back (nodeOfVertex.at (h->vertex ()->id ()));
            h = h->next ();
        } while (h != border);
        std::rotate (face.loop.begin (), face.loop.end () - 1, face.loop.end ());
        rawFaces.push_back (std::move (face));
    }

    // Merged nodes, each set placed once.
    NodeSets sets (raw);
    JoinNearNodes (raw, sets);
    std::unordered_map<size_t, std::vector<size_t>> members;
    std::unordered_map<size_t, std::vector<std::pair<API_Coord, API_Coord>>> edgesAt;
    for (size_t i = 0; i < raw.size (); ++i)
        members[sets.Root (i)].push_back (i);
    for (const RawFace& face : rawFaces) {
        const Contour2& contour = *contours[face.contour];
        const std::pair<API_Coord, API_Coord> edge {contour[face.edge], contour[(face.edge + 1) % contour.size ()]};
        size_t previous = kNone;
        for (size_t node : face.loop) {
            const size_t root = sets.Root (node);
            if (root != previous && members[root].size () > 1 && sets.Anchor (root) == kNone)
                edgesAt[root].push_back (edge);
            previous = root;
        }
    }
    std::vector<size_t> merged (raw.size (), kNone);
    for (size_t i = 0; i < raw.size (); ++i) {
        const size_t root = sets.Root (i);
        if (merged[root] == kNone) {
            merged[root] = skeleton.nodes.size ();
            const std::vector<size_t>& set = members[root];
            const size_t anchor = sets.Anchor (root);
            if (anchor != kNone)
                skeleton.nodes.push_back (raw[anchor]);
            else if (set.size () == 1)
                skeleton.nodes.push_back (raw[i]);
            else
                skeleton.nodes.push_back (PlaceMerged (raw, set, edgesAt[root]));
        }
        merged[i] = merged[root];
    }

    for (const RawFace& face : rawFaces) {
        std::vector<size_t> loop;
        for (size_t node : face.loop) {
            const size_t m = merged[node];
            if (loop.empty () || loop.back () != m)
                loop.push_back (m);
        }
        while (loop.size () > 1 && loop.back () == loop.front ())
            loop.pop_back ();
        const size_t start = merged[face.loop[0]];
        const size_t end = merged[face.loop[1]];
        for (std::vector<size_t>& part : SimpleLoops (loop)) {
            if (part.size () < 3)
                continue;
            SkeletonFace out {face.contour, face.edge, false, std::move (part)};
            for (size_t k = 0; k < out.loop.size (); ++k) {
                if (out.loop[k] == start && out.loop[(k + 1) % out.loop.size ()] == end) {
                    std::rotate (out.loop.begin (), out.loop.begin () + static_cast<std::ptrdiff_t> (k), out.loop.end ());
                    out.withEdge = true;
                    break;
                }
            }
            skeleton.faces.push_back (std::move (out));
        }
    }
    // Back to the region's own coordinates: outline vertices exactly as given, and each
    // inner node where the planes of its faces, made from the given edges, meet.
    std::vector<const Contour2*> given {&region.outer};
    for (const Contour2& hole : region.holes)
        given.push_back (&hole);
    std::vector<std::vector<std::pair<API_Coord, API_Coord>>> edgesOf (skeleton.nodes.size ());
    for (const SkeletonFace& face : skeleton.faces) {
        const Contour2& contour = *given[face.contour];
        for (size_t node : face.loop)
            edgesOf[node].push_back ({contour[face.edge], contour[(face.edge + 1) % contour.size ()]});
    }
    for (size_t n = 0; n < skeleton.nodes.size (); ++n) {
        SkeletonNode& node = skeleton.nodes[n];
        if (node.contour) {
            const auto vertex = outlineVertex.find ({node.point.x, node.point.y});
            if (vertex == outlineVertex.end ())
                return fail ("the straight skeleton does not match the outline");
            node.point = (*given[vertex->second.first])[vertex->second.second];
        } else {
            node.point = frame.ToWorld (node.point);
            node = PlaceMerged ({node}, {0}, edgesOf[n]);
        }
    }
    CutNeedles (skeleton.nodes, skeleton.faces);
    return true;
}

} // namespace host::model3d
