// Ridge objects placed in the real host for the example house: one object per ridge,
// hip and gable ridge, where the edge starts, with its sizes, slope and end codes,
// linked to its roof and recorded by every plane holding the edge.
#include <cmath>
#include <cstring>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "ObjectPart.hpp"
#include "PlanBoxes.hpp"
#include "PlaneVertexIndex.hpp"
#include "RidgePlacement.hpp"
#include "SettingsRecords.hpp"
#include "dialogs/DialogDriver.hpp"
#include "placement/PlacementFixture.hpp"
#include "ridges/RidgeScenes.hpp"

namespace {

using namespace placetest;

constexpr double Eps = 1e-9;
constexpr int TilesLayer = 3;
// Object levels come out as the edge's height less this base: a ridge at 7 gets 7 - (-0.001) =
// 7.001.
constexpr double LevelBase = -0.001;   // story 0 less 0.001

// One ridge object as it should stand: the edge it belongs to, its plan position and direction,
// then its parameters. For a sloped edge `a` is the length in plan, `zzyzx` the rise and `alpha`
// the slope in radians.
struct Expected {
    unsigned long plane;
    unsigned long edge;
    double x, y, degrees, level, a, zzyzx, alpha;
    int stat1, stat2;
};

// Puts two real roofs into the host and lays the hand-made planes of the example house over them.
// The placement works on `planes`, whose edges record the objects, while links and objects land in
// the project.
class RidgePlacement : public RoofObjects {
protected:
    void SetUp () override
    {
        RoofObjects::SetUp ();
        // These two are globals that outlive the test, so they are saved here and put back in
        // TearDown.
        savedLayer = dlgres.layer;
        savedStory = initial_actStory;
        dlgres.layer = TilesLayer;
        initial_actStory = 0;
        LoadProject (Project (GableRoof ("Gable", 0, 0, 3) + "," + GableRoof ("Hip", 20, 0, 3)));
        planes = ridgetest::House ();
        // Planes 0 and 1 belong to the gable roof and 2 to 5 to the hip roof. The guids must be
        // those of roofs in the project, as the objects get linked to them.
        for (GS::USize i = 0; i < planes.GetSize (); ++i)
            planes[i].roofGuid = Guid (i < 2 ? "Gable" : "Hip");
    }
    void TearDown () override
    {
        dlgres.layer = savedLayer;
        initial_actStory = savedStory;
        RoofObjects::TearDown ();
    }

    // Finding the part once makes it available to the placement; a test that leaves this out gets
    // the missing-part alert instead. The assertion ends only this helper, not the calling test.
    static void LoadLibrary ()
    {
        API_LibPart part;
        ASSERT_TRUE (ObjectPart::Find (ridge_guid, part));
    }

    // Offers every edge of every plane, eaves included, and leaves it to RoofPlaceRidge to pick
    // those that get an object. A shared edge is therefore offered once by each plane holding it.
    void PlaceAll ()
    {
        ASSERT_EQ (InUndoStep ([this] () {
                       for (GS::USize p = 0; p < planes.GetSize (); ++p)
                           for (GS::USize e = 0; e + 1 < planes[p].vertices.GetSize (); ++e)
                               RoofPlaceRidge (planes, p, e, LevelBase);
                       return NoError;
                   }),
                   NoError);
    }

    // Counts all objects in the project. The fixture loads only roofs, so these are the ridge
    // objects.
    size_t ObjectCount () const
    {
        size_t n = 0;
        for (const host::ProjectElement& e : host::Project ().Elements ())
            n += e.type == API_ObjectID ? 1 : 0;
        return n;
    }

