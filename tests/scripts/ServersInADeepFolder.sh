#!/usr/bin/env bash
# The servers of the test command started in a folder too deep for a unix
# socket path (a fresh clone far down a home folder): each still starts,
# the MariaDB socket lies in a short private folder that the test account
# reaches, and stop removes that folder.
#   ServersInADeepFolder.sh <repository> <scratch folder>
set -uo pipefail
root=$1
tmp=$2
rm -rf "$tmp"
deep=$tmp/$(printf 'd%.0s' $(seq 1 60))/$(printf 'e%.0s' $(seq 1 60))
mkdir -p "$deep"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if bash "$root/scripts/mariadb.sh" start "$deep/mariadb" >"$tmp/mariadb.out" 2>&1; then
  source "$deep/mariadb/env.sh"
  [ ${#NIVALO_MYSQL_SOCKET} -le 100 ] || fail "socket path of ${#NIVALO_MYSQL_SOCKET} bytes: $NIVALO_MYSQL_SOCKET"
  short=$(dirname "$NIVALO_MYSQL_SOCKET")
  [ "$(stat -c %a "$short")" = 700 ] || fail "the socket's folder $short is not private"
  mariadb --no-defaults --socket="$NIVALO_MYSQL_SOCKET" -u"$NIVALO_MYSQL_USER" -p"$NIVALO_MYSQL_PASSWORD" \
    -e "select 1" >/dev/null || fail "no connection by socket"
  bash "$root/scripts/mariadb.sh" stop "$deep/mariadb"
  [ -e "$short" ] && fail "stop left $short"
else
  fail "mariadb did not start in a deep folder: $(tail -3 "$tmp/mariadb.out")"
fi

if bash "$root/scripts/cups.sh" start "$deep/cups" >"$tmp/cups.out" 2>&1; then
  source "$deep/cups/env.sh"
  lpstat -r >/dev/null 2>&1 || fail "the scheduler does not answer"
  bash "$root/scripts/cups.sh" stop "$deep/cups"
else
  fail "cups did not start in a deep folder: $(tail -3 "$tmp/cups.out")"
fi

[ $failures -eq 0 ] && echo "all passed"
exit $((failures > 0))
