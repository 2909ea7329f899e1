/*
 * Narrows down which boxes in plan can meet a query box, so that exact geometry tests run on few
 * candidates. EdgeBox wraps an edge in a box widened by the tolerances of those tests.
 * PlanBoxIndex files box ids in a hashed grid whose origin and cell size are fixed at
 * construction, and keeps very large or non-finite boxes in a separate list. Meeting gathers ids
 * from both, checks the boxes themselves and returns each id once in ascending order. Widen may
 * enlarge a box later.
 */
#include "PlanBoxes.hpp"

#include <algorithm>
#include <cmath>

#include "Tolerances.hpp"

namespace {

// Slack of the angle tests per metre of edge (tan 0.26 degree, rounded up).
constexpr double AngleSlackPerMetre = 0.005;
// Half of the detour the plan on-segment test allows, per metre of edge.
constexpr double DetourSlackPerMetre = RoofTol::OnSegment;
// A box spread over more cells than this is answered to every query instead.
constexpr long long MaxCellsPerBox = 64;
// A query over more cells than this looks at every box.
constexpr long long MaxCellsPerQuery = 4096;
// Cells per axis at most: far-apart boxes must not make the grid fine.
constexpr double MaxCellsPerAxis = 1 << 20;

// Two cells may share a key; that only adds candidates, which Meeting checks against their boxes.
// Cells clamps indices to 4194304 either way, so the product stays near 1.1e16, well within long
// long.
long long Key (long long x, long long y)
{
    return x * 2654435761LL ^ y;
}

bool Finite (const PlanBox& box)
{
    return std::isfinite (box.xMin) && std::isfinite (box.xMax) && std::isfinite (box.yMin) && std::isfinite (box.yMax);
}

// Shared by all indexes; when off, Meeting returns every id, whatever the query.
bool pruning = true;

} // namespace

void SetPlanBoxPruning (bool on)
{
    pruning = on;
}

void PlanBox::Add (double x, double y)
{
    // The first point becomes both corners, so the box starts with no extent.
    if (IsEmpty ()) {
        xMin = xMax = x;
        yMin = yMax = y;
        return;
    }
    xMin = std::min (xMin, x);
    xMax = std::max (xMax, x);
    yMin = std::min (yMin, y);
    yMax = std::max (yMax, y);
}

void PlanBox::Add (const PlanBox& other)
{
    if (other.IsEmpty ())
        return;
    Add (other.xMin, other.yMin);
    Add (other.xMax, other.yMax);
}

void PlanBox::Grow (double by)
{
    if (IsEmpty ())
        return;
    xMin -= by;
    yMin -= by;
    xMax += by;
    yMax += by;
}

bool PlanBox::Meets (const PlanBox& other) const
{
    // Limits count as inside: boxes from 0 to 1 and from 1 to 2 on an axis touch and so meet
    // there.
    if (IsEmpty () || other.IsEmpty ())
        return false;
    return xMin <= other.xMax && other.xMin <= xMax && yMin <= other.yMax && other.yMin <= yMax;
}

double EdgeReach (double length)
{
    // Written as a negation so that NaN is caught along with negative lengths. The endless reach
    // makes the box non-finite, and such a box is never ruled out.
    if (!(length >= 0.0) || std::isinf (length))
        return HUGE_VAL;
    // A point h beside the middle of an edge of length L makes a detour of about 2h²/L, hence the
    // square root: four times the length doubles that term. The angle term is linear, 0.02 for a
    // length of 4.
    return RoofTol::Point3D + AngleSlackPerMetre * length + std::sqrt (DetourSlackPerMetre * length);
}

PlanBox EdgeBox (double ax, double ay, double az, double bx, double by, double bz)
{
    PlanBox box;
    box.Add (ax, ay);
    box.Add (bx, by);
    // The reach follows the length in space, so a steep edge gets more slack than its plan length
    // alone would give.
    const double dx = bx - ax, dy = by - ay, dz = bz - az;
    box.Grow (EdgeReach (std::sqrt (dx * dx + dy * dy + dz * dz)));
    return box;
}

