#!/usr/bin/env bash
# scripts/mariadb.sh on a machine whose host name, and even "localhost",
# cannot be looked up (a minimal Debian without /etc/hosts): the server is
# made and started, and the test account reaches it by socket and by
# 127.0.0.1. The machine is simulated in a namespace of our own, with a host
# name of our choice and an empty hosts file; where namespaces cannot be
# made, the test is skipped (exit 77).
#   MariaDbWithoutHostName.sh <repository> <scratch folder>
set -uo pipefail
root=$1
tmp=$2
if ! unshare --uts --mount true 2>/dev/null; then
  echo "no namespaces here: skipped"
  exit 77
fi
rm -rf "$tmp"
mkdir -p "$tmp"
: >"$tmp/hosts"
export root tmp
unshare --uts --mount bash -c '
  set -uo pipefail
  hostname nivalo-unknown-host
  mount --bind "$tmp/hosts" /etc/hosts || exit 77
  if resolveip localhost >/dev/null 2>&1; then echo "localhost still resolves: skipped"; exit 77; fi
  bash "$root/scripts/mariadb.sh" start "$tmp/m" || exit 1
  source "$tmp/m/env.sh"
  rc=0
  mariadb --no-defaults --socket="$NIVALO_MYSQL_SOCKET" -u"$NIVALO_MYSQL_USER" -p"$NIVALO_MYSQL_PASSWORD" \
    -e "select 1" >/dev/null || { echo "FAIL: no connection by socket"; rc=1; }
  mariadb --no-defaults -h 127.0.0.1 -P "$NIVALO_MYSQL_PORT" -u"$NIVALO_MYSQL_USER" -p"$NIVALO_MYSQL_PASSWORD" \
    -e "select 1" >/dev/null || { echo "FAIL: no connection on 127.0.0.1"; rc=1; }
  bash "$root/scripts/mariadb.sh" stop "$tmp/m"
  exit $rc
'
