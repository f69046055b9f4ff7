#!/usr/bin/env bash
# Configures and builds the project in build/ (or $NIVALO_BUILD).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NIVALO_BUILD:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" -j "$(nproc)" "$@"
