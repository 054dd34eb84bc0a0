// A new player on a phone-sized headless Chromium (412 x 915 CSS pixels, pixel ratio 2.625,
// touch): the login page drawn as the desktop draws it, a touch on the login button, the opening,
// a dozen rolls (the die animates, a die is spent), a card, the ad stand-in, a reload that keeps
// every counter, a second tab refused, and no error on the console. The login page and the second
// tab are checked on plain pages; the journey runs with trace=1, whose lines on the console tell
// what the game did.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { PHONE, PHONE_PIXELS, newPhonePage, errorsOf } from "./lib/browser.js";
import { REPO } from "./lib/server.js";
import { nativeScreenshot } from "./lib/native.js";
import { tap, waitReady, waitSharp, screen, closeDirections } from "./lib/game.js";
import { readPng, compare, crop, clone, writePng } from "./lib/png.js";
import { events, waitForEvent, countersNow, countersAtStart } from "./lib/trace.js";
import { servedGame } from "./lib/fixture.js";

let context;
let page;
const game = servedGame([], async () => {
  context = await game.browser.newContext(PHONE);
});

const ROLLS = 12;
const REOPEN_MS = 45000;  // from the login tap after a reload to the board taking a roll
const OUT = path.join(REPO, "build/web-test");  // screenshots of a failed comparison
// The login button bobs by half its height: its band is compared on its own, loosely.
const LOGIN_BAND = { top: 1270, bottom: 1580 };  // design rows
const SAME_SCREEN = { meanDelta: 8, offShare: 0.03 };
const BAND_SHARE = 0.5;  // of the desktop's button-coloured pixels the page must show in the band

function noConsoleErrors() {
  assert.deepEqual(errorsOf(page), [], "console errors");
}

function saveForLooking(name, png) {
  fs.mkdirSync(OUT, { recursive: true });
  writePng(png, path.join(OUT, name));
}

// Pixels of the login button's orange face.
function buttonPixels(image) {
  let n = 0;
  for (let i = 0; i < image.data.length; i += 4) {
    const [r, g, b] = [image.data[i], image.data[i + 1], image.data[i + 2]];
    if (r > 200 && g > 80 && g < 200 && b < 90) n++;
  }
  return n;
}

function band(image) {
  const rowsPerDesign = image.height / 1920;
  const top = Math.round(LOGIN_BAND.top * rowsPerDesign);
  const bottom = Math.round(LOGIN_BAND.bottom * rowsPerDesign);
  return { top, bottom, height: bottom - top };
}

// The image with the button's band painted black, and the band alone.
function splitAtBand(image) {
  const b = band(image);
  const rest = clone(image);
  rest.data.fill(0, b.top * image.width * 4, b.bottom * image.width * 4);
  return { rest, band: crop(image, { x: 0, y: b.top, width: image.width, height: b.height }) };
}

async function waitIdleAfter(from, what) {
  return waitForEvent(page, (e) => e.ev === "idle", { from, timeout: 60000, what });
}

// Waits while a pop-up that closes by itself (the confirm page's 3 s) is open.
async function waitNoPopup() {
  for (;;) {
    const pages = events(page).filter((e) => e.ev === "page");
    const open = new Map();
    for (const e of pages) open.set(e.name, e.open);
    if (![...open.values()].some(Boolean)) return;
    await page.waitForTimeout(200);
  }
}

async function roll() {
  await waitNoPopup();
  const from = page.rollgameLog.length;
  await tap(page, "roll");
  const rolled = await waitForEvent(page, (e) => e.ev === "roll", { from, what: "roll after the tap" });
  await waitIdleAfter(from, "idle board after the roll");
  return rolled;
}

