// Base64Encode of 1 MiB and 4 MiB: the time grows with the size (at most 5 times for 4 times the bytes).
#include <benchmark/benchmark.h>

#include <vector>

#include "crypt/Base64Utils.hpp"

namespace {

void Base64EncodeBytes (benchmark::State& state)
{
    std::vector<unsigned char> bytes (static_cast<size_t> (state.range (0)));
    for (size_t i = 0; i < bytes.size (); ++i)
        bytes[i] = static_cast<unsigned char> (i * 131 + (i >> 8));
    for (auto _ : state) {
        GS::UniString text = vemrox::Base64Encode (bytes.data (), bytes.size ());
        benchmark::DoNotOptimize (text);
    }
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations ()) * state.range (0));
}

BENCHMARK (Base64EncodeBytes)->Arg (1 << 20)->Arg (4 << 20)->Unit (benchmark::kMillisecond);

} // namespace
