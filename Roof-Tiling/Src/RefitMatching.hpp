// Re-fit after a roof edit: whether the roof's tile objects still fit its planes as they
// were read again, and if so, moving them (and the roof's ridge objects) along.
#pragma once

#include "ACAPinc.h"
#include "RoofPlanes.hpp"

// a - b brought into (-pi, pi]: object angles may be stored a turn away from the angle
// they were placed with.
double AngleDifference (double a, double b);

// The same direction: equal modulo a full turn, within 0.001.
bool SameAngle (double a, double b);

// Whether a tile object's "nodes" fit a plane as it reads now. A node is found when it
// is a vertex of the plane or lies within 0.001 of one of its edges (the step from one
// contour's closing vertex to the next contour is no edge): nodes the analysis inserted
// on an edge are found again. The object fits when every node is found and every vertex
// of the plane is a node. The plane's outline is compared negated for a turned plane, as
// its nodes were written.
bool TileFitsPlane (const GS::Array<API_Coord>& nodes, const myRoof_T& plane);

// The level of a tile object on the plane, from the object's home story: the plane's
// first vertex + 0.001 less the story's level. False when the story is unknown.
bool TileLevelOnPlane (const myRoof_T& plane, short story, double& level);

// Pairs every plane of `roofs` read from the roof with one of the roof's tile objects
// (of several that fit, the first that lies the plane's way). When every plane and every
// tile object is paired, moves the tile objects onto their planes and the ridge objects
// by the move of the first paired tile object, and returns true. False, with nothing
// moved, when the roof has no tile object, when a plane or a tile object is left unpaired,
// or when the roof has ridge objects and turned. False as well when an object could not be
// moved: the objects already moved are put back, so the roof keeps every object where it
// was, and it goes to review.
bool UpdateMatchingRoofParts (API_Guid& roof);

// The same; when an object already moved could not be put back, `putBackError` gets the
// host's code (the first refusal; the others were still put back), else NoError.
bool UpdateMatchingRoofParts (API_Guid& roof, GSErrCode& putBackError);

// Moves the tile object onto plane `plane` of `roofs`: position at the plane's origin,
// angle the plane's fallAngle, level from the object's home story.
bool UpdateEditedRoofObjects (API_Guid& tile, unsigned long plane);

// Moves a ridge object by shift (x, y) in plan and by heightChange in level.
bool UpdateRidge (API_Guid& ridge, API_Coord3D& shift, double heightChange);
