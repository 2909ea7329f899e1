// Ridge objects over rows of hipped roofs (10 x 6 m pivots, four planes each, touching
// end to end, 20 to a row, rows 2 m apart): the end codes of every edge, and the
// placement of every ridge object with its shared-edge records, as the tiling run's
// placement does them, with the nearby-plane index open over the planes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "ACAPinc.h"
#include "BenchSupport.hpp"
#include "PlaneVertexIndex.hpp"
#include "RidgePlacement.hpp"
#include "RoofPlanes.hpp"
#include "RoofTiling.hpp"
#include "SettingsRecords.hpp"
#include "addon/AddOn.hpp"
#include "api/FunctionTable.hpp"
#include "project/Project.hpp"
#include "resources/ResourceStore.hpp"

namespace {

constexpr int RoofsPerRow = 20;

myRoof_T Plane (std::vector<API_Coord3D> points, const std::vector<short>& codes, const API_Guid& roof)
{
    points.push_back (points.front ());
    myRoof_T plane;
    plane.roofGuid = roof;
    for (const API_Coord3D& p : points) {
        plane.vertices.Push (p);
        plane.edgeObjects.Push (APINULLGuid);
    }
    for (short c : codes)
        plane.status.Push (c);
    plane.status.Push (-1);
    return plane;
}

// Planes west, south, east, north of a hipped roof on (x, y)-(x + 10, y + 6), 45
// degrees from level 3, with the edge codes the analysis gives them.
void AddHipRoof (GS::Array<myRoof_T>& planes, double x, double y, const API_Guid& roof)
{
    planes.Push (Plane ({{x, y + 6, 3}, {x, y, 3}, {x + 3, y + 3, 6}}, {11, 41, 41}, roof));
    planes.Push (Plane ({{x, y, 3}, {x + 10, y, 3}, {x + 7, y + 3, 6}, {x + 3, y + 3, 6}}, {11, 41, 31, 41}, roof));
    planes.Push (Plane ({{x + 10, y, 3}, {x + 10, y + 6, 3}, {x + 7, y + 3, 6}}, {11, 41, 41}, roof));
    planes.Push (Plane ({{x + 10, y + 6, 3}, {x, y + 6, 3}, {x + 3, y + 3, 6}, {x + 7, y + 3, 6}}, {11, 41, 31, 41}, roof));
}

API_Guid RoofGuid (int n)
{
    char text[40];
    std::snprintf (text, sizeof text, "00000000-0000-0000-0000-%012d", n + 1);
    return APIGuidFromString (text);
}

double X (int n) { return 10.0 * (n % RoofsPerRow); }
double Y (int n) { return 8.0 * (n / RoofsPerRow); }

// Roofs until there are `planeCount` planes; roof n's planes name host roof n.
GS::Array<myRoof_T> HipGrid (int planeCount, bool withRoofs)
{
    GS::Array<myRoof_T> planes;
    for (int n = 0; static_cast<int> (planes.GetSize ()) < planeCount; ++n)
        AddHipRoof (planes, X (n), Y (n), withRoofs ? RoofGuid (n) : APINULLGuid);
    return planes;
}

// A project with one story, the layer the objects go on and the hipped roofs the
// ridge objects are linked to.
void UseProject (int roofs)
{
    SetImportedFuncAddrs (&host::GetFunctionTable ());
    std::string error;
    host::Resources ().Clear ();
    host::Resources ().LoadFolder (std::string (ARDENO_BUNDLE_DIR) + "/Resources", error);
    host::ProjectState state = bench::GroundFloorProject ();
    for (int n = 0; n < roofs; ++n) {
        host::ProjectElement roof;
        roof.guid = RoofGuid (n);
        roof.type = API_RoofID;
        roof.fileId = "R" + std::to_string (n + 1);
        roof.roof.roofClass = host::PolyRoof;
        roof.roof.thickness = 0.3;
        roof.roof.level = 3.0;
        roof.roof.angle = 0.7853981633974483;
        host::Polygon pivot;
        pivot.contours.push_back ({{X (n), Y (n)}, {X (n) + 10, Y (n)}, {X (n) + 10, Y (n) + 6}, {X (n), Y (n) + 6}});
        roof.roof.outline = pivot;
        roof.roof.pivot = pivot;
        roof.roof.levels = {{0.0, roof.roof.angle}};
        state.elements.push_back (roof);
    }
    host::Project ().Clear ();
    host::Project ().Adopt (std::move (state), {}, 0, true);
}

std::vector<std::pair<int, double>> measuredCodes;

void BM_RidgeEndCodesOfHipGrid (benchmark::State& state)
{
    const GS::Array<myRoof_T> planes = HipGrid (static_cast<int> (state.range (0)), false);
    double seconds = 0.0;
    int free = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now ();
        const PlaneVertexScope nearby (planes);
        free = 0;
        for (GS::USize p = 0; p < planes.GetSize (); ++p)
            for (GS::USize e = 0; e + 1 < planes[p].vertices.GetSize (); ++e)
                free += RidgeEndCodes (planes, p, e).lower == FreeLowerEnd ? 1 : 0;
        seconds += bench::Seconds (start);
        benchmark::DoNotOptimize (free);
    }
    state.counters["freeFeet"] = free;
    bench::CompareWithTenth (state, measuredCodes, seconds / static_cast<double> (state.iterations ()));
}
BENCHMARK (BM_RidgeEndCodesOfHipGrid)->Arg (200)->Arg (2000)->MinTime (2.0)->Unit (benchmark::kMillisecond)->UseRealTime ();

