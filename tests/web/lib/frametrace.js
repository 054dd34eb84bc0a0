// The browser's own account of slow frames, for the frame benchmark: a DevTools trace of a
// stretch of play (Chromium's tracing, through the driver), and for each frame that came more
// than `slowMs` after the one before, what the page's main thread and the GPU process's main
// thread spent that time on: their longest named steps in it, leaving out the task runners'
// wrappers that every task has.
const CATEGORIES = [
  "devtools.timeline", "disabled-by-default-devtools.timeline", "blink.user_timing", "toplevel",
  "cc", "gpu", "viz", "gpu.angle", "disabled-by-default-gpu.decoder",
];
const WRAPPERS = /RunTask|ThreadController|Scheduler::|ExecuteDeferredRequest|OnAsyncFlush|CommandBuffer::Flush|PutChanged|AsyncTask Run|^FunctionCall$|^GPUTask$|^WebGL$|EpollEvent|SimpleWatcher|mojo/;
const STEPS_SHOWN = 4;
const STEP_MIN_MS = 2;
// Callbacks of one frame (the page's loop step and the benchmark's own time stamp) run within
// this much of each other.
const SAME_FRAME_MS = 5;

export async function startFrameTrace(browser, page) {
  await browser.startTracing(page, { categories: CATEGORIES });
}

// The trace stopped (written to `file` when given) and its slow frames described, one line each.
export async function stopFrameTrace(browser, { slowMs, file } = {}) {
  const buffer = await browser.stopTracing();
  if (file) (await import("node:fs")).writeFileSync(file, buffer);
  return slowFrames(JSON.parse(buffer.toString()), slowMs);
}

export function slowFrames(trace, slowMs) {
  const events = Array.isArray(trace) ? trace : trace.traceEvents;
  const threads = new Map();
  for (const e of events)
    if (e.ph === "M" && e.name === "thread_name") threads.set(`${e.pid}:${e.tid}`, e.args.name);
  const thread = (e) => threads.get(`${e.pid}:${e.tid}`);
  const spans = events.filter((e) => e.ph === "X" && e.dur !== undefined);
  const frames = [];
  for (const e of spans.filter((s) => s.name === "FireAnimationFrame" && thread(s) === "CrRendererMain")
    .sort((a, b) => a.ts - b.ts)) {
    const last = frames[frames.length - 1];
    if (last === undefined || e.ts - last > SAME_FRAME_MS * 1000) frames.push(e.ts);
  }
  const lines = [];
  for (let i = 1; i < frames.length; i++) {
    const gap = (frames[i] - frames[i - 1]) / 1000;
    if (gap <= slowMs) continue;
    const parts = ["CrRendererMain", "CrGpuMain"].map((name) => {
      const longest = new Map();
      for (const e of spans) {
        if (thread(e) !== name || e.ts < frames[i - 1] || e.ts >= frames[i] || WRAPPERS.test(e.name)) continue;
        longest.set(e.name, Math.max(longest.get(e.name) || 0, e.dur / 1000));
      }
      const steps = [...longest].filter(([, ms]) => ms >= STEP_MIN_MS).sort((a, b) => b[1] - a[1])
        .slice(0, STEPS_SHOWN).map(([step, ms]) => `${step} ${ms.toFixed(1)}`);
      return `${name === "CrRendererMain" ? "page" : "gpu"}: ${steps.join(", ") || "-"}`;
    });
    lines.push(`${gap.toFixed(1)} ms at ${((frames[i - 1] - frames[0]) / 1000).toFixed(0)} ms: ${parts.join(" | ")}`);
  }
  return lines;
}
