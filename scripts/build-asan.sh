#!/usr/bin/env bash
# Configures and builds the sanitizer build in build-asan/ (or
# $NIVALO_ASAN_BUILD): clang with the address and undefined-behaviour
# sanitizers, the libraries and tests, and the fuzz harnesses of fuzz/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
asan=${NIVALO_ASAN_BUILD:-${NIVALO_BUILD:-$root/build}-asan}
cmake -S "$root" -B "$asan" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DNIVALO_SANITIZE=ON -DNIVALO_BENCH=OFF >/dev/null
NIVALO_BUILD=$asan bash "$root/scripts/build.sh" "$@"
