#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ (or $FUZZ_BUILD_DIR) and runs
# each one, seeded with the example and scenario files. Usage: tools/fuzz.sh [RUNS] [SECONDS] [TARGET...]
# (defaults: 20000 executions or 60 s per target, whichever comes first; all targets).
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-20000}
SECONDS_PER_TARGET=${2:-60}
shift $(( $# > 2 ? 2 : $# ))
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=(fuzz_project_loader fuzz_session_player fuzz_library_file fuzz_page_protocol)

BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARDENO_SANITIZE=ON -DARDENO_FUZZ=ON \
    -DARDENO_BENCHMARKS=OFF > "$BUILD_DIR.cmake.log" 2>&1 || { cat "$BUILD_DIR.cmake.log"; exit 1; }
cmake --build "$BUILD_DIR" -j "$(nproc)" --target "${TARGETS[@]}"

# Seeds: the files of the kind each target reads, from the examples and the scenarios.
seeds () {
    case "$1" in
        fuzz_project_loader) find examples tests/scenarios -name 'project*.json' ;;
        fuzz_session_player) find examples tests/scenarios -name 'session*.json' ;;
        fuzz_library_file)   find Ardeno/Resources tests -name '*.lib' -o -name 'library*.json' ;;
        fuzz_page_protocol)  find tests/fuzz/corpus/page_protocol -type f ;;
    esac
}

for target in "${TARGETS[@]}"; do
    corpus="$BUILD_DIR/corpus/$target"
    mkdir -p "$corpus" "$BUILD_DIR/artifacts"
    seeds "$target" | while read -r f; do cp "$f" "$corpus/$(echo "$f" | tr '/' '_')"; done
    runs=$RUNS; secs=$SECONDS_PER_TARGET; max_len=65536
    # The page texts guard against script injection: a million inputs at least (about two
    # minutes on an idle machine; the time limit only guards a slow one), short ones.
    if [ "$target" = fuzz_page_protocol ]; then
        runs=$(( runs < 1000000 ? 1000000 : runs )); secs=$(( secs < 240 ? 240 : secs )); max_len=4096
    fi
    echo "== $target: $runs executions or ${secs} s"
    # Runs in a scratch folder: nothing a mutated input names is read or written in the tree.
    (cd "$BUILD_DIR/artifacts" && ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
        "../fuzz/$target" -runs="$runs" -max_total_time="$secs" -max_len="$max_len" \
        -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 "../corpus/$target" 2>&1 | tail -n 15)
done
