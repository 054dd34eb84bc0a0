// The page's own timing, read back by the tests and benchmarks: when window.rollgameReady was
// first set (performance.now(), so milliseconds from the start of the navigation), and the
// requestAnimationFrame time stamps over a stretch of play.

// Installed before any script of the page runs.
export async function recordReadyTime(context) {
  await context.addInitScript(() => {
    let ready;
    Object.defineProperty(window, "rollgameReady", {
      configurable: true,
      get: () => ready,
      set: (value) => {
        if (value === true && window.rollgameReadyAt === undefined)
          window.rollgameReadyAt = performance.now();
        ready = value;
      },
    });
  });
}

export async function startFrameLog(page) {
  await page.evaluate(() => {
    // Each log has its own array, so a loop still pending from an earlier log stops on its own.
    const mine = [];
    window.rollgameFrames = mine;
    const step = (t) => {
      if (window.rollgameFrames !== mine) return;
      mine.push(t);
      requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  });
}

// The frame times (ms between two frames) since startFrameLog, and the log stopped.
export async function stopFrameLog(page) {
  const stamps = await page.evaluate(() => {
    const s = window.rollgameFrames;
    window.rollgameFrames = undefined;
    return s;
  });
  return { start: stamps[0], frames: stamps.slice(1).map((t, i) => ({ at: t - stamps[0], ms: t - stamps[i] })) };
}

export function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}
