#!/usr/bin/env bash
# Builds everything (the Windows build too, whose tests run under Wine) and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BROWSEAGENT_BUILD:-$root/build}
"$root/scripts/build.sh"
"$root/scripts/build-windows.sh"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
