// Plan outlines like those of real buildings, made from a seed: rectilinear and
// near-rectilinear, with short walls, jogs of a few centimetres, corners a little off
// square, cut corners and courtyards. For tests and runs that build roofs over many of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace outlines {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// The outer contour counter-clockwise first, then the courtyards clockwise; no contour
// repeats its first point. Simple, holes apart from the outline and from each other.
struct Outline {
    std::vector<std::vector<Point>> contours;

    std::size_t Corners () const;
};

// An outline of minCorners to maxCorners corners (all contours together) near the origin.
Outline MakeBuildingOutline (std::uint64_t seed, std::size_t minCorners = 20, std::size_t maxCorners = 300);

// The outline turned by `degrees` about the origin, then moved by (dx, dy).
Outline Placed (const Outline& outline, double degrees, double dx, double dy);

// A point put back from a placed outline's frame: the inverse of Placed.
Point Unplaced (const Point& p, double degrees, double dx, double dy);

// True when every contour is simple, the holes lie apart from the outline and each other,
// no edge is shorter than minEdge and no corner lies within minEdge of an edge it does not
// end: a contour touching itself at a point is no building's outline.
bool IsCleanOutline (const Outline& outline, double minEdge);

} // namespace outlines
