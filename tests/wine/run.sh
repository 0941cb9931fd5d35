#!/usr/bin/env bash
# The Windows build under Wine, driven by ctest (tests/wine/CMakeLists.txt):
#   run.sh setup                 make the Wine prefix all the other tests share: IIS 10.0 in the registry,
#                                the configuration host registered under the admin manager's class id
#   run.sh same ARCH INPUT       the Windows frontend.exe --format raw writes exactly the bytes of the
#                                POSIX frontend and exits with the same code, for the sites and the pools
#   run.sh clean ARCH INPUT      the Windows build lists INPUT without crashing or hanging (exit code 0)
#   run.sh messages ARCH         FormatMessageW under Wine gives every text of the POSIX message table
#   run.sh check ARCH NAME       wine_checks.exe NAME (the agent's exit codes without a pipe, or with
#                                another agent running; the host's COM server)
#   run.sh machine-options ARCH  frontend.exe refuses --machine and --config with exit code 2
#   run.sh resources ARCH        BrowseAgent.exe and frontend.exe carry the project's version and the
#                                application manifest; frontend.exe --version prints that version
#   run.sh busy-pipe ARCH        frontend.exe finds the pipe's first instance taken by another
#                                frontend.exe, waits as long as it is told, then says the machine is
#                                busy (exit code 2, one line)
#   run.sh busy-agent ARCH       frontend.exe finds the agent's instance event held (an agent that outlived
#                                its FrontEnd): it says the machine is busy once its --wait is over, and
#                                its agent runs once the event goes within it
#   run.sh intruder ARCH         a client that connects to the pipe before the agent is disconnected, and
#                                frontend.exe shows only what the agent wrote
#   run.sh diagnosis ARCH        frontend.exe says in one line why a listing is empty, from the
#                                configuration host's error information: no IIS in the registry, a file
#                                missing, not well-formed, not XML at all or of a version XML 1.0
#                                refuses, a root element other than <configuration>, and a
#                                configuration without sites
#   run.sh output ARCH           frontend.exe --output FILE writes each format to FILE with no shell
#                                between: raw as the POSIX frontend writes it, text as frontend.exe
#                                writes it to a redirected standard output; a failed run leaves an earlier
#                                file as it was, and a file that cannot be written is named
#   run.sh ctrl ARCH             Ctrl+C ends a running frontend.exe with its one line and exit code,
#                                and its agent with it
#   run.sh console ARCH          frontend.exe shows non-ASCII names on a console (a terminal that Wine
#                                takes for one) as they are, and refuses raw there
#   run.sh pipe-security ARCH    a server that squats the pipe gets no more than identification of the
#                                agent, and frontend.exe's pipe is open to the user, SYSTEM and the
#                                Administrators only
#   run.sh silent-agent ARCH     frontend.exe gives up on an agent that neither connects nor exits, with
#                                one line, after its connection wait
#   run.sh native-agent          with the configuration host and IIS registered for 64-bit programs only,
#                                as on Windows, the i686 frontend.exe lists through the x64 agent beside
#                                it, its diagnosis looks in the 64-bit registry view, and without the x64
#                                agent it says in one line why it cannot list
#   run.sh unicode-paths ARCH    the programs in a folder the ANSI code page cannot spell find each other,
#                                list, write --output there and name such files as they are
#   run.sh picker-lister ARCH    the picker's lister, started through the shell's "runas", lists what the
#                                agent lists and leaves nothing behind
#   run.sh elevated-start ARCH   an agent started through the shell's "runas" verb is the one the pipe
#                                accepts
#   run.sh cleanup               end Wine and remove the prefix
# ARCH is x86_64 or i686; INPUT is "demo", a configuration under tests/data (realworld/FILE, ...), or a
# name from inputs.sh. The environment names the builds (see CMakeLists.txt). Exit code 77 means skipped: Wine
# cannot start here, or the Windows build is missing; the reason is printed.
set -euo pipefail

source "${BROWSEAGENT_SOURCE:?}/tests/wine/prefix.sh"
posix_frontend=${BROWSEAGENT_POSIX_FRONTEND:?}

admin_manager='{228FB8F7-FB53-4FD5-8C7B-FF59DE606C5B}'

# ---- setup and cleanup ----

unavailable() {
    echo "$*" >"$work/unavailable"
    skip "$*"
}

install_host() {  # install_host ARCH SYSTEM_FOLDER REGISTRY_VIEW
    local dll=${windows_build[$1]}/BrowseConfigHost.dll
    mkdir -p "$WINEPREFIX/drive_c/windows/$2/inetsrv"
    cp "$dll" "$WINEPREFIX/drive_c/windows/$2/inetsrv/BrowseConfigHost.dll"
    local key="HKCR\\CLSID\\$admin_manager\\InprocServer32"
    # A 32-bit process finds C:\windows\system32 redirected to syswow64, where its DLL is.
    "$wine_loader" reg add "$key" /ve /d 'C:\windows\system32\inetsrv\BrowseConfigHost.dll' /f "/reg:$3" >/dev/null
    "$wine_loader" reg add "$key" /v ThreadingModel /d Apartment /f "/reg:$3" >/dev/null
    "$wine_loader" reg import "$source_dir/machines/demo/HKLM.reg" "/reg:$3" >/dev/null 2>&1
}

# Whether the 32-bit half of Wine (wine32) runs here: the i686 build is run only then.
runs_32_bit() {
    [ -f "${windows_build[i686]}/print_system_messages.exe" ] || return 1
    [ -d "$WINEPREFIX/drive_c/windows/syswow64" ] || return 1
    wine_run "${windows_build[i686]}/print_system_messages.exe" >/dev/null 2>&1
}

