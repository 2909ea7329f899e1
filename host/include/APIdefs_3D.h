// The 3D model: an element's bodies and their polygons, edges, vertices, normals
// and materials, read one component at a time.
#pragma once

#include "APIdefs_Base.h"

// Reading a body makes it the current body: the indices of later polygon, polygon-edge,
// edge, vertex and vector reads count from 1 within that body.

// Range of an element's bodies in the model (inclusive, counted from 1).
struct API_ElemInfo3D {
    Int32     fbody;
    Int32     lbody;
    Int32     flight;
    Int32     llight;
    API_Box3D bounds;
    Int32     filler[4];
};

enum API_3DTypeID : Int32 {
    API_ZombieComponentID = 0,
    API_BodyID    = 1,
    API_PgonID    = 2,
    API_PedgID    = 3,
    API_EdgeID    = 4,
    API_VertID    = 5,
    API_VectID    = 6,
    API_UmatID    = 7,
    API_LghtID    = 8
};

struct API_3D_Head {
    API_3DTypeID typeID;
    Int32        index;
    API_Guid     elemGuid;
};

struct API_BodyType {
    API_3D_Head head;
    Int32       nPgon;
    Int32       nEdge;
    Int32       nVert;
    Int32       nVect;
    UInt32      status;
};

struct API_PgonType {
    API_3D_Head head;
    Int32       fpedg;      // first and last polygon-edge index of the polygon
    Int32       lpedg;
    Int32       iumat;      // material index
    Int32       ivect;      // normal vector index; negative: the negated vector
    UInt32      status;
};

struct API_PedgType {
    API_3D_Head head;
    Int32       pedg;       // signed edge index; 0 separates contours
};

struct API_EdgeType {
    API_3D_Head head;
    Int32       vert1;
    Int32       vert2;
    Int32       pgon1;
    Int32       pgon2;
    UInt32      status;
};

struct API_VertType {
    API_3D_Head head;
    double      x, y, z;
};

struct API_VectType {
    API_3D_Head head;
    double      x, y, z;
};

struct API_UmatType {
    API_3D_Head    head;
    char           name[256];
    API_RGBColor   surfaceRGB;
};

union API_Component3D {
    API_3D_Head  header;
    API_BodyType body;
    API_PgonType pgon;
    API_PedgType pedg;
    API_EdgeType edge;
    API_VertType vert;
    API_VectType vect;
    API_UmatType umat;
};
