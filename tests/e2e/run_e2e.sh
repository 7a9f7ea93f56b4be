#!/bin/bash
# Runs one end-to-end test of the installed program on a private desktop (X server, buses,
# notification area); with --sound also a sound server that records what is played, with
# --printer a CUPS scheduler whose default queue writes PDF files; with --late-tray the
# notification area is left for the test to start. Every service, and every process the test
# leaves behind, is stopped by its process id however the test ends.
# Usage: run_e2e.sh [--sound] [--printer] [--late-tray] INSTALL_DIR TEST_SCRIPT [ARTIFACT_DIR]
set -u

readonly SKIP=77
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib/desktop.sh
source "$here/lib/desktop.sh"
# shellcheck source=lib/sound.sh
source "$here/lib/sound.sh"
# shellcheck source=lib/cups.sh
source "$here/lib/cups.sh"

sound=0
printer=0
while [[ ${1:-} == --* ]]; do
    case $1 in
    --sound) sound=1 ;;
    --printer) printer=1 ;;
    --late-tray) export DESKTOP_TRAY=later ;;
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
# Debian's python has the accessibility and X bindings; another python3 on PATH may not.
if ! /usr/bin/python3 -c 'import dbus, pyatspi, Xlib' 2>/dev/null; then
    skip "/usr/bin/python3 lacks dbus, pyatspi or Xlib (packages python3-dbus, python3-pyatspi," \
        "python3-xlib)"
fi
# The tests start the program on a fixed date through this library.
export VELTRAC_FAKETIME_LIB=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
if [[ ! -f $VELTRAC_FAKETIME_LIB ]]; then
    skip "libfaketime is missing (package faketime)"
fi

pid_dir=
test_pid=
cleanup() {
    # The test and what it started (the program, a recorder) first, should they be running.
    desktop_kill_tree "$test_pid"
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

desktop_start
started $? "private desktop"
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
/usr/bin/python3 "$script" --install "$install_dir" --work "$DESKTOP_DIR/work" \
    --pid-dir "$pid_dir" ${artifacts:+--artifacts "$artifacts"} &
test_pid=$!
wait "$test_pid"
