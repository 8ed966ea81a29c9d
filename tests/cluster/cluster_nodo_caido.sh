#!/usr/bin/env bash
# Node 1 stops while stations on nodes 2 and 3 keep taking invoice numbers, and
# comes back: no number is lost or given twice, node 1 catches up and every node
# ends with the same data. Meanwhile the program, working on node 1, is driven
# through the outage (reconexion_test.cpp), and the script runner on node 2
# logs in and saves a new client while node 1 is down.
#   cluster_nodo_caido.sh TAKER RECONNECTION_TEST VENTAS_SCRIPT WORK
# The test calls back `cluster_nodo_caido.sh --detener|--reanudar WORK
# VENTAS_SCRIPT` to take node 1 down and bring it back.
set -euo pipefail

case $1 in
  --detener | --reanudar) STEP=$1; WORK=$2; RUNNER=$3 ;;
  *) STEP=""; TAKER=$1; RECONNECTION_TEST=$2; RUNNER=$3; WORK=$4 ;;
esac
source "$(dirname "${BASH_SOURCE[0]}")/cluster_common.sh"
DB=caida
OUT=$WORK/caida

counter_on() { node_sql "$1" "select n_factura_e from $DB.paramet where id=1"; }

# Waits until the stations on node 2 have taken COUNT more numbers.
wait_for_numbers() {
  local from deadline=$((SECONDS + 120))
  from=$(counter_on 2)
  until [ "$(counter_on 2)" -ge $((from + $1)) ]; do
    [ $SECONDS -lt $deadline ] || fail "the stations took no numbers for two minutes"
    ls "$OUT"/fallo? >/dev/null 2>&1 && fail "a station failed: $(cat "$OUT"/fallo?)"
    sleep 0.2
  done
}

take_node_1_down() {
  local from_number
  "$CLUSTER" stop-node 1
  from_number=$(counter_on 2)
  wait_for_numbers 50
  echo "node 1 down at number $from_number; at $(counter_on 2) the program on node 2 starts" >>"$OUT/pasos"
  run_script_on_node 2 "$RUNNER" "$ROOT/tests/cluster/nodo2_cliente.script" "$OUT/nodo2" \
    || fail "the script on node 2 while node 1 is down (above)"
}

bring_node_1_back() {
  "$CLUSTER" start --test
  echo "node 1 back in the cluster at number $(counter_on 1)" >>"$OUT/pasos"
  wait_for_numbers 50
}

case $STEP in
  --detener) take_node_1_down; exit 0 ;;
  --reanudar) bring_node_1_back; exit 0 ;;
esac

require_cluster
rm -rf "$OUT"
mkdir -p "$OUT"
new_company_database "$DB"
node_sql 1 "delete from tarvos.cliente where numero_cl='12345678'"

# A station takes numbers in runs of 20 until told to stop, each run a new
# program with its own connection.
station() { # station K
  local k=$1 password
  password=$(admin_password)
  while [ ! -e "$OUT/parar" ]; do
    "$TAKER" 127.0.0.1 "$(node_port "$k")" root "$password" "$DB" 20 \
      >>"$OUT/tomados$k" 2>>"$OUT/tomador$k.err" || { tail -1 "$OUT/tomador$k.err" >"$OUT/fallo$k"; return 1; }
  done
}
started=$SECONDS
station 2 &
station_2=$!
station 3 &
station_3=$!
stop_stations() { touch "$OUT/parar"; wait "$station_2" "$station_3" 2>/dev/null || true; }
trap 'stop_stations; "$CLUSTER" start --test >/dev/null 2>&1 || true' EXIT
wait_for_numbers 50

# The settings of a station at node 1's office (docs/cluster.md): node 1 as
# "LocalHost." and the office's server, nodes 2 and 3 as the remote entries
# over TLS, and the entries marked as nodes of one cluster.
tls=$VENTAS_CLUSTER_DIR/tls/ca.pem
sed -e "s/^localhost *=.*/localhost = 127.0.0.1:$(node_port 1)/" \
  -e "s/^local *=.*/local = 127.0.0.1:$(node_port 1)/" \
  -e "s/^remoto1 *=.*/remoto1 = 127.0.0.1:$(node_port 2)/" \
  -e "s/^remoto2 *=.*/remoto2 = 127.0.0.1:$(node_port 3)/" \
  -e "s|^\(remoto[12]_ssl_ca\) *=.*|\1 = $tls|" \
  -e '/^\[servidores\]/a nodos_cluster = si' "$ROOT/ventas.conf" >"$OUT/estacion.conf"
[ -f "$tls" ] || sed -i 's/^\(remoto[12]_ssl\) *=.*/\1 = off/' "$OUT/estacion.conf"
chmod 600 "$OUT/estacion.conf"

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")
VENTAS_NODO1=127.0.0.1:$(node_port 1) VENTAS_CONF=$OUT/estacion.conf \
  VENTAS_DETENER_NODO1="'$here' --detener '$WORK' '$RUNNER'" \
  VENTAS_REANUDAR_NODO1="'$here' --reanudar '$WORK' '$RUNNER'" \
  "$RECONNECTION_TEST" || fail "the program through the outage (above)"

stop_stations
ls "$OUT"/fallo? >/dev/null 2>&1 && fail "a station failed: $(cat "$OUT"/fallo?)"
cat "$OUT/pasos"
echo "stations on nodes 2 and 3: $(cat "$OUT"/tomados? | wc -l) numbers in $((SECONDS - started)) s"

sort -n "$OUT"/tomados? >"$OUT/todos"
total=$(wc -l <"$OUT/todos")
[ "$(uniq "$OUT/todos" | wc -l)" = "$total" ] || fail "a number was given twice: $(uniq -d "$OUT/todos" | head -5 | paste -sd' ')"
seq 1 "$total" | cmp -s - "$OUT/todos" || fail "the $total numbers are not 1..$total without gaps"

# Every node holds the same data: the counter, the documents, the clients.
same_on_every_node() { # same_on_every_node WHAT SQL
  local k first="" seen
  for k in 1 2 3; do
    seen=$(node_sql "$k" "$2")
    [ -n "$first" ] || first=$seen
    [ "$seen" = "$first" ] || fail "$1: node $k has [$seen], node 1 [$first]"
  done
  echo "$1 on every node: $first"
}
[ "$(counter_on 1)" = "$total" ] || fail "node 1's counter is $(counter_on 1), not $total"
same_on_every_node "counter" "select n_factura_e from $DB.paramet where id=1"
same_on_every_node "invoices" "select count(*), sum(n_docum) from $DB.ctacte_doc_cli where t_docum='F'"
same_on_every_node "invoice table checksum" "checksum table $DB.ctacte_doc_cli"
same_on_every_node "client table checksum" "checksum table tarvos.cliente"
echo "PASSED"
