// What the page shows is what the game drew. The game draws in its WebGL canvas; its first frame
// is shown from that canvas itself, opaque, and from the next frame on each frame's changed part
// is copied into the screen canvas under it while the WebGL canvas turns see-through
// (src/ui/sdl/CanvasFrames.h). The first frame is caught as the page marks it drawn; later both
// canvases are read back in the page, at once, while the login page sharpens and again and again
// while a roll moves the dice, the piece and the coins (frames drawn in parts), and must hold the
// same pixels; the touches that play go through the see-through game canvas on top.
import { test } from "node:test";
import assert from "node:assert/strict";
import { PHONE, newPhonePage, errorsOf } from "./lib/browser.js";
import { tap, waitReady, waitSharp, closeDirections, designToScreen, BUTTONS } from "./lib/game.js";
import { waitForEvent } from "./lib/trace.js";
import { servedGame } from "./lib/fixture.js";

let page;
const game = servedGame([], async () => {
  const context = await game.browser.newContext(PHONE);
  // As the first frame is marked drawn, within its own step: which canvas shows it, and its
  // pixels on a grid of every GRID-th pixel each way, rows from the top.
  await context.addInitScript((grid) => {
    // The game's WebGL canvas and its pixels as drawn (rows bottom up), for this test's checks.
    window.readGameCanvas = () => {
      const canvas = document.getElementById("canvas");
      const gl = canvas.getContext("webgl2") || canvas.getContext("webgl");
      const w = canvas.width, h = canvas.height;
      const pixels = new Uint8Array(w * h * 4);
      gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      return { canvas, w, h, pixels };
    };
    let ready;
    Object.defineProperty(window, "rollgameReady", {
      configurable: true,
      get: () => ready,
      set: (value) => {
        if (value === true && !window.firstFrameSeen) {
          const { canvas: drawn, w, h, pixels } = window.readGameCanvas();
          const shown = document.getElementById("rollgame-screen");
          const samples = [];
          for (let y = 0; y < h; y += grid)
            for (let x = 0; x < w; x += grid)
              for (let c = 0; c < 3; c++) samples.push(pixels[((h - 1 - y) * w + x) * 4 + c]);
          window.firstFrameSeen = {
            opacity: getComputedStyle(drawn).opacity,
            onTop: document.elementFromPoint(innerWidth / 2, innerHeight / 2)?.id,
            size: [w, h],
            screenSize: [shown.width, shown.height],
            samples,
          };
        }
        ready = value;
      },
    });
  }, GRID);
  page = await newPhonePage(context);
});

const SAMPLE_MS = 120;  // between two comparisons during a roll
const GRID = 8;  // the first frame's pixels compared on a grid of every GRID-th pixel each way
// The first frame is drawn from coarse rasters, so it is the sharp page blurred: its grid's mean
// difference from the sharp page, per colour channel, stays under this (a few units where the
// pictures' edges blur; the page's sky against a black or blank canvas is some 70).
const FIRST_FRAME_MEAN_DIFFERENCE = 16;

// The two canvases' pixels compared in the page: their sizes, how many pixels differ and where
// the first one is (WebGL's rows run bottom up).
async function compareCanvases() {
  return page.evaluate(() => {
    const { canvas: game, w, h, pixels: drawn } = window.readGameCanvas();
    const shown = document.getElementById("rollgame-screen");
    const result = { game: [w, h], shown: [shown.width, shown.height], differing: 0, first: null,
      gameOpacity: getComputedStyle(game).opacity };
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
  assert.equal(result.gameOpacity, "0", `${when}: the game's canvas is see-through`);
  assert.deepEqual(result.shown, result.game, `${when}: the screen canvas's size`);
  assert.equal(result.differing, 0, `${when}: pixels differ, the first at ${JSON.stringify(result.first)}`);
}

test("the screen canvas holds what the game drew, through the login and a roll", async () => {
  await page.goto(`${game.server.url}index.html?trace=1`);
  await waitReady(page);
  const first = await page.evaluate(() => window.firstFrameSeen);
  assert.equal(first.opacity, "1", "the first frame: the game's canvas is shown, opaque");
  assert.equal(first.onTop, "canvas", "the first frame: the game's canvas is on top");
  assert.notDeepEqual(first.screenSize, first.size, "the first frame is not copied");
  await waitSharp(page);
  const difference = await page.evaluate(({ grid, samples }) => {
    const shown = document.getElementById("rollgame-screen");
    const seen = shown.getContext("2d").getImageData(0, 0, shown.width, shown.height).data;
    let sum = 0, i = 0;
    for (let y = 0; y < shown.height; y += grid)
      for (let x = 0; x < shown.width; x += grid)
        for (let c = 0; c < 3; c++) sum += Math.abs(seen[(y * shown.width + x) * 4 + c] - samples[i++]);
    return i === samples.length ? sum / i : `${i} samples against ${samples.length}`;
  }, { grid: GRID, samples: first.samples });
  assert.ok(difference < FIRST_FRAME_MEAN_DIFFERENCE,
    `the first frame shows the login page: mean difference from the sharp page ${difference}`);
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
