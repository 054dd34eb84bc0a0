// The replay checker of the run trace: reads a trace (docs/trace.md) and the shipped board
// tables, follows the token and the counters event by event, and lists every transition that the
// rules of the board do not allow. The tables are read as raw JSON, not through the game's own
// loader, so the check does not share the code it checks.
//
// Rules checked (a move is the steps between a roll or a landing and the next landing):
//   step   cell = the token's cell + dir (modulo 20); dir is +1 or -1
//   roll   point 1..6; a forward move of point steps is due (twice as many after the add-point
//          card); mode "free" only after a landing on a free re-roll cell; its dice agree
//   lap    only after a forward 19 -> 0 step of the current move, at most once per move; turns
//          is the running lap count + 1
//   land   the cell is the token's cell, on the map built; kind and param are the map table's
//          for that cell; a go-back / go-ahead landing makes a move of |param| steps that way due
//   move   each move is one that was due, in its direction, of exactly the steps due
//   map    a map id of the table; the token keeps its cell
//   credit value = the item's running value + delta (the first sight of an item sets it)
//   idle   no move under way or due; every counter, the cell and the map equal the running ones
// A landing on the bomb cell lets the token be sent home (its cell becomes 0) without steps, once,
// at any time until the next idle (the countdown runs on while a rebuilt board lands again).
// The first cell and counters are learnt from the first event that shows them.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

struct ReplayReport {
  std::vector<std::string> faults;    // "line 12: step from 4 but the token is on 5", ...
  std::set<int> kindsLanded;          // cell kinds (CellType values) landed on
  std::set<int> kindsInTables;        // cell kinds present on any board of the tables
  std::map<std::string, int> counts;  // events seen, by name
  int lines = 0;
};

// assets: the resource root whose CfgDataJson/ holds the tables.
ReplayReport ReplayTrace(const std::filesystem::path& trace, const std::filesystem::path& assets);
// The faults as text, at most `limit` of them, for a test's message.
std::string FaultText(const ReplayReport& report, std::size_t limit = 20);
