# shellcheck shell=bash
# The desktops people log into, headless, for end-to-end tests: GNOME Shell (with or without
# its AppIndicator tray), Plasma on Wayland and XFCE on an X server. Each runs as
# DESKTOP_USER (lib/desktop.sh) with its own session bus and accessibility bus. Source after
# lib/desktop.sh; it only defines functions.
#
#   desktop_start_gnome [--no-tray]
#                      gnome-shell --headless on a virtual monitor, with a test extension that
#                      opens the shell's Eval (pointer, keys and the window list go through it)
#                      and, unless --no-tray, the AppIndicator extension.
#   desktop_start_plasma
#                      kwin_wayland --virtual, kactivitymanagerd, kded5 (the tray's watcher) and
#                      plasmashell (the panel and its tray host). DESKTOP_PANEL_PID: plasmashell.
#   desktop_start_xfce xfwm4 and xfce4-panel (a tray and a task list) on Xvfb.
#                      DESKTOP_PANEL_PID: the panel.
#
# Each exports DESKTOP_NAME and what its clients need (WAYLAND_DISPLAY or DISPLAY, the buses),
# and DESKTOP_USER_ENV holds the session's variables for desktop_as_user. Returns 2 when a
# piece is not installed (skip), 1 when it does not start.

readonly DESKTOP_SCREEN_WIDTH=1280 DESKTOP_SCREEN_HEIGHT=1024

# _desktop_spawn NAME COMMAND...: COMMAND as the desktop's user in the background, its output
# in NAME.log, its process id in DESKTOP_LAST_PID and at the end of DESKTOP_PIDS.
_desktop_spawn() {
    local name=$1
    shift
    _desktop_user_prefix
    "${DESKTOP_USER_PREFIX[@]}" "$@" >"$DESKTOP_DIR/$name.log" 2>&1 </dev/null &
    DESKTOP_LAST_PID=$!
    DESKTOP_PIDS+=("$DESKTOP_LAST_PID")
}

_desktop_bus_has() {
    desktop_as_user dbus-send --session --print-reply --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null |
        grep -q 'boolean true'
}

_desktop_bus_has_prefix() {
    desktop_as_user dbus-send --session --print-reply --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.ListNames 2>/dev/null | grep -q "\"$1"
}

# _desktop_wait_long WHAT PID COMMAND...: as _desktop_wait, for up to 60 s (a desktop's shell
# takes several seconds to start on a busy machine).
_desktop_wait_long() {
    _desktop_wait_within 60 "$@"
}

_desktop_own_files() {
    ((EUID == 0)) && chown -R "$DESKTOP_USER:" "$@"
    return 0
}

# ---- GNOME Shell -------------------------------------------------------------------------

readonly DESKTOP_GNOME_EVAL_EXTENSION=veltrac-e2e-eval@veltrac.test
readonly DESKTOP_GNOME_TRAY_EXTENSION=ubuntu-appindicators@ubuntu.com

_desktop_gnome_eval_ready() {
    desktop_as_user gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method org.gnome.Shell.Eval 'global.context.unsafe_mode' 2>/dev/null |
        grep -q "(true, 'true')"
}

