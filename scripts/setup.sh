#!/usr/bin/env bash
# Installs the Debian packages that building and testing BrowseAgent need; does nothing when they are there.
# Set BROWSEAGENT_WINDOWS=0 to leave out the Windows cross-compilers and Wine.
set -euo pipefail

packages=(cmake g++ make pkg-config libgtest-dev libgmock-dev libpugixml-dev nlohmann-json3-dev libcli11-dev)
packages+=(libbenchmark-dev xmlstarlet)
if [ "${BROWSEAGENT_WINDOWS:-1}" != 0 ]; then
  packages+=(g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}" >&2
if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
  echo "setup: these Debian packages are missing and I cannot install them (needs root and apt-get):" >&2
  echo "  apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
if ! apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2; then
  echo "setup: apt-get could not install: ${missing[*]}" >&2
  exit 1
fi
