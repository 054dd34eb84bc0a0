// The played page with a seed (index.html?trace=1&seed=S, as `rollgame play --seed S --trace F`):
// it starts, and two new players on fresh profiles with the same seed roll the same and land on
// the same cell, while another seed plays otherwise somewhere in its first rolls.
import { test } from "node:test";
import assert from "node:assert/strict";
import { PHONE, errorsOf } from "./lib/browser.js";
import { tap, openNewBoard } from "./lib/game.js";
import { waitForEvent } from "./lib/trace.js";
import { servedGame } from "./lib/fixture.js";

const game = servedGame();

const ROLLS = 3;


// A new player's first rolls on a seeded page: each roll's point and the cell it lands on.
async function firstRolls(seed) {
  const context = await game.browser.newContext(PHONE);
  try {
    const page = await openNewBoard(context, `${game.server.url}index.html?trace=1&seed=${seed}`);
    const rolls = [];
    for (let i = 0; i < ROLLS; i++) {
      const from = page.rollgameLog.length;
      await tap(page, "roll");
      const roll = await waitForEvent(page, (e) => e.ev === "roll", { from, what: "a roll" });
      const land = await waitForEvent(page, (e) => e.ev === "land", { from, timeout: 60000, what: "a landing" });
      await waitForEvent(page, (e) => e.ev === "idle", { from, timeout: 60000, what: "idle" });
      rolls.push({ point: roll.point, cell: land.cell, kind: land.kind });
    }
    assert.deepEqual(errorsOf(page), [], `console errors with seed ${seed}`);
    return rolls;
  } finally {
    await context.close();
  }
}

test("a seeded page plays, and the same seed plays the same", async () => {
  const first = await firstRolls(7);
  assert.deepEqual(await firstRolls(7), first, "seed 7 twice");
  assert.notDeepEqual(await firstRolls(11), first, "seeds 7 and 11");
});