# Ends the Wine of an earlier run, if one is left, and removes its prefix.
remove_prefix() {
    if [ -d "$WINEPREFIX" ] && command -v wineserver >/dev/null; then
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
    fi
    rm -rf "$work"
}

setup() {
    remove_prefix
    mkdir -p "$work"
    command -v wine >/dev/null || unavailable "Wine is not installed (Debian: wine wine64; scripts/setup.sh installs them)"
    [ -f "${windows_build[x86_64]}/frontend/frontend.exe" ] ||
        unavailable "no x86-64 Windows build at ${windows_build[x86_64]} (scripts/test.sh makes it; BROWSEAGENT_WINDOWS=0 leaves it out)"
    # Keeps Wine running between the tests (each test starts in a fraction of a second then), and
    # ends it a minute after the last one even when the cleanup never comes.
    mkdir -p "$WINEPREFIX"
    # It must not hold the test's output open, or ctest would wait for it to go.
    wineserver -p60 </dev/null >/dev/null 2>&1 || unavailable "Wine cannot start: wineserver failed"
    if ! timeout 600 "$wine_loader" wineboot -i >"$work/wineboot.log" 2>&1; then
        unavailable "Wine cannot start: wineboot -i failed ($(tail -n 3 "$work/wineboot.log" | tr '\n' ' '))"
    fi
    mkdir -p "$(dirname "$WINEPREFIX/$config_path")"
    install_host x86_64 system32 64
    echo x86_64 >"$work/ready"
    if runs_32_bit; then
        install_host i686 syswow64 32
        echo i686 >>"$work/ready"
    else
        echo "the i686 build is not run: it is missing, or this Wine has no 32-bit half (Debian: wine32:i386)"
    fi
    echo "Wine prefix ready at $WINEPREFIX for: $(tr '\n' ' ' <"$work/ready")"
}

cleanup() {
    remove_prefix
}

# ---- inputs ----

source "$source_dir/tests/wine/inputs.sh"

input_file() {  # input_file INPUT SCRATCH: the path of the configuration INPUT names
    case $1 in
    demo) echo "$source_dir/machines/demo/drive_c/Windows/System32/inetsrv/config/applicationHost.config" ;;
    */*) echo "$source_dir/tests/data/$1" ;;
    *)
        make_input "$1" "$2/input.config"
        echo "$2/input.config"
        ;;
    esac
}

posix_listing() {  # posix_listing INPUT FILE [--apppools]: the POSIX frontend's raw bytes on stdout
    if [ "$1" = demo ]; then
        # On a copy, as the other tests do, so that no two runs ever share a machine.
        if [ ! -d "$scratch/demo" ]; then
            mkdir "$scratch/demo"
            cp -R "$source_dir/machines/demo/HKLM.reg" "$source_dir/machines/demo/drive_c" "$scratch/demo/"
        fi
        "$posix_frontend" --machine "$scratch/demo" --format raw "${@:3}"
    else
        "$posix_frontend" --config "$2" --format raw "${@:3}"
    fi
}

# ---- the tests ----

# The bytes of a listing as text, so that a difference can be read.
show_stream() {
    od -An -c -w32 "$1" | head -n 12
}

# The Windows frontend that lists INPUT for ARCH, as a command line, one word a line. A 32-bit process
# that qemu runs takes about 5 s to start (above), so the i686 agent is started by the x86-64 frontend,
# one such process a listing; the demo machine is listed by the i686 frontend itself.
lister() {  # lister ARCH INPUT
    if [ "$1" = i686 ] && [ "$2" != demo ]; then
        echo "${windows_build[x86_64]}/frontend/frontend.exe"
        echo --agent
        windows_path "${windows_build[i686]}/frontend/BrowseAgent.exe"
        echo
        return
    fi
    echo "${windows_build[$1]}/frontend/frontend.exe"
}

same() {
    local arch=$1 input=$2
    require_prefix "$arch"
    make_scratch
    local file
    file=$(input_file "$input" "$scratch")
    cp "$file" "$WINEPREFIX/$config_path"
    local frontend
    mapfile -t frontend < <(lister "$arch" "$input")
    local mode failed=0
    for mode in "" --apppools; do
        local posix_code=0 windows_code=0
        posix_listing "$input" "$file" $mode >"$scratch/posix" 2>"$scratch/posix.err" || posix_code=$?
        wine_run "${frontend[@]}" --format raw $mode >"$scratch/windows" 2>"$scratch/windows.err" ||
            windows_code=$?
        local what="$input ${mode:-(sites)}"
        if [ "$posix_code" = "$windows_code" ] && cmp -s "$scratch/posix" "$scratch/windows"; then
            echo "same: $what: exit code $posix_code, $(stat -c %s "$scratch/posix") bytes"
            continue
        fi
        failed=1
        echo "DIFFERENT: $what"
        echo "  POSIX:   exit code $posix_code, $(stat -c %s "$scratch/posix") bytes $(head -c 300 "$scratch/posix.err")"
        echo "  Windows: $(describe_code "$windows_code"), $(stat -c %s "$scratch/windows") bytes $(head -c 300 "$scratch/windows.err")"
        cmp "$scratch/posix" "$scratch/windows" 2>&1 | sed 's/^/  /' || true
        echo "  POSIX bytes:"
        show_stream "$scratch/posix"
        echo "  Windows bytes:"
        show_stream "$scratch/windows"
    done
    [ $failed = 0 ] || fail "the Windows build of $arch lists $input differently"
}

clean() {
    local arch=$1 input=$2
    require_prefix "$arch"
    make_scratch
    cp "$(input_file "$input" "$scratch")" "$WINEPREFIX/$config_path"
    local frontend
    mapfile -t frontend < <(lister "$arch" "$input")
    local mode
    for mode in "" --apppools; do
        local code=0
        wine_run "${frontend[@]}" --format json $mode >"$scratch/out" 2>"$scratch/err" || code=$?
        [ "$code" = 0 ] || fail "$input ${mode:-(sites)}: $(describe_code "$code") ($(head -c 300 "$scratch/err"))"
        echo "clean: $input ${mode:-(sites)}: exit code 0, $(grep -c '"kind"' "$scratch/out") records"
    done
}

# Every row of the POSIX table against what FormatMessageW prints for the same codes, both as
# tests/wine/windows/PrintSystemMessages.cpp writes them, by code: the table holds Windows' own texts,
# which Wine words otherwise ("File not found." for "The system cannot find the file specified."), so
# the two must have a text for the same codes; where the texts differ, both are shown.
messages() {
    local arch=$1
    require_prefix "$arch"
    make_scratch
    local rows='^ *\{0x[0-9A-F]{8}u, u".*"\},$'
    sed -E 's/^ +/    /; s/ +$//' "$source_dir/src/platform/posix/SystemMessageTable.cpp" | grep -E "$rows" |
        sort >"$scratch/table" || true
    wine_run "${windows_build[$arch]}/print_system_messages.exe" | tr -d '\r' | grep -E "$rows" | sort \
        >"$scratch/wine" || true
    [ -s "$scratch/table" ] || fail "no rows found in SystemMessageTable.cpp"
    [ -s "$scratch/wine" ] || fail "print_system_messages.exe printed no rows"
    local codes='s/^ *\{(0x[0-9A-F]{8})u, .*/\1/'
    if ! diff -u <(sed -E "$codes" "$scratch/table") <(sed -E "$codes" "$scratch/wine") >"$scratch/diff"; then
        sed 's/^/  /' "$scratch/diff"
        fail "the POSIX message table (-) and FormatMessageW under Wine (+) have texts for different codes"
    fi
    diff "$scratch/table" "$scratch/wine" | sed -n 's/^< */  Windows: /p; s/^> */  Wine:    /p' || true
    echo "same codes: $(wc -l <"$scratch/table") system message texts ($(comm -12 "$scratch/table" "$scratch/wine" | wc -l) worded alike by Wine)"
}

