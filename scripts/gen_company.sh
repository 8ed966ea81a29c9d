#!/usr/bin/env bash
# Fills a company database with a large, realistic company for measuring:
# clients with bunched names and branches, a deep product classification, five
# years of client ledger (documents, applications, compensations and payment
# values) that is consistent the way the program keeps it, the documents' lines
# and the stock journal their confirmation writes, with the balances it sums to.
#
# Usage: gen_company.sh [--seed N] [--scale F] [--database NAME] [--replace] CLIENT_CNF
#   CLIENT_CNF  a client options file (scripts/db.sh writes var/db/client.cnf)
#   --seed      same seed, same company, row for row (default 1)
#   --scale     1 = 10,000 clients, 20,000 products, about 1,000,000 ledger
#               rows, 4,400,000 document lines and 5,000,000 stock movements;
#               0.01 makes a company a test loads in seconds (default 1)
#   --database  the company database (default empresa_grande); made from
#               db/schema/empresa.sql when absent
#   --replace   empty the tables it fills first; without it a database whose
#               tables already hold rows is refused
#
# Everything is set-based SQL on the server (sequence tables, crc32 of the seed
# and the row number as the random source), so a full load takes minutes.
# docs/performance.md describes the company it makes.
set -Eeuo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SEED=1 SCALE=1 DATABASE=empresa_grande REPLACE=0 CLIENT_CNF=
while [ $# -gt 0 ]; do
  case $1 in
    --seed) SEED=$2; shift 2 ;;
    --scale) SCALE=$2; shift 2 ;;
    --database) DATABASE=$2; shift 2 ;;
    --replace) REPLACE=1; shift ;;
    -*) echo "gen_company: unknown option $1" >&2; exit 2 ;;
    *) CLIENT_CNF=$1; shift ;;
  esac
done
die() { echo "gen_company: $*" >&2; exit 1; }
[ -n "$CLIENT_CNF" ] && [ -r "$CLIENT_CNF" ] || die "a readable client options file is needed"
[[ $SEED =~ ^[0-9]+$ ]] || die "--seed takes a whole number"
[[ $SCALE =~ ^[0-9]*\.?[0-9]+$ ]] || die "--scale takes a positive number"
[[ $DATABASE =~ ^[A-Za-z0-9_]+$ ]] || die "--database takes letters, digits and _"

# Row counts at this scale, with a floor so a tiny company still has some of everything.
count() { awk -v s="$SCALE" -v n="$1" -v m="$2" 'BEGIN { c = int(s * n + 0.5); print (c < m ? m : c) }'; }
NCLI=$(count 10000 16)
NPROD=$(count 20000 40)
NDEB=$(count 400000 400)

sql() { mariadb --defaults-file="$CLIENT_CNF" --batch --skip-column-names "$@"; }

FILLED=(ctacte_doc_cli ctacte_apl_cli ctacte_compensacion ctacte_pag_cli cliente prodvtas
        prodvtas_secuencia centro_costos ctacte_itm_cli mov_stock stock_bodegas)
if [ -z "$(sql -e "select 1 from information_schema.schemata where schema_name='$DATABASE'")" ]; then
  sql -e "create database \`$DATABASE\` character set latin1"
  sql --database="$DATABASE" <"$ROOT/db/schema/empresa.sql"
  echo "gen_company: created $DATABASE from db/schema/empresa.sql"
elif [ "$REPLACE" = 1 ]; then
  for t in "${FILLED[@]}"; do sql --database="$DATABASE" -e "truncate table $t"; done
else
  for t in "${FILLED[@]}"; do
    [ "$(sql --database="$DATABASE" -e "select exists(select 1 from $t)")" = 0 ] ||
      die "$DATABASE.$t already holds rows (--replace empties the tables it fills)"
  done
fi

# h TAG EXPR: a deterministic pseudo-random whole number for row EXPR.
h() { echo "crc32(concat(@seed,':$1:',$2))"; }

START=$(date +%s)
sql --database="$DATABASE" <<SQL
set @seed = '$SEED';
set @inicio = date'2021-01-01', @fin = date'2025-12-31';
set @dias = datediff(@fin, @inicio) + 1;
set session sql_mode = concat(@@sql_mode, ',NO_AUTO_VALUE_ON_ZERO');
-- Groupings of millions of rows stay in memory instead of spilling to disk.
set session tmp_table_size = 512 * 1024 * 1024, max_heap_table_size = 512 * 1024 * 1024;

-- ---- Words ---------------------------------------------------------------
drop table if exists gen_palabra;
-- Each list's words are numbered from 0 in the order written (auto numbers
-- follow the order of one multi-row insert).
create table gen_palabra (id int auto_increment primary key, lista char(1), i int, p varchar(30),
                          unique key (lista, i));