test("the login page is drawn as the desktop draws it", async () => {
  const own = await game.browser.newContext(PHONE);
  try {
    page = await newPhonePage(own);
    await page.goto(`${game.server.url}index.html`);
    await waitReady(page);
    await waitSharp(page);
    const canvas = await page.evaluate(() => {
      const c = document.querySelector("canvas");
      return { width: c.width, height: c.height, css: [c.clientWidth, c.clientHeight] };
    });
    const sharp = (pixels, css) => Math.abs(pixels - css * PHONE.deviceScaleFactor) <= 1;
    assert.ok(sharp(canvas.width, canvas.css[0]) && sharp(canvas.height, canvas.css[1]),
      `the canvas is not drawn at the device's pixel ratio: ${JSON.stringify(canvas)}`);
    const shot = readPng(await screen(page));
    assert.equal(`${shot.width}x${shot.height}`, `${PHONE_PIXELS.width}x${PHONE_PIXELS.height}`);
    const desktop = readPng(nativeScreenshot(shot.width, shot.height));
    const a = splitAtBand(shot);
    const b = splitAtBand(desktop);
    const d = compare(a.rest, b.rest);
    if (d.meanDelta > SAME_SCREEN.meanDelta || d.offShare > SAME_SCREEN.offShare) {
      saveForLooking("login-browser.png", shot);
      saveForLooking("login-desktop.png", desktop);
    }
    assert.ok(d.meanDelta <= SAME_SCREEN.meanDelta && d.offShare <= SAME_SCREEN.offShare,
      `login page differs from the desktop's: mean ${d.meanDelta.toFixed(2)}, ` +
      `${(d.offShare * 100).toFixed(2)}% of pixels off (pictures in ${OUT})`);
    const shown = buttonPixels(a.band);
    const expected = buttonPixels(b.band);
    assert.ok(expected > 0 && shown >= expected * BAND_SHARE,
      `the login button: ${shown} button pixels, the desktop ${expected}`);
    noConsoleErrors();
  } finally {
    await own.close();
  }
});

test("a second tab on the same game is refused and the first is left alone", async () => {
  const own = await game.browser.newContext(PHONE);
  try {
    page = await newPhonePage(own);
    await page.goto(`${game.server.url}index.html`);
    await waitReady(page);
    const second = await newPhonePage(own);
    await second.goto(`${game.server.url}index.html`);
    const box = second.locator("#rollgame-error");
    await box.waitFor({ state: "visible", timeout: 30000 });
    assert.notEqual((await box.textContent()).trim(), "", "the second tab's message is empty");
    assert.notEqual(await second.evaluate(() => window.rollgameReady), true,
      "the second tab started the game");
    assert.equal(await page.locator("#rollgame-error").isVisible(), false,
      "the first tab shows an error");
    noConsoleErrors();
  } finally {
    await own.close();
  }
});

