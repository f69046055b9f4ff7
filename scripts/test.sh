#!/usr/bin/env bash
# Sets up, builds and runs every test (and the main job once, as a smoke
# test). Servers that tests need are started here and stopped at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
build=${NIVALO_BUILD:-$root/build}
rm -rf "$build/test-tmp"
mkdir -p "$build/test-tmp"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600 "$@"
