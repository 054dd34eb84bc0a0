// The browser benchmarks of the game page, measured side by side in one run of one headless
// Chromium (run by scripts/bench-web; figures for the notes, not a test):
//   1. transfer: every file of the first start, raw, gzip'd and brotli'd, game and floor;
//   2. start: navigation to the first drawn login frame, game against the floor page, each the
//      median of RUNS fresh profiles taken in turn (goal: game <= 1.5 x floor); with
//      ROLLGAME_WEB_BEFORE naming another build of the page (an earlier one), that one in the same
//      turns too;
//   3. frames: requestAnimationFrame times over a roll (the dice animation, the move, the
//      landing's reward flight) and the ad stand-in's dice flight (p50, p99; goal: no frame over
//      50 ms after the first second), of ROLLGAME_WEB_BEFORE's page too; with BENCH_WEB_TRACE
//      the browser's own trace of each stretch says what its slow frames did;
//   4. memory: the wasm heap (it only grows, so its size is its peak) after 10 and after 1000
//      autoplay rolls (goal: at most 16 MiB more).
import { launchBrowser, PHONE, newPhonePage } from "./lib/browser.js";
import { serve } from "./lib/server.js";
import { WEB, WEB_FLOOR, requireBuild } from "./lib/build.js";
import { transferSizes, sizeTable, MiB } from "./lib/sizes.js";
import { recordReadyTime, startFrameLog, stopFrameLog, percentile } from "./lib/timing.js";
import { tap, waitReady, openNewBoard } from "./lib/game.js";
import { waitForEvent } from "./lib/trace.js";
import { startFrameTrace, stopFrameTrace } from "./lib/frametrace.js";

const RUNS = Number(process.env.BENCH_WEB_RUNS || 7);
const TRACE = process.env.BENCH_WEB_TRACE;  // traces the frame stretches (lib/frametrace.js)
const FRAME_SLOW_MS = 50;
const SETTLE_MS = 1500;  // after the end of a stretch, for the flights it started

const median = (v) => percentile(v, 50);
const fmt = (n) => n.toFixed(1);

async function timeToReady(browser, url) {
  const context = await browser.newContext(PHONE);
  await recordReadyTime(context);
  const page = await newPhonePage(context);
  await page.goto(url);
  await waitReady(page);
  const at = await page.evaluate(() => window.rollgameReadyAt);
  await context.close();
  return at;
}

// Frame times from `action` until `ended` resolves and SETTLE_MS more.
async function frameTimes(page, what, action, ended, traceFile) {
  if (traceFile) await startFrameTrace(browser, page);
  await startFrameLog(page);
  const from = page.rollgameLog.length;
  await action();
  await ended(from);
  await page.waitForTimeout(SETTLE_MS);
  const { frames } = await stopFrameLog(page);
  const times = frames.map((f) => f.ms);
  const late = frames.filter((f) => f.at > 1000 && f.ms > FRAME_SLOW_MS);
  console.log(`  ${what}: ${frames.length} frames, p50 ${fmt(percentile(times, 50))} ms, ` +
    `p99 ${fmt(percentile(times, 99))} ms, max ${fmt(Math.max(...times))} ms, ` +
    `over ${FRAME_SLOW_MS} ms after the first second: ${late.length}` +
    (late.length ? ` (${late.map((f) => fmt(f.ms)).join(", ")})` : ""));
  if (!traceFile) return;
  const slow = await stopFrameTrace(browser, { slowMs: FRAME_SLOW_MS, file: traceFile });
  console.log(`    traced (${traceFile}), frames over ${FRAME_SLOW_MS} ms:` + (slow.length ? "" : " none"));
  for (const line of slow) console.log(`      ${line}`);
}

// The roll and the ad stand-in on a new player's board, their frame times; with `trace` (a file
// name's start) each stretch is traced by the browser too, its slow frames described and the
// trace written to <trace>.<stretch>.json.
async function frameStretches(url, trace) {
  const context = await browser.newContext(PHONE);
  try {
    const page = await openNewBoard(context, `${url}index.html?trace=1`);
    await page.waitForTimeout(SETTLE_MS);
    await frameTimes(page, "a roll (dice animation, move, landing and its coin flight)",
      () => tap(page, "roll"),
      (from) => waitForEvent(page, (e) => e.ev === "idle", { from, timeout: 60000, what: "idle" }),
      trace && `${trace}.roll.json`);
    await frameTimes(page, "the ad stand-in and its dice flight", () => tap(page, "ad"),
      (from) => waitForEvent(page, (e) => e.ev === "credit" && e.item === 1 && e.delta > 0,
        { from, what: "the ad's dice" }),
      trace && `${trace}.ad.json`);
  } finally {
    await context.close();
  }
}

