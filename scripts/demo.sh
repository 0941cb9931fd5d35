#!/usr/bin/env bash
# Builds the agent and the frontend alone (no tests) into build-demo/ (or $BROWSEAGENT_DEMO_BUILD), after
# installing the few Debian packages they need, then lists the sites of the demo machine. Arguments go to
# the frontend. scripts/test.sh is the one that installs and builds everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BROWSEAGENT_DEMO_BUILD:-$root/build-demo}
BROWSEAGENT_SETUP=programs "$root/scripts/setup.sh"
# Link-time optimization would compile every library twice over, for a speed no demo listing needs.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBROWSEAGENT_TESTS=OFF -DBROWSEAGENT_LTO=OFF \
  >/dev/null
# The frontend needs the agent, and builds it first.
cmake --build "$build" -j "$(nproc)" --target frontend >&2
exec "$build/frontend/frontend" "$@"