desktop_start_gnome() {
    local tray=1
    [[ ${1:-} == --no-tray ]] && tray=0
    _desktop_need "gnome-shell, libglib2.0-bin" gnome-shell gdbus gsettings || return 2
    if ((tray)) && [[ ! -d /usr/share/gnome-shell/extensions/$DESKTOP_GNOME_TRAY_EXTENSION ]]; then
        _desktop_log "the AppIndicator extension is missing (gnome-shell-extension-appindicator)"
        return 2
    fi
    desktop_start_user_session || return

    # The shell asks the system bus for logind and others; a private one answers that none is
    # there.
    cat >"$DESKTOP_DIR/system-bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$DESKTOP_DIR/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_type="method_return"/>
    <allow send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="signal"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
  </policy>
</busconfig>
CONF
    local extension=$DESKTOP_DIR/home/.local/share/gnome-shell/extensions/$DESKTOP_GNOME_EVAL_EXTENSION
    mkdir -p "$extension"
    cat >"$extension/metadata.json" <<JSON
{"uuid": "$DESKTOP_GNOME_EVAL_EXTENSION", "name": "Veltrac e2e", "description": "Opens Eval",
 "shell-version": ["43"]}
JSON
    cat >"$extension/extension.js" <<'JS'
function init() {}
function enable() { global.context.unsafe_mode = true; }
function disable() {}
JS
    _desktop_own_files "$DESKTOP_DIR"

    _desktop_spawn system-bus dbus-daemon --config-file="$DESKTOP_DIR/system-bus.conf" --nofork
    _desktop_wait "the private system bus" "$DESKTOP_LAST_PID" \
        test -S "$DESKTOP_DIR/system_bus_socket" || return 1
    export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$DESKTOP_DIR/system_bus_socket

    DESKTOP_USER_ENV=(
        "DBUS_SYSTEM_BUS_ADDRESS=$DBUS_SYSTEM_BUS_ADDRESS"
        "XDG_SESSION_TYPE=wayland"
        "XDG_CURRENT_DESKTOP=GNOME"
        "XDG_SESSION_DESKTOP=gnome"
        "XDG_CONFIG_HOME=$DESKTOP_DIR/home/.config"
        "XDG_DATA_HOME=$DESKTOP_DIR/home/.local/share"
    )
    local extensions="'$DESKTOP_GNOME_EVAL_EXTENSION'"
    ((tray)) && extensions+=", '$DESKTOP_GNOME_TRAY_EXTENSION'"
    # Written through dconf, which the session bus starts, before the shell reads it.
    desktop_as_user gsettings set org.gnome.shell enabled-extensions "[$extensions]" || return 1
    desktop_as_user gsettings set org.gnome.shell disable-user-extensions false || return 1
    desktop_as_user gsettings set org.gnome.shell welcome-dialog-last-shown-version "'999'" \
        2>/dev/null
    # No banner over the screenshots (the shell's own news of its headless session), and
    # windows that come and go at once rather than through an animation.
    desktop_as_user gsettings set org.gnome.desktop.notifications show-banners false
    desktop_as_user gsettings set org.gnome.desktop.interface enable-animations false

    export WAYLAND_DISPLAY=wayland-gn
    _desktop_spawn gnome-shell gnome-shell --headless --wayland --no-x11 \
        --virtual-monitor "${DESKTOP_SCREEN_WIDTH}x$DESKTOP_SCREEN_HEIGHT" \
        --wayland-display "$WAYLAND_DISPLAY"
    DESKTOP_SHELL_PID=$DESKTOP_LAST_PID
    _desktop_wait_long gnome-shell "$DESKTOP_SHELL_PID" _desktop_gnome_eval_ready || return 1
    if ((tray)); then
        _desktop_wait_long "the AppIndicator extension" "$DESKTOP_SHELL_PID" \
            _desktop_bus_has org.kde.StatusNotifierWatcher || return 1
    fi
    DESKTOP_USER_ENV+=("WAYLAND_DISPLAY=$WAYLAND_DISPLAY")
    export DESKTOP_NAME=gnome DESKTOP_SHELL_PID
}

# ---- Plasma on Wayland ---------------------------------------------------------------------

