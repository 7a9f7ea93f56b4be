# shellcheck shell=bash
# A private desktop for end-to-end tests: an X server, a D-Bus session with the accessibility
# bus through which the tests read and press the program's controls, and a notification area.
# Source this file; it only defines functions and sets no shell options.
#
#   desktop_start      start Xvfb on a free display, a session bus, the accessibility bus and
#                      trayer; export DISPLAY, DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR.
#                      With DESKTOP_TRAY=later, trayer is left for the test to start (as a
#                      panel that starts after the program), with DESKTOP_TRAYER_ARGS.
#                      Returns 2 when a tool is missing (skip then), 1 when a service does
#                      not start; the reason is on stderr.
#   desktop_stop       stop every process started here, with its children, by process id, and
#                      remove the folder. Safe to call twice; meant for `trap ... EXIT`.
#   desktop_kill_tree PID
#                      stop PID and all its descendants by process id (TERM, then KILL).
#
# DESKTOP_DIR is the folder of this desktop (logs, runtime folder); tests may keep files there.
# Set DESKTOP_KEEP=1 to keep it after the stop, to read the logs.

_desktop_log() { echo "desktop.sh: $*" >&2; }

_desktop_tail_logs() {
    local log
    for log in "$DESKTOP_DIR"/*.log; do
        [[ -s $log ]] || continue
        echo "--- $log" >&2
        tail -n 20 "$log" >&2
    done
}

# The descendants of a process, deepest first.
_desktop_descendants() {
    local child
    for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
        _desktop_descendants "$child"
        echo "$child"
    done
}

desktop_kill_tree() {
    local pid=${1:-}
    [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null || return 0
    local -a pids
    mapfile -t pids < <(_desktop_descendants "$pid")
    pids+=("$pid")
    kill -TERM "${pids[@]}" 2>/dev/null
    local tries p alive
    for ((tries = 0; tries < 50; tries++)); do
        alive=0
        for p in "${pids[@]}"; do
            kill -0 "$p" 2>/dev/null && alive=1
        done
        ((alive)) || break
        sleep 0.1
    done
    kill -KILL "${pids[@]}" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}

# _desktop_wait WHAT PID COMMAND...: wait up to 10 s for COMMAND to succeed while PID lives.
_desktop_wait() {
    local what=$1 pid=$2 tries
    shift 2
    for ((tries = 0; tries < 100; tries++)); do
        "$@" && return 0
        if ! kill -0 "$pid" 2>/dev/null; then
            _desktop_log "$what exited at start"
            _desktop_tail_logs
            return 1
        fi
        sleep 0.1
    done
    _desktop_log "$what was not ready within 10 seconds"
    _desktop_tail_logs
    return 1
}

_desktop_has_x() {
    xwininfo -root >/dev/null 2>&1
}

_desktop_has_a11y_bus() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}

_desktop_has_tray() {
    xwininfo -root -tree 2>/dev/null | grep -q '"panel": ("panel" "trayer")'
}

# X servers of tests that run side by side start and stop in turn, under a lock, each on a
# display number that no server holds. (Xvfb's -displayfd takes no lock file, so two servers
# starting together could both take the same number.)
_desktop_lock_x() {
    exec {DESKTOP_X_LOCK}>>"${TMPDIR:-/tmp}/veltrac-xvfb.lock"
    if ! flock -w 60 "$DESKTOP_X_LOCK"; then
        _desktop_log "another test held the X server lock for 60 seconds"
        _desktop_unlock_x
        return 1
    fi
}

_desktop_unlock_x() {
    if [[ -n ${DESKTOP_X_LOCK:-} ]]; then
        exec {DESKTOP_X_LOCK}>&-
    fi
    DESKTOP_X_LOCK=
}

# Xvfb on a free display, once it answers.
_desktop_start_x() {
    _desktop_lock_x || return 1
    local display tries=0 status=1
    # Far above the displays a person's own session uses.
    for ((display = 90; display < 200 && tries < 5; display++)); do
        [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]] && continue
        tries=$((tries + 1))
        # The server must not inherit the lock, or it would hold it for its whole life.
        # -noreset: by default it resets when its last client leaves, and refuses
        # connections for a moment while it does.
        Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -noreset \
            {DESKTOP_X_LOCK}>&- >"$DESKTOP_DIR/xvfb.log" 2>&1 &
        DESKTOP_XVFB_PID=$!
        export DISPLAY=:$display
        if _desktop_wait Xvfb "$DESKTOP_XVFB_PID" _desktop_has_x \
            && kill -0 "$DESKTOP_XVFB_PID" 2>/dev/null; then
            status=0
            break
        fi
        # Taken meanwhile by a server that is not ours: the next number.
        desktop_kill_tree "$DESKTOP_XVFB_PID"
        DESKTOP_XVFB_PID=
    done
    _desktop_unlock_x
    return $status
}

desktop_start() {
    local tool
    for tool in Xvfb trayer dbus-daemon dbus-send xdotool xwininfo flock \
        /usr/libexec/at-spi-bus-launcher; do
        if ! command -v "$tool" >/dev/null; then
            _desktop_log "$tool is missing (packages xvfb, trayer, dbus-bin, dbus-daemon," \
                "xdotool, x11-utils, at-spi2-core, util-linux)"
            return 2
        fi
    done

    DESKTOP_DIR=$(mktemp -d "${TMPDIR:-/tmp}/veltrac-desktop.XXXXXX") || return 1
    mkdir -m 700 "$DESKTOP_DIR/runtime"
    export XDG_RUNTIME_DIR=$DESKTOP_DIR/runtime

    _desktop_start_x || return 1

    dbus-daemon --session --nofork --print-address=4 \
        4>"$DESKTOP_DIR/bus-address" >"$DESKTOP_DIR/dbus.log" 2>&1 &
    DESKTOP_DBUS_PID=$!
    _desktop_wait dbus-daemon "$DESKTOP_DBUS_PID" test -s "$DESKTOP_DIR/bus-address" || return 1
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$DESKTOP_DIR/bus-address")
    export DBUS_SESSION_BUS_ADDRESS

    # Started here rather than on demand by the session bus, which would leave it to no
    # parent of ours: this way it is stopped by its process id like the rest.
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$DESKTOP_DIR/atspi.log" 2>&1 &
    DESKTOP_ATSPI_PID=$!
    _desktop_wait at-spi-bus-launcher "$DESKTOP_ATSPI_PID" _desktop_has_a11y_bus || return 1

    # The notification area is there before the program looks for it, unless the test
    # starts it later itself.
    export DESKTOP_TRAYER_ARGS="--edge top --align right --widthtype pixel --width 100 --height 32"
    [[ ${DESKTOP_TRAY:-} == later ]] && return 0
    # shellcheck disable=SC2086 # the arguments are words
    trayer $DESKTOP_TRAYER_ARGS >"$DESKTOP_DIR/trayer.log" 2>&1 &
    DESKTOP_TRAYER_PID=$!
    _desktop_wait trayer "$DESKTOP_TRAYER_PID" _desktop_has_tray || return 1
}

desktop_stop() {
    # The buses first: the accessibility services may still talk to the X server.
    desktop_kill_tree "${DESKTOP_ATSPI_PID:-}"
    desktop_kill_tree "${DESKTOP_DBUS_PID:-}"
    desktop_kill_tree "${DESKTOP_TRAYER_PID:-}"
    if [[ -n ${DESKTOP_XVFB_PID:-} ]]; then
        # Even without the lock, the server must go.
        _desktop_lock_x
        desktop_kill_tree "$DESKTOP_XVFB_PID"
        _desktop_unlock_x
    fi
    if [[ -n ${DESKTOP_DIR:-} && -d $DESKTOP_DIR && -z ${DESKTOP_KEEP:-} ]]; then
        rm -rf "$DESKTOP_DIR"
    fi
    unset DESKTOP_ATSPI_PID DESKTOP_DBUS_PID DESKTOP_TRAYER_PID DESKTOP_XVFB_PID
    return 0
}
