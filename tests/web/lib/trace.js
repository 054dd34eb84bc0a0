// The game's trace as the page writes it to the console (index.html?trace=1: one JSON line per
// console message), read while the page plays: waiting for an event, and the player's counters
// as the trace shows them.
const ITEM_COUNTER = { 1: "dice", 2: "frags", 3: "card0", 4: "card1", 5: "card2", 6: "card3", 7: "coins" };
const POLL_MS = 50;
const BOARD_CELLS = 20;

export function events(page, from = 0) {
  const out = [];
  for (const m of page.rollgameLog.slice(from)) {
    if (m.type !== "log" || !m.text.startsWith("{")) continue;
    out.push(JSON.parse(m.text));
  }
  return out;
}

// Resolves with the first event from log index `from` on that `match` accepts.
export async function waitForEvent(page, match, { from = 0, timeout = 30000, what = "an event" } = {}) {
  const until = Date.now() + timeout;
  for (;;) {
    const found = events(page, from).find(match);
    if (found) return found;
    if (Date.now() > until)
      throw new Error(`no ${what} in ${timeout} ms; last events:\n` +
        events(page, from).slice(-8).map((e) => JSON.stringify(e)).join("\n"));
    await new Promise((r) => setTimeout(r, POLL_MS));
  }
}

function fromIdle(idle) {
  const s = { cell: idle.cell, map: idle.map, coins: idle.coins, turns: idle.turns, dice: idle.dice,
    frags: idle.frags };
  idle.cards.forEach((n, i) => { s[`card${i}`] = n; });
  return s;
}

// The counters after the last idle event and what was credited since.
export function countersNow(list) {
  const last = list.findLastIndex((e) => e.ev === "idle");
  if (last < 0) throw new Error("no idle event in the trace yet");
  const s = fromIdle(list[last]);
  for (const e of list.slice(last + 1)) {
    if (e.ev === "credit") s[ITEM_COUNTER[e.item]] = e.value;
    if (e.ev === "lap") s.turns = e.turns;
    if (e.ev === "map") s.map = e.id;
  }
  return s;
}

// The counters a game started with, worked back from its trace up to its first idle event: the
// map it drew first, the cell its first step left, and the idle counters less everything
// credited and every lap on the way.
export function countersAtStart(list) {
  const first = list.findIndex((e) => e.ev === "idle");
  if (first < 0) throw new Error("no idle event in the trace yet");
  const s = fromIdle(list[first]);
  const before = list.slice(0, first);
  for (const e of before) {
    if (e.ev === "credit") s[ITEM_COUNTER[e.item]] -= e.delta;
    if (e.ev === "lap") s.turns -= 1;
  }
  const map = before.find((e) => e.ev === "map");
  const step = before.find((e) => e.ev === "step");
  if (map) s.map = map.id;
  if (step) s.cell = (step.cell - step.dir + BOARD_CELLS) % BOARD_CELLS;
  return s;
}
