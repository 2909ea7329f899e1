/*
 * Makes random but repeatable building outlines from a seed, as one counter-clockwise outer
 * contour followed by clockwise courtyards. An attempt grows a connected block of grid cells,
 * refines the grid with narrow columns and rows, traces the boundary of the filled cells, and then
 * turns some walls and cuts some corners. MakeBuildingOutline repeats attempts until one has the
 * wanted number of corners and passes the geometric checks. One generator is handed through all
 * the steps, so adding, dropping or moving a single draw changes the outlines of existing seeds.
 * Placed and Unplaced turn and shift finished outlines and take points back.
 */
#include "edges/BuildingOutlines.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace outlines {

namespace {

constexpr double Pi = 3.14159265358979323846;

using Rng = std::mt19937_64;

// The standard fixes the numbers of mt19937_64 but not how the distributions use them, so a seed
// can give another outline with another standard library.
double Uniform (Rng& rng, double lo, double hi) { return std::uniform_real_distribution<double> (lo, hi) (rng); }
int Between (Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int> (lo, hi) (rng); }
// The drawn number is at least 0 and below 1, so a probability of 0 never hits, yet it still uses
// up a draw.
bool Chance (Rng& rng, double p) { return Uniform (rng, 0.0, 1.0) < p; }

// Filled cells of a grid; outside the grid counts as empty.
class Cells {
public:
    Cells (int nx, int ny) : nx (nx), ny (ny), filled (static_cast<size_t> (nx * ny), false) {}
    int Nx () const { return nx; }
    int Ny () const { return ny; }
    // The range check comes before the index, so callers may ask for neighbours at -1 or one past
    // the last cell and get "empty".
    bool At (int i, int j) const { return i >= 0 && j >= 0 && i < nx && j < ny && filled[Index (i, j)]; }
    // Has no range check, unlike At: the caller must stay inside the grid.
    void Set (int i, int j, bool on) { filled[Index (i, j)] = on; }
    int Count () const { return static_cast<int> (std::count (filled.begin (), filled.end (), true)); }

private:
    // Row by row: in a grid 5 wide, cell (2, 1) is entry 7. The keep flags in TryOutline are
    // indexed the same way.
    size_t Index (int i, int j) const { return static_cast<size_t> (j * nx + i); }
    int nx, ny;
    std::vector<bool> filled;
};

// A random connected set of cells.
void Grow (Rng& rng, Cells& cells, int target)
{
    // The seed cell. Later cells are added only beside a filled one, so the set stays connected
    // through sides.
    cells.Set (Between (rng, 0, cells.Nx () - 1), Between (rng, 0, cells.Ny () - 1), true);
    const int di[4] = {1, -1, 0, 0};
    const int dj[4] = {0, 0, 1, -1};
    // A try is wasted when it hits an empty cell, leaves the grid or picks a neighbour already
    // filled. The limit ends the loop in any case, so the count can stay below target.
    for (int tries = 0; cells.Count () < target && tries < 100000; ++tries) {
        const int i = Between (rng, 0, cells.Nx () - 1);
        const int j = Between (rng, 0, cells.Ny () - 1);
        if (!cells.At (i, j))
            continue;
        const int d = Between (rng, 0, 3);
        const int ni = i + di[d], nj = j + dj[d];
        if (ni >= 0 && nj >= 0 && ni < cells.Nx () && nj < cells.Ny ())
            cells.Set (ni, nj, true);
    }
}

// Empty cells not reachable from outside the grid.
std::vector<std::pair<int, int>> EnclosedCells (const Cells& cells)
{
    // The grid gets a ring of empty cells around it, which shifts indices by one: cell (i, j) is
    // (i + 1, j + 1) here. The ring lets the search from (0, 0) reach every side of the building.
    const int nx = cells.Nx () + 2, ny = cells.Ny () + 2;
    std::vector<bool> seen (static_cast<size_t> (nx * ny), false);
    std::vector<std::pair<int, int>> stack {{0, 0}};
    seen[0] = true;
    while (!stack.empty ()) {
        const auto [i, j] = stack.back ();
        stack.pop_back ();
        const int di[4] = {1, -1, 0, 0};
        const int dj[4] = {0, 0, 1, -1};
        // Steps go through sides only, so an empty cell that meets the outside just at a corner
        // counts as enclosed.
        for (int d = 0; d < 4; ++d) {
            const int ni = i + di[d], nj = j + dj[d];
            if (ni < 0 || nj < 0 || ni >= nx || nj >= ny || seen[static_cast<size_t> (nj * nx + ni)] || cells.At (ni - 1, nj - 1))
                continue;
            seen[static_cast<size_t> (nj * nx + ni)] = true;
            stack.push_back ({ni, nj});
        }
    }
    std::vector<std::pair<int, int>> enclosed;
    for (int j = 0; j < cells.Ny (); ++j)
        for (int i = 0; i < cells.Nx (); ++i)
            if (!cells.At (i, j) && !seen[static_cast<size_t> ((j + 1) * nx + i + 1)])
                enclosed.push_back ({i, j});
    return enclosed;
}

// Fills cells that touch only at a corner, and enclosed cells except those kept, until
// the boundary is a set of simple contours.
void Tidy (Cells& cells, const std::vector<bool>& keepEmpty)
{
    // Filling a cell can create a new corner contact or close off another empty cell, so both
    // steps repeat until a whole round changes nothing. Cells are only ever filled here, which
    // guarantees an end.
    for (bool changed = true; changed;) {
        changed = false;
        for (int j = -1; j < cells.Ny (); ++j) {
            for (int i = -1; i < cells.Nx (); ++i) {
                const bool a = cells.At (i, j), b = cells.At (i + 1, j), c = cells.At (i, j + 1), d = cells.At (i + 1, j + 1);
                // A checkerboard of two by two cells. Boundary stores one outgoing edge per grid
                // point, and at such a point two would leave. With a and d filled, b gets filled;
                // with b and c filled, a does.
                if (a == d && b == c && a != b) {
                    // Fill one of the two empty cells that lies in the grid.
                    const int fi = a ? i + 1 : i, fj = j;
                    const int gi = a ? i : i + 1, gj = j + 1;
                    if (fi >= 0 && fj >= 0 && fi < cells.Nx () && fj < cells.Ny ())
                        cells.Set (fi, fj, true);
                    else
                        cells.Set (gi, gj, true);
                    changed = true;
                }
            }
        }
        for (const auto& [i, j] : EnclosedCells (cells)) {
            // keepEmpty holds back this step only; it must have the size and layout of cells.
            if (!keepEmpty[static_cast<size_t> (j * cells.Nx () + i)]) {
                cells.Set (i, j, true);
                changed = true;
            }
        }
    }
}

// Widths of grid columns (or rows): mostly rooms, some short walls.
std::vector<double> Widths (Rng& rng, int n)
{
    // In metres: about 15 percent of the widths are 10 to 50 cm, the others 1.2 to 6 m.
    std::vector<double> w (static_cast<size_t> (n));
    for (double& x : w)
        x = Chance (rng, 0.15) ? Uniform (rng, 0.1, 0.5) : Uniform (rng, 1.2, 6.0);
    return w;
}

// Inserts narrow lines (jogs of 1 to 5 cm) between coarse columns: returns, per fine
// column, the coarse column it copies (or -1 for a narrow one) and the fine widths.
void InsertNarrow (Rng& rng, const std::vector<double>& coarse, std::vector<int>& source, std::vector<double>& widths)
{
    // Widths of 3.0 and 4.0 with a narrow line between them become source {0, -1, 1} and, say,
    // widths {3.0, 0.02, 4.0}. Narrow lines come only between two coarse ones, so a narrow column
    // has a coarse one on either side.
    source.clear ();
    widths.clear ();
    for (size_t k = 0; k < coarse.size (); ++k) {
        source.push_back (static_cast<int> (k));
        widths.push_back (coarse[k]);
        if (k + 1 < coarse.size () && Chance (rng, 0.3)) {
            source.push_back (-1);
            widths.push_back (Uniform (rng, 0.01, 0.05));
        }
    }
}

std::vector<double> Positions (const std::vector<double>& widths)
{
    // Gives one position more than there are widths, since n columns have n + 1 grid lines: {3.0,
    // 0.02, 4.0} becomes {0, 3.0, 3.02, 7.02}.
    std::vector<double> at {0.0};
    for (double w : widths)
        at.push_back (at.back () + w);
    return at;
}

// The boundary of the cells as contours of grid points, counter-clockwise around filled
// cells; straight runs give one edge.
std::vector<std::vector<std::pair<int, int>>> Boundary (const Cells& cells)
{
    using Node = std::pair<int, int>;
    // Maps each boundary point to the next one. A side is entered only where the neighbour is
    // empty and runs with the filled cell on its left, so outer contours come out
    // counter-clockwise and holes clockwise. There is room for one successor per point, which is
    // why Tidy must run first.
    std::map<Node, Node> next;
    for (int j = 0; j < cells.Ny (); ++j) {
        for (int i = 0; i < cells.Nx (); ++i) {
            if (!cells.At (i, j))
                continue;
            if (!cells.At (i, j - 1)) next[{i, j}] = {i + 1, j};
            if (!cells.At (i + 1, j)) next[{i + 1, j}] = {i + 1, j + 1};
            if (!cells.At (i, j + 1)) next[{i + 1, j + 1}] = {i, j + 1};
            if (!cells.At (i - 1, j)) next[{i, j + 1}] = {i, j};
        }
    }
    std::vector<std::vector<Node>> loops;
    while (!next.empty ()) {
        std::vector<Node> loop;
        // Starts at the smallest point left, so the order of the loops depends on the cells alone.
        // Each step erases its entry, and the walk ends back at the start, whose entry is gone.
        Node cur = next.begin ()->first;
        while (next.count (cur) != 0) {
            loop.push_back (cur);
            const Node to = next[cur];
            next.erase (cur);
            cur = to;
        }
        std::vector<Node> corners;
        for (size_t k = 0; k < loop.size (); ++k) {
            const Node& p = loop[(k + loop.size () - 1) % loop.size ()];
            const Node& q = loop[k];
            const Node& r = loop[(k + 1) % loop.size ()];
            // A cross product of zero in whole numbers, so the test is exact. Two cells side by
            // side give a loop of six points, of which four are corners.
            const bool straight = (q.first - p.first) * (r.second - q.second) == (q.second - p.second) * (r.first - q.first);
            if (!straight)
                corners.push_back (q);
        }
        loops.push_back (std::move (corners));
    }
    return loops;
}

double SignedArea (const std::vector<Point>& c)
{
    // The shoelace sum, closed from the last corner to the first: positive for counter-clockwise
    // contours, negative for clockwise ones. TryOutline tells outer contours from courtyards by
    // this sign.
    double a = 0.0;
    for (size_t k = 0; k < c.size (); ++k) {
        const Point& p = c[k];
        const Point& q = c[(k + 1) % c.size ()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2.0;
}

// Turns some walls by 0.05 to 1 degree about their middles; the corners move to where
// the turned walls meet.
std::vector<Point> OffSquare (Rng& rng, const std::vector<Point>& c, double share)
{
    const size_t n = c.size ();
    std::vector<Point> mid (n), dir (n);
    for (size_t k = 0; k < n; ++k) {
        const Point& p = c[k];
        const Point& q = c[(k + 1) % n];
        // Wall k runs from corner k to corner k + 1. Its middle stays where it is, and only the
        // direction may turn.
        mid[k] = {(p.x + q.x) / 2.0, (p.y + q.y) / 2.0};
        double angle = std::atan2 (q.y - p.y, q.x - p.x);
        if (Chance (rng, share))
            angle += (Chance (rng, 0.5) ? 1.0 : -1.0) * Uniform (rng, 0.05, 1.0) * Pi / 180.0;
        dir[k] = {std::cos (angle), std::sin (angle)};
    }
    std::vector<Point> out (n);
    for (size_t k = 0; k < n; ++k) {
        const size_t a = (k + n - 1) % n;     // the wall into corner k, then the wall out
        // The sine of the angle between the two walls. Near zero they are almost parallel and have
        // no usable meeting point, so the whole contour is given back unturned.
        const double det = dir[a].x * dir[k].y - dir[a].y * dir[k].x;
        if (std::fabs (det) < 1e-9)
            return c;
        // How far along the incoming wall, from its middle, the outgoing one is met. With middles
        // (2, 0) and (4, 3) and directions along x and y, det is 1 and t is 2, which gives the
        // corner (4, 0).
        const double t = ((mid[k].x - mid[a].x) * dir[k].y - (mid[k].y - mid[a].y) * dir[k].x) / det;
        out[k] = {mid[a].x + t * dir[a].x, mid[a].y + t * dir[a].y};
    }
    // A short wall between two turned ones must not turn round.
    for (size_t k = 0; k < n; ++k) {
        const Point& p = c[k];
        const Point& q = c[(k + 1) % n];
        const Point& u = out[k];
        const Point& v = out[(k + 1) % n];
        // A product of zero or less means the new edge no longer points the old way. Turning a 6 m
        // wall by 1 degree moves its end by about 5 cm, more than many jogs are long. One such
        // edge gives up the turns of the whole contour.
        if ((q.x - p.x) * (v.x - u.x) + (q.y - p.y) * (v.y - u.y) <= 0.0)
            return c;
    }
    return out;
}

// Cuts some convex corners of the outline off at about 45 degrees.
std::vector<Point> CutCorners (Rng& rng, const std::vector<Point>& c)
{
    const size_t n = c.size ();
    std::vector<Point> out;
    for (size_t k = 0; k < n; ++k) {
        const Point& p = c[(k + n - 1) % n];
        const Point& q = c[k];
        const Point& r = c[(k + 1) % n];
        const double in = std::hypot (q.x - p.x, q.y - p.y);
        const double on = std::hypot (r.x - q.x, r.y - q.y);
        // Positive at a left turn, which is convex only on a counter-clockwise contour, so this
        // must not be used on courtyards.
        const bool convex = (q.x - p.x) * (r.y - q.y) - (q.y - p.y) * (r.x - q.x) > 0.0;
        // Chance comes last, so only convex corners with 2 m or more on both sides use up a draw.
        if (!convex || std::min (in, on) < 2.0 || !Chance (rng, 0.08)) {
            out.push_back (q);
            continue;
        }
        // At most 0.4 of the shorter wall, so a wall cut at both ends keeps at least a fifth of
        // its length. The same distance on both walls gives the 45 degrees at a square corner.
        const double d = Uniform (rng, 0.3, 0.4) * std::min (in, on);
        out.push_back ({q.x - (q.x - p.x) / in * d, q.y - (q.y - p.y) / in * d});
        out.push_back ({q.x + (r.x - q.x) / on * d, q.y + (r.y - q.y) / on * d});
    }
    return out;
}

// Twice the signed area of the triangle o, a, b: positive when b lies to the left of the line from
// o to a.
double Cross (const Point& o, const Point& a, const Point& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool SegmentsMeet (const Point& a, const Point& b, const Point& c, const Point& d)
{
    // A true crossing has the ends of each segment strictly on opposite sides of the other.
    const double d1 = Cross (c, d, a), d2 = Cross (c, d, b), d3 = Cross (a, b, c), d4 = Cross (a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    // Catches what the strict signs leave out, ends that touch and segments that overlap on one
    // line. Touching counts as meeting.
    const auto on = [] (const Point& p, const Point& q, const Point& x) {
        return std::fabs (Cross (p, q, x)) < 1e-12 && std::min (p.x, q.x) <= x.x && x.x <= std::max (p.x, q.x) &&
               std::min (p.y, q.y) <= x.y && x.y <= std::max (p.y, q.y);
    };
    return on (c, d, a) || on (c, d, b) || on (a, b, c) || on (a, b, d);
}

// Two walls facing each other closer than a jog's width over more than a short wall's
// length: a strip no building has, whose planes are slivers narrower than the analysis
// can tell apart from their edges.
bool HasNarrowStrip (const Outline& outline)
{
    // The walls of all contours go into one list, so a strip between a courtyard and the outer
    // wall is found too.
    std::vector<std::pair<Point, Point>> walls;
    for (const auto& c : outline.contours)
        for (size_t i = 0; i < c.size (); ++i)
            walls.push_back ({c[i], c[(i + 1) % c.size ()]});
    for (size_t s = 0; s < walls.size (); ++s) {
        const auto& [a, b] = walls[s];
        const double len = std::hypot (b.x - a.x, b.y - a.y);
        // Divides by the wall's length, so edges must not be of zero length; MakeBuildingOutline
        // runs IsCleanOutline first, which turns such outlines away.
        const Point u {(b.x - a.x) / len, (b.y - a.y) / len};
        for (size_t t = 0; t < walls.size (); ++t) {
            const auto& [c, d] = walls[t];
            const double other = std::hypot (d.x - c.x, d.y - c.y);
            // The limit of -0.99 lets through walls within about 8 degrees of the opposite
            // direction, so pairs that OffSquare has turned by up to 1 degree each still count as
            // facing.
            if (t == s || (d.x - c.x) * u.x + (d.y - c.y) * u.y > -0.99 * other)
                continue;       // not running the other way
            const double gap = std::fabs ((c.x - a.x) * u.y - (c.y - a.y) * u.x);
            // Both ends of the other wall are projected onto this one and clipped to its length;
            // from and to bound the stretch where the two overlap.
            const double from = std::max (0.0, std::min ((c.x - a.x) * u.x + (c.y - a.y) * u.y, (d.x - a.x) * u.x + (d.y - a.y) * u.y));
            const double to = std::min (len, std::max ((c.x - a.x) * u.x + (c.y - a.y) * u.y, (d.x - a.x) * u.x + (d.y - a.y) * u.y));
            // The limit of 0.06 lies just above the widest jog of 0.05. A gap of 0.05 is a strip
            // when the overlap is 0.4, but not when it is 0.2.
            if (gap < 0.06 && to - from > 0.3)
                return true;
        }
    }
    return false;
}

// How far p lies from the wall a-b.
double DistanceToWall (const Point& p, const Point& a, const Point& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    // The nearest point as a fraction of the wall, held between its ends; a and b must differ. For
    // p = (5, 3) and a wall from (0, 0) to (4, 0) the raw value is 1.25, so the distance is taken
    // to the end b, about 3.16.
    const double t = std::clamp (((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot (p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// A courtyard's corner nearer than a short wall to another contour: no building's walls
// run that close without touching.
bool ContoursTooClose (const Outline& outline)
{
    // Takes each pair of contours in both orders, because the nearest spot of two contours that do
    // not cross is a corner of one of them, and it can be either.
    for (size_t i = 0; i < outline.contours.size (); ++i) {
        for (size_t j = 0; j < outline.contours.size (); ++j) {
            if (i == j)
                continue;
            const auto& edges = outline.contours[j];
            for (const Point& p : outline.contours[i]) {
                for (size_t k = 0; k < edges.size (); ++k) {
                    if (DistanceToWall (p, edges[k], edges[(k + 1) % edges.size ()]) < 0.3)
                        return true;
                }
            }
        }
    }
    return false;
}

Outline TryOutline (Rng& rng)
{
    const int nx = Between (rng, 3, 13), ny = Between (rng, 3, 13);
    Cells coarse (nx, ny);
    // Aims at 35 to 80 percent of the cells, and never at fewer than three.
    Grow (rng, coarse, std::max (3, static_cast<int> (nx * ny * Uniform (rng, 0.35, 0.8))));
    // Nothing is marked yet, so this first Tidy fills every enclosed cell, and the blocks tested
    // for courtyards below start out without accidental holes.
    std::vector<bool> keep (static_cast<size_t> (nx * ny), false);
    Tidy (coarse, keep);
    // Courtyards: blocks well inside the building.
    const int yards = Chance (rng, 0.35) ? Between (rng, 1, 3) : 0;
    for (int y = 0; y < yards; ++y) {
        // Keeps one cell of distance from the border, so the block of three by three around the
        // place lies in the grid and keep can be indexed without a check. The smallest grid, 3
        // wide, leaves just i = 1.
        const int i = Between (rng, 1, nx - 2), j = Between (rng, 1, ny - 2);
        bool inside = true;
        for (int a = i - 1; a <= i + 1; ++a)
            for (int b = j - 1; b <= j + 1; ++b)
                inside = inside && coarse.At (a, b) && !keep[static_cast<size_t> (b * nx + a)];
        // Looks two cells out for courtyards already placed, so two of them always have at least
        // two cells between them in one direction.
        for (int a = i - 2; a <= i + 2 && inside; ++a)
            for (int b = j - 2; b <= j + 2; ++b)
                if (a >= 0 && b >= 0 && a < nx && b < ny)
                    inside = inside && !keep[static_cast<size_t> (b * nx + a)];
        // A place that does not fit is dropped and not drawn again, so there can be fewer
        // courtyards than yards.
        if (!inside)
            continue;
        coarse.Set (i, j, false);
        keep[static_cast<size_t> (j * nx + i)] = true;
    }

    std::vector<int> sx, sy;
    std::vector<double> wx, wy;
    InsertNarrow (rng, Widths (rng, nx), sx, wx);
    InsertNarrow (rng, Widths (rng, ny), sy, wy);
    const int fx = static_cast<int> (sx.size ()), fy = static_cast<int> (sy.size ());
    Cells fine (fx, fy);
    // Fine cells in a narrow column or row keep false, so Tidy may fill them when they are
    // enclosed.
    std::vector<bool> fineKeep (static_cast<size_t> (fx * fy), false);
    // The tests for -1 have to come first, since a narrow column or row has no coarse cell to look
    // up.
    const auto coarseAt = [&] (int i, int j) { return sx[static_cast<size_t> (i)] >= 0 && sy[static_cast<size_t> (j)] >= 0 && coarse.At (sx[static_cast<size_t> (i)], sy[static_cast<size_t> (j)]); };
    for (int j = 0; j < fy; ++j)
        for (int i = 0; i < fx; ++i)
            if (coarseAt (i, j))
                fine.Set (i, j, true);
    for (int j = 0; j < fy; ++j)
        for (int i = 0; i < fx; ++i)
            if (sx[static_cast<size_t> (i)] >= 0 && sy[static_cast<size_t> (j)] >= 0)
                fineKeep[static_cast<size_t> (j * fx + i)] = keep[static_cast<size_t> (sy[static_cast<size_t> (j)] * nx + sx[static_cast<size_t> (i)])];
    // A narrow cell joins its neighbours across it; between a filled and an empty one it
    // goes either way, which moves the wall by the jog.
    for (int pass = 0; pass < 2; ++pass) {
        for (int j = 0; j < fy; ++j) {
            for (int i = 0; i < fx; ++i) {
                const bool narrowX = sx[static_cast<size_t> (i)] < 0, narrowY = sy[static_cast<size_t> (j)] < 0;
                if ((pass == 0) != (narrowX != narrowY))
                    continue;
                const bool a = narrowX ? fine.At (i - 1, j) : fine.At (i, j - 1);
                const bool b = narrowX ? fine.At (i + 1, j) : fine.At (i, j + 1);
                const bool c = narrowX && narrowY && fine.At (i, j - 1) && fine.At (i, j + 1);
                fine.Set (i, j, (a && b) || c || ((a != b) && Chance (rng, 0.5)));
            }
        }
    }
    // Random choices in the narrow cells can bring back corner contacts and enclosed cells, which
    // Boundary cannot take.
    Tidy (fine, fineKeep);

    const std::vector<double> xs = Positions (wx), ys = Positions (wy);
    Outline outline;
    // One outline in five keeps all its walls square; in the others each wall is turned with a
    // probability of 0.1 to 0.6.
    const double share = Chance (rng, 0.2) ? 0.0 : Uniform (rng, 0.1, 0.6);
    for (const auto& loop : Boundary (fine)) {
        std::vector<Point> contour;
        for (const auto& [i, j] : loop)
            contour.push_back ({xs[static_cast<size_t> (i)], ys[static_cast<size_t> (j)]});
        if (contour.size () < 4)
            return {};
        // Read from the direction of the contour before any corner moves.
        const bool outer = SignedArea (contour) > 0.0;
        contour = OffSquare (rng, contour, share);
        if (outer)
            contour = CutCorners (rng, contour);
        // The outer contour goes to the front, which the checks below and the users of the first
        // contour rely on.
        if (outer)
            outline.contours.insert (outline.contours.begin (), std::move (contour));
        else
            outline.contours.push_back (std::move (contour));
    }
    if (outline.contours.empty () || SignedArea (outline.contours.front ()) <= 0.0)
        return {};
    // A second contour with a positive area would be a separate building, so the attempt is given
    // up. An empty outline stands for a failed attempt.
    for (size_t k = 1; k < outline.contours.size (); ++k)
        if (SignedArea (outline.contours[k]) >= 0.0)
            return {};
    return outline;
}

} // namespace

size_t Outline::Corners () const
{
    // Counts the corners of courtyards too, so the limits given to MakeBuildingOutline apply to
    // the whole outline.
    size_t n = 0;
    for (const auto& c : contours)
        n += c.size ();
    return n;
}

Outline MakeBuildingOutline (std::uint64_t seed, size_t minCorners, size_t maxCorners)
{
    // Seeded once, outside the loop: each attempt goes on with the next numbers, where a new
    // seeding would repeat the same failure.
    Rng rng (seed);
    for (int tries = 0; tries < 1000; ++tries) {
        Outline outline = TryOutline (rng);
        const size_t n = outline.Corners ();
        // A failed attempt has no corners, so a minCorners of 1 or more turns it away. The
        // costlier geometric checks run only when the count fits.
        if (n >= minCorners && n <= maxCorners && IsCleanOutline (outline, 0.005) && !HasNarrowStrip (outline) &&
            !ContoursTooClose (outline))
            return outline;
    }
    // After 1000 attempts without a match the caller gets an outline without contours and has to
    // check for it.
    return {};
}

Outline Placed (const Outline& outline, double degrees, double dx, double dy)
{
    // Turns counter-clockwise about the origin first and shifts afterwards: (1, 0) by 90 degrees
    // with a shift of (2, 3) lands on (2, 4). The direction of the contours stays as it was.
    const double c = std::cos (degrees * Pi / 180.0), s = std::sin (degrees * Pi / 180.0);
    Outline placed;
    for (const auto& contour : outline.contours) {
        std::vector<Point> out;
        for (const Point& p : contour)
            out.push_back ({c * p.x - s * p.y + dx, s * p.x + c * p.y + dy});
        placed.contours.push_back (std::move (out));
    }
    return placed;
}

Point Unplaced (const Point& p, double degrees, double dx, double dy)
{
    const double c = std::cos (degrees * Pi / 180.0), s = std::sin (degrees * Pi / 180.0);
    // Undoes the steps of Placed in reverse, the shift before the turn: (2, 4) becomes (0, 1) and
    // then (1, 0). It needs the same angle and shift, and the result is exact only up to rounding.
    const double x = p.x - dx, y = p.y - dy;
    return {c * x + s * y, -s * x + c * y};
}

bool IsCleanOutline (const Outline& outline, double minEdge)
{
    struct Segment {
        Point a, b;
        size_t contour, index, count;
    };
    std::vector<Segment> segments;
    for (size_t k = 0; k < outline.contours.size (); ++k) {
        const auto& c = outline.contours[k];
        for (size_t i = 0; i < c.size (); ++i) {
            const Point& a = c[i];
            const Point& b = c[(i + 1) % c.size ()];
            // minEdge serves twice, as the shortest edge allowed and, further down, as the least
            // distance between a corner and a wall that does not end there.
            if (std::hypot (b.x - a.x, b.y - a.y) < minEdge)
                return false;
            segments.push_back ({a, b, k, i, c.size ()});
        }
    }
    for (size_t s = 0; s < segments.size (); ++s) {
        for (size_t t = s + 1; t < segments.size (); ++t) {
            const Segment& u = segments[s];
            const Segment& v = segments[t];
            // Adjacent walls share a corner, which SegmentsMeet would report as a touch. As s is
            // below t, the second half finds the closing pair, such as walls 3 and 0 of a contour
            // with four.
            const bool neighbours = u.contour == v.contour && (u.index + 1 == v.index || (v.index + 1) % v.count == u.index);
            if (neighbours)
                continue;
            if (SegmentsMeet (u.a, u.b, v.a, v.b))
                return false;
        }
    }
    for (const Segment& e : segments) {
        for (size_t k = 0; k < outline.contours.size (); ++k) {
            const auto& c = outline.contours[k];
            for (size_t i = 0; i < c.size (); ++i) {
                // A wall's own two ends lie on it at distance zero and must be left out. All other
                // corners are measured, also those of the same contour, which finds near misses
                // that do not touch.
                const bool ownEnd = k == e.contour && (i == e.index || i == (e.index + 1) % e.count);
                if (!ownEnd && DistanceToWall (c[i], e.a, e.b) < minEdge)
                    return false;
            }
        }
    }
    return true;
}

} // namespace outlines
