#!/bin/bash
# Runs one end-to-end test of the installed program on a private desktop (X server, buses,
# notification area); with --sound also a sound server that records what is played, with
# --printer a CUPS scheduler whose default queue writes PDF files. With --wayland the desktop
# is a headless sway instead, whose bar hosts the tray icons: the compositor, the buses, the
# test and the program then run as an ordinary user (as root, the e2e user), on a copy of the
# installed program and of the test. --no-tray leaves the tray host out (a test adds it later).
# --screen WxH gives the X server a screen of that size instead of 1280x1024.
# --desktop NAME runs it on a desktop people log into instead (lib/desktops.sh), started once
# for the whole test file: gnome, gnome-no-tray (GNOME Shell without its tray extension),
# plasma or xfce; as on sway, as an ordinary user (who reaches the --printer queue too). Plasma's pointer and keys need the
# fake-input client that the build makes, named by VELTRAC_E2E_FAKE_INPUT.
# Every service, and every process the test leaves behind, is stopped by its process id
# however the test ends.
# Usage: run_e2e.sh [--sound] [--printer] [--wayland | --desktop NAME] [--no-tray]
#            [--screen WxH] INSTALL_DIR TEST_SCRIPT [ARTIFACT_DIR]
set -u

readonly SKIP=77
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib/desktop.sh
source "$here/lib/desktop.sh"
# shellcheck source=lib/sound.sh
source "$here/lib/sound.sh"
# shellcheck source=lib/cups.sh
source "$here/lib/cups.sh"
# shellcheck source=lib/desktops.sh
source "$here/lib/desktops.sh"

sound=0
printer=0
wayland=0
tray_option=
desktop=
while [[ ${1:-} == --* ]]; do
    case $1 in
    --sound) sound=1 ;;
    --printer) printer=1 ;;
    --wayland) wayland=1 ;;
    --no-tray) tray_option=--no-tray ;;
    --screen)
        shift
        export DESKTOP_XVFB_SCREEN=$1
        ;;
    --desktop)
        desktop=$2
        shift
        ;;
    *)
        echo "run_e2e.sh: unknown option $1" >&2
        exit 2
        ;;
    esac
    shift
done
install_dir=$1
script=$2
artifacts=${3:-}

skip() {
    echo "SKIP: $*"
    exit $SKIP
}

if [[ ! -x $install_dir/Veltrac ]]; then
    echo "FAIL: no installed program in $install_dir"
    exit 1
