// The top faces of a multi-plane roof form a closed surface: along the boundary of two
// faces both list the same vertices at the same coordinates, with no vertex of one lying
// inside an edge of the other and no two nodes nearer than the model's merge distance.
#include <gtest/gtest.h>

#include "edges/BuildingOutlines.hpp"
#include "model3d/RoofFaces.hpp"
#include "model3d/Tolerances.hpp"

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>

using namespace host::model3d;

namespace {

constexpr double kPi = 3.14159265358979323846;

using Key = std::tuple<double, double, double>;

Key KeyOf (const API_Coord3D& p) { return {p.x, p.y, p.z}; }

std::string Text (const API_Coord3D& p)
{
    char text[96];
    std::snprintf (text, sizeof text, "(%.6f, %.6f, %.6f)", p.x, p.y, p.z);
    return text;
}

double DistanceToSegment (const API_Coord3D& p, const API_Coord3D& a, const API_Coord3D& b, double* along)
{
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy + (p.z - a.z) * dz) / (dx * dx + dy * dy + dz * dz);
    *along = t;
    return std::sqrt (std::pow (p.x - a.x - t * dx, 2) + std::pow (p.y - a.y - t * dy, 2) + std::pow (p.z - a.z - t * dz, 2));
}

// What keeps the faces from closing, or empty.
std::string SurfaceFaults (const std::vector<TopFace>& faces)
{
    std::map<std::pair<Key, Key>, int> inner;      // directed inner edges
    std::vector<std::pair<API_Coord3D, API_Coord3D>> innerEdges;
    std::set<Key> nodes;
    for (const TopFace& face : faces) {
        for (size_t c = 0; c < face.contours.size (); ++c) {
            const Contour3& contour = face.contours[c];
            for (size_t k = 0; k < contour.size (); ++k) {
                const API_Coord3D& a = contour[k];
                const API_Coord3D& b = contour[(k + 1) % contour.size ()];
                nodes.insert (KeyOf (a));
                if (face.roles[c][k] != EdgeRole::Inner)
                    continue;
                ++inner[{KeyOf (a), KeyOf (b)}];
                innerEdges.push_back ({a, b});
            }
        }
    }
    for (const auto& [a, b] : innerEdges) {
        if (inner[{KeyOf (a), KeyOf (b)}] != 1 || inner.count ({KeyOf (b), KeyOf (a)}) == 0 || inner[{KeyOf (b), KeyOf (a)}] != 1)
            return "the inner edge " + Text (a) + " - " + Text (b) + " is not one edge of exactly two faces";
    }
    std::vector<API_Coord3D> points;
    for (const Key& k : nodes)
        points.push_back ({std::get<0> (k), std::get<1> (k), std::get<2> (k)});
    for (size_t i = 0; i < points.size (); ++i) {
        for (size_t j = i + 1; j < points.size () && points[j].x - points[i].x < kMergeNodes; ++j) {
            if (std::hypot (points[j].x - points[i].x, points[j].y - points[i].y) < kMergeNodes)
                return "the nodes " + Text (points[i]) + " and " + Text (points[j]) + " are nearly one";
        }
    }
    for (const auto& [a, b] : innerEdges) {
        for (const API_Coord3D& p : points) {
            double along = 0.0;
            if (DistanceToSegment (p, a, b, &along) < 1e-6 && along > 1e-9 && along < 1.0 - 1e-9)
                return "the node " + Text (p) + " lies inside the edge " + Text (a) + " - " + Text (b);
        }
    }
    return {};
}

std::vector<Contour2> Pivot (const outlines::Outline& outline)
{
    std::vector<Contour2> contours;
    for (const auto& contour : outline.contours) {
        Contour2 c;
        for (const outlines::Point& p : contour)
            c.push_back ({p.x, p.y});
        contours.push_back (std::move (c));
    }
    return contours;
}

// Eight corners of a turned building outline: two nearly simultaneous events leave the face
// of one wall running up a hip to its top and back down to a node on that hip, while the
// face across the hip runs it in one piece.
TEST (ClosedRoofSurface, AFaceDoesNotRunUpAHipAndBackDown)
{
    const outlines::Outline outline {{{{9.4739679078633454, 7.1391468875143191}, {-13.122040488852127, 34.199332495486331},
                                       {-13.160754095890034, 34.170159700108826}, {-13.451477882491364, 34.555963195640004},
                                       {-17.608798481811593, 31.423197420446467}, {-17.318074695210264, 31.037393924915293},
                                       {-17.588262784170254, 30.833792596189959}, {-15.074522017240671, 20.004566381382087}}}};
    std::vector<TopFace> faces;
    ASSERT_EQ (BuildPolyRoofFaces (Pivot (outline), {}, 0.0, {{0.0, kPi / 6.0}}, 3.0, 0.3, faces, nullptr), NoError);
    EXPECT_EQ (SurfaceFaults (faces), "");
}

TEST (ClosedRoofSurface, HipRoofsOverBuildingOutlinesCloseUprightAndTurned)
{
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
        const outlines::Outline outline = outlines::MakeBuildingOutline (seed);
        for (double degrees : {0.0, 37.0, 211.3}) {
            const outlines::Outline placed = outlines::Placed (outline, degrees, 2500000.0, 1200000.0);
            std::vector<TopFace> faces;
            std::vector<std::string> notes;
            ASSERT_EQ (BuildPolyRoofFaces (Pivot (placed), {}, 0.0, {{0.0, kPi / 6.0}}, 3.0, 0.3, faces, &notes), NoError)
                << "seed " << seed << " turned " << degrees;
            EXPECT_EQ (SurfaceFaults (faces), "") << "seed " << seed << " turned " << degrees;
        }
    }
}

} // namespace
