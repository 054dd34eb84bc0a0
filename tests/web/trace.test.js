// The phone test's reload check reads the counters from the trace: what a game ends with
// (countersNow) must equal what the next game on the same data worked back from its own trace
// (countersAtStart). Checked here on two desktop runs on one folder, the second one continuing
// from the saves of the first, at a few states of play.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { countersNow, countersAtStart } from "./lib/trace.js";
import { ROLLGAME } from "./lib/native.js";

const ENV = { ...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy" };

function run(dir, rolls, seed) {
  const file = path.join(dir, `run-${seed}.trace`);
  execFileSync(ROLLGAME, ["play", "--headless", "--data-dir", path.join(dir, "data"),
    "--autoplay", String(rolls), "--seed", String(seed), "--trace", file], { env: ENV });
  return fs.readFileSync(file, "utf8").split("\n").filter((l) => l !== "").map((l) => JSON.parse(l));
}

for (const [rolls, seed] of [[3, 11], [30, 3], [200, 5]]) {
  test(`the counters after ${rolls} rolls (seed ${seed}) are read back from the next game's trace`, () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "rollgame-web-trace-"));
    try {
      const ended = countersNow(run(dir, rolls, seed));
      const started = countersAtStart(run(dir, 5, seed + 100));
      assert.deepEqual(started, ended);
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
}

test("a game that changed nothing since its last idle board reads as that board", () => {
  const idle = { ev: "idle", cell: 4, map: 2, coins: 10, turns: 1, dice: 7, frags: 0, cards: [1, 0, 0, 2] };
  const later = [{ ev: "credit", item: 7, delta: 5, value: 15 }, { ev: "lap", turns: 2 }];
  assert.deepEqual(countersNow([idle, ...later]),
    { cell: 4, map: 2, coins: 15, turns: 2, dice: 7, frags: 0, card0: 1, card1: 0, card2: 0, card3: 2 });
  assert.throws(() => countersAtStart(later), /no idle event/);
});
