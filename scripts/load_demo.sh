#!/usr/bin/env bash
# Loads the schema and the demo group of companies into a running server.
# Usage: load_demo.sh CLIENT_CNF   (db.sh load-demo passes the private server's)
#
# It loads everything or nothing: a group already loaded is left as it is, a
# database of the group that exists without the rest is refused, and a load
# that fails drops the databases it created.
set -Eeuo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$ROOT/scripts/conf.sh"
CLIENT_CNF=$1
SCHEMA=$ROOT/db/schema
DEMO=${VENTAS_DEMO_DIR:-$ROOT/db/demo}
COMPANIES=(tarvos test velmora velmora_test quelbrin dostrel)
MAIN_FIRM=$(conf_get base_datos empresa_principal)
ALL=(sistemas empresas "${COMPANIES[@]}")

sql() { mariadb --defaults-file="$CLIENT_CNF" --batch --skip-column-names "$@"; }

existing=$(sql -e "select schema_name from information_schema.schemata" | sort)
present=()
for db in "${ALL[@]}"; do
  grep -qx "$db" <<<"$existing" && present+=("$db")
done
if [ ${#present[@]} -eq ${#ALL[@]} ] && \
   [ "$(sql -e 'select count(*) from sistemas.empresas' 2>/dev/null)" = "${#COMPANIES[@]}" ]; then
  echo "load_demo: the demo group is already loaded"
  exit 0
fi
if [ ${#present[@]} -gt 0 ]; then
  echo "load_demo: refused: these databases already exist: ${present[*]}" >&2
  echo "load_demo: drop them, or start from scratch with: scripts/db.sh reset --yes" >&2
  exit 1
fi

quote() { local s=${1//\\/\\\\}; printf "'%s'" "${s//\'/\\\'}"; }
# The folder where the server itself may write files (electronic documents).
server_files=$(sql -e "select @@secure_file_priv")

created=()
finished=0
undo() {
  [ "$finished" = 1 ] && return
  echo "load_demo: load failed; dropping what it created" >&2
  for db in "${created[@]}"; do sql -e "drop database if exists \`$db\`" || true; done
}
trap undo EXIT

load() { # load DATABASE FILE...
  local db=$1; shift
  { echo "set @carpeta_servidor = $(quote "$server_files");"; cat "$@"; } | sql --database="$db"
}

for db in "${ALL[@]}"; do
  sql -e "create database \`$db\` character set latin1"
  created+=("$db")
done
load empresas "$SCHEMA/empresas.sql"
for db in "${COMPANIES[@]}"; do
  files=("$SCHEMA/empresa.sql")
  [ "$db" = "$MAIN_FIRM" ] && files+=("$SCHEMA/principal.sql")
  files+=("$DEMO/empresa.sql" "$DEMO/$db.sql")
  load "$db" "${files[@]}"
done
# The company table goes last: its presence means the rest is complete.
load sistemas "$SCHEMA/sistemas.sql" "$DEMO/sistemas.sql"

# The shared account of the stations, with rights on the group's databases.
"$ROOT/scripts/grant_account.sh" "$CLIENT_CNF" "${ALL[@]}"
finished=1
echo "load_demo: demo group loaded: ${ALL[*]}"