insert into gen_palabra (lista, p) values
  ('A', 'Muñoz'), ('A', 'González'), ('A', 'Pérez'), ('A', 'Núñez'), ('A', 'Rojas'),
  ('A', 'Díaz'), ('A', 'Soto'), ('A', 'Contreras'), ('A', 'Silva'), ('A', 'Martínez'),
  ('A', 'Sepúlveda'), ('A', 'Morales'), ('A', 'Rodríguez'), ('A', 'López'), ('A', 'Fuentes'),
  ('A', 'Hernández'), ('A', 'Torres'), ('A', 'Araya'), ('A', 'Flores'), ('A', 'Espinoza'),
  ('A', 'Valenzuela'), ('A', 'Castillo'), ('A', 'Ibáñez'), ('A', 'Castro'), ('A', 'Álvarez'),
  ('A', 'Reyes'), ('A', 'Gutiérrez'), ('A', 'Vásquez'), ('A', 'Carrasco'), ('A', 'Peña');
insert into gen_palabra (lista, p) values
  ('N', 'Juan'), ('N', 'José'), ('N', 'María'), ('N', 'Mónica'), ('N', 'Ramón'),
  ('N', 'Sebastián'), ('N', 'Patricia'), ('N', 'Ángel'), ('N', 'Inés'), ('N', 'Cristóbal'),
  ('N', 'Marcela'), ('N', 'Luis'), ('N', 'Carlos'), ('N', 'Andrés'), ('N', 'Verónica'),
  ('N', 'Joaquín'), ('N', 'Begoña');
insert into gen_palabra (lista, p) values
  ('R', 'Ferretería'), ('R', 'Alimentos'), ('R', 'Transportes'), ('R', 'Construcción'),
  ('R', 'Maquinarias'), ('R', 'Eléctrica'), ('R', 'Pesquera'), ('R', 'Agrícola'),
  ('R', 'Minería'), ('R', 'Logística'), ('R', 'Textil'), ('R', 'Importadora'),
  ('R', 'Panadería'), ('R', 'Frutícola'), ('R', 'Maderas'), ('R', 'Plásticos');
insert into gen_palabra (lista, p) values
  ('L', 'del Sur'), ('L', 'del Norte'), ('L', 'Santa Ana'), ('L', 'Los Andes'), ('L', 'Ñuñoa'),
  ('L', 'Concepción'), ('L', 'Valparaíso'), ('L', 'Peñalolén'), ('L', 'Maipú'), ('L', 'Temuco'),
  ('L', 'Chillán'), ('L', 'Araucanía'), ('L', 'Los Ángeles'), ('L', 'Puerto Montt'),
  ('L', 'Curicó'), ('L', 'Quilpué');
insert into gen_palabra (lista, p) values
  ('S', 'Ltda.'), ('S', 'S.A.'), ('S', 'SpA'), ('S', 'Limitada'), ('S', 'E.I.R.L.');
insert into gen_palabra (lista, p) values
  ('P', 'Tornillo'), ('P', 'Tuerca'), ('P', 'Cañería'), ('P', 'Cemento'), ('P', 'Pintura'),
  ('P', 'Cable eléctrico'), ('P', 'Manguera'), ('P', 'Ampolleta'), ('P', 'Detergente'),
  ('P', 'Azúcar'), ('P', 'Café'), ('P', 'Galletón'), ('P', 'Válvula'), ('P', 'Llave de paso'),
  ('P', 'Aceite'), ('P', 'Piñón'), ('P', 'Cerámica'), ('P', 'Teléfono'), ('P', 'Cuaderno'),
  ('P', 'Martillo');
insert into gen_palabra (lista, p) values
  ('Q', 'galvanizado'), ('Q', 'económico'), ('Q', 'reforzado'), ('Q', 'térmico'),
  ('Q', 'estándar'), ('Q', 'industrial'), ('Q', 'orgánico'), ('Q', 'blanco'), ('Q', 'negro'),
  ('Q', 'azul');
update gen_palabra g join (select lista, min(id) base from gen_palabra group by lista) b
  using (lista) set g.i = g.id - b.base;
drop table if exists gen_cuantas;
create table gen_cuantas (lista char(1) primary key, n int)
  select lista, count(*) n from gen_palabra group by lista;
-- A word is picked by joining gen_palabra on i = hash mod the list's length.

-- ---- Salesmen and sale conditions the clients name -----------------------
insert ignore into vendedor (c_vendedor, n_vendedor, l_activo)
select lpad(seq, 2, '0'), concat('Vendedor ', seq), 1 from seq_1_to_12;
insert ignore into condvtas (c_condvta, c_descrip, n_dias, n_nivel, l_pago, l_docum, l_activo)
values ('001', 'Contado', 0, 1, 1, 0, 1), ('030', 'Crédito 30 días', 30, 2, 0, 0, 1),
       ('060', 'Crédito 60 días', 60, 3, 0, 0, 1), ('090', 'Crédito 90 días', 90, 3, 0, 0, 1);

-- ---- Clients ---------------------------------------------------------------
-- Rows come in eights: six RUTs with their head office ('00'), and two more
-- branches of the sixth. Names bunch the way real ones do: three in ten begin
-- "Comercial", many "Sociedad", "Inversiones", "Distribuidora"; the rest are
-- people, surnames first.
drop table if exists gen_cli;
create table gen_cli (k int primary key, j int, sucursal char(2), numero char(8), forma int,
                      w1 bigint, w2 bigint, w3 bigint, w4 bigint, key (j))
