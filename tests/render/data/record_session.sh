#!/bin/sh
# Plays a short session in the real window with X events: waits for the window, taps OK on the
# instructions (the middle of the window, a little below), walks forward and turns, closes.
# usage: session.sh PROGRAM DATA_DIR RECORDING
set -e
"$1" --scene Gameplay11 --size 960x540 --data-dir "$2" --record "$3" &
game=$!
window=$(xdotool search --sync --name "City Patrol" | head -1)
sleep 1.5
xdotool mousemove --window "$window" 480 340 click 1
sleep 0.5
xdotool keydown w
sleep 1
xdotool keydown d
sleep 0.4
xdotool keyup d keyup w
sleep 0.5
kill -TERM "$game"
wait "$game"
