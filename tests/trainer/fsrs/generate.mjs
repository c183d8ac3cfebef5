// Writes histories.tsv: random answer histories of one pair in one direction, and after
// each answer the memory state and the interval that the independent implementation of
// the model (the npm package ts-fsrs, version pinned below) computes for it with its
// default parameters. The trainer's own model is compared with this file.
//
//   cd tests/trainer/fsrs && npm install --no-save ts-fsrs@6.0.1 && node generate.mjs
//
// Columns: history, step, elapsed days, grade, retrievability before the answer (empty
// for the first), stability, difficulty, interval in days.
import { writeFileSync } from "node:fs";
import { fsrs, generatorParameters } from "ts-fsrs";

const model = fsrs(generatorParameters({})).model;

// A small seeded generator, so that the file is the same on every run.
let seed = 20270104;
function next() {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed / 2147483648;
}
function pick(list) {
  return list[Math.floor(next() * list.length)];
}

const lines = ["history\tstep\telapsed\tgrade\tretrievability\tstability\tdifficulty\tinterval"];
for (let h = 0; h < 400; h++) {
  let state = null;
  const steps = 1 + Math.floor(next() * 30);
  // Most histories answer right or wrong only, as the trainer grades; some use all four.
  const grades = h % 4 === 3 ? [1, 2, 3, 4] : [1, 3, 3];
  for (let i = 0; i < steps; i++) {
    const grade = pick(grades);
    let elapsed = 0;
    if (state !== null) {
      const interval = model.nextInterval(state, 0.9);
      // Same day, early, on time, late or much later.
      elapsed = pick([0, 0, Math.max(1, Math.floor(interval / 2)), interval, interval + 1 + Math.floor(next() * 3 * interval), Math.floor(next() * 400)]);
    }
    const r = state === null ? "" : String(model.forgettingCurve(state, elapsed));
    state = model.step({ memoryState: state, rating: grade, elapsedDays: elapsed });
    const interval = Math.min(model.nextInterval(state, 0.9), 36500);
    lines.push([h, i, elapsed, grade, r, state.stability, state.difficulty, interval].join("\t"));
  }
}
writeFileSync("histories.tsv", lines.join("\n") + "\n");
