# shellcheck shell=bash
# A private desktop for end-to-end tests, with a D-Bus session and the accessibility bus
# through which the tests read and press the program's controls: an X server with a
# notification area, or a headless Wayland compositor run by an ordinary user. Source this
# file; it only defines functions and sets no shell options.
#
#   desktop_start [--no-tray]
#                      start Xvfb on a free display, a session bus, the accessibility bus and,
#                      unless --no-tray, trayer; export DISPLAY, DBUS_SESSION_BUS_ADDRESS and
#                      XDG_RUNTIME_DIR. Returns 2 when a tool is missing (skip then), 1 when a
#                      service does not start; the reason is on stderr.
#   desktop_start_wayland [--no-tray]
#                      the same on a headless sway: the compositor, its session bus and the
#                      accessibility bus run as DESKTOP_USER (the e2e user when this shell is
#                      root, else this shell's user), and so must the tests' programs
#                      (desktop_as_user). sway's bar is the tray host unless --no-tray.
#                      Exports WAYLAND_DISPLAY, SWAYSOCK, DBUS_SESSION_BUS_ADDRESS,
#                      XDG_RUNTIME_DIR and DESKTOP_SWAY_CONFIG; unsets DISPLAY.
#   desktop_as_user COMMAND...
#                      run COMMAND as DESKTOP_USER, with the desktop's environment only.
#   desktop_stop       stop every process started here, with its children, by process id, and
#                      remove the folder. Safe to call twice; meant for `trap ... EXIT`.
#   desktop_kill_tree PID
#                      stop PID and all its descendants by process id (TERM, then KILL).
#
# DESKTOP_DIR is the folder of this desktop (logs, runtime folder); tests may keep files there.
# On Wayland it belongs to DESKTOP_USER. Set DESKTOP_KEEP=1 to keep it after the stop, to read
# the logs.

# The ordinary user that runs a Wayland desktop when the tests run as root (sway refuses root).
readonly DESKTOP_E2E_USER=veltrac-e2e

# A desktop's own variables for desktop_as_user, and what it started, in order.
DESKTOP_USER_ENV=()
DESKTOP_PIDS=()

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

# _desktop_wait_within SECONDS WHAT PID COMMAND...: wait up to SECONDS for COMMAND to succeed
# while PID lives. The bound is on the clock, not a count of tries: on a busy machine each try
# itself takes a while.
_desktop_wait_within() {
    local seconds=$1 what=$2 pid=$3
    shift 3
    local deadline=$((SECONDS + seconds))
    while :; do
        "$@" && return 0
        if ! kill -0 "$pid" 2>/dev/null; then
            _desktop_log "$what exited at start"
            _desktop_tail_logs
            return 1
        fi
        ((SECONDS < deadline)) || break
        sleep 0.1
    done
    _desktop_log "$what was not ready within $seconds seconds"
    _desktop_tail_logs
    return 1
}

# _desktop_wait WHAT PID COMMAND...: as _desktop_wait_within, for up to 60 s. A service starts
# in a fraction of a second on an idle machine, but in several seconds when the whole suite
# runs side by side with builds; the bound is only there to end a start that hangs.
_desktop_wait() {
    _desktop_wait_within 60 "$@"
}

