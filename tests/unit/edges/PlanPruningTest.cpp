// The analysis compares an edge only with what its plan box reaches: on rows of
// houses it must give the same planes, codes, joint groups and debug hotspots as
// comparing everything with everything.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "AnalysisDriver.hpp"
#include "EdgeFixtures.hpp"
#include "PlanBoxes.hpp"
#include "Sections.hpp"
#include "EdgeClassification.hpp"
#include "roofmodel/RoofProjects.hpp"

namespace {

using namespace roofmodel;

API_Guid OtherGuid (int n)
{
    char text[48];
    std::snprintf (text, sizeof text, "00000000-0000-0000-0000-00000000E%03d", n % 1000);
    return APIGuidFromString (text);
}

host::ProjectElement Wall (int n, const host::Polygon& outline)
{
    host::ProjectElement e;
    e.guid = OtherGuid (n);
    e.type = API_WallID;
    e.fileId = "W" + std::to_string (n);
    e.wall.buildingMaterial = 2;
    e.wall.outline = outline;
    e.wall.begin = outline.contours[0][0];
    e.wall.end = outline.contours[0][1];
    e.wall.height = 3.0;
    return e;
}

struct Row {
    host::ProjectState state = BaseState ();
    int roofs = 0;
    int others = 0;

    void Hip (double x0, double y0)
    {
        state.elements.push_back (PolyRoof (++roofs, Rectangle (x0, y0, x0 + 10, y0 + 8)));
        Walls (x0, y0);
    }
    // Two single-plane roofs meeting at the ridge.
    void Gable (double x0, double y0)
    {
        host::ProjectElement south = PlaneRoof (++roofs, Rectangle (x0, y0, x0 + 10, y0 + 4));
        south.roof.baseLine[0] = {x0, y0};
        south.roof.baseLine[1] = {x0 + 10, y0};
        host::ProjectElement north = PlaneRoof (++roofs, Rectangle (x0, y0 + 4, x0 + 10, y0 + 8));
        north.roof.baseLine[0] = {x0 + 10, y0 + 8};
        north.roof.baseLine[1] = {x0, y0 + 8};
        state.elements.push_back (south);
        state.elements.push_back (north);
        Walls (x0, y0);
    }
    void Walls (double x0, double y0)
    {
        const double t = 0.3;
        state.elements.push_back (Wall (++others, Rectangle (x0, y0, x0 + 10, y0 + t)));
        state.elements.push_back (Wall (++others, Rectangle (x0 + 10 - t, y0 + t, x0 + 10, y0 + 8 - t)));
        state.elements.push_back (Wall (++others, Rectangle (x0, y0 + 8 - t, x0 + 10, y0 + 8)));
        state.elements.push_back (Wall (++others, Rectangle (x0, y0 + t, x0 + t, y0 + 8 - t)));
    }
    void Fill (const host::Polygon& outline)
    {
        host::ProjectElement e;
        e.guid = OtherGuid (++others);
        e.type = API_HatchID;
        e.fileId = "F" + std::to_string (others);
        e.hatch.outline = outline;
        state.elements.push_back (e);
    }
};

// Two rows of houses 2 m apart, hips and gables taking turns; in the first row two
// hips touch (their end planes share an edge) and a long fill runs along the eaves.
host::ProjectState Houses ()
{
    Row row;
    for (int i = 0; i < 6; ++i)
        i % 2 == 0 ? row.Hip (12.0 * i, 0.0) : row.Gable (12.0 * i, 0.0);
    row.Hip (72.0, 0.0);
    row.Hip (82.0, 0.0);
    for (int i = 0; i < 5; ++i)
        i % 2 == 0 ? row.Gable (12.0 * i + 3.0, 10.0) : row.Hip (12.0 * i + 3.0, 10.0);
    host::Polygon fill;
    fill.contours.push_back ({{-1, 0}, {95, 0}, {95, -3}, {-1, -3}});
    row.Fill (fill);
    return row.state;
}

struct Outcome {
    bool        analysed = false;
    std::string planes;
    size_t      elements = 0;
};

Outcome Analyse (bool pruning)
{
    host::ProjectState state = Houses ();
    std::vector<API_Guid> selection;
    for (const host::ProjectElement& e : state.elements)
        selection.push_back (e.guid);
    UseProject (std::move (state));
    host::Project ().SetSelection (selection);
    SetPlanBoxPruning (pruning);
    Outcome outcome;
    ACAPI_CallUndoableCommand ("Analyse", [&] () -> GSErrCode {
        outcome.analysed = RunEdgeAnalysis ();
        return NoError;
    });
    SetPlanBoxPruning (true);
    outcome.planes = DescribeClassifiedPlanes ();
    outcome.elements = host::Project ().Elements ().size ();
    EdgeAnalysisCleanUp ();
    return outcome;
}

TEST (PlanPruning, RowsOfHousesGetTheCodesOfTheFullComparison)
{
    const Outcome full = Analyse (false);
    const Outcome pruned = Analyse (true);
    ASSERT_TRUE (full.analysed);
    ASSERT_TRUE (pruned.analysed);
    EXPECT_EQ (pruned.planes, full.planes);
    EXPECT_EQ (pruned.elements, full.elements);
    // The scene reaches what the index must not lose: eaves along the long fill
    // (every house of the first row), eaves of the second row left free.
    EXPECT_NE (full.planes.find ("(10.000, 0.000, 3.000)  131"), std::string::npos) << full.planes;
    EXPECT_NE (full.planes.find ("(13.000, 10.000, 3.000)  11"), std::string::npos) << full.planes;
}

TEST (PlanBoxIndex, AnswersTheBoxesMeetingAQueryInOrder)
{
    std::vector<PlanBox> boxes (4);
    boxes[0].Add (0, 0);
    boxes[0].Add (1, 1);
    boxes[1].Add (100, 100);
    boxes[2].Add (1, 0);        // touches box 0: a closed test
    boxes[2].Add (2, 0);
    boxes[3].Add (-1000, -5);   // wide: over many cells
    boxes[3].Add (1000, -4);
    PlanBoxIndex index (boxes);
    std::vector<size_t> ids;
    PlanBox query;
    query.Add (0.5, 0.0);
    query.Add (1.5, 0.5);
    index.Meeting (query, &ids);
    EXPECT_EQ (ids, (std::vector<size_t> {0, 2}));

    query = PlanBox ();
    query.Add (50, -4.5);
    index.Meeting (query, &ids);
    EXPECT_EQ (ids, (std::vector<size_t> {3}));

    PlanBox far;
    far.Add (100.5, 100.5);
    index.Meeting (far, &ids);
    EXPECT_TRUE (ids.empty ());
    index.Widen (1, far);
    index.Meeting (far, &ids);
    EXPECT_EQ (ids, (std::vector<size_t> {1}));

    PlanBox nan;
    nan.Add (std::nan (""), 0.0);
    index.Meeting (nan, &ids);
    EXPECT_EQ (ids.size (), 4u);    // left to the exact tests
}

TEST (PlanBoxIndex, ReachGrowsWithTheEdgeLength)
{
    EXPECT_GE (EdgeReach (0.0), 0.01);
    // A point 0.02 off the middle of a 20 m edge passes the on-edge angle test.
    EXPECT_GT (EdgeReach (20.0), 0.02 + 0.01);
    EXPECT_TRUE (std::isinf (EdgeReach (std::nan (""))));
}

} // namespace

