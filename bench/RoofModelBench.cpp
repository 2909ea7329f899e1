// Building the 3D model of multi-plane roofs: an L-shaped house, 40-corner outlines, and
// how the time grows from 400 to 1,600 pivot vertices.
#include <benchmark/benchmark.h>

#include "model3d/RoofModel.hpp"

#include <cmath>
#include <ctime>
#include <map>
#include <string>

namespace {

using namespace host::model3d;

RoofInput MultiPlaneRoof (const Contour2& pivot, const Contour2& contour, Int32 levels)
{
    RoofInput input;
    input.roof.roofClass = API_PolyRoofID;
    input.roof.shellBase.thickness = 0.3;
    input.roof.shellBase.level = 3.0;
    input.roof.u.polyRoof.levelNum = levels;
    input.roof.u.polyRoof.levelData[0] = {0.0, 0.7};
    input.roof.u.polyRoof.levelData[1] = {1.5, 0.4};
    input.pivot = {pivot};
    input.outline = {contour};
    input.materials = {API_AttributeIndex (1), API_AttributeIndex (2), API_AttributeIndex (3)};
    return input;
}

// A comb of ten wings on a long body: 40 corners, all right angles.
Contour2 FortyCornerComb ()
{
    Contour2 outline {{0, 0}, {58, 0}};
    for (int wing = 9; wing >= 0; --wing) {
        const double x = wing * 6.0;
        const double depth = 14.0 + (wing % 3) * 3.0;
        if (wing < 9)
            outline.push_back ({x + 4.0, 8.0});
        outline.push_back ({x + 4.0, 8.0 + depth});
        outline.push_back ({x, 8.0 + depth});
        if (wing > 0)
            outline.push_back ({x, 8.0});
    }
    return outline;
}

// 40 corners round a centre, in and out by irregular amounts.
Contour2 FortyCornerStar ()
{
    Contour2 outline;
    unsigned state = 5;
    for (int i = 0; i < 40; ++i) {
        state = state * 1664525u + 1013904223u;
        const double jitter = static_cast<double> (state >> 8) / static_cast<double> (1u << 24);
        const double a = 2.0 * 3.14159265358979323846 * i / 40.0;
        const double r = (i % 2 == 0 ? 15.0 : 11.0) + jitter;
        outline.push_back ({r * std::cos (a), r * std::sin (a)});
    }
    return outline;
}

void Run (benchmark::State& state, const RoofInput& input)
{
    size_t polygons = 0;
    for (auto _ : state) {
        Body body;
        if (BuildRoofBody (input, [] (API_AttributeIndex s) { return s.ToInt32_Deprecated (); }, body) != NoError)
            state.SkipWithError ("roof not built");
        polygons = body.polygons.size ();
        benchmark::DoNotOptimize (body);
    }
    state.counters["polygons"] = static_cast<double> (polygons);
}

void BM_RoofModelLShape (benchmark::State& state)
{
    const Contour2 pivot {{0, 0}, {12, 0}, {12, 5}, {5, 5}, {5, 12}, {0, 12}};
    const Contour2 contour {{-0.5, -0.5}, {12.5, -0.5}, {12.5, 5.5}, {5.5, 5.5}, {5.5, 12.5}, {-0.5, 12.5}};
    Run (state, MultiPlaneRoof (pivot, contour, static_cast<Int32> (state.range (0))));
}
BENCHMARK (BM_RoofModelLShape)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

void BM_RoofModelFortyCornerComb (benchmark::State& state)
{
    Run (state, MultiPlaneRoof (FortyCornerComb (), {}, static_cast<Int32> (state.range (0))));
}
BENCHMARK (BM_RoofModelFortyCornerComb)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

void BM_RoofModelFortyCornerStar (benchmark::State& state)
{
    Run (state, MultiPlaneRoof (FortyCornerStar (), {}, static_cast<Int32> (state.range (0))));
}
BENCHMARK (BM_RoofModelFortyCornerStar)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

// n corners on one circle of radius 15 m: every wavefront event falls on the centre at
// once, the skeleton's hardest case.
Contour2 CircleOutline (size_t n)
{
    Contour2 outline;
    for (size_t i = 0; i < n; ++i) {
        const double a = 2.0 * 3.14159265358979323846 * static_cast<double> (i) / static_cast<double> (n);
        outline.push_back ({15.0 * std::cos (a), 15.0 * std::sin (a)});
    }
    return outline;
}

// n corners round a centre at irregular radii between 20 and 25 m: about half of them
// reflex, so the wavefront splits many times.
Contour2 IrregularOutline (size_t n)
{
    Contour2 outline;
    unsigned state = 11;
    for (size_t i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        const double jitter = static_cast<double> (state >> 8) / static_cast<double> (1u << 24);
        const double a = 2.0 * 3.14159265358979323846 * static_cast<double> (i) / static_cast<double> (n);
        outline.push_back ({(20.0 + 5.0 * jitter) * std::cos (a), (20.0 + 5.0 * jitter) * std::sin (a)});
    }
    return outline;
}

// One level at 30 degrees over a pivot polygon of state.range (0) vertices. The run at
// 1,600 vertices reports its time per model over the run at 400 as "vs400": 4 for time
// growing linearly with the count, 16 for growing with its square.
void RunManyCorners (benchmark::State& state, Contour2 (*outline) (size_t), const char* shape)
{
    static std::map<std::string, double> secondsAt400;
    const size_t n = static_cast<size_t> (state.range (0));
    RoofInput input = MultiPlaneRoof (outline (n), {}, 1);
    input.roof.u.polyRoof.levelData[0] = {0.0, 3.14159265358979323846 / 6.0};
    // Processor time, as the benchmark's CPU column: other work on the machine does not count.
    const std::clock_t start = std::clock ();
    Run (state, input);
    const double seconds = static_cast<double> (std::clock () - start) / CLOCKS_PER_SEC / static_cast<double> (state.iterations ());
    if (n == 400)
        secondsAt400[shape] = seconds;
    else if (n == 1600 && secondsAt400.count (shape) != 0)
        state.counters["vs400"] = seconds / secondsAt400[shape];
}

void BM_RoofModelCircle (benchmark::State& state)
{
    RunManyCorners (state, CircleOutline, "circle");
}
BENCHMARK (BM_RoofModelCircle)->Arg (400)->Arg (1600)->Unit (benchmark::kMillisecond);

void BM_RoofModelIrregular (benchmark::State& state)
{
    RunManyCorners (state, IrregularOutline, "irregular");
}
BENCHMARK (BM_RoofModelIrregular)->Arg (400)->Arg (1600)->Unit (benchmark::kMillisecond);

} // namespace
