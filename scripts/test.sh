#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite against a
# throw-away database server (build/testdb), which is stopped at the end.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${VENTAS_BUILD_DIR:-$ROOT/build}
cd "$ROOT"
bash scripts/setup.sh
bash scripts/build.sh
# The suite starts and stops its servers itself (build/testdb, those of the
# scripts' tests and the cluster test's nodes); this covers a run cut short.
stop_servers() {
  local pidfile
  while read -r pidfile; do
    VENTAS_DB_DIR=$(dirname "$pidfile") scripts/db.sh stop >/dev/null 2>&1 || true
  done < <(find "$BUILD/testdb" "$BUILD/tests/scripts" -name mariadbd.pid 2>/dev/null)
  local ports
  while read -r ports; do
    VENTAS_CLUSTER_DIR=$(dirname "$ports") scripts/cluster.sh stop >/dev/null 2>&1 || true
  done < <(find "$BUILD/tests/cluster" -name ports 2>/dev/null)
}
trap stop_servers EXIT
ctest --test-dir "$BUILD" --output-on-failure --timeout 600 -j "$(nproc)"
