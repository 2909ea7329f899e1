// Following the links between a roof and its objects, and deleting one object whatever
// its layer, lock and group.
#include "PlacementFixture.hpp"

#include "RoofLinks.hpp"

namespace {

using namespace placetest;

std::string Link (const std::string& from, const std::string& to, int flags)
{
    // The flags go in as a bare number, so the entry reads like {"from": "R", "to": "O2", "flags":
    // 1} and stands for one direction only.
    return R"({"from": ")" + from + R"(", "to": ")" + to + R"(", "flags": )" + std::to_string (flags) + "}";
}

// Left without its closing brace on purpose: Obj cuts off the opening one, puts the id in front
// and closes the object itself.
const std::string Tile = R"({"type": "object", "libraryPart": {"unid": ")" + std::string (tile_guid) + R"("}, "position": [0, 0])";

std::string Obj (const std::string& id)
{
    // substr (1) drops the opening brace of Tile, which the id part has already written; Obj
    // ("O1") thus gives one object with "id" first and "position" last.
    return R"({"id": ")" + id + R"(", )" + Tile.substr (1) + "}";
}

// R links to its objects in the order O1 ... O7; each object's own links decide whether
// it belongs to R.
std::string LinkedRoofProject ()
{
    std::string elements = GableRoof ("R", 0, 0, 3) + "," + GableRoof ("R2", 20, 0, 3) +
                           R"(, {"id": "W", "type": "wall", "outline": [[0, 0], [1, 0], [1, 0.3], [0, 0.3]]})";
    for (const char* id : {"O1", "O2", "O3", "O4", "O5", "O6", "O7"})
        elements += "," + Obj (id);
    // The order of these entries matters: the test expects the tile objects back in the order in
    // which R links to them. Each entry but the plain tile and ridge pairs breaks one condition,
    // so that a wrong match shows up under its own id.
    const std::string links = R"(, "links": [)" +
        BothWays ("R", "O1", 1) + "," +           // a tile object
        Link ("R", "O2", 1) + "," +               // one way only: not the roof's
        BothWays ("R", "O3", 2) + "," +           // a ridge object
        Link ("R", "O4", 1) + "," + Link ("O4", "R", 2) + "," +   // back link of another kind: still linked back
        BothWays ("R", "W", 1) + "," +            // not an object
        Link ("O5", "R", 1) + "," +               // only from the object
        BothWays ("R", "O6", 3) + "," +           // neither kind
        BothWays ("R", "O7", 1) + "," +           // a second tile object
        BothWays ("R2", "O2", 1) + "]";           // O2 links back, but to another roof
    return Project (elements, links);
}

TEST_F (RoofObjects, LinkedRoofObjectsAreThoseOfTheKindThatLinkBack)
{
    LoadProject (LinkedRoofProject ());
    struct Case {
        const char* what;
        const char* roof;
        LinkFlag kind;
        std::vector<const char*> expected;
    };
    // O4 has flag 1 on the link from R and 2 on its way back. It is expected among the tile
    // objects and not among the ridge objects, so the roof's own link decides the kind. O6 has
    // flag 3 and is expected in neither list, so the flags are compared as a whole value and not
    // bit by bit. O2 answers only to R2, the one roof it links back to.
    const Case cases[] = {
        {"tile objects, in link order", "R", TileObjectLink, {"O1", "O4", "O7"}},
        {"ridge objects", "R", RidgeObjectLink, {"O3"}},
        {"the other roof", "R2", TileObjectLink, {"O2"}},
        {"nothing linked", "O5", TileObjectLink, {}},
    };
    for (const Case& c : cases) {
        // A new list for each case, because GetLinkedRoofObjects appends and would otherwise carry
        // the objects of the case before.
        GS::Array<API_Guid> objects;
        const bool any = GetLinkedRoofObjects (Guid (c.roof), c.kind, objects);
        EXPECT_EQ (any, !c.expected.empty ()) << c.what;
        // Stops the test on a wrong size, since the loop below indexes the list by the expected
        // count.
        ASSERT_EQ (objects.GetSize (), c.expected.size ()) << c.what;
        for (size_t i = 0; i < c.expected.size (); ++i)
            EXPECT_EQ (objects[static_cast<GS::UIndex> (i)], Guid (c.expected[i])) << c.what << ": " << c.expected[i];
    }

    // The list is added to, not emptied; with something in it the answer is true.
    GS::Array<API_Guid> objects = {Guid ("W")};
    // O5 has no object linked both ways, so nothing is added; the answer is true only because W
    // was already in the list. A caller that wants to know whether something was found has to
    // start with an empty list.
    EXPECT_TRUE (GetLinkedRoofObjects (Guid ("O5"), TileObjectLink, objects));
    EXPECT_EQ (objects.GetSize (), 1u);
    EXPECT_TRUE (GetLinkedRoofObjects (Guid ("R"), RidgeObjectLink, objects));
    ASSERT_EQ (objects.GetSize (), 2u);
    EXPECT_EQ (objects[1], Guid ("O3"));
}

TEST_F (RoofObjects, LinkedRoofIsTheRoofTheObjectLinksToWithATileOrRidgeKind)
{
    const std::string elements = GableRoof ("R", 0, 0, 3) + "," + GableRoof ("R2", 20, 0, 3) +
                                 R"(, {"id": "W", "type": "wall", "outline": [[0, 0], [1, 0], [1, 0.3], [0, 0.3]]})" +
                                 "," + Obj ("A") + "," + Obj ("B") + "," + Obj ("C") + "," + Obj ("D");
    // Only the links that start at the object count here, and they are taken in this order. For A
    // the first two are passed over and the third gives R; for B both would do, and R2 wins by
    // coming first.
    const std::string links = R"(, "links": [)" +
        Link ("A", "W", 1) + "," + Link ("A", "R2", 3) + "," + Link ("A", "R", 2) + "," +   // wall and kind 3 passed over
        Link ("B", "R2", 1) + "," + Link ("B", "R", 1) + "," +                              // the first roof link
        Link ("R", "C", 1) + "," +                                                          // only from the roof
        Link ("D", "R", 4) + "]";
    LoadProject (Project (elements, links));
    struct Case {
        const char* what;
        const char* object;
        const char* roof;    // null: none
    };
    const Case cases[] = {
        {"ridge kind after a wall and a kind 3 link", "A", "R"},
        {"the first of two roofs", "B", "R2"},
        {"a link from the roof alone", "C", nullptr},
        {"a kind that is no object kind", "D", nullptr},
    };
    for (const Case& c : cases) {
        // Starts as the null guid, so the comparison below also shows that an object without a
        // roof leaves no guid behind.
        API_Guid roof = APINULLGuid;
        EXPECT_EQ (GetLinkedRoof (Guid (c.object), roof), c.roof != nullptr) << c.what;
        EXPECT_EQ (roof, c.roof != nullptr ? Guid (c.roof) : APINULLGuid) << c.what;
    }
}

class DeleteElemTest : public RoofObjects {
protected:
    // Two grouped objects on the locked and hidden layer, the first locked; a third on
    // an open layer.
    void LoadClosed (bool suspended)
    {
        // A has all the obstacles at once: its own lock, a closed layer and a group with B. The
        // suspendGroups setting is a parameter because a group acts differently on its members
        // while groups are suspended.
        LoadProject (Project (
            R"({"id": "A", "type": "object", "libraryPart": {"unid": ")" + std::string (tile_guid) +
                R"("}, "position": [0, 0], "layer": "Closed", "locked": true},
               {"id": "B", "type": "object", "libraryPart": {"unid": ")" + std::string (tile_guid) + R"("}, "position": [1, 0], "layer": "Closed"},
               {"id": "C", "type": "object", "libraryPart": {"unid": ")" + std::string (tile_guid) + R"("}, "position": [2, 0], "layer": "Tiles"})",
            std::string (R"(, "groups": [{"id": "G", "members": ["A", "B"]}], "suspendGroups": )") +
                (suspended ? "true" : "false")));
    }

    static API_Elem_Head Head (const API_Guid& guid)
    {
        API_Elem_Head head;
        std::memset (static_cast<void*> (&head), 0, sizeof head);
        head.guid = guid;
        // EXPECT and not ASSERT, here and in ClosedLayerFlags: a fatal assertion returns without a
        // value and does not compile in a function that returns one.
        EXPECT_EQ (ACAPI_Element_GetHeader (&head, 0), NoError);
        return head;
    }

    // Finds the layer by its name, with the rest of the attribute zeroed, and returns all its
    // flags, so that a test can compare the state before and after as one value.
    static UInt32 ClosedLayerFlags ()
    {
        API_Attribute layer;
        std::memset (static_cast<void*> (&layer), 0, sizeof layer);
        layer.header.typeID = API_LayerID;
        std::snprintf (layer.header.name, sizeof layer.header.name, "Closed");
        EXPECT_EQ (ACAPI_Attribute_Get (&layer), NoError);
        return layer.header.flags;
    }
};

