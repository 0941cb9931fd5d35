#!/usr/bin/env bash
# The IIS picker's sample package under Wine's Windows Installer, on the prefix that `run.sh setup` made
# (the configuration host registered, IIS 10.0 in the registry), driven by ctest (CMakeLists.txt):
#   msi.sh install ARCH INPUT   msiexec /i iis-picker-sample.msi /qn /l*v LOG: the log shows what the
#                               silent installation's ListIisSites left (BROWSEIIS_NAMES exactly the
#                               site names of INPUT, BROWSEIIS_COUNT, BROWSEIIS_ERROR), no copy of the
#                               agent stays in the temporary folder; the product is removed afterwards
#   msi.sh package ARCH INPUT   msi_checks.exe opens the package itself (MsiOpenPackage), runs
#                               ListIisSites and ListIisAppPools (MsiDoAction; twice, as a dialog's Back
#                               and Next would) and reads the temporary ComboBox rows back through a
#                               view: exactly the expected rows and properties, in UTF-8, whatever the
#                               log's code page can show
#   msi.sh dialog ARCH          the full user interface on a virtual display (Xvfb): the dialog shows
#                               the sites that the InstallUISequence's ListIisSites listed, a key
#                               chooses the last, and the installation's server side gets that choice
# INPUT: demo, non-ascii (names in and outside the log's code page), no-iis (no IIS in the registry),
# malformed (an applicationHost.config that is not XML). ARCH: x86_64, or i686 (a 32-bit package whose
# x86 DLL starts the x64 agent; ctest leaves it out, as its custom-action server runs only under qemu
# on the project's machine). Exit code 77 means skipped, with the reason printed.
set -euo pipefail

source "${BROWSEAGENT_SOURCE:?}/tests/wine/prefix.sh"

# Bounds every Windows program, as in run.sh; msiexec with its custom-action server takes seconds.
run_timeout=300
iis_key='HKLM\SOFTWARE\Microsoft\InetStp'

wine_run() {
    timeout -k 10 "$run_timeout" "$wine_loader" "$@"
}

require() {  # require ARCH: the prefix is there for this build, and so is the sample package
    [ -f "$work/unavailable" ] && skip "$(cat "$work/unavailable")"
    [ -f "$work/ready" ] || skip "no Wine prefix: the wine.setup test did not run"
    grep -qx "$1" "$work/ready" || skip "the $1 build does not run under this Wine (see wine.setup)"
    package=${windows_build[$1]}/msi/iis-picker-sample.msi
    [ -f "$package" ] || skip "no sample package at $package: msitools (wixl, msibuild) was not installed for the build"
}

windows_path() {  # the Z: path Wine gives a file of this machine
    printf 'Z:%s' "${1//\//\\}"
}

# ---- inputs ----

demo_names='Default Web Site;Contoso Shop;Intranet (legacy);Static Assets'
non_ascii_names='Café Süd;Ünïcödé €uro;中文 😀'
nothing_listed='no IIS web sites listed: IIS is not installed, its configuration cannot be read, or it has none'

non_ascii_config() {
    cat <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<configuration><system.applicationHost>
<sites>
<site name="Café Süd" id="7"><bindings><binding protocol="https" bindingInformation="*:443:café.example" /></bindings></site>
<site name="Ünïcödé €uro" id="8"><bindings><binding protocol="http" bindingInformation="*:8080:" /></bindings></site>
<site name="中文 😀" id="9" />
</sites>
<applicationPools><add name="Pool €" managedRuntimeVersion="" /></applicationPools>
</system.applicationHost></configuration>
EOF
}

# Puts INPUT's configuration (and registry) in place; `restore` undoes it.
arrange() {
    case $1 in
    demo | no-iis) cp "$source_dir/machines/demo/drive_c/Windows/System32/inetsrv/config/applicationHost.config" \
        "$WINEPREFIX/$config_path" ;;
    non-ascii) non_ascii_config >"$WINEPREFIX/$config_path" ;;
    malformed) printf '<configuration><system.applicationHost><sites><site name="x"' >"$WINEPREFIX/$config_path" ;;
    *) fail "unknown input $1" ;;
    esac
    if [ "$1" = no-iis ]; then
        "$wine_loader" reg delete "$iis_key" /f /reg:64 >/dev/null 2>&1 || fail "cannot remove IIS from the registry"
    fi
}

restore() {
    "$wine_loader" reg import "$source_dir/machines/demo/HKLM.reg" /reg:64 >/dev/null 2>&1 || true
}

# ---- the tests ----

make_scratch() {
    scratch=$(mktemp -d)
    trap 'cleanup_test' EXIT
}

