// The sound of a hidden tab: a hidden page runs no frames, so index.html suspends the audio
// output (the page's audio context, not the game's mute setting) while the page is hidden and
// resumes it when it is shown, only if it was playing then. Headless Chromium has no way to hide
// a tab for real, so the page is told it is hidden the way a browser tells it (document.hidden,
// visibilityState and a visibilitychange event), and the output's state is read from the page's
// audio context.
import { test } from "node:test";
import assert from "node:assert/strict";
import { PHONE, newPhonePage, errorsOf } from "./lib/browser.js";
import { waitReady, designToScreen } from "./lib/game.js";
import { servedGame } from "./lib/fixture.js";

const game = servedGame();

async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", {
      configurable: true,
      get: () => (h ? "hidden" : "visible"),
    });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

const outputState = (page) => page.evaluate(() => window.Module.SDL2.audioContext.state);

async function waitOutput(page, state) {
  await page.waitForFunction((s) => window.Module?.SDL2?.audioContext?.state === s, state,
    { timeout: 10000 });
}

// A touch on the login page's sky, away from its button: the gesture that lets sound start.
async function touchTheSky(page) {
  const at = designToScreen({ x: 0, y: 0, width: 1080, height: 200 });
  await page.touchscreen.tap(at.x, at.y);
}

async function openPage(context) {
  const page = await newPhonePage(context);
  await page.goto(`${game.server.url}index.html`);
  await waitReady(page);
  // The output opens a moment after the first frame, suspended until a gesture.
  await page.waitForFunction(() => window.Module?.SDL2?.audioContext !== undefined, null,
    { timeout: 10000 });
  return page;
}

test("the output is suspended while the page is hidden and plays again when shown", async () => {
  const context = await game.browser.newContext(PHONE);
  try {
    const page = await openPage(context);
    await touchTheSky(page);
    await waitOutput(page, "running");
    await setHidden(page, true);
    await waitOutput(page, "suspended");
    await setHidden(page, false);
    await waitOutput(page, "running");
    // Again, to see that one pause does not stop the next.
    await setHidden(page, true);
    await waitOutput(page, "suspended");
    await setHidden(page, false);
    await waitOutput(page, "running");
    assert.deepEqual(errorsOf(page), [], "console errors");
  } finally {
    await context.close();
  }
});

// As on a phone, where the output waits for the first touch: the page's headless browser lets
// sound start without one, so the output is suspended by hand first, as the browser would hold it.
test("showing the page again does not start an output that was not playing", async () => {
  const context = await game.browser.newContext(PHONE);
  try {
    const page = await openPage(context);
    await page.evaluate(() => window.Module.SDL2.audioContext.suspend());
    await waitOutput(page, "suspended");
    await setHidden(page, true);
    await setHidden(page, false);
    // A resume would settle within a frame or two; give it several.
    await page.waitForTimeout(500);
    assert.equal(await outputState(page), "suspended", "showing the page started the sound");
    await touchTheSky(page);
    await waitOutput(page, "running");
    assert.deepEqual(errorsOf(page), [], "console errors");
  } finally {
    await context.close();
  }
});
