#!/usr/bin/env bash
# Stands in for cmake in the script tests: the configure step does nothing,
# the build step records its arguments in $FAKE_CMAKE_LOG, prints as many
# compiler lines as a first build does, fails when $FAKE_CMAKE_FAIL is set,
# and otherwise leaves a host program that prints its arguments.
set -euo pipefail
for a in "$@"; do
  if [ "$a" = "--build" ]; then
    echo "$*" >>"$FAKE_CMAKE_LOG"
    build=$2
    for i in $(seq 1 230); do
      echo "[$(( i * 100 / 230 ))%] Building CXX object part$i.cpp.o"
    done
    if [ -n "${FAKE_CMAKE_FAIL:-}" ]; then
      echo "part230.cpp:1:1: error: boom" >&2
      exit 2
    fi
    mkdir -p "$build/host"
    printf '#!/bin/sh\necho "host: $*"\n' >"$build/host/nivalo_host"
    chmod +x "$build/host/nivalo_host"
    exit 0
  fi
done
exit 0
