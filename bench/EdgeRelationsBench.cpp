// The edge relation inside the quadratic scans of the polygon checker and the
// edge flagging: every edge against every other edge.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "EdgeRelations.hpp"

namespace {

void NoMark (RV_Vector3D, short) {}

// Edges of a row of gable roofs: eaves, ridges, verges and a few diagonals, so
// the scan meets shared edges, collinear stretches, crossings and unrelated pairs.
std::vector<RV_Edge3D> RoofEdges (int roofs)
{
    std::vector<RV_Edge3D> edges;
    for (int i = 0; i < roofs; ++i) {
        const double x0 = 10.0 * i;
        const double x1 = x0 + 10.0;
        edges.emplace_back (x0, 0, 0, x1, 0, 0);        // south eaves
        edges.emplace_back (x1, 4, 3, x0, 4, 3);        // ridge, south plane
        edges.emplace_back (x0, 4, 3, x1, 4, 3);        // ridge, north plane
        edges.emplace_back (x1, 8, 0, x0, 8, 0);        // north eaves
        edges.emplace_back (x0, 0, 0, x0, 4, 3);        // verges
        edges.emplace_back (x1, 0, 0, x1, 4, 3);
        edges.emplace_back (x0 + 2, 0, 0, x0 + 8, 8, 0); // crosses the ridge in plan, below it
        edges.emplace_back (x0 + 3, 4, 3, x0 + 6, 4, 3); // along the ridge
    }
    return edges;
}

void BM_RelateAllEdgePairs (benchmark::State& state)
{
    const std::vector<RV_Edge3D> edges = RoofEdges (static_cast<int> (state.range (0)));
    for (auto _ : state) {
        unsigned long related = 0;
        for (const RV_Edge3D& a : edges) {
            for (const RV_Edge3D& b : edges) {
                EdgeRel_T rel {};
                RelateEdges (a, b, &rel, NoMark);
                related += rel.relation;
            }
        }
        benchmark::DoNotOptimize (related);
    }
    state.SetItemsProcessed (state.iterations () * static_cast<int64_t> (edges.size () * edges.size ()));
}
BENCHMARK (BM_RelateAllEdgePairs)->Arg (4)->Arg (32);

} // namespace
