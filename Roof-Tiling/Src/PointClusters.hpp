// Points of a roof that lie within a reach of each other are one node. The joining must not
// depend on the order the points come in, nor on which plane is read first: neighbouring
// planes must get the very same node for every cluster, or their shared stretches never
// pair. So near points join transitively (union-find), and a cluster's node is its least
// point (by x, then y, then z), whichever point was met first.
#pragma once

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

namespace pointclusters {

template <typename P>
bool Less (const P& a, const P& b)
{
    if (a.x != b.x)
        return a.x < b.x;
    if (a.y != b.y)
        return a.y < b.y;
    return a.z < b.z;
}

// For every point, the index of the least point of its cluster. `near` (p, q) says whether
// two points are one node; it must be false for points `reach` or more apart in x or y.
template <typename P, typename Near>
std::vector<size_t> ClusterLeast (const std::vector<P>& points, double reach, const Near& near)
{
    const size_t n = points.size ();
    std::vector<size_t> parent (n);
    std::iota (parent.begin (), parent.end (), size_t (0));
    const auto root = [&parent] (size_t i) {
        while (parent[i] != i) {
            parent[i] = parent[parent[i]];
            i = parent[i];
        }
        return i;
    };
    // A sweep along x: only points closer than the reach in x can join. Which pairs join
    // does not depend on the order, so neither do the clusters.
    std::vector<size_t> byX (n);
    std::iota (byX.begin (), byX.end (), size_t (0));
    std::sort (byX.begin (), byX.end (), [&points] (size_t a, size_t b) { return Less (points[a], points[b]); });
    for (size_t s = 0; s < n; ++s) {
        const P& a = points[byX[s]];
        for (size_t t = s + 1; t < n; ++t) {
            const P& b = points[byX[t]];
            if (!(b.x - a.x < reach))
                break;
            if (std::fabs (b.y - a.y) < reach && near (a, b))
                parent[root (byX[t])] = root (byX[s]);
        }
    }
    std::vector<size_t> least (n, n);
    for (size_t k = 0; k < n; ++k) {
        const size_t r = root (k);
        if (least[r] == n || Less (points[k], points[least[r]]))
            least[r] = k;
    }
    std::vector<size_t> node (n);
    for (size_t k = 0; k < n; ++k)
        node[k] = least[root (k)];
    return node;
}

} // namespace pointclusters
