#!/usr/bin/env bash
# Measures the real trainer from outside under Xvfb (see bench/trainer_probe.cpp): a
# fresh trainer process per run, "Nahrát slovník" on a dictionary of 1,000,000 words
# until both word lists are drawn, against its floor (the same click on a dictionary of
# two words, plus reading the big file and counting its lines); the trainer's peak
# memory above its shown window and above an empty Qt window's. Once without a window
# manager and once with openbox.
#
#   bench/trainer_outside.sh [BUILD_DIR] [RUNS] [TRAINER]
#
# BUILD_DIR defaults to build/release (configured as a Release build if it is not yet
# configured); RUNS defaults to 10; TRAINER, the program measured, to the trainer built
# there (give another build's to compare). VOKABO_BENCH_ENCODING=utf8 measures the UTF-8
# dictionary. Needs xvfb-run, xdotool, xwininfo and openbox. Exits 0 whatever the
# figures are, and 1 only when it could not measure.
set -euo pipefail
trainer=""
[ -n "${3:-}" ] && trainer=$(realpath "$3")  # as given, before leaving the caller's folder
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
cmake --build "$build" -j "$(nproc)" --target trainer_probe empty_window
if [ -z "$trainer" ]; then
  cmake --build "$build" -j "$(nproc)" --target trainer
  trainer="$build/trainer/vokabo-trainer"
fi
[ -x "$trainer" ] || { echo "trainer_outside: no trainer program ($trainer)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vokabo-outside-XXXXXX")
trap 'rm -rf "$work"' EXIT
"$build/bench/trainer_probe" --dictionary "$work"
unset QT_QPA_PLATFORM  # the X server's display, not the offscreen one

echo "Trainer measured from outside: $trainer, $runs runs each, Xvfb 1024x768x24"
echo "  dictionary: $(stat -c %s "$work/velky/slovnik/velky.slv") bytes, 1,000,000 words; nproc $(nproc), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "Without a window manager:"
empty=(--empty-window "$build/bench/empty_window")
xvfb-run -a -s "-screen 0 1024x768x24" "$build/bench/trainer_probe" "$trainer" "$work" --reps "$runs" "${empty[@]}"
echo
echo "With openbox:"
xvfb-run -a -s "-screen 0 1024x768x24" sh -c \
  'openbox >/dev/null 2>&1 & wm=$!; sleep 1; "$1" "$2" "$3" --reps "$4" --empty-window "$5"; s=$?; kill $wm; exit $s' \
  sh "$build/bench/trainer_probe" "$trainer" "$work" "$runs" "$build/bench/empty_window"