std::vector<std::pair<int, double>> measuredPlacements;

// Every edge of every plane through RoofPlaceRidge in one undo step, as the placing
// callback calls it; undoing the step is not timed.
void BM_RidgePlacementOfHipGrid (benchmark::State& state)
{
    const int planeCount = static_cast<int> (state.range (0));
    UseProject ((planeCount + 3) / 4);
    std::string error;
    if (!host::TheAddOn ().IsLoaded ()) {
        AddOnEntryPoints entries {};
        GetExportedFuncAddrs (&entries);
        if (!host::TheAddOn ().StartLinked (entries, ARDENO_BUNDLE_DIR, error)) {
            state.SkipWithError (error.c_str ());
            return;
        }
    }
    GSErrCode loaded = NoError;
    ACAPI_CallUndoableCommand ("Library", [&loaded] () -> GSErrCode {
        loaded = RoofTiling::LoadAddOnLibrary ();
        return NoError;
    });
    if (loaded != NoError) {
        state.SkipWithError ("the object library cannot be loaded");
        return;
    }
    dlgres.layer = 1;
    initial_actStory = 0;
    const GS::Array<myRoof_T> grid = HipGrid (planeCount, true);
    double seconds = 0.0;
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming ();
        GS::Array<myRoof_T> planes = grid;
        const size_t before = host::Project ().Elements ().size ();
        state.ResumeTiming ();
        const auto start = std::chrono::steady_clock::now ();
        ACAPI_CallUndoableCommand ("Ridges", [&planes] () -> GSErrCode {
            const PlaneVertexScope nearby (planes);
            for (GS::USize p = 0; p < planes.GetSize (); ++p)
                for (GS::USize e = 0; e + 1 < planes[p].vertices.GetSize (); ++e)
                    RoofPlaceRidge (planes, p, e, -0.001);
            return NoError;
        });
        seconds += bench::Seconds (start);
        state.PauseTiming ();
        objects = host::Project ().Elements ().size () - before;
        host::Project ().Undo ();
        // The redo step would otherwise be freed by the next step, inside the timing.
        host::Project ().ClearJournal ();
        state.ResumeTiming ();
        if (objects == 0) {
            state.SkipWithError ("no ridge object was placed");
            break;
        }
    }
    state.counters["objects"] = static_cast<double> (objects);
    bench::CompareWithTenth (state, measuredPlacements, seconds / static_cast<double> (state.iterations ()));
}
BENCHMARK (BM_RidgePlacementOfHipGrid)->Arg (200)->Arg (2000)->MinTime (2.0)->Unit (benchmark::kMillisecond)->UseRealTime ();

} // namespace
