#!/usr/bin/env bash
# Runs a private MariaDB server for the tests, and the ODBC set-up that
# reaches it, in a folder of the build tree:
#   scripts/mariadb.sh start [folder]   initialise, start, wait, write folder/env.sh
#   scripts/mariadb.sh stop [folder]    stop the server started there
# The server listens on a unix socket in the folder and on 127.0.0.1 at a
# free port; it runs as the current user, reads no system option file and
# needs no system service. ODBC is configured in the folder too (ODBCSYSINI,
# ODBCINI), never in /etc. Tests find everything through folder/env.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmd=${1:-}
dir=${2:-${NIVALO_BUILD:-$root/build}/mariadb}
# The server resolves relative paths from its own base folder, not ours.
case $dir in /*) ;; *) dir=$PWD/$dir ;; esac

# The account that tests use: no global privilege (so no RELOAD, as for an
# ordinary user of a club's server), every right on the databases nivalo_*.
test_user=nivalo
test_password=nivalo-test

pidfile=$dir/mariadbd.pid
socket=$dir/mariadbd.sock
# A unix socket path is limited to about 100 bytes: in a deeper folder the
# socket goes in a short private folder of its own, named in $dir/socket-dir
# so that stop removes it.
shortdir_file=$dir/socket-dir

stop_server() {
  [ -f "$pidfile" ] || return 0
  local pid
  pid=$(cat "$pidfile" 2>/dev/null || true)
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 300); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
      echo "mariadb: server $pid did not stop, killing it" >&2
      kill -KILL "$pid" 2>/dev/null || true
    fi
  fi
  rm -f "$pidfile"
  if [ -f "$shortdir_file" ]; then
    local short
    short=$(cat "$shortdir_file" 2>/dev/null || true)
    case $short in /tmp/nivalo-*) rm -rf "$short" ;; esac
    rm -f "$shortdir_file"
  fi
}

port_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

case "$cmd" in
  start)
    stop_server
    rm -rf "$dir"
    mkdir -p "$dir/data" "$dir/tmp"
    if [ ${#socket} -gt 100 ]; then
      short=$(mktemp -d /tmp/nivalo-XXXXXX)
      chmod 0700 "$short"
      echo "$short" >"$shortdir_file"
      socket=$short/mariadbd.sock
    fi
    user_opt=()
    [ "$(id -u)" -eq 0 ] && user_opt=(--user=root)
    # The accounts name no host but localhost and 127.0.0.1, so the machine's
    # host name need not resolve (a minimal Debian may not even resolve
    # localhost): --skip-name-resolve alone still looks the name up and
    # stops when it cannot, --force skips that look-up.
    if ! mariadb-install-db --no-defaults --datadir="$dir/data" --tmpdir="$dir/tmp" \
        --auth-root-authentication-method=normal --skip-test-db --skip-name-resolve --force \
        "${user_opt[@]}" >"$dir/install.log" 2>&1; then
      echo "mariadb: initialisation failed, see $dir/install.log" >&2
      tail -20 "$dir/install.log" >&2
      exit 1
    fi
    started=0
    for attempt in $(seq 1 20); do
      port=$(( 20000 + (RANDOM % 20000) ))
      port_free "$port" || continue
      setsid mariadbd --no-defaults "${user_opt[@]}" --datadir="$dir/data" --tmpdir="$dir/tmp" \
        --socket="$socket" --pid-file="$pidfile" --bind-address=127.0.0.1 --port="$port" \
        --log-error="$dir/error.log" --skip-name-resolve --character-set-server=latin1 \
        --collation-server=latin1_swedish_ci --max-allowed-packet=4M \
        --innodb-buffer-pool-size=64M --innodb-log-file-size=16M \
        </dev/null >>"$dir/server.log" 2>&1 &
      server=$!
      for _ in $(seq 1 300); do
        if mariadb-admin --no-defaults --socket="$socket" -uroot ping >/dev/null 2>&1; then
          started=1
          break
        fi
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
      done
      [ $started -eq 1 ] && break
      kill -TERM "$server" 2>/dev/null || true
      wait "$server" 2>/dev/null || true
      rm -f "$pidfile"
    done
    if [ $started -ne 1 ]; then
      echo "mariadb: the server did not start, see $dir/error.log" >&2
      tail -20 "$dir/error.log" >&2 || true
      exit 1
    fi
    mariadb --no-defaults --socket="$socket" -uroot <<SQL
CREATE USER '$test_user'@'localhost' IDENTIFIED BY '$test_password';
CREATE USER '$test_user'@'127.0.0.1' IDENTIFIED BY '$test_password';
GRANT ALL PRIVILEGES ON \`nivalo\\_%\`.* TO '$test_user'@'localhost';
GRANT ALL PRIVILEGES ON \`nivalo\\_%\`.* TO '$test_user'@'127.0.0.1';
CREATE DATABASE nivalo_odbc CHARACTER SET latin1;
SQL

    libdir=/usr/lib/$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)/odbc
    cat >"$dir/odbcinst.ini" <<INI
[MariaDB]
Description = MariaDB Connector/ODBC
Driver = $libdir/libmaodbc.so

[SQLite3]
Description = SQLite 3 ODBC driver
Driver = $libdir/libsqlite3odbc.so
INI
    cat >"$dir/odbc.ini" <<INI
[nivalo_mariadb]
Description = The test server
Driver = MariaDB
SOCKET = $socket
DATABASE = nivalo_odbc
CHARSET = latin1
INI
    cat >"$dir/env.sh" <<ENV
export NIVALO_MYSQL_SOCKET='$socket'
export NIVALO_MYSQL_HOST=127.0.0.1
export NIVALO_MYSQL_PORT=$port
export NIVALO_MYSQL_USER='$test_user'
export NIVALO_MYSQL_PASSWORD='$test_password'
export NIVALO_ODBC_DSN=nivalo_mariadb
export NIVALO_ODBC_DRIVER=MariaDB
export NIVALO_ODBC_SQLITE_DRIVER=SQLite3
export ODBCSYSINI='$dir'
export ODBCINI='$dir/odbc.ini'
# The server was started by the test command: a test that cannot reach it fails.
export NIVALO_SERVERS_REQUIRED=1
ENV
    echo "mariadb: running on $socket and 127.0.0.1:$port"
    ;;
  stop)
    stop_server
    ;;
  *)
    echo "usage: $0 start|stop [folder]" >&2
    exit 2
    ;;
esac
