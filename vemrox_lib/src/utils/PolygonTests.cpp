#include "utils/PolygonTests.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>
#include <utility>
#include <vector>

#include "utils/Geometry.hpp"

namespace vemrox {
namespace geo {

namespace {

bool Same (const API_Coord& a, const API_Coord& b)
{
    return std::fabs (a.x - b.x) <= tol::Position && std::fabs (a.y - b.y) <= tol::Position;
}

double Cross (double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Edges and sections shorter than this on both axes have no direction.
bool IsPoint (const API_Coord& a, const API_Coord& b) { return Same (a, b); }

// Where p lies against the section a - b, measured along its main axis (x when it runs
// at most 45 degrees from the x axis, else y): `inside` when p lies more than 1e-6 within
// the section's range on that axis, `offset` the distance across it from the line.
struct Placement {
    bool inside;
    double offset;
};

Placement Place (const API_Coord& p, const API_Coord& a, const API_Coord& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const bool alongX = std::fabs (dx) >= std::fabs (dy);
    const double pu = alongX ? p.x : p.y;   // along the main axis
    const double pv = alongX ? p.y : p.x;   // across it
    const double au = alongX ? a.x : a.y;
    const double av = alongX ? a.y : a.x;
    const double du = alongX ? dx : dy;
    const double dv = alongX ? dy : dx;
    const double lo = std::fmin (au, au + du);
    const double hi = std::fmax (au, au + du);
    Placement r {pu > lo + tol::Position && pu < hi - tol::Position, 0.0};
    r.offset = du == 0.0 ? HUGE_VAL : std::fabs (pv - (av + (pu - au) * dv / du));
    return r;
}

bool IsVertical (const TSection& s) { return std::fabs (s.start.x - s.end.x) <= tol::Position; }

// v lies more than 1e-6 inside the range of a and b.
bool StrictlyBetween (double v, double a, double b)
{
    return v > std::fmin (a, b) + tol::Position && v < std::fmax (a, b) - tol::Position;
}

bool HasCoords (const TPolygon* poly, int least)
{
    return poly != nullptr && poly->coords != nullptr && poly->count >= least;
}

// Number of edges of a ring (0 for fewer than 2 coordinates).
int EdgeCount (const TPolygon* poly) { return HasCoords (poly, 2) ? poly->count - 1 : 0; }

// ---------------------------------------------------------------- ray test

enum class Ray { Inside, Outside, Again };

// Crossings of the ray from p through r with the polygon's edges; Again when the ray runs
// along an edge or through a vertex.
Ray CastRay (const API_Coord& p, const API_Coord& r, const TPolygon* poly)
{
    const double length = std::hypot (r.x - p.x, r.y - p.y);
    const double ux = (r.x - p.x) / length;
    const double uy = (r.y - p.y) / length;
    int crossings = 0;
    for (int i = 0; i < EdgeCount (poly); ++i) {
        const API_Coord& e1 = poly->coords[i];
        const API_Coord& e2 = poly->coords[i + 1];
        if (IsPoint (e1, e2))
            continue;   // no line: would restart the ray forever
        const double ex = e2.x - e1.x;
        const double ey = e2.y - e1.y;
        const double det = Cross (ux, uy, ex, ey);
        if (std::fabs (det) <= tol::Position * std::hypot (ex, ey))
            return Ray::Again;
        const double wx = e1.x - p.x;
        const double wy = e1.y - p.y;
        const double along = Cross (wx, wy, ex, ey) / det;   // distance from p on the ray
        const double on = Cross (wx, wy, ux, uy) / det;      // parameter on the edge
        const API_Coord hit {e1.x + on * ex, e1.y + on * ey};
        if (Same (hit, e1) || Same (hit, e2))
            return Ray::Again;
        if (on >= 0.0 && on <= 1.0 && along > tol::Position)
            ++crossings;
    }
    return crossings % 2 == 1 ? Ray::Inside : Ray::Outside;
}

// Winding number of the ring about p (not on its boundary), by its upward and downward
// crossings of the horizontal through p.
int Winding (const API_Coord& p, const TPolygon* poly)
{
    int winding = 0;
    for (int i = 0; i < EdgeCount (poly); ++i) {
        const API_Coord& e1 = poly->coords[i];
        const API_Coord& e2 = poly->coords[i + 1];
        const double side = Cross (e2.x - e1.x, e2.y - e1.y, p.x - e1.x, p.y - e1.y);
        if (e1.y <= p.y) {
            if (e2.y > p.y && side > 0.0)
                ++winding;
        } else if (e2.y <= p.y && side < 0.0) {
            --winding;
        }
    }
    return winding;
}

// ---------------------------------------------------------------- polygon pairs

// The points of P's boundary that decide where it lies against Q: P's vertices but the
// closing one, and the midpoint of every piece of P's edges between Q's vertices on them.
std::vector<API_Coord> Probes (const TPolygon* P, const TPolygon* Q)
{
    std::vector<API_Coord> probes;
    std::vector<double> cuts;
    for (int i = 0; i < EdgeCount (P); ++i) {
        const API_Coord& a = P->coords[i];
        const API_Coord& b = P->coords[i + 1];
        probes.push_back (a);
        const double ex = b.x - a.x;
        const double ey = b.y - a.y;
        const double length2 = ex * ex + ey * ey;
        cuts.assign ({0.0, 1.0});
        if (length2 > 0.0) {
            const TSection edge {a, b};
            for (int j = 0; j < EdgeCount (Q); ++j) {
                const API_Coord& q = Q->coords[j];
                if (IsOnSection (q, edge))
                    cuts.push_back (std::clamp (((q.x - a.x) * ex + (q.y - a.y) * ey) / length2, 0.0, 1.0));
            }
        }
        std::sort (cuts.begin (), cuts.end ());
        for (size_t k = 1; k < cuts.size (); ++k) {
            if (cuts[k] == cuts[k - 1])
                continue;
            const double mid = (cuts[k - 1] + cuts[k]) / 2.0;
            probes.push_back ({a.x + mid * ex, a.y + mid * ey});
        }
    }
    return probes;
}

bool AllInner (const std::vector<API_Coord>& points, const TPolygon* Q)
{
    return std::all_of (points.begin (), points.end (), [&] (const API_Coord& p) { return InnerPoint (p, Q); });
}

bool AnyStrictlyInside (const std::vector<API_Coord>& points, const TPolygon* Q)
{
    return std::any_of (points.begin (), points.end (),
                        [&] (const API_Coord& p) { return !IsOnEdge (p, Q) && InnerPoint (p, Q); });
}

} // namespace

// ---------------------------------------------------------------- points, lines, sections

bool IsOnTheLeftSide (const API_Coord& p, const TSection& s)
{
    return Cross (s.end.x - s.start.x, s.end.y - s.start.y, p.x - s.start.x, p.y - s.start.y) > tol::Position;
}

TLine Line (const API_Coord& p, const API_Coord& q)
{
    return {p.y - q.y, q.x - p.x, p.x * q.y - p.y * q.x};
}

bool IsParalell (const TLine& l1, const TLine& l2)
{
    return std::fabs (l1.a * l2.b - l2.a * l1.b) <= tol::Position;
}

API_Coord CP_2Lines (const TLine& l1, const TLine& l2)
{
    const double d = l1.a * l2.b - l2.a * l1.b;
    return {(l2.c * l1.b - l1.c * l2.b) / d, (l1.c * l2.a - l2.c * l1.a) / d};
}

bool IsOnLine (const API_Coord& p, const TSection& s)
{
    if (Same (p, s.start) || Same (p, s.end))
        return true;
    // A section without width in x is vertical, a zero-length one too: its line is x = start.x.
    if (IsVertical (s))
        return std::fabs (p.x - s.start.x) <= tol::Position;
    return Place (p, s.start, s.end).offset <= tol::Position;
}

bool IsOnSection (const API_Coord& p, const TSection& s)
{
    if (Same (p, s.start) || Same (p, s.end))
        return true;
    if (IsVertical (s))
        return StrictlyBetween (p.y, s.start.y, s.end.y) && std::fabs (p.x - s.start.x) <= tol::Position;
    const Placement at = Place (p, s.start, s.end);
    return at.inside && at.offset <= tol::Position;
}

bool CP_2Section (const TSection& s, const TSection& t, API_Coord* out)
{
    const double sx = s.end.x - s.start.x;
    const double sy = s.end.y - s.start.y;
    const double tx = t.end.x - t.start.x;
    const double ty = t.end.y - t.start.y;
    const double d = Cross (sx, sy, tx, ty);
    const double scale = std::fmin (1.0, std::hypot (sx, sy) * std::hypot (tx, ty));
    if (!(std::fabs (d) > tol::Position * scale))
        return false;
    // From the differences to s's start: the lines' c terms lose the crossing far from the origin.
    const double along = Cross (t.start.x - s.start.x, t.start.y - s.start.y, tx, ty) / d;
    const API_Coord hit {s.start.x + along * sx, s.start.y + along * sy};
    if (out != nullptr)
        *out = hit;
    return IsOnSection (hit, s) && IsOnSection (hit, t);
}

bool CP_2Section_2 (const TSection& s, const TSection& t, API_Coord* out)
{
    // The point is written as CP_2Section writes it: whenever the lines cross.
    API_Coord local {};
    API_Coord* at = out != nullptr ? out : &local;
    if (!CP_2Section (s, t, at))
        return false;
    const API_Coord& hit = *at;
    return !Same (hit, s.start) && !Same (hit, s.end) && !Same (hit, t.start) && !Same (hit, t.end);
}

bool HasIntersection (const API_Coord& a1, const API_Coord& a2, const API_Coord& b1, const API_Coord& b2)
{
    return CP_2Section_2 ({a1, a2}, {b1, b2}, nullptr);
}

// ---------------------------------------------------------------- points and polygons

bool Vertex (const API_Coord& p, const TPolygon* poly)
{
    for (int i = 0; i < EdgeCount (poly); ++i) {
        if (Same (p, poly->coords[i]))
            return true;
    }
    return false;
}

bool IsOnEdge (const API_Coord& p, const TPolygon* poly)
{
    if (Vertex (p, poly))
        return true;
    for (int i = 0; i < EdgeCount (poly); ++i) {
        const Placement at = Place (p, poly->coords[i], poly->coords[i + 1]);
        if (at.inside && at.offset <= tol::EdgeBand)
            return true;
    }
    return false;
}

bool InnerPoint (const API_Coord& p, const TPolygon* poly)
{
    return InnerPoint (p, poly, static_cast<unsigned> (std::time (nullptr)));
}

bool InnerPoint (const API_Coord& p, const TPolygon* poly, unsigned seed)
{
    if (!HasCoords (poly, 2))
        return false;
    if (IsOnEdge (p, poly))
        return true;
    // Seeded once: a retry draws on, never from the same start again.
    std::minstd_rand draw (seed);
    for (int ray = 0; ray < tol::InnerPointRays; ++ray) {
        const API_Coord r {static_cast<double> (draw () / 1000), static_cast<double> (draw () / 1000)};
        if (std::fabs (r.x - p.x) <= tol::Position || std::fabs (r.y - p.y) <= tol::Position || IsOnEdge (r, poly))
            continue;
        const Ray answer = CastRay (p, r, poly);
        if (answer != Ray::Again)
            return answer == Ray::Inside;
    }
    return Winding (p, poly) != 0;
}

bool IsIntersectingPolygons (const TPolygon* P, const TPolygon* Q)
{
    for (int i = 0; i < EdgeCount (P); ++i) {
        const TSection s {P->coords[i], P->coords[i + 1]};
        for (int j = 0; j < EdgeCount (Q); ++j) {
            if (CP_2Section_2 (s, {Q->coords[j], Q->coords[j + 1]}, nullptr))
                return true;
        }
    }
    return false;
}

bool IsInnerPolygon (const TPolygon* P, const TPolygon* Q)
{
    if (EdgeCount (P) == 0 || EdgeCount (Q) == 0 || IsIntersectingPolygons (P, Q))
        return false;
    return AllInner (Probes (P, Q), Q);
}

bool IsDisjunctPolygons (const TPolygon* P, const TPolygon* Q)
{
    if (EdgeCount (P) == 0 || EdgeCount (Q) == 0)
        return false;
    if (IsIntersectingPolygons (P, Q))
        return false;
    const std::vector<API_Coord> ofP = Probes (P, Q);
    const std::vector<API_Coord> ofQ = Probes (Q, P);
    if (AllInner (ofP, Q) || AllInner (ofQ, P))
        return false;
    return !AnyStrictlyInside (ofP, Q) && !AnyStrictlyInside (ofQ, P);
}

// ---------------------------------------------------------------- section lists

bool IsEdge (const TSection* s, TPoly3D* list)
{
    if (s == nullptr || list == nullptr || list->count <= 0)
        return false;
    list->cursor = list->first;
    for (int i = 0; i < list->count && list->cursor != nullptr; ++i) {
        const TSection3D& n = list->cursor->section;
        const TSection plan {{n.start.x, n.start.y}, {n.end.x, n.end.y}};
        if (EqEdge (s, &plan) || (PointOnSegment (s->start, s->end, plan.start) && PointOnSegment (s->start, s->end, plan.end)))
            return true;
        list->cursor = list->cursor->next;
    }
    return false;
}

bool EqEdge (const TSection* s, const TSection* t)
{
    if (s == nullptr || t == nullptr)
        return false;
    return (EqCoord (&s->start, &t->start) && EqCoord (&s->end, &t->end)) ||
           (EqCoord (&s->start, &t->end) && EqCoord (&s->end, &t->start));
}

bool EqEdge (const TSection3D* s, const TSection3D* t)
{
    if (s == nullptr || t == nullptr)
        return false;
    return (EqCoord (&s->start, &t->start) && EqCoord (&s->end, &t->end)) ||
           (EqCoord (&s->start, &t->end) && EqCoord (&s->end, &t->start));
}

void SwapCoords (TSection* s)
{
    if (s != nullptr)
        std::swap (s->start, s->end);
}

void SwapCoords (TSection3D* s)
{
    if (s != nullptr)
        std::swap (s->start, s->end);
}

void ShiftSection (TSection&, double) {}
void ShiftSection (TSection3D&, double) {}

} // namespace geo
} // namespace vemrox
