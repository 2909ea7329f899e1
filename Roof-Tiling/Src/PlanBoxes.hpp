// Plan boxes of edges and planes, and an index that finds the boxes meeting a box:
// the edge analysis compares an edge only with what lies near it in plan instead
// of with everything in the project.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

// An axis-parallel box in plan; empty until a point is added.
struct PlanBox {
    double xMin = 1.0, yMin = 1.0, xMax = 0.0, yMax = 0.0;

    bool IsEmpty () const { return xMin > xMax; }
    void Add (double x, double y);
    void Add (const PlanBox& other);
    void Grow (double by);
    // Closed test: boxes that touch meet.
    bool Meets (const PlanBox& other) const;
};

// How far the edge comparisons reach beyond an edge of length `length` (3D, metres):
// the vertex tolerance of 0.01, and the angle tests' slack. An on-edge test by angles
// reads about 0.256 degree as none, so a point up to length * 0.0023 off a long edge
// still counts as on it (0.005 per metre is taken); the plan test by detour allows
// about sqrt (length * 5e-6) (sqrt (length * 1e-5) is taken).
double EdgeReach (double length);

// The plan box of segment a-b, grown by its reach.
PlanBox EdgeBox (double ax, double ay, double az, double bx, double by, double bz);

// Off, every query answers every box, so the scans compare everything as they
// would without an index: for tests that check the index changes no result.
void SetPlanBoxPruning (bool on);

// Boxes numbered 0 .. n-1 on a grid in plan. A query answers every box that meets
// it (and maybe a few more: callers run their exact tests on the answer), in
// ascending number, so a loop over the answer keeps the order of a loop over all.
class PlanBoxIndex {
public:
    explicit PlanBoxIndex (std::vector<PlanBox> boxes);

    // Box `id` grew to hold `box` too.
    void Widen (size_t id, const PlanBox& box);
    // The numbers of the boxes meeting `query`, ascending.
    void Meeting (const PlanBox& query, std::vector<size_t>* ids) const;
    const PlanBox& Box (size_t id) const { return boxes[id]; }
    size_t Size () const { return boxes.size (); }

private:
    struct CellRange {
        long long x0, y0, x1, y1;
        long long Count () const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
    };
    CellRange Cells (const PlanBox& box) const;
    void File (size_t id);

    std::vector<PlanBox> boxes;
    std::vector<size_t>  wide;      // boxes over too many cells: always answered
    std::unordered_map<long long, std::vector<size_t>> cells;
    double originX = 0.0, originY = 0.0, cell = 1.0;
};
