#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ (or $FUZZ_BUILD_DIR) and runs
# each one, seeded with the example and scenario files. Usage: tools/fuzz.sh [RUNS] [SECONDS] [TARGET...]
# (defaults: 20000 executions or 60 s per target, whichever comes first; all targets).
# FUZZ_JOBS sets the parallel build jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-20000}
SECONDS_PER_TARGET=${2:-60}
shift $(( $# > 2 ? 2 : $# ))
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=(fuzz_project_loader fuzz_session_player fuzz_library_file fuzz_page_request fuzz_base64 fuzz_page_protocol fuzz_update_answer fuzz_attribute_icon_sizes)

BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DARDENO_SANITIZE=ON -DARDENO_FUZZ=ON \
    -DARDENO_BENCHMARKS=OFF > "$BUILD_DIR.cmake.log" 2>&1 || { cat "$BUILD_DIR.cmake.log"; exit 1; }
cmake --build "$BUILD_DIR" -j "${FUZZ_JOBS:-$(nproc)}" --target "${TARGETS[@]}"

# Seeds: the files of the kind each target reads, from the examples and the scenarios,
# the committed corpus of the target (tests/fuzz/corpus/NAME without "fuzz_") and its
# regression inputs (tests/fuzz/regressions/NAME).
seeds () {
    case "$1" in
        fuzz_project_loader) find examples tests/scenarios -name 'project*.json' ;;
        fuzz_session_player) find examples tests/scenarios -name 'session*.json' ;;
        fuzz_library_file)   find Ardeno/Resources tests -name '*.lib' -o -name 'library*.json' ;;
        fuzz_page_request)   ;;
        fuzz_base64)         find tests/fuzz/seeds/base64 -type f ;;
        fuzz_page_protocol)  find tests/fuzz/corpus/page_protocol -type f ;;
        fuzz_update_answer)  find tests/fuzz/seeds/update_answer -type f ;;
        fuzz_attribute_icon_sizes) find tests/fuzz/seeds/icon_sizes -type f ;;
    esac
    [ "$1" = fuzz_page_protocol ] || [ ! -d "tests/fuzz/corpus/${1#fuzz_}" ] || find "tests/fuzz/corpus/${1#fuzz_}" -type f
    # Inputs that once failed, replayed first with the rest.
    [ ! -d "tests/fuzz/regressions/${1#fuzz_}" ] || find "tests/fuzz/regressions/${1#fuzz_}" -type f
}

# A dictionary of the target's words, when it has one (tests/fuzz/dict/NAME.dict).
dict_option () {
    local dict="tests/fuzz/dict/${1#fuzz_}.dict"
    [ -f "$dict" ] && echo "-dict=$PWD/$dict"
    return 0
}

# The longest input: Base64 repeats every 3 bytes, so short inputs reach everything and
# keep a million runs within a minute; page texts stay short for the same reason.
max_len () {
    case "$1" in
        fuzz_base64)        echo 64 ;;
        fuzz_page_protocol) echo 4096 ;;
        fuzz_update_answer) echo 4096 ;;
        fuzz_attribute_icon_sizes) echo 4096 ;;
        *)                  echo 65536 ;;
    esac
}

for target in "${TARGETS[@]}"; do
    # Full paths: a target may work in a scratch folder of its own.
    corpus="$PWD/$BUILD_DIR/corpus/$target"
    artifacts="$PWD/$BUILD_DIR/artifacts"
    mkdir -p "$corpus" "$BUILD_DIR/artifacts"
    seeds "$target" | while read -r f; do cp "$f" "$corpus/$(echo "$f" | tr '/' '_')"; done
    runs=$RUNS; secs=$SECONDS_PER_TARGET
    # The Base64 codec, the page texts (which guard against script injection), the update
    # service's answer (read from the network) and a page's icon requests get a
    # million inputs at least: about one and two minutes on an idle machine; the time
    # limit only guards a slow one.
    case "$target" in
        fuzz_base64)        runs=$(( runs < 1000000 ? 1000000 : runs )); secs=$(( secs < 180 ? 180 : secs )) ;;
        fuzz_page_protocol) runs=$(( runs < 1000000 ? 1000000 : runs )); secs=$(( secs < 240 ? 240 : secs )) ;;
        fuzz_update_answer) runs=$(( runs < 1000000 ? 1000000 : runs )); secs=$(( secs < 240 ? 240 : secs )) ;;
        fuzz_attribute_icon_sizes) runs=$(( runs < 1000000 ? 1000000 : runs )); secs=$(( secs < 240 ? 240 : secs )) ;;
        # Every input starts the add-on on a fresh project and is checked for leaks: about
        # 150 to 300 a second, replaying its corpus first: the runs asked for need more time.
        fuzz_session_player) secs=$(( secs < 180 ? 180 : secs )) ;;
    esac
    echo "== $target: $runs executions or ${secs} s"
    # Runs in a scratch folder: nothing a mutated input names is read or written in the tree.
    (cd "$BUILD_DIR/artifacts" && ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
        "../fuzz/$target" -artifact_prefix="$artifacts/" -runs="$runs" -max_total_time="$secs" -max_len="$(max_len "$target")" $(dict_option "$target") \
        -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 "$corpus" 2>&1 | tail -n 15)
done