cleanup_test() {
    if [ -n "${installer_pid:-}" ]; then
        kill "$installer_pid" 2>/dev/null || true
        wait "$installer_pid" 2>/dev/null || true
    fi
    if [ -n "${display_pid:-}" ]; then
        kill "$display_pid" 2>/dev/null || true
        wait "$display_pid" 2>/dev/null || true
        unset DISPLAY
        restart_wine
    fi
    if [ -n "${installed:-}" ]; then
        wine_run msiexec /x "$(windows_path "$package")" /qn >/dev/null 2>&1 || echo "note: msiexec /x failed"
    fi
    restore
    rm -rf "$scratch"
}

# The value of a property in the log's closing list of properties (the log is in the ANSI code page,
# 1252 here, and Wine ends its lines with LF alone); nothing for a property that is not set.
logged_property() {
    grep -a "^Property(S): $1 = " "$2" | tail -n 1 | sed "s/^Property(S): $1 = //" | tr -d '\r' || true
}

# What Wine's log shows of UTF-8 text: the code page's own characters, "?" for each UTF-16 unit
# outside it.
in_log_code_page() {
    local text=$1 out="" char converted
    while IFS= read -r -n1 char; do
        [ -z "$char" ] && continue
        if converted=$(printf '%s' "$char" | iconv -f UTF-8 -t CP1252 2>/dev/null); then
            out+=$converted
        elif [ "$(printf '%s' "$char" | wc -c)" = 4 ]; then
            out+='??'
        else
            out+='?'
        fi
    done <<<"$text"
    printf '%s' "$out"
}

expect_logged() {  # expect_logged NAME EXPECTED_UTF8 LOG
    local got expected
    got=$(logged_property "$1" "$3")
    expected=$(in_log_code_page "$2")
    [ "$got" = "$expected" ] || fail "$1 in the log: [$(printf '%s' "$got" | iconv -f CP1252 -t UTF-8)], expected [$2]"
    echo "ok: $1 = $2"
}

install() {
    local arch=$1 input=$2
    require "$arch"
    make_scratch
    arrange "$input"
    local log=$scratch/install.log code=0
    installed=1
    wine_run msiexec /i "$(windows_path "$package")" /qn /l*v "$(windows_path "$log")" || code=$?
    [ "$code" = 0 ] || fail "msiexec /i: exit code $code$([ "$code" = 124 ] && echo ' (hung)')"
    [ -f "$log" ] || fail "msiexec wrote no log"
    grep -aq '^Action ended .*: ListIisSites. Return value 1.' "$log" || fail "ListIisSites did not run, or failed"
    case $input in
    demo | non-ascii)
        local names=$demo_names
        [ "$input" = non-ascii ] && names=$non_ascii_names
        expect_logged BROWSEIIS_NAMES "$names" "$log"
        expect_logged BROWSEIIS_COUNT "$(tr ';' '\n' <<<"$names" | wc -l)" "$log"
        expect_logged BROWSEIIS_ERROR "" "$log"
        expect_logged IISSITE "${names%%;*}" "$log"
        ;;
    no-iis | malformed)
        expect_logged BROWSEIIS_NAMES "" "$log"
        expect_logged BROWSEIIS_COUNT 0 "$log"
        expect_logged BROWSEIIS_ERROR "$nothing_listed" "$log"
        grep -aqF "ListIisSites: $nothing_listed" "$log" || fail "the error is not in the log"
        echo "ok: the error line is in the log"
        ;;
    esac
    local left
    left=$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -name 'BrowseAgent-*' 2>/dev/null | head -n 3)
    [ -z "$left" ] || fail "the agent's temporary copy was left behind: $left"
    echo "ok: no copy of the agent left in the temporary folder"
}

# What msi_checks.exe prints after its actions' results when ACTION ran last, for INPUT.
expected_rows() {
    local action=$1 input=$2
    case $action/$input in
    ListIisSites/demo)
        printf '%s\n' 'BROWSEIIS_COUNT=4' "BROWSEIIS_NAMES=$demo_names" 'BROWSEIIS_ERROR=' \
            'IISSITE=Default Web Site' \
            $'ComboBox=Default Web Site\tDefault Web Site (id 1, http *:80:)' \
            $'ComboBox=Contoso Shop\tContoso Shop (id 2, http *:80:shop.contoso.com)' \
            $'ComboBox=Intranet (legacy)\tIntranet (legacy) (id 3, http *:8080:intranet.contoso.local)' \
            $'ComboBox=Static Assets\tStatic Assets (id 4, http *:80:static.contoso.com)'
        ;;
    ListIisSites/non-ascii)
        printf '%s\n' 'BROWSEIIS_COUNT=3' "BROWSEIIS_NAMES=$non_ascii_names" 'BROWSEIIS_ERROR=' \
            'IISSITE=Café Süd' \
            $'ComboBox=Café Süd\tCafé Süd (id 7, https *:443:café.example)' \
            $'ComboBox=Ünïcödé €uro\tÜnïcödé €uro (id 8, http *:8080:)' \
            $'ComboBox=中文 😀\t中文 😀 (id 9)'
        ;;
    ListIisAppPools/non-ascii)
        printf '%s\n' 'BROWSEIIS_COUNT=1' 'BROWSEIIS_NAMES=Pool €' 'BROWSEIIS_ERROR=' \
            'IISAPPPOOL=Pool €' $'ComboBox=Pool €\tPool € (no managed code, Integrated, Started)'
        ;;
    ListIisSites/no-iis | ListIisSites/malformed)
        printf '%s\n' 'BROWSEIIS_COUNT=0' 'BROWSEIIS_NAMES=' "BROWSEIIS_ERROR=$nothing_listed" 'IISSITE='
        ;;
    esac
}

