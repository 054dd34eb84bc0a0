// The exchange code in the browser: a tap on the coin counter puts the code on the browser's
// clipboard and shows it in the page (the element rollgame-code), so that a player whose browser
// refuses its clipboard can still read or copy it by hand. The code on the clipboard is the one
// the page shows, and it deciphers (with the desktop's `rollgame code decode`) to the coins and
// time the game wrote in its trace. A refused clipboard (the promise of writeText rejected, as a
// browser rejects it without the permission) still shows the code and puts nothing on the
// console as an error.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { PHONE, errorsOf } from "./lib/browser.js";
import { ROLLGAME } from "./lib/native.js";
import { tap, openNewBoard } from "./lib/game.js";
import { waitForEvent } from "./lib/trace.js";
import { servedGame } from "./lib/fixture.js";

const game = servedGame();

// Taps the coin counter; the trace's "code" event and the code the page shows.
async function askForCode(page) {
  const from = page.rollgameLog.length;
  await tap(page, "coins");
  const made = await waitForEvent(page, (e) => e.ev === "code", { from, what: "the exchange code" });
  const box = page.locator("#rollgame-code");
  await box.waitFor({ state: "visible", timeout: 5000 });
  return { made, shown: await box.textContent() };
}

function decode(code) {
  return execFileSync(ROLLGAME, ["code", "decode", code], { encoding: "utf8" }).trim();
}

test("a tap on the coin counter puts the exchange code on the clipboard and shows it", async () => {
  const context = await game.browser.newContext(PHONE);
  try {
    await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: game.server.url });
    const page = await openNewBoard(context, `${game.server.url}index.html?trace=1`);
    await page.evaluate(() => navigator.clipboard.writeText("nothing yet"));
    const { made, shown } = await askForCode(page);
    assert.match(shown, /^[A-Za-z0-9+/]+=*$/, `the page shows no exchange code: "${shown}"`);
    // The page's clipboard write is a promise; it has settled once the code is readable.
    let copied;
    for (let i = 0; i < 50 && copied !== shown; i++) {
      copied = await page.evaluate(() => navigator.clipboard.readText());
      if (copied !== shown) await page.waitForTimeout(100);
    }
    assert.equal(copied, shown, "the clipboard holds another text than the page shows");
    assert.match(decode(shown), new RegExp(`^RollGame_[^_]+_${made.coins}_${made.seconds}$`),
      `the code does not decipher to the coins and time of ${JSON.stringify(made)}`);
    assert.deepEqual(errorsOf(page), [], "console errors");
  } finally {
    await context.close();
  }
});

test("a refused clipboard still shows the code and is no error", async () => {
  const context = await game.browser.newContext(PHONE);
  try {
    await context.addInitScript(() => {
      navigator.clipboard.writeText = () =>
        Promise.reject(new DOMException("Write permission denied.", "NotAllowedError"));
    });
    const page = await openNewBoard(context, `${game.server.url}index.html?trace=1`);
    const { shown } = await askForCode(page);
    assert.match(decode(shown), /^RollGame_/, `the page shows no exchange code: "${shown}"`);
    await page.waitForTimeout(500);
    assert.ok(page.rollgameLog.some((m) => m.type === "warning" && /refused the clipboard/.test(m.text)),
      "the refusal is not told to the console");
    assert.deepEqual(errorsOf(page), [], "console errors");
  } finally {
    await context.close();
  }
});