check() {
    require_prefix "$1"
    wine_run "${windows_build[$1]}/frontend/wine_checks.exe" "$2"
}

# The version resource and the manifest of both programs of ARCH, read back as the system reads them
# (by the x86-64 read_resources.exe, which reads 32-bit programs as well).
resources() {
    local arch=$1 version=${BROWSEAGENT_VERSION:?} program
    require_prefix "$arch"
    make_scratch
    for program in BrowseAgent frontend; do
        local out=$scratch/$program
        wine_run "${windows_build[x86_64]}/read_resources.exe" \
            "$(windows_path "${windows_build[$arch]}/frontend/$program.exe")" | tr -d '\r' >"$out" ||
            fail "read_resources.exe $program.exe: $(tail -n 1 "$out")"
        local expected
        for expected in "fixed FileVersion $version.0" "fixed ProductVersion $version.0" "string FileVersion=$version" \
            "string ProductVersion=$version" "string ProductName=BrowseAgent" "string OriginalFilename=$program.exe" \
            'string FileDescription=..*' 'string LegalCopyright=Copyright ..*' \
            ' *<requestedExecutionLevel level="asInvoker" uiAccess="false" />' \
            ' *<supportedOS Id="{35138b9a-5d96-4fbd-8e2d-a2440225f93a}" />' \
            ' *<supportedOS Id="{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}" />' \
            ' *<supportedOS Id="{1f676c76-80e1-4239-95bb-83d0f6d0da78}" />' \
            ' *<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" />'; do
            grep -qx -- "$expected" "$out" || fail "$program.exe of $arch has no line $expected; it has: $(cat "$out")"
        done
        echo "ok: $program.exe: version $version, $(grep -m1 '^string FileDescription=' "$out"), manifest asInvoker for Windows 7 to 11"
    done
    # The frontend says the same version that it carries.
    local said
    said=$(wine_run "${windows_build[$arch]}/frontend/frontend.exe" --version | tr -d '\r') ||
        fail "frontend.exe --version of $arch failed: $said"
    [ "$said" = "frontend (BrowseAgent) $version" ] || fail "frontend.exe --version of $arch says: $said"
    echo "ok: frontend.exe --version: $said"
}

# On Windows there are no simulated machines to choose: the frontend says so and exits with 2.
machine_options() {
    local arch=$1 option
    require_prefix "$arch"
    make_scratch
    for option in --machine --config; do
        local code=0
        wine_run "${windows_build[$arch]}/frontend/frontend.exe" "$option" "$source_dir" >"$scratch/out" \
            2>"$scratch/err" || code=$?
        [ "$code" = 2 ] || fail "frontend.exe $option: exit code $code, expected 2"
        grep -q '^frontend: .*only the Linux build' "$scratch/err" || fail "frontend.exe $option said: $(cat "$scratch/err")"
        if [ "$(wc -l <"$scratch/err")" != 1 ] || [ -s "$scratch/out" ]; then
            fail "frontend.exe $option wrote more than one line"
        fi
        echo "ok: frontend.exe $option: exit code 2, $(cat "$scratch/err")"
    done
}

