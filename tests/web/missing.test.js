// A page served without one of its files says so on the page, naming the file, instead of staying
// blank: the build's folder copied without the file and served.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launchBrowser, PHONE, newPhonePage } from "./lib/browser.js";
import { serve } from "./lib/server.js";
import { WEB, requireBuild } from "./lib/build.js";

let browser;
before(async () => {
  requireBuild(WEB, "web");
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

for (const file of ["rollgame.wasm", "rollgame.data", "rollgame.js"]) {
  test(`a page served without ${file} says so`, async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "rollgame-web-missing-"));
    const server = await (async () => {
      for (const f of fs.readdirSync(WEB))
        if (f !== file && f !== "sw.js") fs.copyFileSync(path.join(WEB, f), path.join(dir, f));
      return serve(dir);
    })();
    const context = await browser.newContext(PHONE);
    try {
      const page = await newPhonePage(context);
      await page.goto(`${server.url}index.html`);
      const box = page.locator("#rollgame-error");
      await box.waitFor({ state: "visible", timeout: 30000 });
      assert.match(await box.textContent(), new RegExp(file.replace(".", "\\.")));
      assert.notEqual(await page.evaluate(() => window.rollgameReady), true);
    } finally {
      await context.close();
      await server.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
}
