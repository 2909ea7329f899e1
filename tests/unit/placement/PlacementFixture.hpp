// Roofs with their tile and ridge objects, links and groups, in the real host: the
// project text, the planes read from it, and looks at what the host then holds.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "objects/ObjectsFixture.hpp"
#include "RoofPlanes.hpp"
#include "RoofReader.hpp"

namespace placetest {

constexpr double Pi = 3.14159265358979323846;

// Stories 0 (level 0) and 1 (level 3); layers "Walls", "Tiles", "Locked" (locked),
// "Closed" (locked and hidden); surface and building material 1 for the roofs.
inline std::string Project (const std::string& elements, const std::string& more = "")
{
    return R"({"stories": [{"index": 0, "level": 0}, {"index": 1, "level": 3}],
               "layers": [{"name": "Walls"}, {"name": "Tiles"}, {"name": "Locked", "locked": true},
                          {"name": "Closed", "locked": true, "hidden": true}],
               "surfaceMaterials": [{"index": 1, "name": "Roof Tiles"}, {"index": 2, "name": "Plaster"}],
               "buildingMaterials": [{"index": 1, "name": "Roofing", "surface": 1}],
               "elements": [)" +
           elements + "]" + more + "}";
}

// A gable roof of two planes of the same shape from an explicit model: eaves along x from
// (x0, y0) to (x0 + 10, y0) and (x0, y0 + 8) to (x0 + 10, y0 + 8), ridge at y0 + 4, 4 m
// above the eaves at level z. The first plane's first vertex is (x0, y0, z), the
// second's (x0 + 10, y0 + 8, z).
inline std::string GableRoof (const std::string& id, double x0, double y0, double z, const std::string& more = "")
{
    auto p = [] (double x, double y, double h) {
        return "[" + std::to_string (x) + ", " + std::to_string (y) + ", " + std::to_string (h) + "]";
    };
    const double r = z + 4.0;
    return R"({"id": ")" + id + R"(", "type": "roof", "buildingMaterial": 1, "level": 3, "slope": 45,
        "outline": [[0, 0], [10, 0], [10, 8], [0, 8]], "model": {"faces": [
        {"material": 1, "contours": [[)" + p (x0, y0, z) + "," + p (x0 + 10, y0, z) + "," + p (x0 + 10, y0 + 4, r) + "," +
           p (x0, y0 + 4, r) + R"(]]},
        {"material": 1, "contours": [[)" + p (x0 + 10, y0 + 8, z) + "," + p (x0, y0 + 8, z) + "," + p (x0, y0 + 4, r) + "," +
           p (x0 + 10, y0 + 4, r) + "]]}]}" + more + "}";
}

// The nodes both planes of a gable roof write: their outline in their own frame, negated.
constexpr const char* GableNodes = R"([[0, 0], [10, 0], [10, 5.656854], [0, 5.656854], [0, 0]])";
constexpr const char* GableStat = R"([[11], [21], [31], [21], [-1]])";

inline std::string TileObject (const std::string& id, const std::string& nodes, const std::string& stat, int num,
                               const std::string& placement, const std::string& parameters = "")
{
    return R"({"id": ")" + id + R"(", "type": "object", "libraryPart": {"unid": ")" + tile_guid +
           R"("}, "layer": "Tiles", )" + placement + R"(, "parameters": {"num": )" + std::to_string (num) +
           R"(, "nodes": )" + nodes + R"(, "stat": )" + stat + parameters + "}}";
}

inline std::string RidgeObject (const std::string& id, const std::string& placement)
{
    return R"({"id": ")" + id + R"(", "type": "object", "libraryPart": {"unid": ")" + ridge_guid +
           R"("}, "layer": "Tiles", )" + placement + R"(, "parameters": {"A": 10}})";
}

// Links both ways with that kind.
inline std::string BothWays (const std::string& roof, const std::string& object, int kind)
{
    const std::string k = std::to_string (kind);
    return R"({"from": ")" + roof + R"(", "to": ")" + object + R"(", "flags": )" + k + R"(}, {"from": ")" + object +
           R"(", "to": ")" + roof + R"(", "flags": )" + k + "}";
}

class RoofObjects : public objtest::ObjectRecords {
protected:
    void SetUp () override
    {
        objtest::ObjectRecords::SetUp ();
        RoofConstruct ();
    }
    void TearDown () override
    {
        RoofDestruct ();
        objtest::ObjectRecords::TearDown ();
    }

    void LoadProject (const std::string& json)
    {
        std::string error;
        ASSERT_TRUE (testhost::LoadProject (json, error)) << error;
    }

    // Appends the roof's planes to `roofs`, as a re-fit reads them.
    void Read (const char* roof)
    {
        ASSERT_EQ (RoofAppend (Guid (roof), 0.0, 0.0, APINULLGuid), NoError) << roof;
    }

    static API_Element Object (const API_Guid& guid)
    {
        API_Element element;
        std::memset (static_cast<void*> (&element), 0, sizeof element);
        element.header.guid = guid;
        EXPECT_EQ (ACAPI_Element_Get (&element, 0), NoError);
        return element;
    }

    static bool Exists (const API_Guid& guid) { return host::Project ().Find (guid) != nullptr; }

    // The kind of the link, 0 for none.
    static UInt32 LinkKind (const API_Guid& from, const API_Guid& to)
    {
        const host::ElementLink* link = host::Project ().FindLink (from, to);
        return link == nullptr ? 0 : link->flags;
    }

    // The members of the element's group; empty when it is in none.
    static std::vector<API_Guid> GroupMates (const API_Guid& guid)
    {
        const host::Group* group = host::Project ().GroupOf (guid);
        return group == nullptr ? std::vector<API_Guid> () : host::Project ().ElementsOfGroup (group->guid);
    }
};

// The same direction, a full turn apart or not.
inline bool SameDirection (double a, double b)
{
    const double d = std::remainder (a - b, 2.0 * Pi);
    return std::fabs (d) < 1e-6;
}

} // namespace placetest
