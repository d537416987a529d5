#!/usr/bin/env bash
# Builds Quorvane and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
# CI builds treat warnings as errors.
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORV_WERROR="$werror"
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
