#!/usr/bin/env bash
# The driver prints what the screens show, also texts that are not valid UTF-8 (a link's user name
# here): as JSON with replacement characters, never an abort.
#
#   drive_text_test.sh DRIVE
set -euo pipefail
drive=$1
# shellcheck source=work_folder.sh
source "$(dirname "$0")/work_folder.sh"

link=$'tolmoconstruction://mylink?language=pt-BR?user_name=Ana\xff\xfe Souza?customer_name=ACME\xc3?ambient=demo?client=tolmo?fromLogin=true'
out=$("$drive" --virtual-clock --data-dir "$work/data" --reachability offline "$link" <<'CMDS' 2>"$work/drive.err"
until Home 10
screen
session
quit
CMDS
) || { cat "$work/drive.err"; fail "the driver failed on a text that is not UTF-8"; }

[ "$(wc -l <<<"$out")" -eq 2 ] || fail "expected two lines of JSON: $out"
screen=$(sed -n 1p <<<"$out")
session=$(sed -n 2p <<<"$out")
jq -e . <<<"$screen" >/dev/null || fail "screen is not JSON: $screen"
jq -e . <<<"$session" >/dev/null || fail "session is not JSON: $session"
# Each byte that is not UTF-8 is one replacement character; the rest stays as it was.
replaced=$'Ana\uFFFD\uFFFD Souza'
[ "$(jq -r .user_name <<<"$session")" = "$replaced" ] || fail "user name not printed with replacements: $session"
[ "$(jq -r .customer_name <<<"$session")" = $'ACME\uFFFD' ] || fail "customer name not printed with a replacement: $session"
jq -e --arg t "Olá, $replaced" 'any(.nodes[]; .text == $t)' <<<"$screen" >/dev/null ||
  fail "the greeting is not printed with replacements: $screen"
echo "PASS"
