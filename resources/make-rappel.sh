#!/bin/sh
# Regenerates rappel.wav, the alarm sound: three bell strokes of 0.42 s each,
# 22050 Hz, mono, 16-bit PCM, peak at -3 dBFS. Needs sox.
# The output is the same byte for byte on every run: no dither (-D) and
# repeatable processing (-R).
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

sox="sox -R -D"
float="-r 22050 -c 1 -e floating-point -b 32"

# One stroke: a bright fundamental with two weaker overtones (the upper one
# slightly out of tune, as in a real bell), struck and then fading away.
$sox -n $float "$tmp/p1.wav" synth 0.40 sine 1318.5
$sox -n $float "$tmp/p2.wav" synth 0.40 sine 2637
$sox -n $float "$tmp/p3.wav" synth 0.40 sine 3639
$sox -m -v 1.0 "$tmp/p1.wav" -v 0.35 "$tmp/p2.wav" -v 0.18 "$tmp/p3.wav" \
    $float "$tmp/stroke.wav" fade l 0.004 0.40 0.39 pad 0 0.02

# Three strokes in a row, then the level set so that the peak is -3 dBFS.
$sox "$tmp/stroke.wav" "$tmp/stroke.wav" "$tmp/stroke.wav" \
    -r 22050 -c 1 -e signed-integer -b 16 rappel.wav gain -n -3
