#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the main job on the example project.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
BUILD_DIR=build ./tools/build.sh
mkdir -p out
# The pages open in real windows: on a virtual X server when there is no display.
./tools/with-display.sh ./build/ardeno-host examples/house/project.json --session examples/house/session.json --out out/house-result.json
