#!/usr/bin/env bash
# Fails, naming each place, when a C++ file of the tree differs from what clang-format makes of it with
# the tree's .clang-format. `clang-format -i FILE` mends one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
BROWSEAGENT_SETUP=format "$root/scripts/setup.sh"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
echo "check-format: every C++ file is formatted" >&2