# busy_while_held READY WHO PATTERN COMMAND...: while COMMAND, started in the background, keeps the machine
# busy (from creating READY, a file of the prefix's drive C:, until READY.release appears), a frontend.exe
# with --wait 0.5 exits with 2 and writes one line, matching PATTERN, on stderr and nothing on stdout.
busy_while_held() {
    local ready_unix=$WINEPREFIX/drive_c/$1 who=$2 pattern=$3
    shift 3
    rm -f "$ready_unix" "$ready_unix.release"
    "$@" >"$scratch/holder" 2>&1 &
    local holder=$!
    wait_for_file "$ready_unix" || fail "nothing kept the machine busy for $who ($(head -c 300 "$scratch/holder"))"
    local code=0
    wine_run "$programs/frontend.exe" --wait 0.5 >"$scratch/out" 2>"$scratch/err" || code=$?
    touch "$ready_unix.release"
    wait "$holder" || true
    rm -f "$ready_unix" "$ready_unix.release"
    [ "$code" = 2 ] || fail "$who: $(describe_code "$code"), expected 2 ($(head -c 300 "$scratch/err"))"
    grep -q "$pattern" "$scratch/err" || fail "$who said: $(cat "$scratch/err")"
    if [ "$(wc -l <"$scratch/err")" != 1 ] || [ -s "$scratch/out" ]; then
        fail "$who wrote more than one line"
    fi
    echo "ok: $(cat "$scratch/err")"
}

# The first frontend holds the pipe while its agent (wine_checks.exe, in the agent's place) stays.
busy_pipe() {
    local arch=$1
    require_prefix "$arch"
    make_scratch
    local programs=${windows_build[$arch]}/frontend
    BROWSEAGENT_CHECK_HOLD='C:\busy-pipe-ready' busy_while_held busy-pipe-ready "the second frontend.exe" \
        '^frontend: machine busy' \
        wine_run "$programs/frontend.exe" --agent "$(windows_path "$programs/wine_checks.exe")" --format raw
}

# wine_checks.exe holds the instance event as an agent that outlived its FrontEnd.
busy_agent() {
    local arch=$1
    require_prefix "$arch"
    make_scratch
    local programs=${windows_build[$arch]}/frontend
    local ready_unix=$WINEPREFIX/drive_c/busy-agent-ready
    busy_while_held busy-agent-ready "frontend.exe beside a held event" \
        '^frontend: machine busy: an agent started earlier still runs' \
        wine_run "$programs/wine_checks.exe" hold-event 'C:\busy-agent-ready'
    # The event goes while the frontend waits: its agent runs.
    wine_run "$programs/wine_checks.exe" hold-event 'C:\busy-agent-ready' >"$scratch/holder" 2>&1 &
    local holder=$!
    wait_for_file "$ready_unix" || fail "wine_checks.exe never held the event"
    wine_run "$programs/frontend.exe" --wait 100 --format raw >"$scratch/out" 2>"$scratch/err" &
    local frontend=$!
    sleep 3
    touch "$ready_unix.release"
    wait "$holder" || true
    local code=0
    wait "$frontend" || code=$?
    rm -f "$ready_unix" "$ready_unix.release"
    [ "$code" = 0 ] || fail "frontend.exe once the event had gone: $(describe_code "$code") ($(head -c 300 "$scratch/err"))"
    # Exit code 0 is an agent that connected: one that found the event would have exited without it (2).
    echo "ok: frontend.exe waited for the event to go, then its agent ran (exit code 0)"
}

# wine_checks.exe stands in for the agent and connects only once the intruder has been and gone.
intruder() {
    local arch=$1
    require_prefix "$arch"
    make_scratch
    local programs=${windows_build[$arch]}/frontend
    local gate='C:\intruder-gate'
    rm -f "$WINEPREFIX/drive_c/intruder-gate"
    BROWSEAGENT_CHECK_GATE=$gate wine_run "$programs/frontend.exe" \
        --agent "$(windows_path "$programs/wine_checks.exe")" --format raw >"$scratch/out" 2>"$scratch/err" &
    local frontend=$!
    local code=0
    wine_run "$programs/wine_checks.exe" intrude "$gate" || code=$?
    [ "$code" = 0 ] || { kill "$frontend" 2>/dev/null; fail "the intruder: $(describe_code "$code")"; }
    wait "$frontend" || code=$?
    rm -f "$WINEPREFIX/drive_c/intruder-gate"
    [ "$code" = 0 ] || fail "frontend.exe: $(describe_code "$code") ($(head -c 300 "$scratch/err"))"
    [ "$(cat "$scratch/out")" = "agent bytes" ] || fail "frontend.exe showed: $(head -c 300 "$scratch/out")"
    echo "ok: frontend.exe showed the agent's bytes alone"
}

