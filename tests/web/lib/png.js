// A small image comparison of our own for screenshots: how far apart two PNGs of one size are,
// pixel by pixel, and a crop of a region to compare parts of a screen.
import { PNG } from "pngjs";
import fs from "node:fs";

export function readPng(bytesOrPath) {
  const bytes = typeof bytesOrPath === "string" ? fs.readFileSync(bytesOrPath) : bytesOrPath;
  return PNG.sync.read(bytes);
}

// {meanDelta, offShare}: the mean of each pixel's largest channel difference (0 to 255), and the
// share of pixels whose largest channel difference is over `threshold`. Alpha is not compared
// (both sides draw opaque screens).
export function compare(a, b, threshold = 64) {
  if (a.width !== b.width || a.height !== b.height)
    throw new Error(`sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  let sum = 0;
  let off = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    const d = Math.max(
      Math.abs(a.data[i] - b.data[i]),
      Math.abs(a.data[i + 1] - b.data[i + 1]),
      Math.abs(a.data[i + 2] - b.data[i + 2]),
    );
    sum += d;
    if (d > threshold) off++;
  }
  const pixels = a.width * a.height;
  return { meanDelta: sum / pixels, offShare: off / pixels };
}

// The rectangle {x, y, width, height} of an image, as an image.
export function crop(image, rect) {
  const out = new PNG({ width: rect.width, height: rect.height });
  PNG.bitblt(image, out, rect.x, rect.y, rect.width, rect.height, 0, 0);
  return out;
}

export function writePng(image, path) {
  fs.writeFileSync(path, PNG.sync.write(image));
}

export function clone(image) {
  const out = new PNG({ width: image.width, height: image.height });
  image.data.copy(out.data);
  return out;
}
