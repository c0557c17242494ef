#!/usr/bin/env bash
# Configures and builds the project into BUILD_DIR (default build/).
# MEWLCHIME_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer;
# CI=true turns warnings into errors.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
if [ "${MEWLCHIME_SANITIZE:-0}" = 1 ]; then
  # Sanitized builds skip the optimiser: they exist to run the tests, and compile three
  # times faster that way.
  args=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g1" -DMEWLCHIME_SANITIZE=ON -DMEWLCHIME_BENCH=OFF)
else
  args=(-DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo})
fi
[ "${CI:-}" = true ] && args+=(-DMEWLCHIME_WERROR=ON)
cmake -S . -B "$build_dir" "${args[@]}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
