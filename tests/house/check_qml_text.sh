#!/usr/bin/env bash
# Every Text, TextEdit, TextArea and Label of the shell's QML names its textFormat, and only
# NodeText.qml (whose `highlights` reads the module's highlight tags) uses anything but plain text:
# texts from outside are shown as written, never read as markup that could load a resource.
set -u
qml=${1:?qml folder}
mapfile -t files < <(find "$qml" -name '*.qml' | sort)
bad=$(awk '
  FNR == 1 { depth = 0; open = 0 }
  {
    line = $0
    if (!open && line ~ /^[ \t]*(contentItem:[ \t]*)?(Text|TextEdit|TextArea|Label)[ \t]*\{[ \t]*$/) {
      open = 1; start = FNR; base = depth; named = 0
    } else if (open && depth == base + 1 && line ~ /^[ \t]*textFormat[ \t]*:/) {
      named = 1
    }
    n = split(line, chars, "")
    for (i = 1; i <= n; i++) {
      if (chars[i] == "{") depth++
      else if (chars[i] == "}") depth--
    }
    if (open && depth == base) {
      if (!named) print FILENAME ":" start ": no textFormat"
      open = 0
    }
  }' "${files[@]}")
if [ -n "$bad" ]; then
  echo "text elements that would read their text as markup (set textFormat: Text.PlainText):"
  echo "$bad"
  exit 1
fi
bad=$(grep -n -E 'Text(Edit)?\.(RichText|StyledText|AutoText|MarkdownText)' "${files[@]}" | grep -v '/NodeText\.qml:')
if [ -n "$bad" ]; then
  echo "markup text formats outside NodeText.qml:"
  echo "$bad"
  exit 1
fi
echo "every text of the shell is shown as written"
