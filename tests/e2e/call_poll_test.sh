#!/usr/bin/env bash
# The home screen's call poll as platform-sim sees it, with the device offline: one request every
# 2 seconds with the user's id, the roles query as it is and the session token; a poll still
# waiting for its answer holds the next one back until it is answered (polls never pile up on a
# platform that does not answer); refused, dropped and broken answers show nothing.
set -euo pipefail
drive=$1
source "$(dirname "$0")/sim_harness.sh" "$2"

roles='role="requester","specialist","guest"'
# The first poll is answered 4.5 s late; the next three fail in three ways.
delay_ms=4500
sim_admin POST /__admin/faults "[
  {\"kind\":\"delay\",\"path\":\"/remote_assistant/*\",\"delay_ms\":$delay_ms},
  {\"kind\":\"invalid_session\",\"path\":\"/remote_assistant/*\"},
  {\"kind\":\"drop\",\"path\":\"/remote_assistant/*\"},
  {\"kind\":\"not_json\",\"path\":\"/remote_assistant/*\"}]" >/dev/null

# The real clock: the platform's times are wall-clock times.
out=$("$drive" --data-dir "$work/data" --reachability offline "$PLATFORM_SIM_LINK" 2>"$work/drive.err" <<'CMDS'
until Home 10
run 13
screen
quit
CMDS
) || fail "driver failed: $(cat "$work/drive.err")"

jq -e '.screen == "Home"' <<<"$out" >/dev/null || fail "home screen not shown: $out"
[ "$(jq '[.nodes[] | select(.name == "internet") | .value // 0] | first' <<<"$out")" = 0 ] ||
  fail "the device was not offline: $out"
for panel in panelModal panelSession; do
  ! is_shown "$out" "$panel" || fail "a failed poll showed $panel: $out"
done
sent=$(jq '[.nodes[] | select(.name == "callPoll") | .value] | first | floor' <<<"$out")
[ "$sent" -ge 4 ] || fail "only $sent polls sent in 13 s"

log=$(sim_admin GET '/__admin/requests?path=/remote_assistant/*')
seen=$(jq '.requests | length' <<<"$log")
# The poll of the last frame may still be on its way when the driver quits.
[ "$seen" -ge $((sent - 1)) ] && [ "$seen" -le "$sent" ] || fail "$sent polls sent, $seen seen: $log"
# A request answered by a fault is not asked for its token.
jq -e --arg q "$roles" 'all(.requests[]; .method == "GET" and .path == "/remote_assistant/users/7/calling"
    and .query == $q and (.auth == "ok" or (.fault != "" and .auth == "-")))' \
  <<<"$log" >/dev/null || fail "a poll with the wrong address, query or token: $log"
jq -e '[.requests[].fault | select(. != "")] | sort == ["delay", "drop", "invalid_session", "not_json"]' \
  <<<"$log" >/dev/null || fail "the faults did not meet the polls: $log"

# Logged when answered: a delayed poll arrived delay_ms before its entry. The late one holds the
# next back until its answer (the next grid time after it, 6 s); then every 2 s.
gaps=$(jq -r --argjson d "$delay_ms" '[.requests[] | .at_ms - (if .fault == "delay" then $d else 0 end)]
    | sort | [range(1; length) as $i | .[$i] - .[$i - 1]] | map(floor) | join(" ")' <<<"$log")
first=1
for gap in $gaps; do
  if [ $first = 1 ]; then
    [ "$gap" -ge "$delay_ms" ] || fail "polls $gaps ms apart: the second did not wait for the first's answer"
    first=0
    continue
  fi
  [ "$gap" -ge 1500 ] && [ "$gap" -le 2500 ] || fail "polls $gaps ms apart, not every 2 s"
done
jq -e '(.requests | map(.fault) | index("delay")) < (.requests | map(.fault) | index("invalid_session"))' \
  <<<"$log" >/dev/null || fail "a poll went out while the first one still waited for its answer: $log"

no_token_in "$work/state" "$work/drive.err" "$PLATFORM_SIM_LOG"
echo "call poll passed ($seen polls, $gaps ms apart)"
