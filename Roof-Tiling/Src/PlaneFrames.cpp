#include "PlaneFrames.hpp"

#include <algorithm>
#include <cmath>

#include "PlanBoxes.hpp"
#include "RoofPlanes.hpp"

namespace {

// Room left between groups placed side by side in one space: far beyond any comparison's reach.
constexpr double GroupGap = 100.0;

// The plan box of the plane, grown by the reach of the comparisons of its longest edge.
PlanBox ReachOf (const myRoof_T& plane)
{
    PlanBox box;
    for (const API_Coord3D& v : plane.vertices)
        box.Add (v.x, v.y);
    if (!box.IsEmpty ())
        box.Grow (EdgeReach (std::hypot (box.xMax - box.xMin, box.yMax - box.yMin)));
    return box;
}

// Per plane, its group: the planes it may meet, directly or through others, share one number.
std::vector<size_t> GroupsOfPlanes ()
{
    const size_t n = roofs.GetSize ();
    std::vector<PlanBox> boxes (n);
    for (size_t p = 0; p < n; ++p)
        boxes[p] = ReachOf (roofs[static_cast<GS::UIndex> (p)]);
    pointclusters::DisjointSets sets (n);
    const PlanBoxIndex index (boxes);
    std::vector<size_t> near;
    for (size_t p = 0; p < n; ++p) {
        if (boxes[p].IsEmpty ())
            continue;
        index.Meeting (boxes[p], &near);
        for (size_t q : near) {
            if (q != p && boxes[q].Meets (boxes[p]))
                sets.Join (p, q);
        }
    }
    std::vector<size_t> group (n);
    for (size_t p = 0; p < n; ++p)
        group[p] = sets.Root (p);
    return group;
}

// The frame angle of the group's roof with the most selected planes, the first on a tie.
// A roof's planes are read one after the other: a roof is a run of them.
double FrameAngleOf (const std::vector<size_t>& members)
{
    const myRoof_T* most = nullptr;
    const myRoof_T* run = nullptr;
    size_t mostPlanes = 0, runPlanes = 0;
    for (size_t p : members) {
        const myRoof_T& plane = roofs[static_cast<GS::UIndex> (p)];
        if (plane.selected != 1)
            continue;
        if (run == nullptr || run->roofGuid != plane.roofGuid) {
            run = &plane;
            runPlanes = 0;
        }
        if (++runPlanes > mostPlanes) {
            mostPlanes = runPlanes;
            most = run;
        }
    }
    return most != nullptr ? most->frameAngle : 0.0;
}

} // namespace

PlanesInFrames::PlanesInFrames ()
{
    const size_t n = roofs.GetSize ();
    if (std::none_of (roofs.begin (), roofs.end (), [] (const myRoof_T& plane) { return plane.frameAngle != 0.0; }))
        return;     // every roof read in the plan's own frame: nothing to turn
    const std::vector<size_t> group = GroupsOfPlanes ();
    std::vector<std::vector<size_t>> members;
    std::vector<size_t> slot (n, n);
    frameOf.assign (n, 0);
    for (size_t p = 0; p < n; ++p) {
        if (roofs[static_cast<GS::UIndex> (p)].vertices.GetSize () == 0)
            continue;
        if (slot[group[p]] == n) {
            slot[group[p]] = members.size ();
            members.emplace_back ();
        }
        frameOf[p] = slot[group[p]];
        members[frameOf[p]].push_back (p);
    }
    std::vector<double> angles;
    for (const std::vector<size_t>& m : members)
        angles.push_back (FrameAngleOf (m));
    if (std::all_of (angles.begin (), angles.end (), [] (double a) { return a == 0.0; }))
        return;     // every group in the plan's own frame: nothing to turn

    const auto pivotOf = [] (const std::vector<size_t>& m) {
        const API_Coord3D& v = roofs[static_cast<GS::UIndex> (m.front ())].vertices[0];
        return API_Coord {v.x, v.y};
    };
    if (members.size () == 1) {
        frames.push_back (PlanFrame::Turned (angles[0], pivotOf (members[0])));
    } else {
        // Side by side along x, each group's frame box starting where the last one's ends.
        double cursor = 0.0;
        for (size_t g = 0; g < members.size (); ++g) {
            const PlanFrame trial = PlanFrame::Placed (angles[g], pivotOf (members[g]), {0.0, 0.0});
            PlanBox box;
            for (size_t p : members[g]) {
                for (const API_Coord3D& v : roofs[static_cast<GS::UIndex> (p)].vertices) {
                    const API_Coord image = trial.Image (v);
                    box.Add (image.x, image.y);
                }
            }
            frames.push_back (PlanFrame::Placed (angles[g], pivotOf (members[g]), {cursor - box.xMin, -box.yMin}));
            cursor += box.xMax - box.xMin + GroupGap;
        }
    }
    for (size_t p = 0; p < n; ++p) {
        for (API_Coord3D& v : roofs[static_cast<GS::UIndex> (p)].vertices)
            v = frames[frameOf[p]].In (v);
    }
}

PlanesInFrames::~PlanesInFrames ()
{
    if (frames.empty ())
        return;
    for (size_t p = 0; p < roofs.GetSize () && p < frameOf.size (); ++p) {
        for (API_Coord3D& v : roofs[static_cast<GS::UIndex> (p)].vertices)
            v = frames[frameOf[p]].Out (v);
    }
}

void PlanesInFrames::Follow (size_t part, size_t whole)
{
    if (frames.empty () || whole >= frameOf.size ())
        return;
    if (part >= frameOf.size ())
        frameOf.resize (part + 1, frameOf[whole]);
    frameOf[part] = frameOf[whole];
}

API_Coord PlanesInFrames::Direction (size_t p, API_Coord d) const
{
    if (frames.empty () || p >= frameOf.size ())
        return d;
    return frames[frameOf[p]].Direction (d);
}
