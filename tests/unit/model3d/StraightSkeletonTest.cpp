// The straight skeleton's faces over merged nodes: no sub-millimetre features, corners
// shared exactly, and the same faces whichever way the house faces.
#include <gtest/gtest.h>

#include "model3d/StraightSkeleton.hpp"
#include "model3d/Tolerances.hpp"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>

using namespace host::model3d;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Outlines from the causes of sub-millimetre skeleton features: nearly coincident wavefront
// events, short edges, near-collinear corners, courtyards.
struct Outline {
    const char* what;
    PlanRegion  region;
    size_t      faces;
    size_t      innerNodes;
};

const std::vector<Outline>& Outlines ()
{
    static const std::vector<Outline> outlines = {
        // Two skeleton nodes 0.6 mm apart at (6.9642, 3.6806) and (6.9636, 3.6806).
        {"house with two nearly coincident events",
         {{{10.7498, -0.7124}, {11.1226, 3.8183}, {11.6309, 3.8183}, {11.9427, 7.2246}, {11.4072, 7.2914},
           {11.7868, 11.9112}, {1.0235, 12.8463}, {0, 0}}, {}}, 8, 5},
        {"small outline with short edges",
         {{{0, 0}, {0.2098, 0}, {0.2098, -0.1002}, {0.6625, -0.1002}, {0.6625, 0}, {0.8171, 0}, {0.8171, 0.0445},
           {0.8612, 0.0445}, {0.8171, 0.6345}, {0.011, 0.5677}}, {}}, 10, 7},
        // A ridge of 0.4 mm between the two hips at either end is no ridge: one apex.
        {"almost square", {{{0, 0}, {8, 0}, {8, 8.0004}, {0, 8.0004}}, {}}, 4, 1},
        {"square", {{{0, 0}, {8, 0}, {8, 8}, {0, 8}}, {}}, 4, 1},
        // Four arms of one width: the events at the centre coincide.
        {"plus", {{{3, 0}, {6, 0}, {6, 3}, {9, 3}, {9, 6}, {6, 6}, {6, 9}, {3, 9}, {3, 6}, {0, 6}, {0, 3}, {3, 3}}, {}}, 12, 5},
        // A corner 0.3 mm off the straight line of a long eave.
        {"near-collinear corner", {{{0, 0}, {6, 0.0003}, {12, 0}, {12, 7}, {0, 7}}, {}}, 5, 3},
        {"courtyard", {{{0, 0}, {14, 0}, {14, 10}, {0, 10}}, {{{4, 3}, {4, 7.0005}, {10, 7.0005}, {10, 3}}}}, 8, 8},
        // Walls exactly in line either side of a notch, beside a tower 45 cm wide on a wall
        // 1 cm off that line: the tower's face runs on as a strip a centimetre wide to
        // the ridge, and where it ends depends on where the faces of the walls in line part.
        {"walls in line beside a tower",
         {{{16.915775, 0.038697}, {26.807310, 6.031025}, {34.554597, 5.833563}, {34.529159, 21.449767},
           {32.864919, 21.439591}, {32.864919, 24.474285}, {32.419617, 24.474285}, {32.419617, 21.444679},
           {26.803169, 21.444679}, {21.024955, 24.474285}, {21.024955, 21.444679}, {16.516368, 21.444679}}, {}}, 12, 9},
    };
    return outlines;
}

// The region turned by angle about (3, -2).
PlanRegion Turned (const PlanRegion& region, double angle)
{
    const auto turn = [angle] (const Contour2& contour) {
        Contour2 turned;
        for (const API_Coord& p : contour) {
            const double x = p.x - 3.0, y = p.y + 2.0;
            turned.push_back ({3.0 + x * std::cos (angle) - y * std::sin (angle), -2.0 + x * std::sin (angle) + y * std::cos (angle)});
        }
        return turned;
    };
    PlanRegion out {turn (region.outer), {}};
    for (const Contour2& hole : region.holes)
        out.holes.push_back (turn (hole));
    return out;
}

