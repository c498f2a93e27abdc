#!/usr/bin/env bash
# Runs a command on an Xvfb server of its own: with-xvfb.sh WIDTHxHEIGHTxDEPTH COMMAND...
# Xvfb picks a free display itself (-displayfd) and names it only once it takes connections, so
# tests started side by side never race for one display number, as xvfb-run -a can.
set -u
screen=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-xvfb.XXXXXX")
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
display=
for _ in $(seq 400); do
  display=$(head -n 1 "$dir/display")
  [ -n "$display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if [ -n "$display" ]; then
  DISPLAY=:$display "$@"
  rc=$?
else
  echo "with-xvfb.sh: Xvfb did not start:" >&2
  cat "$dir/log" >&2
  rc=1
fi
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$dir"
exit "$rc"
