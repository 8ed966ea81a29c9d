#!/usr/bin/env bash
# run_demo.sh BUILD WORK: README command (a), `scripts/run.sh`, end to end on a
# fresh folder: installs what is missing (nothing, on a machine that builds the
# suite), builds (a no-op after the suite's build), creates and starts a
# private server, loads the demo, writes the private settings copy and runs the
# program, here headless with a script that logs in and leaves. It runs twice:
# first on an empty folder, then again after the server was stopped, as later
# runs do. Everything lives under WORK (VENTAS_VAR_DIR), so a developer's own
# var/ is never touched; the server is stopped at the end, whatever happens.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=$1
WORK=$2
SCRIPT=$ROOT/tests/scripts/ingreso_salida.script
export VENTAS_BUILD_DIR=$BUILD VENTAS_VAR_DIR=$WORK/var VENTAS_CONF=$WORK/ventas.conf
unset VENTAS_DB_DIR
# Not the private server's usual port 3316, which a developer's server or the
# other tests of this folder may be taking at this very moment.
export VENTAS_DB_PORT=$((20000 + RANDOM % 12000))  # below the outgoing-connection ports
DB_DIR=$WORK/var/db
cleanup() { VENTAS_DB_DIR=$DB_DIR "$ROOT/scripts/db.sh" stop >/dev/null 2>&1 || true; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
sql() { VENTAS_DB_DIR=$DB_DIR "$ROOT/scripts/db.sh" sql --batch --skip-column-names -e "$1"; }

# What a developer's own run keeps in the working tree, before and after.
own_files() { md5sum "$ROOT"/var/ventas.conf "$ROOT"/var/db/my.cnf "$ROOT"/var/db/client.cnf 2>/dev/null || true; }
before=$(own_files)

run_a() { # run_a NAME: the command, its error output kept in WORK/NAME.err
  local status=0
  bash "$ROOT/scripts/run.sh" --script "$SCRIPT" </dev/null 2>"$WORK/$1.err" || status=$?
  cat "$WORK/$1.err" >&2
  [ "$status" = 0 ] || fail "$1: run.sh exited with $status"
}
logins() { sql "select count(*) from tarvos.accesos where usuario = 'demo' and accion = 'Ingreso sistema ventas'"; }

rm -rf "$WORK"
mkdir -p "$WORK"
cp "$ROOT/ventas.conf" "$VENTAS_CONF"

# First run, on an empty folder, with settings other users can read.
chmod 644 "$VENTAS_CONF"
run_a primera
grep -q "warning: .*ventas.conf" "$WORK/primera.err" || fail "no warning on a settings file of mode 644"
[ "$(stat -c %a "$WORK/var/ventas.conf")" = 600 ] || fail "the private settings copy is not mode 600"
port=$(sed -n 's/^port=//p' "$DB_DIR/client.cnf")
grep -qx "localhost = 127.0.0.1:$port" "$WORK/var/ventas.conf" || fail "the copy does not point at the private server"
[ "$(sql 'select @@log_bin, @@sync_binlog, @@innodb_flush_log_at_trx_commit')" = $'1\t1\t1' ] \
  || fail "the private server is not fully durable"
[ "$(logins)" = 1 ] || fail "the login was not recorded on the private server"
echo "ok: first run"

# Second run: the server was stopped; the settings are private now, and a
# company database made before the product counter lacks its table.
sql "drop table velmora.prodvtas_secuencia"
VENTAS_DB_DIR=$DB_DIR "$ROOT/scripts/db.sh" stop
chmod 600 "$VENTAS_CONF"
run_a segunda
if grep -q "warning" "$WORK/segunda.err"; then fail "warning on a settings file of mode 600"; fi
[ "$(logins)" = 2 ] || fail "the second login was not recorded"
[ "$(sql "select count(*) from information_schema.tables where table_name = 'prodvtas_secuencia'")" = 6 ] \
  || fail "the run did not bring every company database up to the schema"
echo "ok: second run"

[ "$(own_files)" = "$before" ] || fail "the working tree's own var/ was changed"
echo "ok: the working tree's var/ untouched"
