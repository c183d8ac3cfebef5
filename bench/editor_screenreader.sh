#!/usr/bin/env bash
# A screen reader's text queries on the real editor's word field, over AT-SPI: the
# editor runs under Xvfb with an accessibility bus (at-spi2-core) and Qt's bridge on,
# "Pokračovat" opens the dictionary of 1,000,000 words, and screenreader_probe.py asks
# what a screen reader asks (see there), timing each answer.
#
#   bench/editor_screenreader.sh [BUILD_DIR] [EDITOR ...]
#
# BUILD_DIR defaults to build/release; the editor built there is measured, or each
# EDITOR program given (another build of it, to compare). Needs xvfb-run, xdotool,
# dbus-run-session (dbus), at-spi2-core and python3-gi with gir1.2-atspi-2.0.
# Exits 0 whatever the figures are, and 1 only when it could not measure.
set -euo pipefail
given=()
for e in "${@:2}"; do given+=("$(realpath "$e")"); done  # before leaving the caller's folder
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build/release}
case "$build" in /*) ;; *) build="$root/$build" ;; esac

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVOKABO_BENCH=ON >/dev/null
else
  cmake -S "$root" -B "$build" -DVOKABO_BENCH=ON >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target editor_probe >/dev/null
editors=("${given[@]}")
if [ ${#editors[@]} -eq 0 ]; then
  target=$(cmake --build "$build" --target help | sed -n 's/^\.\.\. \(\(vokabo-\)\{0,1\}editor\)$/\1/p' | head -n 1)
  cmake --build "$build" -j "$(nproc)" --target "$target" >/dev/null
  for name in vokabo-editor editor; do
    [ -x "$build/editor/$name" ] && { editors=("$build/editor/$name"); break; }
  done
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vokabo-screenreader-XXXXXX")
trap 'rm -rf "$work"' EXIT
"$build/bench/editor_probe" --dictionary "$work"
unset QT_QPA_PLATFORM
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && { launcher=$candidate; break; }
done
[ -n "$launcher" ] || { echo "editor_screenreader: at-spi-bus-launcher not found (at-spi2-core)" >&2; exit 1; }

# The start window at 265,164 without a window manager; "Pokračovat" at 8,64 (345x25).
readonly CONTINUE_X=$((265 + 8 + 345 / 2)) CONTINUE_Y=$((164 + 64 + 25 / 2))

for editor in "${editors[@]}"; do
  echo "Screen reader queries on $editor (dictionary of 1,000,000 words)"
  xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- sh -c '
    "$1" --launch-immediately >/dev/null 2>&1 &
    sleep 1
    cd "$2"
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$3" >/dev/null 2>&1 &
    editor=$!
    for _ in $(seq 1 100); do
      xdotool search --onlyvisible --name "^Vokabo 3\.0 - Editor slovníků$" >/dev/null 2>&1 && break
      sleep 0.1
    done
    sleep 1
    xdotool mousemove "$4" "$5" click 1
    for _ in $(seq 1 300); do
      xdotool search --onlyvisible --name "^Vokabo 3\.0 - Editace slovníku$" >/dev/null 2>&1 && break
      sleep 0.1
    done
    sleep 2
    /usr/bin/python3 "$6"
    status=$?
    kill "$editor"
    exit $status' \
    sh "$launcher" "$work" "$editor" "$CONTINUE_X" "$CONTINUE_Y" "$root/bench/screenreader_probe.py" 2>&1 |
    grep -v -e 'XDG_RUNTIME_DIR' -e 'fd limit'
  echo
done
