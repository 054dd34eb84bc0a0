// The fixture most browser tests share: the game's build (make web) served on the loopback
// address and one headless Chromium, started before a file's first test and closed after its
// last. A file that needs more set up (a page kept across its tests) gives it as `ready`, which
// runs once both are up: the test runner starts a file's before hooks together, not in turn.
import { before, after } from "node:test";
import { launchBrowser } from "./browser.js";
import { serve } from "./server.js";
import { WEB, requireBuild } from "./build.js";

// An object whose `server` (serve's handle: url, close) and `browser` are set once the file's
// tests begin. browserArgs are Chromium's extra command-line switches.
export function servedGame(browserArgs = [], ready = async () => {}) {
  const game = { server: undefined, browser: undefined };
  before(async () => {
    game.server = await serve(requireBuild(WEB, "web"));
    game.browser = await launchBrowser(browserArgs);
    await ready(game);
  });
  after(async () => {
    await game.browser?.close();
    await game.server?.close();
  });
  return game;
}
