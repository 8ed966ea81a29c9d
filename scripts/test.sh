#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite against a
# throw-away database server (build/testdb), which is stopped at the end.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
bash scripts/setup.sh
bash scripts/build.sh
# The suite starts and stops its server itself; this covers a run cut short.
trap 'VENTAS_DB_DIR="$ROOT/build/testdb" scripts/db.sh stop >/dev/null 2>&1 || true' EXIT
ctest --test-dir build --output-on-failure --timeout 600 -j "$(nproc)"