select seq k, ((seq - 1) div 8) * 6 + least((seq - 1) mod 8, 5) + 1 j,
       if((seq - 1) mod 8 < 6, '00', lpad((seq - 1) mod 8 - 5, 2, '0')) sucursal,
       '' numero, 0 forma, 0 w1, 0 w2, 0 w3, 0 w4
from seq_1_to_$NCLI;
update gen_cli set forma = $(h cf j) % 100, w1 = $(h c1 j), w2 = $(h c2 j), w3 = $(h c3 j),
                   w4 = $(h c4 j);
update gen_cli set numero = if(forma < 70, 76000000 + j * 97, 10000000 + j * 211);

insert into cliente (numero_cl, digito_cl, sucur_cl, nombre_cl, giro_cl, direcc_cl, comuna_cl,
                     ciudad_cl, fono_cl, email_cl, cta_cont, c_condvta, lim_credit, n_nivel,
                     c_vendedor, l_activo)
select numero, '', c.sucursal,
       left(case
         when forma < 30 then concat('Comercial ', r.p, ' ', l.p, ' ', s.p)
         when forma < 45 then concat('Sociedad ', r.p, ' ', a.p, ' y Cía. ', s.p)
         when forma < 55 then concat('Inversiones ', a.p, ' ', a2.p, ' ', s.p)
         when forma < 63 then concat('Distribuidora ', l.p, ' ', s.p)
         when forma < 70 then concat(r.p, ' ', l.p, ' ', s.p)
         else concat(a.p, ' ', a2.p, ' ', n.p) end, 40),
       left(if(forma < 70, r.p, 'Persona natural'), 20),
       concat('Calle ', a.p, ' ', 100 + w4 mod 9900), left(l.p, 20), left(l.p, 20),
       concat('+56 2 2', lpad(w4 mod 10000000, 7, '0')), concat('cliente', c.j, '@ejemplo.cl'),
       110, elt(1 + w3 mod 4, '001', '030', '060', '090'), 100000 * (w2 mod 500), 1 + w1 mod 3,
       lpad(1 + w4 mod 12, 2, '0'), (w3 mod 50) <> 0
from gen_cli c
join gen_palabra a on a.lista = 'A' and a.i = c.w1 mod (select n from gen_cuantas where lista = 'A')
join gen_palabra a2 on a2.lista = 'A' and a2.i = c.w2 mod (select n from gen_cuantas where lista = 'A')
join gen_palabra n on n.lista = 'N' and n.i = c.w3 mod (select n from gen_cuantas where lista = 'N')
join gen_palabra r on r.lista = 'R' and r.i = c.w2 mod (select n from gen_cuantas where lista = 'R')
join gen_palabra l on l.lista = 'L' and l.i = c.w3 mod (select n from gen_cuantas where lista = 'L')
join gen_palabra s on s.lista = 'S' and s.i = c.w4 mod (select n from gen_cuantas where lista = 'S')
order by c.k;

-- Check digit by modulo 11, weights 2..7 from the right; 11 gives 0 and 10 K.
update cliente set digito_cl = elt(11 - (
    substr(numero_cl, 8, 1) * 2 + substr(numero_cl, 7, 1) * 3 + substr(numero_cl, 6, 1) * 4 +
    substr(numero_cl, 5, 1) * 5 + substr(numero_cl, 4, 1) * 6 + substr(numero_cl, 3, 1) * 7 +
    substr(numero_cl, 2, 1) * 2 + substr(numero_cl, 1, 1) * 3) mod 11,
    '1', '2', '3', '4', '5', '6', '7', '8', '9', 'K', '0');
update cliente set rut_cl = concat(numero_cl, '-', digito_cl);
-- What the ledger needs of each client, by row number.
alter table gen_cli add rut char(10) not null default '', add vendedor char(2) not null default '',
  add condvta char(3) not null default '';
update gen_cli g join cliente c on c.numero_cl = g.numero and c.sucur_cl = g.sucursal
set g.rut = c.rut_cl, g.vendedor = c.c_vendedor, g.condvta = c.c_condvta;

-- ---- Classification tree and products --------------------------------------
-- 20 families of 10 subfamilies of 10 sub-subfamilies. Half the products sit
-- in the first 200 leaves, so some classifications are crowded.
insert into centro_costos (nfamilia, nsubfamilia, nsubsubfamilia, descripcion)
select f.seq, 0, 0, concat('Familia ', p.p, ' ', f.seq) from seq_1_to_20 f
join gen_palabra p on p.lista = 'P' and p.i = f.seq - 1;
insert into centro_costos (nfamilia, nsubfamilia, nsubsubfamilia, descripcion)
select f.seq, s.seq, 0, concat('Subfamilia ', f.seq, '.', s.seq, ' ', q.p)
from seq_1_to_20 f join seq_1_to_10 s join gen_palabra q on q.lista = 'Q' and q.i = s.seq - 1;
insert into centro_costos (nfamilia, nsubfamilia, nsubsubfamilia, descripcion)
select f.seq, s.seq, t.seq, concat('Línea ', f.seq, '.', s.seq, '.', t.seq)
from seq_1_to_20 f join seq_1_to_10 s join seq_1_to_10 t;

