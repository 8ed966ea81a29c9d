# shellcheck shell=bash
# Shared by the cluster tests: the cluster the fixture started under WORK
# (cluster_fixture.sh) and ways to reach its nodes. Sourced, with WORK set.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
CLUSTER=$ROOT/scripts/cluster.sh
export VENTAS_CLUSTER_DIR=$WORK/nodes

galera_installed() { [ -f /usr/lib/galera/libgalera_smm.so ] && command -v rsync >/dev/null; }

# A case runs on the fixture's cluster; without Galera there is none, and the
# case is skipped (77) with the reason.
require_cluster() {
  if ! galera_installed; then
    echo "SKIPPED: galera-4 or rsync is not installed (scripts/setup.sh installs them)"
    exit 77
  fi
  "$CLUSTER" status >/dev/null || { echo "FAILED: the cluster of $WORK is not running" >&2; exit 1; }
}

fail() { echo "FAILED: $*" >&2; exit 1; }

node_client() { echo "$VENTAS_CLUSTER_DIR/node$1/client.cnf"; }
node_port() { sed -n 's/^port=//p' "$(node_client "$1")"; }
admin_password() { sed -n 's/^password=//p' "$(node_client 1)"; }

# node_sql K SQL: as administrator on node K, after every change the cluster
# has committed so far has reached it.
node_sql() {
  local k=$1; shift
  mariadb --defaults-file="$(node_client "$k")" --batch --skip-column-names \
    -e "set session wsrep_sync_wait=1; $*"
}

# A fresh company database made on node 1 and held by every node: the company
# schema and its counter row.
new_company_database() {
  local db=$1 k
  mariadb --defaults-file="$(node_client 1)" <<SQL
drop database if exists $db;
create database $db character set latin1;
use $db;
source $ROOT/db/schema/empresa.sql;
insert into paramet set id=1, n_factura_e=0;
SQL
  for k in 1 2 3; do
    [ "$(node_sql "$k" "select count(*) from $db.paramet")" = 1 ] || fail "node $k lacks $db"
  done
}

# The script runner on a station whose "LocalHost." is node K, in the folder
# OUT: the shipped settings with that one address changed.
#   run_script_on_node K RUNNER SCRIPT OUT
run_script_on_node() {
  local k=$1 runner=$2 script=$3 out=$4
  mkdir -p "$out"
  sed "s/^localhost *=.*/localhost = 127.0.0.1:$(node_port "$k")/" "$ROOT/ventas.conf" >"$out/ventas.conf"
  chmod 600 "$out/ventas.conf"
  (cd "$out" && VENTAS_CONF=$out/ventas.conf "$runner" "$script")
}
