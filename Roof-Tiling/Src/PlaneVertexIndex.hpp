// The planes that may have a vertex at a given point: scans that look for the edges
// meeting a point, or for the planes holding an edge, read only the planes near it
// in plan instead of every plane of the list.
#pragma once

#include <memory>
#include <vector>

#include "RoofPlanes.hpp"

// While one lives over a plane list, PlanesNearPoint on that list answers from plan
// boxes of the planes' vertices. The vertices of the planes it saw may not change
// meanwhile; planes added to the list later are always answered.
class PlaneVertexScope {
public:
    explicit PlaneVertexScope (const GS::Array<myRoof_T>& planes);
    ~PlaneVertexScope ();
    PlaneVertexScope (const PlaneVertexScope&) = delete;
    PlaneVertexScope& operator= (const PlaneVertexScope&) = delete;

    struct Index;

private:
    std::unique_ptr<Index> index;
};

// Indexes of the planes of `planes` that may have a vertex equal to `point` (EquPoint),
// ascending: every plane unless a scope over this very list is open (or plan box
// pruning is off), so a loop over the answer meets planes in the order of a loop over
// all. Callers still run their exact tests.
void PlanesNearPoint (const GS::Array<myRoof_T>& planes, const API_Coord3D& point, std::vector<size_t>* ids);
