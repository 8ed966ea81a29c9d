#!/usr/bin/env bash
# scripts/gen_company.sh at a tiny scale on scratch databases of the suite's
# server: the same seed gives the same company, and the company holds what the
# ledger promises (every document type and state, applications that never
# exceed a document and pay debits with credits, closed documents applied in
# full, the open flag agreeing with the ledger's balance, valid RUT check
# digits, product codes under existing leaves), and
# the stock journal agrees with the documents' lines and the balances.
# Usage: gen_company_check.sh CLIENT_CNF
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
CNF=$1
A=gen_prueba_a$$ B=gen_prueba_b$$
sql() { mariadb --defaults-file="$CNF" --batch --skip-column-names "$@"; }
trap 'sql -e "drop database if exists $A; drop database if exists $B"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$ROOT/scripts/gen_company.sh" --seed 7 --scale 0.01 --database "$A" "$CNF"
"$ROOT/scripts/gen_company.sh" --seed 7 --scale 0.01 --database "$B" "$CNF"

# A filled database is refused without --replace.
if "$ROOT/scripts/gen_company.sh" --scale 0.01 --database "$A" "$CNF" 2>/dev/null; then
  fail "a second load into a filled database was not refused"
fi

tables=(cliente prodvtas prodvtas_secuencia centro_costos ctacte_doc_cli ctacte_apl_cli
        ctacte_compensacion ctacte_pag_cli ctacte_itm_cli mov_stock stock_bodegas)
for t in "${tables[@]}"; do
  a=$(sql -e "checksum table $A.$t" | cut -f2)
  b=$(sql -e "checksum table $B.$t" | cut -f2)
  [ "$a" = "$b" ] || fail "$t differs between two loads of the same seed"
  [ "$(sql -e "select count(*) from $A.$t")" -gt 0 ] || fail "$t is empty"
done

# expect_zero DESCRIPTION QUERY: the query counts faults.
expect_zero() {
  local n
  n=$(sql --database="$A" -e "$2")
  [ "$n" = 0 ] || fail "$1 ($n)"
}
expect_zero "a document type or state is missing" \
  "select count(*) from (select 'F' t union select 'G' union select 'H' union select 'J'
     union select 'E' union select 'D' union select 'B' union select 'S' union select 'Z'
     union select 'N' union select 'V' union select 'P' union select 'C' union select '-'
     union select 'Y' union select '+') w
   where not exists (select 1 from ctacte_doc_cli d where d.t_docum = w.t and d.c_estado = '2')"
expect_zero "a state is missing" \
  "select 4 - count(distinct c_estado) from ctacte_doc_cli where c_estado in ('1','2','3','4')"
expect_zero "a confirmed document's keys are repeated" \
  "select count(*) from (select 1 from ctacte_doc_cli where c_estado = '2'
     group by rut, sucursal, t_docum, n_docum having count(*) > 1) x"
# What was applied to each document and compensated, from both sides.
sql --database="$A" -e "create table movido (rut char(10), sucursal char(2), t char(1), n int,
    monto bigint, primary key (rut, sucursal, t, n))
  select rut, sucursal, t, n, sum(m) monto from (
    select rut, sucursal, t_docum_rel t, n_docum_rel n, n_importe m from ctacte_apl_cli
    union all select rut, sucursal, t_docum, n_docum, n_importe from ctacte_apl_cli
    union all select rut, sucursal, t_docum_cli, n_docum_cli, n_monto from ctacte_compensacion) x
  group by rut, sucursal, t, n"
expect_zero "an application names no confirmed document" \
  "select count(*) from movido m where not exists (select 1 from ctacte_doc_cli d where
     d.rut = m.rut and d.sucursal = m.sucursal and d.t_docum = m.t and d.n_docum = m.n
     and d.c_estado = '2')"
expect_zero "a document is applied beyond its amount" \
  "select count(*) from movido m join ctacte_doc_cli d on d.rut = m.rut and
     d.sucursal = m.sucursal and d.t_docum = m.t and d.n_docum = m.n where m.monto > d.n_importe"
# The ledger's balance of a document looks only at its own side: a debit
# ("GFHJDBEQ+ZSV") at the applications that pay it, any other letter (a credit,
# "N" too) at the applications it pays with; compensations count for both.
sql --database="$A" -e "create table propio (rut char(10), sucursal char(2), t char(1), n int,
    monto bigint, primary key (rut, sucursal, t, n))
  select rut, sucursal, t, n, sum(m) monto from (
    select rut, sucursal, t_docum_rel t, n_docum_rel n, n_importe m from ctacte_apl_cli
      where instr('GFHJDBEQ+ZSV', t_docum_rel) > 0
    union all select rut, sucursal, t_docum, n_docum, n_importe from ctacte_apl_cli
      where instr('GFHJDBEQ+ZSV', t_docum) = 0
    union all select rut, sucursal, t_docum_cli, n_docum_cli, n_monto from ctacte_compensacion) x
  group by rut, sucursal, t, n"
