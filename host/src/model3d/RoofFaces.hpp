// Top faces of a roof before they become a solid body (shared by the roof generators).
#pragma once

#include "model3d/Model3D.hpp"
#include "model3d/PlanPolygon.hpp"

#include <string>
#include <vector>

namespace host::model3d {

enum class EdgeRole : char {
    Inner,      // shared with another top face
    Eave,       // on the roof's outline: a vertical side stands below it
    LevelStep   // on the lower edge of an upper level: the bottoms of two levels meet below it
};

// One planar top face: contours counter-clockwise from above (holes clockwise), the role
// of each edge (edge i runs from point i to point i + 1).
struct TopFace {
    std::vector<Contour3>              contours;
    std::vector<std::vector<EdgeRole>> roles;
    API_Coord3D                        normal {0.0, 0.0, 1.0};   // unit, pointing up
    double                             drop = 0.0;       // down to the bottom face
    double                             lowerDrop = 0.0;  // of the level below, for LevelStep edges
};

struct PolyLevel {
    double height;      // above the pivot polygon
    double angle;       // radians; 0 = flat
};

// The top faces of a multi-plane roof (see RoofModel.hpp). Without a contour polygon, an
// overhang above 0 grows the pivot polygon into one.
GSErrCode BuildPolyRoofFaces (const std::vector<Contour2>& pivot, const std::vector<Contour2>& contour,
                              double overhang, const std::vector<PolyLevel>& levels, double baseLevel,
                              double thickness, std::vector<TopFace>& faces, std::vector<std::string>* notes);

} // namespace host::model3d
