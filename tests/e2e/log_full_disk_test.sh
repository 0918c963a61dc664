#!/usr/bin/env bash
# A run on a data folder that fills up: the data folder is a small tmpfs, the storage is filled
# while the technician is on a step, and Next then shows the not-saved message, keeps every earlier
# record and leaves the run on the step; once there is room, Next writes the record and goes on.
# Needs a private mount namespace with tmpfs (root); skipped (77) where there is none.
set -euo pipefail
if [ -z "${TOLMO_IN_MOUNT_NS:-}" ]; then
  unshare --mount --propagation private true 2>/dev/null || { echo "no private mount namespace: skipped"; exit 77; }
  TOLMO_IN_MOUNT_NS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
drive=$1
fixture=$2
kro=$3
revisions=$4
work=$(mktemp -d)
data=$work/data
cleanup() { umount "$data" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$data"
mount -t tmpfs -o size=1m tmpfs "$data" || { echo "no tmpfs here: skipped"; exit 77; }
id=$("$fixture" install "$revisions/values" "$data")
[ "$id" = 43 ] || fail "fixture not installed (id $id)"

# The driver reads its commands from a pipe, so the storage can be filled between two of them.
mkfifo "$work/commands"
"$drive" --virtual-clock --data-dir "$data" --reachability offline \
  'tolmoconstruction://mylink?language=en?fromLogin=true?user_name=Ana' < "$work/commands" > "$work/out" 2>"$work/err" &
pid=$!
exec 3>"$work/commands"
send() { printf '%s\n' "$@" >&3; }
# Waits for the n-th screen dump and prints it.
screen_dump() {
  send screen
  for _ in $(seq 1 200); do
    [ "$(wc -l < "$work/out")" -ge "$1" ] && { sed -n "$1p" "$work/out"; return; }
    sleep 0.05
  done
  fail "no screen dump $1: $(cat "$work/err")"
}
records() { find "$data/logs" -maxdepth 1 -name '*.kro' | sort; }

send 'until Home 10' "open $id" 'run 0.5' 'click btNext' 'run 0.6'
first=$(screen_dump 1)
echo "$first" | grep -q '"name":"dataInput"' || fail "not on the first decision: $first"
before=$(records)
[ "$(echo "$before" | wc -l)" -eq 2 ] || fail "expected the header and begin records: $before"
sums_before=$(for f in $before; do md5sum "$f"; done)

dd if=/dev/zero of="$data/filler" bs=4k 2>/dev/null || true   # until the tmpfs is full
send 'type dataInput 1,0' 'click btValidate' 'run 0.1' 'click btCloseModal' 'click btNext' 'run 0.6'
full=$(screen_dump 2)
echo "$full" | grep -q '"text":"Step not saved"' || fail "no not-saved message: $full"
echo "$full" | grep -q '"name":"dataInput"' || fail "the run left the step: $full"
[ "$(records)" = "$before" ] || fail "records changed on a full disk: $(records)"
[ "$(for f in $before; do md5sum "$f"; done)" = "$sums_before" ] || fail "an earlier record changed"
grep -q 'Log record not saved (Decision)' "$XDG_STATE_HOME/TOLMO/process/diagnostic.log" ||
  fail "no diagnostic line for the refused record"

rm "$data/filler"
send 'click btCloseModal' 'run 0.5' 'click btNext' 'run 0.6'
after=$(screen_dump 3)
send quit
wait "$pid" || true
echo "$after" | grep -q '"text":"Step not saved"' && fail "message still shown: $after"
[ "$(records | wc -l)" -eq 3 ] || fail "the decision record was not written after all: $(records)"
for f in $(records); do "$kro" dump "$f" > /dev/null || fail "$f does not read back"; done
for f in $before; do records | grep -qx "$f" || fail "lost $f"; done
echo "log full disk passed"
