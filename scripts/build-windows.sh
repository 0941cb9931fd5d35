#!/usr/bin/env bash
# Cross-compiles the Windows build (BrowseAgent.exe, frontend.exe, the configuration host's COM server
# DLL and the Wine test tools) with mingw-w64, for x86-64 and i686, into windows-x86_64/ and
# windows-i686/ of the POSIX build folder, where its tests under Wine look for them.
# BROWSEAGENT_WINDOWS=0 leaves it out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BROWSEAGENT_BUILD:-$root/build}
if [ "${BROWSEAGENT_WINDOWS:-1}" = 0 ]; then
  echo "build-windows: BROWSEAGENT_WINDOWS=0, no Windows build" >&2
  exit 0
fi
for arch in x86_64 i686; do
  # The 32-bit sample package of the IIS picker carries the x64 agent, built just before: on 64-bit
  # Windows a 32-bit package starts the native agent.
  picker_agent=()
  [ "$arch" = i686 ] && picker_agent=(-DBROWSEAGENT_PICKER_AGENT="$build/windows-x86_64/frontend/BrowseAgent.exe")
  cmake -S "$root" -B "$build/windows-$arch" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=Release "${picker_agent[@]}" >/dev/null
  cmake --build "$build/windows-$arch" -j "$(nproc)"
done