TEST_F (DeleteElemTest, LockedElementOfALockedHiddenLayerGoesAloneAndTheLayerStaysClosed)
{
    // The project is loaded anew for each setting, because the deletion uses up A.
    for (bool suspended : {false, true}) {
        LoadClosed (suspended);
        const UInt32 flags = ClosedLayerFlags ();
        // Makes sure the layer really is locked and hidden at the start; on an open layer the
        // later check for equal flags would prove little.
        ASSERT_EQ (flags & (APILay_Locked | APILay_Hidden), APILay_Locked | APILay_Hidden);
        const API_Guid a = Guid ("A"), b = Guid ("B");
        const API_Elem_Head head = Head (a);

        bool deleted = false;
        ASSERT_EQ (InUndoStep ([&] () { deleted = DeleteElem (&head); return NoError; }), NoError);
        EXPECT_TRUE (deleted) << suspended;
        EXPECT_FALSE (Exists (a)) << suspended;
        // The rest of its group stays.
        EXPECT_TRUE (Exists (b)) << suspended;
        EXPECT_EQ (ClosedLayerFlags (), flags) << suspended;
        // The setting must come out as it went in, both when groups were suspended beforehand and
        // when they were not.
        EXPECT_EQ (host::Project ().GroupsSuspended (), suspended);
    }
}

