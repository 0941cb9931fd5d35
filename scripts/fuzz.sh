#!/usr/bin/env bash
# Fuzzes with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer, built with clang (preset
# "fuzz") into build-fuzz/ (or $BROWSEAGENT_FUZZ_BUILD):
#   scripts/fuzz.sh host [SECONDS]      arbitrary bytes as applicationHost.config, through both runs
#   scripts/fuzz.sh decoder [SECONDS]   arbitrary bytes as the stream a FrontEnd decodes
# SECONDS defaults to 60. The seeds in fuzz/corpus/TARGET are read, never written: what the fuzzer finds
# goes to build-fuzz/corpus/TARGET, and a crashing input to build-fuzz/artifacts/TARGET/. Keep such an
# input as a regression test by copying it to fuzz/regressions/TARGET/ (the test suite replays them).
# Further arguments go to libFuzzer (e.g. -jobs=2, -max_len=100000).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BROWSEAGENT_FUZZ_BUILD:-$root/build-fuzz}

target=${1:-}
case "$target" in
  host | decoder) ;;
  *)
    echo "usage: scripts/fuzz.sh host|decoder [SECONDS] [libFuzzer options...]" >&2
    exit 2
    ;;
esac
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))

BROWSEAGENT_FUZZ=1 "$root/scripts/setup.sh"

cmake -S "$root" --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target "fuzz_$target" -j 2

corpus="$build/corpus/$target"
artifacts="$build/artifacts/$target"
mkdir -p "$corpus" "$artifacts"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
exec "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
  -artifact_prefix="$artifacts/" "$@" "$corpus" "$root/fuzz/corpus/$target"
