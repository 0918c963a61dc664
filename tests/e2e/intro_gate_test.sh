#!/usr/bin/env bash
# The intro gate against real files: environment change wipes the top-level files and keeps the
# saved processes; the same environment keeps the ambient file as it is; no session shows the
# identification panel.
set -euo pipefail
drive=$1
kro=$2
# shellcheck source=work_folder.sh
source "$(dirname "$0")/work_folder.sh"

data=$work/data
mkdir -p "$data/process" "$data/logs"
echo '{"type":"Ambient","fields":{"type":"dev","client":"tolmo"}}' | "$kro" write Ambient "$data/ambient.kro"
echo '{"type":"Instruction","fields":{"option":"NO"}}' | "$kro" write Instruction "$data/instruction.kro"
echo 'saved' > "$data/process/1.kro"
echo 'media' > "$data/process/1-7.jpg"
echo 'log' > "$data/logs/0badc0de-0000-4000-8000-000000000000.kro"
# What a write cut short by a crash leaves behind, and the files of an earlier build.
echo 'half' > "$data/logs/.tolmo-tmp-0badc0de-0000-4000-8000-000000000000.kro-0123456789ab"
echo 'half' > "$data/.tolmo-tmp-ambient.kro-0123456789ab"
echo '{"videoVolume":4}' > "$data/preferences.json"

# 1. A session for another environment: wipe, new ambient file, home screen.
out=$("$drive" --virtual-clock --data-dir "$data" --reachability offline \
  'tolmoconstruction://mylink?ambient=qa?client=tolmo?user_name=Ana?customer_name=ACME?language=pt-BR?fromLogin=true' <<'CMDS'
until Home 10
screen
quit
CMDS
)
echo "$out" | grep -q '"screen":"Home"' || fail "home screen not reached: $out"
echo "$out" | grep -q '"text":"Olá, Ana"' || fail "greeting missing: $out"
[ ! -e "$data/instruction.kro" ] || fail "instruction.kro survived the wipe"
[ -e "$data/process/1.kro" ] && [ -e "$data/process/1-7.jpg" ] || fail "saved process lost"
[ -e "$data/logs/0badc0de-0000-4000-8000-000000000000.kro" ] || fail "pending log record lost"
"$kro" dump "$data/ambient.kro" | grep -q '"qa"' || fail "ambient file not rewritten for qa"
[ -z "$(find "$data" -name '.tolmo-tmp-*')" ] || fail "stale temporaries left: $(find "$data" -name '.tolmo-tmp-*')"
[ ! -e "$data/preferences.json" ] && [ ! -e "$data/diagnostic.log" ] || fail "preferences or diagnostic log in the data folder"
grep -q '"videoVolume":4' "$work/config/TOLMO/process/preferences.json" || fail "preferences not carried over"
grep -q 'deep link' "$work/state/TOLMO/process/diagnostic.log" || fail "no diagnostic log in the state folder"

# 2. The same environment and client again: home screen, ambient file untouched.
before=$(stat -c %Y.%i "$data/ambient.kro")
echo '{"type":"Instruction","fields":{"option":"NO"}}' | "$kro" write Instruction "$data/instruction.kro"
out=$("$drive" --virtual-clock --data-dir "$data" --reachability offline \
  'tolmoconstruction://mylink?ambient=qa?client=tolmo?fromLogin=true' <<'CMDS'
until Home 10
screen
CMDS
)
echo "$out" | grep -q '"screen":"Home"' || fail "home screen not reached the second time"
[ "$(stat -c %Y.%i "$data/ambient.kro")" = "$before" ] || fail "ambient file rewritten for the same environment"
[ -e "$data/instruction.kro" ] || fail "instruction.kro wiped for the same environment"

# 3. No session, network up: the identification panel after the intro clip; a link with
# fromLogin=true after pressing the login button admits the user.
out=$("$drive" --virtual-clock --data-dir "$data" --reachability online <<'CMDS'
run 3.5
screen
CMDS
)
echo "$out" | grep -q '"text":"Usuário não identificado"' || fail "identification panel not shown: $out"

# 4. No session, network down: the no-internet panel.
out=$("$drive" --virtual-clock --data-dir "$data" --reachability offline <<'CMDS'
run 3.5
screen
CMDS
)
echo "$out" | grep -q '"text":"Device não conectado na Internet"' || fail "no-internet panel not shown: $out"
echo "intro gate flows passed"
