// What the page does before the game's code runs (docs/web.md, "The start"): the tab's lock is
// asked for and the stored folder's database opened while the code is still on its way, so that
// neither waits on the browser once main() runs; a second tab, which gets no lock, opens no
// database at all.
import { test } from "node:test";
import assert from "node:assert/strict";
import { PHONE, newPhonePage, errorsOf } from "./lib/browser.js";
import { waitReady } from "./lib/game.js";
import { servedGame } from "./lib/fixture.js";

const game = servedGame();

// Records, for each of the lock request and the database opens, whether the game's main() had
// run then (emscripten sets Module.calledRun just before it calls main).
async function recordAsks(context) {
  await context.addInitScript(() => {
    window.rollgameAsks = { lock: [], database: [] };
    const ran = () => Boolean(window.Module && window.Module.calledRun);
    const request = navigator.locks.request.bind(navigator.locks);
    navigator.locks.request = (...args) => {
      window.rollgameAsks.lock.push(ran());
      return request(...args);
    };
    const open = indexedDB.open.bind(indexedDB);
    indexedDB.open = (...args) => {
      window.rollgameAsks.database.push({ name: args[0], afterMain: ran() });
      return open(...args);
    };
  });
}

test("the lock and the database are asked for before the game's code runs", async () => {
  const context = await game.browser.newContext(PHONE);
  try {
    await recordAsks(context);
    const page = await newPhonePage(context);
    await page.goto(game.server.url);
    await waitReady(page);
    const asks = await page.evaluate(() => window.rollgameAsks);
    assert.deepEqual(asks.lock, [false], "the tab's lock");
    const opens = asks.database.filter((d) => d.name === "/rollgame");
    assert.ok(opens.length >= 1,
      `the data folder's database was never opened: ${JSON.stringify(asks)}`);
    assert.equal(opens[0].afterMain, false, "the database was first opened only once main() ran");

    const second = await newPhonePage(context);
    await second.goto(game.server.url);
    await second.waitForFunction(() =>
      document.getElementById("rollgame-error").textContent !== "");
    const secondAsks = await second.evaluate(() => window.rollgameAsks);
    assert.deepEqual(secondAsks.database.filter((d) => d.name === "/rollgame"), [],
      "a second tab opened the stored folder's database");
    assert.deepEqual(errorsOf(page), [], "console errors");
  } finally {
    await context.close();
  }
});

// A browser with Web Locks may still refuse them to a page; the tabs then keep apart on the
// channel that pages without locks use.
test("when the browser refuses the lock the tabs still keep apart", async () => {
  const context = await game.browser.newContext(PHONE);
  try {
    await context.addInitScript(() => {
      navigator.locks.request = () =>
        Promise.reject(new DOMException("refused for this test", "SecurityError"));
    });
    const first = await newPhonePage(context);
    await first.goto(game.server.url);
    await waitReady(first);
    const second = await newPhonePage(context);
    await second.goto(game.server.url);
    const box = second.locator("#rollgame-error");
    await box.waitFor({ state: "visible", timeout: 30000 });
    assert.match(await box.textContent(), /already open in another tab/);
    assert.notEqual(await second.evaluate(() => window.rollgameReady), true,
      "the second tab started the game");
    assert.deepEqual(errorsOf(first), [], "console errors of the first tab");
  } finally {
    await context.close();
  }
});
