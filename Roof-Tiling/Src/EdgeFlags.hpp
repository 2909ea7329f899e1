// Values of the edge flags that the polygon checker writes into its vertex
// records (record k stands for the edge from vertex k to vertex k + 1). The edge
// classification turns them into edge codes.
#pragma once

// How an edge meets the other polygons (TileVertex_T::connType).
enum TileConnType : int {
    Conn_NotSet   = 0,  // a closing record, or an edge whose scan met an unresolved overlap
    Conn_Free     = 1,  // no other polygon has this edge
    Conn_Shared   = 2,  // exactly one edge of another polygon is this edge
    Conn_Multiple = 3   // more than one other edge is this edge
};

// How an edge slopes (TileVertex_T::slopeType).
enum TileSlopeType : int {
    Slope_NotSet     = 0,
    Slope_Horizontal = 1,
    Slope_NearHoriz  = 2,   // rises less than 2.5 % of its length (plus 1 cm)
    Slope_FallLine   = 3,   // runs along the fall line of its plane
    Slope_Other      = 5
};

// Side of a horizontal edge within its contour (TileVertex_T::horizSide).
enum TileHorizSide : int {
    Side_NotSet  = 0,
    Side_Lowest  = 1,   // only from SetHorizExtremums
    Side_Lower   = 2,   // the contour's area rises beyond it
    Side_Highest = 3,   // only from SetHorizExtremums
    Side_Upper   = 4    // the contour's area falls beyond it
};

// Class of the dihedral angle at a shared edge (TileVertex_T::angleType).
enum TileAngleType : int {
    Angle_NotSet   = 0,
    Angle_Coplanar = 1,
    Angle_NearFlat = 2,     // within 2 degrees of flat
    Angle_Convex   = 3,     // the planes fall away from each other (ridge, hip)
    Angle_Concave  = 4      // the planes rise away from each other (valley)
};

// Bits of TileVertex_T::flags on a shared edge.
constexpr unsigned long EdgeFlag_FirstOfPair  = 1;
constexpr unsigned long EdgeFlag_SecondOfPair = 2;