# _desktop_need PACKAGES TOOL...: whether every tool is there; names the first missing one and
# the packages that bring them.
_desktop_need() {
    local packages=$1 tool
    shift
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            _desktop_log "$tool is missing (packages $packages)"
            return 1
        fi
    done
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
    if ! flock -w 120 "$DESKTOP_X_LOCK"; then
        _desktop_log "another test held the X server lock for 120 seconds"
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

# Whether an X server holds display number $1. A server that was killed leaves its lock file
# (and socket) behind: a lock naming a process that is gone is free, as the X server itself
# takes it; without this, killed servers used up every number in a few hundred runs.
_desktop_display_taken() {
    local lock=/tmp/.X$1-lock pid
    if [[ -e $lock ]]; then
        pid=$(tr -d ' \n' <"$lock" 2>/dev/null)
        [[ -z $pid ]] || kill -0 "$pid" 2>/dev/null && return 0
        rm -f "$lock" "/tmp/.X11-unix/X$1"
        return 1
    fi
    [[ -e /tmp/.X11-unix/X$1 ]]
}

# Whether the X server PID holds display number NUMBER: its lock file names it. The server
# takes the lock file before anything else, long before it answers.
_desktop_x_holds() {
    local pid=$1 number=$2 holder
    holder=$(tr -d ' \n' 2>/dev/null <"/tmp/.X$number-lock")
    [[ $holder == "$pid" ]]
}

# Xvfb on a free display, once it answers. The lock is held only until the new server has taken
# its number (its lock file), not while it starts up: on a busy machine that takes seconds,
# and the other tests' servers would queue behind it.
_desktop_start_x() {
    local display=90 tries status=1
    for ((tries = 0; tries < 5; tries++)); do
        _desktop_lock_x || return 1
        # Far above the displays a person's own session uses.
        while ((display < 200)) && _desktop_display_taken "$display"; do
            display=$((display + 1))
        done
        if ((display >= 200)); then
            _desktop_log "no free X display number between 90 and 199"
            _desktop_unlock_x
            return 1
        fi
        # The server must not inherit the lock, or it would hold it for its whole life.
        # -noreset: by default it resets when its last client leaves, and refuses
        # connections for a moment while it does.
        Xvfb ":$display" -screen 0 "${DESKTOP_XVFB_SCREEN:-1280x1024}x24" -nolisten tcp -noreset \
            {DESKTOP_X_LOCK}>&- >"$DESKTOP_DIR/xvfb.log" 2>&1 &
        DESKTOP_XVFB_PID=$!
        export DISPLAY=:$display
        # A server that ends here found the number taken by one that is not ours (or could not
        # start): the next number.
        _desktop_wait "Xvfb's lock of display $display" "$DESKTOP_XVFB_PID" \
            _desktop_x_holds "$DESKTOP_XVFB_PID" "$display"
        status=$?
        _desktop_unlock_x
        if ((status == 0)); then
            _desktop_wait Xvfb "$DESKTOP_XVFB_PID" _desktop_has_x && return 0
            # Alive but silent for a minute: a fault, not a race.
            kill -0 "$DESKTOP_XVFB_PID" 2>/dev/null && break
        fi
        # Stopped under the lock, as every server is (desktop_stop).
        _desktop_lock_x
        desktop_kill_tree "$DESKTOP_XVFB_PID"
        _desktop_unlock_x
        DESKTOP_XVFB_PID=
        display=$((display + 1))
    done
    return 1
}

desktop_start() {
    local tray=1
    [[ ${1:-} == --no-tray ]] && tray=0
    local packages="xvfb, trayer, dbus-bin, dbus-daemon, xdotool, x11-utils, at-spi2-core"
    _desktop_need "$packages, util-linux" Xvfb trayer dbus-daemon dbus-send xdotool xwininfo \
        flock /usr/libexec/at-spi-bus-launcher || return 2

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

    # The notification area is there before the program looks for it, unless the test starts
    # it later itself (lib/veltrac_e2e.py's Trayer, with these arguments).
    export DESKTOP_TRAYER_ARGS="--edge top --align right --widthtype pixel --width 100 --height 32"
    ((tray)) || return 0
    # shellcheck disable=SC2086 # the arguments are words
    trayer $DESKTOP_TRAYER_ARGS >"$DESKTOP_DIR/trayer.log" 2>&1 &
    DESKTOP_TRAYER_PID=$!
    _desktop_wait trayer "$DESKTOP_TRAYER_PID" _desktop_has_tray || return 1
}

# ---- Wayland ---------------------------------------------------------------------------

# The user of the Wayland desktop: this shell's own, or, as root, the e2e user, created once
# (under a lock: tests run side by side) as a system user without a home or a login shell.
_desktop_user() {
    if ((EUID != 0)); then
        DESKTOP_USER=$(id -un)
        return 0
    fi
    DESKTOP_USER=$DESKTOP_E2E_USER
    if ! command -v useradd >/dev/null || ! command -v setpriv >/dev/null; then
        _desktop_log "useradd or setpriv is missing (packages passwd, util-linux)"
        return 2
    fi
    local lock
    exec {lock}>>"${TMPDIR:-/tmp}/veltrac-e2e-user.lock"
    if ! flock -w 60 "$lock"; then
        _desktop_log "another test held the user lock for 60 seconds"
        exec {lock}>&-
        return 1
    fi
    local status=0
    if ! id -u "$DESKTOP_USER" >/dev/null 2>&1; then
        useradd --system --user-group --no-create-home --home-dir /nonexistent \
            --shell /usr/sbin/nologin "$DESKTOP_USER" || status=1
    fi
    exec {lock}>&-
    ((status == 0)) || _desktop_log "the user $DESKTOP_USER could not be created"
    return $status
}

# The command prefix that runs a command as DESKTOP_USER with the desktop's environment only,
# into the array DESKTOP_USER_PREFIX. setpriv and env replace themselves, so a command started
# in the background with it keeps the process id that $! gives.
_desktop_user_prefix() {
    local -a env=(
        "HOME=$DESKTOP_DIR/home"
        "TMPDIR=$DESKTOP_DIR/tmp"
        "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR"
        "PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin"
        "XDG_SESSION_TYPE=wayland"
        "XDG_CURRENT_DESKTOP=sway"
    )
    [[ -n ${DBUS_SESSION_BUS_ADDRESS:-} ]] && env+=("DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS")
    [[ -n ${WAYLAND_DISPLAY:-} ]] && env+=("WAYLAND_DISPLAY=$WAYLAND_DISPLAY")
    [[ -n ${SWAYSOCK:-} ]] && env+=("SWAYSOCK=$SWAYSOCK")
    [[ -n ${DISPLAY:-} ]] && env+=("DISPLAY=$DISPLAY")
    # A desktop's own variables (lib/desktops.sh), after the defaults above, which they replace.
    env+=("${DESKTOP_USER_ENV[@]}")
    DESKTOP_USER_PREFIX=()
    if ((EUID == 0)); then
        DESKTOP_USER_PREFIX=(setpriv "--reuid=$DESKTOP_USER" "--regid=$DESKTOP_USER" --init-groups)
    fi
    DESKTOP_USER_PREFIX+=(env -i "${env[@]}")
}

desktop_as_user() {
    _desktop_user_prefix
    "${DESKTOP_USER_PREFIX[@]}" "$@"
}

_desktop_has_user_a11y_bus() {
    desktop_as_user dbus-send --session --print-reply --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus \
        2>/dev/null | grep -q 'boolean true'
}

_desktop_has_sway() {
    [[ -S $SWAYSOCK ]] && desktop_as_user swaymsg -t get_version >/dev/null 2>&1
}

_desktop_has_keyboard() {
    desktop_as_user swaymsg -t get_inputs 2>/dev/null | grep -q '"type": "keyboard"'
}

_desktop_has_tray_host() {
    desktop_as_user dbus-send --session --print-reply --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
        string:org.kde.StatusNotifierWatcher 2>/dev/null | grep -q 'boolean true'
}

# A session of DESKTOP_USER without a display yet: its folder, runtime folder, session bus and
# accessibility bus. Exports XDG_RUNTIME_DIR and DBUS_SESSION_BUS_ADDRESS; unsets DISPLAY.
desktop_start_user_session() {
    _desktop_need "dbus-bin, dbus-daemon, at-spi2-core, util-linux" dbus-daemon dbus-send flock \
        /usr/libexec/at-spi-bus-launcher || return 2
    _desktop_user || return
    unset DISPLAY

    DESKTOP_DIR=$(mktemp -d "${TMPDIR:-/tmp}/veltrac-desktop.XXXXXX") || return 1
    mkdir -m 700 "$DESKTOP_DIR/runtime" "$DESKTOP_DIR/home" "$DESKTOP_DIR/tmp"
    export XDG_RUNTIME_DIR=$DESKTOP_DIR/runtime
    if ((EUID == 0)); then
        chown -R "$DESKTOP_USER:" "$DESKTOP_DIR" || return 1
        if ! desktop_as_user test -w "$DESKTOP_DIR/home"; then
            _desktop_log "$DESKTOP_USER cannot reach $DESKTOP_DIR (a private TMPDIR?)"
            return 2
        fi
    fi

    _desktop_user_prefix
    "${DESKTOP_USER_PREFIX[@]}" dbus-daemon --session --nofork \
        --address="unix:path=$XDG_RUNTIME_DIR/bus" --print-address=4 \
        4>"$DESKTOP_DIR/bus-address" >"$DESKTOP_DIR/dbus.log" 2>&1 &
    DESKTOP_DBUS_PID=$!
    _desktop_wait dbus-daemon "$DESKTOP_DBUS_PID" test -s "$DESKTOP_DIR/bus-address" || return 1
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$DESKTOP_DIR/bus-address")
    export DBUS_SESSION_BUS_ADDRESS

    _desktop_user_prefix
    "${DESKTOP_USER_PREFIX[@]}" /usr/libexec/at-spi-bus-launcher --launch-immediately \
        >"$DESKTOP_DIR/atspi.log" 2>&1 &
    DESKTOP_ATSPI_PID=$!
    _desktop_wait at-spi-bus-launcher "$DESKTOP_ATSPI_PID" _desktop_has_user_a11y_bus || return 1
}

desktop_start_wayland() {
    local tray=1
    [[ ${1:-} == --no-tray ]] && tray=0
    _desktop_need "sway, wtype, grim" sway swaybar swaymsg wtype grim || return 2
    desktop_start_user_session || return

    # The bar is sway's tray host (StatusNotifierWatcher on the session bus); a test adds it
    # later, or takes it away, by including this file or not and reloading the configuration.
    cat >"$DESKTOP_DIR/sway-bar.conf" <<'BAR'
bar {
    id tray
    position top
    tray_output *
}
BAR
    export DESKTOP_SWAY_CONFIG=$DESKTOP_DIR/sway.conf
    {
        echo "output HEADLESS-1 resolution 1280x1024"
        echo "xwayland disable"
        # A launcher's activation token brings a window to the front, as in a desktop that
        # honours them.
        echo "focus_on_window_activation focus"
        ((tray)) && echo "include $DESKTOP_DIR/sway-bar.conf"
    } >"$DESKTOP_SWAY_CONFIG"
    ((EUID == 0)) && chown "$DESKTOP_USER:" "$DESKTOP_DIR"/sway*.conf

    _desktop_user_prefix
    "${DESKTOP_USER_PREFIX[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_RENDERER=pixman sway -c "$DESKTOP_SWAY_CONFIG" >"$DESKTOP_DIR/sway.log" 2>&1 &
    DESKTOP_SWAY_PID=$!
    export SWAYSOCK=$XDG_RUNTIME_DIR/sway-ipc.$(id -u "$DESKTOP_USER").$DESKTOP_SWAY_PID.sock
    _desktop_wait sway "$DESKTOP_SWAY_PID" _desktop_has_sway || return 1
    local socket
    for socket in "$XDG_RUNTIME_DIR"/wayland-*; do
        [[ -S $socket ]] && export WAYLAND_DISPLAY=${socket##*/} && break
    done
    if [[ -z ${WAYLAND_DISPLAY:-} ]]; then
        _desktop_log "sway made no Wayland socket"
        _desktop_tail_logs
        return 1
    fi
    if ((tray)); then
        _desktop_wait swaybar "$DESKTOP_SWAY_PID" _desktop_has_tray_host || return 1
    fi
    # A keyboard for the whole session, as a real seat has: each wtype run brings a virtual
    # keyboard that lives only as long as the run, and a program that never had a keyboard
    # would miss the keys while it asks the compositor for one. This one presses nothing and
    # waits (for a day, far beyond any test).
    _desktop_user_prefix
    "${DESKTOP_USER_PREFIX[@]}" wtype -s 86400000 >"$DESKTOP_DIR/keyboard.log" 2>&1 &
    DESKTOP_KEYBOARD_PID=$!
    _desktop_wait "the session's keyboard" "$DESKTOP_KEYBOARD_PID" _desktop_has_keyboard ||
        return 1
}

desktop_stop() {
    # What lib/desktops.sh started, the last first.
    local i
    for ((i = ${#DESKTOP_PIDS[@]} - 1; i >= 0; i--)); do
        desktop_kill_tree "${DESKTOP_PIDS[i]}"
    done
    DESKTOP_PIDS=()
    # The buses first: the accessibility services may still talk to the X server.
    desktop_kill_tree "${DESKTOP_ATSPI_PID:-}"
    desktop_kill_tree "${DESKTOP_DBUS_PID:-}"
    desktop_kill_tree "${DESKTOP_TRAYER_PID:-}"
    # The compositor, what it started (its bar) and its keyboard.
    desktop_kill_tree "${DESKTOP_KEYBOARD_PID:-}"
    desktop_kill_tree "${DESKTOP_SWAY_PID:-}"
    if [[ -n ${DESKTOP_XVFB_PID:-} ]]; then
        # Even without the lock, the server must go.
        _desktop_lock_x
        desktop_kill_tree "$DESKTOP_XVFB_PID"
        _desktop_unlock_x
    fi
    if [[ -n ${DESKTOP_DIR:-} && -d $DESKTOP_DIR && -z ${DESKTOP_KEEP:-} ]]; then
        rm -rf "$DESKTOP_DIR"
    fi
    unset DESKTOP_ATSPI_PID DESKTOP_DBUS_PID DESKTOP_TRAYER_PID DESKTOP_XVFB_PID \
        DESKTOP_SWAY_PID DESKTOP_KEYBOARD_PID
    return 0
}
