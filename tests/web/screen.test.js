// What the page shows is what the game drew: the game draws in its WebGL canvas and copies each
// frame's changed part into the screen canvas under it (src/ui/sdl/CanvasFrames.h). Both are read
// back in the page, at once, while the login page sharpens and again and again while a roll moves
// the dice, the piece and the coins (frames drawn in parts), and must hold the same pixels; the
// touches that play go through the see-through game canvas on top.
import { test } from "node:test";
import assert from "node:assert/strict";
import { PHONE, newPhonePage, errorsOf } from "./lib/browser.js";
import { tap, waitReady, waitSharp, closeDirections, designToScreen, BUTTONS } from "./lib/game.js";
import { waitForEvent } from "./lib/trace.js";
import { servedGame } from "./lib/fixture.js";

let page;
const game = servedGame([], async () => {
  page = await newPhonePage(await game.browser.newContext(PHONE));
});

const SAMPLE_MS = 120;  // between two comparisons during a roll

// The two canvases' pixels compared in the page: their sizes, how many pixels differ and where
// the first one is (WebGL's rows run bottom up).
async function compareCanvases() {
  return page.evaluate(() => {
    const game = document.getElementById("canvas");
    const shown = document.getElementById("rollgame-screen");
    const gl = game.getContext("webgl2") || game.getContext("webgl");
    const w = game.width, h = game.height;
    const drawn = new Uint8Array(w * h * 4);
    gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, drawn);
    const result = { game: [w, h], shown: [shown.width, shown.height], differing: 0, first: null };
    if (shown.width !== w || shown.height !== h) return result;
    const seen = shown.getContext("2d").getImageData(0, 0, w, h).data;
    for (let y = 0; y < h; y++) {
      const from = (h - 1 - y) * w * 4, to = y * w * 4;
      for (let i = 0; i < w * 4; i++) {
        if (drawn[from + i] === seen[to + i]) continue;
        result.differing++;
        if (!result.first) result.first = { x: Math.floor(i / 4), y };
        i += 3 - (i % 4);
      }
    }
    return result;
  });
}

function assertSame(result, when) {
  assert.deepEqual(result.shown, result.game, `${when}: the screen canvas's size`);
  assert.equal(result.differing, 0, `${when}: pixels differ, the first at ${JSON.stringify(result.first)}`);
}

test("the screen canvas holds what the game drew, through the login and a roll", async () => {
  await page.goto(`${game.server.url}index.html?trace=1`);
  await waitReady(page);
  assertSame(await compareCanvases(), "the first login frame");
  await waitSharp(page);
  assertSame(await compareCanvases(), "the sharp login page");

  // The touch lands on the game's canvas, above the screen canvas it cannot see through to.
  const at = designToScreen(BUTTONS.login);
  assert.equal(await page.evaluate(({ x, y }) => document.elementFromPoint(x, y)?.id, at), "canvas");
  await tap(page, "login");
  await waitForEvent(page, (e) => e.ev === "page" && e.name === "DirectionsView" && e.open,
    { what: "the directions page" });
  await closeDirections(page);
  await waitForEvent(page, (e) => e.ev === "credit" && e.item === 1, { what: "the first dice" });

  const from = page.rollgameLog.length;
  await tap(page, "roll");
  let idle = null, samples = 0;
  waitForEvent(page, (e) => e.ev === "idle", { from, timeout: 60000, what: "idle after the roll" })
    .then((e) => { idle = e; }, (e) => { idle = e; });
  while (!idle) {
    assertSame(await compareCanvases(), `during the roll, sample ${++samples}`);
    await page.waitForTimeout(SAMPLE_MS);
  }
  if (idle instanceof Error) throw idle;
  assertSame(await compareCanvases(), "the board after the roll");
  assert.ok(samples > 1, "the roll was compared while it moved");
  assert.deepEqual(errorsOf(page), [], "console errors");
});
