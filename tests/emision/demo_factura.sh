# Sourced by the scripts that issue an invoice of the demo company Tarvos through
# the real program. Needs ROOT and VENTAS_TEST_DB_DIR; sets `sql`, `fail`,
# `check`, the folder `work` with a ventas.conf pointing at the test server,
# and remembers where the company's tables and counters stood, so that
# `restaurar_factura EXTRA_SQL` takes back everything the run wrote (the
# invoice's stock, journal, file rows, payments, applications, lines and rows,
# the counters, and the database server's copy of the file).
client_cnf=$VENTAS_TEST_DB_DIR/client.cnf
sql() { mariadb --defaults-file="$client_cnf" --batch --skip-column-names tarvos -e "$1"; }
fail() { echo "FALLA: $*" >&2; exit 1; }
check() {  # check DESCRIPTION EXPECTED SQL
  local got
  got=$(sql "$3")
  [ "$got" = "$2" ] || fail "$1: se esperaba «$2», hay «$got»"
}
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

restaurar_factura() {  # restaurar_factura [EXTRA_SQL]
  local ult_fac_sql=NULL
  [ "$ult_fac" = NULL ] || ult_fac_sql="'$ult_fac'"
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
       ${1:-}
       update paramet set l_control_folios=$control, n_factura_e=$factura, n_pago_cli=$pago,
         f_ult_fac=$ult_fac_sql"
  rm -rf "$work"
  rm -f "$server_copy"
}

# The folio check is off while the program runs; the stations' settings name
# the test server as "LocalHost.".
sql "update paramet set l_control_folios=0"
port=$(sed -n 's/^port=//p' "$client_cnf")
sed "s/^localhost *=.*/localhost = 127.0.0.1:$port/" "$ROOT/ventas.conf" >"$work/ventas.conf"
chmod 600 "$work/ventas.conf"
