# What the private server (db.sh) and the local cluster (cluster.sh) share:
# loopback ports, process checks and the server settings the program relies on
# (sql_mode, character sets, engine). Sourced; the caller defines die().

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# Ports are taken below the kernel's range for outgoing connections
# (ip_local_port_range, 32768 and up on Linux): a port there may be held by a
# client's socket that nothing listens on, so it looks free and then fails the
# server's bind. A port in the space-separated list $TAKEN_PORTS is skipped too,
# for callers that pick several before any server listens on them.
free_port() {
  local port=${1:-}
  if [ -n "$port" ] && ! port_in_use "$port"; then echo "$port"; return; fi
  for _ in $(seq 1 200); do
    port=$((20000 + RANDOM % 12000))
    [[ " ${TAKEN_PORTS:-} " == *" $port "* ]] && continue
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

as_user_flag() { [ "$(id -u)" -eq 0 ] && echo "--user=root" || true; }

# Unix socket paths are limited to about 107 bytes; fall back to /tmp for deep trees.
socket_path() { # socket_path FOLDER
  local socket=$1/mariadbd.sock
  [ ${#socket} -gt 100 ] && socket=/tmp/ventas-$(printf '%s' "$1" | md5sum | cut -c1-16).sock
  echo "$socket"
}

# The settings every server of the program runs with, in a [mariadbd] section.
server_settings() {
  cat <<CNF
default-storage-engine=InnoDB
character-set-server=latin1
collation-server=latin1_swedish_ci
sql-mode=ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES,STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION
skip-name-resolve
innodb-buffer-pool-size=128M
CNF
}

# Settings of a throw-away server: nothing is flushed to disk.
throwaway_settings() {
  cat <<CNF
innodb-doublewrite=0
innodb-flush-method=nosync
innodb-flush-log-at-trx-commit=0
innodb-log-file-size=32M
CNF
}

# A throw-away CA and a server certificate for 127.0.0.1 and localhost, made
# once in FOLDER, so that connections may ask for TLS. Prints the settings
# naming them, nothing when openssl is missing or fails (details in LOG).
tls_settings() { # tls_settings FOLDER LOG
  local dir=$1 log=$2
  command -v openssl >/dev/null || return 0
  if [ ! -f "$dir/server-cert.pem" ]; then
    mkdir -p "$dir"
    (
      cd "$dir"
      umask 077
      openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=Ventas test CA" \
        -keyout ca-key.pem -out ca.pem
      openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" \
        -keyout server-key.pem -out server.csr
      printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\n' >server.ext
      openssl x509 -req -in server.csr -CA ca.pem -CAkey ca-key.pem -CAcreateserial \
        -days 3650 -extfile server.ext -out server-cert.pem
      chmod 644 ca.pem
    ) >"$log" 2>&1 || { echo "no TLS (see $log)" >&2; return 0; }
  fi
  printf 'ssl-ca=%s\nssl-cert=%s\nssl-key=%s\n' "$dir/ca.pem" "$dir/server-cert.pem" "$dir/server-key.pem"
}

# The administrator's client settings of a server: root with PASSWORD.
client_settings() { # client_settings SOCKET PORT PASSWORD
  cat <<CNF
[client]
user=root
password=$3
socket=$1
port=$2
default-character-set=utf8mb4
CNF
}

# Leaves only two administrator accounts, both with PASSWORD: the socket one
# and the loopback TCP one. The anonymous and host-named accounts that a fresh
# data folder carries are dropped. Run on a fresh server as root without password.
secure_accounts() { # secure_accounts CLIENT_CNF PASSWORD
  local cnf=$1 password=$2 extra
  extra=$(mariadb --defaults-file="$cnf" --batch --skip-column-names -e \
    "select concat(quote(user), '@', quote(host)) from mysql.user
      where user in ('root', '') and host not in ('localhost', '127.0.0.1')
         or user = '' " | paste -sd, -)
  mariadb --defaults-file="$cnf" <<SQL
${extra:+drop user $extra;}
alter user root@localhost identified by '$password';
create or replace user root@'127.0.0.1' identified by '$password';
grant all privileges on *.* to root@'127.0.0.1' with grant option;
flush privileges;
SQL
}

new_password() { head -c 18 /dev/urandom | base64 | tr -d '/+='; }
