#!/usr/bin/env bash
# Measures the real trainer program's CPU use while it sits idle with the learning
# window open and a drill running: the refresh timer (every 100 ms) and the seconds
# clock (every second) are all that should cost anything then.
#
# It builds the trainer, copies the sample dictionaries into a fresh working folder,
# starts the trainer there under Xvfb (1024x768x24, no window manager, so windows sit
# exactly where the forms place them), clicks "Nahrát slovník", "Spustit" and "START"
# with xdotool, and reads the process's user + system time from /proc/PID/stat before
# and after the measured interval. Screenshots of the whole screen, taken just before
# and just after the interval, show that the clicks worked: the learning window with a
# question and the seconds counting.
#
#   bench/trainer_idle.sh [BUILD_DIR] [SECONDS]
#
# BUILD_DIR defaults to build/release (configured as a Release build if it is not yet
# configured); SECONDS defaults to 30. Needs xvfb-run, xdotool and ImageMagick's import.
# Exits 0 whatever the figure is, and 1 only when it could not measure.
set -euo pipefail

# Screen positions of the controls (no window manager: a window's client area starts at
# the position its form sets). Main window at 358,146: "Nahrát slovník" at 192,16 size
# 121x25 in the group box at 0,0; "Spustit" at 128,16 size 65x57 in the group box at
# 0,280. Learning window at 242,254: "START" at 216,184 size 113x65. Each click goes to
# the middle of its button.
readonly LOAD_X=$((358 + 0 + 192 + 121 / 2)) LOAD_Y=$((146 + 0 + 16 + 25 / 2))
readonly RUN_X=$((358 + 0 + 128 + 65 / 2)) RUN_Y=$((146 + 280 + 16 + 57 / 2))
readonly START_X=$((242 + 216 + 113 / 2)) START_Y=$((254 + 184 + 65 / 2))

fail() {
  echo "trainer_idle: $*" >&2
  exit 1
}

# Waits up to 10 s for a window whose name matches the pattern; prints its id.
find_window() {
  local id
  for _ in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

describe_window() {
  xdotool getwindowgeometry "$1" | tr '\n' ' ' | sed -e 's/  */ /g'
}

# "utime stime" of a process, in clock ticks (fields 14 and 15 of /proc/PID/stat,
# counted after the command name, which may hold spaces).
cpu_ticks() {
  sed -E 's/^.*\) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

inside_xvfb() {
  local build=$1 work=$2 seconds=$3 shots=$4
  cd "$work"
  unset QT_QPA_PLATFORM  # the X server's display, not the offscreen one
  "$build/trainer/vokabo-trainer" >"$shots/trainer.log" 2>&1 &
  trainer_pid=$!  # global: the exit trap stops it
  trap 'kill "$trainer_pid" 2>/dev/null || true' EXIT
  local pid=$trainer_pid

  local main
  main=$(find_window '^Vokabo 3\.0$') || fail "the main window did not appear (see $shots/trainer.log)"
  sleep 1
  echo "  main window:     $(describe_window "$main")"
  xdotool mousemove "$LOAD_X" "$LOAD_Y" click 1
  sleep 1
  xdotool mousemove "$RUN_X" "$RUN_Y" click 1
  local learning
  learning=$(find_window 'slov') || fail "the learning window did not appear after \"Spustit\""
  sleep 1
  echo "  learning window: $(describe_window "$learning")"
  xdotool mousemove "$START_X" "$START_Y" click 1
  xdotool mousemove 1000 750  # out of the way, so that no button stays hovered
  sleep 3
  import -window root "$shots/trainer_idle-before.png"

  local ticks_per_second t0 t1 c0 c1
  ticks_per_second=$(getconf CLK_TCK)
  local xvfb_pid
  xvfb_pid=$(ps -o pid=,comm= --ppid "$PPID" | awk '$2 == "Xvfb" { print $1 }' | head -n 1)
  local x0=0 x1=0
  [ -n "$xvfb_pid" ] && x0=$(cpu_ticks "$xvfb_pid")
  c0=$(cpu_ticks "$pid")
  t0=$(date +%s.%N)
  sleep "$seconds"
  c1=$(cpu_ticks "$pid") || fail "the trainer ended during the measurement"
  t1=$(date +%s.%N)
  [ -n "$xvfb_pid" ] && x1=$(cpu_ticks "$xvfb_pid")
  import -window root "$shots/trainer_idle-after.png"
  kill -0 "$pid" 2>/dev/null || fail "the trainer ended during the measurement"

  awk -v c0="$c0" -v c1="$c1" -v x0="$x0" -v x1="$x1" -v t0="$t0" -v t1="$t1" -v hz="$ticks_per_second" \
      -v xvfb="${xvfb_pid:-}" -v pid="$pid" 'BEGIN {
    elapsed = t1 - t0
    cpu = (c1 - c0) / hz
    pct = 100 * cpu / elapsed
    printf "\n  trainer (pid %s) CPU time over %.1f s: %.2f s user + system = %.2f %% of one core\n", pid, elapsed,
           cpu, pct
    if (xvfb != "")
      printf "  (the X server, Xvfb, drawing for it: %.2f s = %.2f %% of one core)\n", (x1 - x0) / hz,
             100 * (x1 - x0) / hz / elapsed
    printf "\n  Targets\n"
    printf "  %-52s %-20s %s\n", "idle with a drill running, under 1 % of one core", sprintf("%.2f %%", pct),
           pct < 1 ? "PASS" : "MISS"
  }'
  echo "  screenshots: $shots/trainer_idle-before.png, $shots/trainer_idle-after.png"
}

if [ "${1:-}" = "--inside-xvfb" ]; then
  shift
  inside_xvfb "$@"
  exit 0
fi

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/release}")
seconds=${2:-30}
for tool in xvfb-run xdotool import; do
  command -v "$tool" >/dev/null || fail "$tool is missing (apt-get install xvfb xdotool imagemagick)"
done

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null ||
    fail "could not configure $build"
fi
cmake --build "$build" --target trainer -j "$(nproc)" >/dev/null || fail "could not build the trainer"

work=$(mktemp -d "${TMPDIR:-/tmp}/vokabo-idle-XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r "$root/examples/slovnik" "$work/slovnik"
shots="$build/bench"
mkdir -p "$shots"

echo "Trainer idle benchmark: $build/trainer/vokabo-trainer in $work, Xvfb 1024x768x24, $seconds s"
echo "  clicks: \"Nahrát slovník\" at $LOAD_X,$LOAD_Y; \"Spustit\" at $RUN_X,$RUN_Y; \"START\" at $START_X,$START_Y"
xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside-xvfb "$build" "$work" "$seconds" "$shots" ||
  fail "could not measure"
