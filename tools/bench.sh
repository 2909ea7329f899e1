#!/usr/bin/env bash
# Runs the benchmarks of a build (build/ or $BUILD_DIR) on the current display, or on a
# virtual X server when there is none (the page benchmarks open real windows). The machine's
# load comes first, since the figures depend on it. Arguments go to ardeno_bench, e.g.
# --benchmark_filter=TileInitData|ShowToFirstRequest.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
echo "load: $(uptime)"
NO_AT_BRIDGE=1 exec ./tools/with-display.sh "$BUILD_DIR/bench/ardeno_bench" "$@"