fi
if (((wayland || ${#desktop}) && sound)) || ((wayland && printer)); then
    echo "run_e2e.sh: --sound is for the X11 desktop, --printer for it and the desktops" \
        "people log into" >&2
    exit 2
fi
# A user's session on a desktop people log into: as on sway, the program runs as that user.
((${#desktop})) && wayland=1
# Debian's python has the accessibility, X and image bindings; another python3 on PATH may not.
if ((wayland)); then
    if ! /usr/bin/python3 -c 'import dbus, pyatspi, PIL' 2>/dev/null; then
        skip "/usr/bin/python3 lacks dbus, pyatspi or PIL (packages python3-dbus," \
            "python3-pyatspi, python3-pil)"
    fi
elif ! /usr/bin/python3 -c 'import dbus, pyatspi, Xlib, PIL' 2>/dev/null; then
    skip "/usr/bin/python3 lacks dbus, pyatspi, Xlib or PIL (packages python3-dbus," \
        "python3-pyatspi, python3-xlib, python3-pil)"
fi
# The tests start the program on a fixed date through this library.
export VELTRAC_FAKETIME_LIB=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
if [[ ! -f $VELTRAC_FAKETIME_LIB ]]; then
    skip "libfaketime is missing (package faketime)"
fi

pid_dir=
test_pid=
user_artifacts=
cleanup() {
    # The test and what it started (the program, a recorder) first, should they be running.
    desktop_kill_tree "$test_pid"
    if [[ -n $user_artifacts && -n $artifacts ]]; then
        cp -r "$user_artifacts"/. "$artifacts"/ 2>/dev/null
    fi
    local pid_file
    if [[ -n $pid_dir ]]; then
        for pid_file in "$pid_dir"/*.pid; do
            [[ -s $pid_file ]] && desktop_kill_tree "$(cat "$pid_file")"
        done
    fi
    ((printer)) && cups_stop
    ((sound)) && sound_stop
    desktop_stop
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A missing tool skips; a service that is there but does not start is a failure.
started() {
    local status=$1 what=$2
    case $status in
    0) return 0 ;;
    2) skip "no $what here (reason above)" ;;
    *)
        echo "FAIL: the $what did not start (reason above)"
        exit 1
        ;;
    esac
}

if ((${#desktop})); then
    case $desktop in
    gnome) desktop_start_gnome ;;
    gnome-no-tray) desktop_start_gnome --no-tray ;;
    plasma)
        if [[ ! -x ${VELTRAC_E2E_FAKE_INPUT:-} ]]; then
            skip "no fake-input client was built (packages libwayland-dev, plasma-wayland-protocols)"
        fi
        desktop_start_plasma
        ;;
    xfce) desktop_start_xfce ;;
    *)
        echo "run_e2e.sh: unknown desktop $desktop" >&2
        exit 2
        ;;
    esac
    started $? "$desktop desktop"
elif ((wayland)); then
    desktop_start_wayland $tray_option
    started $? "private Wayland desktop"
else
    # shellcheck disable=SC2086 # an option or none
    desktop_start $tray_option
    started $? "private desktop"
fi
pid_dir=$DESKTOP_DIR/pids
mkdir -p "$pid_dir"

if ((sound)); then
    sound_start
    started $? "sound server"
fi
if ((printer)); then
    cups_start || skip "no CUPS scheduler could be started (reason above)"
    cups_add_pdf_queue PDF || {
        echo "FAIL: the cups-pdf queue could not be set up"
        exit 1
    }
    # The test waits for the PDF files with cups_wait_pdfs.
    export CUPS_PID CUPS_QUEUE CUPS_DIR CUPS_PDF_OUT CUPS_PDF_CONF_DIR
    export E2E_CUPS_LIB=$here/lib/cups.sh
fi

# In the background, so that a signal to this shell is handled at once, not when it ends.
if ((wayland)); then
    # The desktop's user may not reach the build tree: the program and the test are copied
    # into the desktop's folder, and the test's files come back from there.
    mkdir -p "$DESKTOP_DIR/installed" "$DESKTOP_DIR/e2e" "$DESKTOP_DIR/work"
    cp -r "$install_dir"/. "$DESKTOP_DIR/installed"/
    cp "$script" "$DESKTOP_DIR/e2e"/
    cp -r "$here/lib" "$DESKTOP_DIR/e2e"/
    desktop_tools=()
    if ((${#desktop})); then
        # Its cases borrow checks from the other tests.
        cp "$here"/*.py "$DESKTOP_DIR/e2e"/
        if [[ -n ${VELTRAC_E2E_FAKE_INPUT:-} && -x $VELTRAC_E2E_FAKE_INPUT ]]; then
            cp "$VELTRAC_E2E_FAKE_INPUT" "$DESKTOP_DIR/e2e/kwin_fake_input"
            desktop_tools+=("VELTRAC_E2E_FAKE_INPUT=$DESKTOP_DIR/e2e/kwin_fake_input")
        fi
        # The scheduler's socket is open to every user, as a system's is.
        ((printer)) && desktop_tools+=("CUPS_SERVER=$CUPS_SERVER" "CUPS_QUEUE=$CUPS_QUEUE")
        desktop_tools+=("VELTRAC_E2E_DESKTOP=$desktop" "DESKTOP_DIR=$DESKTOP_DIR"
            "DESKTOP_PANEL_PID=${DESKTOP_PANEL_PID:-}"
            "VELTRAC_E2E_PENDING=${VELTRAC_E2E_PENDING:-}")
    else
        desktop_tools+=(VELTRAC_E2E_DESKTOP=wayland)
    fi
    if [[ -n $artifacts ]]; then
        user_artifacts=$DESKTOP_DIR/artifacts
        mkdir -p "$user_artifacts"
    fi
    ((EUID == 0)) && chown -R "$DESKTOP_USER:" "$DESKTOP_DIR"
    _desktop_user_prefix
    "${DESKTOP_USER_PREFIX[@]}" "${desktop_tools[@]}" \
        VELTRAC_FAKETIME_LIB="$VELTRAC_FAKETIME_LIB" DESKTOP_SWAY_CONFIG="${DESKTOP_SWAY_CONFIG:-}" \
        /usr/bin/python3 "$DESKTOP_DIR/e2e/${script##*/}" --install "$DESKTOP_DIR/installed" \
        --work "$DESKTOP_DIR/work" --pid-dir "$pid_dir" \
        ${user_artifacts:+--artifacts "$user_artifacts"} &
else
    /usr/bin/python3 "$script" --install "$install_dir" --work "$DESKTOP_DIR/work" \
        --pid-dir "$pid_dir" ${artifacts:+--artifacts "$artifacts"} &
fi
test_pid=$!
wait "$test_pid"
