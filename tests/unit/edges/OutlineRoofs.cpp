#include "edges/OutlineRoofs.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "AnalysisDriver.hpp"
#include "roofmodel/RoofProjects.hpp"

namespace outlines {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Points of one roof closer than this are the same point (the model's own merge is 1 mm).
constexpr double kSame = 0.002;
// The analysis joins nodes within 1 cm, transitively: a corner of a jog may move by this.
constexpr double kJoinedJog = 0.03;
// How far apart one node may lie in two readings: 1 cm per axis.
constexpr double kJoinedNode = 0.0173;
// Two readings of one roof agree on a stretch when their edges run along it within this,
// in the same line (within kSameLineDeg).
constexpr double kSameStretch = 0.03;
constexpr double kSameLineDeg = 3.0;
// Edges shorter than this are features of the size the analysis joins, and are not compared.
constexpr double kComparedLength = 0.1;

double DistanceToSegment (const Point& p, const Point& a, const Point& b, double* along = nullptr)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    if (along != nullptr)
        *along = t;
    t = std::clamp (t, 0.0, 1.0);
    return std::hypot (p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

std::string Describe (const CodedEdge& e)
{
    std::ostringstream s;
    s.precision (10);
    s << "plane " << e.plane << " (" << e.a.x << ", " << e.a.y << ", " << e.za << ") - (" << e.b.x << ", " << e.b.y
      << ", " << e.zb << ") code " << e.code;
    return s.str ();
}

bool IsShared (short code) { return (code >= 31 && code <= 33) || (code >= 41 && code <= 43); }

// Edges of a reading by the plan cells (1 m) their boxes meet.
class EdgeGrid {
public:
    explicit EdgeGrid (const std::vector<CodedEdge>& edges) : edges (edges)
    {
        for (size_t k = 0; k < edges.size (); ++k) {
            const CodedEdge& e = edges[k];
            for (long long x = Cell (std::min (e.a.x, e.b.x) - kSameStretch); x <= Cell (std::max (e.a.x, e.b.x) + kSameStretch); ++x)
                for (long long y = Cell (std::min (e.a.y, e.b.y) - kSameStretch); y <= Cell (std::max (e.a.y, e.b.y) + kSameStretch); ++y)
                    cells[{x, y}].push_back (k);
        }
    }

    // Edges passing within `reach` of p, strictly between their ends unless `endsToo`.
    std::vector<size_t> Through (const Point& p, double reach = kSame, bool endsToo = false) const
    {
        std::vector<size_t> found;
        const auto cell = cells.find ({Cell (p.x), Cell (p.y)});
        if (cell == cells.end ())
            return found;
        for (size_t k : cell->second) {
            double along = 0.0;
            const bool near = DistanceToSegment (p, edges[k].a, edges[k].b, &along) < reach;
            // A point at an end lies there within rounding.
            const bool within = endsToo ? along >= -1e-9 && along <= 1.0 + 1e-9 : along > 0.0 && along < 1.0;
            if (near && within)
                found.push_back (k);
        }
        return found;
    }

private:
    static long long Cell (double v) { return static_cast<long long> (std::floor (v)); }
    const std::vector<CodedEdge>& edges;
    std::map<std::pair<long long, long long>, std::vector<size_t>> cells;
};

// True when the two edges run along one line, either way. The nodes at their ends may lie
// a joined node's reach apart in the two readings, which turns a short edge further.
bool InLine (const CodedEdge& e, const CodedEdge& o)
{
    const double ex = e.b.x - e.a.x, ey = e.b.y - e.a.y, ox = o.b.x - o.a.x, oy = o.b.y - o.a.y;
    const double shorter = std::min (std::hypot (ex, ey), std::hypot (ox, oy));
    const double cross = std::fabs (ex * oy - ey * ox) / (std::hypot (ex, ey) * std::hypot (ox, oy));
    return cross < std::sin (kSameLineDeg * Pi / 180.0 + std::atan (2.0 * kJoinedNode / shorter));
}

// True when the edge parts two planes of one slope and fall (within a degree): where two
// walls in line rise as one plane, the skeleton parts their faces somewhere on it.
bool BetweenCoplanar (const RoofCodes& codes, const EdgeGrid& grid, const CodedEdge& e)
{
    if (e.code == 43)
        return true;
    const Point mid {(e.a.x + e.b.x) / 2.0, (e.a.y + e.b.y) / 2.0};
    for (size_t k : grid.Through (mid)) {
        const CodedEdge& o = codes.edges[k];
        if (o.plane == e.plane || !InLine (e, o))
            continue;
        const Normal& n = codes.normals[e.plane];
        const Normal& m = codes.normals[o.plane];
        if (n.x * m.x + n.y * m.y + n.z * m.z > std::cos (Pi / 180.0))
            return true;
    }
    return false;
}

} // namespace

namespace {

std::vector<RoofCodes> AnalyseRoofs (const std::vector<host::ProjectElement>& elements,
                                     const std::vector<HipRoofPlacement>& placements);
RoofCodes AnalyseRoof (const host::ProjectElement& roof, double degrees, double dx, double dy);

} // namespace

namespace {

host::ProjectElement HipRoofOver (int n, const HipRoofPlacement& roof)
{
    const Outline placed = Placed (roof.outline, roof.degrees, roof.dx, roof.dy);
    host::Polygon pivot;
    for (const auto& contour : placed.contours) {
        std::vector<host::Point2> points;
        for (const Point& p : contour)
            points.push_back ({p.x, p.y});
        pivot.contours.push_back (std::move (points));
    }
    return roofmodel::PolyRoof (n, pivot);
}

} // namespace

RoofCodes AnalyseHipRoof (const Outline& outline, double degrees, double dx, double dy)
{
    return AnalyseRoof (HipRoofOver (1, {outline, degrees, dx, dy}), degrees, dx, dy);
}

std::vector<RoofCodes> AnalyseHipRoofsTogether (const std::vector<HipRoofPlacement>& placements)
{
    std::vector<host::ProjectElement> elements;
    for (size_t r = 0; r < placements.size (); ++r)
        elements.push_back (HipRoofOver (static_cast<int> (r) + 1, placements[r]));
    return AnalyseRoofs (elements, placements);
}

RoofCodes AnalyseModelRoof (const std::vector<std::vector<host::Point3>>& faces)
{
    host::ProjectElement roof = roofmodel::PlaneRoof (1, roofmodel::Rectangle (0, 0, 1, 1));
    roof.roof.hasModel = true;
    for (const auto& contour : faces) {
        host::ModelFace face;
        face.contours.push_back (contour);
        face.material = 1;
        roof.roof.model.push_back (face);
    }
    return AnalyseRoof (roof, 0.0, 0.0, 0.0);
}

namespace {

// The roofs alone in a fresh project, selected and analysed in one run: per roof the codes
// of its planes, put back with its own placement.
std::vector<RoofCodes> AnalyseRoofs (const std::vector<host::ProjectElement>& elements,
                                     const std::vector<HipRoofPlacement>& placements)
{
    host::ProjectState state = roofmodel::BaseState ();
    std::vector<API_Guid> selection;
    for (const host::ProjectElement& e : elements) {
        state.elements.push_back (e);
        selection.push_back (e.guid);
    }
    roofmodel::UseProject (state);
    host::Project ().SetSelection (selection);

    bool analysed = false;
    ACAPI_CallUndoableCommand ("Analyse", [&] () -> GSErrCode {
        analysed = RunEdgeAnalysis ();
        return NoError;
    });
    std::vector<RoofCodes> all (elements.size ());
    for (size_t r = 0; r < elements.size (); ++r) {
        RoofCodes& codes = all[r];
        codes.analysed = analysed;
        const double degrees = placements[r].degrees, dx = placements[r].dx, dy = placements[r].dy;
        for (GS::UIndex p = 0; p < roofs.GetSize (); ++p) {
            const myRoof_T& plane = roofs[p];
            if (plane.roofGuid != elements[r].guid)
                continue;
            ++codes.planes;
            const API_Coord3D n = roofmodel::NewellNormal (plane.vertices);     // turned back with the plan
            const double len = std::sqrt (n.x * n.x + n.y * n.y + n.z * n.z);
            const Point turned = Unplaced ({n.x / len + dx, n.y / len + dy}, degrees, dx, dy);
            codes.normals.push_back ({turned.x, turned.y, n.z / len});
            for (GS::UIndex k = 0; k + 1 < plane.vertices.GetSize () && k < plane.status.GetSize (); ++k) {
                if (plane.status[k] == -1)
                    continue;
                const API_Coord3D& a = plane.vertices[k];
                const API_Coord3D& b = plane.vertices[k + 1];
                CodedEdge e;
                e.a = Unplaced ({a.x, a.y}, degrees, dx, dy);
                e.b = Unplaced ({b.x, b.y}, degrees, dx, dy);
                e.za = a.z;
                e.zb = b.z;
                e.code = plane.status[k];
                e.plane = codes.normals.size () - 1;
                codes.edges.push_back (e);
            }
        }
    }
    EdgeAnalysisCleanUp ();
    return all;
}

RoofCodes AnalyseRoof (const host::ProjectElement& roof, double degrees, double dx, double dy)
{
    return AnalyseRoofs ({roof}, {{Outline (), degrees, dx, dy}}).front ();
}

// True when p lies inside the outline (even-odd over all its contours).
bool Inside (const Outline& outline, const Point& p)
{
    bool inside = false;
    for (const auto& contour : outline.contours) {
        for (size_t i = 0, j = contour.size () - 1; i < contour.size (); j = i++) {
            const Point& a = contour[i];
            const Point& b = contour[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
    }
    return inside;
}

} // namespace

std::vector<std::string> HipRoofFaults (const Outline& outline, const RoofCodes& codes)
{
    std::vector<std::string> faults;
    if (!codes.analysed || codes.edges.empty ()) {
        faults.push_back ("the roof was not analysed");
        return faults;
    }
    std::vector<CodedEdge> contourEdges;
    for (const auto& contour : outline.contours)
        for (size_t i = 0; i < contour.size (); ++i)
            contourEdges.push_back ({contour[i], contour[(i + 1) % contour.size ()], kEaveLevel, kEaveLevel, 11, 0});
    const auto onContour = [&] (const Point& p) {
        for (const CodedEdge& e : contourEdges)
            if (DistanceToSegment (p, e.a, e.b) < kJoinedJog)
                return true;
        return false;
    };
    std::map<std::pair<long long, long long>, std::vector<size_t>> byStart;
    const auto key = [] (const Point& p) {
        return std::make_pair (static_cast<long long> (std::floor (p.x / 0.01)), static_cast<long long> (std::floor (p.y / 0.01)));
    };
    for (size_t k = 0; k < codes.edges.size (); ++k)
        byStart[key (codes.edges[k].a)].push_back (k);

    const auto partnersOf = [&] (const CodedEdge& e) {
        int partners = 0;
        const auto [cx, cy] = key (e.b);
        for (long long x = cx - 1; x <= cx + 1; ++x) {
            for (long long y = cy - 1; y <= cy + 1; ++y) {
                const auto cell = byStart.find ({x, y});
                if (cell == byStart.end ())
                    continue;
                for (size_t k : cell->second) {
                    const CodedEdge& o = codes.edges[k];
                    if (o.plane != e.plane && std::hypot (o.a.x - e.b.x, o.a.y - e.b.y) < kSame && std::fabs (o.za - e.zb) < kSame &&
                        std::hypot (o.b.x - e.a.x, o.b.y - e.a.y) < kSame && std::fabs (o.zb - e.za) < kSame)
                        ++partners;
                }
            }
        }
        return partners;
    };

    for (const CodedEdge& e : codes.edges) {
        // Corners of a jog under the analysis's node distance become one node, so an eave
        // may lean by the jog; no inner edge lies at the eaves' height, but for one across
        // a neck: where two wings of the outline pass within a centimetre or two, they meet
        // in a short edge between the neck's corners. It has roof on both sides (its middle
        // lies inside the outline) and is shared like any inner edge.
        const bool eave = std::fabs (e.za - kEaveLevel) < kSame && std::fabs (e.zb - kEaveLevel) < kSame &&
                          onContour (e.a) && onContour (e.b) &&
                          !(IsShared (e.code) && Inside (outline, {(e.a.x + e.b.x) / 2, (e.a.y + e.b.y) / 2}));
        if (eave) {
            if (e.code != 11)
                faults.push_back ("eave read as " + Describe (e));
            continue;
        }
        if (!IsShared (e.code)) {
            faults.push_back ("inner edge read as " + Describe (e));
            continue;
        }
        const int partners = partnersOf (e);
        if (partners != 1)
            faults.push_back (std::to_string (partners) + " partners for " + Describe (e));
    }
    return faults;
}

std::vector<std::string> CodeDifferences (const RoofCodes& first, const RoofCodes& second)
{
    std::vector<std::string> differences;
    const auto compare = [&] (const RoofCodes& from, const RoofCodes& to) {
        const EdgeGrid fromGrid (from.edges);
        const EdgeGrid grid (to.edges);
        const auto between = [] (const RoofCodes& codes, const EdgeGrid& g, const CodedEdge& e) {
            return BetweenCoplanar (codes, g, e);
        };
        for (const CodedEdge& e : from.edges) {
            if (std::hypot (e.b.x - e.a.x, e.b.y - e.a.y) < kComparedLength || between (from, fromGrid, e))
                continue;
            // Along a jog, a hip and a valley may run side by side within the reach: the
            // stretch agrees when the other reading has an edge of its code there.
            for (double f : {0.25, 0.5, 0.75}) {
                const Point p {e.a.x + f * (e.b.x - e.a.x), e.a.y + f * (e.b.y - e.a.y)};
                bool same = false;
                std::string other;
                // A point of the stretch may fall on a node of the other reading: the edges
                // that end there count.
                for (size_t k : grid.Through (p, kSameStretch, true)) {
                    const CodedEdge& o = to.edges[k];
                    if (!InLine (e, o))
                        continue;
                    same = same || o.code == e.code || between (to, grid, o);
                    if (other.empty ())
                        other = Describe (o);
                }
                if (!same) {
                    differences.push_back (Describe (e) + " against " + (other.empty () ? std::string ("nothing") : other));
                    break;
                }
            }
        }
    };
    compare (first, second);
    compare (second, first);
    return differences;
}

} // namespace outlines
