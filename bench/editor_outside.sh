#!/usr/bin/env bash
# Measures the real editor from outside under Xvfb (see bench/editor_probe.cpp): a
# fresh editor process per run, "Pokračovat" on a dictionary of 1,000,000 words until
# both word fields are drawn, then Ctrl+End at once, Ctrl+A, Ctrl+A Delete, Ctrl+Z, a
# letter at the top, and saving unchanged; the editor's peak memory; the floor of the
# save (the probe's own write of the same bytes, and the save of a two-word dictionary
# until its box, before each run). Once without a window manager and once with openbox.
#
#   bench/editor_outside.sh [--long-lines] [BUILD_DIR] [RUNS] [EDITOR]
#
# --long-lines: every 1,000th word of the first language is a phrase wider than the
# field, so that its lines are wrapped or scrolled sideways.
# BUILD_DIR defaults to build/release (configured as a Release build if it is not yet
# configured); RUNS defaults to 10; EDITOR, the program measured, to the editor built
# there (give another build's to compare). Needs xvfb-run, xdotool, xwininfo and openbox.
# Exits 0 whatever the figures are, and 1 only when it could not measure.
set -euo pipefail
long=()
if [ "${1:-}" = --long-lines ]; then
  long=(--long-lines)
  shift
fi
editor=""
[ -n "${3:-}" ] && editor=$(realpath "$3")  # as given, before leaving the caller's folder
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build/release}
runs=${2:-10}
case "$build" in /*) ;; *) build="$root/$build" ;; esac

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVOKABO_BENCH=ON >/dev/null
else
  cmake -S "$root" -B "$build" -DVOKABO_BENCH=ON >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target editor_probe
if [ -z "$editor" ]; then
  cmake --build "$build" -j "$(nproc)" --target editor
  # The program by whichever name the build gives it.
  for name in vokabo-editor editor; do
    [ -x "$build/editor/$name" ] && { editor="$build/editor/$name"; break; }
  done
fi
[ -x "$editor" ] || { echo "editor_outside: no editor program ($editor)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vokabo-outside-XXXXXX")
trap 'rm -rf "$work"' EXIT
"$build/bench/editor_probe" --dictionary "$work" "${long[@]}"
"$build/bench/editor_probe" --two-words "$work/small"
unset QT_QPA_PLATFORM  # the X server's display, not the offscreen one

echo "Editor measured from outside: $editor, $runs runs each, Xvfb 1024x768x24"
echo "  dictionary: $(stat -c %s "$work/slovnik/velky.slv") bytes, 1,000,000 words${long:+ (every 1,000th of the first language a long phrase)}; nproc $(nproc), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "Without a window manager:"
xvfb-run -a -s "-screen 0 1024x768x24" "$build/bench/editor_probe" "$editor" "$work" --reps "$runs" --two-words "$work/small"
echo
echo "With openbox:"
xvfb-run -a -s "-screen 0 1024x768x24" sh -c \
  'openbox >/dev/null 2>&1 & wm=$!; sleep 1; "$1" "$2" "$3" --reps "$4" --two-words "$3/small"; s=$?; kill $wm; exit $s' \
  sh "$build/bench/editor_probe" "$editor" "$work" "$runs"
