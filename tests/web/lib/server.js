// The build folder served by our own static server (scripts/web-serve) on the loopback address
// and a free port, for one test file or benchmark run; `env` adds to the server's environment
// (CERT and KEY serve https).
import { spawn } from "node:child_process";
import { once } from "node:events";
import path from "node:path";
import readline from "node:readline";
import { fileURLToPath } from "node:url";

export const REPO = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../..");

export async function serve(folder, env = {}) {
  const child = spawn("/usr/bin/python3", [path.join(REPO, "scripts/web-serve"), folder], {
    env: { ...process.env, HOST: "127.0.0.1", PORT: "0", WEB_SERVE_QUIET: "1", ...env },
    stdio: ["ignore", "pipe", "inherit"],
  });
  const lines = readline.createInterface({ input: child.stdout });
  const [first] = await Promise.race([once(lines, "line"), once(child, "exit").then(() => [""])]);
  const m = /on (https?:\/\/127\.0\.0\.1:\d+\/)/.exec(first);
  if (!m) {
    child.kill();
    throw new Error(`scripts/web-serve ${folder} did not start: ${first}`);
  }
  return {
    url: m[1],
    async close() {
      child.kill();
      await once(child, "exit");
    },
  };
}
