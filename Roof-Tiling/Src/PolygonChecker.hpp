// The polygon checker: takes the planar 3D polygons of one tiling run and makes
// them fit for edge classification. It rejects an empty or duplicated set, drops
// null edges, works out each polygon's plane, inserts the vertices that planes
// sharing an edge must share, numbers the contours and orients every outer
// contour counter-clockwise and every hole clockwise about the plane's upward
// normal. The edge flagging (EdgeFlags.cpp) then flags every edge.
//
// Polygons and their vertex records live in host memory handles that belong to
// whoever filled the set; the checker grows and shrinks the vertex lists in place.
#pragma once

#include "GSRoot.hpp"

#include <memory>
#include <utility>
#include <vector>
#include "EdgeFlags.hpp"
#include "EdgeRelations.hpp"
#include "RoofGeometry.hpp"

// "No polygon" and "no edge" in the neighbour indices (all bits set).
constexpr unsigned long TileNoIndex = static_cast<unsigned long> (-1);

// Kind of element a polygon comes from (TilePoly_T::polyType).
enum TilePolyType : int {
    TilePoly_Roof = 1,
    TilePoly_Wall = 2
};

// Pen of the hotspot left at every vertex the node insertion adds.
constexpr short InsertedNodeMarkerPen = 4;

// One vertex; the record also stands for the edge from this vertex to the next
// record. A contour is a run of records closed by a record with contourEnd set,
// which repeats the contour's first position and starts no edge. The outer
// contour comes first, the holes follow.
struct TileVertex_T {
    bool          contourEnd;
    unsigned long subPolyIndex;     // contour index, 0 = outer
    int           connType;         // TileConnType
    int           slopeType;        // TileSlopeType
    int           horizSide;        // TileHorizSide
    double        planeAngle;       // dihedral angle to the neighbour plane, radians
    int           neigPolyType;     // polyType of the neighbour, 0 when there is none
    unsigned long neigPolyIndex;    // TileNoIndex when there is no neighbour
    unsigned long neigEdgeIndex;    // TileNoIndex when there is no neighbour
    int           angleType;        // TileAngleType
    unsigned long flags;            // EdgeFlag_* bits
    bool          isHole;
    RV_Vector3D   pos;
    RV_Vector3D   inPos;            // plan position as the caller gave it; zero for inserted vertices
};

struct TilePoly_T {
    unsigned long nSubPolys;
    unsigned long nVerts;           // closing records included
    GSHandle      verts;            // nVerts TileVertex_T records
    int           polyType;         // TilePolyType
    RV_Plane      plane;            // written by CheckPlanarity
    double        slope;            // radians between the vertical and plane.up
    int           orderChecked;
    double        area;             // net area, outer contour less the holes
};

struct CheckerEdgeIndex;

// A polygon whose one contour the node sharing pinched (it runs through one node twice),
// as the loops with area it makes there, the largest first.
struct PinchedPolygon {
    unsigned long                         poly;
    std::vector<std::vector<RV_Vector3D>> loops;
    std::vector<std::vector<RV_Vector3D>> dropped;             // the loops without a plane's area
    bool                                  foldsBack = false;   // along an eave and back: a loop without area went
};

class Tiling {
public:
    // The checker used inside the edge classification: no announcement in the
    // report window and no header line in the error text.
    struct Silent {};

    Tiling ();
    explicit Tiling (Silent);
    ~Tiling ();
    Tiling (const Tiling&) = delete;
    Tiling& operator= (const Tiling&) = delete;

    // Takes the polygon handle (nPolys is set by the caller); true when it is not null.
    bool tg_GiveHandler (GSHandle polyHandle);

    // The self-contained path (PolygonInput.cpp): the polygons of the selected roofs
    // and walls, read by the checker itself, which then owns them until td_CleanUp.
    // Initialize reads them and says so in the debug texts; param is not used.
    bool Initialize (long param);
    // One polygon per selected roof and wall; only single-plane roofs get vertices.
    // False when the selection or an element type cannot be read or memory runs out.
    bool td_GetInPolys ();
    // Redraws, frees the polygons the checker read and says so in the debug texts.
    bool td_CleanUp ();
    // Placeholders of the checks: the polygon stays as it is, nothing is drawn.
    bool NormalizePolygon (unsigned long poly);
    bool DbgDrawPolys ();
    bool DbgDrawOnePoly (unsigned long i);

    // The checks, in order; false when the set cannot be classified, or when a polygon's
    // outer contour no longer encloses an area once near nodes are shared and needles cut
    // (a face narrower than the checker can tell apart): those are then Vanished ().
    // Polygons of one contour that the node sharing pinched (a strip between two of its
    // sides narrower than the checker can tell apart) are Pinched (), whatever the outcome.
    bool CheckPolys ();
    const std::vector<unsigned long>& Vanished () const { return vanished; }
    const std::vector<PinchedPolygon>& Pinched () const { return pinched; }

    // Edge flagging (EdgeFlags.cpp), after CheckPolys succeeded.
    bool SetStatuses ();
    bool FlagEdges ();
    bool SetConnectionForEdge (const RV_Vector3D& a, const RV_Vector3D& b, unsigned long i, unsigned long k, EdgeRel_T* rel);
    bool SetHorizSecFlag (unsigned long i, unsigned long k);
    bool SetOrthoFlag (unsigned long i, unsigned long k);
    bool SetHorizExtremums ();
    bool td_DbgPutEdgeSign (unsigned long i, unsigned long k, const char* text, short pen);

