// Points of a roof that lie within a reach of each other are one node. The joining must not
// depend on the order the points come in, nor on which plane is read first: neighbouring
// planes must get the very same node for every cluster, or their shared stretches never
// pair. So near points join transitively (union-find): a cluster is named by its least
// point (by x, then y, then z), whichever point was met first, and its node lies where
// ClusterNodes puts it.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numeric>
#include <utility>
#include <vector>

namespace pointclusters {

// Sets of indices 0 .. n-1 joined pair by pair (union-find); a set is named by its root.
class DisjointSets {
public:
    explicit DisjointSets (size_t n) : parent (n) { std::iota (parent.begin (), parent.end (), size_t (0)); }

    size_t Root (size_t i)
    {
        while (parent[i] != i) {
            parent[i] = parent[parent[i]];
            i = parent[i];
        }
        return i;
    }
    void Join (size_t a, size_t b) { parent[Root (b)] = Root (a); }

private:
    std::vector<size_t> parent;
};

// A node by its exact coordinates: once joined, one node is one position.
using ExactKey = std::array<double, 3>;

template <typename P>
ExactKey KeyOf (const P& p)
{
    return {p.x, p.y, p.z};
}

struct ExactKeyHash {
    size_t operator() (const ExactKey& k) const
    {
        const std::hash<double> h;
        return h (k[0]) ^ (h (k[1]) * 0x9E3779B97F4A7C15ull) ^ (h (k[2]) * 0xC2B2AE3D27D4EB4Full);
    }
};

template <typename P>
bool Less (const P& a, const P& b)
{
    if (a.x != b.x)
        return a.x < b.x;
    if (a.y != b.y)
        return a.y < b.y;
    return a.z < b.z;
}

// For every point, the index of the least point of its cluster: the cluster's name. `near` (p, q) says whether
// two points are one node; it must be false for points `reach` or more apart in x or y.
template <typename P, typename Near>
std::vector<size_t> ClusterLeast (const std::vector<P>& points, double reach, const Near& near)
{
    const size_t n = points.size ();
    DisjointSets sets (n);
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
                sets.Join (byX[s], byX[t]);
        }
    }
    std::vector<size_t> least (n, n);
    for (size_t k = 0; k < n; ++k) {
        const size_t r = sets.Root (k);
        if (least[r] == n || Less (points[k], points[least[r]]))
            least[r] = k;
    }
    std::vector<size_t> node (n);
    for (size_t k = 0; k < n; ++k)
        node[k] = least[sets.Root (k)];
    return node;
}

// Points within this height of a cluster's lowest are as low.
constexpr double SameLevel = 1e-6;

// Where the nodes go: for every point, its cluster's node, the mean of the cluster's
// lowest different points. Turning the plan turns the nodes with it, and a corner at
// the eaves keeps the eaves' height; the points are summed in their order, so the node
// does not depend on the order they came in.
template <typename P>
std::vector<P> ClusterNodes (const std::vector<P>& points, const std::vector<size_t>& cluster)
{
    const size_t n = points.size ();
    std::vector<size_t> order (n);
    std::iota (order.begin (), order.end (), size_t (0));
    std::sort (order.begin (), order.end (), [&] (size_t a, size_t b) {
        if (cluster[a] != cluster[b])
            return cluster[a] < cluster[b];
        return Less (points[a], points[b]);
    });
    std::vector<P> node (n);
    for (size_t from = 0; from < n;) {
        size_t to = from;
        double lowest = points[order[from]].z;
        while (to < n && cluster[order[to]] == cluster[order[from]]) {
            lowest = std::min (lowest, points[order[to]].z);
            ++to;
        }
        P sum {};
        sum.x = sum.y = sum.z = 0.0;
        size_t count = 0;
        for (size_t k = from; k < to; ++k) {
            const P& p = points[order[k]];
            const bool repeat = k > from && !Less (points[order[k - 1]], p) && !Less (p, points[order[k - 1]]);
            if (repeat || p.z > lowest + SameLevel)
                continue;
            sum.x += p.x;
            sum.y += p.y;
            sum.z += p.z;
            ++count;
        }
        P mean {};
        mean.x = sum.x / static_cast<double> (count);
        mean.y = sum.y / static_cast<double> (count);
        mean.z = sum.z / static_cast<double> (count);
        for (size_t k = from; k < to; ++k)
            node[order[k]] = mean;
        from = to;
    }
    return node;
}

} // namespace pointclusters
