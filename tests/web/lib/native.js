// The desktop build run headless beside the browser: its screenshot and its autoplay trace, each
// from a fresh data folder, to compare the browser's against. ROLLGAME names the binary (default
// the release build).
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { REPO } from "./server.js";

export const ROLLGAME = process.env.ROLLGAME || path.join(REPO, "build/release/src/app/rollgame");

const ENV = { ...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy" };

function freshFolder() {
  return fs.mkdtempSync(path.join(os.tmpdir(), "rollgame-web-native-"));
}

// The login page, headless, as a PNG of width x height pixels.
export function nativeScreenshot(width, height) {
  const dir = freshFolder();
  try {
    const file = path.join(dir, "login.png");
    execFileSync(ROLLGAME, ["play", "--headless", "--mute", "--data-dir", path.join(dir, "data"),
      "--window", `${width}x${height}`, "--screenshot", file], { env: ENV, stdio: "pipe" });
    return fs.readFileSync(file);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The trace lines of `play --headless --autoplay rolls --seed seed --trace F` and its
// "autoplay: ..." summary line.
export function nativeAutoplay(rolls, seed) {
  const dir = freshFolder();
  try {
    const file = path.join(dir, "run.trace");
    const out = execFileSync(ROLLGAME, ["play", "--headless", "--data-dir", path.join(dir, "data"),
      "--autoplay", String(rolls), "--seed", String(seed), "--trace", file],
      { env: ENV, encoding: "utf8" });
    const summary = out.split("\n").find((l) => l.startsWith("autoplay: "));
    const lines = fs.readFileSync(file, "utf8").split("\n");
    if (lines.at(-1) === "") lines.pop();
    return { lines, summary };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}
