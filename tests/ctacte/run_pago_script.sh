#!/usr/bin/env bash
# run_pago_script.sh VENTAS_SCRIPT SCRIPT: the payment script on the test
# server's demo group (tests/sesion/run_script.sh), with the demo client's
# account in company 007 emptied and the payment counter at 2500 first, and the
# client's balance read from the database afterwards. The account is emptied
# and the counter put back at the end, so the demo stays as it was.
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
client_cnf=$VENTAS_TEST_DB_DIR/client.cnf
rut='76123456-0'
sql() { mariadb --defaults-file="$client_cnf" --batch --skip-column-names tarvos -e "$1"; }
empty_account() { # empty_account COUNTER
  sql "delete from ctacte_pag_cli where n_docum in (select n_docum from ctacte_doc_cli
         where rut='$rut' and t_docum='P');
       delete from ctacte_apl_cli where rut='$rut';
       delete from ctacte_doc_cli where rut='$rut';
       update paramet set n_pago_cli=$1"
}
VENTAS_CONF="$ROOT/ventas.conf" "$ROOT/scripts/load_demo.sh" "$client_cnf" >/dev/null
counter=$(sql "select n_pago_cli from paramet")
empty_account 2500
trap 'empty_account "$counter"' EXIT
"$ROOT/tests/sesion/run_script.sh" "$1" "$2"
# The signed balance of every confirmed document of the client, as the ledger
# computes it: amount less own-side applications, debits up and credits down.
balance=$(sql "select sum(if(d.t_docum in ('G','F','H','J','D','B','E','Q','+','Z','S','V'),1,-1)
                 * (d.n_importe - coalesce((select sum(a.n_importe) from ctacte_apl_cli a
                    where a.rut=d.rut and a.sucursal=d.sucursal and
                    ((d.t_docum in ('G','F','H','J','D','B','E','Q','+','Z','S','V')
                      and a.t_docum_rel=d.t_docum and a.n_docum_rel=d.n_docum) or
                     (d.t_docum not in ('G','F','H','J','D','B','E','Q','+','Z','S','V')
                      and a.t_docum=d.t_docum and a.n_docum=d.n_docum))), 0)))
               from ctacte_doc_cli d where d.rut='$rut' and d.sucursal='00' and d.c_estado='2'")
value=$(sql "select concat_ws('/', t_valor, c_estado_valor) from ctacte_pag_cli where n_docum=2501")
if [ "$balance" != "-150000" ] || [ "$value" != "1/1" ]; then
  echo "after the script: balance '$balance' (expected -150000), value '$value' (expected 1/1)" >&2
  exit 1
fi
