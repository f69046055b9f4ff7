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
# The MariaDB server (and the ODBC data source on it) for the engine tests.
trap 'bash "$root/scripts/mariadb.sh" stop "$build/mariadb"' EXIT
trap 'exit 130' INT TERM
bash "$root/scripts/mariadb.sh" start "$build/mariadb"
source "$build/mariadb/env.sh"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600 "$@"
