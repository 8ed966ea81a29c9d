#!/usr/bin/env bash
# Runs Sistema Ventas on the private database server with the demo group of
# companies: installs, builds, creates and starts the server and loads the demo
# the first time; later runs reuse them.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
bash scripts/setup.sh
bash scripts/build.sh ventas
scripts/db.sh start
scripts/db.sh load-demo

# A private copy of the settings whose "LocalHost." entry is the private server.
port=$(sed -n 's/^port=//p' var/db/client.cnf)
mkdir -p var
sed "s/^localhost *=.*/localhost = 127.0.0.1:$port/" ventas.conf >var/ventas.conf
chmod 600 var/ventas.conf
cd var
VENTAS_CONF="$ROOT/var/ventas.conf" exec "$ROOT/build/src/app/ventas" "$@"
