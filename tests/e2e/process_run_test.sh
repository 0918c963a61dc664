#!/usr/bin/env bash
# A scripted run of a downloaded revision on the process screen through the headless driver:
# value decisions answered by typing, Back and Next, to the end panel.
set -euo pipefail
drive=$1
fixture=$2
revisions=$3
# shellcheck source=work_folder.sh
source "$(dirname "$0")/work_folder.sh"

data=$work/data
install_revision "$fixture" "$revisions/values" "$data" 43
id=43

out=$("$drive" --virtual-clock --data-dir "$data" --reachability offline \
  'tolmoconstruction://mylink?language=en?fromLogin=true?user_name=Ana' <<CMDS
until Home 10
open $id
run 0.5
click btNext
run 0.6
screen
type dataInput 1,0
click btValidate
run 0.1
click btNext
run 0.6
click btBack
run 0.6
screen
type dataInput 2,0
click btValidate
run 0.1
click btNext
run 0.6
type dataInput ok
click btValidate
run 0.1
click btNext
run 0.6
type dataInput 6
click btValidate
run 0.1
click btNext
run 0.6
screen
CMDS
)
first=$(echo "$out" | sed -n 1p)
back=$(echo "$out" | sed -n 2p)
last=$(echo "$out" | sed -n 3p)
echo "$first" | grep -q '"name":"titleStepName","text":"[^"]*"' || fail "no step title on the first decision"
echo "$first" | grep -q '"name":"dataInput"' || fail "the value input is not shown: $first"
# 1,0 is outside 1,5..2.5: the no branch (r1); Back returns to the decision.
echo "$back" | grep -q '"name":"btNext","interactable":false' || fail "Next open after Back to the decision"
echo "$last" | grep -q '"name":"PanelEnd"' || fail "end panel not reached: $last"
echo "$last" | grep -q '"text":"Process finished:"' || fail "end texts missing"
echo "$last" | grep -q '"name":"btBack","interactable":false' || fail "Back still open on the end panel"
echo "process run passed"
