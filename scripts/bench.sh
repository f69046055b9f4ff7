#!/usr/bin/env bash
# Builds and runs the benchmarks (bench/); arguments go to the benchmark
# program, for example --benchmark_filter=Read.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" --target nivalo_bench
build=${NIVALO_BUILD:-$root/build}
exec "$build/bench/nivalo_bench" "$@"