double Area (const Skeleton& skeleton, const SkeletonFace& face)
{
    double sum = 0.0;
    for (size_t i = 0; i < face.loop.size (); ++i) {
        const API_Coord& a = skeleton.nodes[face.loop[i]].point;
        const API_Coord& b = skeleton.nodes[face.loop[(i + 1) % face.loop.size ()]].point;
        sum += a.x * b.y - b.x * a.y;
    }
    return sum / 2.0;
}

double OutlineArea (const PlanRegion& region)
{
    double sum = SignedArea2 (region.outer) / 2.0;
    for (const Contour2& hole : region.holes)
        sum += SignedArea2 (hole) / 2.0;
    return sum;
}

using FaceKey = std::tuple<size_t, size_t, bool>;

FaceKey KeyOf (const SkeletonFace& face)
{
    return {face.contour, face.edge, face.withEdge};
}

// Each face's neighbours across its inner edges, and its corner count: the skeleton's form
// without its coordinates.
std::map<FaceKey, std::pair<size_t, std::multiset<FaceKey>>> Topology (const Skeleton& skeleton)
{
    std::map<std::pair<size_t, size_t>, FaceKey> byEdge;
    for (const SkeletonFace& face : skeleton.faces) {
        for (size_t i = 0; i < face.loop.size (); ++i)
            byEdge[{face.loop[i], face.loop[(i + 1) % face.loop.size ()]}] = KeyOf (face);
    }
    std::map<FaceKey, std::pair<size_t, std::multiset<FaceKey>>> topology;
    for (const SkeletonFace& face : skeleton.faces) {
        auto& entry = topology[KeyOf (face)];
        entry.first = face.loop.size ();
        for (size_t i = 0; i < face.loop.size (); ++i) {
            const auto across = byEdge.find ({face.loop[(i + 1) % face.loop.size ()], face.loop[i]});
            if (across != byEdge.end ())
                entry.second.insert (across->second);
        }
    }
    return topology;
}

const Contour2& ContourOf (const PlanRegion& region, size_t k)
{
    return k == 0 ? region.outer : region.holes[k - 1];
}

} // namespace

TEST (StraightSkeleton, NearlyCoincidentNodesBecomeOneAndFacesShareThem)
{
    for (const Outline& o : Outlines ()) {
        Skeleton skeleton;
        std::string reason;
        ASSERT_TRUE (BuildSkeleton (o.region, skeleton, &reason)) << o.what << ": " << reason;
        EXPECT_EQ (skeleton.faces.size (), o.faces) << o.what;
        size_t inner = 0;
        for (const SkeletonNode& n : skeleton.nodes)
            inner += n.contour ? 0 : 1;
        EXPECT_EQ (inner, o.innerNodes) << o.what;

        // No two nodes closer than the merge distance.
        for (size_t i = 0; i < skeleton.nodes.size (); ++i) {
            for (size_t j = i + 1; j < skeleton.nodes.size (); ++j) {
                const double d = std::hypot (skeleton.nodes[i].point.x - skeleton.nodes[j].point.x,
                                             skeleton.nodes[i].point.y - skeleton.nodes[j].point.y);
                EXPECT_GE (d, kMergeNodes) << o.what << ": nodes " << i << " and " << j;
            }
        }
        // Every inner edge is met once each way: neighbouring faces share both its ends.
        std::map<std::pair<size_t, size_t>, int> walked;
        for (const SkeletonFace& face : skeleton.faces) {
            ASSERT_GE (face.loop.size (), 3u) << o.what;
            EXPECT_TRUE (face.withEdge) << o.what;
            for (size_t i = 0; i < face.loop.size (); ++i)
                ++walked[{face.loop[i], face.loop[(i + 1) % face.loop.size ()]}];
        }
        for (const auto& [edge, count] : walked) {
            EXPECT_EQ (count, 1) << o.what;
            const bool outline = skeleton.nodes[edge.first].contour && skeleton.nodes[edge.second].contour;
            if (!outline) {
                EXPECT_EQ (walked.count ({edge.second, edge.first}), 1u) << o.what << ": edge " << edge.first << "-" << edge.second;
            }
        }
        // The faces cover the outline, and every corner of a face lies on its plane (its
        // time is its distance from the face's edge line) but for what the merge moved it.
        double area = 0.0;
        for (const SkeletonFace& face : skeleton.faces) {
            area += Area (skeleton, face);
            const Contour2& contour = ContourOf (o.region, face.contour);
            const API_Coord& a = contour[face.edge];
            const API_Coord& b = contour[(face.edge + 1) % contour.size ()];
            const double len = std::hypot (b.x - a.x, b.y - a.y);
            for (size_t node : face.loop) {
                const SkeletonNode& n = skeleton.nodes[node];
                const double distance = ((b.x - a.x) * (n.point.y - a.y) - (b.y - a.y) * (n.point.x - a.x)) / len;
                EXPECT_NEAR (distance, n.time, kMergeNodes / 2.0) << o.what << ": node " << node;
            }
        }
        EXPECT_NEAR (area, OutlineArea (o.region), OutlineArea (o.region) * 1e-3) << o.what;
    }
}

