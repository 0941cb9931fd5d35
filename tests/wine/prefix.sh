# The Wine prefix that every Wine test shares, sourced by run.sh and msi.sh: where the builds and the
# prefix are, Wine's environment, the place of applicationHost.config in the prefix, the loader, and how
# a test reports a skip or a failure. The environment names the builds (see CMakeLists.txt).
# shellcheck shell=bash disable=SC2034 # the variables are read by the scripts that source this file

# Every Wine process maps the shared user data at one fixed address; with the address space laid out at
# random, a host mapping now and then already lies there, and the process dies before it starts ("failed
# to map the shared user data", about one start in 5,000; Wine 8.0 prints it only with WINEDEBUG on).
# The sourcing script therefore runs again, once, without randomization, which every process it starts
# inherits: the Windows programs, the agents they start and the wineserver.
if [ -r /proc/self/personality ] && (((0x$(cat /proc/self/personality) & 0x0040000) == 0)) &&
    setarch "$(uname -m)" -R true 2>/dev/null; then
    exec setarch "$(uname -m)" -R "$0" "$@"
fi

source_dir=${BROWSEAGENT_SOURCE:?}
work=${BROWSEAGENT_WINE_WORK:?}
declare -A windows_build=([x86_64]=${BROWSEAGENT_WINDOWS_X86_64:?} [i686]=${BROWSEAGENT_WINDOWS_I686:?})

export WINEPREFIX=$work/prefix
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and their installers would ask; no desktop menus either.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Where the kernel runs no 32-bit code, qemu-user runs the 32-bit half of Wine (scripts/setup.sh), and
# by default gives it all 4 GB. qemu 7.2 takes a MAP_FIXED_NOREPLACE request as a mere hint, so Wine's
# start-up reservation of the address space fails piece by piece, some 65,000 mappings, each searched
# for page by page through the whole space: about a minute a process. With the space just above the
# 2 GB that a 32-bit Windows program can use, each search is short: about 5 s. Ignored elsewhere.
export QEMU_RESERVED_VA=0x81000000
# English system messages, and no display: everything here is a console program.
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY

config_path=drive_c/windows/system32/inetsrv/config/applicationHost.config

skip() {
    echo "SKIPPED: $*"
    exit 77
}

fail() {
    echo "FAILED: $*"
    exit 1
}

# Debian's `wine` takes the 32-bit loader once wine32 is installed, and a 64-bit program then starts
# through it; the 64-bit loader starts programs of either kind itself.
wine_loader=/usr/lib/wine/wine64
[ -x "$wine_loader" ] || wine_loader=$(command -v wine64 || command -v wine || echo wine)
