#!/usr/bin/env bash
# Builds the agent and the frontend, then lists the sites of the demo machine. Arguments go to the frontend.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BROWSEAGENT_BUILD:-$root/build}
"$root/scripts/build.sh" >&2
exec "$build/frontend/frontend" "$@"
