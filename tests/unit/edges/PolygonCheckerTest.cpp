// The polygon checker: set checks, null edges, node insertion, contour order.
#include <gtest/gtest.h>

#include <string>

#include "EdgeFixtures.hpp"
#include "Messages.hpp"
#include "PolySet.hpp"
#include "ResourceIds.hpp"

namespace {

using edgetest::Closed;
using edgetest::PolySet;

// Runs the polygon checker on small hand-made sets, either as a whole through CheckPolys or one
// step at a time. A test builds a PolySet, gives it to a Tiling, and then compares the records
// left in the set with the expected ones, along with the error text, the host's alerts and the
// hotspots drawn. The set and the checker share their memory, so positions are read back from the
// set. ErrText turns a null error text into an empty string, so that it can be compared and
// searched.
std::string ErrText (const Tiling& tiling)
{
    return tiling.GetErrText () != nullptr ? tiling.GetErrText () : "";
}

void ExpectPositions (const std::vector<RV_Vector3D>& actual, const std::vector<RV_Vector3D>& expected)
{
    // A fatal assertion leaves only this helper, not the calling test. It is needed because the
    // loop indexes both lists by the expected size.
    ASSERT_EQ (actual.size (), expected.size ());
    for (size_t k = 0; k < expected.size (); ++k)
        EXPECT_TRUE (EqPoint (actual[k], expected[k], 1e-9)) << "record " << k << ": (" << actual[k].x << ", "
                                                              << actual[k].y << ", " << actual[k].z << ")";
}

// A flat square with corners (x0, y0) and (x1, y1), counter-clockwise.
edgetest::Contour3 Square (double x0, double y0, double x1, double y1, double z = 0.0)
{
    return {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
}

class PolygonChecker : public edgetest::EdgeTest {};

TEST_F (PolygonChecker, AnAnnouncedCheckerSaysSoAndHeadsItsErrorText)
{
    {
        // The inner block ends the checker's life before the reports are read; otherwise the
        // destructor's entry would not be there yet.
        Tiling tiling;
        EXPECT_EQ (ErrText (tiling), "-- Tiling errors in order of appearance: --\n");
    }
    const auto& entries = host::Reports ().Entries ();
    ASSERT_EQ (entries.size (), 2u);
    EXPECT_EQ (entries[0].text, "Tiling constructed");
    EXPECT_EQ (entries[1].text, "Tilemaneger destroyed");
    EXPECT_FALSE (entries[0].alert);
}

TEST_F (PolygonChecker, SetChecksRejectEmptyAndDuplicatedSets)
{
    // No set is handed over here, so the check has to fail on a count of zero.
    Tiling empty (Tiling::Silent {});
    EXPECT_FALSE (empty.CheckPolys ());
    EXPECT_EQ (ErrText (empty), "Invalid or not enough input polygons!\n");
    EXPECT_EQ (empty.nErrors, 1u);

    PolySet twice ({{Square (0, 0, 4, 4)}, {Square (0, 0, 4, 4)}});
    Tiling tiling (Tiling::Silent {});
    twice.GiveTo (tiling);
    EXPECT_FALSE (tiling.CheckPolys ());
    EXPECT_EQ (ErrText (tiling), "Duplicated polygons found!\n");
    const auto alerts = edgetest::HostRecorder::Alerts ();
    ASSERT_EQ (alerts.size (), 1u);
    // Equality alone would also hold if the resource and the alert both came back empty, so the
    // next line looks for a word of the message.
    EXPECT_EQ (alerts[0], strres (ErrorsStrListId, 14));
    EXPECT_NE (alerts[0].find ("duplicate"), std::string::npos) << alerts[0];
}

TEST_F (PolygonChecker, TheSamePolygonFromAnotherStartOrTheOtherWayIsNoDuplicate)
{
    const edgetest::Contour3 square = Square (0, 0, 4, 4);
    // The rotated square starts at (4,4) and keeps its direction; the reversed one starts at (0,4)
    // and runs clockwise. A true result means that no duplicate was found.
    const edgetest::Contour3 rotated = {square[2], square[3], square[0], square[1]};
    const edgetest::Contour3 reversed = {square[3], square[2], square[1], square[0]};
    for (const auto& other : {rotated, reversed}) {
        PolySet set ({{square}, {other}});
        Tiling tiling (Tiling::Silent {});
        set.GiveTo (tiling);
        EXPECT_TRUE (tiling.CheckForDuplicates ());
    }
}

TEST_F (PolygonChecker, NullEdgesLoseTheirEndButNeverTheClosingRecord)
{
    struct Case {
        const char* what;
        edgetest::Contour3 contour;
        std::vector<RV_Vector3D> expected;
    };
    // An edge of 5 mm counts as null and loses its end vertex. With two in a row, 4.004 goes
    // first, and 4.008 is then measured from 4, 8 mm away, and goes too. In the last case the end
    // is the closing record, so the start vertex (0.005, 0, 0) goes instead and the contour stays
    // closed.
    const Case cases[] = {
        {"short edge inside the contour",
         {{0, 0, 0}, {0.005, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}},
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}}},
        {"two short edges in a row",
         {{0, 0, 0}, {4, 0, 0}, {4.004, 0, 0}, {4.008, 0, 0}, {4, 4, 0}, {0, 4, 0}},
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}}},
        {"last vertex next to the closing record",
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0.005, 0, 0}},
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.what);
        // The hole behind the outer contour shows that dropping a record moves the later contours
        // up whole.
        PolySet set ({{c.contour, Square (1, 1, 2, 2)}});
        Tiling tiling (Tiling::Silent {});
        set.GiveTo (tiling);
        EXPECT_TRUE (tiling.RemoveNullEdges ());
        std::vector<RV_Vector3D> outer = set.Positions (0);
        // Positions returns the records of both contours; this cuts off the hole's, which follow
        // the outer ones.
        outer.resize (c.expected.size ());
        ExpectPositions (outer, c.expected);
        EXPECT_TRUE (set.Vert (0, c.expected.size () - 1).contourEnd);
        // Five outer records remain in each case, so the polygon ends with 5 + 5 = 10.
        EXPECT_EQ (set.Poly (0).nVerts, c.expected.size () + 5);     // the hole keeps its five records
        EXPECT_TRUE (set.Vert (0, set.Poly (0).nVerts - 1).contourEnd);
    }
}

