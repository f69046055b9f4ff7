#!/usr/bin/env bash
# Sets up, builds and runs the main job: the host program on an embedded
# SQLite database of the sample competition, in a work folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" --target nivalo_host nivalo_dll
build=${NIVALO_BUILD:-$root/build}
work=${NIVALO_WORK:-$build/work}
mkdir -p "$work"
exec "$build/host/nivalo_host" --library "$build/libnivalo_dll.so" --work "$work" "$@"
