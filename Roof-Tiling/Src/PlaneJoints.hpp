// Plane joints: planes that meet must have the same vertices along their common
// stretch, and planes that meet form one joint group (one review object each).
#pragma once

#include <memory>
#include <vector>

#include "RoofPlanes.hpp"

// Splits the edges of plane `plane` wherever a corner of another plane's
// collinear edge lies inside them, and puts the plane and every plane it shares
// an edge with into one joint group. An index out of range does nothing.
void RoofFindJoint (unsigned int plane);

// While one lives, RoofFindJoint compares an edge only with the planes whose plan
// box reaches it, instead of with every plane: for joining all planes in a row.
// The planes may change only through RoofFindJoint meanwhile.
class PlaneJointScope {
public:
    PlaneJointScope ();
    ~PlaneJointScope ();
    PlaneJointScope (const PlaneJointScope&) = delete;
    PlaneJointScope& operator= (const PlaneJointScope&) = delete;

    struct Index;

private:
    std::unique_ptr<Index> index;
};

// Edge b of plane a and edge d of plane c have the same two end points, either
// way round. Plane and vertex indices wrap; false when there is no such edge.
bool CommonEdge (unsigned long a, unsigned long b, unsigned long c, unsigned long d);

// Per vertex of the plane: true at a contour's closing vertex, where no edge of
// the plane starts. A contour starts at vertex 0 and after every closing vertex,
// and closes where a later vertex repeats its first (every axis within 0.01).
std::vector<bool> ClosingVertices (const myRoof_T& plane);
