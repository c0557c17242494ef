#!/usr/bin/env bash
# Configures and builds the project into BUILD_DIR (default build/).
# MEWLCHIME_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer;
# CI=true turns warnings into errors.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
args=(-DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo})
[ "${CI:-}" = true ] && args+=(-DMEWLCHIME_WERROR=ON)
[ "${MEWLCHIME_SANITIZE:-0}" = 1 ] && args+=(-DMEWLCHIME_SANITIZE=ON -DMEWLCHIME_BENCH=OFF)
cmake -S . -B "$build_dir" "${args[@]}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
