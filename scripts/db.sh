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
die() { echo "db.sh: $*" >&2; exit 1; }
source "$ROOT/scripts/server_common.sh"
SOCKET=$(socket_path "$DIR")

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
CNF
  server_settings >>"$CNF"
  if [ "$fast" = 1 ]; then
    # Throw-away data: nothing is flushed to disk and nothing is logged.
    echo skip-log-bin >>"$CNF"
    throwaway_settings >>"$CNF"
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
append_tls_options() { tls_settings "$DIR/tls" "$DIR/tls.log" >>"$CNF"; }

write_client_cnf() {
  local port=$1 password=$2
  (umask 077; client_settings "$SOCKET" "$port" "$password" >"$CLIENT_CNF")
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
  password=$(new_password)
  write_client_cnf "$port" ""
  launch
  wait_until_up || die "server did not start (see $DIR/mariadbd.err)"
  secure_accounts "$CLIENT_CNF" "$password"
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