    // The single checks.
    bool CheckForDuplicates ();
    bool RemoveNullEdges ();
    bool CheckPlanarity (unsigned long poly, bool flag);
    bool InsertNodes ();
    bool GetInsertPoints (unsigned int srcPoly, unsigned int srcVert, EdgeRel_T* rel);
    bool OuterContourHasArea (unsigned long i) const;
    bool FindVanished (const std::vector<bool>& hadArea);
    void FindPinched ();
    bool CountSubPolys ();
    bool GetSubpolyNum (unsigned long poly);
    bool VertexOrder (unsigned long i);
    double GetPolyArea (unsigned long i, unsigned long contour);
    // Twice the vector area of records start .. end of polygon i (end closing the contour).
    RV_Vector3D ContourCross (unsigned long i, unsigned long start, unsigned long end) const;
    bool ReversePoly (unsigned long i, unsigned long contour);
    bool GetContourEnds (unsigned long i, unsigned long contour, unsigned long* start, unsigned long* end);
    void GetNTotalVerts ();

    // Record operations.
    void ClearVertFlags (unsigned long i, unsigned long v, bool withCoords);
    bool InsertVertex (unsigned long i, unsigned long v, const RV_Vector3D& point);
    bool RemoveVertex (unsigned long i, unsigned long v);
    bool td_GrowPolyVertices (unsigned long i, bool shrink);
    bool SvapVertex (unsigned long i, unsigned long v, unsigned long w);
    bool ExpandPoly (unsigned long i, unsigned long v, const EdgeRel_T* rel);

    // The relation of two edges; a crossing leaves a hotspot with pen 10.
    bool GetEdgeRelation (const RV_Edge3D& A, const RV_Edge3D& B, EdgeRel_T* rel);

    // Appends one line to the error text (ignored when empty).
    void AddToErrTxt (const char* text);
    const char* GetErrText () const { return errText; }

    // Typed views of the handles; null for an index out of range or a missing handle.
    TilePoly_T*   Poly (unsigned long i) const;
    TileVertex_T* Verts (unsigned long i) const;

    unsigned long nPolys;
    GSHandle      polys;
    unsigned long nTotalVerts;
    unsigned long nErrors;
    char*         errText;          // one line per error, null until the first

private:
    friend struct TilingTestAccess;

    // The checker's own copies of the vector functions of RoofGeometry.hpp; they
    // compute the same, except that td_UnitVector leaves only an exactly zero vector zero.
    static API_Coord3D td_SubVector (API_Coord3D p, API_Coord3D q);
    static API_Coord3D td_MultiVect (API_Coord3D u, API_Coord3D v);
    static API_Coord3D td_MulVector (API_Coord3D v, double s);
    static API_Coord3D td_AddVector (API_Coord3D u, API_Coord3D v);
    static double      td_VectLength (API_Coord3D v);
    static API_Coord3D td_UnitVector (API_Coord3D v);
    static ACPlane     td_GetAPlane (API_Coord3D p1, API_Coord3D p2, API_Coord3D p3);
    static short       td_ProjectPointToPlane (API_Coord3D p, ACPlane plane, API_Coord3D* out);
    static short       td_LinePlaneIntersect (ACLine line, ACPlane plane, API_Coord3D* out);

    // Frees the polygons td_GetInPolys read (nothing when the caller's set is held).
    void FreeOwnPolys (bool withMessages);

    bool ownsPolys = false;
    std::vector<unsigned long> vanished;
    std::vector<PinchedPolygon> pinched;
    // The height of each polygon's lowest outer corner, while edges are flagged.
    std::vector<double> outerLowest;

    // While set (during InsertNodes and FlagEdges, when no record moves), the edge
    // scans look only at the edges whose plan box reaches the edge in hand.
    std::shared_ptr<const CheckerEdgeIndex> nearEdges;
    // Indexes the edges as they are now (on) or drops the index (off).
    void IndexEdges (bool on);
    // Indexes the edges for its lifetime.
    class IndexedEdges {
    public:
        explicit IndexedEdges (Tiling& t) : tiling (t) { tiling.IndexEdges (true); }
        ~IndexedEdges () { tiling.IndexEdges (false); }
        IndexedEdges (const IndexedEdges&) = delete;
        IndexedEdges& operator= (const IndexedEdges&) = delete;

    private:
        Tiling& tiling;
    };
    // Edges (polygon, record) that may relate to edge a-b, ascending; every edge
    // with a following record when no index is set.
    std::vector<std::pair<unsigned long, unsigned long>> EdgesNear (const RV_Vector3D& a, const RV_Vector3D& b) const;

    // Index of the first closing record of polygon i, or the last record when the
    // polygon has none: the outer contour's edges start below it.
    unsigned long OuterEdgeEnd (unsigned long i) const;
    // The positions of polygon i's outer contour, without its closing record.
    std::vector<RV_Vector3D> OuterPositions (unsigned long i) const;

    bool announced;
};

// Debug texts of the checker: to the report window without an alert and to the
// host's debug output (with a line break when asked).
void td_DbgMessage (const char* text, bool newline);
// The same with an alert in the report window.
void td_DbgAlert (const char* text);
