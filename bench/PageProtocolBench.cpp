// Escaping a page's text for a script must stay linear: a text where every character
// needs its escape, at 1 MiB and 4 MiB.
#include <string>

#include <benchmark/benchmark.h>

#include "WebUtils.hpp"

namespace {

std::string AllEscaped (size_t bytes)
{
    // Two-character escapes, \u00XX controls and the line separators, in turn.
    const std::string cycle = std::string ("\\\"/\n\b\f\r\t\x01\x1f") + "\xE2\x80\xA8\xE2\x80\xA9";
    std::string text;
    text.reserve (bytes);
    while (text.size () + cycle.size () <= bytes)
        text += cycle;
    text.append (bytes - text.size (), '"');
    return text;
}

void BM_ToJSONStringAllEscaped (benchmark::State& state)
{
    const std::string text = AllEscaped (static_cast<size_t> (state.range (0)));
    for (auto _ : state)
        benchmark::DoNotOptimize (vemrox::WebUtils::ToJSONString (text));
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations ()) * state.range (0));
}

BENCHMARK (BM_ToJSONStringAllEscaped)->Arg (1 << 20)->Arg (4 << 20)->Unit (benchmark::kMillisecond);

} // namespace
