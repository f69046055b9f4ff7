#!/usr/bin/env bash
# Sets up, builds and runs every test (and the main job once, as a smoke
# test). Servers that tests need are started here and stopped at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
build=${NIVALO_BUILD:-$root/build}
rm -rf "$build/test-tmp"
mkdir -p "$build/test-tmp"
# The MariaDB server (and the ODBC data source on it) for the engine tests,
# and the loopback stand-ins of the web peers (HTTP host, exchange server,
# FTP over TLS) for the exchange tests.
standins=""
stop_servers() {
  [ -n "$standins" ] && kill "$standins" 2>/dev/null && wait "$standins" 2>/dev/null
  bash "$root/scripts/mariadb.sh" stop "$build/mariadb"
}
trap stop_servers EXIT
trap 'exit 130' INT TERM
bash "$root/scripts/mariadb.sh" start "$build/mariadb"
source "$build/mariadb/env.sh"
rm -rf "$build/standins"
mkdir -p "$build/standins"
/usr/bin/python3 "$root/scripts/standins.py" "$build/standins" >"$build/standins/log" 2>&1 &
standins=$!
for _ in $(seq 100); do [ -e "$build/standins/env.sh" ] && break; sleep 0.1; done
if [ ! -e "$build/standins/env.sh" ]; then
  echo "test: the stand-ins of the web peers did not start:" >&2
  cat "$build/standins/log" >&2
  exit 1
fi
source "$build/standins/env.sh"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600 "$@"