desktop_start_plasma() {
    _desktop_need "kwin-wayland, kded5, kactivitymanagerd, plasma-workspace" kwin_wayland kded5 \
        plasmashell || return 2
    local activities=/usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd
    [[ -x $activities ]] || activities=$(command -v kactivitymanagerd) || {
        _desktop_log "kactivitymanagerd is missing (package kactivitymanagerd)"
        return 2
    }
    desktop_start_user_session || return

    # Debian's kwin_wayland carries a file capability (CAP_SYS_NICE) that an unprivileged user
    # without it may not execute: a copy has none.
    cp /usr/bin/kwin_wayland "$DESKTOP_DIR/kwin_wayland" || return 1
    _desktop_own_files "$DESKTOP_DIR/kwin_wayland"

    export WAYLAND_DISPLAY=wayland-kde
    DESKTOP_USER_ENV=(
        "XDG_SESSION_TYPE=wayland"
        "XDG_CURRENT_DESKTOP=KDE"
        "KDE_FULL_SESSION=true"
        "KDE_SESSION_VERSION=5"
        "KWIN_WAYLAND_NO_PERMISSION_CHECKS=1"
        "KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1"
        "QT_QPA_PLATFORM=wayland"
        "XDG_CONFIG_HOME=$DESKTOP_DIR/home/.config"
        "XDG_DATA_HOME=$DESKTOP_DIR/home/.local/share"
        "XDG_CACHE_HOME=$DESKTOP_DIR/home/.cache"
    )
    _desktop_spawn kwin "$DESKTOP_DIR/kwin_wayland" --virtual --width "$DESKTOP_SCREEN_WIDTH" \
        --height "$DESKTOP_SCREEN_HEIGHT" --socket "$WAYLAND_DISPLAY" --no-lockscreen
    DESKTOP_KWIN_PID=$DESKTOP_LAST_PID
    _desktop_wait_long kwin_wayland "$DESKTOP_KWIN_PID" test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ||
        return 1
    _desktop_wait_long kwin_wayland "$DESKTOP_KWIN_PID" _desktop_bus_has org.kde.KWin || return 1
    DESKTOP_USER_ENV+=("WAYLAND_DISPLAY=$WAYLAND_DISPLAY")

    _desktop_spawn kactivitymanagerd "$activities"
    _desktop_spawn kded5 kded5
    _desktop_wait_long kded5 "$DESKTOP_LAST_PID" _desktop_bus_has org.kde.StatusNotifierWatcher ||
        return 1
    _desktop_spawn plasmashell plasmashell --no-respawn
    DESKTOP_PANEL_PID=$DESKTOP_LAST_PID
    _desktop_wait_long plasmashell "$DESKTOP_PANEL_PID" \
        _desktop_bus_has_prefix org.kde.StatusNotifierHost- || return 1
    export DESKTOP_NAME=plasma DESKTOP_KWIN_PID DESKTOP_PANEL_PID
}

# ---- XFCE on an X server -------------------------------------------------------------------

_desktop_has_xfce_panel() {
    desktop_as_user xwininfo -root -tree 2>/dev/null | grep -q '"xfce4-panel" "Xfce4-panel"' &&
        desktop_as_user xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

desktop_start_xfce() {
    _desktop_need "xfwm4, xfce4-panel, xvfb, x11-utils" xfwm4 xfce4-panel Xvfb xwininfo xprop \
        xdotool || return 2
    if [[ ! -f /etc/xdg/xfce4/panel/default.xml ]]; then
        _desktop_log "the panel's default layout is missing (package xfce4-panel)"
        return 2
    fi
    desktop_start_user_session || return
    _desktop_start_x || return 1

    # The panel of a first login: a task list and a tray for XEmbed and StatusNotifierItem icons.
    local channels=$DESKTOP_DIR/home/.config/xfce4/xfconf/xfce-perchannel-xml
    mkdir -p "$channels"
    cp /etc/xdg/xfce4/panel/default.xml "$channels/xfce4-panel.xml"
    _desktop_own_files "$DESKTOP_DIR/home"

    DESKTOP_USER_ENV=(
        "XDG_SESSION_TYPE=x11"
        "XDG_CURRENT_DESKTOP=XFCE"
        "XDG_CONFIG_HOME=$DESKTOP_DIR/home/.config"
        "XDG_DATA_HOME=$DESKTOP_DIR/home/.local/share"
        "XDG_CACHE_HOME=$DESKTOP_DIR/home/.cache"
    )
    _desktop_spawn xfwm4 xfwm4 --compositor=off
    _desktop_spawn xfce4-panel xfce4-panel --disable-wm-check
    DESKTOP_PANEL_PID=$DESKTOP_LAST_PID
    _desktop_wait_long xfce4-panel "$DESKTOP_PANEL_PID" _desktop_has_xfce_panel || return 1
    export DESKTOP_NAME=xfce DESKTOP_PANEL_PID
}
