#!/usr/bin/env bash
# The project's private MariaDB server: its own data folder, socket and
# loopback port, run as the current user. Nothing here touches a system-wide
# server, and no command but `reset --yes` ever deletes a data folder.
#
#   db.sh start [--test]   create (first time) and start; --test tunes it for throw-away runs
#   db.sh stop             stop it
#   db.sh status           say whether it runs, and where
#   db.sh sql [ARGS...]    the mariadb client, as the server's administrator
#   db.sh load-demo        load the schema and the demo group of companies (once)
#   db.sh reset --yes      stop it and delete its data folder
#
# VENTAS_DB_DIR chooses the folder (default: var/db in the working tree) and
# VENTAS_DB_PORT the preferred port (default 3316; a free one is taken if busy).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
DIR=${VENTAS_DB_DIR:-$ROOT/var/db}
mkdir -p "$DIR"
DIR=$(cd "$DIR" && pwd)
CNF=$DIR/my.cnf
CLIENT_CNF=$DIR/client.cnf
PIDFILE=$DIR/mariadbd.pid
# Unix socket paths are limited to about 107 bytes; fall back to /tmp for deep trees.
SOCKET=$DIR/mariadbd.sock
if [ ${#SOCKET} -gt 100 ]; then
  SOCKET=/tmp/ventas-$(printf '%s' "$DIR" | md5sum | cut -c1-16).sock
fi

die() { echo "db.sh: $*" >&2; exit 1; }

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

free_port() {
  local port=${1:-}
  if [ -n "$port" ] && ! port_in_use "$port"; then echo "$port"; return; fi
  for _ in $(seq 1 200); do
    port=$((20000 + RANDOM % 30000))
    port_in_use "$port" || { echo "$port"; return; }
  done
  die "no free loopback port found"
}

running() {
  [ -f "$PIDFILE" ] && kill -0 "$(cat "$PIDFILE")" 2>/dev/null
}

as_user_flag() { [ "$(id -u)" -eq 0 ] && echo "--user=root" || true; }

write_server_cnf() {
  local port=$1 fast=$2
  mkdir -p "$DIR/data" "$DIR/files" "$DIR/tmp"
  cat >"$CNF" <<CNF
[mariadbd]
datadir=$DIR/data
socket=$SOCKET
port=$port
bind-address=127.0.0.1
pid-file=$PIDFILE
log-error=$DIR/mariadbd.err
tmpdir=$DIR/tmp
secure-file-priv=$DIR/files
default-storage-engine=InnoDB
character-set-server=latin1
collation-server=latin1_swedish_ci
sql-mode=ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES,STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION
skip-name-resolve
skip-log-bin
innodb-buffer-pool-size=128M
innodb-flush-log-at-trx-commit=2
CNF
  if [ "$fast" = 1 ]; then
    cat >>"$CNF" <<CNF
innodb-doublewrite=0
innodb-flush-method=nosync
innodb-flush-log-at-trx-commit=0
innodb-log-file-size=32M
CNF
  fi
  append_tls_options
}

# A throw-away CA and a server certificate for 127.0.0.1 and localhost, made
# once in the server's folder, so that connections may ask for TLS (the tests
# prove encrypted links with them). The server accepts TLS but does not demand it.
TLS_DIR=$DIR/tls
append_tls_options() {
  command -v openssl >/dev/null || return 0
  if [ ! -f "$TLS_DIR/server-cert.pem" ]; then
    mkdir -p "$TLS_DIR"
    (
      cd "$TLS_DIR"
      umask 077
      openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=Ventas test CA" \
        -keyout ca-key.pem -out ca.pem
      openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" \
        -keyout server-key.pem -out server.csr
      printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\n' >server.ext
      openssl x509 -req -in server.csr -CA ca.pem -CAkey ca-key.pem -CAcreateserial \
        -days 3650 -extfile server.ext -out server-cert.pem
      chmod 644 ca.pem
    ) >"$DIR/tls.log" 2>&1 || { echo "db.sh: no TLS (see $DIR/tls.log)" >&2; return 0; }
  fi
  cat >>"$CNF" <<CNF
ssl-ca=$TLS_DIR/ca.pem
ssl-cert=$TLS_DIR/server-cert.pem
ssl-key=$TLS_DIR/server-key.pem
CNF
}

write_client_cnf() {
  local port=$1 password=$2
  umask 077
  cat >"$CLIENT_CNF" <<CNF
[client]
user=root
password=$password
socket=$SOCKET
port=$port
default-character-set=utf8mb4
CNF
}

client_password() { sed -n 's/^password=//p' "$CLIENT_CNF" 2>/dev/null; }
client_port() { sed -n 's/^port=//p' "$CLIENT_CNF" 2>/dev/null; }

wait_until_up() {
  for _ in $(seq 1 150); do
    if mariadb-admin --defaults-file="$CLIENT_CNF" --connect-timeout=1 ping >/dev/null 2>&1; then
      return 0
    fi
    kill -0 "$LAUNCHED_PID" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

launch() {
  # setsid: the server outlives the shell (and the test runner) that started it
  setsid mariadbd --defaults-file="$CNF" $(as_user_flag) </dev/null >/dev/null 2>&1 &
  LAUNCHED_PID=$!
}

initialise() {
  local port=$1 fast=$2
  write_server_cnf "$port" "$fast"
  mariadb-install-db --defaults-file="$CNF" $(as_user_flag) \
    --auth-root-authentication-method=normal --skip-test-db >"$DIR/install.log" 2>&1 \
    || die "could not create the data folder (see $DIR/install.log)"
  local password
  password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=' )
  write_client_cnf "$port" ""
  launch
  wait_until_up || die "server did not start (see $DIR/mariadbd.err)"
  # Only two administrator accounts remain, both with the random password: the
  # socket one and the loopback TCP one. The anonymous and host-named accounts
  # that a fresh data folder carries are dropped.
  local extra
  extra=$(mariadb --defaults-file="$CLIENT_CNF" --batch --skip-column-names -e \
    "select concat(quote(user), '@', quote(host)) from mysql.user
      where user in ('root', '') and host not in ('localhost', '127.0.0.1')
         or user = '' " | paste -sd, -)
  mariadb --defaults-file="$CLIENT_CNF" <<SQL
${extra:+drop user $extra;}
alter user root@localhost identified by '$password';
create or replace user root@'127.0.0.1' identified by '$password';
grant all privileges on *.* to root@'127.0.0.1' with grant option;
flush privileges;
SQL
  write_client_cnf "$port" "$password"
}

cmd_start() {
  local fast=0
  [ "${1:-}" = "--test" ] && fast=1
  if running; then
    echo "db.sh: server already running on port $(client_port) (folder $DIR)"
    return 0
  fi
  local preferred=${VENTAS_DB_PORT:-$(client_port)}
  [ "$fast" = 1 ] && preferred=""
  [ -z "$preferred" ] && [ "$fast" = 0 ] && preferred=3316
  local port
  port=$(free_port "$preferred")
  if [ ! -d "$DIR/data/mysql" ]; then
    initialise "$port" "$fast"
  else
    write_server_cnf "$port" "$fast"
    write_client_cnf "$port" "$(client_password)"
    launch
    wait_until_up || die "server did not start (see $DIR/mariadbd.err)"
  fi
  echo "db.sh: server running on 127.0.0.1:$port, socket $SOCKET (folder $DIR)"
}

cmd_stop() {
  running || { echo "db.sh: server not running"; return 0; }
  local pid
  pid=$(cat "$PIDFILE")
  kill "$pid"
  for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || { echo "db.sh: server stopped"; return 0; }
    sleep 0.1
  done
  die "server (pid $pid) did not stop within 30 seconds"
}

cmd_status() {
  if running; then
    echo "running on 127.0.0.1:$(client_port), socket $SOCKET, folder $DIR"
  else
    echo "not running (folder $DIR)"
    return 3
  fi
}

cmd_sql() {
  running || die "server not running: start it with scripts/db.sh start"
  exec mariadb --defaults-file="$CLIENT_CNF" "$@"
}

cmd_reset() {
  [ "${1:-}" = "--yes" ] || die "reset deletes $DIR and every database in it; repeat as: db.sh reset --yes"
  cmd_stop
  rm -rf "$DIR"
  echo "db.sh: $DIR deleted"
}

case "${1:-}" in
  start) shift; cmd_start "$@" ;;
  stop) cmd_stop ;;
  status) cmd_status ;;
  sql) shift; cmd_sql "$@" ;;
  load-demo) running || die "server not running"; exec "$ROOT/scripts/load_demo.sh" "$CLIENT_CNF" ;;
  reset) shift; cmd_reset "$@" ;;
  *) sed -n '2,14p' "$0"; exit 2 ;;
esac