TEST_F (PolygonChecker, ResizingTheVertexListShowsInTheReportWindow)
{
    PolySet set ({{{{0, 0, 0}, {0.005, 0, 0}, {4, 0, 0}, {4, 4, 0}}}});
    Tiling tiling (Tiling::Silent {});
    set.GiveTo (tiling);
    tiling.RemoveNullEdges ();
    // Four vertices and the closing record make five; only the 5 mm edge is null, so one record
    // goes and one entry is written.
    ASSERT_EQ (host::Reports ().Entries ().size (), 1u);
    EXPECT_EQ (host::Reports ().Entries ()[0].text, "Shrinking polygon:0 by one record");
}

TEST_F (PolygonChecker, APolygonWithoutClosingRecordFailsWithinItsRecords)
{
    // Passing false leaves out the closing records, so no record has contourEnd set and a search
    // for the contour's end has nothing but nVerts to stop it.
    PolySet set ({{Square (0, 0, 4, 4, 1.0)}, {Square (4, 0, 8, 4, 1.0)}}, false);
    Tiling tiling (Tiling::Silent {});
    set.GiveTo (tiling);
    EXPECT_FALSE (tiling.CheckPolys ());
    EXPECT_NE (ErrText (tiling).find ("Polygon no.0 subpolynum is incorrect!\n"), std::string::npos);
    // The message for polygon 1 shows that the check goes on after polygon 0 has failed.
    EXPECT_NE (ErrText (tiling).find ("Polygon no.1 subpolynum is incorrect!\n"), std::string::npos);
}

TEST_F (PolygonChecker, PlanarityIsReportedAndTheCheckGoesOn)
{
    // The corner (4,4,1) lies 1 above the plane z = 0 through the other three. This adds an error
    // but does not make CheckPolys return false.
    PolySet set ({{{{0, 0, 0}, {4, 0, 0}, {4, 4, 1}, {0, 4, 0}}}, {Square (10, 0, 14, 4)}});
    Tiling tiling (Tiling::Silent {});
    set.GiveTo (tiling);
    EXPECT_TRUE (tiling.CheckPolys ());
    EXPECT_EQ (ErrText (tiling), "Polygon no.0 is not planar!\n");
    EXPECT_EQ (tiling.nErrors, 1u);
}

TEST_F (PolygonChecker, PlaneAndSlopeOfAPitchedPolygon)
{
    PolySet set ({{{{0, 0, 3}, {10, 0, 3}, {10, 4, 7}, {0, 4, 7}}}});
    Tiling tiling (Tiling::Silent {});
    set.GiveTo (tiling);
    ASSERT_TRUE (tiling.CheckPolys ());
    const TilePoly_T& poly = set.Poly (0);
    // The polygon rises 4 over a run of 4, which is 45 degrees, so its upward normal is (0, -h, h)
    // with h = sqrt (0.5). The area is measured in the slope, 10 * 4 * sqrt (2) or about 56.57,
    // not the 40 of the plan.
    const double h = std::sqrt (0.5);
    EXPECT_TRUE (EqPoint (poly.plane.up, RV_Vector3D (0, -h, h), 1e-9));
    EXPECT_NEAR (poly.slope, RoofTol::Pi / 4.0, 1e-9);
    EXPECT_NEAR (poly.area, 10.0 * 4.0 * std::sqrt (2.0), 1e-9);
    EXPECT_EQ (poly.nSubPolys, 1u);
    EXPECT_EQ (poly.orderChecked, 1);
}

