#!/usr/bin/env bash
# run_lista_script.sh VENTAS_SCRIPT SCRIPT: the invoice list script on the test
# server's demo group (tests/sesion/run_script.sh). The demo invoices are put in
# the current month (the group may have been loaded in another) and the folio
# check of new documents is off while it runs; both are put back at the end.
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
client_cnf=$VENTAS_TEST_DB_DIR/client.cnf
sql() { mariadb --defaults-file="$client_cnf" --batch --skip-column-names tarvos -e "$1"; }
VENTAS_CONF="$ROOT/ventas.conf" "$ROOT/scripts/load_demo.sh" "$client_cnf" >/dev/null
control=$(sql "select l_control_folios from paramet")
dates=$(sql "select group_concat(concat(n_registro, ':', f_emision)) from ctacte_doc_cli
             where t_docum='F' and n_docum in (5396, 5397, 5398, 5399, -1)")
restore() {
  sql "update paramet set l_control_folios=$control"
  for pair in ${dates//,/ }; do
    sql "update ctacte_doc_cli set f_emision='${pair#*:}' where n_registro=${pair%%:*}"
  done
}
trap restore EXIT
sql "update paramet set l_control_folios=0;
     update ctacte_doc_cli set f_emision=least(curdate(), date_format(curdate(), '%Y-%m-01')
       + interval if(n_docum < 0, 4, n_docum - 5396) day)
     where t_docum='F' and n_docum in (5396, 5397, 5398, 5399, -1)"
"$ROOT/tests/sesion/run_script.sh" "$1" "$2"
