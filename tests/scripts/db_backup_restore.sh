#!/usr/bin/env bash
# db_backup_restore.sh WORK: a backup of the demo group, taken from a server
# with the durable settings of scripts/run.sh, restores into an empty server
# with the same tables, rows and column definitions, and the stations' account
# works there. WORK is a throw-away folder holding both servers, which are
# stopped at the end, whatever happens.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
WORK=$1
SOURCE=$WORK/origen
TARGET=$WORK/destino
BACKUP=$WORK/respaldo.sql.gz
db() { local dir=$1; shift; VENTAS_DB_DIR=$dir "$ROOT/scripts/db.sh" "$@"; }
# Not the private server's usual port 3316, which a developer's server or the
# other tests of this folder may be taking at this very moment.
export VENTAS_DB_PORT=$((20000 + RANDOM % 12000))  # below the outgoing-connection ports
cleanup() { db "$SOURCE" stop >/dev/null 2>&1 || true; db "$TARGET" stop >/dev/null 2>&1 || true; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
value() { local dir=$1; shift; db "$dir" sql --batch --skip-column-names "$@"; }

GROUP="'sistemas','empresas','tarvos','test','velmora','velmora_test','quelbrin','dostrel'"
# Every table's rows (CHECKSUM TABLE) and every column's definition.
fingerprint() {
  local dir=$1 tables
  tables=$(value "$dir" -e "select group_concat(concat('\`', table_schema, '\`.\`', table_name, '\`')
                              order by table_schema, table_name)
                            from information_schema.tables where table_schema in ($GROUP)")
  value "$dir" -e "checksum table $tables extended"
  value "$dir" -e "select table_schema, table_name, column_name, ordinal_position, column_type,
                          collation_name, is_nullable, column_default, column_key
                     from information_schema.columns where table_schema in ($GROUP)
                    order by table_schema, table_name, ordinal_position"
  value "$dir" -e "select table_schema, table_name, index_name, seq_in_index, column_name
                     from information_schema.statistics where table_schema in ($GROUP)
                    order by 1, 2, 3, 4"
}

rm -rf "$WORK"
mkdir -p "$WORK"
db "$SOURCE" start
[ "$(value "$SOURCE" -e 'select @@log_bin, @@sync_binlog, @@innodb_flush_log_at_trx_commit')" = $'1\t1\t1' ] \
  || fail "the private server is not fully durable"
db "$SOURCE" load-demo
# Rows written after the load, with accents (latin1 on disk, utf8mb4 in the
# dump), so the backup is more than the demo files.
value "$SOURCE" -e "create table tarvos.respaldo_prueba (id int primary key, texto varchar(40)) character set latin1;
                    insert into tarvos.respaldo_prueba values (1, 'Ñuñoa, café y acción')"
db "$SOURCE" backup "$BACKUP"
zgrep -q "^-- CHANGE MASTER TO MASTER_LOG_FILE='ventas-bin" "$BACKUP" \
  || fail "the backup does not record its binary-log position"

db "$TARGET" start --test
db "$TARGET" restore "$BACKUP"

fingerprint "$SOURCE" >"$WORK/origen.txt"
fingerprint "$TARGET" >"$WORK/destino.txt"
[ "$(grep -c . "$WORK/origen.txt")" -gt 100 ] || fail "too little compared: $(wc -l <"$WORK/origen.txt") lines"
grep -q "^sistemas.empresas	[1-9]" "$WORK/origen.txt" || fail "sistemas.empresas has no checksum"
diff -u "$WORK/origen.txt" "$WORK/destino.txt" || fail "restored databases differ from the source"
[ "$(value "$TARGET" -e 'select texto from tarvos.respaldo_prueba')" = "Ñuñoa, café y acción" ] \
  || fail "accented text changed on the way"
echo "ok: $(grep -c '^[a-z_]*\.[a-z_0-9]*	[0-9]' "$WORK/origen.txt") tables restored with equal checksums"

# The stations' account of the settings file reads the restored group.
source "$ROOT/scripts/conf.sh"
port=$(sed -n 's/^port=//p' "$TARGET/client.cnf")
count=$(mariadb --no-defaults --host=127.0.0.1 --port="$port" --user="$(conf_get base_datos usuario)" \
          --password="$(conf_get base_datos clave)" --batch --skip-column-names \
          -e "select count(*) from sistemas.empresas")
[ "$count" = 6 ] || fail "the stations' account reads $count companies"
echo "ok: the stations' account works on the restored server"

# A server that already holds the group is refused, and left as it was.
if out=$(db "$TARGET" restore "$BACKUP" 2>&1); then fail "restore over existing databases succeeded"; fi
grep -q "which exist: sistemas" <<<"$out" || fail "unexpected refusal: $out"
fingerprint "$TARGET" | diff -q - "$WORK/origen.txt" >/dev/null || fail "refused restore changed the server"
echo "ok: restore over existing databases refused"
