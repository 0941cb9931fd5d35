#!/usr/bin/env bash
# Builds and makes the packages, into packages/ of the build folder: BrowseAgent-VERSION-linux-ARCH.tar.gz
# of the POSIX build and BrowseAgent-VERSION-windows-ARCH.zip of each Windows build (none with
# BROWSEAGENT_WINDOWS=0), which also holds the IIS picker in picker/ and docs/real-server-check.md. Each
# package is checked for the files it must hold, and its list is printed.
# The Windows programs, the picker's DLL and its sample package are signed with the builder's certificate
# and their signatures verified (scripts/sign.sh says which environment variables name it); without one
# they are left unsigned, and scripts/sign.sh says so in one line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BROWSEAGENT_BUILD:-$root/build}
packages=$build/packages
"$root/scripts/build.sh" >&2
"$root/scripts/build-windows.sh" >&2

folders=("$build")
windows_arches=()
[ "${BROWSEAGENT_WINDOWS:-1}" = 0 ] || windows_arches=(x86_64 i686)
for arch in "${windows_arches[@]}"; do folders+=("$build/windows-$arch"); done

# check PACKAGE FILE...: PACKAGE holds each FILE under its top folder.
check() {
  local package=$1 top file listing
  shift
  top=$(basename "$package")
  top=${top%.tar.gz}
  top=${top%.zip}
  [ -f "$package" ] || {
    echo "package: no $package" >&2
    return 1
  }
  listing=$(cmake -E tar tf "$package")
  for file in "$@"; do
    grep -qx "$top/$file" <<<"$listing" || {
      echo "package: $package has no $file" >&2
      return 1
    }
  done
  echo "$package:"
  sed 's/^/  /' <<<"$listing"
}

# sign_windows_build FOLDER: its agents signed, then the lister built again around them (it carries them)
# and signed with the frontend and the picker's DLL, then the sample package built again around the signed
# files and signed in turn. The i686 build's lister and sample carry the x86-64 agent, signed before them,
# since the x86-64 build comes first.
sign_windows_build() {
  local folder=$1 files
  mapfile -t files < <(find "$folder/frontend" -maxdepth 2 -type f -name 'BrowseAgent.exe')
  "$root/scripts/sign.sh" "${files[@]}"
  cmake --build "$folder" --target BrowseIisLister >&2
  mapfile -t files < <(find "$folder/frontend" -maxdepth 1 -type f \( -name BrowseIisLister.exe -o -name frontend.exe \)
    find "$folder/msi" -maxdepth 1 -type f -name 'BrowseIisPicker.dll')
  "$root/scripts/sign.sh" "${files[@]}"
  [ -f "$folder/msi/iis-picker-sample.msi" ] || return 0
  cmake --build "$folder" --target iis_picker_sample >&2
  "$root/scripts/sign.sh" "$folder/msi/iis-picker-sample.msi"
}
if [ -n "${BROWSEAGENT_SIGN_PKCS12:-}${BROWSEAGENT_SIGN_CERT:-}" ]; then
  for arch in "${windows_arches[@]}"; do sign_windows_build "$build/windows-$arch"; done
elif [ ${#windows_arches[@]} != 0 ]; then
  "$root/scripts/sign.sh" # says, once, that nothing is signed
fi

for folder in "${folders[@]}"; do
  (cd "$folder" && cpack -B "$packages" >&2)
done
rm -rf "$packages/_CPack_Packages"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
check "$packages/BrowseAgent-$version-linux-$(uname -m).tar.gz" bin/BrowseAgent bin/frontend \
  share/browseagent/machines/demo/HKLM.reg \
  share/browseagent/machines/demo/drive_c/Windows/System32/inetsrv/config/applicationHost.config \
  share/doc/BrowseAgent/README.md share/doc/BrowseAgent/LICENSE share/doc/BrowseAgent/docs/stream-format.md \
  share/doc/BrowseAgent/third-party/nlohmann-json3-dev.txt share/doc/BrowseAgent/third-party/libcli11-dev.txt
# The IIS picker for installer authors: the DLL of the zip's architecture, the authoring to include, and
# the sample package where msitools built it.
picker=(picker/BrowseIisPicker.dll picker/BrowseIisLister.exe picker/BrowseIisPicker.wxi picker/BrowseIisPickerTables.wxi picker/ComboBox.idt
  picker/ListBox.idt picker/iis-picker-sample.wxs)
command -v wixl >/dev/null && command -v msibuild >/dev/null && picker+=(picker/iis-picker-sample.msi)
for arch in "${windows_arches[@]}"; do
  # The i686 zip carries the x64 agent, which its frontend.exe and picker start on 64-bit Windows.
  native=()
  [ "$arch" = i686 ] && native=(x64/BrowseAgent.exe)
  check "$packages/BrowseAgent-$version-windows-$arch.zip" BrowseAgent.exe frontend.exe README.md LICENSE \
    docs/stream-format.md docs/msi-picker.md docs/real-server-check.md third-party/nlohmann-json3-dev.txt third-party/libcli11-dev.txt \
    third-party/mingw-w64-common.txt "${native[@]}" "${picker[@]}"
done
