#!/usr/bin/env bash
# `make demo`'s script as a fresh checkout runs it without a display: it lays the fixture revisions
# out as saved processes, starts platform-sim, and the app walks the road offscreen to its end.
set -euo pipefail
build=$1
source "$(dirname "$0")/work_folder.sh"
cd "$(dirname "$0")/../.."

env -u DISPLAY -u WAYLAND_DISPLAY DEMO_BUILD="$build" DEMO_DIR="$work/demo" DEMO_SECONDS=150 \
  bash scripts/demo >"$work/demo.out" 2>&1 || { tail -5 "$work/demo.out"; fail "make demo's script failed"; }
shots=$(find "$work/demo/screenshots" -name '*.png' | wc -l)
[ "$shots" = 11 ] || fail "$shots screenshots of the demo's road, not 11"
# Every fixture revision is on the device, one language of those written in three.
for revision in tests/fixtures/revisions/*/; do
  [ -e "$revision/process.json" ] || revision="${revision}pt-BR/"
  [ -e "$revision/process.json" ] || continue
  id=$(jq -r .processId "$revision/process.json")
  [ -f "$work/demo/data/process/$id.kro" ] || fail "the fixture $revision is not laid out as process $id"
done
echo "PASS"
