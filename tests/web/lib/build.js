// Where the builds under test are: the game page (make web) and the floor page (make web-floor).
// ROLLGAME_WEB and ROLLGAME_WEB_FLOOR override the folders.
import fs from "node:fs";
import path from "node:path";
import { REPO } from "./server.js";

export const WEB = process.env.ROLLGAME_WEB || path.join(REPO, "build/web");
export const WEB_FLOOR = process.env.ROLLGAME_WEB_FLOOR || path.join(REPO, "build/web-floor");

export function requireBuild(folder, rule) {
  if (!fs.existsSync(path.join(folder, "index.html")))
    throw new Error(`${folder}/index.html is missing: run \`make ${rule}\` first`);
  return folder;
}
