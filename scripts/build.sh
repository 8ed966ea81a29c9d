#!/usr/bin/env bash
# Configures (first time) and builds the project.
#   build.sh [TARGET...]   the named targets, or everything
# VENTAS_BUILD_DIR chooses the build tree (default: build/ in the working tree).
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${VENTAS_BUILD_DIR:-$ROOT/build}
# A tree configured before (with any generator) is reused as it is.
[ -f "$BUILD/CMakeCache.txt" ] || cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ $# -gt 0 ]; then
  cmake --build "$BUILD" --target "$@"
else
  cmake --build "$BUILD"
fi
