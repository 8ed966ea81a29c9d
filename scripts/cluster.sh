#!/usr/bin/env bash
# A local Galera cluster of the program's servers: N nodes on loopback, each
# with its own data folder, ports and socket, run as the current user. The
# nodes carry the private server's settings (scripts/server_common.sh) and are
# joined with a state transfer by rsync. docs/cluster.md explains it.
#
#   cluster.sh start [--nodes N] [--test]  create (first time) and start N nodes (default 3);
#                                          --test: throw-away data, nothing flushed to disk
#   cluster.sh stop                        stop every node (the first one last)
#   cluster.sh stop-node K                 stop node K alone; `start` brings it back
#                                          and it catches up with the others
#   cluster.sh status                      each node's port, state and cluster size
#   cluster.sh load-demo                   load the demo group through node 1 and wait
#                                          until every node holds it
#   cluster.sh sql K [ARGS...]             the mariadb client on node K, as administrator
#
# VENTAS_CLUSTER_DIR chooses the folder (default: var/cluster in the working
# tree); node K lives in its subfolder nodeK, with its client.cnf.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
DIR=$(realpath -m "${VENTAS_CLUSTER_DIR:-$ROOT/var/cluster}")
PROVIDER=${VENTAS_GALERA_PROVIDER:-/usr/lib/galera/libgalera_smm.so}
NAME=ventas

die() { echo "cluster.sh: $*" >&2; exit 1; }
say() { echo "cluster.sh: $*"; }
source "$ROOT/scripts/server_common.sh"

node_dir() { echo "$DIR/node$1"; }
node_cnf() { echo "$(node_dir "$1")/my.cnf"; }
node_client() { echo "$(node_dir "$1")/client.cnf"; }
node_pidfile() { echo "$(node_dir "$1")/mariadbd.pid"; }

# The nodes made so far, in order (1 2 3 ...).
nodes() {
  local k=1
  while [ -f "$(node_cnf "$k")" ]; do echo "$k"; k=$((k + 1)); done
}

# Node K runs: its pid file names a live mariadbd started with its settings.
node_running() {
  local pid started_with
  pid=$(cat "$(node_pidfile "$1")" 2>/dev/null) || return 1
  [[ $pid =~ ^[0-9]+$ ]] && alive "$pid" || return 1
  started_with=$(tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | sed -n 's/^--defaults-file=//p')
  [ -n "$started_with" ] && [ "$(realpath -m "$started_with")" = "$(node_cnf "$1")" ]
}

node_sql() { # node_sql K ARGS...
  local k=$1; shift
  mariadb --defaults-file="$(node_client "$k")" --batch --skip-column-names "$@"
}
status_var() { node_sql "$1" -e "show status like '$2'" 2>/dev/null | cut -f2; }

# Each node has four loopback ports, chosen once and kept in the folder's
# `ports` file (a line "K SQL GROUP IST SST"), so that the cluster address
# stays the same from one start to the next.
choose_ports() {
  local count=$1 k line=""
  TAKEN_PORTS=""
  : >"$DIR/ports"
  for k in $(seq 1 "$count"); do
    line="$k"
    for _ in sql group ist sst; do
      local port
      port=$(free_port)
      TAKEN_PORTS+=" $port"
      line+=" $port"
    done
    echo "$line" >>"$DIR/ports"
  done
}
port_of() { awk -v k="$1" -v f="$2" '$1 == k { print $(f + 1) }' "$DIR/ports"; }
sql_port() { port_of "$1" 1; }
cluster_address() {
  awk '{ printf "%s127.0.0.1:%s", (NR > 1 ? "," : ""), $3 }' "$DIR/ports"
}

write_node_cnf() { # write_node_cnf K FAST
  local k=$1 fast=$2 dir
  dir=$(node_dir "$k")
  mkdir -p "$dir/data" "$dir/files" "$dir/tmp"
  {
    cat <<CNF
[mariadbd]
datadir=$dir/data
socket=$(socket_path "$dir")
port=$(sql_port "$k")
bind-address=127.0.0.1
pid-file=$(node_pidfile "$k")
log-error=$dir/mariadbd.err
tmpdir=$dir/tmp
secure-file-priv=$dir/files
CNF
    server_settings
    # What Galera needs: row events, interleaved auto-increment locks, and the
    # provider with this node's addresses. Each node offsets its own
    # auto-increment values (wsrep_auto_increment_control, on by default).
    cat <<CNF
binlog-format=ROW
innodb-autoinc-lock-mode=2
wsrep-on=ON
wsrep-provider=$PROVIDER
wsrep-cluster-name=$NAME
wsrep-node-name=node$k
wsrep-cluster-address=gcomm://$(cluster_address)
wsrep-node-address=127.0.0.1:$(port_of "$k" 2)
wsrep-node-incoming-address=127.0.0.1:$(sql_port "$k")
wsrep-provider-options=gmcast.listen_addr=tcp://127.0.0.1:$(port_of "$k" 2);ist.recv_addr=127.0.0.1:$(port_of "$k" 3);gcache.size=64M
wsrep-sst-method=rsync_usuario
wsrep-sst-receive-address=127.0.0.1:$(port_of "$k" 4)
CNF
    if [ "$fast" = 1 ]; then throwaway_settings; else echo "innodb-flush-log-at-trx-commit=1"; fi
    tls_settings "$DIR/tls" "$DIR/tls.log"
    # The state transfer stays on loopback here: no tunnel. Across machines it
    # goes through stunnel with the certificates (docs/cluster.md).
    printf '[sst]\nssl-mode=DISABLED\n'
  } >"$(node_cnf "$k")"
}