expect_zero "an application pays with a debit or pays a credit" \
  "select count(*) from ctacte_apl_cli where instr('GFHJDBEQ+ZSV', t_docum) > 0
     or instr('GFHJDBEQ+ZSV', t_docum_rel) = 0"
expect_zero "a closed document's applications do not sum to its amount" \
  "select count(*) from ctacte_doc_cli d left join propio m on d.rut = m.rut and
     d.sucursal = m.sucursal and d.t_docum = m.t and d.n_docum = m.n
   where d.c_estado = '2' and not d.l_consaldo
     and not (d.t_docum = 'G' and d.c_subtipo in ('2','3'))
     and coalesce(m.monto, 0) <> d.n_importe"
# So reorganising a freshly generated company changes nothing.
expect_zero "the open flag disagrees with the ledger's balance" \
  "select count(*) from ctacte_doc_cli d left join propio m on d.rut = m.rut and
     d.sucursal = m.sucursal and d.t_docum = m.t and d.n_docum = m.n
   where d.l_consaldo <> (d.c_estado = '2' and not (d.t_docum = 'G' and d.c_subtipo in ('2','3'))
                          and d.n_importe - coalesce(m.monto, 0) <> 0)"
expect_zero "there are no partial applications, open payments or compensations" \
  "select ((select count(*) from ctacte_doc_cli d join movido m on d.rut = m.rut and
             d.sucursal = m.sucursal and d.t_docum = m.t and d.n_docum = m.n
           where d.l_consaldo and d.t_docum = 'F') = 0)
        + ((select count(*) from ctacte_doc_cli where t_docum = 'P' and l_consaldo) = 0)
        + ((select count(*) from ctacte_compensacion) = 0)"
expect_zero "a payment has no value row" \
  "select count(*) from ctacte_doc_cli d where t_docum = 'P' and not exists
     (select 1 from ctacte_pag_cli p where p.n_docum = d.n_docum)"
expect_zero "a product code is not a leaf prefix and a 3-digit sequence" \
  "select count(*) from prodvtas p where codi_prod not regexp '^[0-9]{9}\$' or not exists
     (select 1 from centro_costos c where c.nsubsubfamilia <> 0 and
        concat(lpad(nfamilia,2,'0'), lpad(nsubfamilia,2,'0'), lpad(nsubsubfamilia,2,'0'))
        = left(p.codi_prod, 6))"
expect_zero "a classification counter is behind its products" \
  "select count(*) from prodvtas p join prodvtas_secuencia s on s.prefijo = left(p.codi_prod, 6)
   where right(p.codi_prod, 3) + 0 > s.ultimo"
expect_zero "names do not bunch: fewer than a fifth begin Comercial" \
  "select sum(nombre_cl like 'Comercial %') * 5 < count(*) from cliente"
expect_zero "no name holds an accented letter or ñ" \
  "select count(*) = 0 from cliente where nombre_cl regexp '[ñÑáéíóúÁÉÍÓÚ]'"

# ---- Lines and stock ----
# The movement code of each document type and subtype, written out here as a
# table rather than as the generator's expression.
sql --database="$A" -e "create table codigo (t char(1), s char(1), c char(1), primary key (t, s));
  insert into codigo values ('G','1','0'), ('G','2','9'), ('G','3','0'), ('F','1','1'),
    ('H','1','1'), ('C','1','2'), ('D','1','3'), ('E','1','4'), ('J','1','J'), ('B','1','B'),
    ('S','1','S')"
expect_zero "a sales document has no lines, or a reserved one has some" \
  "select count(*) from ctacte_doc_cli d where t_docum in ('F','G','H','J','E','D','B','S','C')
     and (c_estado = '4') = exists (select 1 from ctacte_itm_cli i where i.n_interno = d.n_registro)"
expect_zero "the lines' nets do not add up to the document's net" \
  "select count(*) from ctacte_doc_cli d join (select n_interno, sum(round(cantidad * precio)) neto
     from ctacte_itm_cli group by n_interno) i on i.n_interno = d.n_registro
   where i.neto <> if(d.n_neto_afecto + d.n_neto_exento > 0, d.n_neto_afecto + d.n_neto_exento,
                      d.n_importe)"
expect_zero "a movement code is missing" \
  "select count(*) from (select '0' c union select '9' union select '1' union select '2'
     union select '3' union select '4' union select 'J' union select 'B' union select 'S'
     union select 'L' union select 'O') w where not exists
     (select 1 from mov_stock m where m.tipo_doc = w.c)"
