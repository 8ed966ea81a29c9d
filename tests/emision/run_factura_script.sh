#!/usr/bin/env bash
# run_factura_script.sh VENTAS_SCRIPT SCRIPT [anulada]: a clerk issues an invoice
# of the demo company Tarvos through the real program, then the database and the
# electronic file are checked; with "anulada" the script also annuls it, and the
# annulment is checked instead. The program runs in a folder of its own (the
# relative file folders of the demo point into it); the folio check is off while
# it runs. Everything the run wrote is taken back at the end, so the demo group
# is left as it was found.
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
SCHEMA="$ROOT/../shared/dte/documento.xsd"
runner=$1 script=$2 modo=${3:-}
client_cnf=$VENTAS_TEST_DB_DIR/client.cnf
sql() { mariadb --defaults-file="$client_cnf" --batch --skip-column-names tarvos -e "$1"; }
fail() { echo "FALLA: $*" >&2; exit 1; }
VENTAS_CONF="$ROOT/ventas.conf" "$ROOT/scripts/load_demo.sh" "$client_cnf" >/dev/null

work=$(mktemp -d)
read -r control factura pago ult_fac <<<"$(sql "select l_control_folios, n_factura_e, n_pago_cli,
  ifnull(f_ult_fac, 'NULL') from paramet")"
doc=$(sql "select ifnull(max(n_registro), 0) from ctacte_doc_cli")
itm=$(sql "select ifnull(max(n_registro), 0) from ctacte_itm_cli")
apl=$(sql "select ifnull(max(n_registro), 0) from ctacte_apl_cli")
mov=$(sql "select ifnull(max(id), 0) from mov_stock")
# The database server's copy of the file (its own folder); the number is taken
# back at the end, so a copy of it can only be left from an earlier run.
server_copy="$(sql "select @@secure_file_priv")/DTE_FAC_$(printf %08d $((factura + 1))).xml"
rm -f "$server_copy"
restore() {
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
       update paramet set l_control_folios=$control, n_factura_e=$factura, n_pago_cli=$pago,
         f_ult_fac=$ult_fac_sql"
  rm -rf "$work"
  rm -f "$server_copy"
}
trap restore EXIT
sql "update paramet set l_control_folios=0"
port=$(sed -n 's/^port=//p' "$client_cnf")
sed "s/^localhost *=.*/localhost = 127.0.0.1:$port/" "$ROOT/ventas.conf" >"$work/ventas.conf"
chmod 600 "$work/ventas.conf"
(cd "$work" && VENTAS_CONF="$work/ventas.conf" "$runner" "$script")

numero=$((factura + 1))
pagado=$((pago + 1))
check() {  # check DESCRIPTION EXPECTED SQL
  local got
  got=$(sql "$3")
  [ "$got" = "$2" ] || fail "$1: se esperaba «$2», hay «$got»"
}
[ "$numero" = 5401 ] || fail "el contador de facturas de la demo cambió: $factura"
if [ "$modo" = anulada ]; then
  check "la factura anulada" "5401 3 0" \
    "select concat_ws(' ', n_docum, c_estado, l_consaldo) from ctacte_doc_cli
     where t_docum='F' and n_registro > $doc"
  # Each movement of the confirmation and its exact opposite, under the invoice's id.
  check "el stock y su reversión" \
    "0:010101001:1:-2.0000,0:010101002:1:-3.0000,1:010101001:1:2.0000,1:010101002:1:3.0000" \
    "select group_concat(concat_ws(':', m.l_anular, m.codi_prod, m.numero_bod, m.cantidad)
       order by m.id) from mov_stock m join ctacte_doc_cli d on d.n_registro=m.n_interno
     where m.id > $mov and d.t_docum='F' and d.n_registro > $doc"
  check "el pago libre" "22313 1 0" \
    "select concat_ws(' ', d.n_importe, d.l_consaldo,
       (select count(*) from ctacte_apl_cli a where a.n_registro > $apl))
     from ctacte_doc_cli d where d.t_docum='P' and d.n_docum=$pagado"
  echo "factura $numero confirmada y anulada: stock devuelto, pago libre"
  exit 0
fi
check "la factura" "5401 2 22313 18750 3563 0 2" \
  "select concat_ws(' ', n_docum, c_estado, n_importe, n_neto_afecto, n_iva, l_consaldo,
     (select count(*) from ctacte_itm_cli i where i.n_interno=d.n_registro))
   from ctacte_doc_cli d where t_docum='F' and n_registro > $doc"
check "sus líneas" "010101001:2.00:1,010101002:3.00:1" \
  "select group_concat(concat_ws(':', codi_prod, cantidad, bodega) order by n_registro)
   from ctacte_itm_cli where n_registro > $itm"
check "el stock y su registro" "1:010101001:-2.0000,1:010101002:-3.0000" \
  "select group_concat(concat_ws(':', tipo_doc, codi_prod, cantidad) order by id)
   from mov_stock where id > $mov and nume_doc=$numero"
check "el pago en efectivo" "22313 0 1" \
  "select concat_ws(' ', d.n_importe, d.l_consaldo, p.t_valor) from ctacte_doc_cli d
   join ctacte_pag_cli p on p.n_docum=d.n_docum where d.t_docum='P' and d.n_docum=$pagado"
check "su aplicación" "P $pagado F $numero 22313" \
  "select concat_ws(' ', t_docum, n_docum, t_docum_rel, n_docum_rel, n_importe)
   from ctacte_apl_cli where n_registro > $apl"
check "el texto del archivo" "1" \
  "select count(*) from ctacte_xml_cli where t_docum='F' and n_docum=$numero"
[ -d "$work/dte" ] || fail "no se creó la carpeta de documentos electrónicos"
file="$work/dte/xml/DTE_FAC_0000$numero.xml"
[ -f "$file" ] || fail "no se escribió $file"
xmllint --noout --schema "$SCHEMA" "$file" || fail "el archivo no cumple el esquema"
grep -q "<Folio>$numero</Folio>" "$file" || fail "el archivo no lleva el folio $numero"
[ -f "$server_copy" ] || fail "no está la copia del servidor $server_copy"
check "la copia marcada" "1" \
  "select copiado from ctacte_xml_cli where t_docum='F' and n_docum=$numero"
echo "factura $numero confirmada: documento, líneas, stock, pago, aplicación y archivo correctos"
