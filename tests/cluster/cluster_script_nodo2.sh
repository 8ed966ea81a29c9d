#!/usr/bin/env bash
# The program through the script runner on node 2 of the fixture's cluster,
# whose demo group was loaded through node 1: the login and a new client saved
# there are on nodes 1 and 3 afterwards.
#   cluster_script_nodo2.sh VENTAS_SCRIPT WORK
set -euo pipefail
RUNNER=$1
WORK=$2
source "$(dirname "${BASH_SOURCE[0]}")/cluster_common.sh"
require_cluster
OUT=$WORK/nodo2
rm -rf "$OUT"
mkdir -p "$OUT"

node_sql 1 "delete from tarvos.cliente where numero_cl='12345678'"
logins() { node_sql "$1" "select count(*) from tarvos.accesos where usuario='demo' and accion='Ingreso sistema ventas'"; }
before=$(logins 1)

run_script_on_node 2 "$RUNNER" "$ROOT/tests/cluster/nodo2_cliente.script" "$OUT" \
  || fail "the script on node 2 (above)"

for k in 1 3; do
  client=$(node_sql "$k" "select concat_ws('|', rut_cl, nombre_cl, l_activo) from tarvos.cliente
    where numero_cl='12345678' and sucur_cl=''")
  echo "node $k: client [$client], $(logins "$k") logins of demo"
  [ "$client" = "12345678-5|DISTRIBUIDORA TRES NODOS LTDA|1" ] || fail "node $k: the client saved on node 2 is [$client]"
  [ "$(logins "$k")" = $((before + 1)) ] || fail "node $k: the login on node 2 is not recorded"
done
echo "PASSED"