async function heapAfter(browser, url, rolls) {
  const context = await browser.newContext(PHONE);
  const page = await newPhonePage(context);
  await page.goto(`${url}index.html?autoplay=${rolls}&seed=1`);
  await page.waitForFunction(() => window.rollgameDone !== undefined, null, { timeout: 600000 });
  const bytes = await page.evaluate(() => window.Module?.HEAP8?.buffer.byteLength);
  await context.close();
  if (!bytes) throw new Error("the page's Module.HEAP8 is not reachable");
  return bytes;
}

// Each part runs even when another failed; the run fails at the end if any did.
let failed = 0;
async function part(title, run) {
  console.log(title);
  try {
    await run();
  } catch (e) {
    failed++;
    console.log(`  failed: ${e.message.split("\n")[0]}`);
  }
}

const game = await serve(requireBuild(WEB, "web"));
const floor = await serve(requireBuild(WEB_FLOOR, "web-floor"));
const before = process.env.ROLLGAME_WEB_BEFORE ? await serve(process.env.ROLLGAME_WEB_BEFORE) : null;
const browser = await launchBrowser();
try {
  await part("transfer (first start)", async () => {
    const gameSizes = transferSizes(WEB);
    console.log(sizeTable(gameSizes));
    const floorSizes = transferSizes(WEB_FLOOR);
    console.log(`  floor page: ${fmt(floorSizes.total.gzip / 1024)} KiB gzip, ` +
      `${fmt(floorSizes.total.brotli / 1024)} KiB brotli`);
    console.log(`  game: ${(gameSizes.total.gzip / MiB).toFixed(2)} MiB gzip, ` +
      `${(gameSizes.total.brotli / MiB).toFixed(2)} MiB brotli (budget 6 MiB)`);
  });

  await part(`navigation to the first drawn frame (median of ${RUNS}, fresh profile each)`, async () => {
    const gameTimes = [];
    const floorTimes = [];
    const beforeTimes = [];
    for (let i = 0; i < RUNS; i++) {
      floorTimes.push(await timeToReady(browser, floor.url));
      gameTimes.push(await timeToReady(browser, game.url));
      if (before) beforeTimes.push(await timeToReady(browser, before.url));
    }
    const g = median(gameTimes);
    const f = median(floorTimes);
    console.log(`  floor ${fmt(f)} ms [${floorTimes.map(fmt).join(" ")}]`);
    console.log(`  game  ${fmt(g)} ms [${gameTimes.map(fmt).join(" ")}]`);
    console.log(`  game / floor: ${(g / f).toFixed(2)} (goal <= 1.5)`);
    if (before) {
      const b = median(beforeTimes);
      console.log(`  before ${fmt(b)} ms [${beforeTimes.map(fmt).join(" ")}] ` +
        `(${process.env.ROLLGAME_WEB_BEFORE}): before / floor ${(b / f).toFixed(2)}`);
    }
  });

  await part("frame times (requestAnimationFrame)", async () => {
    const pages = before ? [["game", game.url], ["before", before.url]] : [["game", game.url]];
    for (const [name, url] of pages) {
      if (before) console.log(` ${name}`);
      await frameStretches(url, TRACE && `${TRACE}.${name}`);
    }
  });

  await part("wasm heap (peak)", async () => {
    const h10 = await heapAfter(browser, game.url, 10);
    const h1000 = await heapAfter(browser, game.url, 1000);
    console.log(`  after 10 rolls ${fmt(h10 / MiB)} MiB, after 1000 rolls ${fmt(h1000 / MiB)} MiB, ` +
      `+${fmt((h1000 - h10) / MiB)} MiB (goal <= +16 MiB)`);
  });
} finally {
  await browser.close();
  await game.close();
  await floor.close();
  await before?.close();
}
process.exitCode = failed ? 1 : 0;
