// Top faces of multi-plane roofs: straight-skeleton planes level by level, then the
// first level's planes run on down to an overhanging contour.
#include "model3d/RoofFaces.hpp"

#include "model3d/StraightSkeleton.hpp"
#include "model3d/Tolerances.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <string>

namespace host::model3d {

namespace {

using PlanKey = std::pair<double, double>;

PlanKey KeyOf (const API_Coord3D& p) { return {p.x, p.y}; }

API_Coord Plan (const API_Coord3D& p) { return {p.x, p.y}; }

double Cross (const API_Coord& a, const API_Coord& b) { return a.x * b.y - a.y * b.x; }

API_Coord Sub (const API_Coord& a, const API_Coord& b) { return {a.x - b.x, a.y - b.y}; }

// The unit normal of edge a -> b on its left, where the region lies.
API_Coord InwardNormal (const API_Coord& a, const API_Coord& b)
{
    const double len = std::hypot (b.x - a.x, b.y - a.y);
    return {-(b.y - a.y) / len, (b.x - a.x) / len};
}

// A plane that rises at `angle` towards the plan direction n.
API_Coord3D RisingNormal (const API_Coord& n, double angle)
{
    return {-n.x * std::sin (angle), -n.y * std::sin (angle), std::cos (angle)};
}

struct Level {
    double height;      // above the pivot polygon
    double angle;
    double zStart;      // where it starts
    double zEnd;        // where the next level starts
    double topTime;     // skeleton time at which the next level starts
    bool   last;
};

// A point of a clipped face; `top` marks points on the level's upper height.
struct FacePoint {
    API_Coord3D p;
    bool        top;
};

// A face of the first level and the pivot edge it rises from.
struct PivotFace {
    size_t face;
    size_t contour;
    size_t edge;
};

// Points on a level's upper height, found by nearness: where the outline above shrinks to
// nothing, or skeleton edges cross the height close to each other, the points within
// kMergeNodes of one already found become that one, so the outline above has no edge of
// rounding length. A grid of that size finds them.
class TopPoints {
public:
    const API_Coord3D& Near (const API_Coord3D& p)
    {
        const long long cx = static_cast<long long> (std::floor (p.x / kMergeNodes));
        const long long cy = static_cast<long long> (std::floor (p.y / kMergeNodes));
        const API_Coord3D* best = nullptr;
        double bestDistance = kMergeNodes;
        for (long long dx = -1; dx <= 1; ++dx) {
            for (long long dy = -1; dy <= 1; ++dy) {
                const auto cell = grid.find ({cx + dx, cy + dy});
                if (cell == grid.end ())
                    continue;
                for (size_t i : cell->second) {
                    const double d = std::hypot (p.x - points[i].x, p.y - points[i].y);
                    if (d < bestDistance) {
                        best = &points[i];
                        bestDistance = d;
                    }
                }
            }
        }
        if (best != nullptr)
            return *best;
        grid[{cx, cy}].push_back (points.size ());
        points.push_back (p);
        return points.back ();
    }
private:
    std::deque<API_Coord3D> points;     // references stay valid as it grows
    std::map<std::pair<long long, long long>, std::vector<size_t>> grid;
};

// The part of a skeleton face below the level's upper height. Points where a skeleton edge
// crosses that height are made once per edge, so the two faces along it share them exactly.
std::vector<FacePoint> ClipFace (const Skeleton& skeleton, const SkeletonFace& face, const Level& level,
                                 std::map<std::pair<size_t, size_t>, API_Coord3D>& crossings, TopPoints& topPoints)
{
    const double tanA = std::tan (level.angle);
    const double topTime = level.topTime;
    // -1 below the upper height, 0 on it, 1 above it.
    const auto state = [&] (size_t node) {
        if (level.last)
            return -1;
        const double t = skeleton.nodes[node].time;
        return t < topTime - kSameTime ? -1 : (t > topTime + kSameTime ? 1 : 0);
    };
    const auto lift = [&] (size_t node) -> FacePoint {
        const SkeletonNode& n = skeleton.nodes[node];
        if (state (node) == 0)
            return {topPoints.Near ({n.point.x, n.point.y, level.zEnd}), true};
        return {{n.point.x, n.point.y, level.zStart + n.time * tanA}, false};
    };

    std::vector<FacePoint> points;
    const size_t count = face.loop.size ();
    for (size_t i = 0; i < count; ++i) {
        const size_t cur = face.loop[i];
        const size_t next = face.loop[(i + 1) % count];
        const int sc = state (cur);
        const int sn = state (next);
        if (sc <= 0)
            points.push_back (lift (cur));
        if (sc * sn < 0) {
            const size_t lo = sc < 0 ? cur : next;
            const size_t hi = sc < 0 ? next : cur;
            auto found = crossings.find ({lo, hi});
            if (found == crossings.end ()) {
                const SkeletonNode& a = skeleton.nodes[lo];
                const SkeletonNode& b = skeleton.nodes[hi];
                const double f = (topTime - a.time) / (b.time - a.time);
                const API_Coord3D p {a.point.x + f * (b.point.x - a.point.x), a.point.y + f * (b.point.y - a.point.y), level.zEnd};
                found = crossings.emplace (std::make_pair (lo, hi), topPoints.Near (p)).first;
            }
            points.push_back ({found->second, true});
        }
    }
    // A crossing may fall on a node: keep one of equal neighbours.
    std::vector<FacePoint> unique;
    for (const FacePoint& fp : points) {
        if (!unique.empty () && KeyOf (unique.back ().p) == KeyOf (fp.p))
            unique.back ().top = unique.back ().top || fp.top;
        else
            unique.push_back (fp);
    }
    while (unique.size () > 1 && KeyOf (unique.back ().p) == KeyOf (unique.front ().p)) {
        unique.front ().top = unique.front ().top || unique.back ().top;
        unique.pop_back ();
    }
    return unique;
}

// Closed loops from directed segments; segments met in both directions cancel out.
bool ChainLoops (const std::vector<std::pair<API_Coord3D, API_Coord3D>>& segments, std::vector<Contour2>& loops)
{
    // Net count per pair of points: each segment cancels one met the other way.
    std::map<std::pair<PlanKey, PlanKey>, int> net;
    for (const auto& s : segments) {
        const PlanKey a = KeyOf (s.first);
        const PlanKey b = KeyOf (s.second);
        if (a < b)
            ++net[{a, b}];
        else
            --net[{b, a}];
    }
    std::vector<std::pair<API_Coord3D, API_Coord3D>> kept;
    for (const auto& s : segments) {
        const PlanKey a = KeyOf (s.first);
        const PlanKey b = KeyOf (s.second);
        int& left = a < b ? net[{a, b}] : net[{b, a}];
        if (a < b && left > 0) {
            kept.push_back (s);
            --left;
        } else if (b < a && left < 0) {
            kept.push_back (s);
            ++left;
        }
    }

    std::multimap<PlanKey, size_t> byStart;
    for (size_t i = 0; i < kept.size (); ++i)
        byStart.emplace (KeyOf (kept[i].first), i);
    std::vector<bool> used (kept.size (), false);
    for (size_t first = 0; first < kept.size (); ++first) {
        if (used[first])
            continue;
        Contour2 loop;
        size_t cur = first;
        for (size_t steps = 0; steps <= kept.size (); ++steps) {
            used[cur] = true;
            loop.push_back (Plan (kept[cur].first));
            if (KeyOf (kept[cur].second) == KeyOf (kept[first].first))
                break;
            size_t next = kept.size ();
            const auto range = byStart.equal_range (KeyOf (kept[cur].second));
            for (auto it = range.first; it != range.second; ++it) {
                if (!used[it->second]) {
                    next = it->second;
                    break;
                }
            }
            if (next == kept.size ())
                return false;
            cur = next;
        }
        if (loop.size () >= 3)
            loops.push_back (std::move (loop));
    }
    return true;
}

// Where the first level's planes meet an overhanging contour: for every pivot vertex, the
// point where its hip or valley, continued down and out, reaches the contour.
struct Hit {
    API_Coord3D point;
    double      pos;    // along the contour: edge index + fraction
};

bool OverhangHits (const Contour2& pivot, const Contour2& contour, bool hole, double zBase, double tanA, std::vector<Hit>& hits)
{
    const size_t n = pivot.size ();
    const size_t m = contour.size ();
    hits.assign (n, Hit {});
    for (size_t i = 0; i < n; ++i) {
        const API_Coord& v = pivot[i];
        const API_Coord n1 = InwardNormal (pivot[(i + n - 1) % n], v);
        const API_Coord n2 = InwardNormal (v, pivot[(i + 1) % n]);
        const double scale = 1.0 + n1.x * n2.x + n1.y * n2.y;
        const API_Coord w {-(n1.x + n2.x) / scale, -(n1.y + n2.y) / scale};

        API_Coord h = v;
        double pos = -1.0;
        for (size_t j = 0; j < m && pos < 0.0; ++j) {
            const API_Coord& p = contour[j];
            const API_Coord& q = contour[(j + 1) % m];
            if (DistanceToSegment (v, p, q) < kSamePoint) {
                const API_Coord d = Sub (q, p);
                pos = j + std::clamp (((v.x - p.x) * d.x + (v.y - p.y) * d.y) / (d.x * d.x + d.y * d.y), 0.0, 1.0);
            }
        }
        if (pos < 0.0) {
            if (PointInContour (v, contour) != (hole ? -1 : 1))
                return false;
            double best = -1.0;
            for (size_t j = 0; j < m; ++j) {
                const API_Coord& p = contour[j];
                const API_Coord d = Sub (contour[(j + 1) % m], p);
                const double denom = Cross (w, d);
                if (std::fabs (denom) < 1e-15)
                    continue;
                const double s = Cross (Sub (p, v), d) / denom;
                const double u = Cross (Sub (p, v), w) / denom;
                if (s > 0.0 && u >= -1e-12 && u <= 1.0 + 1e-12 && (best < 0.0 || s < best)) {
                    best = s;
                    h = {v.x + s * w.x, v.y + s * w.y};
                    pos = j + std::clamp (u, 0.0, 1.0);
                }
            }
            if (best < 0.0)
                return false;
        }
        // On a contour vertex, take the vertex: no edge of rounding length.
        const size_t j = static_cast<size_t> (pos) % m;
        if (std::hypot (h.x - contour[j].x, h.y - contour[j].y) < kSamePoint) {
            h = contour[j];
            pos = static_cast<double> (j);
        } else if (std::hypot (h.x - contour[(j + 1) % m].x, h.y - contour[(j + 1) % m].y) < kSamePoint) {
            h = contour[(j + 1) % m];
            pos = static_cast<double> ((j + 1) % m);
        }
        if (pos >= static_cast<double> (m))
            pos -= static_cast<double> (m);
        // Below the pivot level by the distance out from the pivot edges.
        const double out = std::max (0.0, -((h.x - v.x) * n2.x + (h.y - v.y) * n2.y));
        hits[i] = {{h.x, h.y, zBase - out * tanA}, pos};
    }

    // The hits must go round the contour once, in order, and no two continued hips may cross.
    double turn = 0.0;
    for (size_t i = 0; i < n; ++i)
        turn += std::fmod (hits[(i + 1) % n].pos - hits[i].pos + static_cast<double> (m), static_cast<double> (m));
    if (std::fabs (turn - static_cast<double> (m)) > 1e-9)
        return false;
    for (size_t i = 0; i < n; ++i) {
        const API_Coord a1 = pivot[i];
        const API_Coord a2 = Plan (hits[i].point);
        const API_Coord b1 = pivot[(i + 1) % n];
        const API_Coord b2 = Plan (hits[(i + 1) % n].point);
        const double d1 = Cross (Sub (a2, a1), Sub (b1, a1));
        const double d2 = Cross (Sub (a2, a1), Sub (b2, a1));
        const double d3 = Cross (Sub (b2, b1), Sub (a1, b1));
        const double d4 = Cross (Sub (b2, b1), Sub (a2, b1));
        if (d1 * d2 < 0.0 && d3 * d4 < 0.0)
            return false;
    }
    return true;
}

// The first-level face of pivot edge a -> b, run on down to the contour: the pivot edge is
// replaced by the contour between the two hits (the face's eave).
void ExtendToContour (TopFace& face, const Contour2& contour, const Hit& from, const Hit& to,
                      const API_Coord& a, const API_Coord& b, double zBase, double tanA)
{
    const size_t m = contour.size ();
    const double span = std::fmod (to.pos - from.pos + static_cast<double> (m), static_cast<double> (m));
    const API_Coord n = InwardNormal (a, b);

    Contour3 points {from.point};
    const size_t firstVertex = static_cast<size_t> (std::floor (from.pos)) + 1;
    for (size_t k = 0; k < m; ++k) {
        const size_t j = (firstVertex + k) % m;
        const double ahead = std::fmod (static_cast<double> (firstVertex + k) - from.pos, static_cast<double> (m));
        if (ahead >= span - 1e-12)
            break;
        const API_Coord& c = contour[j];
        points.push_back ({c.x, c.y, zBase + tanA * ((c.x - a.x) * n.x + (c.y - a.y) * n.y)});
    }
    points.push_back (to.point);
    std::vector<EdgeRole> roles (points.size () - 1, EdgeRole::Eave);

    const Contour3& old = face.contours.front ();
    for (size_t k = 2; k < old.size (); ++k) {
        points.push_back (old[k]);
        roles.push_back (EdgeRole::Inner);
    }
    roles.push_back (EdgeRole::Inner);
    face.contours.front () = std::move (points);
    face.roles.front () = std::move (roles);
}

GSErrCode CheckLevels (const std::vector<PolyLevel>& given, double baseLevel, std::vector<Level>& levels)
{
    if (given.empty ())
        return APIERR_BADPARS;
    for (size_t i = 0; i < given.size (); ++i) {
        const double height = i == 0 ? 0.0 : given[i].height;
        if (!(given[i].angle >= 0.0 && given[i].angle <= kMaxSlope) || !std::isfinite (height))
            return APIERR_BADPARS;
        if (i > 0 && !(height > levels.back ().height))
            return APIERR_BADPARS;
        // A level as steep as the one below it goes on that plane.
        if (i > 0 && given[i].angle == levels.back ().angle)
            continue;
        levels.push_back ({height, given[i].angle, baseLevel + height, 0.0, 0.0, true});
        if (given[i].angle == 0.0)
            break;      // a flat level covers all that is left
    }
    for (size_t i = 0; i + 1 < levels.size (); ++i) {
        levels[i].zEnd = levels[i + 1].zStart;
        levels[i].topTime = (levels[i].zEnd - levels[i].zStart) / std::tan (levels[i].angle);
        levels[i].last = false;
    }
    return NoError;
}

void AddFlatFaces (const std::vector<PlanRegion>& regions, const Level& level, bool first, double thickness,
                   double lowerDrop, std::vector<TopFace>& faces)
{
    for (const PlanRegion& region : regions) {
        TopFace face;
        std::vector<const Contour2*> contours {&region.outer};
        for (const Contour2& hole : region.holes)
            contours.push_back (&hole);
        for (const Contour2* contour : contours) {
            Contour3 points;
            for (const API_Coord& c : *contour)
                points.push_back ({c.x, c.y, level.zStart});
            face.contours.push_back (std::move (points));
            face.roles.emplace_back (contour->size (), first ? EdgeRole::Eave : EdgeRole::LevelStep);
        }
        face.drop = thickness;
        face.lowerDrop = lowerDrop;
        faces.push_back (std::move (face));
    }
}

} // namespace

GSErrCode BuildPolyRoofFaces (const std::vector<Contour2>& pivot, const std::vector<Contour2>& contour,
                              double overhang, const std::vector<PolyLevel>& givenLevels, double baseLevel,
                              double thickness, std::vector<TopFace>& faces, std::vector<std::string>* notes)
{
    faces.clear ();
    std::vector<Level> levels;
    if (const GSErrCode err = CheckLevels (givenLevels, baseLevel, levels); err != NoError)
        return err;
    // The pivot polygon without sub-millimetre edges, as the skeleton's nodes are.
    const std::vector<PlanRegion> pivotRegions = RegionsFromMemoContours (pivot, kMergeNodes);
    if (pivotRegions.empty ()) {
        if (notes != nullptr)
            notes->push_back ("the pivot polygon has no area");
        return APIERR_BADPOLY;
    }
    std::vector<PlanRegion> contourRegions = RegionsFromMemoContours (contour);
    if (contourRegions.empty () && overhang > kSamePoint)
        contourRegions.push_back (GrowRegion (pivotRegions.front (), overhang));

    if (levels.front ().angle == 0.0) {
        AddFlatFaces (contourRegions.empty () ? pivotRegions : contourRegions, levels.front (), true, thickness, 0.0, faces);
        return NoError;
    }

    std::vector<PlanRegion> regions = pivotRegions;
    std::vector<PivotFace> pivotFaces;
    double lowerDrop = 0.0;
    for (size_t li = 0; li < levels.size () && !regions.empty (); ++li) {
        const Level& level = levels[li];
        const double drop = thickness / std::cos (level.angle);
        if (level.angle == 0.0) {
            AddFlatFaces (regions, level, false, thickness, lowerDrop, faces);
            break;
        }
        std::vector<std::pair<API_Coord3D, API_Coord3D>> topSegments;
        for (const PlanRegion& region : regions) {
            Skeleton skeleton;
            std::string reason;
            if (!BuildSkeleton (region, skeleton, &reason)) {
                if (notes != nullptr)
                    notes->push_back ("no straight skeleton for the outline of level " + std::to_string (li + 1) + ": " + reason);
                return APIERR_BADPOLY;
            }
            std::vector<const Contour2*> edgeContours {&region.outer};
            for (const Contour2& hole : region.holes)
                edgeContours.push_back (&hole);
            std::map<std::pair<size_t, size_t>, API_Coord3D> crossings;
            TopPoints topPoints;
            for (size_t n = 0; n < skeleton.nodes.size () && !level.last; ++n) {
                const SkeletonNode& node = skeleton.nodes[n];
                if (std::fabs (node.time - level.topTime) <= kSameTime)
                    topPoints.Near ({node.point.x, node.point.y, level.zEnd});
            }
            for (const SkeletonFace& sf : skeleton.faces) {
                const std::vector<FacePoint> points = ClipFace (skeleton, sf, level, crossings, topPoints);
                if (points.size () < 3)
                    continue;
                TopFace face;
                Contour3 contour3;
                for (const FacePoint& fp : points)
                    contour3.push_back (fp.p);
                for (size_t k = 0; k < points.size (); ++k) {
                    const FacePoint& a = points[k];
                    const FacePoint& b = points[(k + 1) % points.size ()];
                    if (a.top && b.top)
                        topSegments.push_back ({b.p, a.p});
                }
                face.roles.emplace_back (points.size (), EdgeRole::Inner);
                if (sf.withEdge)
                    face.roles.front ().front () = li == 0 ? EdgeRole::Eave : EdgeRole::LevelStep;
                face.contours.push_back (std::move (contour3));
                const Contour2& edgeContour = *edgeContours[sf.contour];
                const API_Coord a = edgeContour[sf.edge];
                const API_Coord b = edgeContour[(sf.edge + 1) % edgeContour.size ()];
                face.normal = RisingNormal (InwardNormal (a, b), level.angle);
                face.drop = drop;
                face.lowerDrop = lowerDrop;
                if (li == 0 && sf.withEdge)
                    pivotFaces.push_back ({faces.size (), sf.contour, sf.edge});
                faces.push_back (std::move (face));
            }
        }
        lowerDrop = drop;
        if (level.last)
            break;
        std::vector<Contour2> loops;
        if (!ChainLoops (topSegments, loops)) {
            if (notes != nullptr)
                notes->push_back ("the outline of level " + std::to_string (li + 2) + " does not close");
            return APIERR_GENERAL;
        }
        regions = RegionsFromLoops (loops);
    }

    // Overhang: the first level's planes run on to the contour polygon, contour by contour
    // (outer with outer, each pivot hole with the contour hole inside it).
    if (contourRegions.empty ())
        return NoError;
    const PlanRegion& pr = pivotRegions.front ();
    const PlanRegion& cr = contourRegions.front ();
    const double tanA = std::tan (levels.front ().angle);
    std::vector<const Contour2*> pivotLoops {&pr.outer};
    for (const Contour2& hole : pr.holes)
        pivotLoops.push_back (&hole);
    for (size_t k = 0; k < pivotLoops.size (); ++k) {
        const Contour2* match = k == 0 ? &cr.outer : nullptr;
        for (size_t h = 0; k > 0 && h < cr.holes.size () && match == nullptr; ++h) {
            if (PointInContour (cr.holes[h].front (), *pivotLoops[k]) >= 0)
                match = &cr.holes[h];
        }
        std::vector<Hit> hits;
        if (match == nullptr || !OverhangHits (*pivotLoops[k], *match, k > 0, baseLevel, tanA, hits)) {
            if (notes != nullptr)
                notes->push_back ("the contour polygon does not fit around pivot contour " + std::to_string (k + 1) +
                                  "; its planes end at the pivot polygon");
            continue;
        }
        const Contour2& loop = *pivotLoops[k];
        for (const PivotFace& pf : pivotFaces) {
            if (pf.contour != k)
                continue;
            const size_t next = (pf.edge + 1) % loop.size ();
            ExtendToContour (faces[pf.face], *match, hits[pf.edge], hits[next], loop[pf.edge], loop[next], baseLevel, tanA);
        }
    }
    return NoError;
}

} // namespace host::model3d
