// Debian's headless Chromium as a phone, for the browser tests and benchmarks: one fresh profile
// per launch (Playwright makes a new user data folder each time), software GL, nothing fetched in
// the background, the sandbox kept unless we run as root (CI does). ROLLGAME_CHROMIUM overrides
// the browser's path.
import { chromium } from "playwright-core";

export const PHONE = {
  viewport: { width: 412, height: 915 },
  deviceScaleFactor: 2.625,
  hasTouch: true,
  isMobile: true,
};

// The phone's screen in device pixels, which the page draws at.
export const PHONE_PIXELS = {
  width: Math.round(PHONE.viewport.width * PHONE.deviceScaleFactor),
  height: Math.round(PHONE.viewport.height * PHONE.deviceScaleFactor),
};

const FLAGS = [
  "--headless",
  "--use-gl=swiftshader",
  "--enable-unsafe-swiftshader",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

// `extraFlags` go after ours (a test's host mapping, say).
export async function launchBrowser(extraFlags = []) {
  return chromium.launch({
    executablePath: process.env.ROLLGAME_CHROMIUM || "/usr/bin/chromium",
    args: [...FLAGS, ...extraFlags],
    chromiumSandbox: process.getuid() !== 0,
  });
}

// A page of a phone context that records what it writes to the console and every uncaught
// error; page.rollgameLog holds {type, text} in order.
export async function newPhonePage(context) {
  const page = await context.newPage();
  page.rollgameLog = [];
  page.on("console", (m) => page.rollgameLog.push({ type: m.type(), text: m.text() }));
  page.on("pageerror", (e) => page.rollgameLog.push({ type: "pageerror", text: String(e) }));
  return page;
}

export function errorsOf(page) {
  return page.rollgameLog.filter((m) => m.type === "error" || m.type === "pageerror");
}
