// Node sharing: vertices of neighbouring planes a fraction of a millimetre apart
// become one node, needles are cut off, and roofs built from straight skeletons
// with nearly simultaneous events are classified whichever way the house faces.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>

#include "EdgeFixtures.hpp"
#include "NodeSharing.hpp"
#include "PolySet.hpp"

namespace {

using edgetest::AddPlane;
using edgetest::Codes;
using edgetest::Contour;
using edgetest::PolySet;

// ---------------------------------------------------------------- needles

TEST (Needles, FoldsAreWhereTheContourTurnsStraightBack)
{
    struct Case {
        const char* what;
        RV_Vector3D p, q, r;
        bool        fold;
    };
    const Case cases[] = {
        {"back to where it came from", {0, 0, 0}, {4, 0, 2}, {0, 0, 0}, true},
        {"back part of the way", {0, 0, 0}, {4, 0, 2}, {1, 0, 0.5}, true},
        {"back past the start", {1, 0, 0.5}, {4, 0, 2}, {0, 0, 0}, true},
        {"back, 0.6 mm aside over 2.4 m", {0, 0, 0}, {2.4, 0, 0}, {1.2, 0.0006, 0}, true},
        {"straight on", {0, 0, 0}, {4, 0, 2}, {6, 0, 3}, false},
        {"a right angle", {0, 0, 0}, {4, 0, 0}, {4, 3, 0}, false},
        {"a sharp corner, 3 degrees", {0, 0, 0}, {4, 0, 0}, {0, 0.21, 0}, false},
        {"a null edge is no fold", {0, 0, 0}, {4, 0, 0}, {4.005, 0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ (IsFold (c.p, c.q, c.r), c.fold) << c.what;
}

TEST (Needles, BluntFoldsAreStripsNarrowerThanTheRelationsSee)
{
    struct Case {
        const char* what;
        RV_Vector3D p, q, r, s;
        bool        fold;
    };
    const Case cases[] = {
        {"a sliver 1.1 cm wide at its tip and 3 m long", {0, 0, 0}, {3, 0, 0}, {3, 0.011, 0}, {0.5, 0.0018, 0}, true},
        {"back past the start", {1, 0, 0}, {3, 0, 0}, {3, 0.011, 0}, {-0.5, -0.0018, 0}, true},
        {"a strip 1.1 cm wide but 1 m long", {0, 0, 0}, {1, 0, 0}, {1, 0.011, 0}, {0.5, 0.011, 0}, false},
        {"a strip 0.5 m wide", {0, 0, 0}, {3, 0, 0}, {3, 0.5, 0}, {1, 0.5, 0}, false},
        {"the edge back is not parallel", {0, 0, 0}, {3, 0, 0}, {3, 0.011, 0}, {1, 0.05, 0}, false},
        {"the way on, not back", {0, 0, 0}, {3, 0, 0}, {3, 0.011, 0}, {5, 0.011, 0}, false},
        {"out past a corner to a needle's point and back", {0, 0, 0}, {3, 0.0005, 0}, {4, 0, 0}, {0, 0, 0}, false},
        {"out to a needle's point and back past a corner", {0, 0, 0}, {4, 0, 0}, {3, 0.0005, 0}, {0, 0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ (IsBluntFold (c.p, c.q, c.r, c.s), c.fold) << c.what;
}

class NodeSharing : public edgetest::EdgeTest {};

std::vector<RV_Vector3D> Positions (PolySet& set, unsigned long i)
{
    return set.Positions (i);
}

void ExpectPositions (const std::vector<RV_Vector3D>& actual, const std::vector<RV_Vector3D>& expected)
{
    ASSERT_EQ (actual.size (), expected.size ());
    for (size_t k = 0; k < expected.size (); ++k)
        EXPECT_TRUE (EqPoint (actual[k], expected[k], 1e-9))
            << "record " << k << ": (" << actual[k].x << ", " << actual[k].y << ", " << actual[k].z << ")";
}

TEST_F (NodeSharing, NeedlesAreCutOffWhereverTheyStart)
{
    // A square with a needle out from (4, 0) to (9, 0) and back: once in the
    // middle of the contour, once at its first record, once as a blunt tip.
    PolySet set ({{{{0, 0, 0}, {4, 0, 0}, {9, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}},
                  {{{9, 0, 1}, {4, 0, 1}, {4, 4, 1}, {0, 4, 1}, {0, 0, 1}, {4, 0, 1}}},
                  {{{0, 0, 2}, {4, 0, 2}, {9, 0, 2}, {9, 0.012, 2}, {4, 0, 2}, {4, 4, 2}, {0, 4, 2}}}});
    Tiling tiling (Tiling::Silent {});
    set.GiveTo (tiling);
    EXPECT_TRUE (RemoveFolds (tiling));
    ExpectPositions (Positions (set, 0), {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}});
    ExpectPositions (Positions (set, 1), {{4, 0, 1}, {4, 4, 1}, {0, 4, 1}, {0, 0, 1}, {4, 0, 1}});
    ExpectPositions (Positions (set, 2), {{0, 0, 2}, {4, 0, 2}, {4, 4, 2}, {0, 4, 2}, {0, 0, 2}});
    EXPECT_TRUE (set.Vert (1, 4).contourEnd);
}

// The face of a wall jogging by 1.2 cm: a wedge 4.4 m long whose far end had a needle out
// along the hip and back. The needle goes; the wedge, all of it within the relations' angle
// of running out and back, is a face and keeps its eave.
TEST_F (NodeSharing, AFaceThatIsAllWedgeKeepsItsEaveWhenItsNeedleIsCut)
{
    const RV_Vector3D eaveStart {0, 0, 0}, eaveEnd {0, 0.0123, 0};
    const RV_Vector3D hip {-2.4085, 2.4085, 1.3906}, needleTip {-3.1095, 3.1094, 1.7952};
    PolySet set ({{{eaveStart, eaveEnd, hip, needleTip, hip}},
                  {{{0, 0, 1}, {4, 0, 1}, {4, 4, 1}, {0, 4, 1}}}});
    Tiling tiling (Tiling::Silent {});
    set.GiveTo (tiling);
    EXPECT_TRUE (RemoveFolds (tiling));
    ExpectPositions (Positions (set, 0), {eaveStart, eaveEnd, hip, eaveStart});
}

// A node is the mean of its lowest vertices: it turns with the plan, whichever vertex
// comes first, and a corner at the eaves keeps the eaves' height.
TEST_F (NodeSharing, NearVerticesBecomeTheMeanOfTheLowestAndClosingRecordsFollow)
{
    PolySet set ({{{{0, 0, 0}, {4, 0, 0}, {4, 4, 1}}},
                  {{{4.0006, 0, 0}, {8, 0, 0}, {4, 4.0004, 1.005}}},
                  {{{20, 0, 0}, {20.011, 0, 0}, {20, 1, 0}}}});
    Tiling tiling (Tiling::Silent {});
    set.GiveTo (tiling);
    EXPECT_TRUE (ShareNodes (tiling));
    ExpectPositions (Positions (set, 1), {{4.0003, 0, 0}, {8, 0, 0}, {4, 4, 1}, {4.0003, 0, 0}});
    ExpectPositions (Positions (set, 0), {{0, 0, 0}, {4.0003, 0, 0}, {4, 4, 1}, {0, 0, 0}});
    // 11 mm apart are two nodes.
    ExpectPositions (Positions (set, 2), {{20, 0, 0}, {20.011, 0, 0}, {20, 1, 0}, {20, 0, 0}});
}

TEST_F (NodeSharing, ARowOfNearVerticesIsOneNodeWhicheverPlaneComesFirst)
{
    // (4, 0) - (4.008, 0) - (4.016, 0): neighbours 8 mm apart, the ends 16 mm.
    const std::vector<std::vector<edgetest::Contour3>> planes = {{{{0, 0, 0}, {4, 0, 0}, {4, 4, 1}}},
                                                      {{{4.008, 0, 0}, {6, 0, 0}, {6, -4, 1}}},
                                                      {{{4.016, 0, 0}, {8, 0, 0}, {8, 4, 1}}}};
    for (const std::array<size_t, 3>& order : {std::array<size_t, 3> {0, 1, 2}, {2, 1, 0}, {1, 2, 0}}) {
        PolySet set ({planes[order[0]], planes[order[1]], planes[order[2]]});
        Tiling tiling (Tiling::Silent {});
        set.GiveTo (tiling);
        EXPECT_TRUE (ShareNodes (tiling));
        for (unsigned long i = 0; i < 3; ++i)
            EXPECT_TRUE (EqPoint (Positions (set, i)[order[i] == 0 ? 1 : 0], RV_Vector3D (4.008, 0, 0), 1e-12))
                << "plane " << order[i] << " in place " << i;
    }
}

// A node within the join reach of an edge goes into it unless it lies within reach of an
// end, which is then that node. The sliver's own corner beside the end of a long edge:
// once that edge was split a centimetre off its line, the edge passes on its other side.
TEST_F (NodeSharing, ANodeBesideAnEdgeGoesInUnlessItIsAnEndsNode)
{
    const RV_Vector3D a {3, 0.009, 0}, b {7.95, -4.941, 0}, c {7.9585, -4.9325, 0};
    struct Case {
        const char* what;
        RV_Vector3D node;
        bool        goesIn;
    };
    const Case cases[] = {
        {"1.1 cm from the edge's end, 9 mm along it", {3.002, -0.0022, 0}, true},
        {"8 mm off the edge, 4 cm along it", {3.03394, -0.01362, 0}, true},
        {"8 mm from the edge's end", {3.00778, 0.0097, 0}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE (k.what);
        PolySet set ({{{a, b, c, k.node}}});
        Tiling tiling (Tiling::Silent {});
        set.GiveTo (tiling);
        EXPECT_TRUE (SplitEdgesAtNodes (tiling));
        if (k.goesIn)
            ExpectPositions (Positions (set, 0), {a, k.node, b, c, k.node, a});
        else
            ExpectPositions (Positions (set, 0), {a, b, c, k.node, a});
    }
}

// A node beside a piece of a split hip or valley goes into the piece, though it lies beyond
// the join's reach of the whole edge and the edge relations would see it on the piece: the
// far side of a wedge a centimetre wide along a valley, which the valley's other plane
// must meet once the wedge is cut off as a needle. An eave's pieces are left as they are.
TEST_F (NodeSharing, ANodeBesideAPieceOfASplitHipGoesIntoThePiece)
{
    struct Case {
        const char* what;
        double      rise;   // of the edge per metre
        bool        secondGoesIn;
    };
    const Case cases[] = {{"a hip", 0.5, true}, {"an eave", 0.0, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE (k.what);
        const auto at = [&k] (double x, double y) { return RV_Vector3D (x, y, k.rise * x); };
        const RV_Vector3D a = at (0, 0), b = at (8, 0), c = at (4, -3);
        const RV_Vector3D first = at (7, 0.009);       // 9 mm off a-b, 1 m from b
        const RV_Vector3D second = at (3, 0.0128);     // 12.8 mm off a-b, 9 mm off a-first
        PolySet set ({{{a, b, c}}, {{first, second, at (5, 2)}}});
        Tiling tiling (Tiling::Silent {});
        set.GiveTo (tiling);
        EXPECT_TRUE (SplitEdgesAtNodes (tiling));
        if (k.secondGoesIn)
            ExpectPositions (Positions (set, 0), {a, second, first, b, c, a});
        else
            ExpectPositions (Positions (set, 0), {a, first, b, c, a});
    }
}

// Two nodes a centimetre apart at the foot of a hip, each beside the piece the other leaves
// (the corners of a jog of 1 cm): each goes into the hip once. Taken again, they made the
// hip run back and forth between them, a fold that took a bump's eave with it, and an edge
// shared by three planes failed the roof.
TEST_F (NodeSharing, EachNodeGoesIntoASplitHipOnce)
{
    const auto at = [] (double x, double y) { return RV_Vector3D (x, y, 0.5 * (8.0 - x)); };
    const RV_Vector3D a = at (0, 0), b = at (8, 0), c = at (4, 3);
    const RV_Vector3D near = at (7.988, -0.0077);   // 7.7 mm off the hip, 1.2 cm from its foot
    const RV_Vector3D far = at (7.995, -0.0145);    // 14.5 mm off it, 9.5 mm off near-b
    PolySet set ({{{a, b, c}}, {{near, far, at (7.9, -1)}}});
    Tiling tiling (Tiling::Silent {});
    set.GiveTo (tiling);
    EXPECT_TRUE (SplitEdgesAtNodes (tiling));
    ExpectPositions (Positions (set, 0), {a, near, far, b, c, a});
}

// The corner of a wall facing an eave across a slot narrower than the join's reach stays
// out of that eave: put in, a piece of the eave would pair with the wall's own eave, a
// gutter inside the roof. A corner on the eave's side of it goes in, and so does one of
// planes on both sides.
TEST_F (NodeSharing, ACornerFacingAnEaveAcrossASlotStaysOutOfIt)
{
    const RV_Vector3D a {0, 0, 3}, b {4, 0, 3}, top {2, 2, 4};
    const RV_Vector3D across {1, -0.007, 3}, alongside {1, 0.009, 3};
    const edgetest::Contour3 wallAcross = {{3, -0.5, 3}, across, {2, -2, 4}};
    struct Case {
        const char*                                  what;
        std::vector<std::vector<edgetest::Contour3>> others;
        RV_Vector3D                                  node;
        bool                                         goesIn;
    };
    const Case cases[] = {
        {"a wall's corner across a slot of 7 mm", {{wallAcross}}, across, false},
        {"a jog's corner on the eave's side", {{{{-2, 0.009, 3}, alongside, {0, 2, 4}}}}, alongside, true},
        {"a corner of planes on both sides", {{wallAcross}, {{{-2, -0.007, 3}, across, {0, 2, 4}}}}, across, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE (k.what);
        std::vector<std::vector<edgetest::Contour3>> planes = {{{a, b, top}}};
        planes.insert (planes.end (), k.others.begin (), k.others.end ());
        PolySet set (planes);
        Tiling tiling (Tiling::Silent {});
        set.GiveTo (tiling);
        EXPECT_TRUE (SplitEdgesAtNodes (tiling));
        if (k.goesIn)
            ExpectPositions (Positions (set, 0), {a, k.node, b, top, a});
        else
            ExpectPositions (Positions (set, 0), {a, b, top, a});
    }
}

// The ridge of a finger under 2 cm wide ends 6 mm above the eave beside it and 7 mm in:
// it moves onto the eave in every plane, which stays level. A node at the eave's height
// goes into it as before; one beside an inclined edge or at an end stays.
TEST_F (NodeSharing, ANodeAboveOrBelowALevelEdgeMovesOntoIt)
{
    const RV_Vector3D a {0, 0, 3}, b {4, 0, 3};
    struct Case {
        const char* what;
        RV_Vector3D end;    // the first edge runs from a to this
        RV_Vector3D node;
        RV_Vector3D moved;
    };
    const Case cases[] = {
        {"6 mm above an eave, 7 mm in", b, {1, 0.007, 3.006}, {1, 0, 3}},
        {"7 mm below a ridge", b, {2.5, 0.003, 2.993}, {2.5, 0, 3}},
        {"at the eave's height", b, {1, 0.009, 3}, {1, 0.009, 3}},
        {"beside an inclined edge", {4, 0, 4}, {1, 0.009, 3.256}, {1, 0.009, 3.256}},
        {"8 mm from the eave's end", b, {0.005, 0.006, 3.003}, {0.005, 0.006, 3.003}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE (k.what);
        PolySet set ({{{a, k.end, {2, 2, 4}}}, {{k.node, {1, 3, 4}, {0.5, 3, 4}}}});
        Tiling tiling (Tiling::Silent {});
        set.GiveTo (tiling);
        EXPECT_TRUE (MoveNodesOntoLevelEdges (tiling));
        ExpectPositions (Positions (set, 0), {a, k.end, {2, 2, 4}, a});
        ExpectPositions (Positions (set, 1), {k.moved, {1, 3, 4}, {0.5, 3, 4}, k.moved});
    }
}

TEST_F (NodeSharing, SmallAndUnplanarPolygonsTakeThePlaneOfTheirWholeContour)
{
    const double h = 4.0 * std::tan (RoofTol::Pi / 6.0);     // 30 degrees, rising towards +y
    struct Case {
        const char*               what;
        edgetest::Contour3        contour;
        bool                      planar;
    };
    const Case cases[] = {
        // No triple spans a plane by the 0.01 measure of a unit normal.
        {"a triangle of 9 by 5 cm", {{0, 0, 0}, {0.09, 0, 0}, {0.045, 0.05, 0.05 * h / 4.0}}, true},
        // The scan stops at the triple over the 2 cm edge, tilted 1.7 degrees.
        {"a plane with a vertex 0.6 mm above it at a 2 cm edge",
         {{0, 0, 0}, {4, 0, 0}, {4, 4, h}, {3.98, 4, h + 0.0006}, {0, 4, h}}, false},
    };
    for (const Case& c : cases) {
        PolySet set ({{c.contour}});
        Tiling tiling (Tiling::Silent {});
        set.GiveTo (tiling);
        EXPECT_TRUE (tiling.CheckPolys ()) << c.what;
        EXPECT_EQ (tiling.GetErrText () == nullptr, c.planar) << c.what;
        EXPECT_NEAR (set.Poly (0).slope * RoofTol::DegPerRad, 30.0, 0.02) << c.what;
        EXPECT_GT (set.Poly (0).area, 0.0) << c.what;
    }
}

// ---------------------------------------------------------------- whole roofs

using Plan = std::vector<Contour>;

// A roof turned about the origin by `degrees`.
std::vector<Plan> Turned (const std::vector<Plan>& roof, double degrees)
{
    const double a = degrees * RoofTol::Pi / 180.0;
    std::vector<Plan> turned = roof;
    for (Plan& plane : turned)
        for (Contour& contour : plane)
            for (API_Coord3D& p : contour)
                p = {p.x * std::cos (a) - p.y * std::sin (a), p.x * std::sin (a) + p.y * std::cos (a), p.z};
    return turned;
}

// Planes of a straight skeleton at 30 degrees above level 3: nodes (x, y, time)
// and faces as node indices.
std::vector<Plan> SkeletonRoof (const std::vector<std::array<double, 3>>& nodes,
                                const std::vector<std::vector<int>>& faces)
{
    const double rise = std::tan (RoofTol::Pi / 6.0);
    std::vector<Plan> planes;
    for (const std::vector<int>& face : faces) {
        Contour contour;
        for (int n : face)
            contour.push_back ({nodes[n][0], nodes[n][1], 3.0 + nodes[n][2] * rise});
        planes.push_back ({contour});
    }
    return planes;
}

std::string Describe (const std::vector<std::vector<short>>& codes)
{
    std::ostringstream text;
    for (const auto& plane : codes) {
        for (short c : plane)
            text << c << " ";
        text << "\n";
    }
    return text.str ();
}

class SharedNodes : public edgetest::EdgeTest {
protected:
    // The codes of every plane, or nothing when the classification failed.
    std::vector<std::vector<short>> Classify (const std::vector<Plan>& roof)
    {
        Clear ();
        for (const Plan& plane : roof)
            AddPlane (plane);
        if (!RoofStatusAll ())
            return {};
        std::vector<std::vector<short>> codes;
        for (GS::UIndex p = 0; p < roofs.GetSize (); ++p)
            codes.push_back (Codes (p));
        return codes;
    }
};

// Roofs whose neighbouring planes use nodes 0.6 mm or so apart.
struct RoofCase {
    const char*                     what;
    std::vector<Plan>               planes;
    std::vector<std::vector<short>> codes;
};

std::vector<RoofCase> RoofCases ()
{
    // Hip roof on 6.08 x 6 m at 45 degrees: an 8 cm ridge whose ends the north
    // plane has 0.3 mm aside, so that its ridge runs 0.43 degree off the south one's.
    const Plan south {{{0, 0, 0}, {6.08, 0, 0}, {3.08, 3, 3}, {3, 3, 3}}};
    const Plan east {{{6.08, 0, 0}, {6.08, 6, 0}, {3.08, 3, 3}}};
    const Plan north {{{6.08, 6, 0}, {0, 6, 0}, {3, 3.0003, 3}, {3.08, 2.9997, 3}}};
    const Plan west {{{0, 6, 0}, {0, 0, 0}, {3, 3, 3}}};

    // Pivot (10.7498,-0.7124) (11.1226,3.8183) (11.6309,3.8183) (11.9427,7.2246)
    // (11.4072,7.2914) (11.7868,11.9112) (1.0235,12.8463) (0,0): two skeleton nodes
    // 0.74 mm apart, and the face of the short pivot edge runs out to them and back.
    const std::vector<Plan> bay = SkeletonRoof (
        {{10.7498, -0.7124, 0}, {11.1226, 3.8183, 0}, {11.6309, 3.8183, 0}, {11.9427, 7.2246, 0},
         {11.4072, 7.2914, 0}, {11.7868, 11.9112, 0}, {1.0235, 12.8463, 0}, {0, 0, 0},
         {9.970711, 5.637397, 1.819097}, {9.415248, 5.671908, 1.853608}, {6.964271, 3.680565, 4.133028},
         {6.963532, 3.680635, 4.133050}, {5.809676, 5.019487, 5.392671}, {5.970028, 7.001095, 5.395136}},
        {{0, 10, 11, 12, 7}, {1, 9, 10, 0}, {2, 8, 9, 1}, {3, 8, 2}, {4, 11, 10, 9, 8, 3}, {5, 13, 12, 11, 4},
         {6, 13, 5}, {7, 12, 13, 6}});

    // The small outline (0,0) (0.2098,0) (0.2098,-0.1002) (0.6625,-0.1002) (0.6625,0)
    // (0.8171,0) (0.8171,0.0445) (0.8612,0.0445) (0.8171,0.6345) (0.011,0.5677).
    const std::vector<Plan> small = SkeletonRoof (
        {{0, 0, 0}, {0.2098, 0, 0}, {0.2098, -0.1002, 0}, {0.6625, -0.1002, 0}, {0.6625, 0, 0}, {0.8171, 0, 0},
         {0.8171, 0.0445, 0}, {0.8612, 0.0445, 0}, {0.8171, 0.6345, 0}, {0.011, 0.5677, 0},
         {0.436150, 0.126150, 0.226350}, {0.436150, 0.226350, 0.226350}, {0.534302, 0.327298, 0.282798},
         {0.555529, 0.328176, 0.283676}, {0.301144, 0.295366, 0.295366}, {0.436150, 0.300950, 0.300950},
         {0.512972, 0.304128, 0.304128}},
        {{0, 14, 9}, {1, 11, 15, 14, 0}, {2, 10, 11, 1}, {3, 10, 2}, {4, 11, 10, 3}, {5, 16, 15, 11, 4},
         {6, 12, 16, 5}, {7, 13, 12, 6}, {8, 13, 7}, {9, 14, 15, 16, 12, 13, 8}});

    return {
        {"an 8 cm ridge with ends 0.3 mm aside", {south, east, north, west},
         {{11, 41, 31, 41, -1}, {11, 41, 41, -1}, {11, 41, 31, 41, -1}, {11, 41, 41, -1}}},
        {"a bay whose skeleton has nodes 0.74 mm apart", bay,
         {{41, 41, 41, 11, -1}, {42, 43, 41, 11, -1}, {41, 31, 42, 11, -1}, {41, 41, 11, -1}, {42, 31, 41, 11, -1},
          {41, 31, 41, 43, 42, 11, -1}, {41, 41, 11, -1}, {41, 31, 41, 11, -1}}},
        {"a small outline with 4.45 cm steps", small,
         {{41, 41, 11, -1}, {42, 43, 31, 41, 11, -1}, {41, 31, 42, 11, -1}, {41, 41, 11, -1}, {42, 31, 41, 11, -1},
          {41, 31, 43, 42, 11, -1}, {42, 41, 41, 11, -1}, {41, 31, 42, 11, -1}, {41, 41, 11, -1},
          {41, 31, 31, 41, 31, 41, 11, -1}}},
    };
}

TEST_F (SharedNodes, NearNodesOfNeighbouringPlanesAreOneNode)
{
    for (const RoofCase& c : RoofCases ()) {
        const auto codes = Classify (c.planes);
        EXPECT_EQ (codes, c.codes) << c.what << ":\n" << Describe (codes);
    }
}

TEST_F (SharedNodes, TheCodesDoNotDependOnWhichWayTheHouseFaces)
{
    for (const RoofCase& c : RoofCases ()) {
        for (double degrees : {37.0, 90.0, 143.0, 211.0}) {
            const auto codes = Classify (Turned (c.planes, degrees));
            EXPECT_EQ (codes, c.codes) << c.what << ", turned by " << degrees << " degrees:\n" << Describe (codes);
        }
    }
}

} // namespace