expect_zero "a movement names no document of its code, client and date" \
  "select count(*) from mov_stock m where m.tipo_doc not in ('L','O') and not exists
     (select 1 from ctacte_doc_cli d join codigo k on k.t = d.t_docum and k.s = d.c_subtipo
      where k.c = m.tipo_doc and d.n_docum = m.nume_doc and d.rut = m.rut_doc
        and d.sucursal = m.sucursal and d.f_emision = m.fecha_doc and d.c_estado in ('2','3'))"
expect_zero "an adjustment names a document or a client" \
  "select count(*) from mov_stock where tipo_doc in ('L','O') and (nume_doc <> 0 or rut_doc <> '')"
# What each document moved out of (or, a credit note, into) its lines' warehouses.
# Invoices and exempt invoices share a code and are numbered apart, so the
# date tells them apart too.
sql --database="$A" -e "create table movio (id int primary key, lineas int, salida decimal(15,4),
    reversos int, neto decimal(15,4), consignado decimal(15,4))
  select d.n_registro id, sum(not m.l_anular and m.bodega_rel = 0) lineas,
    sum(if(not m.l_anular and m.bodega_rel = 0, m.cantidad, 0)) salida, sum(m.l_anular) reversos,
    sum(m.cantidad) neto, sum(if(m.bodega_rel <> 0, m.cantidad, 0)) consignado
  from mov_stock m join codigo k on k.c = m.tipo_doc
  join ctacte_doc_cli d on d.t_docum = k.t and d.c_subtipo = k.s and d.n_docum = m.nume_doc
    and d.rut = m.rut_doc and d.sucursal = m.sucursal and d.f_emision = m.fecha_doc
    and d.c_estado in ('2','3')
  group by d.n_registro"
expect_zero "a confirmed or annulled document's movements are not its lines" \
  "select count(*) from ctacte_doc_cli d join (select n_interno, count(*) n, sum(cantidad) q
     from ctacte_itm_cli group by n_interno) i on i.n_interno = d.n_registro
   left join movio m on m.id = d.n_registro
   where d.c_estado in ('2','3') and (m.id is null or m.lineas <> i.n
     or m.salida <> if(d.t_docum = 'C', 1, -1) * i.q)"
expect_zero "a pending document moved stock" \
  "select count(*) from ctacte_doc_cli d join movio m on m.id = d.n_registro where d.c_estado = '1'"
expect_zero "an annulment is not reversed in full, or a live document is" \
  "select count(*) from ctacte_doc_cli d join movio m on m.id = d.n_registro
   where if(d.c_estado = '3', m.neto <> 0 or m.reversos = 0, m.reversos <> 0)"
expect_zero "a consignment guide did not put its goods into the consignment warehouse" \
  "select count(*) from ctacte_doc_cli d join movio m on m.id = d.n_registro
   where (d.t_docum = 'G' and d.c_subtipo = '2' and d.c_estado = '2') <> (m.consignado > 0)"
expect_zero "a stock balance is not the sum of its movements" \
  "select count(*) from (select numero_bod, tipo_prd, codi_prod, codi_form, sum(cantidad) q
     from mov_stock group by numero_bod, tipo_prd, codi_prod, codi_form) m
   left join stock_bodegas s using (numero_bod, tipo_prd, codi_prod, codi_form)
   where s.stock is null or s.stock <> m.q"
expect_zero "a stock balance has no movement" \
  "select count(*) from stock_bodegas s where not exists (select 1 from mov_stock m where
     m.numero_bod = s.numero_bod and m.tipo_prd = s.tipo_prd and m.codi_prod = s.codi_prod
     and m.codi_form = s.codi_form)"
expect_zero "a movement names an unknown product or warehouse" \
  "select count(*) from mov_stock m where not exists (select 1 from prodvtas p
     where p.codi_prod = m.codi_prod and p.codi_form = m.codi_form)
     or not exists (select 1 from bodegas b where b.numero_bod = m.numero_bod)"

# The RUT check digits, computed here rather than by the generator's SQL.
sql --database="$A" -e "select numero_cl, digito_cl, rut_cl from cliente" | /usr/bin/python3 -c '
import sys
for line in sys.stdin:
    numero, digito, rut = line.rstrip("\n").split("\t")
    n, factor, total = int(numero), 2, 0
    while n:
        total += (n % 10) * factor
        n //= 10
        factor = 2 if factor == 7 else factor + 1
    esperado = {11: "0", 10: "K"}.get(11 - total % 11, str(11 - total % 11))
    if digito != esperado or rut != numero.strip() + "-" + digito:
        sys.exit(f"FAIL: RUT {numero}-{digito} ({rut}) should end in {esperado}")
'
echo "gen_company_check: ok"
