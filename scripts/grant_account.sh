#!/usr/bin/env bash
# Creates (or updates) the stations' shared account of the settings file, with
# rights on the named databases only, plus FILE so the server can write
# electronic documents into its own folder.
# Usage: grant_account.sh CLIENT_CNF DATABASE...   (load_demo.sh and db.sh restore)
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$ROOT/scripts/conf.sh"
CLIENT_CNF=$1
shift

quote() { local s=${1//\\/\\\\}; printf "'%s'" "${s//\'/\\\'}"; }
user=$(conf_get base_datos usuario)
password=$(conf_get base_datos clave)
grants=""
for db in "$@"; do
  for host in localhost 127.0.0.1; do
    grants+="grant select, insert, update, delete, create temporary tables, lock tables
             on \`$db\`.* to $(quote "$user")@'$host';"
  done
done
mariadb --defaults-file="$CLIENT_CNF" <<SQL
create user if not exists $(quote "$user")@'localhost';
create user if not exists $(quote "$user")@'127.0.0.1';
alter user $(quote "$user")@'localhost' identified by $(quote "$password");
alter user $(quote "$user")@'127.0.0.1' identified by $(quote "$password");
grant file on *.* to $(quote "$user")@'localhost';
grant file on *.* to $(quote "$user")@'127.0.0.1';
$grants
SQL