# Written aside and moved into place: a client reading it meanwhile (a station
# of the tests, while the node starts again) never sees it half written.
write_node_client() { # write_node_client K PASSWORD
  local file
  file=$(node_client "$1")
  (umask 077; client_settings "$(socket_path "$(node_dir "$1")")" "$(sql_port "$1")" "$2" \
    >"$file.new")
  mv "$file.new" "$file"
}

# The joiner's state transfer runs an rsync daemon; started by root, that
# daemon writes as "nobody" unless told otherwise, and cannot write the data
# folder. So the nodes transfer with the method "rsync_usuario": the server
# runs it from the cluster's bin folder, and it is Debian's rsync method with
# an rsync that keeps its daemon as the user who runs the cluster. (The
# server puts its own folders first on the PATH it gives a method, so a plain
# wrapper named rsync would not be found.)
sst_wrappers() {
  mkdir -p "$DIR/bin"
  cat >"$DIR/bin/rsync" <<'SH'
#!/bin/sh
for arg in "$@"; do
  [ "$arg" = --daemon ] && exec /usr/bin/rsync --dparam=uid="$(id -u)" --dparam=gid="$(id -g)" "$@"
done
exec /usr/bin/rsync "$@"
SH
  cat >"$DIR/bin/wsrep_sst_rsync_usuario" <<SH
#!/bin/sh
PATH="$DIR/bin:\$PATH" exec "$(command -v wsrep_sst_rsync)" "\$@"
SH
  chmod +x "$DIR/bin/rsync" "$DIR/bin/wsrep_sst_rsync_usuario"
}

launch_node() { # launch_node K [EXTRA OPTIONS...]
  local k=$1; shift
  sst_wrappers
  # setsid: the node outlives the shell (and the test runner) that started it
  PATH=$DIR/bin:$PATH setsid mariadbd --defaults-file="$(node_cnf "$k")" $(as_user_flag) "$@" \
    </dev/null >/dev/null 2>&1 &
  LAUNCHED_PID=$!
}

# Node K answers and is a synced member of the cluster. A joiner first
# receives the whole data folder by rsync, hence the generous limit.
wait_synced() {
  local k=$1 deadline=$((SECONDS + ${VENTAS_CLUSTER_WAIT:-300}))
  while [ $SECONDS -lt $deadline ]; do
    [ "$(status_var "$k" wsrep_local_state_comment)" = Synced ] && return 0
    alive "$LAUNCHED_PID" || return 1
    sleep 0.5
  done
  return 1
}

# Which node starts a cluster that is wholly stopped: the one Galera marks as
# safe (the last to leave), node 1 when none is (a fresh folder, or a crash).
bootstrap_node() {
  local k
  for k in $(nodes); do
    grep -qs '^safe_to_bootstrap: *1' "$(node_dir "$k")/data/grastate.dat" && { echo "$k"; return; }
  done
  echo 1
}

clean_stale() {
  local k=$1 pidfile
  pidfile=$(node_pidfile "$k")
  [ -e "$pidfile" ] || return 0
  say "node $k did not stop normally last time; cleaning up"
  rm -f "$pidfile" "$(socket_path "$(node_dir "$k")")"
}

# Node 1 of a new cluster: a fresh data folder with the private server's
# accounts. The other nodes receive it (and the accounts) by state transfer.
create_first() {
  local fast=$1 dir password
  dir=$(node_dir 1)
  write_node_cnf 1 "$fast"
  mariadb-install-db --defaults-file="$(node_cnf 1)" $(as_user_flag) \
    --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1 \
    || die "could not create node 1's data folder (see $dir/install.log)"
  write_node_client 1 ""
  launch_node 1 --wsrep-new-cluster
  wait_synced 1 || die "node 1 did not start (see $dir/mariadbd.err)"
  password=$(new_password)
  secure_accounts "$(node_client 1)" "$password"
  write_node_client 1 "$password"
}

client_password() { sed -n 's/^password=//p' "$(node_client 1)" 2>/dev/null; }

start_node() { # start_node K FAST [EXTRA OPTIONS...]
  local k=$1 fast=$2; shift 2
  clean_stale "$k"
  write_node_cnf "$k" "$fast"
  write_node_client "$k" "$(client_password)"
  launch_node "$k" "$@"
  wait_synced "$k" || die "node $k did not join the cluster (see $(node_dir "$k")/mariadbd.err)"
  say "node $k synced on 127.0.0.1:$(sql_port "$k"), socket $(socket_path "$(node_dir "$k")")"
}

