#!/usr/bin/env bash
# run_clang_tidy.sh CLANG_TIDY BUILD_DIR FOLDER...: clang-tidy with the tree's
# .clang-tidy (warnings are errors) on the .cpp files of the folders (relative
# to the top of the tree), as compiled in BUILD_DIR/compile_commands.json.
# With VENTAS_TIDY_BASE=<git ref>, only the files of those folders changed
# since that ref. VENTAS_TIDY_JOBS runs that many at once (default 2).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
tidy=$1 build=$2
shift 2
cd "$ROOT"
if [ -n "${VENTAS_TIDY_BASE:-}" ]; then
  mapfile -t files < <(git diff --name-only --diff-filter=d "$VENTAS_TIDY_BASE" -- "$@" |
                       grep '\.cpp$' || true)
else
  mapfile -t files < <(find "$@" -name '*.cpp' | sort)
fi
echo "clang-tidy: ${#files[@]} file(s)"
[ ${#files[@]} -eq 0 ] && exit 0
printf '%s\n' "${files[@]}" |
  xargs -P "${VENTAS_TIDY_JOBS:-2}" -n 1 "$tidy" -p "$build" --quiet
