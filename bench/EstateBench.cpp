// The tiling journey on an estate, as a person makes it in the host: rows of houses
// (a hip roof or a pair of single-plane roofs meeting at a ridge, four walls each), all
// selected, Place Roof Tiles..., OK on the tile page in its dialog, and the review
// confirmed in its palette. The project is opened afresh before every run (not timed).
//
// Every element operation of the host and every look-up of the add-on should cost the
// same in a small and a large project, so the time grows with the houses: "vs1000" is
// the time of the run over that of the 1,000-house one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ACAPinc.h"
#include "BenchSupport.hpp"
#include "addon/AddOn.hpp"
#include "api/FunctionTable.hpp"
#include "dialogs/DialogDriver.hpp"
#include "model3d/ProjectModel.hpp"
#include "panels/PanelWindows.hpp"
#include "project/Project.hpp"
#include "resources/ResourceStore.hpp"
#include "session/SessionPlayer.hpp"

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int HousesPerRow = 20;
// A house is 10 x 6 m; houses stand 4 m apart in a row, rows 4 m apart.
constexpr double Width = 10.0, Depth = 6.0, StepX = 14.0, StepY = 10.0;

host::ProjectElement Element (API_ElemTypeID type, const std::string& fileId)
{
    host::ProjectElement e;
    e.guid = host::GuidFromName (fileId);
    e.type = type;
    e.fileId = fileId;
    return e;
}

host::ProjectElement SinglePlaneRoof (const std::string& fileId, const host::Polygon& outline, host::Point2 from, host::Point2 to)
{
    host::ProjectElement e = Element (API_RoofID, fileId);
    e.roof.roofClass = host::PlaneRoof;
    e.roof.buildingMaterial = 1;
    e.roof.thickness = 0.3;
    e.roof.level = 3.0;
    e.roof.angle = 35.0 * Pi / 180.0;
    e.roof.posSign = true;
    e.roof.outline = outline;
    e.roof.baseLine[0] = from;
    e.roof.baseLine[1] = to;
    return e;
}

// The estate and the readable ids of what a person selects: every roof and wall.
std::pair<host::ProjectState, std::vector<std::string>> Estate (int houses)
{
    host::ProjectState state = bench::GroundFloorProject ();
    host::SurfaceMaterial tiles;
    tiles.index = 1;
    tiles.name = "Roof Tiles";
    state.attributes.surfaces.Put (tiles);
    host::BuildingMaterial roofing;
    roofing.index = 1;
    roofing.name = "Roofing";
    roofing.surface = 1;
    state.attributes.buildingMaterials.Put (roofing);
    std::vector<std::string> selected;
    auto add = [&] (host::ProjectElement e) {
        selected.push_back (e.fileId);
        state.elements.push_back (std::move (e));
    };
    for (int n = 0; n < houses; ++n) {
        const double x = StepX * (n % HousesPerRow), y = StepY * (n / HousesPerRow);
        const std::string house = std::to_string (n + 1);
        if (n % 2 == 0) {
            host::ProjectElement hip = Element (API_RoofID, "Hip" + house);
            hip.roof.roofClass = host::PolyRoof;
            hip.roof.buildingMaterial = 1;
            hip.roof.thickness = 0.3;
            hip.roof.level = 3.0;
            hip.roof.angle = 35.0 * Pi / 180.0;
            hip.roof.pivot = bench::Rectangle (x, y, x + Width, y + Depth);
            hip.roof.outline = hip.roof.pivot;
            hip.roof.levels = {{0.0, hip.roof.angle}};
            add (hip);
        } else {
            add (SinglePlaneRoof ("South" + house, bench::Rectangle (x, y, x + Width, y + Depth / 2), {x, y}, {x + Width, y}));
            add (SinglePlaneRoof ("North" + house, bench::Rectangle (x, y + Depth / 2, x + Width, y + Depth), {x + Width, y + Depth},
                                  {x, y + Depth}));
        }
        const host::Polygon walls[] = {
            bench::Rectangle (x, y, x + Width, y + 0.3), bench::Rectangle (x + Width - 0.3, y, x + Width, y + Depth),
            bench::Rectangle (x, y + Depth - 0.3, x + Width, y + Depth), bench::Rectangle (x, y, x + 0.3, y + Depth)};
        for (int w = 0; w < 4; ++w) {
            host::ProjectElement wall = Element (API_WallID, "Wall" + house + "-" + std::to_string (w + 1));
            wall.wall.outline = walls[w];
            wall.wall.begin = walls[w].contours[0][0];
            wall.wall.end = walls[w].contours[0][1];
            wall.wall.height = 3.0;
            wall.wall.thickness = 0.3;
            add (wall);
        }
    }
    return {std::move (state), std::move (selected)};
}

