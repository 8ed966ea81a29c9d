#!/usr/bin/env bash
# db_stale_pid.sh WORK: `db.sh start` on a folder whose pid file outlived its
# server starts a new server. The pid file names, in turn: a server killed with
# SIGKILL (gone, or a zombie nobody reaped), a live process that is not a
# server, and no number at all. WORK is a throw-away folder; the server started
# here is stopped at the end, whatever happens.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export VENTAS_DB_DIR=$1/db
DB=$ROOT/scripts/db.sh
PIDFILE=$VENTAS_DB_DIR/mariadbd.pid
other=""
cleanup() {
  "$DB" stop >/dev/null 2>&1 || true
  if [ -n "$other" ]; then kill "$other" 2>/dev/null || true; fi
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

gone_or_zombie() { ! [ -e "/proc/$1" ] || grep -q '^State:.*Z' "/proc/$1/status"; }

# Starts over the stale pid file, and checks the new server answers.
start_again() {
  local what=$1 stale
  stale=$(cat "$PIDFILE")
  if "$DB" status >/dev/null; then fail "$what: status says running"; fi
  out=$("$DB" start --test) || fail "$what: start failed: $out"
  grep -q "cleaning up" <<<"$out" || fail "$what: no stale pid file was cleaned: $out"
  grep -q "server running on" <<<"$out" || fail "$what: $out"
  [ "$(cat "$PIDFILE")" != "$stale" ] || fail "$what: pid file unchanged"
  [ "$("$DB" sql --batch --skip-column-names -e 'select 1')" = 1 ] || fail "$what: server does not answer"
  echo "ok: $what"
}

rm -rf "$1"
"$DB" start --test

# 1. The server dies by SIGKILL: pid file and socket stay behind.
pid=$(cat "$PIDFILE")
kill -9 "$pid"
for _ in $(seq 1 100); do gone_or_zombie "$pid" && break; sleep 0.1; done
gone_or_zombie "$pid" || fail "server $pid survived SIGKILL"
start_again "server killed"

# 2. The number now belongs to a live process that is not this server.
"$DB" stop >/dev/null
sleep 600 >/dev/null 2>&1 &
other=$!
echo "$other" >"$PIDFILE"
start_again "pid of another process"

# 3. A pid file with no number in it.
"$DB" stop >/dev/null
echo "garbage" >"$PIDFILE"
start_again "pid file without a number"

# A running server is still recognised as such.
out=$("$DB" start --test)
grep -q "already running" <<<"$out" || fail "running server not recognised: $out"
echo "ok: running server recognised"
