#!/usr/bin/env bash
# The build and main-job scripts as a newcomer meets them, with cmake
# replaced by tests/scripts/FakeCmake.sh: the number of parallel jobs comes
# from NIVALO_JOBS (default: the processors), a bad setting is refused, and
# the main job keeps the compiler's output in the build folder, shows it on
# failure, and passes its further arguments on to the host.
#   BuildScriptsTest.sh <repository> <scratch folder>
set -uo pipefail
root=$1
tmp=$2
rm -rf "$tmp"
mkdir -p "$tmp/bin"
cp "$root/tests/scripts/FakeCmake.sh" "$tmp/bin/cmake"
chmod +x "$tmp/bin/cmake"
export PATH="$tmp/bin:$PATH"
export FAKE_CMAKE_LOG=$tmp/cmake.log
export NIVALO_BUILD=$tmp/build
unset NIVALO_JOBS NIVALO_WORK FAKE_CMAKE_FAIL
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# The end of an output, for the messages.
last() { tail -4 <<<"$1"; }

# The number of jobs.
: >"$FAKE_CMAKE_LOG"
bash "$root/scripts/build.sh" >/dev/null 2>&1 || fail "build.sh failed"
grep -q -- "-j $(nproc)\b" "$FAKE_CMAKE_LOG" || fail "default jobs: $(cat "$FAKE_CMAKE_LOG")"
: >"$FAKE_CMAKE_LOG"
NIVALO_JOBS=3 bash "$root/scripts/build.sh" >/dev/null 2>&1 || fail "build.sh with NIVALO_JOBS=3 failed"
grep -q -- "-j 3\b" "$FAKE_CMAKE_LOG" || fail "NIVALO_JOBS=3: $(cat "$FAKE_CMAKE_LOG")"
for bad in abc 0 -2 "3 4"; do
  : >"$FAKE_CMAKE_LOG"
  if out=$(NIVALO_JOBS=$bad bash "$root/scripts/build.sh" 2>&1); then fail "NIVALO_JOBS='$bad' accepted"; fi
  [ -s "$FAKE_CMAKE_LOG" ] && fail "NIVALO_JOBS='$bad' still built"
  grep -q "NIVALO_JOBS" <<<"$out" || fail "NIVALO_JOBS='$bad' not named: $(last "$out")"
done

# The main job: a short output, the log in the build folder, the arguments
# on to the host.
out=$(bash "$root/scripts/main.sh" --mysql "host=x" 2>&1) || fail "main.sh failed: $(last "$out")"
grep -q "Building CXX" <<<"$out" && fail "main.sh shows the compiler's output"
[ "$(wc -l <<<"$out")" -le 3 ] || fail "main.sh prints $(wc -l <<<"$out") lines: $(last "$out")"
grep -q "^host: .*--mysql host=x$" <<<"$out" || fail "the arguments do not reach the host: $(last "$out")"
[ "$(grep -c "Building CXX" "$NIVALO_BUILD/build.log" 2>/dev/null)" = 230 ] || fail "the log lacks the compiler's output"

out=$(FAKE_CMAKE_FAIL=1 bash "$root/scripts/main.sh" 2>&1) && fail "main.sh succeeded on a failed build"
grep -q "error: boom" <<<"$out" || fail "a failed build does not show its error: $(last "$out")"
grep -q "$NIVALO_BUILD/build.log" <<<"$out" || fail "a failed build does not name its log: $(last "$out")"
grep -q "^host:" <<<"$out" && fail "the host ran after a failed build"

[ $failures -eq 0 ] && echo "all passed"
exit $((failures > 0))