PlanBoxIndex::PlanBoxIndex (std::vector<PlanBox> all) : boxes (std::move (all))
{
    PlanBox span;
    double width = 0.0;
    size_t counted = 0;
    for (const PlanBox& box : boxes) {
        if (box.IsEmpty () || !std::isfinite (box.xMax - box.xMin) || !std::isfinite (box.yMax - box.yMin))
            continue;
        span.Add (box);
        width += std::max (box.xMax - box.xMin, box.yMax - box.yMin);
        ++counted;
    }
    if (counted > 0) {
        originX = span.xMin;
        originY = span.yMin;
        const double extent = std::max (span.xMax - span.xMin, span.yMax - span.yMin);
        // The cell is as wide as the average box's longer side: sides of 2, 4 and 6 give 4. The
        // last bound keeps it above zero when all boxes are points.
        cell = std::max ({width / static_cast<double> (counted), extent / MaxCellsPerAxis, 1e-6});
    }
    for (size_t id = 0; id < boxes.size (); ++id)
        File (id);
}

PlanBoxIndex::CellRange PlanBoxIndex::Cells (const PlanBox& box) const
{
    auto at = [this] (double v, double origin) {
        const double c = std::floor ((v - origin) / cell);
        // Clamping comes before the cast, as infinity has no integer value. With this order of
        // arguments NaN ends at the upper limit.
        return static_cast<long long> (std::max (-MaxCellsPerAxis * 4.0, std::min (MaxCellsPerAxis * 4.0, c)));
    };
    return {at (box.xMin, originX), at (box.yMin, originY), at (box.xMax, originX), at (box.yMax, originY)};
}

void PlanBoxIndex::File (size_t id)
{
    const PlanBox& box = boxes[id];
    if (box.IsEmpty ())
        return;
    const CellRange range = Cells (box);
    if (!Finite (box) || range.Count () > MaxCellsPerBox) {
        wide.push_back (id);
        return;
    }
    for (long long x = range.x0; x <= range.x1; ++x) {
        for (long long y = range.y0; y <= range.y1; ++y) {
            std::vector<size_t>& list = cells[Key (x, y)];
            // Cells of one box that share a key would otherwise list its id twice.
            if (list.empty () || list.back () != id)
                list.push_back (id);
        }
    }
}

void PlanBoxIndex::Widen (size_t id, const PlanBox& box)
{
    PlanBox& stored = boxes[id];
    // Filing again is needed only when a side moved outward. Entries in the old cells stay, and
    // they remain valid because the box never shrinks.
    const PlanBox before = stored;
    stored.Add (box);
    if (before.IsEmpty () || stored.xMin < before.xMin || stored.yMin < before.yMin || stored.xMax > before.xMax ||
        stored.yMax > before.yMax)
        File (id);      // the id may now stand twice in a cell: answers are made unique
}

void PlanBoxIndex::Meeting (const PlanBox& query, std::vector<size_t>* ids) const
{
    ids->clear ();
    // Numbers beyond the plan arithmetic are left to the exact tests.
    const bool finite = Finite (query);
    auto meets = [&] (size_t id) { return !finite || !Finite (boxes[id]) || boxes[id].Meets (query); };
    const CellRange range = Cells (query);
    if (!pruning) {
        for (size_t id = 0; id < boxes.size (); ++id)
            ids->push_back (id);
        return;
    }
    // Visiting more cells than are occupied would gain nothing, so the boxes are scanned directly;
    // the scan runs in id order and needs no sorting.
    if (!finite || range.Count () > MaxCellsPerQuery || range.Count () > static_cast<long long> (cells.size ())) {
        for (size_t id = 0; id < boxes.size (); ++id)
            if (meets (id))
                ids->push_back (id);
        return;
    }
    for (long long x = range.x0; x <= range.x1; ++x) {
        for (long long y = range.y0; y <= range.y1; ++y) {
            const auto found = cells.find (Key (x, y));
            if (found == cells.end ())
                continue;
            for (size_t id : found->second)
                if (meets (id))
                    ids->push_back (id);
        }
    }
    for (size_t id : wide)
        if (meets (id))
            ids->push_back (id);
    std::sort (ids->begin (), ids->end ());
    ids->erase (std::unique (ids->begin (), ids->end ()), ids->end ());
}
