#!/usr/bin/env bash
# Builds the two Debian packages from the built tree, unpacks each into its own temporary root
# (dpkg-deb -x, no root needed) and checks what a user gets: the desktop entry and its link scheme,
# the icon, the Depends a bare system needs for the QML screens, the binaries run from that root,
# and platform-sim with its demo data alone in its own package.
#   check_packages.sh BUILD_DIR QML_DIR [SCREENSHOT_DIR]
set -u
build=${1:?build folder with CPackConfig.cmake}
qml_sources=${2:?folder of the app QML}
shots=${3:-}
system_qml=${QT_QML_DIR:-/usr/lib/x86_64-linux-gnu/qt6/qml}
work=$(mktemp -d)
sim_pid=""
cleanup() {
  if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack"
  exit 1
fi
app_deb=$(ls "$work"/out/tolmo-process_*.deb 2>/dev/null)
sim_deb=$(ls "$work"/out/tolmo-platform-sim_*.deb 2>/dev/null)
debs=$(ls "$work"/out/*.deb | wc -l)
if [ -z "$app_deb" ] || [ -z "$sim_deb" ] || [ "$debs" -ne 2 ]; then
  ls "$work/out"
  echo "FAIL: want tolmo-process and tolmo-platform-sim, nothing else"
  exit 1
fi
dpkg-deb -x "$app_deb" "$work/app"
dpkg-deb -x "$sim_deb" "$work/sim"
field() { dpkg-deb -f "$1" "$2"; }
# Whether a Depends value names a package (alternatives and version limits aside).
names() { tr ',|' '\n\n' <<<"$1" | sed 's/(.*//; s/ //g'; }
depends_on() { names "$1" | grep -qxF "$2"; }
app="$work/app"
sim="$work/sim"

# --- Control fields -------------------------------------------------------------------------------
version=$(field "$app_deb" Version)
for deb in "$app_deb" "$sim_deb"; do
  for f in Maintainer Description Version; do
    [ -n "$(field "$deb" "$f")" ] || fail "$(basename "$deb"): no $f"
  done
  # dpkg-shlibdeps ran: the C library and the C++ runtime come from the binaries.
  for lib in libc6 libstdc++6; do
    depends_on "$(field "$deb" Depends)" "$lib" || fail "$(basename "$deb"): Depends lacks $lib"
  done
done
[ "$(field "$sim_deb" Version)" = "$version" ] || fail "the two packages have different versions"
depends=$(field "$app_deb" Depends)
depends_on "$depends" libqt6quick6 || fail "tolmo-process: Depends lacks the Qt Quick library"
# Opened at run time, so dpkg-shlibdeps cannot see it.
depends_on "$depends" libcurl4 || fail "tolmo-process: Depends lacks libcurl, which it opens for HTTP"

# Every name in the relations is a real package (a misspelt one would keep it from installing).
wanted=$(names "$depends, $(field "$app_deb" Recommends), $(field "$sim_deb" Depends)" | sed '/^$/d' | sort -u)
if compgen -G "/var/lib/apt/lists/*_Packages*" >/dev/null; then
  known=$(apt-cache policy $wanted 2>/dev/null | sed -n 's/^\([^ ].*\):$/\1/p')
  for name in $wanted; do
    grep -qxF "$name" <<<"$known" || dpkg-query -W "$name" >/dev/null 2>&1 || fail "no package is called $name"
  done
else
  echo "note: apt has no package lists here; the package names in Depends are not checked"
fi

# Every QML module the screens import, and what those import in turn (qmldir and QML files), comes
# from a package that tolmo-process depends on: the linker cannot see these. A module the screens
# import must be installed here; one that a module imports only where present may be missing.
declare -A seen=()
direct=$(find "$qml_sources" -name '*.qml' -exec sed -n 's/^import \([A-Za-z][A-Za-z0-9_.]*\).*/\1/p' {} + | sort -u)
queue=$direct
while [ -n "$queue" ]; do
  next=""
  for module in $queue; do
    [ "$module" = Tolmo ] && continue
    [ -n "${seen[$module]:-}" ] && continue
    seen[$module]=1
    qmldir="$system_qml/${module//.//}/qmldir"
    if [ ! -f "$qmldir" ]; then
      grep -qxF "$module" <<<"$direct" && fail "QML module $module is not installed here ($qmldir)"
      continue
    fi
    owner=$(dpkg -S "$qmldir" 2>/dev/null | cut -d: -f1)
    if [ -z "$owner" ]; then
      fail "no package owns $qmldir"
    elif ! depends_on "$depends" "$owner"; then
      fail "tolmo-process: Depends lacks $owner (QML module $module)"
    fi
    next+=" $(sed -n 's/^\(import\|depends\) \([A-Za-z][A-Za-z0-9_.]*\).*/\2/p' "$qmldir")"
    next+=" $(cat "$(dirname "$qmldir")"/*.qml 2>/dev/null | sed -n 's/^import \([A-Za-z][A-Za-z0-9_.]*\).*/\1/p' | sort -u)"
  done
  queue=$next
done
[ -n "${seen[QtQuick]:-}" ] || fail "no QML import found in $qml_sources"

# --- What each package holds ----------------------------------------------------------------------
(cd "$app" && find . -type f -o -type l | sort) >"$work/app.files"
(cd "$sim" && find . -type f -o -type l | sort) >"$work/sim.files"
overlap=$(comm -12 "$work/app.files" "$work/sim.files")
[ -z "$overlap" ] || fail "files in both packages: $overlap"
for path in usr/bin/tolmo-process usr/bin/tolmo-kro usr/share/tolmo-process/intro.webm \
  usr/share/applications/tolmo-process.desktop usr/share/doc/tolmo-process/settings.example.json; do
  [ -f "$app/$path" ] || fail "tolmo-process: no $path"
done
for path in usr/bin/platform-sim usr/bin/tolmo-drive usr/share/tolmo-platform-sim/demo/pictograms.json; do
  [ -f "$sim/$path" ] || fail "tolmo-platform-sim: no $path"
done
grep -Eq "platform-sim|tolmo-drive" "$work/app.files" && fail "tolmo-process holds platform-sim files"
grep -Eq "tolmo-process|applications|icons" "$work/sim.files" && fail "tolmo-platform-sim holds app files"
# Nothing installed looks into the build or source tree for its libraries.
for bin in "$app"/usr/bin/* "$sim"/usr/bin/*; do
  if readelf -d "$bin" | grep -Eq "R(UN)?PATH"; then
    fail "$(basename "$bin") carries a run path: $(readelf -d "$bin" | grep -E 'R(UN)?PATH')"
  fi
done

# --- Desktop entry and icon -----------------------------------------------------------------------
entry="$app/usr/share/applications/tolmo-process.desktop"
if [ -f "$entry" ]; then
  out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate says: $out"
  # The scheme as the desktop sees it: the cache that dpkg's trigger builds from the entries.
  cp -r "$app/usr/share/applications" "$work/applications"
  update-desktop-database "$work/applications"
  grep -qx "x-scheme-handler/tolmoconstruction=tolmo-process.desktop;" "$work/applications/mimeinfo.cache" ||
    fail "the entry does not register x-scheme-handler/tolmoconstruction: $(cat "$work/applications/mimeinfo.cache")"
  exec_line=$(sed -n 's/^Exec=//p' "$entry")
  read -r program exec_args <<<"$exec_line"
  [ -x "$app/usr/bin/$program" ] || fail "Exec names $program, not a program of the package"
  grep -Eq "(^| )%[uU]( |$)" <<<"$exec_args" || fail "Exec passes no link (%u): $exec_line"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  hicolor="$app/usr/share/icons/hicolor"
  [ -f "$hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon.svg"
  # Each PNG is as large as the folder it sits in says.
  pngs=0
  for png in "$hicolor"/*x*/apps/"$icon".png; do
    [ -f "$png" ] || continue
    pngs=$((pngs + 1))
    size=$(basename "$(dirname "$(dirname "$png")")")
    read -r w h < <(od -An -j16 -N8 -tu1 "$png" | awk '{print $3 * 256 + $4, $7 * 256 + $8}')
    [ "${w}x${h}" = "$size" ] || fail "$size/apps/$icon.png is ${w}x${h}"
  done
  [ "$pngs" -gt 0 ] || fail "no PNG icon $icon.png"
fi

# --- The binaries run from the temporary root -----------------------------------------------------
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_STATE_HOME="$work/home/state"
export XDG_DATA_HOME="$work/home/data" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
help=$("$app/usr/bin/tolmo-process" --help 2>&1) || fail "tolmo-process --help: $help"
grep -q "link" <<<"$help" || fail "tolmo-process --help does not mention the link: $help"
shown=$("$app/usr/bin/tolmo-process" --version 2>&1)
grep -qF "$version" <<<"$shown" || fail "tolmo-process --version shows '$shown', the package is $version"
"$app/usr/bin/tolmo-kro" 2>&1 | grep -q "usage: tolmo-kro" || fail "tolmo-kro gives no usage"

# platform-sim serves its installed demo data set; the installed app opens its window on it.
"$sim/usr/bin/platform-sim" --data "$sim/usr/share/tolmo-platform-sim/demo" --port 0 >"$work/sim.log" 2>&1 &
sim_pid=$!
port=""
for _ in $(seq 1 250); do
  line=$(head -n1 "$work/sim.log")
  if [[ "$line" == "listening on 127.0.0.1:"* ]]; then port=${line##*:}; break; fi
  kill -0 "$sim_pid" 2>/dev/null || break
  sleep 0.02
done
if [ -z "$port" ]; then
  fail "platform-sim does not serve its installed demo data: $(cat "$work/sim.log")"
else
  # A stand-in for the desktop's URL handler, so nothing is opened for real.
  mkdir -p "$work/bin"
  printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/opened"\n' "$work" >"$work/bin/xdg-open"
  chmod +x "$work/bin/xdg-open"
  link="tolmoconstruction://mylink?language=pt-BR?link=http://127.0.0.1:$port?jwt=tolmo-demo-token?user_id=7"
  link+="?user_name=Ana Souza?customer_id=2?customer_name=TOLMO DEMO CUSTOMER?ambient=demo?client=tolmo"
  link+="?modules=2,6,7,10?fromLogin=true"
  # The session link reaches the home screen only through the platform: the pair works as installed.
  if ! PATH="$work/bin:$PATH" "$app/usr/bin/tolmo-process" --data-dir "$work/data" --reachability online \
    --screenshot-dir "$work/shots" --quit-after 60 --quit-after-first-frame Home "$link" >"$work/app.log" 2>&1; then
    fail "the installed tolmo-process did not run: $(cat "$work/app.log")"
  elif ! grep -qx "first frame: Home" "$work/app.log"; then
    fail "the installed tolmo-process did not reach the home screen: $(cat "$work/app.log")"
  fi
  if [ -n "$shots" ]; then rm -rf "$shots" && mkdir -p "$shots" && cp "$work"/shots/*.png "$shots"/; fi
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "packages: $(basename "$app_deb") $(basename "$sim_deb")"
