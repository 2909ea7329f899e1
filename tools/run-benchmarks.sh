#!/usr/bin/env bash
# Builds the release build and runs the benchmarks (extra arguments go to ardeno_bench,
# e.g. --benchmark_filter=TileInitData|ShowToFirstRequest). The page benchmarks open real
# windows: on a virtual X server when there is no display. The machine's load comes
# first, since the figures depend on it.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-release}
BUILD_TYPE=Release BUILD_DIR="$BUILD_DIR" ./tools/build.sh
echo "load: $(uptime)"
NO_AT_BRIDGE=1 exec ./tools/with-display.sh "$BUILD_DIR/bench/ardeno_bench" "$@"