TEST_F (DeleteElemTest, FailedDeletionLeavesLayerLockAndSuspensionAsTheyWere)
{
    LoadClosed (false);
    const UInt32 flags = ClosedLayerFlags ();
    // From here on the host refuses each deletion, so DeleteElem gets as far as the delete call
    // and then has to restore whatever it opened for it. The project is loaded first, with the
    // usual table.
    patch.Table ().ACAPI_Element_Delete = [] (const GS::Array<API_Guid>&) -> GSErrCode { return APIERR_GENERAL; };
    patch.Apply ();
    const API_Guid a = Guid ("A");
    const API_Elem_Head head = Head (a);

    // Starts as true, so the false expected below must come from DeleteElem itself.
    bool deleted = true;
    ASSERT_EQ (InUndoStep ([&] () { deleted = DeleteElem (&head); return NoError; }), NoError);
    EXPECT_FALSE (deleted);
    // Fatal, because the next line dereferences what Find returns for A.
    ASSERT_TRUE (Exists (a));
    EXPECT_TRUE (host::Project ().Find (a)->locked);
    EXPECT_EQ (ClosedLayerFlags (), flags);
    EXPECT_FALSE (host::Project ().GroupsSuspended ());
}

TEST_F (DeleteElemTest, HeadOlderThanTheElementStillDeletesIt)
{
    LoadClosed (false);
    // A head that knows nothing of the lock or the closed layer.
    API_Elem_Head head;
    std::memset (static_cast<void*> (&head), 0, sizeof head);
    const API_Guid a = Guid ("A");
    // The guid is the only thing filled in. DeleteElem therefore has to look up the current lock
    // and layer itself and must not rely on the head it is given.
    head.guid = a;
    bool deleted = false;
    ASSERT_EQ (InUndoStep ([&] () { deleted = DeleteElem (&head); return NoError; }), NoError);
    EXPECT_TRUE (deleted);
    EXPECT_FALSE (Exists (a));
    // A null head is answered with false and needs no undo step.
    EXPECT_FALSE (DeleteElem (nullptr));
}

} // namespace
