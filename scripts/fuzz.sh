#!/usr/bin/env bash
# Runs the fuzz harnesses (fuzz/) longer than the test suite does:
#   scripts/fuzz.sh [seconds] [name ...]
# each named harness (every one by default) for the given seconds (300 by
# default), $NIVALO_FUZZ_JOBS at once (half the processors by default). The
# inputs found are kept in build-asan/fuzz-corpus/<name> for the next run; a
# failing input is written to build-asan/fuzz-artifacts/ and the log of each
# run to build-asan/fuzz-logs/<name>.log.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-300}
[ $# -gt 0 ] && shift
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "fuzz: the duration is a number of seconds, not '$seconds'" >&2
  exit 2
fi
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for d in "$root"/fuzz/corpus/*/; do names+=("$(basename "$d")"); done
fi
for name in "${names[@]}"; do
  if [ ! -d "$root/fuzz/corpus/$name" ]; then
    echo "fuzz: no harness named '$name' (see fuzz/corpus/)" >&2
    exit 2
  fi
done
bash "$root/scripts/setup.sh"
asan=${NIVALO_ASAN_BUILD:-${NIVALO_BUILD:-$root/build}-asan}
mkdir -p "$asan/fuzz-artifacts" "$asan/fuzz-logs"
echo "fuzz: building $asan (log in $asan/fuzz-logs/build.log)"
if ! NIVALO_ASAN_BUILD=$asan bash "$root/scripts/build-asan.sh" >"$asan/fuzz-logs/build.log" 2>&1; then
  tail -40 "$asan/fuzz-logs/build.log" >&2
  exit 1
fi
jobs=${NIVALO_FUZZ_JOBS:-$(( ($(nproc) + 1) / 2 ))}
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp

declare -A pids
for name in "${names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  mkdir -p "$asan/fuzz-corpus/$name"
  echo "fuzz: $name for ${seconds}s"
  "$asan/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$asan/fuzz-artifacts/$name-" "$asan/fuzz-corpus/$name" "$root/fuzz/corpus/$name" \
    >"$asan/fuzz-logs/$name.log" 2>&1 &
  pids[$name]=$!
done
status=0
for name in "${names[@]}"; do
  if wait "${pids[$name]}"; then
    echo "fuzz: $name: nothing found ($(grep -m1 -o 'number_of_executed_units: [0-9]*' "$asan/fuzz-logs/$name.log" || true))"
  else
    echo "fuzz: $name: FOUND a fault, see $asan/fuzz-logs/$name.log" >&2
    status=1
  fi
done
exit $status
