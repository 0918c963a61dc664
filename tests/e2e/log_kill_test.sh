#!/usr/bin/env bash
# The execution-log writer killed at random moments: a scripted run of a downloaded revision
# through the headless driver on a real data folder, ended by SIGKILL anywhere from its start to
# its end, many times over. Every record file left reads back whole, and the next start leaves no
# temporary file behind.
set -euo pipefail
drive=$1
fixture=$2
kro=$3
revisions=$4
kills=${5:-30}
# shellcheck source=work_folder.sh
source "$(dirname "$0")/work_folder.sh"

data=$work/data
install_revision "$fixture" "$revisions/values" "$data" 43
id=43
link='tolmoconstruction://mylink?language=en?fromLogin=true?user_name=Ana'

# The run of process_run_test.sh: eight records, from the header to the status record.
cat > "$work/run.cmds" <<CMDS
until Home 10
open $id
run 0.5
click btNext
run 0.6
type dataInput 1,0
click btValidate
run 0.1
click btNext
run 0.6
click btBack
run 0.6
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

run() { "$drive" --virtual-clock --data-dir "$data" --reachability offline "$link" < "$work/run.cmds"; }
restart() {
  printf 'until Home 10\nquit\n' | "$drive" --virtual-clock --data-dir "$data" --reachability offline "$link" >/dev/null 2>&1
}
records() { find "$data/logs" -maxdepth 1 -name '*.kro' 2>/dev/null | wc -l; }
temporaries() { find "$data" -name '.tolmo-tmp-*' | wc -l; }

# One whole run: its length sets the range of the kill times, and it must leave eight records.
start=$(date +%s%N)
run 2>/dev/null | grep -q '"name":"PanelEnd"' || fail "the scripted run does not reach the end panel"
length_ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$(records)" -eq 8 ] || fail "a whole run left $(records) records, not 8"

cut_short=0
caught_temporaries=0
for i in $(seq 1 "$kills"); do
  before=$(records)
  delay_ms=$(( RANDOM % (length_ms + 1) ))
  run > /dev/null 2>&1 &
  pid=$!
  sleep "$(awk -v ms="$delay_ms" 'BEGIN { printf "%.3f", ms / 1000 }')"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ $(( $(records) - before )) -lt 8 ] && cut_short=$((cut_short + 1))
  [ "$(temporaries)" -gt 0 ] && caught_temporaries=$((caught_temporaries + 1))

  for f in "$data"/logs/*.kro; do
    out=$("$kro" dump "$f" 2>&1) || fail "kill $i after ${delay_ms} ms: $f does not read back: $out"
    echo "$out" | grep -q '"type":"LogSave"' || fail "kill $i: $f is not a log record: $out"
    echo "$out" | grep -q '"jsonHeader":"{' || fail "kill $i: $f holds no record text: $out"
  done

  restart
  [ "$(temporaries)" -eq 0 ] || fail "kill $i: temporaries left after the next start: $(find "$data" -name '.tolmo-tmp-*')"
done
echo "log kill passed: $kills kills within ${length_ms} ms runs, $cut_short cut a run short," \
  "$caught_temporaries left a temporary for the next start, $(records) records all whole"
