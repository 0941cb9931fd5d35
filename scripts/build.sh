#!/usr/bin/env bash
# Configures and builds the POSIX build (preset "test") into build/ (or $BROWSEAGENT_BUILD).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BROWSEAGENT_BUILD:-$root/build}
"$root/scripts/setup.sh"
cmake -S "$root" --preset test -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)"
