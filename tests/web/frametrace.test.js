// Reading slow frames out of a browser trace, as the frame benchmark does (lib/frametrace.js): a
// small trace of four frames, one of them late, whose page and GPU threads did named work.
import { test } from "node:test";
import assert from "node:assert/strict";
import { slowFrames } from "./lib/frametrace.js";

const PAGE = { pid: 2, tid: 20 };
const GPU = { pid: 3, tid: 30 };
const OTHER = { pid: 2, tid: 21 };
const ms = (n) => n * 1000;
const span = (on, name, at, dur) => ({ ...on, ph: "X", name, ts: ms(at), dur: ms(dur) });
const names = [
  { ...PAGE, ph: "M", name: "thread_name", args: { name: "CrRendererMain" } },
  { ...GPU, ph: "M", name: "thread_name", args: { name: "CrGpuMain" } },
  { ...OTHER, ph: "M", name: "thread_name", args: { name: "Compositor" } },
];

test("a late frame is told with the longest named steps of the page and the GPU", () => {
  const trace = { traceEvents: [
    ...names,
    span(PAGE, "FireAnimationFrame", 0, 1),
    span(PAGE, "FireAnimationFrame", 2, 0.5),  // a second callback of the same frame
    span(PAGE, "FireAnimationFrame", 16.7, 1),
    // the late one: its callback waits on a read-back, the GPU on its rasteriser
    span(PAGE, "FireAnimationFrame", 33.4, 80),
    span(PAGE, "RunTask", 33.4, 80),
    span(PAGE, "GLES2::ReadPixels", 35, 70),
    span(PAGE, "Tiny", 40, 1),
    span(GPU, "RunTask", 35, 68),
    span(GPU, "ContextVk::finishImpl", 36, 60),
    span(GPU, "ContextVk::finishImpl", 100, 5),
    span(OTHER, "Commit", 40, 30),
    span(PAGE, "FireAnimationFrame", 116.7, 1),
  ] };
  assert.deepEqual(slowFrames(trace, 50), [
    "83.3 ms at 33 ms: page: FireAnimationFrame 80.0, GLES2::ReadPixels 70.0 | gpu: ContextVk::finishImpl 60.0",
  ]);
});

test("frames on time, or a trace with no frames, tell nothing", () => {
  const onTime = [...names, ...[0, 16.7, 33.3, 50].map((at) => span(PAGE, "FireAnimationFrame", at, 2))];
  for (const events of [onTime, names, []])
    assert.deepEqual(slowFrames(events, 50), []);
});