# Each cause, and the line frontend.exe must write on stderr for it (a pattern of grep -Ex), with
# "No web sites." and exit code 0: IIS taken out of the registry view of ARCH's programs, then, with IIS
# in place, configurations. The registry and the demo configuration are put back at the end.
diagnosis() {
    local arch=$1
    require_prefix "$arch"
    make_scratch
    # The agent that lists is the x64 one for both builds (the i686 frontend.exe starts the x64 agent in
    # x64\ beside it), and the diagnosis looks where it looks: the 64-bit view.
    local config=$WINEPREFIX/$config_path view=64
    local file='.*[/\\]applicationHost\.config'
    local failed=0 case
    for case in no-iis missing mismatched-tag version-2.0 no-sites not-xml root-konfiguration; do
        local expected
        case $case in
        no-iis)
            demo_config >"$config"
            "$wine_loader" reg delete 'HKLM\SOFTWARE\Microsoft\InetStp' /f "/reg:$view" >/dev/null 2>&1 ||
                fail "cannot remove IIS from the registry"
            expected='no IIS 5 or later in the registry: HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\InetStp: .+' ;;
        missing)
            rm -f "$config"
            expected="$file: Cannot read configuration file: .+" ;;
        mismatched-tag)
            printf '<configuration>\n<system.applicationHost>\n  <sites></site>\n' >"$config"
            expected="$file, line 3: Configuration file is not well-formed XML: .+" ;;
        version-2.0)
            make_input version-2.0 "$config"
            expected="$file(, line 1)?: Configuration file is not well-formed XML: the XML declaration's version is not 1\.x.*" ;;
        no-sites)
            sections '' '<add name="P" />' >"$config"
            expected='the configuration has no sites' ;;
        not-xml)
            make_input not-xml "$config"
            expected="$file(, line [0-9]+)?: Configuration file is not well-formed XML: .+" ;;
        root-konfiguration)
            make_input root-konfiguration "$config"
            expected="$file: The root element is <konfiguration>, not <configuration>: the file holds no configuration" ;;
        esac
        local code=0
        wine_run "${windows_build[$arch]}/frontend/frontend.exe" >"$scratch/out" 2>"$scratch/err" || code=$?
        [ "$case" = no-iis ] && "$wine_loader" reg import "$source_dir/machines/demo/HKLM.reg" "/reg:$view" >/dev/null 2>&1
        tr -d '\r' <"$scratch/err" >"$scratch/line"
        if [ "$code" = 0 ] && [ "$(tr -d '\r' <"$scratch/out")" = "No web sites." ] && [ "$(wc -l <"$scratch/line")" = 1 ] &&
            grep -Eqx "frontend: nothing listed: $expected" "$scratch/line"; then
            echo "ok: $case: $(cat "$scratch/line")"
        else
            failed=1
            echo "WRONG: $case: $(describe_code "$code"), stdout $(head -c 200 "$scratch/out"), stderr $(head -c 400 "$scratch/err")"
        fi
    done
    demo_config >"$config"
    [ $failed = 0 ] || fail "frontend.exe of $arch does not say why its listing is empty"
}

# A site and a pool whose names are not ASCII, in the prefix's configuration and in $scratch/input.config.
non_ascii_config() {
    sections '<site name="Café 中文 😀" id="1"><application path="/"><virtualDirectory path="/" physicalPath="C:\café" /></application><bindings><binding protocol="http" bindingInformation="*:80:" /></bindings></site>' \
        '<add name="Pool 中文" />' >"$scratch/input.config"
    cp "$scratch/input.config" "$WINEPREFIX/$config_path"
}

output() {
    local arch=$1
    require_prefix "$arch"
    make_scratch
    non_ascii_config
    local programs=${windows_build[$arch]}/frontend format
    for format in raw json table; do
        local code=0 posix_code=0 file=$scratch/out.$format
        "$posix_frontend" --config "$scratch/input.config" --format "$format" >"$scratch/posix" 2>/dev/null || posix_code=$?
        wine_run "$programs/frontend.exe" --format "$format" --output "$(windows_path "$file")" >"$scratch/stdout" \
            2>"$scratch/err" || code=$?
        [ "$code" = "$posix_code" ] || fail "--output, $format: $(describe_code "$code"), the POSIX frontend $posix_code ($(head -c 300 "$scratch/err"))"
        [ ! -s "$scratch/stdout" ] || fail "--output, $format: wrote to standard output: $(head -c 300 "$scratch/stdout")"
        if [ "$format" = raw ]; then
            cmp "$scratch/posix" "$file" || fail "--output, raw: not the POSIX frontend's bytes"
        else
            wine_run "$programs/frontend.exe" --format "$format" >"$scratch/redirected" 2>/dev/null
            cmp "$scratch/redirected" "$file" || fail "--output, $format: not what a redirected standard output gets"
            tr -d '\r' <"$file" | cmp - "$scratch/posix" || fail "--output, $format: not the POSIX frontend's text"
        fi
        echo "ok: --output, $format: exit code $code, $(stat -c %s "$file") bytes, as the POSIX frontend's"
    done
    # wine_checks.exe in the agent's place, told nothing, never connects: the run fails.
    printf earlier >"$scratch/kept.json"
    local code=0
    wine_run "$programs/frontend.exe" --agent "$(windows_path "$programs/wine_checks.exe")" --format json \
        --output "$(windows_path "$scratch/kept.json")" >/dev/null 2>"$scratch/err" || code=$?
    [ "$code" = 2 ] || fail "--output, a failed run: $(describe_code "$code") ($(head -c 300 "$scratch/err"))"
    [ "$(cat "$scratch/kept.json")" = earlier ] || fail "--output, a failed run: the earlier file was changed"
    [ -z "$(find "$scratch" -name 'kept.json?*')" ] || fail "--output, a failed run left $(find "$scratch" -name 'kept.json?*')"
    echo "ok: --output, a failed run: the earlier file as it was, nothing beside it"
    code=0
    wine_run "$programs/frontend.exe" --output "$(windows_path "$scratch/missing/out.json")" >/dev/null \
        2>"$scratch/err" || code=$?
    tr -d '\r' <"$scratch/err" >"$scratch/line"
    [ "$code" = 2 ] && [ "$(wc -l <"$scratch/line")" = 1 ] &&
        grep -qx 'frontend: cannot write to Z:.*\\missing\\out\.json: No such file or directory' "$scratch/line" ||
        fail "--output in a missing folder: $(describe_code "$code"), $(cat "$scratch/err")"
    echo "ok: $(cat "$scratch/line")"
}

