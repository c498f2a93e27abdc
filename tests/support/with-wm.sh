#!/bin/sh
# with-wm.sh WM TEST [ARGS...]: runs TEST under the window manager WM on the X server that
# xvfb-run has started, and ends the window manager afterwards.
wm=$1
shift
"$wm" --sm-disable >/dev/null 2>&1 &
wm_pid=$!
sleep 1  # openbox takes over the screen within a few hundred milliseconds
"$@"
rc=$?
kill "$wm_pid" 2>/dev/null
wait "$wm_pid" 2>/dev/null
exit "$rc"
