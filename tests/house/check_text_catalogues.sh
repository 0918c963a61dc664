#!/usr/bin/env bash
# gettext's own check of every text catalogue: a well-formed file, a complete header, no format
# mismatch. Any warning fails too.
set -u
msgfmt=${1:-}
dir=${2:?catalogue folder}
if [ -z "$msgfmt" ] || [ ! -x "$msgfmt" ]; then
  echo "msgfmt not found: scripts/install-deps installs gettext"
  exit 1
fi
status=0
for po in "$dir"/*.po; do
  if ! said=$("$msgfmt" --check --output-file=/dev/null "$po" 2>&1) || [ -n "$said" ]; then
    echo "$po:"
    echo "$said"
    status=1
  fi
done
[ $status -eq 0 ] && echo "every catalogue passes msgfmt --check"
exit $status