drop table if exists gen_prod;
create table gen_prod (k int primary key, hoja int, w bigint, prefijo char(6), orden int)
select seq k, if($(h ph seq) % 2 = 0, $(h pl seq) % 200, $(h pl seq) % 2000) hoja,
       $(h pw seq) w, '' prefijo, 0 orden
from seq_1_to_$NPROD;
update gen_prod set prefijo = concat(lpad(hoja div 100 + 1, 2, '0'),
                                     lpad((hoja div 10) mod 10 + 1, 2, '0'),
                                     lpad(hoja mod 10 + 1, 2, '0'));
drop table if exists gen_prod_orden;
create table gen_prod_orden (k int primary key, orden int)
select k, row_number() over (partition by prefijo order by k) orden from gen_prod;
update gen_prod g join gen_prod_orden o using (k) set g.orden = o.orden;

insert into prodvtas (codi_prod, codi_form, desc_prod, unid_med, moneda, cuenta, costo_cst,
                      prec_vta, stock_min, stock_max, tipo_articulo, l_activo, l_ctrl_stk,
                      l_vigente, peso, cantidad)
select concat(g.prefijo, lpad(g.orden, 3, '0')), '',
       left(concat(p.p, ' ', q.p, ' ', 1 + g.w mod 500, if(g.w mod 3 = 0, ' mm', ' un.')), 50),
       elt(1 + g.w mod 3, 'UN', 'KG', 'MT'), 1, 310, 100 + g.w mod 90000,
       round((100 + g.w mod 90000) * 1.4), 10, 500, 'V', (g.w mod 20) <> 0, 1, 1, 1, 1
from gen_prod g
join gen_palabra p on p.lista = 'P' and p.i = g.w mod (select n from gen_cuantas where lista = 'P')
join gen_palabra q on q.lista = 'Q' and q.i = (g.w div 7) mod (select n from gen_cuantas where lista = 'Q')
order by 1;
insert into prodvtas_secuencia (prefijo, ultimo)
select prefijo, max(orden) from gen_prod group by prefijo;

-- ---- Debits ----------------------------------------------------------------
-- Each debit gets a client (0.6% go to the first client, whose account stays
-- mostly open; a quarter to the biggest 2%), a type, a state and what became
-- of it: paid (P), closed by a credit note (C), paid short with the rest
-- written off by a difference or an internal credit (M), partly compensated
-- (K), partly paid (R), or open (O). The internal debit "N" is no debit here:
-- the ledger's balance counts it as a credit, so it is written as one (below,
-- closing written-off rests like "Y").
drop table if exists gen_deb;
create table gen_deb (k int primary key, cli int, r1 bigint, r2 bigint, r3 bigint,
                      tipo char(1), subtipo char(1), estado char(1), f date, importe bigint,
                      destino char(1), pagado bigint, ajuste bigint, cierre char(1), n_docum int,
                      key (cli))
select seq k, 0 cli, $(h d1 seq) r1, $(h d2 seq) r2, $(h d3 seq) r3, '' tipo, '1' subtipo,
       '2' estado, @inicio f, 0 importe, 'N' destino, 0 pagado, 0 ajuste, '' cierre,
       0 n_docum
from seq_1_to_$NDEB;
update gen_deb set cli = case when r1 % 1000 < 6 then 1
                              when r1 % 1000 < 250 then 1 + r2 % greatest(1, $NCLI div 50)
                              else 1 + r2 % $NCLI end;
update gen_deb set tipo = case
    when r3 % 1000 < 690 then 'F' when r3 % 1000 < 790 then 'G' when r3 % 1000 < 840 then 'H'
    when r3 % 1000 < 880 then 'J' when r3 % 1000 < 900 then 'E' when r3 % 1000 < 930 then 'D'
    when r3 % 1000 < 950 then 'B' when r3 % 1000 < 960 then 'S' when r3 % 1000 < 985 then 'Z'
    else 'V' end,
  subtipo = if(r3 % 1000 between 690 and 789, elt(1 + r2 % 4, '1', '1', '2', '3'), '1'),
  estado = case when r2 % 1000 < 15 then '3' when r2 % 1000 < 20 then '4'
                when r2 % 1000 < 25 then '1' else '2' end,
  f = if(cli = 1, @fin - interval (r1 div 1000) % 365 day, @inicio + interval r2 % @dias day),
  importe = 5000 + power((r3 div 1000) % 1000, 2);
update gen_deb set importe = 0 where estado = '4';
update gen_deb set destino = case
    when estado <> '2' or (tipo = 'G' and subtipo in ('2', '3')) then 'N'
    when cli = 1 then elt(1 + r3 % 10, 'O', 'O', 'O', 'O', 'O', 'O', 'O', 'R', 'R', 'P')
    when datediff(@fin, f) > 180 then case when r1 % 100 < 84 then 'P' when r1 % 100 < 89 then 'C'
      when r1 % 100 < 93 then 'M' when r1 % 100 < 96 then 'K' when r1 % 100 < 98 then 'R' else 'O' end
    when datediff(@fin, f) > 60 then case when r1 % 100 < 60 then 'P' when r1 % 100 < 65 then 'C'
      when r1 % 100 < 69 then 'M' when r1 % 100 < 72 then 'K' when r1 % 100 < 82 then 'R' else 'O' end
    else case when r1 % 100 < 25 then 'P' when r1 % 100 < 28 then 'C'
      when r1 % 100 < 40 then 'R' else 'O' end end;
