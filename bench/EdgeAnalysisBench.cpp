// The edge analysis of a tiling run, from the selection to classified edges, and the
// whole run up to the open review palette, on rows of houses: 10 x 8 m, 2 m apart, hip roofs of four planes and gables of two
// single-plane roofs taking turns, four walls each, all selected. The 3D models of
// the roofs are built afresh in every run, as after opening a project.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ACAPinc.h"
#include "BenchSupport.hpp"
#include "ResourceIds.hpp"
#include "RoofTiling.hpp"
#include "SettingsRecords.hpp"
#include "TilePlacement.hpp"
#include "addon/AddOn.hpp"
#include "dialogs/DialogDriver.hpp"
#include "AnalysisDriver.hpp"
#include "RoofPlanes.hpp"
#include "api/FunctionTable.hpp"
#include "model3d/ProjectModel.hpp"
#include "project/Project.hpp"
#include "resources/ResourceStore.hpp"

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Slope = Pi / 6.0;
constexpr int HousesPerRow = 20;

API_Guid Guid (int n)
{
    char text[40];
    std::snprintf (text, sizeof text, "00000000-0000-0000-0000-%012d", n);
    return APIGuidFromString (text);
}

host::ProjectElement Roof (int n, const host::Polygon& outline)
{
    host::ProjectElement e;
    e.guid = Guid (n);
    e.type = API_RoofID;
    e.fileId = "R" + std::to_string (n);
    e.roof.roofClass = host::PlaneRoof;
    e.roof.structure = host::BasicStructure;
    e.roof.buildingMaterial = 1;
    e.roof.thickness = 0.3;
    e.roof.level = 3.0;
    e.roof.posSign = true;
    e.roof.angle = Slope;
    e.roof.outline = outline;
    return e;
}

// A single-plane roof rising from the pivot line begin-end to its left.
host::ProjectElement GableHalf (int n, const host::Polygon& outline, host::Point2 begin, host::Point2 end)
{
    host::ProjectElement e = Roof (n, outline);
    e.roof.baseLine[0] = begin;
    e.roof.baseLine[1] = end;
    return e;
}

host::ProjectElement HipRoof (int n, const host::Polygon& pivot)
{
    host::ProjectElement e = Roof (n, pivot);
    e.roof.roofClass = host::PolyRoof;
    e.roof.pivot = pivot;
    e.roof.levels = {{0.0, Slope}};
    return e;
}

host::ProjectElement Wall (int n, const host::Polygon& outline)
{
    host::ProjectElement e;
    e.guid = Guid (n);
    e.type = API_WallID;
    e.fileId = "W" + std::to_string (n);
    e.wall.buildingMaterial = 2;
    e.wall.outline = outline;
    e.wall.begin = outline.contours[0][0];
    e.wall.end = outline.contours[0][1];
    e.wall.height = 3.0;
    return e;
}

// The point turned about the origin by `degrees`.
host::Point2 Turned (host::Point2 p, double degrees)
{
    const double a = degrees * Pi / 180.0;
    return {std::cos (a) * p.x - std::sin (a) * p.y, std::sin (a) * p.x + std::cos (a) * p.y};
}

void Turn (host::Polygon& polygon, double degrees)
{
    for (auto& contour : polygon.contours)
        for (auto& p : contour)
            p = Turned (p, degrees);
}

// Houses until the roofs have at least `planes` planes, the whole plan turned by
// `degrees`; the selection holds everything.
host::ProjectState Houses (int planes, double degrees, std::vector<API_Guid>* selection)
{
    host::ProjectState state = bench::GroundFloorProject ();
    for (int i = 1; i <= 2; ++i) {
        host::SurfaceMaterial s;
        s.index = i;
        s.name = i == 1 ? "Roof Tiles" : "Plaster";
        state.attributes.surfaces.Put (s);
        host::BuildingMaterial b;
        b.index = i;
        b.name = s.name;
        b.surface = i;
        state.attributes.buildingMaterials.Put (b);
    }
    int n = 0;
    for (int house = 0, count = 0; count < planes; ++house) {
        const double x0 = 12.0 * (house % HousesPerRow);
        const double y0 = 10.0 * (house / HousesPerRow);
        const double x1 = x0 + 10.0;
        const double y1 = y0 + 8.0;
        const double ym = y0 + 4.0;
        if (house % 2 == 0) {
            state.elements.push_back (HipRoof (++n, bench::Rectangle (x0, y0, x1, y1)));
            count += 4;
        } else {
            state.elements.push_back (GableHalf (++n, bench::Rectangle (x0, y0, x1, ym), {x0, y0}, {x1, y0}));
            state.elements.push_back (GableHalf (++n, bench::Rectangle (x0, ym, x1, y1), {x1, y1}, {x0, y1}));
            count += 2;
        }
        const double t = 0.3;
        state.elements.push_back (Wall (++n, bench::Rectangle (x0, y0, x1, y0 + t)));
        state.elements.push_back (Wall (++n, bench::Rectangle (x1 - t, y0 + t, x1, y1 - t)));
        state.elements.push_back (Wall (++n, bench::Rectangle (x0, y1 - t, x1, y1)));
        state.elements.push_back (Wall (++n, bench::Rectangle (x0, y0 + t, x0 + t, y1 - t)));
    }
    if (degrees != 0.0) {
        for (host::ProjectElement& e : state.elements) {
            Turn (e.roof.outline, degrees);
            Turn (e.roof.pivot, degrees);
            Turn (e.wall.outline, degrees);
            for (host::Point2& p : e.roof.baseLine)
                p = Turned (p, degrees);
            e.wall.begin = Turned (e.wall.begin, degrees);
            e.wall.end = Turned (e.wall.end, degrees);
        }
    }
    for (const host::ProjectElement& e : state.elements)
        selection->push_back (e.guid);
    return state;
}

