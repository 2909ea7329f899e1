// End codes of ridge objects from the edges meeting each end, on hand-made planes: only
// the planes' vertices and edge codes count.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlanBoxes.hpp"
#include "PlaneVertexIndex.hpp"
#include "RidgePlacement.hpp"
#include "ridges/RidgeScenes.hpp"

namespace {

using namespace ridgetest;

constexpr double Pi = 3.14159265358979323846;

// Gives a point at a plan distance from the origin, with z as its absolute height. At (135, 3, 2)
// is about (-2.12, 2.12, 2).
API_Coord3D At (double degrees, double length, double z)
{
    return {length * std::cos (degrees * Pi / 180.0), length * std::sin (degrees * Pi / 180.0), z};
}

// A level ridge from E = (0, 0, 5) along +x, and at E two hips going down to the far
// ends at plan angles `a` and `b` (degrees), each held by `aPlanes` / two planes.
GS::Array<myRoof_T> HipEnd (double a, double b, int aPlanes = 2, double aFarZ = 2.0)
{
    const API_Coord3D e = {0, 0, 5};
    GS::Array<myRoof_T> planes;
    // The ridge is held by two planes that run along it in opposite directions. Plane 0 starts at
    // E, so for its edge 0 E is the lower end and (4, 0, 5) the higher.
    planes.Push (Plane ({e, {4, 0, 5}}, {31}));
    planes.Push (Plane ({{4, 0, 5}, e}, {31}));
    // The first plane runs away from E and any further ones towards it. With `aFarZ` above 5 the
    // hip climbs from E instead of going down.
    for (int i = 0; i < aPlanes; ++i)
        planes.Push (i == 0 ? Plane ({e, At (a, 3, aFarZ)}, {41}) : Plane ({At (a, 3, aFarZ), e}, {41}));
    planes.Push (Plane ({e, At (b, 3, 2)}, {41}));
    planes.Push (Plane ({At (b, 3, 2), e}, {41}));
    return planes;
}

// `plane` and `edge` are the indexes handed to RidgeEndCodes; `lower` and `higher` are the codes
// expected. On a level edge "lower" means the first vertex.
struct EndCase {
    const char* name;
    GS::Array<myRoof_T> planes;
    unsigned long plane;
    unsigned long edge;
    short lower;
    short higher;
};

std::vector<EndCase> Cases ()
{
    std::vector<EndCase> cases;
    // As the case names tell, 1 is a free end of a ridge, 2 a free foot, 3 a regular hip end and 0
    // a plain end.
    cases.push_back ({"gable ridge: free at both ends", House (), 0, 2, 1, 1});
    cases.push_back ({"gable ridge seen from the second plane", House (), 1, 2, 1, 1});
    cases.push_back ({"hip ridge: regular hip ends", House (), 3, 2, 3, 3});
    cases.push_back ({"hip ridge from the north plane", House (), 5, 2, 3, 3});
    cases.push_back ({"hip: free foot, plain top", House (), 2, 1, 2, 0});
    // This hip's first vertex is its top, yet the foot still gets the 2: height decides which end
    // is lower, not the vertex order.
    cases.push_back ({"hip running downwards in its plane", House (), 3, 3, 2, 0});
    cases.push_back ({"eave: no ridge object, plain", House (), 0, 0, 0, 0});
    cases.push_back ({"gable edge: plain", House (), 0, 1, 0, 0});

    // The foot of this hip is (20, 0, 3). Another hip or a ridge reaching that corner turns its 2
    // into 0, while an eave there changes nothing.
    GS::Array<myRoof_T> met = House ();
    met.Push (Plane ({{20, 0, 3}, {17, -3, 6}}, {41}));   // another roof's hip at the corner
    cases.push_back ({"hip corner met by another hip", met, 2, 1, 0, 0});
    GS::Array<myRoof_T> metByRidge = House ();
    metByRidge.Push (Plane ({{20, 0, 3}, {16, 0, 3}}, {31}));
    cases.push_back ({"hip corner met by a ridge", metByRidge, 2, 1, 0, 0});
    GS::Array<myRoof_T> metByEave = House ();
    metByEave.Push (Plane ({{20, 0, 3}, {16, 0, 3}}, {11}));
    cases.push_back ({"hip corner met by an eave only", metByEave, 2, 1, 2, 0});

    // The ridge leaves E at 0 degrees, so regular hips lie 45 degrees either side of 180, at 135
    // and 225. The next two cases put the limit between 9.9 and 10.1 degrees off.
    cases.push_back ({"square hips", HipEnd (135, 225), 0, 0, 3, 1});
    cases.push_back ({"one hip 9.9 degrees off", HipEnd (144.9, 225), 0, 0, 3, 1});
    cases.push_back ({"one hip 10.1 degrees off", HipEnd (145.1, 225), 0, 0, 0, 1});
    // These hips are still 90 degrees apart, but 34.9 and 55.1 degrees from the ridge's line. The
    // plain end shows that each is measured against the ridge, not only against the other.
    cases.push_back ({"both hips 10.1 degrees off the ridge, square", HipEnd (145.1, 235.1), 0, 0, 0, 1});
    // A regular end needs each hip held by exactly two planes: one is too few here and three are
    // too many in the next case.
    cases.push_back ({"a hip held by one plane only", HipEnd (135, 225, 1), 0, 0, 0, 1});
    cases.push_back ({"a hip held by three planes", HipEnd (135, 225, 3), 0, 0, 0, 1});
    cases.push_back ({"a hip rising above the end", HipEnd (135, 225, 2, 6.0), 0, 0, 0, 1});

    GS::Array<myRoof_T> leanTo;
    // The top is edge 2, from (6, 4, 6) to (0, 4, 6). It is level, so its lower end is (6, 4, 6),
    // and only a hip meeting it there takes the 2 away.
    leanTo.Push (Outline ({{0, 0, 3}, {6, 0, 3}, {6, 4, 6}, {0, 4, 6}}, {11, 21, 12, 21}));
    cases.push_back ({"lean-to top: free at its first vertex", leanTo, 0, 2, 2, 0});
    GS::Array<myRoof_T> leanToMet = leanTo;
    leanToMet.Push (Plane ({{6, 4, 6}, {9, 7, 3}}, {41}));
    cases.push_back ({"lean-to top met by a hip at its first vertex", leanToMet, 0, 2, 0, 0});
    GS::Array<myRoof_T> leanToOther = leanTo;
    leanToOther.Push (Plane ({{0, 4, 6}, {-3, 7, 3}}, {41}));
    cases.push_back ({"lean-to top met at its other end", leanToOther, 0, 2, 2, 0});
    return cases;
}

TEST (RidgeEndCodesTest, CodesOfBothEndsFollowTheEdgesMeetingThem)
{
    for (const EndCase& c : Cases ()) {
        const RidgeEnds ends = RidgeEndCodes (c.planes, c.plane, c.edge);
        EXPECT_EQ (ends.lower, c.lower) << c.name;
        EXPECT_EQ (ends.higher, c.higher) << c.name;
    }
}

TEST (RidgeEndCodesTest, LevelEdgeStartsAtItsFirstVertexAndSlopedAtItsFoot)
{
    const GS::Array<myRoof_T> planes = House ();
    API_Coord3D low, high;
    // Both ends of this ridge are equally high, so the vertex order decides and the edge runs from
    // x = 10 to x = 0.
    RidgeEndPoints (planes[0], 2, low, high);
    EXPECT_EQ (low.x, 10.0);
    EXPECT_EQ (high.x, 0.0);
    RidgeEndPoints (planes[2], 2, low, high);   // (23, 3, 6) -> (20, 6, 3)
    EXPECT_EQ (low.x, 20.0);
    EXPECT_EQ (low.y, 6.0);
    EXPECT_EQ (high.z, 6.0);
}

TEST (RidgeEndCodesTest, OutOfRangeIndexesGivePlainEnds)
{
    const GS::Array<myRoof_T> planes = House ();
    // Edge 4 is the closest miss: plane 0 has edges 0 to 3, and a fourth would need a vertex past
    // the last one.
    for (const auto& pe : {std::pair<unsigned long, unsigned long> {9, 0}, {0, 4}, {0, 99}}) {
        const RidgeEnds ends = RidgeEndCodes (planes, pe.first, pe.second);
        EXPECT_EQ (ends.lower, 0);
        EXPECT_EQ (ends.higher, 0);
    }
}

// One row per edge: plane, edge, lower code, higher code. The rows follow the plane order, so two
// results can be compared as a whole.
std::vector<std::vector<short>> AllEndCodes (const GS::Array<myRoof_T>& planes)
{
    std::vector<std::vector<short>> codes;
    // Edge e joins vertices e and e + 1. Written as e + 1 < size, the test also holds for a plane
    // without vertices, where size - 1 would wrap round.
    for (GS::USize p = 0; p < planes.GetSize (); ++p)
        for (GS::USize e = 0; e + 1 < planes[p].vertices.GetSize (); ++e) {
            const RidgeEnds ends = RidgeEndCodes (planes, p, e);
            codes.push_back ({static_cast<short> (p), static_cast<short> (e), ends.lower, ends.higher});
        }
    return codes;
}

TEST (RidgeEndCodesTest, NearbyPlanesOnlyGiveTheCodesOfTheFullScan)
{
    GS::Array<myRoof_T> planes = HipGrid (4, 3);
    // No scope is open yet, so this is the reference for the results taken inside one.
    const std::vector<std::vector<short>> full = AllEndCodes (planes);
    std::vector<std::vector<short>> pruned, unpruned, grown, grownFull;
    {
        // The scope ends with this block, so `grownFull` below is computed without it.
        const PlaneVertexScope scope (planes);
        pruned = AllEndCodes (planes);
        // The switch outlives this call, so it has to be turned on again before anything else
        // runs.
        SetPlanBoxPruning (false);
        unpruned = AllEndCodes (planes);
        SetPlanBoxPruning (true);
        // A plane added while the scope is open still counts: another hip at a corner.
        planes.Push (Plane ({{0, 0, 3}, {-3, -3, 6}}, {41}));
        grown = AllEndCodes (planes);
    }
    // The reference must be taken anew, since the added hip changes the codes at its corner.
    grownFull = AllEndCodes (planes);
    EXPECT_EQ (pruned, full);
    EXPECT_EQ (unpruned, full);
    EXPECT_EQ (grown, grownFull);
    // The grid reaches both kinds of hip foot: a free outer corner, and a corner where
    // the neighbour's hips meet; the added hip takes the first one's freedom.
    auto has = [] (const std::vector<std::vector<short>>& codes, std::vector<short> row) {
        return std::find (codes.begin (), codes.end (), row) != codes.end ();
    };
    EXPECT_TRUE (has (full, {0, 1, 2, 0}));
    EXPECT_TRUE (has (full, {4, 1, 0, 0}));
    EXPECT_TRUE (has (full, {1, 2, 3, 3}));
    // The same edge had the row {0, 1, 2, 0} before the hip at (0, 0, 3) was added; its foot went
    // from 2 to 0.
    EXPECT_TRUE (has (grown, {0, 1, 0, 0}));
}

} // namespace
