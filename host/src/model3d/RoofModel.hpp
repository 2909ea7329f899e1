// The 3D model of one roof: its top planes, bottom and vertical sides as one body.
//
// Single-plane roofs: the plan polygon (with holes) lifted onto the plane that passes
// through the pivot line (baseLine) at the roof's level and rises at `angle` towards the
// left of baseLine[0] -> baseLine[1] (posSign) or its right. One top face with the plan's
// holes, one bottom face thickness / cos (angle) lower, one vertical side per outline edge.
//
// Multi-plane roofs: one plane per straight-skeleton face of the pivot polygon, each rising
// inwards from its pivot edge. Level 0 starts at the pivot polygon at the roof's level
// (its levelHeight is not used); level i > 0 starts where the planes below reach
// levelHeight[i], from the outline the planes have there, and rises at its own angle. A
// level of angle 0 is flat and covers everything above it. Where the contour polygon
// overhangs the pivot polygon, the planes of the first level run on down and out to it,
// split along their hips and valleys continued; without a contour polygon, overHang grows
// the pivot polygon into one. Bottom faces lie under the top faces,
// each thickness / cos (its angle) lower; vertical sides stand on the outline, and where
// the bottoms of two levels differ a vertical step joins them.
//
// Explicit models (for tests): the faces as given, each a list of 3D contours with its
// surface material, normals from their orientation.
#pragma once

#include "model3d/FaceMaterials.hpp"
#include "model3d/Model3D.hpp"
#include "model3d/PlanPolygon.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace host::model3d {

struct ExplicitFace {
    std::vector<Contour3> contours;     // outer first, then holes
    API_AttributeIndex    surface;
};

struct RoofInput {
    API_RoofType          roof {};      // roofClass, shellBase, and u.planeRoof or u.polyRoof
    std::vector<Contour2> outline;      // single-plane: the plan polygon; multi-plane: the
                                        // contour polygon (empty: the pivot polygon grown
                                        // by overHang)
    std::vector<Contour2> pivot;        // multi-plane: the pivot polygon
    double                storyLevel = 0.0;   // the roof's story; its level is above it
    FaceMaterials         materials {}; // surface materials of top, side and bottom faces
    std::optional<std::vector<ExplicitFace>> explicitModel;  // used instead of the geometry
};

// Model-wide material index of a surface material.
using MaterialIndexOf = std::function<Int32 (API_AttributeIndex surface)>;
// Name of a surface material.
using SurfaceNameOf = std::function<std::string (API_AttributeIndex surface)>;

// Builds the roof's body. Errors: APIERR_BADPOLY when the outline has no area, a point
// is no number or lies beyond kMaxCoordinate, or no skeleton can be built (a pivot polygon
// that crosses or touches itself, holes outside it or overlapping, too many vertices),
// APIERR_BADPARS for impossible slopes or levels and for other values out of bounds. Notes,
// when asked for, say why it failed or what was left out (an overhang that does not fit, a
// skipped face).
GSErrCode BuildRoofBody (const RoofInput& input, const MaterialIndexOf& materialIndex, Body& body,
                         std::vector<std::string>* notes = nullptr);

// Builds the roof's body and appends it to the model, its materials to the model's table.
// firstBody..lastBody (counted from 1) is the roof's body range; empty (first > last)
// when nothing of it could be drawn.
GSErrCode AddRoofToModel (Model& model, const RoofInput& input, const SurfaceNameOf& surfaceName,
                          Int32& firstBody, Int32& lastBody, std::vector<std::string>* notes = nullptr);

} // namespace host::model3d
