#!/usr/bin/env bash
# Sets up, builds and runs the main job: the host program on an embedded
# SQLite database of the sample competition, in a work folder. Further
# arguments go to the host (--mysql ..., --odbc ..., --help). The compiler's
# output goes to build.log in the build folder; it is shown when the build
# fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
build=${NIVALO_BUILD:-$root/build}
work=${NIVALO_WORK:-$build/work}
mkdir -p "$build"
log=$build/build.log

# Keeps every line in the log and shows the build's progress on one line
# of the terminal.
progress() {
  local line percent
  while IFS= read -r line; do
    printf '%s\n' "$line" >&3
    if [ -t 1 ] && [[ $line =~ ^\[\ *([0-9]+)%\] ]]; then
      percent=${BASH_REMATCH[1]}
      printf '\rbuild: %3d%%' "$percent"
    fi
  done
}
exec 3>"$log"
if ! bash "$root/scripts/build.sh" --target nivalo_host nivalo_dll 2>&1 | progress; then
  exec 3>&-
  [ -t 1 ] && printf '\r'
  echo "build: failed; its errors (the whole output is in $log):"
  grep -E -m 20 -e '(error|Error)' "$log" || tail -20 "$log"
  exit 1
fi
exec 3>&-
[ -t 1 ] && printf '\r'
echo "build: done (compiler output in $log)"
exec "$build/host/nivalo_host" --library "$build/libnivalo_dll.so" --work "$work" "$@"
