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
source "$HERE/demo_factura.sh"
trap restaurar_factura EXIT
(cd "$work" && VENTAS_CONF="$work/ventas.conf" "$runner" "$script")

numero=$((factura + 1))
pagado=$((pago + 1))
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
