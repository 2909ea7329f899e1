// One page answer with icons at the largest sizes a page may ask for, through the built-in
// "get-fills" command as a page sends it: the answer's drawing budget (32 megapixels drawn,
// 32 MB of images) must keep each under 2 s.
//   IdenticalRequests: 40 radial gradient fills, 16 identical requests of three
//     1024 x 1024 images (each fill's image is drawn once and shared).
//   ManyFills: 200 fills of all six kinds, 16 requests of three 1024 x 1024 images.
//   WorstWithinBudget: 32 fills of the kind given (radial, linear gradient, vector), one
//     request of a 1024 x 1024 button: the whole budget drawn, nothing left out.
//   SymbolLinesWithinBudget: 32 symbol line types of 30 circles repeated 103 times in one
//     1024 x 1024 image each: 98,880 of the answer's 100,000 shapes.
// Counters: answerMB (the answer text), leftOut (1 when the report line was written).
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <string>

#include "ACAPinc.h"
#include "BrowserHelpers.hpp"
#include "api/FunctionTable.hpp"
#include "project/ProjectFile.hpp"
#include "report/ReportWindow.hpp"
#include "resources/ResourceStore.hpp"

namespace {

const char* const KindNames[] = {"vector", "symbol", "solid", "empty", "linearGradient", "radialGradient"};

// The host's table handed to the add-on's glue and the bundle's resources loaded.
bool BindHostWithResources (benchmark::State& state)
{
    SetImportedFuncAddrs (&host::GetFunctionTable ());
    std::string error;
    host::Resources ().Clear ();
    if (!host::Resources ().LoadFolder (std::string (ARDENO_BUNDLE_DIR) + "/Resources", error)) {
        state.SkipWithError (error.c_str ());
        return false;
    }
    return true;
}

// fills of kind (or of every kind in turn for kind < 0), each with a pattern of its own.
bool LoadFills (benchmark::State& state, int count, int kind)
{
    if (!BindHostWithResources (state))
        return false;
    std::string error;
    std::string project = R"({"format":"ardeno-project","version":1,"fills":[)";
    for (int i = 1; i <= count; ++i)
        project += std::string (i > 1 ? "," : "") + R"({"name":"Fill )" + std::to_string (i) + R"(","kind":")" +
                   KindNames[kind < 0 ? i % 6 : kind] + R"(","spacingX":0.2,"spacingY":)" +
                   std::to_string (0.05 + 0.001 * i) + "}";
    project += "]}";
    if (!host::LoadProjectText (project, "bench.json", error)) {
        state.SkipWithError (error.c_str ());
        return false;
    }
    return true;
}

std::string Requests (int count, int button, int list, int tooltip)
{
    std::string sizes = "[";
    for (int i = 0; i < count; ++i) {
        const auto side = [] (int s) {
            return R"({"width":)" + std::to_string (s) + R"(,"height":)" + std::to_string (s) + "}";
        };
        sizes += std::string (i > 0 ? "," : "") + R"({"size":"normal","button":)" + side (button) + R"(,"list":)" +
                 side (list) + R"(,"tooltip":)" + side (tooltip) + "}";
    }
    return sizes + "]";
}

// count symbol line types of 30 circles, period 4 (10 pixels in the icon).
bool LoadSymbolLines (benchmark::State& state, int count)
{
    if (!BindHostWithResources (state))
        return false;
    std::string error;
    std::string items;
    for (int i = 0; i < 30; ++i)
        items += std::string (i > 0 ? "," : "") + R"({"type":"circle","begPos":[)" + std::to_string (0.06 * i) +
                 R"(,0.0],"radius":0.2})";
    std::string project = R"({"format":"ardeno-project","version":1,"lineTypes":[)";
    for (int i = 1; i <= count; ++i)
        project += std::string (i > 1 ? "," : "") + R"({"name":"Line )" + std::to_string (i) +
                   R"(","kind":"symbol","period":4,"height":0.01,"items":[)" + items + "]}";
    project += "]}";
    if (!host::LoadProjectText (project, "bench.json", error)) {
        state.SkipWithError (error.c_str ());
        return false;
    }
    return true;
}

typedef GSErrCode (*Command) (const rapidjson::Value&, std::string&, vemrox::PipeClient*);

void Answer (benchmark::State& state, const std::string& sizesText, Command read = &vemrox::BrowserHelpers::GetFills)
{
    rapidjson::Document sizes;
    sizes.Parse (sizesText.c_str ());
    std::string answer;
    bool leftOut = false;
    for (auto _ : state) {
        host::Reports ().Clear ();
        answer.clear ();
        if (read (sizes, answer, nullptr) != NoError) {
            state.SkipWithError ("the command failed");
            return;
        }
        leftOut = !host::Reports ().Entries ().empty ();
    }
    state.counters["answerMB"] = answer.size () / 1048576.0;
    state.counters["leftOut"] = leftOut ? 1.0 : 0.0;
}

void IconAnswerIdenticalRequests (benchmark::State& state)
{
    if (LoadFills (state, 40, 5))
        Answer (state, Requests (16, 1024, 1024, 1024));
}

void IconAnswerManyFills (benchmark::State& state)
{
    if (LoadFills (state, 200, -1))
        Answer (state, Requests (16, 1024, 1024, 1024));
}

void IconAnswerWorstWithinBudget (benchmark::State& state)
{
    if (LoadFills (state, 32, static_cast<int> (state.range (0))))
        Answer (state, Requests (1, 1024, 0, 0));
}

void IconAnswerSymbolLinesWithinBudget (benchmark::State& state)
{
    if (LoadSymbolLines (state, 32))
        Answer (state, Requests (1, 1024, 0, 0), &vemrox::BrowserHelpers::GetLines);
}

BENCHMARK (IconAnswerIdenticalRequests)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (IconAnswerManyFills)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (IconAnswerWorstWithinBudget)->Arg (5)->Arg (4)->Arg (0)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (IconAnswerSymbolLinesWithinBudget)->Unit (benchmark::kMillisecond)->Iterations (3);

} // namespace
