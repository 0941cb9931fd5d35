#!/usr/bin/env bash
# Cross-compiles the Windows build (BrowseAgent.exe, frontend.exe, the configuration host's COM server
# DLL and the Wine test tools) with mingw-w64, for x86-64 and i686, into windows-x86_64/ and
# windows-i686/ of the POSIX build folder, where its tests under Wine look for them (presets
# "windows-x86_64" and "windows-i686").
# BROWSEAGENT_WINDOWS=0 leaves it out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BROWSEAGENT_BUILD:-$root/build}
if [ "${BROWSEAGENT_WINDOWS:-1}" = 0 ]; then
  echo "build-windows: BROWSEAGENT_WINDOWS=0, no Windows build" >&2
  exit 0
fi
for arch in x86_64 i686; do
  # The i686 preset's sample package carries the x64 agent built just before, from this build folder.
  picker_agent=()
  [ "$arch" = i686 ] && picker_agent=(-DBROWSEAGENT_PICKER_AGENT="$build/windows-x86_64/frontend/BrowseAgent.exe")
  cmake -S "$root" --preset "windows-$arch" -B "$build/windows-$arch" "${picker_agent[@]}" >/dev/null
  cmake --build "$build/windows-$arch" -j "$(nproc)"
done
