#!/usr/bin/env bash
# ./play web on a port that is already in use says so in one line, at once,
# and neither builds nor serves anything.
set -u
top=$1
listening=$(mktemp)
trap 'kill "$listener" 2>/dev/null; rm -f "$listening"' EXIT
# Something else listening on a free port of 127.0.0.1, for as long as the test runs.
python3 -c 'import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen()
print(s.getsockname()[1], flush=True); time.sleep(120)' >"$listening" &
listener=$!
for _ in $(seq 100); do [ -s "$listening" ] && break; sleep 0.05; done
port=$(cat "$listening")
[ -n "$port" ] || { echo "FAIL: no listener"; exit 1; }
out=$(PORT=$port timeout 60 "$top/play" web 2>&1)
status=$?
[ "$status" -eq 1 ] || { echo "FAIL: exit status $status, not 1:"; echo "$out"; exit 1; }
[ "$(wc -l <<<"$out")" -eq 1 ] || { echo "FAIL: more than one line:"; echo "$out"; exit 1; }
grep -q "port $port on 127.0.0.1 is in use" <<<"$out" || { echo "FAIL: $out"; exit 1; }
echo "ok: $out"
