// Roof planes: the planar pieces of the selected roofs that a tiling run works on.
// A plane is named everywhere by its index in `roofs`.
#pragma once

#include "ACAPinc.h"

// Status bits that the reader puts on a vertex; the edge classification later
// replaces them with edge codes.
constexpr short RoofVertexInHole  = 0x80;   // the vertex belongs to a hole contour
constexpr short RoofVertexClosing = 0x100;  // the vertex repeats its contour's first vertex

// One planar roof plane. Per-vertex arrays have one entry per vertex; edge i runs
// from vertex i to vertex i + 1, so a per-vertex entry is also the entry of the
// edge that starts there. The edge that starts at a closing vertex is no edge.
struct myRoof_T {
    API_Guid                  roofGuid = APINULLGuid;   // the host roof it was read from
    API_Guid                  tileGuid = APINULLGuid;   // its tile object; null until placed
    short                     selected = 0;             // read in the current run; work mark of the placement
    GS::Array<API_Coord3D>    vertices;                 // contours, outer first, each closed by a repeat of its first vertex
    GS::Array<short>          status;                   // reading bits, then edge codes
    double                    slope = 0.0;              // radians, 0..pi/2; -0.0 when horizontal
    double                    fallAngle = 0.0;          // plan direction (radians), pi added when sloped
    bool                      turned = false;           // fallAngle had pi added
    GS::Array<API_Coord>      poly2D;                   // vertices unfolded into the plane; origin at the first vertex
    API_Coord                 origin = {0.0, 0.0};      // plan position of the first vertex
    double                    baseLevel = 0.0;          // first vertex above the current story (+ 0.001)
    GS::Array<API_Guid>       edgeObjects;              // per edge: its ridge object; null until placed
    double                    netArea = 0.0;            // true area: outer contour less the holes (m2)
    double                    storyLevel = 0.0;         // level of the current story (- 0.001)
    API_Coord                 refLine[2] = {{0.0, 0.0}, {0.0, 0.0}};   // origin, origin + plan contour direction
    unsigned long             dummyGroup = 0;           // joint group; 0 = none yet
    GS::Array<short>          geomStatus;               // per edge: geom code; 0 after reading
    double                    frameAngle = 0.0;         // the roof's own plan frame (PlanFrame): how far its
                                                         // axes are turned from the plan's, radians
    API_Guid                  oldTileGuid = APINULLGuid; // on a re-fit that goes to review: the roof's earlier
                                                         // tile object, whose settings the new tile takes
};

// The planes of the current run, in reading order.
extern GS::Array<myRoof_T> roofs;
// Roofs read in the current run (counted by the run driver).
extern unsigned long nSelRoofs;
// The last joint group number handed out.
extern unsigned long nDummyGroup;

// Both empty the plane list and zero the counters: at add-on start, and at unload
// and the end of every run.
void RoofConstruct ();
void RoofDestruct ();

// Unmarks every plane and zeroes the roof count.
void clearSelected ();

// Vertex (index mod n) of plane (row mod plane count); (0, 0, 0) when there is no
// plane or the plane has no vertex.
API_Coord3D GetRoofPoint (unsigned long row, unsigned long index);

// Inserts a zero entry before position `index` into every per-vertex array of the
// plane; the caller fills in the new vertex. An index past the end appends.
void InsertRoofPoint (unsigned int plane, unsigned int index);