std::vector<API_Guid> UseHouses (int planes, double degrees = 0.0)
{
    SetImportedFuncAddrs (&host::GetFunctionTable ());
    std::string error;
    host::Resources ().Clear ();
    host::Resources ().LoadFolder (std::string (ARDENO_BUNDLE_DIR) + "/Resources", error);
    std::vector<API_Guid> selection;
    host::ProjectState state = Houses (planes, degrees, &selection);
    host::Project ().Clear ();
    host::Project ().Adopt (std::move (state), selection, 0, false);
    return selection;
}

// Seconds per run of the whole analysis and of its read, by plane count and turn.
struct Times {
    double analysis = 0.0;
    double read = 0.0;
};
std::vector<std::pair<std::pair<int, int>, Times>> measured;

// One analysis as the tile command runs it, in one undo step; the read alone is timed
// in a second pass over the same project. The second argument turns the plan (degrees):
// the analysis then runs in the roofs' own frame.
void BM_EdgeAnalysisOfHouses (benchmark::State& state)
{
    const int planes = static_cast<int> (state.range (0));
    const int degrees = static_cast<int> (state.range (1));
    UseHouses (planes, degrees);
    double analysis = 0.0, read = 0.0;
    size_t readPlanes = 0;
    for (auto _ : state) {
        host::model3d::TheProjectModel ().Clear ();
        auto start = std::chrono::steady_clock::now ();
        bool ok = false;
        ACAPI_CallUndoableCommand ("Analyse", [&] () -> GSErrCode {
            ok = RunEdgeAnalysis ();
            return NoError;
        });
        analysis += bench::Seconds (start);
        readPlanes = roofs.GetSize ();
        EdgeAnalysisCleanUp ();
        if (!ok) {
            state.SkipWithError ("analysis failed");
            break;
        }

        state.PauseTiming ();
        host::model3d::TheProjectModel ().Clear ();
        start = std::chrono::steady_clock::now ();
        ACAPI_CallUndoableCommand ("Read", [&] () -> GSErrCode {
            ReadSelectionForAnalysis ();
            return NoError;
        });
        read += bench::Seconds (start);
        EdgeAnalysisCleanUp ();
        state.ResumeTiming ();
    }
    const double runs = static_cast<double> (state.iterations ());
    Times times {analysis / runs, read / runs};
    state.counters["planes"] = static_cast<double> (readPlanes);
    state.counters["readShare"] = times.read / times.analysis;
    for (const auto& [key, earlier] : measured)
        if (key.first * 10 == planes && key.second == degrees)
            state.counters["vs200"] = times.analysis / earlier.analysis;
    measured.push_back ({{planes, degrees}, times});
}
BENCHMARK (BM_EdgeAnalysisOfHouses)
    ->Args ({200, 0})
    ->Args ({2000, 0})
    ->Args ({200, 30})
    ->Args ({2000, 30})
    ->Unit (benchmark::kMillisecond)
    ->UseRealTime ();

std::vector<std::pair<int, double>> measuredRuns;

// A tiling run as the tile command starts it, in one undo step, from the selection to the
// open review palette (one review object per joint group). Closing the palette, which
// deletes the review objects, and selecting the houses again are not timed.
void BM_TilingRunOfHouses (benchmark::State& state)
{
    const int planes = static_cast<int> (state.range (0));
    const std::vector<API_Guid> houses = UseHouses (planes);
    std::string error;
    if (!host::TheAddOn ().IsLoaded ()) {
        AddOnEntryPoints entries {};
        GetExportedFuncAddrs (&entries);
        if (!host::TheAddOn ().StartLinked (entries, ARDENO_BUNDLE_DIR, error)) {
            state.SkipWithError (error.c_str ());
            return;
        }
    }
    if (RoofTiling::LoadAddOnLibrary () != NoError) {
        state.SkipWithError ("the object library cannot be read");
        return;
    }
    dlgres = DlgRes {};
    dlgres.layer = 1;
    initial_actStory = static_cast<short> (host::Project ().CurrentStory ());
    rtcbd.userData = &dlgres;
    rtcbd.placeOne = ArdenoRoofPlaceOne;
    double seconds = 0.0;
    for (auto _ : state) {
        host::model3d::TheProjectModel ().Clear ();
        const auto start = std::chrono::steady_clock::now ();
        RoofTiling run (&rtcbd);
        ACAPI_CallUndoableCommand ("", [&run] () -> GSErrCode {
            run.DoTiles ();
            return NoError;
        });
        seconds += bench::Seconds (start);

        state.PauseTiming ();
        const bool opened = DGIsModelessDialogVisible (EdgeReviewPaletteId);
        host::Dialogs ().CloseAllPalettes ();
        host::Project ().SetSelection (houses);
        state.ResumeTiming ();
        if (!opened) {
            state.SkipWithError ("the review palette did not open");
            break;
        }
    }
    const double perRun = seconds / static_cast<double> (state.iterations ());
    bench::CompareWithTenth (state, measuredRuns, perRun);
}
BENCHMARK (BM_TilingRunOfHouses)->Arg (200)->Arg (2000)->Unit (benchmark::kMillisecond)->UseRealTime ();

} // namespace
