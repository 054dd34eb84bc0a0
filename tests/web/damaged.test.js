// A damaged file in the browser's storage is set aside as on the desktop: the reader's error,
// thrown and caught inside the game's WebAssembly, names the file, the file is kept under
// `<file>.unreadable-<UTC time>` and the game plays on from a fresh record, to the same summary as
// a desktop run on a folder damaged the same way.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { PHONE, newPhonePage, errorsOf } from "./lib/browser.js";
import { ROLLGAME } from "./lib/native.js";
import { servedGame } from "./lib/fixture.js";

const game = servedGame();

const DAMAGED = "DataType/PlayerData.dat";  // the player's coins, cell and dice
const GARBAGE = "not a saved record";
const AUTOPLAY_TIMEOUT = 120000;


async function autoplay(page, rolls) {
  await page.goto(`${game.server.url}index.html?autoplay=${rolls}&seed=1`);
  await page.waitForFunction(() => window.rollgameDone !== undefined, null,
    { timeout: AUTOPLAY_TIMEOUT });
  return page.evaluate(() => window.rollgameDone.status);
}

// The summary line of `play --autoplay` on a data folder of its own: ten rolls, the player's
// record overwritten, two more.
function desktopSummary() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "rollgame-web-damaged-"));
  const env = { ...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy" };
  const play = (rolls) => execFileSync(ROLLGAME, ["play", "--headless", "--data-dir",
    path.join(dir, "data"), "--autoplay", String(rolls), "--seed", "1"],
    { env, encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
  try {
    play(10);
    fs.writeFileSync(path.join(dir, "data", DAMAGED), GARBAGE);
    return play(2).split("\n").find((l) => l.startsWith("autoplay: "));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

test("a damaged stored record is set aside and the game plays on", async () => {
  const expected = desktopSummary();
  assert.ok(expected, "the desktop printed no summary line");
  const context = await game.browser.newContext(PHONE);
  try {
    const first = await newPhonePage(context);
    assert.equal(await autoplay(first, 10), 0, "the first run failed");
    // The record overwritten in the page's folder and copied out to IndexedDB, as a torn or
    // foreign file would be found there.
    await first.evaluate(([file, text]) => new Promise((resolve, reject) => {
      window.Module.FS.writeFile(`/rollgame/${file}`, text);
      window.Module.FS.syncfs(false, (e) => (e ? reject(e) : resolve()));
    }), [DAMAGED, GARBAGE]);
    await first.close();

    const second = await newPhonePage(context);
    assert.equal(await autoplay(second, 2), 0, "the run on the damaged record failed");
    const logged = second.rollgameLog.map((m) => m.text);
    assert.equal(logged.find((l) => l.startsWith("autoplay: ")), expected);
    const told = logged.find((l) => l.includes("cannot be read"));
    assert.ok(told && told.includes(`/rollgame/${DAMAGED}`) && told.includes("kept it as"),
      `no message naming the damaged file: ${told}`);
    const [folder, name] = DAMAGED.split("/");
    const files = await second.evaluate((dir) => window.Module.FS.readdir(dir),
      `/rollgame/${folder}`);
    const kept = files.filter((f) => f.startsWith(`${name}.unreadable-`));
    assert.equal(kept.length, 1, `set-aside files: ${files}`);
    const bytes = await second.evaluate((f) => window.Module.FS.readFile(f, { encoding: "utf8" }),
      `/rollgame/${folder}/${kept[0]}`);
    assert.equal(bytes, GARBAGE, "the set-aside file is not the damaged one");
    assert.deepEqual(errorsOf(second), [], "console errors");
  } finally {
    await context.close();
  }
});
