// Placing the tile objects of a confirmed run: only planes of the run without one, and
// one group per roof holding its tile objects and the ridge objects of their edges.
#include "PlacementFixture.hpp"

#include <map>

#include "PlacementGroups.hpp"

namespace {

using namespace placetest;

// Stands in for the tile placement: records the planes it is called for and gives each
// the objects the test prepared (none: the placement failed).
struct StandIn {
    std::vector<unsigned long>                          calls;
    std::map<unsigned long, API_Guid>                   tiles;
    std::map<unsigned long, std::map<GS::UIndex, API_Guid>> ridges;
};

void PlaceOne (const void* userData, GS::Array<myRoof_T>& planes, unsigned long index)
{
    StandIn& standIn = *static_cast<StandIn*> (const_cast<void*> (userData));
    standIn.calls.push_back (index);
    myRoof_T& plane = planes[static_cast<GS::UIndex> (index)];
    for (const auto& ridge : standIn.ridges[index])
        plane.edgeObjects[ridge.first] = ridge.second;
    auto tile = standIn.tiles.find (index);
    if (tile != standIn.tiles.end ())
        plane.tileGuid = tile->second;
}

// A plane of five vertices (a quadrangle and its closing vertex) of that roof.
myRoof_T Plane (const API_Guid& roof, const API_Guid& tile, short selected)
{
    myRoof_T plane;
    plane.roofGuid = roof;
    plane.tileGuid = tile;
    plane.selected = selected;
    for (int i = 0; i < 5; ++i) {
        plane.vertices.Push ({0.0, 0.0, 0.0});
        plane.status.Push (0);
        plane.poly2D.Push ({0.0, 0.0});
        plane.edgeObjects.Push (APINULLGuid);
        plane.geomStatus.Push (0);
    }
    return plane;
}

std::string Obj (const std::string& id)
{
    return R"({"id": ")" + id + R"(", "type": "object", "libraryPart": {"unid": ")" + std::string (tile_guid) +
           R"("}, "position": [0, 0]})";
}

std::string Wall (const std::string& id)
{
    return R"({"id": ")" + id + R"(", "type": "wall", "outline": [[0, 0], [1, 0], [1, 0.3], [0, 0.3]]})";
}

class Placement : public RoofObjects {
protected:
    std::vector<std::string> Ids (const std::vector<API_Guid>& guids)
    {
        std::vector<std::string> ids;
        for (const API_Guid& g : guids)
            ids.push_back (host::Project ().Find (g)->fileId);
        std::sort (ids.begin (), ids.end ());
        return ids;
    }
};

TEST_F (Placement, PlacesPlanesWithoutTileAndGroupsEachRoofOnce)
{
    std::string elements = GableRoof ("R1", 0, 0, 3) + "," + GableRoof ("R2", 20, 0, 3) + "," + GableRoof ("R3", 40, 0, 3);
    for (const char* id : {"T0", "T1", "T2", "T5", "X", "Y", "Z"})
        elements += "," + Obj (id);
    elements += "," + Wall ("W1") + "," + Wall ("W2");
    LoadProject (Project (elements, R"(, "selection": ["W1", "W2"])"));

    const API_Guid r1 = Guid ("R1"), r2 = Guid ("R2"), r3 = Guid ("R3");
    roofs.Push (Plane (r1, Guid ("T0"), 1));         // 0: placed already; a ridge on its closing vertex's step
    roofs[0].edgeObjects[4] = Guid ("Y");
    roofs.Push (Plane (r1, APINULLGuid, 1));         // 1: placed now, with ridge X
    roofs.Push (Plane (r2, APINULLGuid, 1));         // 2: another roof sharing X
    roofs.Push (Plane (r1, APINULLGuid, 0));         // 3: not read in this run: not placed, but grouped
    roofs[3].edgeObjects[1] = Guid ("Z");
    roofs.Push (Plane (r3, APINULLGuid, 1));         // 4: its placement fails
    roofs.Push (Plane (r1, Guid ("T5"), 0));         // 5: not read, placed, grouped
    StandIn standIn;
    standIn.tiles = {{1, Guid ("T1")}, {2, Guid ("T2")}};
    standIn.ridges = {{1, {{2, Guid ("X")}}}, {2, {{2, Guid ("X")}}}};
    RoofTilingCallbackData callback = {&standIn, &PlaceOne};

    long count = 0;
    ASSERT_EQ (InUndoStep ([&] () { count = RoofPlaceAll (&callback); return NoError; }), NoError);
    EXPECT_EQ (count, 6);
    EXPECT_EQ (standIn.calls, (std::vector<unsigned long> {1, 2, 4}));
    for (const myRoof_T& plane : roofs)
        EXPECT_EQ (plane.selected, 1);

    // R1: its tile objects and the ridges of real edges; the ridge it shares with R2 is
    // R1's. R2 keeps its tile alone; R3 made nothing, and the selection is not grouped.
    EXPECT_EQ (Ids (GroupMates (Guid ("T0"))), (std::vector<std::string> {"T0", "T1", "T5", "X", "Z"}));
    EXPECT_EQ (Ids (GroupMates (Guid ("T2"))), (std::vector<std::string> {"T2"}));
    EXPECT_TRUE (GroupMates (Guid ("Y")).empty ());
    EXPECT_TRUE (GroupMates (Guid ("W1")).empty ());
    EXPECT_EQ (host::Project ().Groups ().size (), 2u);
}

TEST_F (Placement, EmptyListPlacesNothing)
{
    LoadProject (Project (Wall ("W1") + "," + Wall ("W2"), R"(, "selection": ["W1", "W2"])"));
    StandIn standIn;
    RoofTilingCallbackData callback = {&standIn, &PlaceOne};
    long count = -1;
    ASSERT_EQ (InUndoStep ([&] () { count = RoofPlaceAll (&callback); return NoError; }), NoError);
    EXPECT_EQ (count, 0);
    EXPECT_TRUE (standIn.calls.empty ());
    EXPECT_TRUE (host::Project ().Groups ().empty ());
}

TEST_F (Placement, GroupListsTakeEachObjectOnceAndMarkEveryPlane)
{
    const API_Guid a = APIGuidFromString ("00000000-0000-0000-0000-0000000000A1");
    const API_Guid b = APIGuidFromString ("00000000-0000-0000-0000-0000000000B1");
    const API_Guid t = APIGuidFromString ("00000000-0000-0000-0000-000000000001");
    const API_Guid u = APIGuidFromString ("00000000-0000-0000-0000-000000000002");
    const API_Guid x = APIGuidFromString ("00000000-0000-0000-0000-000000000003");
    GS::Array<myRoof_T> planes;
    planes.Push (Plane (a, t, 0));
    planes[0].edgeObjects[0] = x;
    planes[0].edgeObjects[1] = x;     // the same ridge on two edges
    planes.Push (Plane (b, u, 0));
    planes[1].edgeObjects[3] = x;     // and shared with the next roof
    planes.Push (Plane (a, t, 0));    // the same tile object recorded twice
    planes.Push (Plane (b, APINULLGuid, 1));   // done already: left out
    planes[3].edgeObjects[0] = APIGuidFromString ("00000000-0000-0000-0000-000000000009");

    const GS::Array<GS::Array<API_Guid>> lists = PlacementGroupLists (planes);
    ASSERT_EQ (lists.GetSize (), 2u);
    EXPECT_EQ (lists[0], (GS::Array<API_Guid> {t, x}));
    EXPECT_EQ (lists[1], (GS::Array<API_Guid> {u}));
    for (const myRoof_T& plane : planes)
        EXPECT_EQ (plane.selected, 1);
}

} // namespace
