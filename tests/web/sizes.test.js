// The built files' sizes, printed, and the first start's compressed transfer within its budget
// (gzip, which every static host sends; brotli is printed beside it).
import { test } from "node:test";
import assert from "node:assert/strict";
import { transferSizes, sizeTable, FIRST_START_BUDGET, MiB } from "./lib/sizes.js";
import { WEB, requireBuild } from "./lib/build.js";

test("the first start downloads at most 6 MiB compressed", () => {
  const sizes = transferSizes(requireBuild(WEB, "web"));
  console.log(sizeTable(sizes));
  for (const needed of ["index.html", "rollgame.js", "rollgame.wasm", "rollgame.data", "sw.js",
    "manifest.webmanifest"])
    assert.ok(sizes.files.some((f) => f.name === needed), `${needed} is not in ${WEB}`);
  assert.ok(sizes.total.gzip <= FIRST_START_BUDGET,
    `gzip'd transfer ${(sizes.total.gzip / MiB).toFixed(2)} MiB is over the 6 MiB budget`);
});
