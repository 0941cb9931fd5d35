#!/usr/bin/env bash
# Configures and builds the POSIX build into build/ (or $BROWSEAGENT_BUILD).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BROWSEAGENT_BUILD:-$root/build}
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