# Wine turns a SIGINT of a console program's process into the console's Ctrl+C (CTRL_C_EVENT): the
# request reaches the frontend's handler as a keyboard's Ctrl+C would. wine_checks.exe stands in for the
# agent and stays until it is ended.
ctrl() {
    local arch=$1
    require_prefix "$arch"
    make_scratch
    local programs=${windows_build[$arch]}/frontend ready=$WINEPREFIX/drive_c/ctrl-agent-ready
    rm -f "$ready" "$ready.release"
    BROWSEAGENT_CHECK_HOLD='C:\ctrl-agent-ready' "$wine_loader" "$programs/frontend.exe" --format json \
        --agent "$(windows_path "$programs/wine_checks.exe")" >"$scratch/out" 2>"$scratch/err" &
    local frontend=$!
    if ! wait_for_file "$ready"; then
        kill -KILL "$frontend" 2>/dev/null
        fail "the agent never ran ($(head -c 300 "$scratch/err"))"
    fi
    local agents
    agents=$(pgrep -f 'frontend[/\\]wine_checks\.exe' | tr '\n' ' ')
    local sent_at=$EPOCHREALTIME i
    kill -INT "$frontend"
    for i in $(seq 300); do kill -0 "$frontend" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$frontend" 2>/dev/null; then
        kill -KILL "$frontend"
        touch "$ready.release"
        fail "frontend.exe still runs 30 s after Ctrl+C"
    fi
    local code=0
    wait "$frontend" || code=$?
    local took_ms=$(((${EPOCHREALTIME/./} - ${sent_at/./}) / 1000))
    # The agent's process is gone, or a zombie its parent has not yet reaped.
    local pid left=''
    for pid in $agents; do
        for i in $(seq 100); do
            [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null || echo Z)" = Z ] && break
            sleep 0.1
        done
        [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null || echo Z)" = Z ] || left+=" $pid"
    done
    touch "$ready.release"
    rm -f "$ready" "$ready.release"
    tr -d '\r' <"$scratch/err" >"$scratch/line"
    [ "$code" = 130 ] || fail "frontend.exe after Ctrl+C: $(describe_code "$code") ($(cat "$scratch/line"))"
    [ "$(cat "$scratch/line")" = "frontend: stopped by signal 2" ] || fail "frontend.exe after Ctrl+C said: $(cat "$scratch/line")"
    [ -n "$agents" ] || fail "no agent process was found while it ran"
    [ -z "$left" ] || fail "the agent still runs after the frontend ended (process$left)"
    echo "ok: Ctrl+C: exit code 130, $(cat "$scratch/line"), the agent gone; frontend.exe ended $took_ms ms after it"
}

# shown FILE COMMAND...: runs COMMAND on a terminal, which Wine takes for a console, and keeps in FILE
# what the console showed, as UTF-8 (the locale's), on one line: Wine's console breaks lines at 80
# columns and writes some blanks as control sequences, which are taken back out. The exit code is
# COMMAND's.
shown() {
    local file=$1 code=0
    shift
    SHELL=/bin/bash timeout -k 10 "$run_timeout" script -qec "$(printf '%q ' "$@")" "$file.typescript" \
        </dev/null >/dev/null || code=$?
    sed -e 's/\x1b\[K\x1b\[1C/ /g' -e 's/\x1b\[?25[lh]//g' "$file.typescript" | tr -d '\r\n' >"$file"
    return "$code"
}

# The console's code page is set to 437 (cmd's chcp), where UTF-8 bytes written as they are would show
# "Caf├⌐": the names show as they are in every text format, and in an error line. Wine's console writes
# each half of a surrogate pair as U+FFFD, so the emoji is not looked for. Raw is refused there, in one
# line.
console() {
    local arch=$1
    require_prefix "$arch"
    make_scratch
    non_ascii_config
    local frontend format
    frontend=$(windows_path "${windows_build[$arch]}/frontend/frontend.exe")
    for format in table tree json; do
        shown "$scratch/shown" "$wine_loader" cmd /c "chcp 437 >NUL & $frontend --format $format" ||
            fail "frontend.exe --format $format on a console: exit code $?"
        grep -q 'Café 中文' "$scratch/shown" ||
            fail "frontend.exe --format $format on a console showed: $(grep -a Caf "$scratch/shown" | od -c | head -n 8)"
        echo "ok: --format $format on a console with code page 437: 'Café 中文' shown as it is"
    done
    local code=0
    shown "$scratch/shown" "$wine_loader" "${windows_build[$arch]}/frontend/frontend.exe" --format raw || code=$?
    [ "$code" = 2 ] || fail "frontend.exe --format raw on a console: $(describe_code "$code")"
    grep -q 'frontend: --format raw writes the agent.s binary stream, which a console cannot show; write it to a file with --output FILE' \
        "$scratch/shown" || fail "frontend.exe --format raw on a console showed: $(head -c 600 "$scratch/shown")"
    echo "ok: --format raw on a console: exit code 2, refused in one line"
    # Its error lines reach the console as text too, names and all. A name without spaces: Wine hands cmd
    # the quotes inside its one argument escaped with backslashes, which cmd keeps.
    shown "$scratch/shown" "$wine_loader" cmd /c "chcp 437 >NUL & $frontend --agent C:\\Zoë中文\\nothing.exe" || true
    grep -q 'frontend: no agent program at C:\\Zoë中文\\nothing.exe' "$scratch/shown" ||
        fail "an error line on a console showed: $(head -c 600 "$scratch/shown")"
    echo "ok: an error line on a console with code page 437: 'C:\\Zoë中文\\nothing.exe' shown as it is"
}

