#!/usr/bin/env bash
# The process menu through the headless driver: the session with its token masked, the menu on
# the begin panel, notes dictated then typed, more evidence of the step's type from the menu, the
# K-th alternative of a question picked by NAME#K, and the exit back to the home screen.
set -euo pipefail
drive=$1
fixture=$2
revisions=$3
# shellcheck source=work_folder.sh
source "$(dirname "$0")/work_folder.sh"

data=$work/data
install_revision "$fixture" "$revisions/tour" "$data" 41
id=41
photo=$revisions/tour/media/process/41-c2.jpg
video=$revisions/tour/media/process/41-c3.mp4

# One PPE item page: confirmed, then Next. One tool item page: not used, a video, then Next.
ppe="click btYes
run 0.1
click btNext
run 0.6"
# The same through NAME#K: the first btYes of the current panel, not of the panels before it.
ppeFirst="click btYes#1
run 0.1
click btNext
run 0.6"
tool="click btNo
run 0.1
evidence $video
click btEvidence
run 0.3
click btNext
run 0.6"

out=$("$drive" --keep-going --virtual-clock --data-dir "$data" --reachability offline \
  'tolmoconstruction://mylink?language=en?fromLogin=true?user_name=Ana?jwt=tok-SECRET' 2>"$work/stderr" <<CMDS
until Home 10
open $id
run 0.5
session
click btMenu
run 0.4
screen
click btCloseMenu
run 0.4
click btNext
run 0.6
click btMenu
run 0.4
click btNotes
run 0.5
click btMicOn
dictate open the valve
screen
notes Seal worn on the left
screen
click btCloseMenu
run 0.4
click btNext
run 0.6
evidence $photo
click btEvidence
run 0.3
click btCloseModal
evidence $photo
click btMenu
run 0.4
click btEvidences
run 0.8
screen
click btNext
run 0.6
click btYes
run 0.1
click btNext
run 0.6
$ppe
$ppeFirst
$ppe
$tool
$tool
screen
click btAlternative#2
run 0.1
screen
click btMenu
run 0.4
click btExit
run 0.5
click menuExitButton
run 1.2
screen
CMDS
) || { grep 'tolmo-drive:' "$work/stderr"; fail "a driver command failed"; }
session=$(echo "$out" | sed -n 1p)
begin=$(echo "$out" | sed -n 2p)
dictated=$(echo "$out" | sed -n 3p)
typed=$(echo "$out" | sed -n 4p)
more=$(echo "$out" | sed -n 5p)
question=$(echo "$out" | sed -n 6p)
picked=$(echo "$out" | sed -n 7p)
home=$(echo "$out" | sed -n 8p)

echo "$session" | grep -q '"jwt":"<held>"' || fail "the token is not shown as held: $session"
echo "$out $(cat "$work/stderr")" | grep -q 'tok-SECRET' && fail "the token was printed"
echo "$session" | grep -q '"user_name":"Ana"' || fail "session fields missing: $session"
echo "$session" | grep -q '"processId":41' || fail "process fields missing: $session"

echo "$begin" | grep -q '"name":"menuTitle","text":"Process menu"' || fail "no menu on the begin panel: $begin"
echo "$begin" | grep -q '"name":"btExit"' || fail "no exit entry on the begin panel"
echo "$begin" | grep -q '"name":"btNotes"' && fail "notes offered on the begin panel"

echo "$dictated" | grep -q '"name":"notes","text":"open the valve"' || fail "dictation did not reach the notes: $dictated"
echo "$dictated" | grep -q '"name":"btMicOn"' || fail "start button not back after the end of speech"
echo "$dictated" | grep -q '"name":"btMicOff"' && fail "stop button still shown"
echo "$typed" | grep -q '"name":"notes","text":"Seal worn on the left"' || fail "typed notes missing: $typed"

photos=("$data"/evidences/*.jpg)
[ ${#photos[@]} = 2 ] || fail "expected the step's photo and one more from the menu, found: $(ls "$data/evidences")"
echo "$more" | grep -q '"name":"panelMenu"' && fail "menu still open after the evidence entry"

echo "$question" | grep -q '"name":"titleStepName","text":"Pressure gauge reading"' || fail "not on the question: $question"
echo "$question" | grep -q '"name":"btNext","interactable":false' || fail "Next open before an answer"
echo "$picked" | grep -q '"name":"btNext","interactable":true' || fail "btAlternative#2 chose nothing: $picked"
# The one alternative drawn as chosen is the second of the panel.
[ "$(echo "$picked" | grep -o '"media":"btBack_o"' | wc -l)" = 1 ] || fail "not one alternative chosen: $picked"
chosen=$(echo "$picked" | sed 's/.*"media":"btBack_o"//' | grep -o '"name":"text","text":"[^"]*"' | head -1)
[ "$chosen" = '"name":"text","text":"2 to 4 bar"' ] || fail "btAlternative#2 chose $chosen"

# An index names a shown node from 1: past the last one, 0 or not a number is an error.
errors=$(printf 'until Home 10\nopen %s\nrun 0.5\nclick btNext#2\nclick btNext#0\nclick btNext#x\nclick btNext#1\n' "$id" |
  "$drive" --keep-going --virtual-clock --data-dir "$data" --reachability offline \
  'tolmoconstruction://mylink?language=en?fromLogin=true' 2>&1 >/dev/null | grep 'tolmo-drive:' || true)
[ "$(echo "$errors" | grep -c 'no node named btNext#')" = 3 ] || fail "bad indexes not refused: $errors"
echo "$errors" | grep -q 'btNext#1' && fail "btNext#1 not found: $errors"

echo "$home" | grep -q '"screen":"Home"' || fail "exit did not reach the home screen: $home"
records=$(ls "$data"/logs/ | wc -l)
[ "$records" -ge 1 ] || fail "no log records kept"
echo "menu run passed"
