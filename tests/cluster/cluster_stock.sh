#!/usr/bin/env bash
# One product's stock moved at once through three nodes: three stations, one
# per node, each add +1 COUNT times with SUMA_STOCK. No movement is lost or
# counted twice, the first additions racing to create the balance make one row,
# and every node ends with the same balance.
#   cluster_stock.sh ADDER WORK [COUNT_PER_STATION]
set -euo pipefail
ADDER=$1
WORK=$2
COUNT=${3:-300}
source "$(dirname "${BASH_SOURCE[0]}")/cluster_common.sh"
require_cluster
DB=stock
OUT=$WORK/stock
rm -rf "$OUT"
mkdir -p "$OUT"
new_company_database "$DB"

started=$SECONDS
pids=()
for k in 1 2 3; do
  "$ADDER" 127.0.0.1 "$(node_port "$k")" root "$(admin_password)" "$DB" "$COUNT" \
    2>"$OUT/sumador$k.err" &
  pids+=($!)
done
for k in 1 2 3; do
  wait "${pids[$((k - 1))]}" || fail "station on node $k: $(cat "$OUT/sumador$k.err")"
  echo "station on node $k: $COUNT additions, $(cat "$OUT/sumador$k.err")"
done
echo "$((3 * COUNT)) additions in $((SECONDS - started)) s"

total=$((3 * COUNT))
for k in 1 2 3; do
  rows=$(node_sql "$k" "select count(*) from $DB.stock_bodegas")
  balance=$(node_sql "$k" "select stock from $DB.stock_bodegas
    where numero_bod=1 and tipo_prd='P' and codi_prod='CLUSTER01' and codi_form='001'")
  echo "node $k: $rows row(s), balance $balance"
  [ "$rows" = 1 ] || fail "node $k holds $rows stock rows, not 1"
  [ "$balance" = "$total.0000" ] || fail "node $k's balance is $balance, not $total"
done
echo "PASSED"
