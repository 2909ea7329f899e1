// A polygon set for the checker, in host memory handles as the classification
// hands it over; freed with the set.
#pragma once

#include <vector>

#include "PolygonChecker.hpp"

namespace edgetest {

using Contour3 = std::vector<RV_Vector3D>;

// Builds polygon sets from plain contours in host memory handles, so that a test can run the
// checker on geometry it wrote itself. GiveTo passes on the same handle, not a copy, so Vert and
// Positions show what the checker has changed. The set frees the memory, so it must outlive the
// checker's last use of it.
class PolySet {
public:
    // Polygons from their contours; each contour gets a closing record unless
    // `closeContours` is false.
    explicit PolySet (const std::vector<std::vector<Contour3>>& polygons, bool closeContours = true)
    {
        count = static_cast<unsigned long> (polygons.size ());
        handle = BMAllocateHandle (static_cast<Int32> (count * sizeof (TilePoly_T)), ALLOCATE_CLEAR, 0);
        for (unsigned long i = 0; i < count; ++i) {
            std::vector<TileVertex_T> records;
            for (const Contour3& contour : polygons[i]) {
                for (const RV_Vector3D& p : contour)
                    records.push_back (Record (p, false));
                if (closeContours)
                    records.push_back (Record (contour.front (), true));
            }
            TilePoly_T& poly = Poly (i);
            poly.polyType = TilePoly_Roof;
            poly.nVerts = static_cast<unsigned long> (records.size ());
            // Each polygon has a second handle of its own; a closed square takes 4 + 1 = 5
            // records.
            poly.verts = BMAllocateHandle (static_cast<Int32> (records.size () * sizeof (TileVertex_T)),
                                           ALLOCATE_CLEAR, 0);
            for (size_t k = 0; k < records.size (); ++k)
                reinterpret_cast<TileVertex_T*> (*poly.verts)[k] = records[k];
        }
    }
    ~PolySet ()
    {
        // The vertex handles go first, because Poly reads them through the outer handle.
        for (unsigned long i = 0; i < count; ++i)
            BMKillHandle (&Poly (i).verts);
        BMKillHandle (&handle);
    }
    // A copy would free the same handles a second time.
    PolySet (const PolySet&) = delete;
    PolySet& operator= (const PolySet&) = delete;

    // Hands the set to a checker.
    void GiveTo (Tiling& tiling)
    {
        tiling.nPolys = count;
        tiling.tg_GiveHandler (handle);
    }

    TilePoly_T& Poly (unsigned long i) { return reinterpret_cast<TilePoly_T*> (*handle)[i]; }
    // Follows both handles anew at each call, so it finds the records even after the checker has
    // resized the list.
    const TileVertex_T& Vert (unsigned long i, unsigned long k) { return reinterpret_cast<TileVertex_T*> (*Poly (i).verts)[k]; }

    std::vector<RV_Vector3D> Positions (unsigned long i)
    {
        std::vector<RV_Vector3D> positions;
        for (unsigned long k = 0; k < Poly (i).nVerts; ++k)
            positions.push_back (Vert (i, k).pos);
        return positions;
    }

private:
    static TileVertex_T Record (const RV_Vector3D& p, bool closing)
    {
        TileVertex_T record {};
        record.contourEnd = closing;
        record.neigPolyIndex = TileNoIndex;
        record.neigEdgeIndex = TileNoIndex;
        record.pos = p;
        record.inPos = RV_Vector3D (p.x, p.y, 0.0);
        return record;
    }

    unsigned long count = 0;
    GSHandle handle = nullptr;
};

// Takes the contour by value, so the caller's stays open; it must not be empty.
inline std::vector<RV_Vector3D> Closed (Contour3 contour)
{
    contour.push_back (contour.front ());
    return contour;
}

} // namespace edgetest