# The programs unpacked into a folder whose name the ANSI code page cannot spell (a user's Downloads
# folder, say): the frontend finds the agent beside it, lists the demo as the POSIX build does, writes
# --output to a name of the same kind, and names such a file in its messages as it is (UTF-8 where
# standard error is a file).
unicode_paths() {
    local arch=$1
    require_prefix "$arch"
    make_scratch
    local folder="$WINEPREFIX/drive_c/Zoë 中文" programs=${windows_build[$arch]}/frontend code=0
    trap "rm -rf $(printf %q "$folder"); cleanup_test" EXIT
    cp "$(input_file demo "$scratch")" "$WINEPREFIX/$config_path"
    mkdir -p "$folder"
    cp "$programs/frontend.exe" "$programs/BrowseAgent.exe" "$folder/"
    [ ! -d "$programs/x64" ] || cp -R "$programs/x64" "$folder/"
    posix_listing demo "" >"$scratch/posix"
    wine_run "$folder/frontend.exe" --format raw --output 'C:\Zoë 中文\listing Ünï.raw' 2>"$scratch/err" || code=$?
    [ "$code" = 0 ] || fail "frontend.exe in C:\\Zoë 中文: $(describe_code "$code") ($(head -c 300 "$scratch/err"))"
    cmp -s "$scratch/posix" "$folder/listing Ünï.raw" ||
        fail "C:\\Zoë 中文\\listing Ünï.raw is not the POSIX build's listing: $(ls "$folder")"
    echo "ok: frontend.exe in C:\\Zoë 中文 lists the demo into C:\\Zoë 中文\\listing Ünï.raw as the POSIX build does"
    code=0
    wine_run "$folder/frontend.exe" --agent 'C:\Zoë 中文\nothing.exe' >/dev/null 2>"$scratch/err" || code=$?
    tr -d '\r' <"$scratch/err" >"$scratch/line"
    [ "$code" = 2 ] && grep -qx 'frontend: no agent program at C:\\Zoë 中文\\nothing.exe' "$scratch/line" ||
        fail "--agent 'C:\\Zoë 中文\\nothing.exe': $(describe_code "$code"), said: $(od -c "$scratch/line" | head -n 6)"
    echo "ok: its message names C:\\Zoë 中文\\nothing.exe as it is"
}

# pipe_security.exe squats the pipe and starts the agent itself; then, in the agent's place under
# frontend.exe, it reports the pipe's DACL and its user.
pipe_security() {
    local arch=$1
    require_prefix "$arch"
    make_scratch
    local programs=${windows_build[$arch]}/frontend code=0
    (cd "$programs" && wine_run "$programs/pipe_security.exe" squat) | tr -d '\r' >"$scratch/squat" || code=$?
    sed 's/^/  /' "$scratch/squat"
    [ "$code" = 0 ] || fail "a squatting server got more than identification of the agent ($(describe_code "$code"))"
    wine_run "$programs/frontend.exe" --agent "$(windows_path "$programs/pipe_security.exe")" --format raw \
        >"$scratch/out" 2>"$scratch/err" || code=$?
    tr -d '\r' <"$scratch/out" >"$scratch/report"
    [ "$code" = 0 ] || fail "frontend.exe with pipe_security.exe: $(describe_code "$code") ($(head -c 300 "$scratch/err"))"
    local user dacl
    user=$(sed -n 's/^USER //p' "$scratch/report")
    dacl=$(sed -n 's/^DACL //p' "$scratch/report")
    echo "  the pipe's DACL: $dacl (user $user)"
    [[ "$user" =~ ^S-1-[0-9-]+$ ]] || fail "no user SID reported: $(cat "$scratch/report")"
    local ace
    for ace in SY BA "$user"; do
        grep -q "(A;;[A-Z]*;;;$ace)" <<<"$dacl" || fail "the pipe's DACL does not allow $ace: $dacl"
    done
    [[ "$dacl" =~ ^D:P(\(A\;\;[A-Z]+\;\;\;[A-Z0-9-]+\)){3}$ ]] || fail "the pipe's DACL allows more than three: $dacl"
    if grep -q '^NOT SHOWN' "$scratch/squat"; then
        echo "ok: the pipe is the user's, SYSTEM's and the Administrators' alone (the agent's impersonation level: not shown here)"
    else
        echo "ok: the agent allows identification at most; the pipe is the user's, SYSTEM's and the Administrators' alone"
    fi
}

# expect_refusal WHO PATTERN COMMAND...: COMMAND exits with 2 and writes nothing on stdout and one line on
# stderr, matching PATTERN (grep -Ex); the line is left in $scratch/line.
expect_refusal() {
    local who=$1 pattern=$2 code=0
    shift 2
    wine_run "$@" </dev/null >"$scratch/out" 2>"$scratch/err" || code=$?
    tr -d '\r' <"$scratch/err" >"$scratch/line"
    [ "$code" = 2 ] || fail "$who: $(describe_code "$code"), expected 2 ($(head -c 300 "$scratch/err"))"
    grep -Eqx "$pattern" "$scratch/line" || fail "$who said: $(cat "$scratch/line")"
    [ "$(wc -l <"$scratch/line")" = 1 ] && [ ! -s "$scratch/out" ] || fail "$who wrote more than one line"
}

