#!/usr/bin/env bash
# A module tile of the home screen hands the session over by link through the desktop's URL
# handler: the link to "tolmoalerts" for a user without json_alerts, exactly as the module builds
# it (it ends with "?json_alerts="); a handler that fails shows the module-not-installed message
# naming the customer. A fake xdg-open first on PATH writes down the link instead of opening it.
set -euo pipefail
drive=$1
source "$(dirname "$0")/sim_harness.sh" "$2"

mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<'SH'
#!/bin/sh
printf '%s\n' "$1" >>"$OPENED_LINKS"
exit "${OPENER_STATUS:-0}"
SH
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH" OPENED_LINKS="$work/opened"

expected="tolmoalerts://mylink?language=pt-BR?link=$PLATFORM_SIM_URL?jwt=$PLATFORM_SIM_TOKEN?user_id=7"
expected+="?user_name=Ana Souza?user_email=ana.souza@tolmo.example?customer_id=2?customer_name=TOLMO DEMO CUSTOMER"
expected+="?device_id=?session_id=?ambient=demo?client=tolmo?arSupport=False?fromLogin=True?modules=2,6,7,10"
expected+="?json_alerts="
masked() { printf '%s' "${1//"$PLATFORM_SIM_TOKEN"/<token>}"; }

# handler status | what the home screen shows afterwards
cases=(
  "0|"
  "1|Entre em contato com com o suporte \"TOLMO DEMO CUSTOMER\" para solicitar a instalação."
)
for case in "${cases[@]}"; do
  status=${case%%|*}
  message=${case#*|}
  rm -f "$OPENED_LINKS"
  out=$(OPENER_STATUS=$status "$drive" --data-dir "$work/data" --reachability online "$PLATFORM_SIM_LINK" \
    2>"$work/drive.err" <<'CMDS'
until Home 10
run 1.5
click btModules
run 1
click tolmoAlerts
run 1
screen
quit
CMDS
  ) || fail "handler $status: driver failed: $(cat "$work/drive.err")"

  [ -e "$OPENED_LINKS" ] || fail "handler $status: the URL handler was not started"
  [ "$(wc -l <"$OPENED_LINKS")" = 1 ] || fail "handler $status: $(wc -l <"$OPENED_LINKS") links opened, not 1"
  opened=$(cat "$OPENED_LINKS")
  [ "$opened" = "$expected" ] ||
    fail "handler $status: the hand-over link is $(masked "$opened"), not $(masked "$expected")"
  [[ "$opened" == *"?json_alerts=" ]] || fail "handler $status: the link does not end with ?json_alerts="

  if [ -z "$message" ]; then
    ! is_shown "$out" panelModal || fail "handler $status: a message after a success: $out"
  else
    is_shown "$out" panelModal || fail "handler $status: no message: $out"
    [ "$(shown_text "$out" titleProblem)" = "Módulo não instalado no device" ] || fail "handler $status: $out"
    [ "$(shown_text "$out" textProblem)" = "$message" ] || fail "handler $status: $out"
  fi
  jq -e '.screen == "Home"' <<<"$out" >/dev/null || fail "handler $status: the home screen was left: $out"
  # The link carries the session by design: it never reaches a log.
  no_token_in "$work/state" "$work/drive.err" "$PLATFORM_SIM_LOG"
done
echo "module hand-over passed"