TEST_F (PolygonChecker, ContoursAreOrientedOuterCounterClockwiseHolesClockwise)
{
    struct Case {
        const char* what;
        std::vector<edgetest::Contour3> contours;
        std::vector<RV_Vector3D> expected;
        double area;
    };
    // Turning a contour round keeps its first vertex and reverses the rest, so the closing record
    // still matches the start. The hole's area is subtracted: 16 - 1 = 15.
    const Case cases[] = {
        {"clockwise triangle", {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}},
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}}, 0.5},
        {"clockwise square", {{{0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}}},
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}}, 16.0},
        {"counter-clockwise hole", {Square (0, 0, 4, 4), Square (1, 1, 2, 2)},
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0},
          {1, 1, 0}, {1, 2, 0}, {2, 2, 0}, {2, 1, 0}, {1, 1, 0}}, 15.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.what);
        PolySet set ({c.contours});
        Tiling tiling (Tiling::Silent {});
        set.GiveTo (tiling);
        ASSERT_TRUE (tiling.CheckPolys ());
        ExpectPositions (set.Positions (0), c.expected);
        EXPECT_NEAR (set.Poly (0).area, c.area, 1e-9);
        // The last record belongs to the last contour, so it is marked as a hole only in the case
        // with two contours.
        EXPECT_EQ (set.Vert (0, set.Poly (0).nVerts - 1).isHole, c.contours.size () > 1);
    }
}

TEST_F (PolygonChecker, AContourWithoutAreaHasNoOrder)
{
    // Three points on one line enclose no area, so there is no sign to tell the direction from.
    PolySet set ({{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}}});
    Tiling tiling (Tiling::Silent {});
    set.GiveTo (tiling);
    EXPECT_FALSE (tiling.CheckPolys ());
    EXPECT_EQ (ErrText (tiling), "Polygon no.0 vertexorder is invalid!\n");
    // The counter reaches 2 while the text holds a single line, so the number of errors cannot be
    // read off the lines.
    EXPECT_EQ (tiling.nErrors, 2u);
}

// Two squares that touch at a corner, run as one contour: it passes through that corner
// twice. The loops it makes are reported, the largest first, and a contour that passes
// through no node twice is not.
TEST_F (PolygonChecker, AContourThroughOneNodeTwiceIsPinchedIntoItsLoops)
{
    // The contour visits (2,2) as vertex 2 and again as vertex 6. The vertices from 2 to 5 form
    // the 3 by 3 loop of area 9, and the others form the 2 by 2 loop of area 4.
    PolySet set ({{{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {5, 2, 0}, {5, 5, 0}, {2, 5, 0}, {2, 2, 0}, {0, 2, 0}}},
                  {Square (10, 0, 12, 2)}});
    Tiling tiling (Tiling::Silent {});
    set.GiveTo (tiling);
    tiling.CheckPolys ();
    ASSERT_EQ (tiling.Pinched ().size (), 1u);
    const PinchedPolygon& pinched = tiling.Pinched ().front ();
    EXPECT_EQ (pinched.poly, 0u);
    ASSERT_EQ (pinched.loops.size (), 2u);
    // Loops carry no closing record, so four positions are expected, not five.
    ExpectPositions (pinched.loops[0], {{2, 2, 0}, {5, 2, 0}, {5, 5, 0}, {2, 5, 0}});
    ExpectPositions (pinched.loops[1], {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}});
}

TEST_F (PolygonChecker, NodesGoIntoTheEdgeThatContainsAnotherPlanesEdge)
{
    struct Case {
        const char* what;
        edgetest::Contour3 other;
        std::vector<RV_Vector3D> expected;
    };
    const Case cases[] = {
        {"both ends inside", {{1, -1, 0}, {2, -1, 0}, {2, 0, 0}, {1, 0, 0}},
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}}},
        {"one end shared", {{0, -1, 0}, {2, -1, 0}, {2, 0, 0}, {0, 0, 0}},
         {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}}},
        {"whole edge shared", {{0, -1, 0}, {4, -1, 0}, {4, 0, 0}, {0, 0, 0}},
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.what);
        // The recorder outlives the single case, so marks from the case before would spoil the
        // count below.
        recorder.hotspots.clear ();
        PolySet set ({{Square (0, 0, 4, 4)}, {c.other}});
        Tiling tiling (Tiling::Silent {});
        set.GiveTo (tiling);
        tiling.GetNTotalVerts ();
        EXPECT_TRUE (tiling.InsertNodes ());
        ExpectPositions (set.Positions (0), c.expected);
        // The untouched square has 5 records, so the surplus is the number of inserted nodes, each
        // with one marker: 7 - 5 = 2, 6 - 5 = 1 and 5 - 5 = 0.
        EXPECT_EQ (recorder.WithPen (InsertedNodeMarkerPen).size (), c.expected.size () - 5);
    }
}

