#!/usr/bin/env bash
# The installed program, as users meet it: installs the Debian package with
# apt-get, starts /usr/bin/veltrabasic under a virtual X server as fresh users
# from their home directories, checks what they hear and where their files
# land, then removes the package. Needs root. Whatever happens, it leaves the
# machine as it found it: the package, any package it pulled in, the test
# users and their homes, and every process it started are gone at the end.
#
#   tests/install/installed_program_test.sh build/veltrabasic_<version>_<arch>.deb
set -euo pipefail

deb=$(realpath "$1")
app_id=org.veltrabasic.veltrabasic
limit=90 # seconds allowed for anything the test waits for

if [ "$(id -u)" -ne 0 ]; then
    echo "The install test needs root (it installs a package and adds users)." >&2
    exit 2
fi
if dpkg-query -W -f='${Status}' veltrabasic 2>/dev/null | grep -q "install ok installed"; then
    echo "veltrabasic is installed already; the install test will not touch it." >&2
    exit 2
fi

work=$(mktemp -d /tmp/veltra-install-test.XXXXXX)
chmod 755 "$work"
dpkg-query -W -f='${binary:Package}\n' | sort >"$work/packages-before"
users=()
pids=()
passed=0
failed=0

cleanup() {
    local rc=$?
    set +e
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    if dpkg-query -W -f='${Status}' veltrabasic 2>/dev/null | grep -q "ok installed"; then
        DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq veltrabasic >/dev/null
    fi
    # Packages that came with ours go too.
    dpkg-query -W -f='${binary:Package}\n' | sort >"$work/packages-after"
    local added
    added=$(comm -13 "$work/packages-before" "$work/packages-after" | tr '\n' ' ')
    if [ -n "${added// /}" ]; then
        # shellcheck disable=SC2086
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq $added >/dev/null
    fi
    for user in "${users[@]}"; do
        # Whatever the program left running as the user (a speech daemon it
        # started), by id.
        for pid in $(pgrep -u "$user"); do kill "$pid" 2>/dev/null; done
        userdel -r "$user" 2>/dev/null
    done
    rm -rf "$work"
    exit "$rc"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

check() { # description command...
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
        passed=$((passed + 1))
    else
        echo "FAILED: $what" >&2
        failed=$((failed + 1))
    fi
}

new_user() { # name -> creates the user with an empty home under $work
    local name=$1
    useradd --home-dir "$work/$name" --create-home --shell /bin/sh --user-group --no-log-init "$name"
    users+=("$name")
    # The session's runtime and temporary files stay in the home, which goes
    # at the end.
    install -d -m 700 -o "$name" -g "$name" "$work/$name/.runtime" "$work/$name/.tmp"
}

# Runs a command as the user with a fresh login's environment, in the
# background, from the user's home directory; its pid goes to $last_pid.
as_user_bg() { # user display log command...
    local user=$1 display=$2 log=$3
    shift 3
    local home="$work/$user"
    (cd "$home" && exec setpriv --reuid="$user" --regid="$user" --init-groups \
        env -i HOME="$home" USER="$user" LOGNAME="$user" PATH=/usr/bin:/bin LANG=C.UTF-8 \
        XDG_RUNTIME_DIR="$home/.runtime" TMPDIR="$home/.tmp" DISPLAY=":$display" \
        SDL_AUDIODRIVER=dummy VELTRA_SPEECH_LOG="$home/speech.log" \
        "$@" >>"$log" 2>&1) &
    last_pid=$!
    pids+=("$last_pid")
}

as_user() { # user display command...
    local user=$1 display=$2
    shift 2
    setpriv --reuid="$user" --regid="$user" --init-groups \
        env -i HOME="$work/$user" PATH=/usr/bin:/bin DISPLAY=":$display" "$@"
}

# Waits, up to the limit, for a line holding the text to appear in the file.
wait_for_text() { # file text
    local fd found=1
    exec {fd}< <(exec timeout "$limit" tail -F -n +1 "$1" 2>/dev/null)
    local tail_pid=$!
    grep -q -m1 -F -- "$2" <&"$fd" && found=0
    kill "$tail_pid" 2>/dev/null || true
    exec {fd}<&-
    return $found
}

# Waits, up to the limit, for a process started here to end.
wait_for_end() { # pid
    timeout "$limit" tail --pid="$1" -f /dev/null || return 1
    wait "$1" 2>/dev/null || true
}

# What the X server shows, and what the program wrote, when a check failed.
show_state() { # user
    {
        echo "  display :$display, windows: $(as_user "$1" "$display" xdotool search --onlyvisible \
            --name . getwindowname %@ 2>&1 | tr '\n' '|')"
        ps -o pid,stat,etime,args -u "$1"
        tail -n 20 "$work/$1.xvfb.log" "$work/$1.program.log" "$work/$1/speech.log"
    } >&2 2>&1 || true
}

# Starts the user's own X server with a window manager; sets $display and
# $desktop (their pids).
start_desktop() { # user
    local user=$1 fifo="$work/$1.display" fd
    rm -f "$fifo"
    mkfifo -m 666 "$fifo"
    # Opened for reading and writing, the pipe does not wait for a writer.
    exec {fd}<>"$fifo"
    # Other programs on this machine start their X servers at the low display
    # numbers: try a few high ones, each until the server says it is ready.
    local number=$((200 + RANDOM % 700)) try
    display=
    for try in 1 2 3 4 5; do
        as_user_bg "$user" 0 "$work/$user.xvfb.log" Xvfb ":$number" -displayfd 3 -nolisten tcp \
            -screen 0 1024x768x24 3>&"$fd"
        read -r -t 15 display <&"$fd" || true
        [ -n "$display" ] && break
        kill "$last_pid" 2>/dev/null || true
        wait "$last_pid" 2>/dev/null || true
        number=$((number + 1))
    done
    desktop=("$last_pid")
    exec {fd}<&-
    [ -n "$display" ] || { echo "Xvfb did not start" >&2; cat "$work/$user.xvfb.log" >&2; exit 1; }
    as_user_bg "$user" "$display" "$work/$user.openbox.log" openbox --sm-disable
    desktop+=("$last_pid")
    # The program's window is mapped once the window manager runs, as on a
    # desktop; its own window tells that it does.
    as_user "$user" "$display" timeout "$limit" xdotool search --sync --classname openbox \
        >/dev/null || true
}

stop_desktop() {
    for pid in "${desktop[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${desktop[@]}"; do wait "$pid" 2>/dev/null || true; done
}

# Starts the installed program as the user from the home directory, plays the
# game until it is heard, closes the window and waits for the program to end.
run_program_once() { # user
    local user=$1 home="$work/$1" window
    rm -f "$home/speech.log"
    start_desktop "$user"
    as_user_bg "$user" "$display" "$work/$user.program.log" /usr/bin/veltrabasic
    local program=$last_pid
    window=$(as_user "$user" "$display" timeout "$limit" \
        xdotool search --sync --onlyvisible --name '^veltrabasic - ' | head -n1) || true
    check "$user: the main window appears" test -n "$window"
    [ -n "$window" ] || show_state "$user"
    # A message box carries the program's bare name as its title.
    check "$user: no message box" \
        test -z "$(as_user "$user" "$display" xdotool search --onlyvisible --name '^veltrabasic$')"
    as_user "$user" "$display" xdotool windowactivate --sync "$window" key --clearmodifiers ctrl+s || true
    check "$user: Ctrl+S is heard playing the game" \
        wait_for_text "$home/speech.log" "hádání čísel."
    # The window manager's close, as the window's close button does.
    as_user "$user" "$display" xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 || true
    check "$user: the program ends when its window is closed" wait_for_end "$program"
    stop_desktop
}

# Debian's package checker: any error (E:) fails the test; its whole report
# is shown, warnings included.
lintian_finds_no_error() {
    local rc=0
    lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || rc=$?
    sed 's/^/  lintian: /' "$work/lintian.log"
    return "$rc"
}
check "lintian reports no error on the package" lintian_finds_no_error

echo "Installing $deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/apt-install.log" 2>&1 ||
    { cat "$work/apt-install.log" >&2; exit 1; }

check "the program is installed" test -x /usr/bin/veltrabasic
for f in sounds.dat czech.vbt czech.eky english.eky slovak.eky; do
    check "data file $f is installed" test -s "/usr/share/veltrabasic/$f"
done
check "the desktop entry is valid" desktop-file-validate "/usr/share/applications/$app_id.desktop"
check "the AppStream metainfo is valid" appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml"
check "the icon is in the hicolor theme" test -s /usr/share/icons/hicolor/scalable/apps/veltrabasic.svg
for size in 16 24 32 48 64 128 256; do
    check "the icon has the size $size" \
        grep -q "${size} x ${size}" <(file "/usr/share/icons/hicolor/${size}x${size}/apps/veltrabasic.png")
done
check "the manual page is installed" test -s /usr/share/man/man1/veltrabasic.1.gz
check "the copyright file and the changelog are installed" \
    test -s /usr/share/doc/veltrabasic/copyright -a -s /usr/share/doc/veltrabasic/changelog.gz
check "veltrabasic-run is installed with its manual page" \
    test -x /usr/bin/veltrabasic-run -a -s /usr/share/man/man1/veltrabasic-run.1.gz
printf '10 INPUT "NAME";N$\n20 PRINT "HELLO ";N$;LEN(N$)\n' >"$work/hello.bas"
check "veltrabasic-run runs a program" \
    test "$(echo Eva | /usr/bin/veltrabasic-run "$work/hello.bas")" = "NAME? HELLO Eva 3 "
check "the package is in section misc" \
    test "$(dpkg-query -W -f='${Section}' veltrabasic)" = misc
check "the package depends on the libraries it links" \
    grep -q libqt6widgets6 <(dpkg-query -W -f='${Depends}' veltrabasic)

first=vbtest$$a
second=vbtest$$b
new_user "$first"
new_user "$second"

run_program_once "$first"
data1="$work/$first/.local/share/veltrabasic"
check "$first: ram.dat is written in the per-user directory" \
    test "$(stat -c %s "$data1/ram.dat" 2>/dev/null)" = 65536
check "$first: the data files are copied there" test -s "$data1/czech.eky"
check "$first: the ini file is in the config directory" \
    grep -q voiceallowed "$work/$first/.config/veltrabasic.ini"
check "$first: the files belong to the user" \
    test "$(stat -c %U "$data1/ram.dat")$(stat -c %U "$work/$first/.config/veltrabasic.ini")" = \
    "$first$first"
check "nothing is written beside the installed program" \
    test ! -e /usr/bin/veltrabasic.ini -a ! -e /usr/share/veltrabasic/ram.dat
check "$first: nothing is written in the home directory itself" test ! -e "$work/$first/ram.dat"

# The user edits a key echo file; the next start keeps it.
sed -i 's/^32=mezera/32=mezernik/' "$data1/czech.eky"
sums1=$(cd "$work/$first" && sha256sum .local/share/veltrabasic/* .config/veltrabasic.ini)

run_program_once "$second"
data2="$work/$second/.local/share/veltrabasic"
check "$second: gets their own ram.dat" test "$(stat -c %s "$data2/ram.dat" 2>/dev/null)" = 65536
check "$second: gets their own ini file" grep -q voiceallowed "$work/$second/.config/veltrabasic.ini"
check "$first: files are untouched by $second" \
    test "$(cd "$work/$first" && sha256sum .local/share/veltrabasic/* .config/veltrabasic.ini)" = "$sums1"

run_program_once "$first"
check "$first: the edited key echo file survives a start" grep -q "^32=mezernik" "$data1/czech.eky"

# A file where the per-user directory belongs: a message box, and the window
# still opens; the session works in a temporary copy and can still end.
third=vbtest$$c
new_user "$third"
install -d -o "$third" -g "$third" "$work/$third/.local" "$work/$third/.local/share"
echo "in the way" >"$work/$third/.local/share/veltrabasic"
start_desktop "$third"
as_user_bg "$third" "$display" "$work/$third.program.log" /usr/bin/veltrabasic
program=$last_pid
window=$(as_user "$third" "$display" timeout "$limit" \
    xdotool search --sync --onlyvisible --name '^veltrabasic - ' | head -n1) || true
box=$(as_user "$third" "$display" timeout "$limit" \
    xdotool search --sync --onlyvisible --name '^veltrabasic$' | head -n1) || true
check "$third: the main window appears" test -n "$window"
check "$third: a message box tells of the blocked directory" test -n "$box"
[ -n "$window" ] && [ -n "$box" ] || show_state "$third"
as_user "$third" "$display" xdotool windowactivate --sync "$box" key Return || true
as_user "$third" "$display" xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4 || true
check "$third: the program ends when its window is closed" wait_for_end "$program"
stop_desktop
check "$third: the memory image went to a temporary copy" \
    test -n "$(find "$work/$third/.tmp" -name ram.dat -size 65536c)"
check "$third: the file in the way is untouched" \
    grep -qx "in the way" "$work/$third/.local/share/veltrabasic"

DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq veltrabasic >/dev/null
check "removing the package removes the program" test ! -e /usr/bin/veltrabasic
check "removing the package removes veltrabasic-run" test ! -e /usr/bin/veltrabasic-run
check "removing the package removes its data files" test ! -e /usr/share/veltrabasic
check "removing the package leaves the users' files" \
    test -s "$data1/ram.dat" -a -s "$data2/ram.dat" -a -s "$work/$second/.config/veltrabasic.ini"

echo "install: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