    GS::Array<myRoof_T> planes;
    int savedLayer = 0;
    short savedStory = 0;
};

TEST_F (RidgePlacement, EveryRidgeEdgeGetsOneObjectWithItsPlacementAndEndCodes)
{
    LoadLibrary ();
    PlaceAll ();
    // Each hip covers 3 by 3 in plan and rises 3: its plan length is about 4.243, its true length
    // the root of 27, about 5.196, and its slope asin (3 / 5.196), about 0.6155.
    const double hipLength = 3.0 * std::sqrt (2.0);
    const double hipSlope = std::asin (3.0 / std::sqrt (hipLength * hipLength + 9.0));
    const Expected expected[] = {
        {0, 2, 10, 4, 180, 7.001, 10, 0, 0, 1, 1},                    // gable ridge
        {3, 2, 27, 3, 180, 6.001, 4, 0, 0, 3, 3},                     // hip ridge
        {3, 1, 30, 0, 135, 3.001, hipLength, 3, hipSlope, 2, 0},      // hips
        {4, 1, 30, 6, 225, 3.001, hipLength, 3, hipSlope, 2, 0},
        {2, 2, 20, 6, -45, 3.001, hipLength, 3, hipSlope, 2, 0},
        {2, 1, 20, 0, 45, 3.001, hipLength, 3, hipSlope, 2, 0},
    };
    // Collects the guids, so that two expected edges sharing one object by mistake would show as
    // fewer than six.
    std::set<std::string> seen;
    for (const Expected& x : expected) {
        const API_Guid ridge = planes[x.plane].edgeObjects[x.edge];
        ASSERT_NE (ridge, APINULLGuid) << x.plane << "/" << x.edge;
        seen.insert (APIGuidToString (ridge).ToCStr ().Get ());
        API_Element element;
        ObjectPart::Memo memo;
        // ReadObject sets the parameter count that the reads below need.
        int count = 0;
        ASSERT_EQ (ObjectPart::ReadObject (ridge, ridge_guid_short, element, memo, count), NoError);
        EXPECT_NEAR (element.object.pos.x, x.x, Eps);
        EXPECT_NEAR (element.object.pos.y, x.y, Eps);
        // Compared as directions, because -45 and 315 degrees are the same placement but not the
        // same number.
        EXPECT_TRUE (SameDirection (element.object.angle, x.degrees * Pi / 180.0)) << element.object.angle;
        EXPECT_NEAR (element.object.level, x.level, Eps);
        EXPECT_EQ (element.header.layer.ToInt32_Deprecated (), TilesLayer);
        // Each start value differs from every expected one, so a variable left untouched fails the
        // check. Zero would not do for the last two, as level ridges expect 0 there.
        double a = 0, zzyzx = -1, alpha = -1;
        ObjectPart::ReadNumber (memo.memo, "A", count, a);
        ObjectPart::ReadNumber (memo.memo, "ZZYZX", count, zzyzx);
        ObjectPart::ReadNumber (memo.memo, "alpha", count, alpha);
        EXPECT_NEAR (a, x.a, Eps) << x.plane << "/" << x.edge;
        EXPECT_NEAR (zzyzx, x.zzyzx, Eps);
        EXPECT_NEAR (alpha, x.alpha, Eps);
        EXPECT_EQ (ObjectPart::ReadInteger (memo.memo, "stat1", count), x.stat1) << x.plane << "/" << x.edge;
        EXPECT_EQ (ObjectPart::ReadInteger (memo.memo, "stat2", count), x.stat2) << x.plane << "/" << x.edge;
        // Linked to its roof both ways as a ridge object, and by nothing else.
        const API_Guid roof = planes[x.plane].roofGuid;
        EXPECT_EQ (LinkKind (roof, ridge), 2u);
        EXPECT_EQ (LinkKind (ridge, roof), 2u);
    }
    // Six different objects, and six in the project: none is shared by mistake and none is placed
    // beyond the table.
    EXPECT_EQ (seen.size (), 6u);
    EXPECT_EQ (ObjectCount (), 6u);
    // Pins the slope formula to a fixed number, so that a slip in it cannot pass unseen.
    EXPECT_NEAR (0.6154797087, hipSlope, 1e-10);
}

TEST_F (RidgePlacement, ALeanToTopGetsAFreeFootAtItsFirstVertex)
{
    LoadLibrary ();
    // The house makes way for a single plane. It needs the guid of a roof that is in the project,
    // and the gable roof serves.
    planes.Clear ();
    planes.Push (ridgetest::Outline ({{0, 0, 3}, {12, 0, 3}, {12, 4, 6}, {0, 4, 6}}, {11, 21, 12, 21}));
    planes[0].roofGuid = Guid ("Gable");
    PlaceAll ();
    // Of the codes 11, 21, 12 and 21 only the 12 of edge 2 gets an object.
    ASSERT_EQ (ObjectCount (), 1u);
    const API_Guid ridge = planes[0].edgeObjects[2];
    ASSERT_NE (ridge, APINULLGuid);
    API_Element element;
    ObjectPart::Memo memo;
    int count = 0;
    ASSERT_EQ (ObjectPart::ReadObject (ridge, ridge_guid_short, element, memo, count), NoError);
    // Edge 2 runs from (12, 4, 6) to (0, 4, 6). Being level it starts at its first vertex, hence x
    // = 12, the direction Pi, and the free foot as "stat1".
    EXPECT_NEAR (element.object.pos.x, 12.0, Eps);
    EXPECT_NEAR (element.object.pos.y, 4.0, Eps);
    EXPECT_TRUE (SameDirection (element.object.angle, Pi)) << element.object.angle;
    EXPECT_NEAR (element.object.level, 6.001, Eps);
    double a = 0;
    ObjectPart::ReadNumber (memo.memo, "A", count, a);
    EXPECT_NEAR (a, 12.0, Eps);
    EXPECT_EQ (ObjectPart::ReadInteger (memo.memo, "stat1", count), 2);
    EXPECT_EQ (ObjectPart::ReadInteger (memo.memo, "stat2", count), 0);
    EXPECT_EQ (LinkKind (Guid ("Gable"), ridge), 2u);
}

TEST_F (RidgePlacement, EveryPlaneHoldingASharedEdgeRecordsItsObject)
{
    LoadLibrary ();
    PlaceAll ();
    // Gable ridge: both planes' edge 2; hip ridge: south and north edge 2.
    EXPECT_EQ (planes[1].edgeObjects[2], planes[0].edgeObjects[2]);
    // The planes walk a shared edge in opposite directions, so the match has to be found by its
    // ends, whichever way round they are.
    EXPECT_EQ (planes[5].edgeObjects[2], planes[3].edgeObjects[2]);
    // Each hip by its two planes.
    EXPECT_EQ (planes[3].edgeObjects[1], planes[4].edgeObjects[2]);
    EXPECT_EQ (planes[3].edgeObjects[3], planes[2].edgeObjects[1]);
    EXPECT_EQ (planes[5].edgeObjects[1], planes[2].edgeObjects[2]);
    EXPECT_EQ (planes[5].edgeObjects[3], planes[4].edgeObjects[1]);
    // Eaves, gable edges and the firewall edge hold none.
    for (unsigned long e : {0ul, 1ul, 3ul, 4ul})
        EXPECT_EQ (planes[0].edgeObjects[e], APINULLGuid) << e;
    // Edge 0 of each hip roof plane is its eave.
    for (GS::USize p = 2; p < planes.GetSize (); ++p)
        EXPECT_EQ (planes[p].edgeObjects[0], APINULLGuid) << p;
}

TEST_F (RidgePlacement, AnEdgeThatHoldsAnObjectIsLeftAlone)
{
    LoadLibrary ();
    PlaceAll ();
    const size_t placed = ObjectCount ();
    const API_Guid ridge = planes[0].edgeObjects[2];
    // Both holders ask again, each for its own edge 2. A second object here would lie exactly on
    // the first one.
    ASSERT_EQ (InUndoStep ([this] () {
                   RoofPlaceRidge (planes, 1, 2, LevelBase);
                   RoofPlaceRidge (planes, 0, 2, LevelBase);
                   return NoError;
               }),
               NoError);
    EXPECT_EQ (ObjectCount (), placed);
    EXPECT_EQ (planes[1].edgeObjects[2], ridge);
}

TEST_F (RidgePlacement, AMissingPartIsReportedAndNothingIsRecorded)
{
    // The object library is not loaded: the part cannot be found.
    PlaceAll ();
    // A failed placement must leave the edge records empty too; a guid recorded without its object
    // would make the edge look done.
    EXPECT_EQ (ObjectCount (), 0u);
    for (const myRoof_T& plane : planes)
        for (const API_Guid& g : plane.edgeObjects)
            EXPECT_EQ (g, APINULLGuid);
    // Checked first, because the next line reads the first alert.
    ASSERT_FALSE (host::Dialogs ().Alerts ().empty ());
    const std::string& text = host::Dialogs ().Alerts ()[0].large;
    EXPECT_NE (text.find ("The ridge object is missing"), std::string::npos) << text;
    EXPECT_TRUE (host::Project ().Links ().empty ());
}

// What a placement over a plane list left: per edge, the number of its object in the
// order first recorded (-1: none), and per object its place and end codes.
struct Placed {
    // An object's guid is new in each placement, so edges are recorded by number: two placements
    // can then be compared directly.
    std::vector<int> records;
    std::vector<std::string> objects;
};

// Places the same grid of hip roofs with and without the search limited to nearby planes, and
// turns each result into a form free of guids.
class RidgeGrid : public RidgePlacement {
protected:
    // `scope` opens a PlaneVertexScope round the whole placement and `pruning` sets the plan box
    // switch for it. The placement is undone before returning, so each call starts from a project
    // without objects.
    Placed PlaceGrid (bool scope, bool pruning)
    {
        planes = ridgetest::HipGrid (4, 3);
        // All planes take the one hip roof's guid: the links need a roof in the project, and this
        // comparison does not look at them.
        for (myRoof_T& plane : planes)
            plane.roofGuid = Guid ("Hip");
        SetPlanBoxPruning (pruning);
        EXPECT_EQ (InUndoStep ([&] () {
                       // Held by pointer so that it can be left out; when made, it lives to the
                       // end of the step and covers every placement.
                       std::unique_ptr<PlaneVertexScope> nearby (scope ? new PlaneVertexScope (planes) : nullptr);
                       for (GS::USize p = 0; p < planes.GetSize (); ++p)
                           for (GS::USize e = 0; e + 1 < planes[p].vertices.GetSize (); ++e)
                               RoofPlaceRidge (planes, p, e, LevelBase);
                       return NoError;
                   }),
                   NoError);
        // The switch would otherwise stay off for later tests.
        SetPlanBoxPruning (true);
        Placed placed;
        std::map<std::string, int> numbers;
        for (const myRoof_T& plane : planes) {
            for (const API_Guid& g : plane.edgeObjects) {
                if (g == APINULLGuid) {
                    placed.records.push_back (-1);
                    continue;
                }
                const std::string key = APIGuidToString (g).ToCStr ().Get ();
                // The size is taken before the insertion, so the first object gets 0, the next 1.
                // A guid met again keeps its number.
                const auto found = numbers.emplace (key, static_cast<int> (numbers.size ()));
                placed.records.push_back (found.first->second);
                // The second plane holding an edge adds a record but no second description.
                if (!found.second)
                    continue;
                API_Element element;
                ObjectPart::Memo memo;
                int count = 0;
                EXPECT_EQ (ObjectPart::ReadObject (g, ridge_guid_short, element, memo, count), NoError);
                char text[160];
                // Six decimals hide rounding noise, so equal placements give equal text.
                std::snprintf (text, sizeof text, "(%.6f, %.6f) %.6f  %d/%d", element.object.pos.x,
                               element.object.pos.y, element.object.angle,
                               ObjectPart::ReadInteger (memo.memo, "stat1", count),
                               ObjectPart::ReadInteger (memo.memo, "stat2", count));
                placed.objects.push_back (text);
            }
        }
        // Every object in the project must be recorded by some edge; one that no plane knows of
        // would make the counts differ.
        EXPECT_EQ (ObjectCount (), placed.objects.size ());
        // One undo must take back the whole grid, which works because it was placed in a single
        // step.
        EXPECT_TRUE (host::Project ().Undo ());
        return placed;
    }
};

TEST_F (RidgeGrid, NearbyPlanesOnlyGiveTheObjectsAndRecordsOfTheFullScan)
{
    LoadLibrary ();
    // The reference placement has no scope, so the pruning switch is not what is tested here; the
    // other two open one, with the switch off and on.
    const Placed full = PlaceGrid (false, true);
    const Placed unpruned = PlaceGrid (true, false);
    const Placed pruned = PlaceGrid (true, true);
    EXPECT_EQ (pruned.records, full.records);
    EXPECT_EQ (pruned.objects, full.objects);
    EXPECT_EQ (unpruned.records, full.records);
    EXPECT_EQ (unpruned.objects, full.objects);
    // 12 roofs of 5 ridge objects each, every one recorded by both planes holding it.
    ASSERT_EQ (full.objects.size (), 60u);
    // Counts how many edges record each object. One would mean that a neighbouring plane missed
    // it, three that a foreign edge took it.
    std::map<int, int> holders;
    for (int n : full.records)
        if (n >= 0)
            ++holders[n];
    for (const auto& [n, count] : holders)
        EXPECT_EQ (count, 2) << full.objects[static_cast<size_t> (n)];
}

} // namespace
