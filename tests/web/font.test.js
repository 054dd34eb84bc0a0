// scripts/web-font keeps every glyph the game can draw and drops the rest of the CJK font: each
// character of `rollgame check --texts`, a tip that only the code writes, printable ASCII; not a
// character that nothing uses.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { REPO } from "./lib/server.js";
import { ROLLGAME } from "./lib/native.js";

const FULL_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

function cmapOf(font) {
  const out = execFileSync("/usr/bin/python3", ["-c",
    "import sys; from fontTools.ttLib import TTFont; " +
    "print(' '.join(str(c) for c in TTFont(sys.argv[1], fontNumber=0).getBestCmap()))", font],
    { encoding: "utf8" });
  return new Set(out.trim().split(" ").map(Number));
}

test("the subset font holds exactly what the game draws, and is small", () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "rollgame-web-font-"));
  try {
    const out = path.join(dir, "game.ttf");
    execFileSync("bash", [path.join(REPO, "scripts/web-font"), out],
      { env: { ...process.env, ROLLGAME }, stdio: "pipe" });
    const cmap = cmapOf(out);
    const texts = execFileSync(ROLLGAME, ["check", "--texts"], { encoding: "utf8" }).trimEnd();
    const wanted = [...texts, ..."骰子数量不足", ..."+5 x2 0123456789"];
    for (let c = 0x21; c < 0x7f; c++) wanted.push(String.fromCodePoint(c));
    const lacking = wanted.filter((ch) => !cmap.has(ch.codePointAt(0)));
    assert.deepEqual(lacking, [], "characters the game draws that the subset lacks");
    assert.ok(!cmap.has("龘".codePointAt(0)), "a character nothing uses is still in the font");
    const size = fs.statSync(out).size;
    assert.ok(size < fs.statSync(FULL_FONT).size / 10, `the subset is ${size} bytes`);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
