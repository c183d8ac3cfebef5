#!/usr/bin/env python3
"""Times, from outside, a key press in the trainer's learning window until its sound
is heard: parec records the null sink's monitor, and for each press of F5 (sent with
xdotool) the time from just before the key is sent until the first sample louder than
the threshold. Run by bench/speech_outside.sh, which starts the sound server, the
speech engine, the X server and the trainer.

    speech_latency.py RUNS [COMMAND...]

COMMAND, in place of the key press, is timed the same way: the floor, spd-say."""
import statistics
import subprocess
import sys
import threading
import time

RATE = 16000
THRESHOLD = 500  # a null sink records exact zeros between words

reps = int(sys.argv[1]) if len(sys.argv) > 1 else 10
press = sys.argv[2:] or ["xdotool", "key", "F5"]
lock = threading.Lock()
loud_times = []  # monotonic time of each chunk's first loud sample


def record():
    rec = subprocess.Popen(["parec", "-d", "null.monitor", "--raw", "--format=s16le", f"--rate={RATE}",
                            "--channels=1", "--latency-msec=5"], stdout=subprocess.PIPE)
    while True:
        chunk = rec.stdout.read1(4096)
        now = time.monotonic()
        if not chunk:
            return
        samples = memoryview(chunk).cast("h") if len(chunk) % 2 == 0 else memoryview(chunk[:-1]).cast("h")
        for i, s in enumerate(samples):
            if abs(s) > THRESHOLD:
                with lock:
                    loud_times.append(now - (len(samples) - i) / RATE)
                break


threading.Thread(target=record, daemon=True).start()
time.sleep(1.0)


def quiet_for(seconds):
    while True:
        with lock:
            last = loud_times[-1] if loud_times else 0
        if time.monotonic() - last > seconds:
            return
        time.sleep(0.05)


figures = []
for rep in range(reps + 1):
    quiet_for(1.0)
    with lock:
        seen = len(loud_times)
    start = time.monotonic()
    subprocess.run(press, check=True)
    deadline = start + 10
    heard = None
    while time.monotonic() < deadline and heard is None:
        with lock:
            after = [t for t in loud_times[seen:] if t >= start]
        heard = after[0] if after else None
        time.sleep(0.005)
    if heard is None:
        print(f"press {rep}: nothing heard within 10 s")
        sys.exit(1)
    figures.append((heard - start) * 1000)
print(f"first press: {figures[0]:.0f} ms")
rest = figures[1:]
if rest:
    print(f"next {len(rest)} presses: median {statistics.median(rest):.0f} ms, min {min(rest):.0f} ms, "
          f"max {max(rest):.0f} ms")