-- ajuste: the difference or internal credit (M) or the compensated part (K).
update gen_deb set ajuste = case destino
    when 'M' then least(importe div 2, if(r2 % 3 = 0, 3001 + r3 % 47000, 1 + r3 % 3000))
    when 'K' then round(importe * (20 + r2 % 40) / 100) else 0 end;
-- cierre: the credit that writes off the rest: a difference ('-') up to 3,000,
-- above it an internal credit ('Y') or an internal debit ('N'), which the
-- ledger counts among the credits.
update gen_deb set cierre = if(ajuste > 3000, if((r3 div 7) % 2 = 0, 'Y', 'N'), '-')
  where destino = 'M';
update gen_deb set pagado = case destino
    when 'P' then importe when 'M' then importe - ajuste when 'K' then importe - ajuste
    when 'R' then round(importe * (10 + r3 % 80) / 100) else 0 end;
drop table if exists gen_num;
create table gen_num (k int primary key, n int)
select k, row_number() over (partition by tipo order by f, k) n from gen_deb;
update gen_deb d join gen_num n using (k) set d.n_docum = n.n;

-- ---- Payments: the payable debits of a client, three at a time -------------
drop table if exists gen_deb_pago;
create table gen_deb_pago (k int primary key, cli int, grupo int)
select k, cli, (row_number() over (partition by cli order by f, k) - 1) div 3 grupo
from gen_deb where pagado > 0;
drop table if exists gen_pago;
create table gen_pago (cli int, grupo int, f date, monto bigint, extra bigint, r bigint,
                       n_docum int, primary key (cli, grupo))
select p.cli, p.grupo, least(@fin, max(d.f) + interval $(h pf "p.cli,'.',p.grupo") % 45 day) f,
       sum(d.pagado) monto, 0 extra, $(h pr "p.cli,'.',p.grupo") r, 0 n_docum
from gen_deb_pago p join gen_deb d using (k) group by p.cli, p.grupo;
-- Two payments in a hundred pay too much; half of those are closed by a '+'.
update gen_pago set extra = if(r % 100 < 2, 1000 + r % 49000, 0);
drop table if exists gen_pago_num;
create table gen_pago_num (cli int, grupo int, n int, primary key (cli, grupo))
select cli, grupo, row_number() over (order by f, cli, grupo) n from gen_pago;
update gen_pago p join gen_pago_num n using (cli, grupo) set p.n_docum = n.n;

-- ---- Every document of the ledger, in date order ---------------------------
drop table if exists gen_doc;
create table gen_doc (tipo char(1), subtipo char(1), n_docum int, cli int, f date, vence date,
                      importe bigint, estado char(1), primary key (tipo, n_docum))
select tipo, subtipo, n_docum, cli, f,
       f + interval elt(1 + r1 % 4, 0, 30, 60, 90) day vence, importe, estado
from gen_deb;
insert into gen_doc select 'P', '1', n_docum, cli, f, f, monto + extra, '2' from gen_pago;
insert into gen_doc select '+', '1', n_docum, cli, f, f, extra, '2' from gen_pago
  where extra > 0 and r % 2 = 0;
insert into gen_doc
select 'C', '1', row_number() over (order by f, k), cli,
       least(@fin, f + interval r2 % 60 day), least(@fin, f + interval r2 % 60 day), importe, '2'
from gen_deb where destino = 'C';
insert into gen_doc
select tipo, '1', row_number() over (partition by tipo order by f, k), cli, f, f, ajuste, '2'
from (select cierre tipo, k, cli, ajuste,
             least(@fin, f + interval 30 + r3 % 60 day) f from gen_deb where destino = 'M') m;

insert into ctacte_doc_cli (t_docum, c_subtipo, n_docum, rut, sucursal, f_emision, f_vencim,
                            c_hora, c_vendedor, c_moneda, n_importe, n_neto_afecto,
                            n_neto_exento, n_iva, p_iva, c_bodega, c_cond_venta, c_usuario,
                            c_estado, l_consaldo, l_afecta_stock, l_centralizado)
select d.tipo, d.subtipo, d.n_docum, if(d.estado = '4', '', c.rut),
       if(d.estado = '4', '', c.sucursal), d.f, d.vence,
       sec_to_time((8 * 3600 + d.n_docum * 37) % 36000 + 8 * 3600), c.vendedor, '1',
       d.importe, if(d.tipo in ('F', 'D', 'G', 'B', 'J', 'C'), round(d.importe / 1.19), 0),
       if(d.tipo in ('H', 'E', 'S'), d.importe, 0),
       if(d.tipo in ('F', 'D', 'G', 'B', 'J', 'C'), d.importe - round(d.importe / 1.19), 0),
       if(d.tipo in ('F', 'D', 'G', 'B', 'J', 'C'), 19, 0), '001', c.condvta,
       elt(1 + d.n_docum % 4, 'ADMIN', 'CAJA1', 'CAJA2', 'VENTAS'), d.estado, 0,
       d.tipo in ('F', 'G', 'B'), d.f < @fin - interval 60 day
