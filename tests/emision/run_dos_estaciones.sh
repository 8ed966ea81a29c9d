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
client_cnf=$VENTAS_TEST_DB_DIR/client.cnf
sql() { mariadb --defaults-file="$client_cnf" --batch --skip-column-names tarvos -e "$1"; }
fail() { echo "FALLA: $*" >&2; exit 1; }
VENTAS_CONF="$ROOT/ventas.conf" "$ROOT/scripts/load_demo.sh" "$client_cnf" >/dev/null

work=$(mktemp -d)
read -r control factura pago ult_fac <<<"$(sql "select l_control_folios, n_factura_e, n_pago_cli,
  ifnull(f_ult_fac, 'NULL') from paramet")"
limite=$(sql "select lim_credit from cliente where numero_cl='76123456' and sucur_cl='00'")
autoriza=$(sql "select acc_autoriza_ventas from usuarios where usuario='vendedor'")
doc=$(sql "select ifnull(max(n_registro), 0) from ctacte_doc_cli")
itm=$(sql "select ifnull(max(n_registro), 0) from ctacte_itm_cli")
apl=$(sql "select ifnull(max(n_registro), 0) from ctacte_apl_cli")
mov=$(sql "select ifnull(max(id), 0) from mov_stock")
sol=$(sql "select ifnull(max(n_solicitud), 0) from autorizaciones_ventas_solicitadas")
aut=$(sql "select ifnull(max(n_autorizacion), 0) from autorizaciones_ventas_ingresadas")
# The decisions of the requests already there, put back at the end in case a
# run that went wrong decided one of them.
decisiones=$(sql "select concat('update autorizaciones_ventas_solicitadas set c_estado=',
  quote(c_estado), ', usuario_aprueba=', quote(usuario_aprueba), ', f_decision=',
  ifnull(quote(f_decision), 'NULL'), ' where n_solicitud=', n_solicitud, ';')
  from autorizaciones_ventas_solicitadas")
server_copy="$(sql "select @@secure_file_priv")/DTE_FAC_$(printf %08d $((factura + 1))).xml"
rm -f "$server_copy"
seller_pid=
restore() {
  [ -n "$seller_pid" ] && kill "$seller_pid" 2>/dev/null
  [ "$ult_fac" = NULL ] && ult_fac_sql=NULL || ult_fac_sql="'$ult_fac'"
  sql "update stock_bodegas s join (select numero_bod, tipo_prd, codi_prod, codi_form,
         sum(cantidad) as c from mov_stock where id > $mov
         group by numero_bod, tipo_prd, codi_prod, codi_form) m
       using (numero_bod, tipo_prd, codi_prod, codi_form) set s.stock = s.stock - m.c;
       delete from mov_stock where id > $mov;
       delete from ctacte_xml_cli where t_docum='F' and n_docum > $factura;
       delete from ctacte_pag_cli where n_docum > $pago;
       delete from ctacte_apl_cli where n_registro > $apl;
       delete from ctacte_itm_cli where n_registro > $itm;
       delete from ctacte_doc_cli where n_registro > $doc;
       delete from autorizaciones_ventas_solicitadas where n_solicitud > $sol;
       delete from autorizaciones_ventas_ingresadas where n_autorizacion > $aut;
       $decisiones
       update cliente set lim_credit=$limite where numero_cl='76123456' and sucur_cl='00';
       update usuarios set acc_autoriza_ventas=$autoriza where usuario='vendedor';
       update paramet set l_control_folios=$control, n_factura_e=$factura, n_pago_cli=$pago,
         f_ult_fac=$ult_fac_sql"
  rm -rf "$work"
  rm -f "$server_copy"
}
trap restore EXIT
sql "update paramet set l_control_folios=0;
     update cliente set lim_credit=10000 where numero_cl='76123456' and sucur_cl='00';
     update usuarios set acc_autoriza_ventas=1 where usuario='vendedor'"
port=$(sed -n 's/^port=//p' "$client_cnf")
sed "s/^localhost *=.*/localhost = 127.0.0.1:$port/" "$ROOT/ventas.conf" >"$work/ventas.conf"
chmod 600 "$work/ventas.conf"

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

check() {  # check DESCRIPTION EXPECTED SQL
  local got
  got=$(sql "$3")
  [ "$got" = "$2" ] || fail "$1: se esperaba «$2», hay «$got»"
}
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
