#!/usr/bin/env bash
# Runs a command on $DISPLAY under a window manager of its own (openbox), which gives real
# activation, focus, maximising and restoring; ends the window manager afterwards.
set -u
ready=$(mktemp -u)
openbox --sm-disable --startup "touch $ready" &
wm=$!
for _ in $(seq 200); do
  [ -e "$ready" ] && break
  sleep 0.05
done
rm -f "$ready"
"$@"
rc=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit "$rc"
