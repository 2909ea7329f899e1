// Hip roofs over building outlines, read and classified as the tile command does, and
// the checks that say whether the edge codes are those of a closed hip roof.
#pragma once

#include "edges/BuildingOutlines.hpp"
#include "project/ProjectTypes.hpp"

#include <string>
#include <vector>

namespace outlines {

// One plane edge after the analysis, in the outline's own frame (Unplaced).
struct CodedEdge {
    Point  a, b;
    double za = 0.0, zb = 0.0;
    short  code = 0;
    size_t plane = 0;
};

struct Normal {
    double x = 0.0, y = 0.0, z = 0.0;
};

struct RoofCodes {
    bool                   analysed = false;
    size_t                 planes = 0;
    std::vector<CodedEdge> edges;
    std::vector<Normal>    normals;     // per plane, unit, in the outline's frame
};

// The height of the roof's eaves: its pivot polygon lies there.
constexpr double kEaveLevel = 3.0;

// A one-level hip roof at 30 degrees over the outline turned by `degrees` and moved by
// (dx, dy), alone in a fresh project, selected and analysed.
RoofCodes AnalyseHipRoof (const Outline& outline, double degrees, double dx, double dy);

// An outline turned by `degrees` about the origin, then moved by (dx, dy).
struct HipRoofPlacement {
    Outline outline;
    double  degrees = 0.0;
    double  dx = 0.0;
    double  dy = 0.0;
};

// Hip roofs as AnalyseHipRoof builds them, one per placement, analysed together in one run:
// per roof the codes of its planes, each in its outline's own frame.
std::vector<RoofCodes> AnalyseHipRoofsTogether (const std::vector<HipRoofPlacement>& placements);

// A roof whose 3D model is given face by face (top faces, counter-clockwise from above),
// alone in a fresh project, selected and analysed.
RoofCodes AnalyseModelRoof (const std::vector<std::vector<host::Point3>>& faces);

// What is wrong with the codes of a hip roof over the outline (in its own frame): an edge
// on a contour that is no eave (11), an inner edge that is not shared (31 to 43), an inner
// edge without exactly one partner in another plane. Empty when all is right.
std::vector<std::string> HipRoofFaults (const Outline& outline, const RoofCodes& codes);

// Where the codes of two readings of one roof differ, compared point by point along the
// edges of each (boundaries between coplanar planes, 43, left out). Empty when they agree.
std::vector<std::string> CodeDifferences (const RoofCodes& first, const RoofCodes& second);

} // namespace outlines
