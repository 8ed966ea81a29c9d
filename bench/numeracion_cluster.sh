#!/usr/bin/env bash
# Invoice numbers per second taken by 1, 3 and 6 stations at once, on one
# throw-away server and on a 3-node local cluster (stations spread over the
# nodes), with the transaction runs the conflicts cost. Run by hand:
#   bench/numeracion_cluster.sh [BUILD_DIR] [NUMBERS_PER_STATION]
# Needs the target numeracion_tomador built. docs/cluster.md has the figures.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$(realpath "${1:-$ROOT/build}")
COUNT=${2:-200}
TAKER=$BUILD/tests/cluster/numeracion_tomador
WORK=$BUILD/bench/numeracion_cluster
[ -x "$TAKER" ] || { echo "build numeracion_tomador first" >&2; exit 1; }
export VENTAS_DB_DIR=$WORK/server VENTAS_CLUSTER_DIR=$WORK/cluster
rm -rf "$WORK"
mkdir -p "$WORK"
trap '"$ROOT/scripts/db.sh" stop >/dev/null; "$ROOT/scripts/cluster.sh" stop >/dev/null' EXIT

prepare() { # prepare CLIENT_CNF
  mariadb --defaults-file="$1" <<SQL
drop database if exists numeracion;
create database numeracion character set latin1;
use numeracion;
source $ROOT/db/schema/empresa.sql;
insert into paramet set id=1, n_factura_e=0;
SQL
}

# run LABEL STATIONS CLIENT_CNF...: the stations take turns over the given nodes.
run() {
  local label=$1 stations=$2; shift 2
  local cnfs=("$@") pids=() i start end runs=0 failed=0
  prepare "${cnfs[0]}"
  # every node has applied the counter's row before the stations start
  for i in "${cnfs[@]}"; do
    mariadb --defaults-file="$i" -e "set session wsrep_sync_wait=1; select 1 from numeracion.paramet" \
      >/dev/null 2>&1 || mariadb --defaults-file="$i" -e "select 1 from numeracion.paramet" >/dev/null
  done
  start=$(date +%s.%N)
  for i in $(seq 0 $((stations - 1))); do
    local cnf=${cnfs[$((i % ${#cnfs[@]}))]}
    "$TAKER" 127.0.0.1 "$(sed -n 's/^port=//p' "$cnf")" root "$(sed -n 's/^password=//p' "$cnf")" \
      numeracion "$COUNT" >"$WORK/out$i" 2>"$WORK/err$i" &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do wait "${pids[$i]}" || { cat "$WORK/err$i" >&2; exit 1; }; done
  end=$(date +%s.%N)
  for i in $(seq 0 $((stations - 1))); do
    read -r _ r _ f <"$WORK/err$i"
    runs=$((runs + r)); failed=$((failed + f))
  done
  local total=$((stations * COUNT))
  printf '| %s | %d | %d | %.0f | %.2f | %d |\n' "$label" "$stations" "$total" \
    "$(echo "$total / ($end - $start)" | bc -l)" "$(echo "$runs / $total" | bc -l)" "$failed"
}

echo "| Where | Stations | Numbers | Numbers/s | Runs per number | Saves failed 3 times |"
echo "|---|---|---|---|---|---|"
"$ROOT/scripts/db.sh" start --test >/dev/null
for n in 1 3 6; do run "one server" "$n" "$VENTAS_DB_DIR/client.cnf"; done
"$ROOT/scripts/db.sh" stop >/dev/null
"$ROOT/scripts/cluster.sh" start --test --nodes 3 >/dev/null
for n in 1 3 6; do
  run "3-node cluster" "$n" "$VENTAS_CLUSTER_DIR"/node{1,2,3}/client.cnf
done