// Select, Place Roof Tiles..., OK on the page as it comes, confirm the review.
std::string Journey (const std::vector<std::string>& selected)
{
    std::ostringstream text;
    text << R"({"steps": [{"do": "select", "elements": [)";
    for (size_t i = 0; i < selected.size (); ++i)
        text << (i == 0 ? "" : ", ") << '"' << selected[i] << '"';
    text << R"(]}, {"do": "menu", "menu": 32501},
        {"do": "pageWait", "selector": "body[data-state=ready]"},
        {"do": "pageClick", "selector": "#ok"},
        {"do": "clickPalette", "palette": 32601, "item": 1}]})";
    return text.str ();
}

bool StartHost (std::string& error)
{
    // The first menu command asks for updates: nobody answers on the loopback.
    setenv ("ARDENO_UPDATE_HOST", "127.0.0.1:1", 0);
    setenv ("ARDENO_ANALYTICS_HOST", "127.0.0.1:1", 0);
    SetImportedFuncAddrs (&host::GetFunctionTable ());
    host::Resources ().Clear ();
    if (!host::Resources ().LoadFolder (std::string (ARDENO_BUNDLE_DIR) + "/Resources", error))
        return false;
    host::Project ().Clear ();
    if (!host::TheAddOn ().IsLoaded ()) {
        AddOnEntryPoints entries {};
        GetExportedFuncAddrs (&entries);
        if (!host::TheAddOn ().StartLinked (entries, ARDENO_BUNDLE_DIR, error))
            return false;
    }
    return host::PanelWindows::StartGtk (error);
}

size_t CountOf (API_ElemTypeID type)
{
    return host::Project ().ElementsOfType (type).size ();
}

std::vector<std::pair<int, double>> measuredJourneys;

void BM_EstateTilingJourney (benchmark::State& state)
{
    const int houses = static_cast<int> (state.range (0));
    std::string error;
    if (!StartHost (error)) {
        state.SkipWithError (error.c_str ());
        return;
    }
    auto [estate, selected] = Estate (houses);
    const std::string journey = Journey (selected);
    double seconds = 0.0;
    for (auto _ : state) {
        host::Project ().Adopt (estate, {}, 0, false);
        host::model3d::TheProjectModel ().Clear ();
        std::ostringstream out;
        const auto start = std::chrono::steady_clock::now ();
        const bool played = host::PlaySessionText (journey, "estate", out, error);
        const double taken = bench::Seconds (start);
        state.SetIterationTime (taken);
        seconds += taken;
        // At least a tile object per roof plane: the review was confirmed.
        if (!played || CountOf (API_ObjectID) < static_cast<size_t> (houses) * 3) {
            state.SkipWithError ((played ? "the journey placed too few objects" : error).c_str ());
            break;
        }
        state.counters["objects"] = static_cast<double> (CountOf (API_ObjectID));
    }
    host::Dialogs ().CloseAllPalettes ();
    const double perRun = seconds / static_cast<double> (state.iterations ());
    for (const auto& [count, earlier] : measuredJourneys)
        if (count == 1000)
            state.counters["vs1000"] = perRun / earlier;
    measuredJourneys.emplace_back (houses, perRun);
}
BENCHMARK (BM_EstateTilingJourney)->Arg (1000)->Arg (2000)->Arg (3000)->Iterations (2)->UseManualTime ()->Unit (benchmark::kMillisecond);

} // namespace
