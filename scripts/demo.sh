#!/usr/bin/env bash
# Builds the agent and the frontend alone (no tests; preset "demo", which says how it builds them short)
# into build-demo/ (or $BROWSEAGENT_DEMO_BUILD), after
# installing the few Debian packages they need, then lists the sites of the demo machine. Arguments go to
# the frontend. scripts/test.sh is the one that installs and builds everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BROWSEAGENT_DEMO_BUILD:-$root/build-demo}
BROWSEAGENT_SETUP=programs "$root/scripts/setup.sh"
cmake -S "$root" --preset demo -B "$build" >/dev/null
# The frontend needs the agent, and builds it first.
cmake --build "$build" -j "$(nproc)" --target frontend >&2
exec "$build/frontend/frontend" "$@"
