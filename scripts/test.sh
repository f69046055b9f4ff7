#!/usr/bin/env bash
# Sets up, builds and runs every test (and the main job once, as a smoke
# test), then each test program once more whole, its cases shuffled; and
# beside it the whole suite again in the sanitizer build (the address and
# undefined-behaviour sanitizers), with a short run of each fuzz harness
# from its seed corpus. Servers that tests need are started here and
# stopped at the end. Arguments go to both ctest runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
build=${NIVALO_BUILD:-$root/build}
asan=${NIVALO_ASAN_BUILD:-$build-asan}
NIVALO_ASAN_BUILD=$asan bash "$root/scripts/build-asan.sh"

# Each run has servers of its own, so that the two go side by side: a
# MariaDB server (and the ODBC data source on it) for the engine tests,
# the loopback stand-ins of the web peers (HTTP host, exchange server, FTP
# over TLS) for the exchange tests, an X server (Xvfb, on a display number
# it picks) for the desktop tests, and a CUPS scheduler with a queue that
# writes to a file for the printing tests.
standins=()
stop_servers() {
  for pid in "${standins[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
  bash "$root/scripts/mariadb.sh" stop "$build/mariadb"
  bash "$root/scripts/mariadb.sh" stop "$asan/mariadb"
  bash "$root/scripts/cups.sh" stop "$build/cups"
  bash "$root/scripts/cups.sh" stop "$asan/cups"
}
trap stop_servers EXIT
trap 'exit 130' INT TERM
start_servers() {
  rm -rf "$1/test-tmp" "$1/standins"
  mkdir -p "$1/test-tmp" "$1/standins"
  bash "$root/scripts/mariadb.sh" start "$1/mariadb"
  bash "$root/scripts/cups.sh" start "$1/cups"
  /usr/bin/python3 "$root/scripts/standins.py" "$1/standins" >"$1/standins/log" 2>&1 &
  standins+=($!)
  for _ in $(seq 100); do [ -e "$1/standins/env.sh" ] && break; sleep 0.1; done
  if [ ! -e "$1/standins/env.sh" ]; then
    echo "test: the stand-ins of the web peers did not start:" >&2
    cat "$1/standins/log" >&2
    exit 1
  fi
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$1/standins/display" 2>"$1/standins/xvfb.log" &
  standins+=($!)
  for _ in $(seq 100); do [ -s "$1/standins/display" ] && break; sleep 0.1; done
  if [ ! -s "$1/standins/display" ]; then
    echo "test: the X server did not start:" >&2
    cat "$1/standins/xvfb.log" >&2
    exit 1
  fi
  echo "export NIVALO_TEST_DISPLAY=:$(head -n1 "$1/standins/display")" >>"$1/standins/env.sh"
}
start_servers "$build"
start_servers "$asan"

echo "test: the suite in $build and, beside it, under the sanitizers with the fuzz runs in $asan"
(
  source "$build/mariadb/env.sh"
  source "$build/standins/env.sh"
  source "$build/cups/env.sh"
  cd "$build"
  # The cases one by one, then each test program whole (labelled "whole").
  status=0
  ctest --output-on-failure -j "$(nproc)" --timeout 600 -LE whole "$@" || status=1
  ctest --output-on-failure -j "$(nproc)" --timeout 600 -L whole "$@" || status=1
  exit $status
) >"$build/test.log" 2>&1 &
suite=$!
(
  source "$asan/mariadb/env.sh"
  source "$asan/standins/env.sh"
  source "$asan/cups/env.sh"
  cd "$asan"
  # Any finding ends the program with a report; leaks are checked at exit.
  export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp
  ctest --output-on-failure -j "$(nproc)" --timeout 600 "$@"
) >"$asan/test.log" 2>&1 &
sanitized=$!
status=0
wait $suite || status=1
echo "test: the suite ($build/test.log)"
cat "$build/test.log"
wait $sanitized || status=1
echo "test: the suite under the sanitizers, and the fuzz runs ($asan/test.log)"
cat "$asan/test.log"
# The outcome of each run last, where a reader of the end of the output
# sees which cases failed without the whole of both logs.
for log in "$build/test.log" "$asan/test.log"; do
  echo "test: outcome of $log"
  grep -E '^[0-9]+% tests passed|^The following tests FAILED|^[[:space:]]+[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess aborted|Child aborted|Exception|Not Run)[^)]*\)' "$log" || echo "test: no outcome in $log"
done
exit $status