from gen_doc d join gen_cli c on c.k = d.cli
order by d.f, d.tipo, d.n_docum;

-- ---- Applications ------------------------------------------------------------
drop table if exists gen_apl;
create table gen_apl (cli int, f date, t_docum char(1), n_docum int, t_rel char(1), n_rel int,
                      importe bigint)
select p.cli, p.f, 'P' t_docum, p.n_docum, d.tipo t_rel, d.n_docum n_rel, d.pagado importe
from gen_deb_pago x join gen_deb d using (k) join gen_pago p on p.cli = x.cli and p.grupo = x.grupo;
insert into gen_apl select cli, f, 'P', n_docum, '+', n_docum, extra from gen_pago
  where extra > 0 and r % 2 = 0;
insert into gen_apl
select c.cli, c.f, 'C', c.n_docum, d.tipo, d.n_docum, d.importe
from (select row_number() over (order by f, k) n, k from gen_deb where destino = 'C') o
join gen_deb d using (k) join gen_doc c on c.tipo = 'C' and c.n_docum = o.n;
insert into gen_apl
select m.cli, m.f, m.tipo, m.n, d.tipo, d.n_docum, d.ajuste
from (select cierre tipo, k, cli,
             row_number() over (partition by cierre order by f, k) n,
             least(@fin, f + interval 30 + r3 % 60 day) f
      from gen_deb where destino = 'M') m join gen_deb d using (k);

insert into ctacte_apl_cli (rut, sucursal, f_emision, t_docum, n_docum, t_docum_rel,
                            n_docum_rel, n_importe, usuario, l_contable)
select c.rut, c.sucursal, a.f, a.t_docum, a.n_docum, a.t_rel, a.n_rel, a.importe,
       elt(1 + a.n_docum % 3, 'ADMIN', 'CAJA1', 'CAJA2'), a.f < @fin - interval 60 day
from gen_apl a join gen_cli c on c.k = a.cli
order by a.f, a.t_docum, a.n_docum, a.t_rel, a.n_rel;

-- ---- Compensations against the client's invoices as a provider ---------------
insert into ctacte_compensacion (rut, sucursal, t_docum_cli, n_docum_cli, t_docum_pro,
                                 n_docum_pro, n_monto, momento, l_contabilizado, usuario)
select c.rut, c.sucursal, d.tipo, d.n_docum, 'F', 1 + d.r2 % 900000, d.ajuste,
       least(@fin, d.f + interval 20 + d.r1 % 40 day) + interval 10 hour,
       d.f < @fin - interval 90 day, 'ADMIN'
from gen_deb d join gen_cli c on c.k = d.cli
where d.destino = 'K' order by d.f, d.k;

-- ---- The value behind each payment --------------------------------------------
insert into ctacte_pag_cli (n_docum, t_valor, d_banco, n_cheque, f_cheque, c_estado_valor,
                            n_num_deposito, c_ban_deposito)
select n_docum, v.t_valor, if(v.t_valor = '2', elt(1 + r % 5, 'BANCO ESTADO', 'SANTANDER',
         'BCI', 'BANCO CHILE', 'ITAÚ'), ''),
       if(v.t_valor = '2', lpad(r % 10000000, 7, '0'), ''), if(v.t_valor = '2', f, null),
       case when v.t_valor = '2' and r % 1000 < 10 then '4' when v.t_valor = '2' and r % 1000 < 20
            then '5' when datediff(@fin, f) < 30 then '1' else '3' end,
       if(v.t_valor in ('2', '4') and datediff(@fin, f) >= 30, 1 + n_docum div 20, 0),
       if(v.t_valor in ('2', '4') and datediff(@fin, f) >= 30, '001', '')
from (select *, elt(1 + (r div 100) % 20, '1', '1', '1', '1', '1', '1', '2', '2', '2', '2',
                    '2', '2', '2', '4', '4', '4', '4', '4', '7', '7') t_valor from gen_pago) v;

-- ---- Document lines ------------------------------------------------------------
-- Every sales document but a reserved number has lines: 1 to 21 (11 on
-- average), half of them of the tenth of the products that sells most, from
-- the document's warehouse (one line in ten from another). Whole prices whose
-- nets add up to the document's net: each line takes a share of the net and
-- the last one, of quantity 1, the rest.
insert ignore into bodegas (numero_bod, nombre_bod, l_activo, l_pedidos, l_vales, l_despacho_ventas)
values (1, 'Bodega Central', 1, 1, 1, 1), (2, 'Bodega Norte', 1, 1, 1, 1),
       (3, 'Bodega Sur', 1, 1, 1, 1), (4, 'Sala de Ventas', 1, 0, 1, 1),
       (5, 'Bodega Tránsito', 1, 0, 0, 0), (20, 'Consignación', 1, 0, 0, 0);
insert ignore into tablas (tipo_tabla, codi_tabla, codigo_tab, nombre_tab, valor_tab)
values ('5', '0', 0, 'Guía de despacho', 0), ('5', '1', 1, 'Factura', 0),
       ('5', '2', 2, 'Nota de crédito', 0), ('5', '3', 3, 'Nota de débito', 0),
       ('5', '4', 4, 'Factura de exportación', 0), ('5', '9', 9, 'Guía de consignación', 0),
       ('5', 'B', 0, 'Boleta', 0), ('5', 'J', 0, 'Boleta electrónica', 0),
       ('5', 'S', 0, 'Nota de débito de exportación', 0),
       ('5', 'L', 0, 'Ajuste de producto', 0), ('5', 'O', 0, 'Ajuste de inventario', 0);
