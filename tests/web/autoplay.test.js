// The seeded autoplay in the browser equals the desktop's, byte for byte: every trace line as one
// console message and nothing else logged, then the same "autoplay: ..." summary; a second page
// load in the same browser continues from the stored state as a second desktop run on the same
// folder does.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { PHONE, newPhonePage, errorsOf } from "./lib/browser.js";
import { nativeAutoplay, ROLLGAME } from "./lib/native.js";
import { servedGame } from "./lib/fixture.js";

const game = servedGame();

const ROLLS = 200;
const AUTOPLAY_TIMEOUT = 180000;


// One autoplay page load; the console's log messages in order and the page's final status.
async function browserAutoplay(context, rolls, seed) {
  const page = await newPhonePage(context);
  await page.goto(`${game.server.url}index.html?autoplay=${rolls}&seed=${seed}&trace=1`);
  await page.waitForFunction(() => window.rollgameDone !== undefined, null,
    { timeout: AUTOPLAY_TIMEOUT });
  const done = await page.evaluate(() => window.rollgameDone);
  const logged = page.rollgameLog.filter((m) => m.type === "log").map((m) => m.text);
  const errors = errorsOf(page);
  await page.close();
  return { done, logged, errors };
}

// Every line that differs first, for a readable failure.
function firstDifference(got, expected) {
  const n = Math.min(got.length, expected.length);
  for (let i = 0; i < n; i++)
    if (got[i] !== expected[i]) return `line ${i + 1}:\n  browser: ${got[i]}\n  desktop: ${expected[i]}`;
  return `the browser logged ${got.length} lines, the desktop wrote ${expected.length}`;
}

for (const seed of [1, 7]) {
  test(`the browser autoplay of ${ROLLS} rolls with seed ${seed} traces as the desktop does`, async () => {
    const native = nativeAutoplay(ROLLS, seed);
    assert.ok(native.summary, "the desktop printed no summary line");
    const context = await game.browser.newContext(PHONE);
    try {
      const run = await browserAutoplay(context, ROLLS, seed);
      assert.deepEqual(run.errors, [], "console errors");
      const expected = [...native.lines, native.summary];
      assert.ok(run.logged.length === expected.length &&
        run.logged.every((l, i) => l === expected[i]), firstDifference(run.logged, expected));
      assert.equal(run.done.status, 0, `rollgameDone: ${JSON.stringify(run.done)}`);
    } finally {
      await context.close();
    }
  });
}

test("a second autoplay load continues from the stored state as a second desktop run does", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "rollgame-web-second-"));
  const env = { ...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy" };
  const desktop = (rolls, seed) => {
    const file = path.join(dir, `run-${seed}.trace`);
    const out = execFileSync(ROLLGAME, ["play", "--headless", "--data-dir", path.join(dir, "data"),
      "--autoplay", String(rolls), "--seed", String(seed), "--trace", file], { env, encoding: "utf8" });
    return [...fs.readFileSync(file, "utf8").split("\n").filter((l) => l !== ""),
      out.split("\n").find((l) => l.startsWith("autoplay: "))];
  };
  const context = await game.browser.newContext(PHONE);
  try {
    desktop(30, 3);
    const expected = desktop(30, 5);
    await browserAutoplay(context, 30, 3);
    const second = await browserAutoplay(context, 30, 5);
    assert.deepEqual(second.errors, [], "console errors");
    assert.ok(second.logged.length === expected.length &&
      second.logged.every((l, i) => l === expected[i]), firstDifference(second.logged, expected));
  } finally {
    await context.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
