// The game page as an installed app: it links the manifest, its service worker takes over and
// fills its cache, and then the page starts to its first drawn login frame with no network. The
// worker's install fetches the whole build again, so it is registered only after that frame.
import { test } from "node:test";
import assert from "node:assert/strict";
import { PHONE, newPhonePage, errorsOf } from "./lib/browser.js";
import { waitReady } from "./lib/game.js";
import { recordReadyTime } from "./lib/timing.js";
import { servedGame } from "./lib/fixture.js";

const game = servedGame();

test("after one start online the game starts offline", async () => {
  const context = await game.browser.newContext(PHONE);
  try {
    const page = await newPhonePage(context);
    await page.goto(game.server.url);
    await waitReady(page);
    const manifest = await page.evaluate(() => document.querySelector('link[rel="manifest"]')?.href);
    assert.equal(manifest, `${game.server.url}manifest.webmanifest`, "the page does not link the manifest");
    // Ready means installed (every file cached) and activated.
    const cached = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      const names = await caches.keys();
      const cache = await caches.open(names.find((n) => n.startsWith("rollgame-")));
      return (await cache.keys()).map((r) => new URL(r.url).pathname);
    });
    for (const file of ["/index.html", "/rollgame.js", "/rollgame.wasm", "/rollgame.data"])
      assert.ok(cached.includes(file), `${file} is not cached: ${cached}`);
    await context.setOffline(true);
    await page.reload();
    await waitReady(page);
    assert.deepEqual(errorsOf(page), [], "console errors");
  } finally {
    await context.close();
  }
});

test("the service worker is registered only once the first frame is drawn", async () => {
  const context = await game.browser.newContext(PHONE);
  try {
    await recordReadyTime(context);
    await context.addInitScript(() => {
      const register = navigator.serviceWorker.register.bind(navigator.serviceWorker);
      navigator.serviceWorker.register = (...args) => {
        window.rollgameRegisteredAt ??= performance.now();
        return register(...args);
      };
    });
    const page = await newPhonePage(context);
    await page.goto(game.server.url);
    await waitReady(page);
    await page.waitForFunction(() => window.rollgameRegisteredAt !== undefined);
    const { ready, registered } = await page.evaluate(() =>
      ({ ready: window.rollgameReadyAt, registered: window.rollgameRegisteredAt }));
    assert.ok(registered >= ready,
      `the worker was registered at ${registered} ms, before the first frame at ${ready} ms`);
  } finally {
    await context.close();
  }
});