-- Consignment guides send their goods to the consignment warehouse.
update ctacte_doc_cli set c_bodega_destino = '020' where t_docum = 'G' and c_subtipo = '2';

drop table if exists gen_ldoc;
create table gen_ldoc (id int primary key, lineas int, bodega int, neto bigint, afecto tinyint,
                       mueve tinyint, signo int, codigo char(1))
select n_registro id, 1 + $(h ln n_registro) % 11 + $(h lm n_registro) % 11 lineas,
       elt(1 + $(h lb n_registro) % 10, 1, 1, 1, 1, 2, 2, 3, 3, 4, 4) bodega,
       if(n_neto_afecto + n_neto_exento > 0, n_neto_afecto + n_neto_exento, n_importe) neto,
       n_neto_afecto > 0 afecto,
       c_estado in ('2', '3') and (t_docum = 'C' or (t_docum = 'G' and c_subtipo in ('1', '2', '3'))
                                   or (t_docum <> 'G' and c_subtipo in ('1', '3'))) mueve,
       if(t_docum = 'C', 1, -1) signo,
       case when t_docum = 'G' then if(c_subtipo = '2', '9', '0')
            when t_docum in ('F', 'H') then '1' when t_docum = 'C' then '2'
            when t_docum = 'D' then '3' when t_docum = 'E' then '4' else t_docum end codigo
from ctacte_doc_cli
where t_docum in ('F', 'G', 'H', 'J', 'E', 'D', 'B', 'S', 'C') and c_estado in ('1', '2', '3');

drop table if exists gen_lin;
create table gen_lin (id int, linea int, ultima tinyint, peso int, q decimal(15,2), prod int,
                      bodega int, primary key (id, linea))
select x.id, x.linea, x.ultima, 1 + x.r % 10 peso,
       case when x.ultima then 1 when p.w mod 3 = 1 then (1 + (x.r div 7) % 80) / 4
            else 1 + (x.r div 7) % 20 end q,
       p.k prod, if((x.r div 1000) % 10 = 0, 1 + (x.r div 10000) % 5, x.bodega) bodega
from (select d.id, s.seq linea, s.seq = d.lineas ultima, d.bodega, $(h lr "d.id,'.',s.seq") r
      from gen_ldoc d join seq_1_to_21 s on s.seq <= d.lineas) x
join gen_prod p on p.k = 1 + if((x.r div 10) % 2 = 0, (x.r div 20) % greatest(1, $NPROD div 10),
                                (x.r div 20) % $NPROD)
order by x.id, x.linea;
drop table if exists gen_lin_peso;
create table gen_lin_peso (id int primary key, peso int) select id, sum(peso) peso from gen_lin group by id;
-- New tables rather than updates: a table filled while empty is written in bulk.
drop table if exists gen_lin_precio;
create table gen_lin_precio (id int, linea int, ultima tinyint, q decimal(15,2), prod int,
                             bodega int, precio bigint, primary key (id, linea))
select l.id, l.linea, l.ultima, l.q, l.prod, l.bodega,
       if(l.ultima, 0, floor(floor(d.neto * l.peso / w.peso) / l.q)) precio
from gen_lin l join gen_lin_peso w using (id) join gen_ldoc d using (id) order by l.id, l.linea;
drop table if exists gen_lin_resto;
create table gen_lin_resto (id int primary key, neto bigint)
select id, sum(round(q * precio)) neto from gen_lin_precio where not ultima group by id;

insert into ctacte_itm_cli (n_interno, codi_prod, codi_form, bodega, cantidad, precio, descuento,
                            l_afecto, n_cuenta)
select l.id, concat(p.prefijo, lpad(p.orden, 3, '0')), '', l.bodega, l.q,
       if(l.ultima, d.neto - coalesce(o.neto, 0), l.precio), 0, d.afecto, 310
from gen_lin_precio l join gen_ldoc d using (id) join gen_prod p on p.k = l.prod
left join gen_lin_resto o using (id)
order by l.id, l.linea;

-- ---- Stock movements ---------------------------------------------------------
-- A confirmed document that moves stock takes each line's quantity out of its
-- warehouse (a credit note puts it back) under the document's movement code; a
-- consignment guide also puts it into the consignment warehouse. An annulled
-- document was confirmed first, so it has both and, days later, the reversal
-- (l_anular).
-- Each warehouse's yearly stocktaking ("O") brings a product's stock back up to
-- the year's sales plus a margin, and one product in twenty of a warehouse has
-- a shrinkage adjustment ("L") in the year.
insert into mov_stock (tipo_doc, nume_doc, fecha_doc, fecha_hora_real, rut_doc, sucursal, tipo_prd,
                       codi_prod, codi_form, cantidad, numero_bod, bodega_rel, l_anular, usuario)
