#!/usr/bin/env bash
# run_script.sh VENTAS_SCRIPT SCRIPT: runs the program on the test server's demo
# group. The settings are a private copy of ventas.conf whose "LocalHost." is the
# test server; the program works in a fresh folder (it creates "temp" there).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
runner=$1 script=$2
client_cnf=$VENTAS_TEST_DB_DIR/client.cnf
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
port=$(sed -n 's/^port=//p' "$client_cnf")
sed "s/^localhost *=.*/localhost = 127.0.0.1:$port/" "$ROOT/ventas.conf" >"$work/ventas.conf"
chmod 600 "$work/ventas.conf"
VENTAS_CONF="$ROOT/ventas.conf" "$ROOT/scripts/load_demo.sh" "$client_cnf" >/dev/null
cd "$work"
VENTAS_CONF="$work/ventas.conf" "$runner" "$script"
