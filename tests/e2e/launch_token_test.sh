#!/usr/bin/env bash
# The session token of the launch link is not in the running application's command line, which
# every local user can read in /proc/PID/cmdline: the application hides it in its own argument
# memory. A second launch hands its link to the running one and exits.
#
#   launch_token_test.sh APP
set -euo pipefail
app=$1
# shellcheck source=work_folder.sh
source "$(dirname "$0")/work_folder.sh"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

token="eyJhbGciOiJIUzI1NiJ9.launch-$$-$RANDOM.c2lnbmF0dXJl"
link="tolmoconstruction://mylink?language=pt-BR?link=http://127.0.0.1:9?jwt=$token?user_id=7?user_name=Ana?ambient=demo?client=tolmo?fromLogin=true"
"$app" --data-dir "$work/data" --reachability offline --screenshot-dir "$work/shots" --quit-after 60 "$link" \
  >"$work/first.out" 2>"$work/first.err" &
first=$!
stop_first() { kill "$first" 2>/dev/null || true; wait "$first" 2>/dev/null || true; }
trap 'stop_first; rm -rf "$work"' EXIT

# Running: it has drawn its first screen.
for _ in $(seq 1 600); do
  grep -q '^screenshot:' "$work/first.out" 2>/dev/null && break
  kill -0 "$first" 2>/dev/null || { cat "$work/first.err"; fail "the application ended at start"; }
  sleep 0.05
done
grep -q '^screenshot:' "$work/first.out" || fail "the application drew nothing"

cmdline=$(tr '\0' '\n' <"/proc/$first/cmdline")
! grep -qF -- "$token" <<<"$cmdline" || fail "the session token is in the running application's command line"
stars=$(printf '%*s' "${#token}" '' | tr ' ' '*')
grep -qF -- "?jwt=$stars?user_id=7?" <<<"$cmdline" || fail "the link is not in the command line as expected: $cmdline"
grep -qF -- "--data-dir" <<<"$cmdline" || fail "the other arguments are not in the command line: $cmdline"

# A second launch with another session hands it over and exits; the running one receives it.
second="eyJhbGciOiJIUzI1NiJ9.second-$$-$RANDOM.c2lnbmF0dXJl"
timeout 20 "$app" --data-dir "$work/data" --reachability offline \
  "tolmoconstruction://mylink?jwt=$second?user_email=bruno@tolmo.example" >"$work/second.out" 2>"$work/second.err" ||
  { cat "$work/second.err"; fail "the second launch did not hand its link over and exit"; }
log=$work/state/TOLMO/process/diagnostic.log
for _ in $(seq 1 200); do
  grep -q 'deep link:.*user_email' "$log" 2>/dev/null && break
  sleep 0.05
done
grep -q 'deep link:.*user_email' "$log" || fail "the running application did not receive the second link"
kill -0 "$first" 2>/dev/null || fail "the running application ended"

stop_first
for f in "$work/first.out" "$work/first.err" "$work/second.out" "$work/second.err" "$work/state" "$work/data"; do
  if grep -rqF -e "$token" -e "$second" "$f"; then fail "a session token is in $f"; fi
done
echo "PASS"