TEST (StraightSkeleton, TurnedHouseGivesTheSameFaces)
{
    for (const Outline& o : Outlines ()) {
        for (const double degrees : {37.0, -37.0, 90.0 + 37.0}) {
            const std::string what = std::string (o.what) + ", turned by " + std::to_string (degrees);
            Skeleton plain, turned;
            ASSERT_TRUE (BuildSkeleton (o.region, plain)) << what;
            ASSERT_TRUE (BuildSkeleton (Turned (o.region, degrees * kPi / 180.0), turned)) << what;
            EXPECT_EQ (turned.faces.size (), plain.faces.size ()) << what;
            double plainArea = 0.0, turnedArea = 0.0;
            for (const SkeletonFace& face : plain.faces)
                plainArea += Area (plain, face);
            for (const SkeletonFace& face : turned.faces)
                turnedArea += Area (turned, face);
            EXPECT_NEAR (turnedArea, plainArea, 1e-9) << what;
            EXPECT_EQ (turned.nodes.size (), plain.nodes.size ()) << what;
            EXPECT_EQ (Topology (turned), Topology (plain)) << what;
            std::map<FaceKey, double> areas;
            for (const SkeletonFace& face : plain.faces)
                areas[KeyOf (face)] = Area (plain, face);
            for (const SkeletonFace& face : turned.faces)
                EXPECT_NEAR (Area (turned, face), areas[KeyOf (face)], 1e-6) << what << ": face of edge " << face.edge;
        }
    }
}

TEST (StraightSkeleton, NotchTipsNearTheRidgeKeepEveryFaceSimple)
{
    // Notch tips within 0.5 mm of the ridge, and notches 1 mm wide: the nodes the merge
    // joins there leave every face a simple loop, and the faces still cover the outline.
    for (const double tip : {3.0005, 2.9995, 3.0}) {
        for (const double halfWidth : {0.5, 0.0005}) {
            const PlanRegion region {{{0, 0}, {20, 0}, {20, 6}, {10 + halfWidth, 6}, {10, 6 - tip}, {10 - halfWidth, 6}, {0, 6}}, {}};
            Skeleton skeleton;
            std::string reason;
            ASSERT_TRUE (BuildSkeleton (region, skeleton, &reason)) << reason;
            EXPECT_EQ (skeleton.faces.size (), 7u);
            double area = 0.0;
            for (const SkeletonFace& face : skeleton.faces) {
                std::set<size_t> distinct (face.loop.begin (), face.loop.end ());
                EXPECT_EQ (distinct.size (), face.loop.size ()) << "face of edge " << face.edge << " visits a node twice";
                area += Area (skeleton, face);
            }
            EXPECT_NEAR (area, SignedArea2 (region.outer) / 2.0, 1e-3 * SignedArea2 (region.outer) / 2.0) << tip << " " << halfWidth;
        }
    }
}
