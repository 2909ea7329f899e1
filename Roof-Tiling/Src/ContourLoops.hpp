// A contour that runs through one node twice (its two sides joined where a face was
// narrower than the joining of near nodes) is as many loops as it makes there.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "PointClusters.hpp"

namespace contourloops {

// The area of the loop of points, in its own plane, taken from its first point.
template <typename P>
double LoopArea (const std::vector<P>& loop)
{
    if (loop.size () < 3)
        return 0.0;
    double sx = 0.0, sy = 0.0, sz = 0.0;
    const P& o = loop[0];
    for (size_t k = 1; k + 1 < loop.size (); ++k) {
        const double ux = loop[k].x - o.x, uy = loop[k].y - o.y, uz = loop[k].z - o.z;
        const double wx = loop[k + 1].x - o.x, wy = loop[k + 1].y - o.y, wz = loop[k + 1].z - o.z;
        sx += uy * wz - uz * wy;
        sy += uz * wx - ux * wz;
        sz += ux * wy - uy * wx;
    }
    return 0.5 * std::sqrt (sx * sx + sy * sy + sz * sz);
}

// The loops of a contour (its points in order, the first not repeated), cut at every node
// met again: what lies between two visits of a node is a loop of its own. The last loop is
// what is left of the contour.
template <typename P>
std::vector<std::vector<P>> LoopsOf (const std::vector<P>& contour)
{
    std::vector<std::vector<P>> loops;
    std::vector<P> stack;
    std::unordered_map<pointclusters::ExactKey, size_t, pointclusters::ExactKeyHash> at;     // place in the stack
    for (const P& p : contour) {
        const auto again = at.find (pointclusters::KeyOf (p));
        if (again == at.end ()) {
            at.emplace (pointclusters::KeyOf (p), stack.size ());
            stack.push_back (p);
            continue;
        }
        const size_t from = again->second;
        loops.emplace_back (stack.begin () + static_cast<std::ptrdiff_t> (from), stack.end ());
        for (size_t k = from + 1; k < stack.size (); ++k)
            at.erase (pointclusters::KeyOf (stack[k]));
        stack.resize (from + 1);
    }
    loops.push_back (std::move (stack));
    return loops;
}

// Where the contour (its points in order, the first not repeated) passes its first node
// again before it closes, it starts instead at a node it passes once, so that a reader
// closing a contour where its first node comes again reads it whole. A contour with no
// such node stays as it is.
template <typename P>
void StartAtNodeMetOnce (std::vector<P>& contour)
{
    std::unordered_map<pointclusters::ExactKey, size_t, pointclusters::ExactKeyHash> visits;
    for (const P& p : contour)
        ++visits[pointclusters::KeyOf (p)];
    if (contour.empty () || visits[pointclusters::KeyOf (contour.front ())] < 2)
        return;
    for (size_t k = 1; k < contour.size (); ++k) {
        if (visits[pointclusters::KeyOf (contour[k])] == 1) {
            std::rotate (contour.begin (), contour.begin () + static_cast<std::ptrdiff_t> (k), contour.end ());
            return;
        }
    }
}

} // namespace contourloops
