#!/usr/bin/env bash
# Times the agent at hosting scale (10,000 and 100,000 sites) side by side with the floor (pugixml and the
# same writes), expat's bare parse and xmlstarlet, and prints the medians, the ratios and the agent's peak
# memory. Not a test: CI neither builds nor runs it. It builds (preset "bench") into build-bench/ (or
# $BROWSEAGENT_BENCH_BUILD); the generated configurations stay in its bench-data/ for the next run.
# Arguments go to bench_hosting:
#   --sizes 10000,100000   --runs 5   --data DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BROWSEAGENT_BENCH_BUILD:-$root/build-bench}
BROWSEAGENT_WINDOWS=${BROWSEAGENT_WINDOWS:-0} "$root/scripts/setup.sh"
cmake -S "$root" --preset bench -B "$build" >/dev/null
cmake --build "$build" --target bench_hosting -j "$(nproc)" >&2
exec "$build/bench/bench_hosting" "$@"
