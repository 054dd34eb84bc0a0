// Driving the game page as a phone's thumb does: where a widget of the UI packages sits on the
// phone's screen, a tap there, and waits for the page's own signals (window.rollgameReady after
// the first drawn login frame, window.rollgameSharp once it is drawn sharp, window.rollgameDone
// when an autoplay has ended).
//
// The game scales its 1080 x 1920 design to the screen's height, as the desktop window does; a
// widget laid out "centerX" keeps its offset from the middle of the screen.
import { PHONE, newPhonePage } from "./browser.js";
import { waitForEvent } from "./trace.js";

const DESIGN = { width: 1080, height: 1920 };

// The middle of a design rectangle {x, y, width, height} in CSS pixels of the phone's screen.
export function designToScreen(rect, { centerX = true } = {}) {
  const { width, height } = PHONE.viewport;
  const scale = height / DESIGN.height;
  const left = centerX ? (width / scale - DESIGN.width) / 2 : 0;
  return { x: (rect.x + rect.width / 2 + left) * scale, y: (rect.y + rect.height / 2) * scale };
}

// Where the buttons the tests press sit, in design units (UIPackage/LoginPage.json and
// UIPackage/HomePage.json: the roll and ad buttons inside RollBtnComp at y 1706, the cards of
// ItemComp at y 1516, the coin counter of ScoreComp at y 36). The login button (y 1380, 180 high) bobs up by half its height; the
// rectangle here is the part it covers all the time, so a tap lands at any moment.
export const BUTTONS = {
  login: { x: 260, y: 1380, width: 560, height: 90 },
  roll: { x: 300, y: 1706, width: 480, height: 200 },
  ad: { x: 836, y: 1708, width: 220, height: 196 },
  addPointCard: { x: 816, y: 1516, width: 240, height: 184 },
  coins: { x: 24, y: 36, width: 330, height: 110 },  // ScoreComp's coin counter
};

export async function tap(page, button) {
  const at = designToScreen(BUTTONS[button]);
  await page.touchscreen.tap(at.x, at.y);
}

export async function waitReady(page, timeout = 60000) {
  await page.waitForFunction(() => window.rollgameReady === true, null, { timeout });
}

// The login page drawn from its pictures' own rasters: its first frames draw the larger ones
// from coarse rasters, sharpened over the next frames.
export async function waitSharp(page, timeout = 60000) {
  await page.waitForFunction(() => window.rollgameSharp === true, null, { timeout });
}

// The screen in device pixels as a PNG buffer.
export async function screen(page) {
  return page.screenshot({ scale: "device" });
}

// The directions page of a first start closes at a touch on its dim backdrop, above its panel.
export async function closeDirections(page) {
  const at = designToScreen({ x: 0, y: 0, width: 1080, height: 100 });
  await page.touchscreen.tap(at.x, at.y);
}

// A new player's board, up and taking taps: a new page of the context opens `url` (a played page,
// trace=1), the login is tapped, the directions page closed and the first dice credited.
export async function openNewBoard(context, url) {
  const page = await newPhonePage(context);
  await page.goto(url);
  await waitReady(page);
  await tap(page, "login");
  await waitForEvent(page, (e) => e.ev === "page" && e.name === "DirectionsView" && e.open,
    { what: "the directions page" });
  await closeDirections(page);
  await waitForEvent(page, (e) => e.ev === "credit" && e.item === 1, { what: "the first dice" });
  return page;
}
