#!/usr/bin/env bash
# Invoice numbers taken at once through three nodes of a Galera cluster: every
# number is given once, they run from 1 without a gap, and every node ends with
# the same counter and the same documents.
#   cluster_numeracion.sh TAKER WORK_FOLDER [COUNT_PER_STATION]
# Exits 77 (skipped) when Galera is not installed.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
TAKER=$1
WORK=$2
COUNT=${3:-300}
export VENTAS_CLUSTER_DIR=$WORK/nodes
CLUSTER=$ROOT/scripts/cluster.sh
DB=numeracion

if [ ! -f /usr/lib/galera/libgalera_smm.so ] || ! command -v rsync >/dev/null; then
  echo "SKIPPED: galera-4 or rsync is not installed (scripts/setup.sh installs them)"
  exit 77
fi

fail() { echo "FAILED: $*" >&2; exit 1; }
node_sql() { # node_sql K SQL: read after every change the cluster has committed
  local k=$1; shift
  mariadb --defaults-file="$VENTAS_CLUSTER_DIR/node$k/client.cnf" --batch --skip-column-names \
    -e "set session wsrep_sync_wait=1; $*"
}

"$CLUSTER" stop >/dev/null 2>&1 || true
rm -rf "$WORK"
mkdir -p "$WORK"
trap '"$CLUSTER" stop' EXIT
"$CLUSTER" start --test --nodes 3

mariadb --defaults-file="$VENTAS_CLUSTER_DIR/node1/client.cnf" <<SQL
create database $DB character set latin1;
use $DB;
source $ROOT/db/schema/empresa.sql;
insert into paramet set id=1, n_factura_e=0;
SQL

# Each node has applied the counter's row before its station starts.
for k in 1 2 3; do
  [ "$(node_sql "$k" "select count(*) from $DB.paramet")" = 1 ] || fail "node $k lacks the counter row"
done

password=$(sed -n 's/^password=//p' "$VENTAS_CLUSTER_DIR/node1/client.cnf")
started=$SECONDS
pids=()
for k in 1 2 3; do
  port=$(sed -n 's/^port=//p' "$VENTAS_CLUSTER_DIR/node$k/client.cnf")
  "$TAKER" 127.0.0.1 "$port" root "$password" "$DB" "$COUNT" \
    >"$WORK/tomados$k" 2>"$WORK/tomador$k.err" &
  pids+=($!)
done
for k in 1 2 3; do
  wait "${pids[$((k - 1))]}" || fail "station on node $k: $(cat "$WORK/tomador$k.err")"
  echo "station on node $k: $(wc -l <"$WORK/tomados$k") numbers, $(cat "$WORK/tomador$k.err")"
done
echo "$((3 * COUNT)) numbers in $((SECONDS - started)) s"

total=$((3 * COUNT))
sort -n "$WORK"/tomados? >"$WORK/todos"
[ "$(wc -l <"$WORK/todos")" = "$total" ] || fail "$(wc -l <"$WORK/todos") numbers taken, not $total"
[ "$(uniq "$WORK/todos" | wc -l)" = "$total" ] || fail "a number was given twice: $(uniq -d "$WORK/todos" | head -5 | paste -sd' ')"
seq 1 "$total" | cmp -s - "$WORK/todos" || fail "the numbers are not 1..$total without gaps"

for k in 1 2 3; do
  counter=$(node_sql "$k" "select n_factura_e from $DB.paramet where id=1")
  documents=$(node_sql "$k" "select count(distinct n_docum) from $DB.ctacte_doc_cli where t_docum='F'")
  echo "node $k: counter $counter, $documents invoices"
  [ "$counter" = "$total" ] || fail "node $k's counter is $counter, not $total"
  [ "$documents" = "$total" ] || fail "node $k holds $documents invoices, not $total"
done
echo "PASSED"