select m.codigo, c.n_docum, c.f_emision,
       timestamp(c.f_emision, c.c_hora) + interval v.anula * (1 + m.id % 20) day, c.rut, c.sucursal, 'P',
       i.codi_prod, i.codi_form, if(v.rel = 0, m.signo, 1) * i.cantidad * if(v.anula, -1, 1),
       if(v.rel = 0, i.bodega, 20), v.rel * i.bodega, v.anula, c.c_usuario
from gen_ldoc m join ctacte_doc_cli c on c.n_registro = m.id
join ctacte_itm_cli i on i.n_interno = m.id
join (select 0 anula, 0 rel union all select 0, 1 union all select 1, 0 union all select 1, 1) v
  on (v.anula = 0 or c.c_estado = '3') and (v.rel = 0 or m.codigo = '9')
where m.mueve
order by v.anula, c.f_emision, c.c_hora, m.id, v.rel, i.n_registro;

drop table if exists gen_venta_anual;
create table gen_venta_anual (bodega int, prod char(9), anio int, vendido decimal(15,4),
                              primary key (bodega, prod, anio))
select numero_bod bodega, codi_prod prod, year(fecha_doc) anio, -sum(cantidad) vendido
from mov_stock group by numero_bod, codi_prod, year(fecha_doc) having sum(cantidad) < 0;
insert into mov_stock (tipo_doc, nume_doc, fecha_doc, fecha_hora_real, rut_doc, sucursal, tipo_prd,
                       codi_prod, codi_form, cantidad, numero_bod, bodega_rel, l_anular, usuario,
                       observ)
select 'O', 0, makedate(anio, 1), timestamp(makedate(anio, 1), '07:30:00'), '', '', 'P', prod, '',
       ceiling(vendido) + $(h om "bodega,prod,anio") % 50, bodega, 0, 0, 'BODEGA',
       concat('Inventario anual ', anio)
from gen_venta_anual g order by g.anio, g.bodega, g.prod;  -- qualified: the literal 'BODEGA' names a column too
insert into mov_stock (tipo_doc, nume_doc, fecha_doc, fecha_hora_real, rut_doc, sucursal, tipo_prd,
                       codi_prod, codi_form, cantidad, numero_bod, bodega_rel, l_anular, usuario)
select 'L', 0, makedate(anio, 1 + x % 360), timestamp(makedate(anio, 1 + x % 360), '18:00:00'), '', '',
       'P', prod, '', -(1 + x % 5), bodega, 0, 0, 'ADMIN'
from (select bodega, prod, anio, $(h lx "bodega,prod,anio") x from gen_venta_anual) a
where x % 20 = 0 order by a.anio, a.bodega, a.prod;

-- The balances are the sums of the journal.
insert into stock_bodegas (numero_bod, tipo_prd, codi_prod, codi_form, stock)
select numero_bod, tipo_prd, codi_prod, codi_form, sum(cantidad) from mov_stock
group by numero_bod, tipo_prd, codi_prod, codi_form;

-- ---- The open flag, from the same balance the ledger computes -----------------
-- A debit ("GFHJDBEQ+ZSV") is settled by the applications that pay it, any
-- other letter ("N" too) by those it pays with, both by compensations.
drop table if exists gen_saldo;
create table gen_saldo (rut char(10), sucursal char(2), t char(1), n int, monto bigint,
                        primary key (rut, sucursal, t, n))
select rut, sucursal, t, n, sum(monto) monto from (
  select rut, sucursal, t_docum_rel t, n_docum_rel n, n_importe monto from ctacte_apl_cli
    where instr('GFHJDBEQ+ZSV', t_docum_rel) > 0
  union all select rut, sucursal, t_docum, n_docum, n_importe from ctacte_apl_cli
    where instr('GFHJDBEQ+ZSV', t_docum) = 0
  union all select rut, sucursal, t_docum_cli, n_docum_cli, n_monto from ctacte_compensacion) x
group by rut, sucursal, t, n;
update ctacte_doc_cli d left join gen_saldo s
    on s.rut = d.rut and s.sucursal = d.sucursal and s.t = d.t_docum and s.n = d.n_docum
set d.l_consaldo = (d.c_estado = '2' and not (d.t_docum = 'G' and d.c_subtipo in ('2', '3'))
                    and d.n_importe <> coalesce(s.monto, 0));

drop table gen_palabra, gen_cuantas, gen_cli, gen_prod, gen_prod_orden, gen_deb, gen_num,
           gen_deb_pago, gen_pago, gen_pago_num, gen_doc, gen_apl, gen_saldo, gen_ldoc, gen_lin,
           gen_lin_peso, gen_lin_precio, gen_lin_resto, gen_venta_anual;
SQL

sql --database="$DATABASE" -e "select concat('gen_company: ', '$DATABASE', ': ',
  (select count(*) from cliente), ' clients, ', (select count(*) from prodvtas), ' products, ',
  (select count(*) from ctacte_doc_cli) + (select count(*) from ctacte_apl_cli) +
  (select count(*) from ctacte_compensacion) + (select count(*) from ctacte_pag_cli),
  ' ledger rows, ', (select count(*) from ctacte_itm_cli), ' document lines, ',
  (select count(*) from mov_stock), ' stock movements in $(( $(date +%s) - START )) s',
  ' (seed $SEED, scale $SCALE)')"
