// A small project for the tests of the host's database, undo, notifications and files.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ACAPinc.h"
#include "TestHost.hpp"
#include "project/Project.hpp"
#include "project/ProjectFile.hpp"
#include "session/SessionPlayer.hpp"

namespace hostdb {

// Plays a session of these steps (the items of its list, as JSON text) and hands over
// what it printed.
inline bool PlaySteps (const std::string& steps, std::string& output, std::string& error)
{
    std::ostringstream out;
    const bool ok = host::PlaySessionText ("{\"steps\": [" + steps + "]}", "s.json", out, error);
    output = out.str ();
    return ok;
}

// Roof R1 (single-plane, skylight S1), roof R2 (multi-plane), wall W1, objects O1 and O2
// grouped in G1 and linked both ways to R1 (kind 1), hotspots on a locked (L1) and a
// hidden (H1) layer, a locked hotspot K1. Stories -1, 0, 1.
inline const char* const SmallProject = R"({
  "format": "ardeno-project",
  "version": 1,
  "stories": [{"index": -1, "level": -2.8, "name": "Basement"}, {"index": 0, "level": 0, "name": "Ground"},
              {"index": 1, "level": 3.0, "name": "Attic"}],
  "layers": [{"name": "Roofs"}, {"name": "Fixed", "locked": true}, {"name": "Off", "hidden": true}],
  "surfaceMaterials": [{"name": "Clay", "color": [0.7, 0.3, 0.2]}, {"name": "Zinc"}, {"name": "Timber"}],
  "buildingMaterials": [{"name": "Tiles", "surface": "Clay"}],
  "composites": [{"name": "Roof build-up", "skins": [{"buildingMaterial": "Tiles", "thickness": 0.05},
                                                     {"buildingMaterial": "Tiles", "thickness": 0.2}]}],
  "elements": [
    {"id": "R1", "type": "roof", "layer": "Roofs", "outline": [[0, 0], [10, 0], [10, 6], [0, 6]],
     "holes": [[[2, 2], [2, 3], [3, 3], [3, 2]]], "slope": 30, "level": 3, "buildingMaterial": "Tiles",
     "elementID": "RF-1"},
    {"id": "S1", "type": "skylight", "roof": "R1", "position": [6, 3]},
    {"id": "R2", "type": "roof", "class": "poly", "pivot": [[20, 0], [30, 0], [30, 6], [20, 6]],
     "levels": [{"height": 0, "angle": 30}]},
    {"id": "W1", "type": "wall", "outline": [[0, -0.3], [10, -0.3], [10, 0], [0, 0]], "height": 3},
    {"id": "O1", "type": "object", "libraryPart": "Tile", "position": [1, 1]},
    {"id": "O2", "type": "object", "libraryPart": "Tile", "position": [2, 1]},
    {"id": "L1", "type": "hotspot", "layer": "Fixed", "position": [0, 0]},
    {"id": "H1", "type": "hotspot", "layer": "Off", "position": [0, 0]},
    {"id": "K1", "type": "hotspot", "locked": true, "position": [0, 0]}
  ],
  "links": [{"from": "R1", "to": "O1", "flags": 1}, {"from": "O1", "to": "R1", "flags": 1}],
  "groups": [{"id": "G1", "members": ["O1", "O2"]}]
})";

class HostDb : public ::testing::Test {
protected:
    void SetUp () override
    {
        testhost::ResetHost ();
        std::string error;
        ASSERT_TRUE (testhost::LoadProject (SmallProject, error)) << error;
    }
    void TearDown () override { testhost::ResetHost (); }

    static API_Guid G (const char* id)
    {
        const host::ProjectElement* e = host::Project ().FindByFileId (id);
        EXPECT_NE (e, nullptr) << id;
        return e == nullptr ? APINULLGuid : e->guid;
    }
    static bool Exists (const char* id) { return host::Project ().FindByFileId (id) != nullptr; }
    static std::string Text () { return host::WriteProject (host::Project ()); }

    // Runs the callable as an undoable command, as the add-on does.
    static GSErrCode Command (const std::function<GSErrCode ()>& f) { return ACAPI_CallUndoableCommand ("Test", f); }

    static API_Element Read (const char* id)
    {
        API_Element element;
        std::memset (&element, 0, sizeof (element));
        element.header.guid = G (id);
        EXPECT_EQ (ACAPI_Element_Get (&element, 0), NoError) << id;
        return element;
    }
};

} // namespace hostdb
