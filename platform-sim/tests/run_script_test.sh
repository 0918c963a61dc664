#!/usr/bin/env bash
# scripts/platform-sim-run: starts the program on a free port with a temporary database, hands the
# address to a command or a sourcing test, and stops it afterwards, also when the command fails.
set -euo pipefail
script=$1
export PLATFORM_SIM=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
gone() { ! kill -0 "$1" 2>/dev/null; }
# GET PORT TOKEN TARGET: the whole answer, head and body, over bash's own TCP.
get() {
  exec 3<>"/dev/tcp/127.0.0.1/$1"
  printf 'GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: %s\r\nConnection: close\r\n\r\n' "$3" "$2" >&3
  cat <&3
  exec 3<&-
}
export -f get
poll='/remote_assistant/users/7/calling?role="requester","specialist","guest"'

# 1. A command: it sees the address, the platform answers it, and the platform is gone after.
"$script" --token tok-A -- bash -c '
  echo "$PLATFORM_SIM_PID" > "$0/pid"; echo "$PLATFORM_SIM_DB" > "$0/db"
  [[ "$PLATFORM_SIM_URL" == "http://127.0.0.1:$PLATFORM_SIM_PORT" ]] || exit 10
  get "$PLATFORM_SIM_PORT" tok-A "$1" | grep -q "\"type\":\"S\"" || exit 11
  get "$PLATFORM_SIM_PORT" wrong "$1" | grep -q "Invalid Session" || exit 12
  grep -q "auth=ok" "$PLATFORM_SIM_LOG" || exit 13' "$work" "$poll" || fail "command run: status $?"
gone "$(cat "$work/pid")" || fail "platform-sim still running after the command"
[ ! -e "$(cat "$work/db")" ] || fail "temporary database left behind"

# 2. A failing command: its status comes back and the platform is stopped all the same.
set +e
"$script" -- bash -c 'echo "$PLATFORM_SIM_PID" > "$0/pid"; exit 7' "$work"
status=$?
set -e
[ "$status" = 7 ] || fail "status $status instead of 7"
gone "$(cat "$work/pid")" || fail "platform-sim still running after a failed command"

# 3. Sourced by a test that has its own EXIT trap: both run when the test ends.
set +e
(
  trap 'touch "$work/own-trap-ran"' EXIT
  source "$script"
  platform_sim_start --token tok-B || exit 20
  echo "$PLATFORM_SIM_PID" > "$work/pid"
  get "$PLATFORM_SIM_PORT" tok-B "$poll" | grep -q "\"type\":\"S\"" || exit 21
  exit 3
)
status=$?
set -e
[ "$status" = 3 ] || fail "sourced run: status $status instead of 3"
[ -e "$work/own-trap-ran" ] || fail "the test's own EXIT trap did not run"
gone "$(cat "$work/pid")" || fail "platform-sim still running after the sourcing shell ended"

# 4. A data set that does not load: the start fails with the program's message.
set +e
out=$( (source "$script"; platform_sim_start --data "$work/none") 2>&1 )
status=$?
set -e
[ "$status" != 0 ] || fail "a start without a data set succeeded"
echo "$out" | grep -q "data set $work/none: not a folder" || fail "message missing: $out"
echo "ok"
