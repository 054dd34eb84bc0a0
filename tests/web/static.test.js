// scripts/web-static and scripts/web-serve on a small folder of their own: the manifest's fields
// and icons, a service worker whose cache name follows the build's bytes and lists every file,
// and the server's types and its refusals.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import https from "node:https";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { REPO, serve } from "./lib/server.js";
import { readPng } from "./lib/png.js";

const STATIC = path.join(REPO, "scripts/web-static");

function buildFolder() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "rollgame-web-static-"));
  fs.writeFileSync(path.join(dir, "index.html"), "<!doctype html><title>t</title>");
  fs.writeFileSync(path.join(dir, "rollgame.js"), "// one\n");
  fs.writeFileSync(path.join(dir, "rollgame.wasm"), Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
  return dir;
}

const staticOver = (dir) => execFileSync("/usr/bin/python3", [STATIC, dir], { encoding: "utf8" });
const cacheName = (dir) => /const CACHE = "(rollgame-[0-9a-f]+)"/.exec(fs.readFileSync(path.join(dir, "sw.js"), "utf8"))?.[1];
const cachedFiles = (dir) => JSON.parse(/const FILES = (\[[^\]]*\]);/.exec(fs.readFileSync(path.join(dir, "sw.js"), "utf8"))[1]);

test("the manifest names the game, full screen in portrait, with icons that are there", () => {
  const dir = buildFolder();
  try {
    staticOver(dir);
    const manifest = JSON.parse(fs.readFileSync(path.join(dir, "manifest.webmanifest"), "utf8"));
    assert.equal(manifest.name, "欢乐骰子大富翁");
    assert.equal(manifest.display, "fullscreen");
    assert.equal(manifest.orientation, "portrait");
    assert.equal(manifest.start_url, "./");
    const sizes = manifest.icons.map((icon) => {
      const png = readPng(path.join(dir, icon.src));
      assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
      return icon.sizes;
    });
    assert.ok(sizes.includes("192x192") && sizes.includes("512x512"), sizes.join(" "));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test("the service worker caches every file under a name that changes with the build only", () => {
  const dir = buildFolder();
  try {
    staticOver(dir);
    const first = cacheName(dir);
    assert.ok(first, "no cache name in sw.js");
    const files = cachedFiles(dir);
    for (const f of ["./", "index.html", "rollgame.js", "rollgame.wasm", "manifest.webmanifest", "icon-192.png"])
      assert.ok(files.includes(f), `${f} is not cached: ${files}`);
    assert.ok(!files.includes("sw.js"), "the worker caches itself");
    staticOver(dir);
    assert.equal(cacheName(dir), first, "the same build got a new cache name");
    fs.writeFileSync(path.join(dir, "rollgame.js"), "// two\n");
    staticOver(dir);
    assert.notEqual(cacheName(dir), first, "a changed build kept the old cache name");
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test("a folder without a page is refused with its name", () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "rollgame-web-static-"));
  try {
    const r = spawnSync("/usr/bin/python3", [STATIC, dir], { encoding: "utf8" });
    assert.equal(r.status, 1);
    assert.match(r.stderr, new RegExp(`${dir}: no index.html`));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test("the server sends the .wasm as application/wasm and nothing outside the folder", async () => {
  const dir = buildFolder();
  const server = await serve(dir);
  try {
    const wasm = await fetch(`${server.url}rollgame.wasm`);
    assert.equal(wasm.headers.get("content-type"), "application/wasm");
    assert.equal((await wasm.arrayBuffer()).byteLength, 8);
    const outside = await fetch(`${server.url}..%2f..%2fetc%2fpasswd`);
    assert.equal(outside.status, 404);
  } finally {
    await server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test("the server refuses a folder that is not there and a port that is not a number", () => {
  const missing = spawnSync("/usr/bin/python3", [path.join(REPO, "scripts/web-serve"), "/nonexistent/web"],
    { encoding: "utf8" });
  assert.notEqual(missing.status, 0);
  assert.match(missing.stderr, /\/nonexistent\/web does not exist/);
  const port = spawnSync("/usr/bin/python3", [path.join(REPO, "scripts/web-serve"), os.tmpdir()],
    { encoding: "utf8", env: { ...process.env, PORT: "eighty" } });
  assert.notEqual(port.status, 0);
  assert.match(port.stderr, /PORT must be a number/);
});

// A certificate for 127.0.0.1 made for the test, and a GET that trusts only it.
function certificate(dir) {
  const [cert, key] = [path.join(dir, "cert.pem"), path.join(dir, "key.pem")];
  execFileSync("openssl", ["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
    "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"], { stdio: "ignore" });
  return { cert, key };
}

function getTrusting(url, ca) {
  return new Promise((resolve, reject) => {
    https.get(url, { ca }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => resolve({ type: res.headers["content-type"], body: Buffer.concat(chunks) }));
    }).on("error", reject);
  });
}

test("with CERT and KEY the server speaks https, and refuses one without the other", async () => {
  const dir = buildFolder();
  const { cert, key } = certificate(fs.mkdtempSync(path.join(os.tmpdir(), "rollgame-web-tls-")));
  const server = await serve(dir, { CERT: cert, KEY: key });
  try {
    assert.match(server.url, /^https:/);
    const wasm = await getTrusting(`${server.url}rollgame.wasm`, fs.readFileSync(cert));
    assert.equal(wasm.type, "application/wasm");
    assert.equal(wasm.body.length, 8);
  } finally {
    await server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
  const half = spawnSync("/usr/bin/python3", [path.join(REPO, "scripts/web-serve"), os.tmpdir()],
    { encoding: "utf8", env: { ...process.env, PORT: "0", CERT: cert } });
  assert.notEqual(half.status, 0);
  assert.match(half.stderr, /CERT and KEY go together/);
  const wrong = spawnSync("/usr/bin/python3", [path.join(REPO, "scripts/web-serve"), os.tmpdir()],
    { encoding: "utf8", env: { ...process.env, PORT: "0", CERT: cert, KEY: cert } });
  assert.notEqual(wrong.status, 0);
  assert.match(wrong.stderr, /cannot use the certificate/);
});
