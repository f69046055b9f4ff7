#!/usr/bin/env bash
# Builds and runs the benchmarks (bench/); arguments go to the benchmark
# program, for example --benchmark_filter=Read.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" --target nivalo_bench
build=${NIVALO_BUILD:-$root/build}
# The desktop benchmarks run on a private X server unless one is named.
if [ -z "${NIVALO_TEST_DISPLAY:-}" ]; then
  xdisplay=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$xdisplay" 2>/dev/null &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null; rm -f "$xdisplay"' EXIT
  for _ in $(seq 100); do [ -s "$xdisplay" ] && break; sleep 0.1; done
  export NIVALO_TEST_DISPLAY=:$(head -n1 "$xdisplay")
fi
# The MariaDB benchmarks run on a private server unless one is named.
if [ -z "${NIVALO_MYSQL_SOCKET:-}" ]; then
  bash "$root/scripts/mariadb.sh" start "$build/bench-mariadb" >/dev/null
  trap 'bash "$root/scripts/mariadb.sh" stop "$build/bench-mariadb"; [ -n "${xvfb:-}" ] && kill $xvfb 2>/dev/null; rm -f "${xdisplay:-}"' EXIT
  source "$build/bench-mariadb/env.sh"
fi
"$build/bench/nivalo_bench" "$@"
