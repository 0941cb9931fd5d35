#!/usr/bin/env bash
# Builds the agent and the frontend alone (no tests) into build-demo/ (or $BROWSEAGENT_DEMO_BUILD), after
# installing the few Debian packages they need, then lists the sites of the demo machine. Arguments go to
# the frontend. scripts/test.sh is the one that installs and builds everything.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BROWSEAGENT_DEMO_BUILD:-$root/build-demo}
BROWSEAGENT_SETUP=programs "$root/scripts/setup.sh"
# Built for a short build rather than for speed, which a listing of the demo machine does not need: light
# optimization, no debug information, no link-time optimization (which compiles every library twice), the
# common standard headers precompiled, and ninja, which spends less than make around the compiler. That
# takes the build from some three minutes of processor time to one and a half.
cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" \
  -DBROWSEAGENT_TESTS=OFF -DBROWSEAGENT_LTO=OFF -DBROWSEAGENT_PRECOMPILED_HEADERS=ON >/dev/null
# The frontend needs the agent, and builds it first.
cmake --build "$build" -j "$(nproc)" --target frontend >&2
exec "$build/frontend/frontend" "$@"
