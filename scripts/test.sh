#!/usr/bin/env bash
# Sets up, builds and runs every test (and the main job once, as a smoke
# test), then builds everything again with the address and undefined-
# behaviour sanitizers and runs the whole suite under them, with a short run
# of each fuzz harness from its seed corpus. Servers that tests need are
# started here and stopped at the end. Arguments go to both ctest runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
build=${NIVALO_BUILD:-$root/build}
asan=${NIVALO_ASAN_BUILD:-$build-asan}
NIVALO_ASAN_BUILD=$asan bash "$root/scripts/build-asan.sh"
rm -rf "$build/test-tmp" "$asan/test-tmp"
mkdir -p "$build/test-tmp" "$asan/test-tmp"
# The MariaDB server (and the ODBC data source on it) for the engine tests,
# used by both runs in turn, and the loopback stand-ins of the web peers
# (HTTP host, exchange server, FTP over TLS) for the exchange tests, started
# afresh in each run's folder since the tests leave files on them.
standins=""
stop_standins() {
  [ -n "$standins" ] && kill "$standins" 2>/dev/null && wait "$standins" 2>/dev/null
  standins=""
}
start_standins() {
  rm -rf "$1/standins"
  mkdir -p "$1/standins"
  /usr/bin/python3 "$root/scripts/standins.py" "$1/standins" >"$1/standins/log" 2>&1 &
  standins=$!
  for _ in $(seq 100); do [ -e "$1/standins/env.sh" ] && break; sleep 0.1; done
  if [ ! -e "$1/standins/env.sh" ]; then
    echo "test: the stand-ins of the web peers did not start:" >&2
    cat "$1/standins/log" >&2
    exit 1
  fi
  source "$1/standins/env.sh"
}
stop_servers() {
  stop_standins || true
  bash "$root/scripts/mariadb.sh" stop "$build/mariadb"
}
trap stop_servers EXIT
trap 'exit 130' INT TERM
bash "$root/scripts/mariadb.sh" start "$build/mariadb"
source "$build/mariadb/env.sh"
status=0
echo "test: the suite"
start_standins "$build"
(cd "$build" && ctest --output-on-failure -j "$(nproc)" --timeout 600 "$@") || status=1
echo "test: the suite under the sanitizers, and the fuzz runs"
stop_standins || true
start_standins "$asan"
# Any finding ends the program with a report; leaks are checked at exit.
(cd "$asan" &&
  ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$root/tests/lsan.supp \
  ctest --output-on-failure -j "$(nproc)" --timeout 600 "$@") || status=1
exit $status
