#!/usr/bin/env bash
# Runs every benchmark of bench/ and prints their tables: the large-company
# benchmark on the generated company, the others on their own fixtures of the
# same server. docs/performance.md keeps the last table and the machine.
#
# Usage: scripts/bench.sh [BUILD_DIR]     (default: build)
#   VENTAS_BENCH_DB       a client.cnf to use; default: a private server in
#                         var/bench (started here with db.sh start --test and
#                         left running for the next run)
#   VENTAS_BENCH_COMPANY  the generated company (default empresa_grande); it is
#                         generated when absent (scripts/gen_company.sh, seed 1)
# The output is also written to var/bench/last-run.txt.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$(realpath -m "${1:-$ROOT/build}")
export VENTAS_BENCH_COMPANY=${VENTAS_BENCH_COMPANY:-empresa_grande}
if [ -z "${VENTAS_BENCH_DB:-}" ]; then
  VENTAS_DB_DIR=$ROOT/var/bench "$ROOT/scripts/db.sh" start --test
  export VENTAS_BENCH_DB=$ROOT/var/bench/client.cnf
fi

cmake --build "$BUILD" --target $(cd "$ROOT/bench" && ls *.cpp | sed 's/^/bench_/; s/\.cpp$//')

sql() { mariadb --defaults-file="$VENTAS_BENCH_DB" --batch --skip-column-names "$@"; }
if [ -z "$(sql -e "select 1 from information_schema.schemata where schema_name='$VENTAS_BENCH_COMPANY'")" ]; then
  "$ROOT/scripts/gen_company.sh" --seed 1 --database "$VENTAS_BENCH_COMPANY" "$VENTAS_BENCH_DB"
fi
# A company generated before a schema change gets the change, as db.sh upgrade does.
for file in "$ROOT"/db/schema/upgrades/empresa-*.sql; do
  sql --database="$VENTAS_BENCH_COMPANY" <"$file"
done

mkdir -p "$ROOT/var/bench"
failed=0
{
  echo "# $(date -u '+%Y-%m-%d %H:%M UTC'), $(git -C "$ROOT" rev-parse --short HEAD)"
  echo "# $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores, $(free -g | awk '/^Mem:/ {print $2}') GB," \
       "load $(cut -d' ' -f1-3 /proc/loadavg), $(mariadb --version | grep -o '[0-9.]*-MariaDB')"
  for program in "$BUILD"/bench/bench_*; do
    [ -x "$program" ] || continue
    echo
    echo "## $(basename "$program")"
    "$program" --benchmark_color=false 2>&1 || { echo "$(basename "$program") FAILED"; failed=1; }
  done
  exit $failed
} | tee "$ROOT/var/bench/last-run.txt"