namespace {

struct Classified {
    bool                            ok = false;
    std::vector<std::vector<short>> codes;
    std::vector<size_t>             vertices;
};

// Two planes whose edges run 0.021 apart along 30 m: the corners of the short edge lie
// within the angle test's reach of the long edge, but farther from it than a vertex's
// reach, so they are not on it, with or without the plan boxes.
class NearParallel : public edgetest::EdgeTest {
protected:
    Classified Classify (bool pruning);
};

Classified NearParallel::Classify (bool pruning)
{
    Clear ();
    const GS::UIndex a = edgetest::AddPlane ({{{0, 0, 3}, {30, 0, 3}, {30, 4, 5}, {0, 4, 5}}});
    const GS::UIndex b = edgetest::AddPlane ({{{16, -0.021, 3}, {14, -0.021, 3}, {14, -2, 2}, {16, -2, 2}}});
    SetPlanBoxPruning (pruning);
    Classified result;
    result.ok = RoofStatusAll ();
    WallStatusAll ();
    SetPlanBoxPruning (true);
    for (GS::UIndex p : {a, b}) {
        result.codes.push_back (edgetest::Codes (p));
        result.vertices.push_back (edgetest::Vertices (p).size ());
    }
    Clear ();
    return result;
}

TEST_F (NearParallel, EdgesFartherApartThanTheVertexToleranceDoNotMeetOnLongEdges)
{
    const Classified full = Classify (false);
    const Classified pruned = Classify (true);
    EXPECT_EQ (pruned.ok, full.ok);
    EXPECT_EQ (pruned.codes, full.codes);
    EXPECT_EQ (pruned.vertices, full.vertices);
    EXPECT_EQ (full.vertices[0], 5u);      // the short edge's corners stayed out of the long one
}

} // namespace