# msi_checks.exe PACKAGE [NAME=VALUE | ACTION]... against expected_rows of the last action.
check_package() {
    local arch=$1 input=$2 code=0 argument action=''
    shift 2
    : >"$scratch/expected"
    for argument in "$@"; do
        [[ $argument == *=* ]] && continue
        action=$argument
        echo "$action=0" >>"$scratch/expected"
    done
    expected_rows "$action" "$input" >>"$scratch/expected"
    wine_run "${windows_build[$arch]}/msi/msi_checks.exe" "$(windows_path "$package")" "$@" \
        >"$scratch/got" 2>"$scratch/err" || code=$?
    if [ "$code" != 0 ] || ! cmp -s "$scratch/expected" "$scratch/got"; then
        echo "msi_checks.exe $*: exit code $code $(head -c 300 "$scratch/err")"
        diff -u "$scratch/expected" "$scratch/got" | sed 's/^/  /' || true
        fail "$input: the package holds other rows or properties than expected (-)"
    fi
    echo "ok: $*: $(grep -c '^ComboBox=' "$scratch/got") ComboBox rows, as expected"
}

package() {
    local arch=$1 input=$2
    require "$arch"
    make_scratch
    arrange "$input"
    check_package "$arch" "$input" ListIisSites
    case $input in
    # A second run in the same session replaces the rows of the first.
    non-ascii) check_package "$arch" "$input" ListIisSites ListIisAppPools ListIisAppPools ;;
    # The agent from a folder instead of the package: the x64 build's, beside its frontend.
    demo) check_package "$arch" "$input" "BROWSEAGENT_PATH=$(windows_path "${windows_build[x86_64]}/frontend")" \
        ListIisSites ListIisSites ;;
    esac
}

# Wine's desktop process takes the display of the program that starts it, and stays: the dialog test
# starts Wine afresh on its display, and afresh without one when it is done, kept running as setup left it.
restart_wine() {
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    [ -n "${DISPLAY:-}" ] || wineserver -p60 </dev/null >/dev/null 2>&1 || true
}

# A virtual display of its own; DISPLAY names it.
start_display() {
    local number
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
    display_pid=$!
    for _ in $(seq 100); do
        number=$(cat "$scratch/display" 2>/dev/null || true)
        [ -n "$number" ] && break
        sleep 0.1
    done
    [ -n "$number" ] || fail "Xvfb did not start: $(head -c 300 "$scratch/xvfb.log")"
    export DISPLAY=:$number
}

dialog() {
    local arch=$1 code=0
    require "$arch"
    command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
        skip "no Xvfb or xdotool (Debian: xvfb, xdotool; scripts/setup.sh installs them)"
    make_scratch
    arrange demo
    start_display
    restart_wine
    local log=$scratch/install.log
    installed=1
    wine_run msiexec /i "$(windows_path "$package")" /l*v "$(windows_path "$log")" &
    installer_pid=$!
    local window
    window=$(timeout 120 xdotool search --sync --name '^BrowseAgent IIS Picker Sample$' | head -n 1) ||
        fail "no dialog within 120 s: $(tail -n 5 "$log" 2>/dev/null | tr '\n' ' ')"
    # No window manager: keys go to the window under the pointer, and there to the combo box, which has
    # the focus. End chooses the last site (a key the loaded machine repeats chooses it all the same);
    # Alt+I is the Install button.
    xdotool mousemove --window "$window" 30 30
    sleep 1
    xdotool key End
    sleep 1
    xdotool key alt+i
    wait "$installer_pid" || code=$?
    installer_pid=
    [ "$code" = 0 ] || fail "msiexec /i with its dialog: exit code $code"
    [ "$(grep -ac '^ListIisSites: 4 for IISSITE: ' "$log")" = 2 ] ||
        fail "ListIisSites did not list the sites in both sequences"
    echo "ok: ListIisSites listed the sites in the InstallUISequence and in the InstallExecuteSequence"
    local chosen
    chosen=$(logged_property IISSITE "$log")
    [ "$chosen" = 'Static Assets' ] || fail "the server side got IISSITE [$chosen], expected [Static Assets]"
    echo "ok: the dialog showed the sites, and the choice Static Assets reached the server side"
}

command=${1:-}
shift || true
case $command in
install | package | dialog) "$command" "$@" ;;
*)
    sed -n '2,/^set -/p' "$0" | sed '$d'
    exit 2
    ;;
esac
