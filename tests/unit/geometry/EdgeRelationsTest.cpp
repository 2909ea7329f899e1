// Relations of two 3D roof edges: crossing, same edge, one along the other.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EdgeRelations.hpp"

namespace {

struct Mark { RV_Vector3D point; short pen; };
// Global because the marker is passed to RelateEdges as a plain function, which cannot carry a
// list of its own. It keeps growing until cleared, so each check of its size needs a clear before
// the comparison.
std::vector<Mark> marks;

// Takes the same arguments as td_DbgPutPoint and stands in for it, so crossings can be checked
// here without a host.
void RecordMark (RV_Vector3D point, short pen)
{
    marks.push_back ({point, pen});
}

// Compares each coordinate to within 1e-12, far below the 0.01 range of the geometry tolerances: a
// found point has to be the exact one, not merely one that would pass as the same corner.
void ExpectPoint (const RV_Vector3D& p, const RV_Vector3D& expected, const char* what)
{
    EXPECT_NEAR (p.x, expected.x, 1e-12) << what;
    EXPECT_NEAR (p.y, expected.y, 1e-12) << what;
    EXPECT_NEAR (p.z, expected.z, 1e-12) << what;
}

RV_Edge3D Edge (double x1, double y1, double z1, double x2, double y2, double z2)
{
    return RV_Edge3D (x1, y1, z1, x2, y2, z2);
}

// Every relation code that the comparison of two edges gives.
TEST (EdgeRelations, RelationCodes)
{
    struct Case {
        const char* what;
        RV_Edge3D a, b;
        unsigned int relation;
        // The number of points at which b would have to be split: 2 when a lies inside it, 1 when
        // a single end of a does, otherwise 0. Points beyond that number stay at the zeros that
        // rel starts with.
        short insPointn;
        RV_Vector3D ins1, ins2;
    };
    // One segment in both directions. Against b40 the edge from 1 to 2 reports 2 first and then 1,
    // so the two points come in the order in which b runs, not a.
    const RV_Edge3D b04 = Edge (0, 0, 0, 4, 0, 0);
    const RV_Edge3D b40 = Edge (4, 0, 0, 0, 0, 0);
    // The row with ends 0.009 off shifts both y and z, which puts each end 0.0127 away in space,
    // and it still counts as the same edge. The T-junction gives no relation: a's end touches the
    // middle of b, but that is neither a crossing away from the ends nor a parallel stretch.
    const Case cases[] = {
        {"corner: one shared end, not parallel", Edge (0, 0, 0, 0, 4, 0), b04, EdgeRel_None, 0, {}, {}},
        {"consecutive collinear edges",          Edge (-2, 0, 0, 0, 0, 0), b04, EdgeRel_None, 0, {}, {}},
        {"consecutive, the other way",           Edge (4, 0, 0, 6, 0, 0), b04, EdgeRel_None, 0, {}, {}},
        {"T-junction",                           Edge (2, -2, 0, 2, 0, 0), b04, EdgeRel_None, 0, {}, {}},
        {"parallel 0.05 apart",                  Edge (0, 0.05, 0, 4, 0.05, 0), b04, EdgeRel_None, 0, {}, {}},
        {"crossing in plan, 1 m apart in height", Edge (2, -2, 1, 2, 2, 1), b04, EdgeRel_None, 0, {}, {}},
        {"same edge, other way",                 b04, b40, EdgeRel_Reversed, 0, {}, {}},
        {"same edge, ends 0.009 off",            Edge (4, 0.009, 0.009, 0, 0.009, 0.009), b04, EdgeRel_Reversed, 0, {}, {}},
        {"same edge, same way",                  b04, b04, EdgeRel_Same, 0, {}, {}},
        {"inside, same way",                     Edge (1, 0, 0, 2, 0, 0), b04, EdgeRel_BothInside, 2, {1, 0, 0}, {2, 0, 0}},
        {"inside, other way",                    Edge (1, 0, 0, 2, 0, 0), b40, EdgeRel_BothInside, 2, {2, 0, 0}, {1, 0, 0}},
        {"inside a sloped edge",                 Edge (1, 1, 1, 3, 3, 3), Edge (0, 0, 0, 4, 4, 4), EdgeRel_BothInside, 2, {1, 1, 1}, {3, 3, 3}},
        {"start shared, end inside",             Edge (0, 0, 0, 2, 0, 0), b04, EdgeRel_OneInside, 1, {2, 0, 0}, {}},
        {"start inside, end shared",             Edge (2, 0, 0, 4, 0, 0), b04, EdgeRel_OneInside, 1, {2, 0, 0}, {}},
        {"start inside, end beyond",             Edge (2, 0, 0, 6, 0, 0), b04, EdgeRel_OneInside, 1, {2, 0, 0}, {}},
        {"start before, end inside",             Edge (-2, 0, 0, 3, 0, 0), b04, EdgeRel_OneInside, 1, {3, 0, 0}, {}},
        {"start before, end inside, other way",  Edge (6, 0, 0, 1, 0, 0), b04, EdgeRel_OneInside, 1, {1, 0, 0}, {}},
        {"crossing",                             Edge (0, -2, 0, 0, 2, 0), Edge (-2, 0, 0, 2, 0, 0), EdgeRel_Cross, 0, {}, {}},
    };
    for (const Case& c : cases) {
        marks.clear ();
        EdgeRel_T rel {};
        const bool result = RelateEdges (c.a, c.b, &rel, RecordMark);
        EXPECT_EQ (rel.relation, c.relation) << c.what;
        EXPECT_EQ (rel.insPointn, c.insPointn) << c.what;
        ExpectPoint (rel.insPoint1, c.ins1, c.what);
        ExpectPoint (rel.insPoint2, c.ins2, c.what);
        // The return value is false for a crossing alone. EdgeRel_None returns true as well, so a
        // caller has to read rel.relation to learn whether the edges have anything in common.
        EXPECT_EQ (result, c.relation != EdgeRel_Cross) << c.what;
        EXPECT_EQ (marks.size (), c.relation == EdgeRel_Cross ? 1u : 0u) << c.what;
    }
}

TEST (EdgeRelations, CrossingLeavesOneMarkWithPen10AtTheCrossing)
{
    marks.clear ();
    EdgeRel_T rel {};
    EXPECT_FALSE (RelateEdges (Edge (0, -2, 0, 0, 2, 0), Edge (-2, 0, 0, 2, 0, 0), &rel, RecordMark));
    ASSERT_EQ (marks.size (), 1u);
    ExpectPoint (marks[0].point, RV_Vector3D (0, 0, 0), "mark");
    EXPECT_EQ (marks[0].pen, 10);

    // Without this clear the second crossing would be marks[1] and the size check would fail. Its
    // place is halfway along both edges: (1,0,2) + 0.5 * (2,4,0) = (2,2,2).
    marks.clear ();
    EXPECT_FALSE (RelateEdges (Edge (1, 0, 2, 3, 4, 2), Edge (0, 2, 2, 4, 2, 2), &rel, RecordMark));
    ASSERT_EQ (marks.size (), 1u);
    ExpectPoint (marks[0].point, RV_Vector3D (2, 2, 2), "sloped crossing");
}

// The comparison writes nothing but its findings: what the caller put in stays.
TEST (EdgeRelations, KeepsTheCallersFields)
{
    EdgeRel_T rel {};
    rel.srcPoly = 3;
    rel.actPoly = 5;
    rel.actVert = 7;
    // No marker function is needed here, as these edges do not cross and nothing is to be marked.
    EXPECT_TRUE (RelateEdges (Edge (1, 0, 0, 2, 0, 0), Edge (0, 0, 0, 4, 0, 0), &rel, nullptr));
    EXPECT_EQ (rel.relation, EdgeRel_BothInside);
    EXPECT_EQ (rel.srcPoly, 3u);
    EXPECT_EQ (rel.actPoly, 5u);
    EXPECT_EQ (rel.actVert, 7u);

    EdgeRel_T none {};
    // A value that no comparison of these edges could produce. It survives when there is no
    // relation, so the insertion points mean something only as far as insPointn counts them.
    none.insPoint1 = RV_Vector3D (9, 9, 9);
    EXPECT_TRUE (RelateEdges (Edge (0, 0, 0, 0, 4, 0), Edge (0, 0, 0, 4, 0, 0), &none, nullptr));
    EXPECT_EQ (none.relation, EdgeRel_None);
    ExpectPoint (none.insPoint1, RV_Vector3D (9, 9, 9), "untouched");
}

// Only clean crossings away from both ends count; near-parallel, tiny and
// near-end crossings are left to the coincidence test.
TEST (EdgeRelations, EdgesIntersect)
{
    struct Case { const char* what; RV_Edge3D a, b; bool crosses; };
    // The end margin is a share of the edge's length: 0.05 along a 10 m edge is 0.5 % and too near
    // the end, 0.2 is 2 % and counts. D is the product of the squared lengths less the squared dot
    // product, so at right angles 0.3 m edges give 0.09 * 0.09 = 0.0081, and 0.4 m edges 0.16 *
    // 0.16 = 0.0256; the limit lies between the two.
    const Case cases[] = {
        {"right angle, middles",            Edge (0, -2, 0, 0, 2, 0), Edge (-2, 0, 0, 2, 0, 0), true},
        {"at 0.5 % of A from its start",    Edge (0, -0.05, 0, 0, 9.95, 0), Edge (-2, 0, 0, 2, 0, 0), false},
        {"at 0.5 % of A from its end",      Edge (0, 9.95, 0, 0, -0.05, 0), Edge (-2, 0, 0, 2, 0, 0), false},
        {"at 2 % of A",                     Edge (0, -0.2, 0, 0, 9.8, 0), Edge (-2, 0, 0, 2, 0, 0), true},
        {"at 0.5 % of B",                   Edge (-2, 0, 0, 2, 0, 0), Edge (0, -0.05, 0, 0, 9.95, 0), false},
        {"0.3 m edges, D = 0.0081",         Edge (0, -0.15, 0, 0, 0.15, 0), Edge (-0.15, 0, 0, 0.15, 0, 0), false},
        {"0.4 m edges, D = 0.0256",         Edge (0, -0.2, 0, 0, 0.2, 0), Edge (-0.2, 0, 0, 0.2, 0, 0), true},
        {"skew, 0.005 apart",               Edge (0, -2, 0, 0, 2, 0), Edge (-2, 0, 0.005, 2, 0, 0.005), true},
        {"skew, 0.02 apart",                Edge (0, -2, 0, 0, 2, 0), Edge (-2, 0, 0.02, 2, 0, 0.02), false},
        {"parallel",                        Edge (0, 0, 0, 4, 0, 0), Edge (0, 1, 0, 4, 1, 0), false},
        {"A too short",                     Edge (0, -0.004, 0, 0, 0.004, 0), Edge (-2, 0, 0, 2, 0, 0), false},
        {"lines cross outside B",           Edge (0, -2, 0, 0, 2, 0), Edge (1, 0, 0, 3, 0, 0), false},
    };
    for (const Case& c : cases) {
        // Preset so that a rejected pair can be seen to leave the caller's point alone.
        RV_Vector3D out (7, 7, 7);
        EXPECT_EQ (EdgesIntersect (c.a, c.b, &out), c.crosses) << c.what;
        if (!c.crosses)
            ExpectPoint (out, RV_Vector3D (7, 7, 7), c.what);
        // The point is optional: a null pointer must give the same answer.
        EXPECT_EQ (EdgesIntersect (c.a, c.b, nullptr), c.crosses) << c.what;
    }
}

// On the edge means seen along the edge from both ends. The 0.01 degree bound
// acts on VectAngle, which reads every angle below about 0.256 degree (cosine
// within 1e-5 of 1) as exactly 0; so the effective bound is 0.256 degree, and
// the allowed distance from the line grows towards the middle of the edge.
TEST (EdgeRelations, IsPointOnEdge)
{
    const RV_Edge3D e = Edge (0, 0, 0, 100, 0, 0);
    struct Case { const char* what; RV_Vector3D p; bool on; };
    // Two limits act together. Near an end the angle decides: at x 1, an offset of 0.005 is
    // refused although it is well under 0.01. In the middle the distance decides: 0.2 at x 50 is
    // seen at just 0.229 degree and is refused all the same. With 0.01 as the distance limit, they
    // change over about 2.2 from an end, where 0.01 is seen at 0.256 degree.
    const Case cases[] = {
        {"start",                       {0, 0, 0}, true},
        {"end within 0.01",             {100.009, 0, 0.009}, true},
        {"middle",                      {50, 0, 0}, true},
        {"middle, 0.009 off",           {50, 0.009, 0}, true},
        // Within 0.229 degree from either end, yet 0.2 from the line: not on it.
        {"middle, 0.2 off",             {50, 0.2, 0}, false},
        {"middle, 0.011 off",           {50, 0, 0.011}, false},
        {"near the start, 0.004 off",   {1, 0.004, 0}, true},      // 0.229 degree
        {"near the start, 0.005 off",   {1, 0.005, 0}, false},     // 0.286 degree
        {"beyond the end",              {101, 0, 0}, false},
        {"before the start",            {-1, 0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ (IsPointOnEdge (c.p, e), c.on) << c.what;
}

// Parallel within 0.01 degree, read through VectAngle as above: 0.256 degree.
TEST (EdgeRelations, CoincidentNeedsParallelEdges)
{
    const double deg = RoofTol::Pi / 180.0;
    const RV_Edge3D b = Edge (0, 0, 0, 100, 0, 0);
    struct Case { const char* what; RV_Edge3D a; bool found; };
    // Each edge covers 80 along b, so at 0.2 degree its far end is 0.28 off the line, much too far
    // to be on b. Just the end at (10,0,0) lies inside, hence EdgeRel_OneInside for the rows that
    // are found, whichever way the edge runs.
    const Case cases[] = {
        {"0.2 degree off, same way",   Edge (10, 0, 0, 90, 80 * std::tan (0.2 * deg), 0), true},
        {"0.3 degree off",             Edge (10, 0, 0, 90, 80 * std::tan (0.3 * deg), 0), false},
        {"0.2 degree off, other way",  Edge (90, 80 * std::tan (0.2 * deg), 0, 10, 0, 0), true},
        {"0.3 degree off, other way",  Edge (90, 80 * std::tan (0.3 * deg), 0, 10, 0, 0), false},
    };
    for (const Case& c : cases) {
        // A fresh record for each row, so that a relation found in one row cannot pass for the
        // result of the next.
        EdgeRel_T rel {};
        EXPECT_EQ (EdgesCoincident (c.a, b, &rel), c.found) << c.what;
        EXPECT_EQ (rel.relation, c.found ? EdgeRel_OneInside : EdgeRel_None) << c.what;
    }
}

} // namespace
