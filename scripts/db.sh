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
#   db.sh backup [FILE]    dump the group's databases (default FILE:
#                          backups/ventas-DATE-TIME.sql.gz beside the folder)
#   db.sh restore FILE     load a backup into a server that does not hold its databases
#   db.sh upgrade          bring the company databases of a loaded group up to the schema
#   db.sh reset --yes      stop it and delete its data folder
#
# VENTAS_DB_DIR chooses the folder (default: var/db in the working tree) and
# VENTAS_DB_PORT the preferred port (default 3316; a free one is taken if busy).
# docs/backup.md explains backup, restore and the durability settings.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
DIR=$(realpath -m "${VENTAS_DB_DIR:-$ROOT/var/db}")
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

# Ports are taken below the kernel's range for outgoing connections
# (ip_local_port_range, 32768 and up on Linux): a port there may be held by a
# client's socket that nothing listens on, so it looks free and then fails the
# server's bind.
free_port() {
  local port=${1:-}
  if [ -n "$port" ] && ! port_in_use "$port"; then echo "$port"; return; fi
  for _ in $(seq 1 200); do
    port=$((20000 + RANDOM % 12000))
    port_in_use "$port" || { echo "$port"; return; }
  done
  die "no free loopback port found"
}

# A process that exists and is not a zombie (a killed server whose parent has
# not reaped it yet still answers kill -0).
alive() {
  local state
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1) || return 1
  [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

# This folder's server runs: the pid file names a live process that is a
# mariadbd started with this folder's settings file. After a crash the pid file
# stays behind, and its number may since belong to some other process.
running() {
  local pid
  pid=$(cat "$PIDFILE" 2>/dev/null) || return 1
  [[ $pid =~ ^[0-9]+$ ]] && alive "$pid" || return 1
  local started_with
  started_with=$(tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | sed -n 's/^--defaults-file=//p')
  [ -n "$started_with" ] && [ "$(realpath -m "$started_with")" = "$CNF" ]
}

# Removes what a server that died without stopping left behind.
clean_stale() {
  [ -e "$PIDFILE" ] || return 0
  echo "db.sh: the server of $DIR is not running (pid file left by a server that stopped abnormally); cleaning up"
  rm -f "$PIDFILE" "$SOCKET" "$SOCKET.lock"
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
innodb-buffer-pool-size=128M
CNF
  if [ "$fast" = 1 ]; then
    # Throw-away data: nothing is flushed to disk and nothing is logged.
    cat >>"$CNF" <<CNF
skip-log-bin
innodb-doublewrite=0
innodb-flush-method=nosync
innodb-flush-log-at-trx-commit=0
innodb-log-file-size=32M
CNF
  else
    # Full durability: every commit is on disk, in the InnoDB log and in the
    # binary log, before the client hears of it. The binary log also lets a
    # backup be rolled forward to the moment before a loss (docs/backup.md).
    mkdir -p "$DIR/binlog"
    cat >>"$CNF" <<CNF
innodb-flush-log-at-trx-commit=1
log-bin=$DIR/binlog/ventas-bin
server-id=1
sync-binlog=1
expire-logs-days=14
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

# Up to two minutes: after a crash the server first recovers its InnoDB log.
wait_until_up() {
  local deadline=$((SECONDS + 120))
  while [ $SECONDS -lt $deadline ]; do
    if mariadb-admin --defaults-file="$CLIENT_CNF" --connect-timeout=1 ping >/dev/null 2>&1; then
      return 0
    fi
    alive "$LAUNCHED_PID" || return 1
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
  clean_stale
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
  if ! running; then
    clean_stale
    echo "db.sh: server not running"
    return 0
  fi
  local pid
  pid=$(cat "$PIDFILE")
  kill "$pid"
  local deadline=$((SECONDS + 120))
  while [ $SECONDS -lt $deadline ]; do
    alive "$pid" || { echo "db.sh: server stopped"; return 0; }
    sleep 0.1
  done
  die "server (pid $pid) did not stop within two minutes"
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

admin_sql() { mariadb --defaults-file="$CLIENT_CNF" --batch --skip-column-names "$@"; }

# The group's databases on this server: sistemas, empresas and every company
# database that sistemas.empresas names.
group_databases() {
  admin_sql -e "select schema_name from information_schema.schemata
                 where schema_name in ('sistemas', 'empresas')
                    or schema_name in (select base_datos from sistemas.empresas)
                 order by schema_name = 'sistemas' desc, schema_name = 'empresas' desc, schema_name"
}

# Brings the company databases of an existing group up to the current schema:
# every db/schema/upgrades/empresa-*.sql runs, in name order, on each company
# database that sistemas.empresas names. The files only add what is missing,
# so running them again changes nothing.
cmd_upgrade() {
  running || die "server not running: start it with scripts/db.sh start"
  local list company file
  list=$(admin_sql -e "select schema_name from information_schema.schemata
                        where schema_name in (select base_datos from sistemas.empresas)
                        order by schema_name" 2>/dev/null) || { echo "db.sh: no group to upgrade"; return 0; }
  for company in $list; do
    for file in "$ROOT"/db/schema/upgrades/empresa-*.sql; do
      [ -e "$file" ] || continue
      admin_sql "$company" <"$file" || die "upgrade of $company failed at $(basename "$file")"
    done
  done
  echo "db.sh: company databases up to date"
}

# A backup file is plain SQL, compressed when its name ends in .gz.
write_backup() { # write_backup FILE OUTPUT: FILE's name chooses the format
  case $1 in *.gz) gzip -c >"$2" ;; *) cat >"$2" ;; esac
}
read_backup() { case $1 in *.gz) gzip -dc "$1" ;; *) cat "$1" ;; esac; }

