#!/usr/bin/env bash
# Installs the Debian packages that building and testing BrowseAgent need; does nothing when they are there.
# Set BROWSEAGENT_WINDOWS=0 to leave out the Windows cross-compilers and Wine. scripts/fuzz.sh sets
# BROWSEAGENT_FUZZ=1 to add clang and its libFuzzer runtime, which nothing else needs.
set -euo pipefail

packages=(cmake g++ make pkg-config clang-format libgtest-dev libgmock-dev libpugixml-dev nlohmann-json3-dev libcli11-dev)
packages+=(libbenchmark-dev xmlstarlet)
if [ "${BROWSEAGENT_FUZZ:-0}" = 1 ]; then
  packages+=(clang libclang-rt-14-dev)
fi
if [ "${BROWSEAGENT_WINDOWS:-1}" != 0 ]; then
  packages+=(g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64)
  # The IIS picker's sample package: wixl makes it (Debian: wixl), msibuild adds its dialog (msitools);
  # its Wine test shows the dialog on a virtual display and presses its keys.
  packages+=(wixl msitools xvfb xdotool)
  # 32-bit Wine runs the i686 build; Debian has it only where i386 packages are enabled.
  if dpkg --print-foreign-architectures 2>/dev/null | grep -qx i386; then
    packages+=(wine32:i386)
  fi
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