cmd_start() {
  local count="" fast=0
  while [ $# -gt 0 ]; do
    case $1 in
      --nodes) count=${2:?--nodes needs a number}; shift 2 ;;
      --test) fast=1; shift ;;
      *) die "start: unknown option $1" ;;
    esac
  done
  [ -f "$PROVIDER" ] || die "the Galera provider $PROVIDER is missing: install galera-4 (scripts/setup.sh)"
  command -v rsync >/dev/null || die "rsync is missing: install it (scripts/setup.sh)"
  mkdir -p "$DIR"
  local existing
  existing=$(nodes | wc -l)
  [ -z "$count" ] && count=$((existing > 0 ? existing : 3))
  [[ $count =~ ^[1-9][0-9]*$ ]] || die "--nodes wants a number above 0"
  if [ "$existing" -gt 0 ] && [ "$count" != "$existing" ]; then
    die "the cluster in $DIR has $existing nodes; stop it and delete the folder to make one of $count"
  fi

  local k running_any=""
  for k in $(nodes); do node_running "$k" && running_any+=" $k"; done
  if [ "$existing" -eq 0 ]; then
    choose_ports "$count"
    create_first "$fast"
    say "node 1 started the cluster on 127.0.0.1:$(sql_port 1)"
  elif [ -z "$running_any" ]; then
    local first
    first=$(bootstrap_node)
    # The node that starts the cluster again may do so even when Galera did
    # not mark it (all nodes stopped at once): the caller stopped them all.
    sed -i 's/^safe_to_bootstrap: *0/safe_to_bootstrap: 1/' "$(node_dir "$first")/data/grastate.dat" 2>/dev/null || true
    start_node "$first" "$fast" --wsrep-new-cluster
  fi
  for k in $(seq 1 "$count"); do
    node_running "$k" && continue
    [ -d "$(node_dir "$k")/data" ] || mkdir -p "$(node_dir "$k")/data"
    start_node "$k" "$fast"
  done
  say "cluster of $count nodes running (folder $DIR); cluster size $(status_var 1 wsrep_cluster_size)"
}

stop_node() {
  local k=$1 pid
  node_running "$k" || { clean_stale "$k"; return 0; }
  pid=$(cat "$(node_pidfile "$k")")
  kill "$pid"
  local deadline=$((SECONDS + 120))
  while [ $SECONDS -lt $deadline ]; do
    alive "$pid" || { say "node $k stopped"; return 0; }
    sleep 0.1
  done
  die "node $k (pid $pid) did not stop within two minutes"
}

# The last node in order stops first, node 1 last: it is then the one marked
# safe to start the cluster again.
cmd_stop() {
  local k
  for k in $(nodes | sort -rn); do stop_node "$k"; done
  say "cluster stopped"
}

cmd_stop_node() {
  local k=${1:?usage: cluster.sh stop-node K}
  [ -f "$(node_cnf "$k")" ] || die "there is no node $k in $DIR"
  stop_node "$k"
}

cmd_status() {
  local k any=0
  for k in $(nodes); do
    if node_running "$k"; then
      any=1
      echo "node $k: running on 127.0.0.1:$(sql_port "$k"), $(status_var "$k" wsrep_local_state_comment)," \
        "cluster size $(status_var "$k" wsrep_cluster_size), last committed $(status_var "$k" wsrep_last_committed)"
    else
      echo "node $k: not running"
    fi
  done
  [ "$any" = 1 ] || { echo "not running (folder $DIR)"; return 3; }
}

# Every node has applied what node 1 committed: its last committed sequence
# number reaches node 1's and it holds the group's company table.
wait_replicated() {
  local target k deadline=$((SECONDS + 300))
  target=$(status_var 1 wsrep_last_committed)
  for k in $(nodes); do
    while :; do
      local seen companies
      seen=$(status_var "$k" wsrep_last_committed)
      companies=$(node_sql "$k" -e "select count(*) from sistemas.empresas" 2>/dev/null || true)
      [ -n "$seen" ] && [ "$seen" -ge "$target" ] && [ "${companies:-0}" -gt 0 ] && break
      [ $SECONDS -lt $deadline ] || die "node $k did not catch up (at $seen of $target)"
      sleep 0.5
    done
    say "node $k holds the demo group ($companies companies, last committed $seen)"
  done
}

cmd_load_demo() {
  local k
  for k in $(nodes); do node_running "$k" || die "node $k is not running: scripts/cluster.sh start"; done
  [ -n "$(nodes)" ] || die "no cluster in $DIR: scripts/cluster.sh start"
  "$ROOT/scripts/load_demo.sh" "$(node_client 1)"
  wait_replicated
}

cmd_sql() {
  local k=${1:?usage: cluster.sh sql K [ARGS...]}; shift
  node_running "$k" || die "node $k is not running"
  exec mariadb --defaults-file="$(node_client "$k")" "$@"
}

case "${1:-}" in
  start) shift; cmd_start "$@" ;;
  stop) cmd_stop ;;
  stop-node) shift; cmd_stop_node "$@" ;;
  status) cmd_status ;;
  load-demo) cmd_load_demo ;;
  sql) shift; cmd_sql "$@" ;;
  *) sed -n '2,18p' "$0"; exit 2 ;;
esac
