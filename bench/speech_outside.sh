#!/usr/bin/env bash
# Measures the speaker button from outside: a PulseAudio null sink and speech-dispatcher
# with espeak-ng in a private XDG_RUNTIME_DIR, a fresh trainer under Xvfb with openbox on a French
# and Czech dictionary, loaded and started with the keyboard as a user does (Tab Space,
# Space, Space), then F5 pressed RUNS times in the answer field, each time until the
# word's sound reaches the sink (bench/speech_latency.py). The first press is given
# apart: the engine's first word. Then the floor, in a fresh speech-dispatcher: the
# same word said by spd-say, timed the same way.
#
#   bench/speech_outside.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR defaults to build/release; RUNS to 10. Needs pulseaudio, parec,
# speech-dispatcher with its espeak-ng module, xvfb-run, xdotool and python3.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build/release}
runs=${2:-10}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target trainer >/dev/null
trainer="$build/trainer/vokabo-trainer"

work=$(mktemp -d "${TMPDIR:-/tmp}/vokabo-speech-XXXXXX")
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/run"
mkdir -p "$work/conf/modules" "$work/log" "$work/home" "$work/slovnik"
cp /etc/speech-dispatcher/modules/espeak-ng.conf "$work/conf/modules/"
printf '%s\n' 'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"' 'DefaultModule espeak-ng' \
  'AudioOutputMethod "pulse"' >"$work/conf/speechd.conf"
export XDG_RUNTIME_DIR="$work/run" HOME="$work/home" PULSE_SERVER="unix:$work/run/pulse/native"
export SPEECHD_ADDRESS="unix_socket:$work/run/speech-dispatcher/speechd.sock"
start_speechd() {
  speech-dispatcher -s -t 0 -C "$work/conf" -L "$work/log" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -S "$work/run/speech-dispatcher/speechd.sock" ] && break; sleep 0.05; done
}
pulseaudio -n --daemonize=no --exit-idle-time=-1 --load="module-null-sink sink_name=null" \
  --load=module-native-protocol-unix >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$work/run/pulse/native" ] && break; sleep 0.05; done
start_speechd

# A dictionary of one pair, written as the editor writes it (Windows-1250, CR LF).
printf 'Francouzština\r\noiseau\r\n---\r\nČeština\r\npták\r\n---\r\n' | iconv -f UTF-8 -t CP1250 >"$work/slovnik/ptak.slv"
printf 'ptak\r\n' >"$work/slovnik/seznam.slv"
unset QT_QPA_PLATFORM

echo "Speaker button from outside: $trainer, $runs presses after the first; nproc $(nproc), load $(cut -d' ' -f1-3 /proc/loadavg)"
xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
  openbox >/dev/null 2>&1 & wm=$!
  sleep 1
  cd "$1" && "$2" >/dev/null 2>&1 & t=$!
  xdotool search --sync --name "^Vokabo 3.0$" windowactivate --sync >/dev/null
  sleep 0.5; xdotool key Tab space; sleep 0.3; xdotool key space; sleep 0.5; xdotool key space; sleep 1
  [ -n "${VOKABO_SHOT:-}" ] && import -window root "$VOKABO_SHOT"
  python3 "$3" "$4"; s=$?; kill $t $wm; exit $s' sh "$work" "$trainer" "$root/bench/speech_latency.py" "$runs"

echo "The floor: spd-say -l fr oiseau, in a fresh speech-dispatcher"
kill "${pids[-1]}"
wait "${pids[-1]}" 2>/dev/null || true
unset 'pids[-1]'
start_speechd
python3 "$root/bench/speech_latency.py" "$runs" spd-say -l fr oiseau
