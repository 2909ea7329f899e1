#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit and
# scenario tests, the scenarios of a build for host version 25, then the same again
# optimised under AddressSanitizer and UBSan, then each fuzz target for a bounded run.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
BUILD_DIR=build ./tools/build.sh
(cd build && ctest --output-on-failure -j "$(nproc)")
# One build for another host version (25: no attribute folders), in its own tree: only the
# host, the bundle and the service peer, and only the scenarios whose answers differ.
cmake -S . -B build-v25 -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} -DARDENO_HOST_VERSION=25 \
    -DARDENO_BENCHMARKS=OFF > build-v25.cmake.log 2>&1 || { cat build-v25.cmake.log; exit 1; }
cmake --build build-v25 -j "$(nproc)" --target ardeno-host Ardeno service-peer
(cd build-v25 && ctest --output-on-failure --no-tests=error -R '^scenarios-v25$')
if [ "${ARDENO_SKIP_SANITIZERS:-0}" != "1" ]; then
    # One clang tree serves the sanitized tests and the fuzz targets.
    CC=clang CXX=clang++ BUILD_DIR=build-asan BUILD_TYPE=RelWithDebInfo ./tools/build.sh \
        -DARDENO_SANITIZE=ON -DARDENO_FUZZ=ON -DARDENO_BENCHMARKS=OFF
    (cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$(nproc)")
    if [ "${ARDENO_SKIP_FUZZ:-0}" != "1" ]; then
        # 20,000 executions or 45 s each; the Base64 and page-text targets a million.
        FUZZ_BUILD_DIR=build-asan ./tools/fuzz.sh 20000 45
    fi
fi