# cmd.exe in the agent's place waits for input that never comes, as the issue that asked for the bound saw.
silent_agent() {
    local arch=$1
    require_prefix "$arch"
    make_scratch
    local started=$SECONDS
    expect_refusal "frontend.exe --agent cmd.exe" \
        'frontend: the agent C:\\windows\\system32\\cmd\.exe neither connected to the pipe nor exited within 30 s, and was ended' \
        "${windows_build[$arch]}/frontend/frontend.exe" --agent 'C:\windows\system32\cmd.exe'
    echo "ok: after $((SECONDS - started)) s: $(cat "$scratch/line")"
}

# The prefix as Windows has it: IIS's key and the configuration system's class in the 64-bit view only.
# Put back as setup made it on every way out.
native_agent() {
    require_prefix x86_64
    require_prefix i686
    make_scratch
    local key="HKCR\\CLSID\\$admin_manager"
    trap 'install_host i686 syswow64 32; "$wine_loader" reg import "$source_dir/machines/demo/HKLM.reg" /reg:64 >/dev/null 2>&1; demo_config >"$WINEPREFIX/$config_path"; rm -rf "$scratch"' EXIT
    "$wine_loader" reg delete "$key" /f /reg:32 >/dev/null 2>&1 || fail "cannot remove the 32-bit registration"
    "$wine_loader" reg delete 'HKLM\SOFTWARE\Microsoft\InetStp' /f /reg:32 >/dev/null 2>&1 ||
        fail "cannot remove IIS from the 32-bit view"
    demo_config >"$WINEPREFIX/$config_path"
    local programs=${windows_build[i686]}/frontend code=0
    [ -f "$programs/x64/BrowseAgent.exe" ] || fail "the i686 build has no x64\\BrowseAgent.exe (BROWSEAGENT_PICKER_AGENT)"
    # The i686 frontend.exe lists the demo machine through the x64 agent, as the POSIX build lists it.
    posix_listing demo "" >"$scratch/posix"
    wine_run "$programs/frontend.exe" --format raw >"$scratch/windows" 2>"$scratch/err" || code=$?
    [ "$code" = 0 ] && cmp -s "$scratch/posix" "$scratch/windows" ||
        fail "the i686 frontend.exe did not list as the POSIX build: $(describe_code "$code"), $(stat -c %s "$scratch/windows") bytes ($(head -c 300 "$scratch/err"))"
    echo "ok: the i686 frontend.exe listed the demo machine through x64\\BrowseAgent.exe ($(stat -c %s "$scratch/windows") bytes)"
    # Its diagnosis looks in the 64-bit view: IIS put in the 32-bit view alone is no IIS.
    "$wine_loader" reg delete 'HKLM\SOFTWARE\Microsoft\InetStp' /f /reg:64 >/dev/null 2>&1
    "$wine_loader" reg import "$source_dir/machines/demo/HKLM.reg" /reg:32 >/dev/null 2>&1
    code=0
    wine_run "$programs/frontend.exe" >"$scratch/out" 2>"$scratch/err" || code=$?
    tr -d '\r' <"$scratch/err" >"$scratch/line"
    grep -Eqx 'frontend: nothing listed: no IIS 5 or later in the registry: HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\InetStp: .+' \
        "$scratch/line" || fail "IIS in the 32-bit view alone: $(describe_code "$code"): $(cat "$scratch/line")"
    echo "ok: IIS in the 32-bit view alone: $(cat "$scratch/line")"
    "$wine_loader" reg delete 'HKLM\SOFTWARE\Microsoft\InetStp' /f /reg:32 >/dev/null 2>&1
    "$wine_loader" reg import "$source_dir/machines/demo/HKLM.reg" /reg:64 >/dev/null 2>&1
    # Without the x64 agent: one line that says why, exit code 2, nothing listed.
    mkdir "$scratch/alone"
    cp "$programs/frontend.exe" "$programs/BrowseAgent.exe" "$scratch/alone/"
    expect_refusal "the i686 frontend.exe without the x64 agent" \
        'frontend: a 32-bit agent cannot list IIS on 64-bit Windows: .*BrowseAgent\.exe is 32-bit, and there is no 64-bit agent at .*x64\\BrowseAgent\.exe' \
        "$scratch/alone/frontend.exe"
    echo "ok: without the x64 agent: $(cat "$scratch/line")"
}

# wine_checks.exe elevated: a launch that asks for elevation where the process is not elevated goes
# through the shell's "runas" (under Wine it runs the agent as it is), and the pipe takes that agent.
elevated_start() {
    require_prefix "$1"
    make_scratch
    cp "$(input_file demo "$scratch")" "$WINEPREFIX/$config_path"
    wine_run "${windows_build[$1]}/frontend/wine_checks.exe" elevated
}

# wine_checks.exe lister: the picker's lister started through the shell's "runas" hands back the agent's
# own streams of the demo's sites and pools, and removes the agent it wrote out.
picker_lister() {
    require_prefix "$1"
    make_scratch
    cp "$(input_file demo "$scratch")" "$WINEPREFIX/$config_path"
    wine_run "${windows_build[$1]}/frontend/wine_checks.exe" lister
}

command=${1:-}
shift || true
case $command in
setup | cleanup | same | clean | messages | check | resources | intruder | diagnosis | output | ctrl | console) "$command" "$@" ;;
picker-lister) picker_lister "$@" ;;
unicode-paths) unicode_paths "$@" ;;
pipe-security) pipe_security "$@" ;;
silent-agent) silent_agent "$@" ;;
native-agent) native_agent "$@" ;;
elevated-start) elevated_start "$@" ;;
machine-options) machine_options "$@" ;;
busy-pipe) busy_pipe "$@" ;;
busy-agent) busy_agent "$@" ;;
*)
    sed -n '2,/^set -/p' "$0" | sed '$d'
    exit 2
    ;;
esac
