// What a first start downloads, as a static host sends it: every file of the build folder (the
// service worker fetches them all on install), raw, gzip'd (level 9) and brotli'd (quality 11).
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

export const MiB = 1024 * 1024;
export const FIRST_START_BUDGET = 6 * MiB;  // compressed transfer of the first start

function filesOf(folder) {
  return fs.readdirSync(folder, { recursive: true, withFileTypes: true })
    .filter((e) => e.isFile())
    .map((e) => path.relative(folder, path.join(e.parentPath ?? e.path, e.name)))
    .sort();
}

export function transferSizes(folder) {
  const files = filesOf(folder).map((name) => {
    const bytes = fs.readFileSync(path.join(folder, name));
    return {
      name,
      raw: bytes.length,
      gzip: zlib.gzipSync(bytes, { level: 9 }).length,
      brotli: zlib.brotliCompressSync(bytes, {
        params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 },
      }).length,
    };
  });
  const total = { name: "total", raw: 0, gzip: 0, brotli: 0 };
  for (const f of files) for (const k of ["raw", "gzip", "brotli"]) total[k] += f[k];
  return { files, total };
}

export function sizeTable({ files, total }) {
  const kib = (n) => (n / 1024).toFixed(1).padStart(9);
  const rows = [...files, total].map((f) => `${f.name.padEnd(24)}${kib(f.raw)}${kib(f.gzip)}${kib(f.brotli)}`);
  return [`${"file".padEnd(24)}${"KiB".padStart(9)}${"gzip".padStart(9)}${"brotli".padStart(9)}`, ...rows].join("\n");
}
