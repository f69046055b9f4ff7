#!/usr/bin/env bash
# Runs a private CUPS scheduler for the printing tests, in a folder of the
# build tree:
#   scripts/cups.sh start [folder]   configure, start, add the queue, write folder/env.sh
#   scripts/cups.sh stop [folder]    stop the scheduler started there
# The scheduler listens on 127.0.0.1 at a free port only, keeps its
# configuration, spool and logs in the folder, and has one queue, the
# default, raw (the PDF passes unchanged), whose device is a backend of ours
# that writes each job to folder/out/job-<id>.pdf (and the copies asked for
# to job-<id>.copies), and a second queue of the same kind writing to
# folder/out-second, for the tests that choose a printer. Tests find them
# through folder/env.sh (CUPS_SERVER points the CUPS library at it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmd=${1:-}
dir=${2:-${NIVALO_BUILD:-$root/build}/cups}
case $dir in /*) ;; *) dir=$PWD/$dir ;; esac
pidfile=$dir/cupsd.pid
queue=nivalo-file
second=nivalo-second

stop_server() {
  [ -f "$pidfile" ] || return 0
  local pid
  pid=$(cat "$pidfile" 2>/dev/null || true)
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -f "$pidfile"
}

port_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

case "$cmd" in
  start)
    stop_server
    rm -rf "$dir"
    mkdir -p "$dir/etc" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log" "$dir/out" "$dir/out-second"
    # The scheduler hands the spool and the output to its own user.
    chmod 0777 "$dir/out" "$dir/out-second" "$dir/spool" "$dir/spool/tmp"
    # The scheduler's programs, with one backend of our own beside them.
    mkdir -p "$dir/bin/backend" "$dir/bin/filter"
    ln -s /usr/lib/cups/daemon "$dir/bin/daemon"
    ln -s /usr/lib/cups/notifier "$dir/bin/notifier"
    cat >"$dir/bin/backend/nivalofile" <<'BACKEND'
#!/bin/sh
# Without arguments a backend lists its devices; with them it prints job $1
# from file $6 (or standard input).
[ $# -eq 0 ] && { echo 'direct nivalofile "Unknown" "Job file"'; exit 0; }
out=${DEVICE_URI#nivalofile:}
echo "$4" >"$out/job-$1.copies"
if [ -n "$6" ]; then cat "$6"; else cat; fi >"$out/job-$1.tmp" && chmod 0644 "$out/job-$1.tmp" "$out/job-$1.copies" && mv "$out/job-$1.tmp" "$out/job-$1.pdf"
BACKEND
    chmod 0755 "$dir/bin/backend/nivalofile"
    run_user=$(id -un)
    run_group=$(id -gn)
    if [ "$(id -u)" -eq 0 ]; then run_user=lp; run_group=lp; fi
    cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
ServerBin $dir/bin
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
User $run_user
Group $run_group
SystemGroup $(id -gn)
CONF
    started=""
    for _ in $(seq 1 50); do
      port=$(( 20000 + (RANDOM % 20000) ))
      port_free "$port" || continue
      cat >"$dir/etc/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
LogLevel warn
Browsing No
DefaultAuthType None
WebInterface No
<Location />
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow 127.0.0.1
  </Limit>
</Policy>
CONF
      /usr/sbin/cupsd -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" -f >"$dir/log/cupsd.out" 2>&1 &
      echo $! >"$pidfile"
      for _ in $(seq 1 100); do
        if CUPS_SERVER=127.0.0.1:$port lpstat -r >/dev/null 2>&1; then started=yes; break; fi
        kill -0 "$(cat "$pidfile")" 2>/dev/null || break
        sleep 0.1
      done
      [ -n "$started" ] && break
      stop_server
    done
    if [ -z "$started" ]; then
      echo "cups: the scheduler did not start:" >&2
      cat "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null >&2 || true
      exit 1
    fi
    # A scheduler that answers may still refuse its first changes for a
    # moment on a busy machine: try again before giving up, and say why.
    added=""
    for _ in $(seq 1 30); do
      if CUPS_SERVER=127.0.0.1:$port lpadmin -p "$queue" -v "nivalofile:$dir/out" -m raw -E >"$dir/log/lpadmin.out" 2>&1 &&
         CUPS_SERVER=127.0.0.1:$port lpadmin -p "$second" -v "nivalofile:$dir/out-second" -m raw -E >>"$dir/log/lpadmin.out" 2>&1 &&
         CUPS_SERVER=127.0.0.1:$port lpadmin -d "$queue" >>"$dir/log/lpadmin.out" 2>&1; then
        added=yes
        break
      fi
      sleep 0.5
    done
    if [ -z "$added" ]; then
      echo "cups: the queue could not be added:" >&2
      cat "$dir/log/lpadmin.out" >&2
      stop_server
      exit 1
    fi
    cat >"$dir/env.sh" <<ENV
export CUPS_SERVER=127.0.0.1:$port
export NIVALO_CUPS_QUEUE=$queue
export NIVALO_CUPS_OUTPUT='$dir/out'
export NIVALO_CUPS_SECOND_QUEUE=$second
export NIVALO_CUPS_SECOND_OUTPUT='$dir/out-second'
export NIVALO_CUPS_LOG='$dir/log'
ENV
    echo "cups: running on 127.0.0.1:$port"
    ;;
  stop)
    stop_server
    ;;
  *)
    echo "usage: $0 start|stop [folder]" >&2
    exit 2
    ;;
esac
