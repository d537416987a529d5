#!/usr/bin/env bash
# Runs the committed clang-tidy checks (.clang-tidy) over the program's
# sources and the benchmarks, in parallel, with the compile commands of the
# build directory; fails on any finding.
#
#   bash tools/tidy.sh                  # build/ (configured when missing)
#   TIDY_BUILD_DIR=build-x bash tools/tidy.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build="${TIDY_BUILD_DIR:-build}"
if [ ! -f "$build/compile_commands.json" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
tidy=$(command -v run-clang-tidy || command -v run-clang-tidy-14) || {
  echo "tidy.sh: run-clang-tidy not found (Debian package clang-tidy)"
  exit 1
}
# The compiler's own warnings are the build's business: -Wno-error keeps a
# QUORV_WERROR build from turning clang's view of them into findings here.
if ! "$tidy" -p "$build" -j "$(nproc)" -quiet -extra-arg=-Wno-error "$PWD/src/" "$PWD/bench/" \
  >"$build/tidy.log" 2>&1; then
  sed 's/\x1b\[[0-9;]*m//g' "$build/tidy.log" | grep -E "(warning|error): " | sort -u
  echo "tidy.sh: findings above (whole output in $build/tidy.log)"
  exit 1
fi
echo "tidy: no findings"
