/*
 * Holds the shared list of roof planes with its counters, and the operations that reset, read and
 * extend it.
 */
#include "RoofPlanes.hpp"

GS::Array<myRoof_T> roofs;
unsigned long nSelRoofs = 0;
unsigned long nDummyGroup = 0;

void RoofConstruct ()
{
    roofs.Clear ();
    nSelRoofs = 0;
    nDummyGroup = 0;
}

void RoofDestruct ()
{
    roofs.Clear ();
    nSelRoofs = 0;
    nDummyGroup = 0;
}

void clearSelected ()
{
    for (myRoof_T& plane : roofs)
        plane.selected = 0;
    nSelRoofs = 0;
}

API_Coord3D GetRoofPoint (unsigned long row, unsigned long index)
{
    if (roofs.IsEmpty ())
        return {0.0, 0.0, 0.0};
    // Both indices wrap, so with 4 vertices index 5 reads vertex 1; the empty checks come first
    // because a modulo by zero is undefined.
    const myRoof_T& plane = roofs[static_cast<GS::UIndex> (row % roofs.GetSize ())];
    if (plane.vertices.IsEmpty ())
        return {0.0, 0.0, 0.0};
    return plane.vertices[static_cast<GS::UIndex> (index % plane.vertices.GetSize ())];
}

namespace {

template <typename T>
void InsertAt (GS::Array<T>& items, unsigned int index, const T& value)
{
    items.Insert (std::min<GS::UIndex> (index, items.GetSize ()), value);
}

} // namespace

void InsertRoofPoint (unsigned int plane, unsigned int index)
{
    if (plane >= roofs.GetSize ())
        return;
    // Each per-vertex array gets the entry, so one index goes on naming the same vertex and the
    // edge that starts there.
    myRoof_T& p = roofs[plane];
    InsertAt (p.vertices, index, API_Coord3D {0.0, 0.0, 0.0});
    InsertAt (p.status, index, short (0));
    InsertAt (p.poly2D, index, API_Coord {0.0, 0.0});
    InsertAt (p.edgeObjects, index, APINULLGuid);
    InsertAt (p.geomStatus, index, short (0));
}
