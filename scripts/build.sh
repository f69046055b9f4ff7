#!/usr/bin/env bash
# Configures and builds the project in build/ (or $NIVALO_BUILD), with
# $NIVALO_JOBS parallel jobs (default: the number of processors).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${NIVALO_BUILD:-$root/build}
jobs=${NIVALO_JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[0-9]+$ ]] || [ "$jobs" -lt 1 ]; then
  echo "build: NIVALO_JOBS must be a number of parallel jobs of 1 or more, not '$jobs'" >&2
  exit 2
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" -j "$jobs" "$@"