// Two planes inserting into one edge: every point in its place along the edge.
TEST_F (PolygonChecker, TwoSourcesInsertIntoOneEdgeInOrderAlongIt)
{
    // The polygon touching at 6 to 8 is listed before the one at 2 to 4, so nodes added in list
    // order would end up as 6, 8, 2, 4.
    PolySet set ({{Square (0, 0, 10, 10)},
                  {{{6, -1, 0}, {8, -1, 0}, {8, 0, 0}, {6, 0, 0}}},
                  {{{2, -1, 0}, {4, -1, 0}, {4, 0, 0}, {2, 0, 0}}}});
    Tiling tiling (Tiling::Silent {});
    set.GiveTo (tiling);
    ASSERT_TRUE (tiling.CheckPolys ());
    ExpectPositions (set.Positions (0), {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {8, 0, 0}, {10, 0, 0},
                                         {10, 10, 0}, {0, 10, 0}, {0, 0, 0}});
    const auto marks = recorder.WithPen (InsertedNodeMarkerPen);
    ASSERT_EQ (marks.size (), 4u);
}

TEST_F (PolygonChecker, NothingToInsertIsNoFailureEvenBesideACrossing)
{
    // The last edge compared with P0's edge (4,0)-(4,4) crosses it at (4,2).
    PolySet set ({{Square (0, 0, 4, 4)}, {{{6, 2, 0}, {6, 6, 0}, {2, 6, 0}, {2, 2, 0}}}});
    Tiling tiling (Tiling::Silent {});
    set.GiveTo (tiling);
    tiling.GetNTotalVerts ();
    EdgeRel_T rel {};
    // Starting from 2 shows that the call itself sets the count to 0.
    rel.insPointn = 2;
    EXPECT_TRUE (tiling.GetInsertPoints (0, 1, &rel));
    EXPECT_EQ (rel.insPointn, 0);
    // The other square's closing edge, from (2,2) to (6,2), meets x = 4 at y = 2. The crossing is
    // marked, but it yields no insert point.
    const auto crossings = recorder.WithPen (CrossingMarkerPen);
    ASSERT_EQ (crossings.size (), 1u);
    EXPECT_NEAR (crossings[0].x, 4.0, 1e-9);
    EXPECT_NEAR (crossings[0].y, 2.0, 1e-9);

    Tiling single (Tiling::Silent {});
    PolySet alone ({{Square (0, 0, 4, 4)}});
    alone.GiveTo (single);
    EXPECT_TRUE (single.InsertNodes ());
    EXPECT_EQ (alone.Poly (0).nVerts, 5u);
}

TEST_F (PolygonChecker, ASourceEdgeFromTheOriginRaisesDebugAlerts)
{
    struct Case {
        const char* what;
        edgetest::Contour3 target;
        std::vector<std::string> alerts;
        size_t marks;
    };
    // The source edge runs from (0,0) to (2,0). A target edge from -4 to 2 already ends at (2,0)
    // and takes one point; one from -4 to 4 contains both ends and takes two.
    const Case cases[] = {
        {"one insert point", {{-4, 0, 0}, {2, 0, 0}, {2, 4, 0}, {-4, 4, 0}},
         {"AOrigo in srcPoly:1, srcVert:0, actPoly:0, actVert:0, insPointn:1"}, 1},
        {"two insert points", {{-4, 0, 0}, {4, 0, 0}, {4, 4, 0}, {-4, 4, 0}},
         {"AOrigo in srcPoly:1, srcVert:0, actPoly:0, actVert:0, insPointn:2",
          "BOrigo in srcPoly:1, srcVert:0, actPoly:0, actVert:0, insPointn:2"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE (c.what);
        recorder.hotspots.clear ();
        host::Reports ().Clear ();
        PolySet set ({{c.target}, {{{0, 0, 0}, {2, 0, 0}, {2, -1, 0}, {0, -1, 0}}}});
        Tiling tiling (Tiling::Silent {});
        set.GiveTo (tiling);
        EdgeRel_T rel {};
        EXPECT_TRUE (tiling.GetInsertPoints (1, 0, &rel));
        EXPECT_EQ (edgetest::HostRecorder::Alerts (), c.alerts);
        EXPECT_EQ (recorder.WithPen (InsertedNodeMarkerPen).size (), c.marks);
    }
}

} // namespace