test("a new player on a phone", async (t) => {
  page = await newPhonePage(context);
  await page.goto(`${game.server.url}index.html?trace=1`);

  await t.test("the login page is up", async () => {
    await waitReady(page);
    noConsoleErrors();
  });

  await t.test("a touch on the login button opens the board and its opening", async () => {
    const from = page.rollgameLog.length;
    await tap(page, "login");
    await waitForEvent(page, (e) => e.ev === "page" && e.name === "DirectionsView" && e.open,
      { from, what: "the directions page of a first start" });
    await closeDirections(page);
    await waitForEvent(page, (e) => e.ev === "page" && e.name === "DirectionsView" && !e.open,
      { from, what: "the directions page closing" });
    await waitForEvent(page, (e) => e.ev === "credit" && e.item === 1 && e.delta > 0,
      { from, what: "the first dice of a new player" });
    noConsoleErrors();
  });

  await t.test("a touch on the roll button rolls: the die animates and one is spent", async () => {
    await waitNoPopup();
    await page.waitForTimeout(1500);  // the opening's flights land
    const from = page.rollgameLog.length;
    const diceBefore = events(page).filter((e) => e.ev === "credit" && e.item === 1).at(-1).value;
    await tap(page, "roll");
    const rolled = await waitForEvent(page, (e) => e.ev === "roll", { from, what: "a roll" });
    const early = readPng(await screen(page));
    await page.waitForTimeout(300);
    const later = readPng(await screen(page));
    const moved = compare(early, later, 32);
    assert.ok(moved.offShare > 0.002, `nothing moved on the screen during the roll: ${JSON.stringify(moved)}`);
    assert.equal(rolled.dice, diceBefore - 1, "dice after the roll");
    const idle = await waitIdleAfter(from, "the board idle after the roll");
    assert.ok(rolled.point >= 1 && rolled.point <= 6, JSON.stringify(rolled));
    assert.ok(idle.dice >= rolled.dice, JSON.stringify(idle));
    noConsoleErrors();
  });

  await t.test(`${ROLLS} more rolls`, async () => {
    for (let i = 0; i < ROLLS; i++) await roll();
    noConsoleErrors();
  });

  await t.test("a touch on the add-point card uses it", async () => {
    await waitNoPopup();
    const from = page.rollgameLog.length;
    const before = countersNow(events(page));
    await tap(page, "addPointCard");
    const used = await waitForEvent(page, (e) => e.ev === "card", { from, what: "the card's answer" });
    assert.equal(used.item, 6, JSON.stringify(used));
    if (before.card3 > 0) assert.equal(used.result, "used", JSON.stringify(used));
    else assert.deepEqual([used.result, used.tip], ["refused", "道具不足"]);
    noConsoleErrors();
  });

  await t.test("the ad stand-in, watched to its end, gives 10 to 20 dice", async () => {
    await waitNoPopup();
    const from = page.rollgameLog.length;
    await tap(page, "ad");
    const ad = await waitForEvent(page, (e) => e.ev === "ad", { from, timeout: 20000, what: "the ad's end" });
    assert.equal(ad.result, "reward", JSON.stringify(ad));
    const credit = await waitForEvent(page, (e) => e.ev === "credit" && e.item === 1 && e.delta > 0,
      { from, what: "the ad's dice" });
    assert.ok(credit.delta >= 10 && credit.delta <= 20, JSON.stringify(credit));
    noConsoleErrors();
  });

  await t.test("a reload keeps every counter", async () => {
    await waitNoPopup();
    await page.waitForTimeout(2000);  // the last flights land and are saved
    const before = countersNow(events(page));
    const from = page.rollgameLog.length;
    await page.reload();
    await waitReady(page);
    await tap(page, "login");
    await page.waitForTimeout(3000);
    const opened = events(page, from).some((e) => e.ev === "page" && e.name === "DirectionsView" && e.open);
    if (opened) await closeDirections(page);
    await waitNoPopup();
    // The board takes its opening before it rolls; a tap before that is refused with a tip,
    // which changes no counter, so the thumb taps again.
    const until = Date.now() + REOPEN_MS;
    while (!events(page, from).some((e) => e.ev === "roll")) {
      assert.ok(Date.now() < until, `no roll in ${REOPEN_MS} ms of taps after the reload`);
      await tap(page, "roll");
      await page.waitForTimeout(1000);
    }
    await waitIdleAfter(from, "the first roll after the reload");
    assert.deepEqual(countersAtStart(events(page, from)), before);
    noConsoleErrors();
  });

  await t.test("a second tab on the same game is refused and the first plays on", async () => {
    const second = await newPhonePage(context);
    try {
      await second.goto(`${game.server.url}index.html?trace=1`);
      const box = second.locator("#rollgame-error");
      await box.waitFor({ state: "visible", timeout: 30000 });
      assert.notEqual((await box.textContent()).trim(), "", "the second tab's message is empty");
      assert.notEqual(await second.evaluate(() => window.rollgameReady), true,
        "the second tab started the game");
    } finally {
      await second.close();
    }
    await roll();
    noConsoleErrors();
  });
});
