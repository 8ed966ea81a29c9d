#!/usr/bin/env bash
# Invoice numbers taken at once through three nodes of a Galera cluster: every
# number is given once, they run from 1 without a gap, and every node ends with
# the same counter and the same documents.
#   cluster_numeracion.sh TAKER WORK [COUNT_PER_STATION]
# WORK is the fixture's folder (cluster_fixture.sh); skipped (77) without Galera.
set -euo pipefail
TAKER=$1
WORK=$2
COUNT=${3:-300}
source "$(dirname "${BASH_SOURCE[0]}")/cluster_common.sh"
require_cluster
DB=numeracion
OUT=$WORK/numeracion
rm -rf "$OUT"
mkdir -p "$OUT"
new_company_database "$DB"

started=$SECONDS
pids=()
for k in 1 2 3; do
  "$TAKER" 127.0.0.1 "$(node_port "$k")" root "$(admin_password)" "$DB" "$COUNT" \
    >"$OUT/tomados$k" 2>"$OUT/tomador$k.err" &
  pids+=($!)
done
for k in 1 2 3; do
  wait "${pids[$((k - 1))]}" || fail "station on node $k: $(cat "$OUT/tomador$k.err")"
  echo "station on node $k: $(wc -l <"$OUT/tomados$k") numbers, $(cat "$OUT/tomador$k.err")"
done
echo "$((3 * COUNT)) numbers in $((SECONDS - started)) s"

total=$((3 * COUNT))
sort -n "$OUT"/tomados? >"$OUT/todos"
[ "$(wc -l <"$OUT/todos")" = "$total" ] || fail "$(wc -l <"$OUT/todos") numbers taken, not $total"
[ "$(uniq "$OUT/todos" | wc -l)" = "$total" ] || fail "a number was given twice: $(uniq -d "$OUT/todos" | head -5 | paste -sd' ')"
seq 1 "$total" | cmp -s - "$OUT/todos" || fail "the numbers are not 1..$total without gaps"

for k in 1 2 3; do
  counter=$(node_sql "$k" "select n_factura_e from $DB.paramet where id=1")
  documents=$(node_sql "$k" "select count(distinct n_docum) from $DB.ctacte_doc_cli where t_docum='F'")
  echo "node $k: counter $counter, $documents invoices"
  [ "$counter" = "$total" ] || fail "node $k's counter is $counter, not $total"
  [ "$documents" = "$total" ] || fail "node $k holds $documents invoices, not $total"
done
echo "PASSED"