cmd_backup() {
  running || die "server not running: start it with scripts/db.sh start"
  local file=${1:-$(dirname "$DIR")/backups/ventas-$(date +%Y%m%d-%H%M%S).sql.gz}
  local list dbs
  list=$(group_databases) || die "no group of companies on this server (sistemas.empresas is missing)"
  mapfile -t dbs <<<"$list"
  # With the binary log on, the dump records its position in it (as a
  # comment), from where the log rolls a restored backup forward.
  local position=()
  [ "$(admin_sql -e 'select @@log_bin')" = 1 ] && position=(--master-data=2)
  mkdir -p "$(dirname "$file")"
  # Written aside and renamed when complete, readable by the owner only.
  local partial=$file.partial
  (
    umask 077
    mariadb-dump --defaults-file="$CLIENT_CNF" --single-transaction --routines --triggers \
      --events --hex-blob "${position[@]}" --databases "${dbs[@]}" | write_backup "$file" "$partial"
  ) || { rm -f "$partial"; die "backup failed"; }
  mv "$partial" "$file"
  echo "db.sh: backup of ${dbs[*]} written to $file"
}

# Loads a backup into a server that holds none of its databases, then gives
# the stations' account of the settings file its rights on them. All or
# nothing: a load that fails drops the databases it created.
cmd_restore() {
  local file=${1:-}
  [ -n "$file" ] || die "usage: db.sh restore FILE"
  [ -r "$file" ] || die "cannot read $file"
  running || die "server not running: start it with scripts/db.sh start"
  local dbs
  mapfile -t dbs < <(read_backup "$file" | sed -n 's/^CREATE DATABASE [^`]*`\([^`]*\)`.*/\1/p')
  [ ${#dbs[@]} -gt 0 ] || die "$file creates no database: not a backup of db.sh backup"
  local present=() db
  for db in "${dbs[@]}"; do
    [ -n "$(admin_sql -e "show databases like '$db'")" ] && present+=("$db")
  done
  [ ${#present[@]} -eq 0 ] || die "restore needs a server without these databases, which exist: ${present[*]}"
  if ! read_backup "$file" | mariadb --defaults-file="$CLIENT_CNF"; then
    for db in "${dbs[@]}"; do admin_sql -e "drop database if exists \`$db\`" || true; done
    die "restore of $file failed; the databases it created were dropped"
  fi
  "$ROOT/scripts/grant_account.sh" "$CLIENT_CNF" "${dbs[@]}"
  echo "db.sh: restored ${dbs[*]} from $file"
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
  upgrade) cmd_upgrade ;;
  backup) shift; cmd_backup "$@" ;;
  restore) shift; cmd_restore "$@" ;;
  reset) shift; cmd_reset "$@" ;;
  *) sed -n '2,19p' "$0"; exit 2 ;;
esac
