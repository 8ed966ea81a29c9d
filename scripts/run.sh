#!/usr/bin/env bash
# Runs Sistema Ventas on the private database server with the demo group of
# companies: installs, builds, creates and starts the server and loads the demo
# the first time; later runs reuse them.
#
#   run.sh [ARGS...]                the desktop program (ARGS go to it)
#   run.sh --script FILE            the same set-up, then the headless program
#                                   driven by FILE (build/src/app/ventas-script)
#
# VENTAS_VAR_DIR chooses the folder of the run (default: var/ in the working
# tree): the server lives in its db/ (unless VENTAS_DB_DIR names another), the
# private settings copy is its ventas.conf and the program works there.
# VENTAS_CONF names the settings to copy (default: ventas.conf) and
# VENTAS_BUILD_DIR the build tree (default: build/).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

script=""
if [ "${1:-}" = "--script" ]; then
  [ $# -eq 2 ] || { echo "run.sh: usage: run.sh --script FILE" >&2; exit 2; }
  script=$(realpath "$2")
  shift 2
fi
# Folders named relative to where run.sh was called from.
VAR=$(realpath -m "${VENTAS_VAR_DIR:-$ROOT/var}")
BUILD=$(realpath -m "${VENTAS_BUILD_DIR:-$ROOT/build}")
SETTINGS=$(realpath "${VENTAS_CONF:-$ROOT/ventas.conf}")
DB_DIR=$(realpath -m "${VENTAS_DB_DIR:-$VAR/db}")
export VENTAS_DB_DIR=$DB_DIR VENTAS_BUILD_DIR=$BUILD VENTAS_CONF=$SETTINGS
cd "$ROOT"

bash scripts/setup.sh
targets=(ventas)
[ -n "$script" ] && targets+=(ventas-script)
bash scripts/build.sh "${targets[@]}"
scripts/db.sh start
scripts/db.sh load-demo
scripts/db.sh upgrade

# A private copy of the settings whose "LocalHost." entry is the private server.
port=$(sed -n 's/^port=//p' "$DB_DIR/client.cnf")
mkdir -p "$VAR"
# Written aside first: VENTAS_CONF may already name this very copy.
(umask 077 && sed "s/^localhost *=.*/localhost = 127.0.0.1:$port/" "$SETTINGS" >"$VAR/ventas.conf.new")
chmod 600 "$VAR/ventas.conf.new"
mv "$VAR/ventas.conf.new" "$VAR/ventas.conf"
cd "$VAR"
export VENTAS_CONF=$VAR/ventas.conf
if [ -n "$script" ]; then
  exec "$BUILD/src/app/ventas-script" "$script"
fi
exec "$BUILD/src/app/ventas" "$@"
