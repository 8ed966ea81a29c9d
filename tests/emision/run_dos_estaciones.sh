#!/usr/bin/env bash
# run_dos_estaciones.sh VENTAS_SCRIPT SELLER APPROVER DECISION: two stations of
# the demo company Tarvos at once, each the real program driven by its script.
# The seller (demo) confirms an invoice for a client left without credit and
# waits for an on-line authorisation; the approver (vendedor, made an authoriser
# for the run) approves or rejects it in "Solicitudes pendientes". DECISION is
# "aprobada", "rechazada", or "cancelada" (the seller withdraws the request while
# the approver has it on screen); the database is checked after both programs end.
# The scripts meet through files of their shared working folder (touch and
# wait-file), so nothing depends on how fast either station runs. Everything the
# run wrote is taken back at the end.
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
runner=$1 seller=$2 approver=$3 decision=$4
source "$HERE/demo_factura.sh"
limite=$(sql "select lim_credit from cliente where numero_cl='76123456' and sucur_cl='00'")
autoriza=$(sql "select acc_autoriza_ventas from usuarios where usuario='vendedor'")
sol=$(sql "select ifnull(max(n_solicitud), 0) from autorizaciones_ventas_solicitadas")
aut=$(sql "select ifnull(max(n_autorizacion), 0) from autorizaciones_ventas_ingresadas")
# The decisions of the requests already there, put back at the end in case a
# run that went wrong decided one of them.
decisiones=$(sql "select concat('update autorizaciones_ventas_solicitadas set c_estado=',
  quote(c_estado), ', usuario_aprueba=', quote(usuario_aprueba), ', f_decision=',
  ifnull(quote(f_decision), 'NULL'), ' where n_solicitud=', n_solicitud, ';')
  from autorizaciones_ventas_solicitadas")
seller_pid=
restore() {
  [ -n "$seller_pid" ] && kill "$seller_pid" 2>/dev/null
  restaurar_factura "delete from autorizaciones_ventas_solicitadas where n_solicitud > $sol;
       delete from autorizaciones_ventas_ingresadas where n_autorizacion > $aut;
       $decisiones
       update cliente set lim_credit=$limite where numero_cl='76123456' and sucur_cl='00';
       update usuarios set acc_autoriza_ventas=$autoriza where usuario='vendedor';"
}
trap restore EXIT
sql "update cliente set lim_credit=10000 where numero_cl='76123456' and sucur_cl='00';
     update usuarios set acc_autoriza_ventas=1 where usuario='vendedor'"

# Both stations in one folder: the files they meet through are relative to it.
(cd "$work" && VENTAS_CONF="$work/ventas.conf" exec "$runner" "$seller" >"$work/vendedor.out" 2>&1) &
seller_pid=$!
approver_status=0
(cd "$work" && VENTAS_CONF="$work/ventas.conf" "$runner" "$approver") >"$work/aprobador.out" 2>&1 ||
  approver_status=$?
seller_status=0
wait "$seller_pid" || seller_status=$?
seller_pid=
if [ "$seller_status" != 0 ] || [ "$approver_status" != 0 ]; then
  echo "== vendedor ($seller_status)"; cat "$work/vendedor.out"
  echo "== aprobador ($approver_status)"; cat "$work/aprobador.out"
  fail "un guion no se cumplió"
fi

numero=$((factura + 1))
# The request: who asked, no document key, its state, failed code and credit
# needed, who decided and when, whether its report names the failure, the client.
solicitud="select concat_ws(' ', usuario, n_registro, c_estado, fallas, falla_credito, usuario_aprueba,
             f_decision is not null, locate('- Cliente no tiene crédito disponible', detalle) > 0,
             asunto) from autorizaciones_ventas_solicitadas where n_solicitud > $sol"
if [ "$decision" = aprobada ]; then
  check "la factura, a crédito" "5401 2 22313 1 2" \
    "select concat_ws(' ', n_docum, c_estado, n_importe, l_consaldo,
       (select count(*) from ctacte_itm_cli i where i.n_interno=d.n_registro))
     from ctacte_doc_cli d where t_docum='F' and n_registro > $doc"
  [ "$numero" = 5401 ] || fail "el contador de facturas de la demo cambió: $factura"
  check "la solicitud aprobada" "demo 0 2 4 22313 vendedor 1 1 Comercial Andes Limitada" "$solicitud"
else
  check "ningún documento" "0" "select count(*) from ctacte_doc_cli where n_registro > $doc"
  if [ "$decision" = rechazada ]; then
    check "la solicitud rechazada" "demo 0 3 4 22313 vendedor 1 1 Comercial Andes Limitada" "$solicitud"
  else
    check "la solicitud borrada" "" "$solicitud"
  fi
fi
check "ningún pago" "0" "select count(*) from ctacte_pag_cli where n_docum > $pago"
# The decision lives in the request: an on-line request has no stored document
# to hang an authorisation on.
check "ninguna autorización registrada" "0" \
  "select count(*) from autorizaciones_ventas_ingresadas where n_autorizacion > $aut"
echo "solicitud en línea $decision: documento y solicitud correctos"
