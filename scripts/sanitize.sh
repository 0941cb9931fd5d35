#!/usr/bin/env bash
# Builds the POSIX build once more with AddressSanitizer (leak checking on) and UndefinedBehaviorSanitizer
# (preset "asan-ubsan") into build-asan/ (or $BROWSEAGENT_ASAN_BUILD) and runs every test under them. Any report fails: the
# first one aborts the process that made it, and every report is also written to a log folder that is
# checked at the end, so a report from an agent process a test started fails the run even when the test
# itself did not look at how the agent ended. Arguments go to ctest (e.g. -R test_sweep).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BROWSEAGENT_ASAN_BUILD:-$root/build-asan}
jobs=$(nproc)
[ "$jobs" -gt 2 ] || jobs=2

"$root/scripts/setup.sh"

cmake -S "$root" --preset asan-ubsan -B "$build" >/dev/null

logs="$build/sanitizer-logs"
rm -rf "$logs"
mkdir -p "$logs"
# The test programs are run at build time to list their tests, so the options hold from here on; the
# agent processes the tests start inherit them.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:log_path=$logs/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:abort_on_error=1:log_path=$logs/ubsan"

cmake --build "$build" -j "$jobs"

status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@" || status=$?

shopt -s nullglob
reports=("$logs"/*)
if [ ${#reports[@]} -gt 0 ]; then
  echo "sanitize: ${#reports[@]} sanitizer report(s):" >&2
  for report in "${reports[@]}"; do
    echo "==== $report" >&2
    cat "$report" >&2
  done
  status=1
fi
[ "$status" -eq 0 ] && echo "sanitize: every test passed with no sanitizer report" >&2
exit "$status"
