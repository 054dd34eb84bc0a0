// The game as a phone on the local network sees it: plain http from a host that is not this
// machine's loopback name, so the page is not a secure context and the browser keeps Web Locks,
// the asynchronous clipboard and the service worker from it. The name phone.test is mapped to the
// loopback address inside the browser only (the server still listens on 127.0.0.1), which gives
// the page the same standing as http://192.168.x.y:8080/ on a phone. The game must start, keep two
// tabs apart without Web Locks, copy the exchange code without the asynchronous clipboard, and
// write nothing to the console as an error.
import { test } from "node:test";
import assert from "node:assert/strict";
import { PHONE, newPhonePage, errorsOf } from "./lib/browser.js";
import { waitReady, tap, closeDirections } from "./lib/game.js";
import { waitForEvent } from "./lib/trace.js";
import { servedGame } from "./lib/fixture.js";

let url;
const game = servedGame(["--host-resolver-rules=MAP phone.test 127.0.0.1"], async () => {
  url = game.server.url.replace("127.0.0.1", "phone.test");
});

test("on plain http from another host the game starts without the secure pages' APIs", async () => {
  const context = await game.browser.newContext(PHONE);
  try {
    const page = await newPhonePage(context);
    await page.goto(`${url}index.html`);
    const standing = await page.evaluate(() => ({
      secure: window.isSecureContext,
      locks: Boolean(navigator.locks),
      serviceWorker: "serviceWorker" in navigator,
    }));
    assert.deepEqual(standing, { secure: false, locks: false, serviceWorker: false },
      "the page was expected to be an insecure one, as a phone on the network sees it");
    await waitReady(page);
    assert.deepEqual(errorsOf(page), [], "console errors");
  } finally {
    await context.close();
  }
});

test("on plain http a second tab is refused and the first plays on", async () => {
  const context = await game.browser.newContext(PHONE);
  try {
    const first = await newPhonePage(context);
    await first.goto(`${url}index.html`);
    await waitReady(first);
    const second = await newPhonePage(context);
    await second.goto(`${url}index.html`);
    const box = second.locator("#rollgame-error");
    await box.waitFor({ state: "visible", timeout: 30000 });
    assert.match(await box.textContent(), /already open in another tab/);
    assert.notEqual(await second.evaluate(() => window.rollgameReady), true,
      "the second tab started the game");
    assert.equal(await first.locator("#rollgame-error").isVisible(), false,
      "the first tab shows an error");
    assert.deepEqual(errorsOf(first), [], "console errors of the first tab");
  } finally {
    await context.close();
  }
});

test("on plain http two tabs opened at once: exactly one plays", async () => {
  const context = await game.browser.newContext(PHONE);
  try {
    const pages = [await newPhonePage(context), await newPhonePage(context)];
    await Promise.all(pages.map((p) => p.goto(`${url}index.html`)));
    const outcome = (p) => p.waitForFunction(() => window.rollgameReady === true ||
      document.getElementById("rollgame-error").style.display === "block", null, { timeout: 60000 })
      .then(() => p.evaluate(() => window.rollgameReady === true));
    const ready = await Promise.all(pages.map(outcome));
    assert.deepEqual(ready.filter(Boolean).length, 1, `tabs ready: ${JSON.stringify(ready)}`);
  } finally {
    await context.close();
  }
});

test("on plain http a tap on the coin counter shows the code and copies it", async () => {
  const context = await game.browser.newContext(PHONE);
  try {
    const page = await newPhonePage(context);
    await page.addInitScript(() => {
      document.addEventListener("copy", (e) => {
        window.rollgameCopied = e.target && e.target.value !== undefined ? e.target.value
          : String(window.getSelection());
      }, true);
    });
    await page.goto(`${url}index.html?trace=1`);
    await waitReady(page);
    await tap(page, "login");
    await waitForEvent(page, (e) => e.ev === "page" && e.name === "DirectionsView" && e.open,
      { what: "the directions page of a first start" });
    await closeDirections(page);
    const from = page.rollgameLog.length;
    await waitForEvent(page, (e) => e.ev === "page" && e.name === "DirectionsView" && !e.open,
      { what: "the directions page closing" });
    await tap(page, "coins");
    await waitForEvent(page, (e) => e.ev === "code", { from, what: "the exchange code" });
    const box = page.locator("#rollgame-code");
    await box.waitFor({ state: "visible", timeout: 10000 });
    const shown = (await box.textContent()).trim();
    assert.ok(shown.length > 0, "the code box is empty");
    assert.equal(await page.evaluate(() => window.rollgameCopied), shown,
      "the copy command did not copy the code the page shows");
    assert.deepEqual(errorsOf(page), [], "console errors");
  } finally {
    await context.close();
  }
});
