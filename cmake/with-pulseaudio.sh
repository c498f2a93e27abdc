#!/usr/bin/env bash
# Runs a command against a PulseAudio daemon of its own: one null sink "test", whose monitor
# "test.monitor" records what plays, in a private runtime folder; ends the daemon afterwards.
# The command finds it through PULSE_SERVER, and its pid in QUORVEL_TEST_PULSE_PID (tests that
# stop it with SIGSTOP). Works as root too: pulseaudio only warns that it was not meant for root.
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-pulse.XXXXXX")
chmod 700 "$dir"
# No client may start a daemon of its own when this one is stopped or gone.
printf 'autospawn = no\n' > "$dir/client.conf"
HOME=$dir XDG_RUNTIME_DIR=$dir XDG_CONFIG_HOME=$dir pulseaudio -n --daemonize=no \
  --exit-idle-time=-1 --use-pid-file=no --realtime=no --high-priority=no --log-level=error \
  --load="module-null-sink sink_name=test" \
  --load="module-native-protocol-unix auth-anonymous=1 socket=$dir/native" &
daemon=$!
export XDG_RUNTIME_DIR=$dir PULSE_CLIENTCONFIG=$dir/client.conf
export PULSE_SERVER=unix:$dir/native PULSE_SINK=test QUORVEL_TEST_PULSE_PID=$daemon
up=0
for _ in $(seq 200); do
  if pactl info >/dev/null 2>&1; then up=1; break; fi
  kill -0 "$daemon" 2>/dev/null || break
  sleep 0.05
done
if [ "$up" = 1 ]; then
  "$@"
  rc=$?
else
  echo "with-pulseaudio.sh: the sound server did not start" >&2
  rc=1
fi
kill -CONT "$daemon" 2>/dev/null
kill "$daemon" 2>/dev/null
wait "$daemon" 2>/dev/null
rm -rf "$dir"
exit "$rc"
