# shellcheck shell=bash
# A private sound server whose only output is a null sink, so that a test can record what a
# program plays. Source this file after desktop.sh, and call sound_start after desktop_start:
# the server lives in the desktop's runtime folder, where programs of the desktop find it.
#
#   sound_start    start PulseAudio with the sink "nullsink"; export SOUND_MONITOR, the source
#                  that records what the sink plays. Returns 2 when a tool is missing (skip
#                  then), 1 when the server does not start; the reason is on stderr.
#   sound_stop     stop it by its process id. Safe to call twice.

_sound_has_sink() {
    pactl list short sinks 2>/dev/null | grep -q nullsink
}

sound_start() {
    local tool
    for tool in pulseaudio pactl parecord; do
        if ! command -v "$tool" >/dev/null; then
            echo "sound.sh: $tool is missing (packages pulseaudio, pulseaudio-utils)" >&2
            return 2
        fi
    done
    mkdir -p "$DESKTOP_DIR/sound-home"
    # Its own home: the server keeps a cookie there, and nothing lands in the user's.
    HOME=$DESKTOP_DIR/sound-home pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit \
        -n --load=module-native-protocol-unix --load='module-null-sink sink_name=nullsink' \
        --load=module-always-sink >"$DESKTOP_DIR/pulseaudio.log" 2>&1 &
    SOUND_PID=$!
    _desktop_wait pulseaudio "$SOUND_PID" _sound_has_sink || return 1
    export SOUND_MONITOR=nullsink.monitor
}

sound_stop() {
    desktop_kill_tree "${SOUND_PID:-}"
    unset SOUND_PID
    return 0
}
