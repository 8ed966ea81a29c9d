#!/usr/bin/env bash
# The one throw-away cluster every cluster test shares: three nodes under WORK
# with the demo group loaded through node 1.
#   cluster_fixture.sh start|stop WORK
# Without Galera it starts nothing and the cases skip themselves.
set -euo pipefail
WORK=$2
source "$(dirname "${BASH_SOURCE[0]}")/cluster_common.sh"

case $1 in
  start)
    if ! galera_installed; then
      echo "galera-4 or rsync is not installed: no cluster, the cluster tests are skipped"
      exit 0
    fi
    "$CLUSTER" stop >/dev/null 2>&1 || true
    rm -rf "$WORK"
    mkdir -p "$WORK"
    started=$SECONDS
    "$CLUSTER" start --test --nodes 3
    echo "cluster started in $((SECONDS - started)) s"
    started=$SECONDS
    VENTAS_CONF=$ROOT/ventas.conf "$CLUSTER" load-demo >/dev/null
    echo "demo group loaded through node 1 in $((SECONDS - started)) s"
    ;;
  stop)
    [ -f "$WORK/nodes/ports" ] || exit 0
    "$CLUSTER" stop
    ;;
  *) echo "usage: $0 start|stop WORK" >&2; exit 2 ;;
esac
