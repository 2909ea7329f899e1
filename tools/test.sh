#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit and
# scenario tests (the unit tests also all in one process), the scenarios of a build for
# host version 25, then the same again optimised under AddressSanitizer and UBSan, then
# each fuzz target for a bounded run.
# A soak of rounds on the example house follows each of the two test runs.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
BUILD_DIR=build ./tools/build.sh
(cd build && ctest --output-on-failure -j "$(nproc)")
# ctest runs each unit test in a process of its own; the whole binary must also pass in
# one process, where every test finds the state the others left.
./tools/with-display.sh build/tests/unit_tests --gtest_brief=1
# 100 rounds in one host run: the host must not grow (bench/soak/soak.py prints PASS or FAIL).
./tools/with-display.sh python3 bench/soak/soak.py --host build/ardeno-host --bundle build/Ardeno.bundle --rounds 100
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
    # 20 rounds under leak detection, with the web engine's one-time blocks suppressed as
    # for the page tests: a leak ends the host with an error and fails the soak.
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=use_tls=1:suppressions=$PWD/tests/lsan-web-engine.supp \
        UBSAN_OPTIONS=suppressions=$PWD/tests/support/ubsan.supp \
        ./tools/with-display.sh python3 bench/soak/soak.py --host build-asan/ardeno-host --bundle build-asan/Ardeno.bundle --rounds 20
    if [ "${ARDENO_SKIP_FUZZ:-0}" != "1" ]; then
        # 20,000 executions or 45 s each (the session player up to 180 s); the Base64 and
        # page-text targets a million.
        FUZZ_BUILD_DIR=build-asan ./tools/fuzz.sh 20000 45
    fi
fi
