// What the benchmarks share: a project to fill, wall-clock seconds, and the ratio of the
// 2,000-plane run to the 200-plane one.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>
#include <vector>

#include "project/Project.hpp"

namespace bench {

// A project with one story, "Ground Floor", and the default layer.
inline host::ProjectState GroundFloorProject ()
{
    host::ProjectState state;
    host::Story ground;
    ground.name = "Ground Floor";
    state.stories.push_back (ground);
    host::Layer layer;
    layer.index = 1;
    layer.name = "Default Layer";
    state.attributes.layers.Put (layer);
    return state;
}

// The rectangle x0..x1 by y0..y1, counter-clockwise.
inline host::Polygon Rectangle (double x0, double y0, double x1, double y1)
{
    host::Polygon p;
    p.contours.push_back ({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    return p;
}

inline double Seconds (std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now () - from).count ();
}

// Records the seconds per run at this plane count and, at ten times an earlier count, sets
// the counter "vs200" to the ratio of the two.
inline void CompareWithTenth (benchmark::State& state, std::vector<std::pair<int, double>>& measured, double perRun)
{
    const int planes = static_cast<int> (state.range (0));
    for (const auto& [count, earlier] : measured)
        if (count * 10 == planes)
            state.counters["vs200"] = perRun / earlier;
    measured.emplace_back (planes, perRun);
}

} // namespace bench
