#include "TopPolygons.hpp"

#include <algorithm>
#include <cmath>

#include "ContourLoops.hpp"
#include "PlanFrame.hpp"
#include "PointClusters.hpp"
#include "RoofGeometry.hpp"

namespace {

// Two model vertices are one when every axis agrees within this.
constexpr double SameVertex = 0.01;
// True when every axis of the two agrees within 1 cm: one model vertex.
bool SameModelVertex (const API_Coord3D& p, const API_Coord3D& q)
{
    return EqD (p.x, q.x, SameVertex) && EqD (p.y, q.y, SameVertex) && EqD (p.z, q.z, SameVertex);
}

// The plan-independent area of a top polygon's outer contour (its first), with its
// vertices where their nodes are (at[], from the polygon's first point on): whether every
// two of them lie as close as the vertices of one model vertex may, whether one lies above
// the lowest, and the greatest distance between two.
struct FaceSize {
    double area = 0.0;
    bool   compact = true;
    bool   rises = false;
    double span = 0.0;

    // Left smaller than a plane can be, the face is one node as a whole.
    bool OneNode () const
    {
        return area < RoofTol::MinPlaneArea && (compact || (rises && span <= RoofTol::SmallFaceSpan));
    }
};

FaceSize OuterSize (const TopPolygon& top, size_t first, const std::vector<API_Coord3D>& at)
{
    std::vector<API_Coord3D> corners;
    size_t k = first;
    for (const ModelEdge& edge : top.edges) {
        if (edge.contourEnd)
            break;
        corners.push_back (at[k]);
        k += 2;
    }
    FaceSize size;
    size.area = contourloops::LoopArea (corners);
    for (size_t i = 0; i < corners.size () && size.compact; ++i) {
        for (size_t j = i + 1; j < corners.size () && size.compact; ++j)
            size.compact = SameModelVertex (corners[i], corners[j]);
    }
    double low = corners.empty () ? 0.0 : corners.front ().z;
    double high = low;
    for (size_t i = 0; i < corners.size (); ++i) {
        low = std::min (low, corners[i].z);
        high = std::max (high, corners[i].z);
        for (size_t j = i + 1; j < corners.size (); ++j) {
            const double dx = corners[i].x - corners[j].x, dy = corners[i].y - corners[j].y, dz = corners[i].z - corners[j].z;
            size.span = std::max (size.span, std::sqrt (dx * dx + dy * dy + dz * dz));
        }
    }
    size.rises = high - low >= RoofTol::LevelRounding;
    return size;
}

// Every plane around a cluster of near skeleton nodes drops the same short edges and keeps
// the same corner. A face left smaller than a plane can be is one node as a whole where its
// corners lie as close as those of one model vertex (the face of a small bump), or where it
// rises and spans no more than RoofTol::SmallFaceSpan (the side of a bump 1.5 cm across):
// its neighbours then meet across it. Left out instead, it left a hole, and the edges of its
// neighbours around it were free. A level face (a sliver along the eaves) or a larger one
// stays: as one node it would move the walls beside it further than the join moves any
// vertex.
void JoinNearVertices (std::vector<TopPolygon>& tops)
{
    std::vector<API_Coord3D> points;
    for (const TopPolygon& top : tops) {
        for (const ModelEdge& edge : top.edges) {
            if (!edge.contourEnd) {
                points.push_back (edge.a);
                points.push_back (edge.b);
            }
        }
    }
    std::vector<size_t> node = pointclusters::ClusterLeast (points, SameVertex, SameModelVertex);
    // Each round collapses at least one face to a node, so the rounds are bounded.
    std::vector<API_Coord3D> at = pointclusters::ClusterNodes (points, node);
    for (size_t round = 0; round < tops.size (); ++round) {
        bool collapsed = false;
        size_t first = 0;
        for (const TopPolygon& top : tops) {
            const size_t next = first + 2 * static_cast<size_t> (std::count_if (
                top.edges.begin (), top.edges.end (), [] (const ModelEdge& e) { return !e.contourEnd; }));
            if (top.edges.empty () || top.edges.front ().contourEnd) {
                first = next;
                continue;
            }
            const FaceSize size = OuterSize (top, first, at);
            size_t k = first;
            size_t least = node[first];
            bool single = true;
            for (const ModelEdge& edge : top.edges) {
                if (edge.contourEnd)
                    break;
                for (size_t m : {node[k], node[k + 1]}) {
                    single = single && m == least;
                    if (pointclusters::Less (points[m], points[least]))
                        least = m;
                }
                k += 2;
            }
            if (!single && size.OneNode ()) {
                std::vector<size_t> members;
                for (size_t m = first; m < k; ++m)
                    members.push_back (node[m]);
                for (size_t& n : node) {
                    if (std::find (members.begin (), members.end (), n) != members.end ())
                        n = least;
                }
                collapsed = true;
            }
            first = next;
        }
        if (!collapsed)
            break;
        at = pointclusters::ClusterNodes (points, node);
    }
    size_t k = 0;
    for (TopPolygon& top : tops) {
        for (ModelEdge& edge : top.edges) {
            if (!edge.contourEnd) {
                edge.a = at[k++];
                edge.b = at[k++];
            }
        }
    }
}

// After the join, the two sides of a finger or slot meet at its ends: such a contour is as
// many faces as the loops it makes, without those that enclose nothing.
void SplitPinchedContours (std::vector<TopPolygon>& tops)
{
    const size_t count = tops.size ();
    for (size_t t = 0; t < count; ++t) {
        std::vector<std::vector<API_Coord3D>> contours (1);
        for (const ModelEdge& edge : tops[t].edges) {
            if (edge.contourEnd)
                contours.emplace_back ();
            else if (!SameNode (edge.a, edge.b))
                contours.back ().push_back (edge.a);
        }
        std::vector<ModelEdge> kept;
        const auto add = [] (std::vector<ModelEdge>& edges, const std::vector<API_Coord3D>& loop) {
            if (!edges.empty ())
                edges.push_back ({{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, true});
            for (size_t k = 0; k < loop.size (); ++k)
                edges.push_back ({loop[k], loop[(k + 1) % loop.size ()], false});
        };
        bool outer = true;
        for (const std::vector<API_Coord3D>& contour : contours) {
            if (contour.empty ())
                continue;
            // Cut at every node met again: what lies between is a loop of its own.
            std::vector<std::vector<API_Coord3D>> loops = contourloops::LoopsOf (contour);
            loops.erase (std::remove_if (loops.begin (), loops.end (),
                                         [] (const std::vector<API_Coord3D>& l) { return contourloops::LoopArea (l) < RoofTol::MinPlaneArea; }),
                         loops.end ());
            if (!outer) {
                for (const auto& loop : loops)
                    add (kept, loop);
                continue;
            }
            outer = false;
            if (loops.empty ()) {
                kept.clear ();
                break;          // no outer contour: the polygon goes
            }
            std::stable_sort (loops.begin (), loops.end (),
                              [] (const auto& l, const auto& r) { return contourloops::LoopArea (l) > contourloops::LoopArea (r); });
            add (kept, loops[0]);
            for (size_t k = 1; k < loops.size (); ++k) {
                TopPolygon part {tops[t].normal, {}};
                add (part.edges, loops[k]);
                tops.push_back (std::move (part));
            }
        }
        tops[t].edges = std::move (kept);
    }
    tops.erase (std::remove_if (tops.begin (), tops.end (), [] (const TopPolygon& top) { return top.edges.empty (); }),
                tops.end ());
}

} // namespace

double JoinInRoofFrame (std::vector<TopPolygon>& tops)
{
    std::vector<PlanFrame::Edge> edges;
    for (const TopPolygon& top : tops) {
        for (const ModelEdge& edge : top.edges) {
            if (!edge.contourEnd)
                edges.emplace_back (edge.a, edge.b);
        }
    }
    PlanFrame frame = PlanFrame::OfEdges (edges);
    edges.clear ();
    edges.shrink_to_fit ();
    const auto turn = [&tops] (const auto& move) {
        for (TopPolygon& top : tops) {
            for (ModelEdge& edge : top.edges) {
                if (!edge.contourEnd) {
                    edge.a = move (edge.a);
                    edge.b = move (edge.b);
                }
            }
        }
    };
    turn ([&frame] (const API_Coord3D& p) { return frame.In (p); });
    JoinNearVertices (tops);
    SplitPinchedContours (tops);
    turn ([&frame] (const API_Coord3D& q) { return frame.Out (q); });
    return frame.Angle ();
}
