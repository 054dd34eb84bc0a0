// The replay checker of the run trace (see TraceReplay.h).
#include "TraceReplay.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kCells = 20;
constexpr int kMinPoint = 1, kMaxPoint = 6;
constexpr int kJumpOverItem = 3;
constexpr int kAddPointItem = 6;  // the add-point card doubles the next move
constexpr int kDiceItem = 1, kFragmentItem = 2, kCoinItem = 7;
// The order of the idle snapshot's "cards": jump-over, refresh, remove-bomb, add-point.
constexpr std::array<int, 4> kCardItems = {3, 4, 5, 6};

// Cell kinds (the CellType values) by the names a trace may use for them.
const std::map<std::string, int> kKindNames = {
    {"None", 0},    {"Start", 1},    {"Normal", 2},       {"RefreshMap", 3}, {"GoBack", 4},
    {"GoAhead", 5}, {"TryAgain", 6}, {"RandomReward", 7}, {"GoZero", 8},
};
enum Kind { kGoBack = 4, kGoAhead = 5, kTryAgain = 6, kGoZero = 8 };

struct Cell {
  int kind = 0;
  std::string param;
};

struct Tables {
  std::map<int, std::vector<Cell>> maps;  // map id -> its cells in order
  std::string error;
};

json ReadJson(const fs::path& p, std::string& error) {
  std::ifstream in(p);
  json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded()) error = p.string() + ": not JSON";
  return doc;
}

Tables ReadTables(const fs::path& assets) {
  Tables t;
  json cells = ReadJson(assets / "CfgDataJson/rollcell.json", t.error);
  json maps = ReadJson(assets / "CfgDataJson/rollmap.json", t.error);
  if (!t.error.empty()) return t;
  std::map<int, int> kindOf;
  for (const json& c : cells) kindOf[c.at("Id").get<int>()] = c.at("CellType").get<int>();
  for (const json& m : maps) {
    std::vector<Cell>& board = t.maps[m.at("Id").get<int>()];
    for (const json& c : m.at("Cells")) {
      auto kind = kindOf.find(c.at("RollCellId").get<int>());
      board.push_back(
          {kind == kindOf.end() ? -1 : kind->second, c.at("Parameter2").get<std::string>()});
    }
  }
  return t;
}

std::optional<int> Int(const json& ev, const char* key) {
  auto it = ev.find(key);
  if (it == ev.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<int>();
}

std::optional<int> KindOf(const json& ev) {
  auto it = ev.find("kind");
  if (it == ev.end()) return std::nullopt;
  if (it->is_number_integer()) return it->get<int>();
  if (it->is_string()) {
    auto name = kKindNames.find(it->get<std::string>());
    if (name != kKindNames.end()) return name->second;
  }
  return -1;
}

std::string Text(const json& v) {
  return v.is_string() ? v.get<std::string>() : v.dump();
}

// Where the token is and what the rules expect next, as the trace is read line by line.
class Replay {
  struct Due {
    int steps;
    int dir;
    std::string after;  // what asked for the move, for the messages
  };
  struct Move {
    Due due;
    int steps = 0;
    bool crossedStart = false, lapCounted = false;
  };

 public:
  Replay(const Tables& tables, ReplayReport& report) : tables_(tables), report_(report) {}

  void Event(int line, const json& ev) {
    line_ = line;
    const std::string name = ev.value("ev", "");
    ++report_.counts[name];
    if (name == "roll")
      Roll(ev);
    else if (name == "step")
      Step(ev);
    else if (name == "lap")
      Lap(ev);
    else if (name == "land")
      Land(ev);
    else if (name == "map")
      Map(ev);
    else if (name == "credit")
      Credit(ev);
    else if (name == "idle")
      Idle(ev);
    else if (name == "card")
      Card(ev);
  }

 private:
  void Fault(const std::string& what) {
    report_.faults.push_back(fmt::format("line {}: {}", line_, what));
  }

  void Roll(const json& ev) {
    std::optional<int> point = Int(ev, "point");
    if (!point || *point < kMinPoint || *point > kMaxPoint) {
      Fault("a roll's point must be 1 to 6: " + ev.dump());
      return;
    }
    if (ev.value("mode", "") == "free") {
      if (!freeRollDue_) Fault("a free roll without a landing on a free re-roll cell before it");
      freeRollDue_ = false;
    }
    AgreeCounter(ev, "dice", kDiceItem, "the roll");
    due_.push_back({*point * (addPoint_ ? 2 : 1), +1, "the roll"});
    addPoint_ = false;
  }

  // A card that was used: the add-point card doubles the next move; the jump-over card asks for a
  // move of one cell forward (doubled too when the add-point card is set) in place of a step back.
  void Card(const json& ev) {
    if (ev.value("result", "used") != "used") return;
    std::optional<int> item = Int(ev, "item");
    if (item == kAddPointItem) addPoint_ = true;
    if (item == kJumpOverItem) {
      // It skips the step back of the go-back landing that waits for it, or of the next one.
      auto back = std::find_if(due_.begin(), due_.end(), [](const Due& d) { return d.dir == -1; });
      if (back != due_.end())
        due_.erase(back);
      else
        jumpOverPending_ = true;
      due_.push_back({addPoint_ ? 2 : 1, +1, "the jump-over card"});
      addPoint_ = false;
    }
  }

  void Step(const json& ev) {
    std::optional<int> to = Int(ev, "cell"), dir = Int(ev, "dir");
    if (!to || !dir || (*dir != 1 && *dir != -1)) {
      Fault("a step needs cell and dir +1 or -1: " + ev.dump());
      return;
    }
    Move* move = MoveFor(*dir);
    if (cell_ >= 0) {
      if (bombHome_ && *to == ((*dir) + kCells) % kCells && cell_ != 0) {
        cell_ = 0;
        bombHome_ = false;
      }
      if (*to != ((cell_ + *dir) % kCells + kCells) % kCells)
        Fault(fmt::format("a step to cell {} is not one cell in dir {} from cell {}", *to, *dir,
                          cell_));
      if (move && *dir == 1 && cell_ == kCells - 1 && *to == 0) move->crossedStart = true;
    }
    cell_ = *to;
    if (move) ++move->steps;
  }

  // The move a step belongs to: a move under way in its direction with steps still to go, else
  // the next one due in that direction, which begins with this step. Moves may overlap (a board
  // rebuilt during a move lands the token again while the first landing still runs), so two
  // moves can step in turn; each is counted on its own.
  Move* MoveFor(int dir) {
    for (Move& m : moves_)
      if (m.due.dir == dir && m.steps < m.due.steps) return &m;
    auto it = std::find_if(due_.begin(), due_.end(), [dir](const Due& d) { return d.dir == dir; });
    if (it == due_.end()) {
      Fault(fmt::format("a move in dir {} that no roll or landing asked for", dir));
      return nullptr;
    }
    moves_.push_back(Move{*it});
    due_.erase(it);
    return &moves_.back();
  }

  void Lap(const json& ev) {
    auto open = std::find_if(moves_.begin(), moves_.end(),
                             [](const Move& m) { return m.crossedStart && !m.lapCounted; });
    if (open != moves_.end())
      open->lapCounted = true;
    else if (std::any_of(moves_.begin(), moves_.end(),
                         [](const Move& m) { return m.crossedStart; }))
      Fault("a second lap in one move");
    else
      Fault("a lap without a forward step from cell 19 to cell 0 in this move");
    if (turns_) ++*turns_;
    std::optional<int> turns = Int(ev, "turns");
    if (turns && turns_ && *turns != *turns_)
      Fault(fmt::format("lap count {} where {} was due", *turns, *turns_));
    if (turns) turns_ = turns;
  }

  void Land(const json& ev) {
    // A landing ends the first move that has taken all its steps; with none, a move that has not
    // ends early. A landing without any move is a landing again on the same cell.
    if (!moves_.empty()) {
      auto done = std::find_if(moves_.begin(), moves_.end(),
                               [](const Move& m) { return m.steps == m.due.steps; });
      if (done == moves_.end()) {
        done = moves_.begin();
        Fault(fmt::format("a move of {} steps where {} were due after {}", done->steps,
                          done->due.steps, done->due.after));
      }
      moves_.erase(done);
    }
    std::optional<int> cell = Int(ev, "cell");
    std::optional<int> kind = KindOf(ev);
    if (!cell || !kind) {
      Fault("a landing needs cell and kind: " + ev.dump());
      return;
    }
    if (bombHome_ && *cell == 0 && cell_ != 0) {
      cell_ = 0;
      bombHome_ = false;
    }
    if (cell_ >= 0 && *cell != cell_)
      Fault(fmt::format("a landing on cell {} but the token is on cell {}", *cell, cell_));
    cell_ = *cell;
    if (std::optional<int> map = Int(ev, "map"); map && map_ >= 0 && *map != map_)
      Fault(fmt::format("a landing on map {} but map {} is built", *map, map_));
    report_.kindsLanded.insert(*kind);
    auto board = tables_.maps.find(map_);
    if (board != tables_.maps.end()) {
      if (*cell < 0 || *cell >= static_cast<int>(board->second.size())) {
        Fault(fmt::format("cell {} is not on map {}", *cell, map_));
        return;
      }
      const Cell& want = board->second[*cell];
      if (want.kind != *kind)
        Fault(fmt::format("cell {} of map {} is of kind {}, the landing says {}", *cell, map_,
                          want.kind, *kind));
      if (ev.contains("param") && Text(ev["param"]) != want.param)
        Fault(fmt::format("cell {} of map {} has param \"{}\", the landing says {}", *cell, map_,
                          want.param, ev["param"].dump()));
      if (*kind == kGoBack && jumpOverPending_)
        jumpOverPending_ = false;  // a jump-over card used before skips this step back
      else if (*kind == kGoBack || *kind == kGoAhead) {
        // The add-point card doubles the next move, also one a landing asks for (a landing again
        // on a rebuilt board after the card, before any roll).
        due_.push_back({std::abs(std::atoi(want.param.c_str())) * (addPoint_ ? 2 : 1),
                        *kind == kGoAhead ? +1 : -1, fmt::format("the landing on line {}", line_)});
        addPoint_ = false;
      }
    }
    if (*kind == kTryAgain) freeRollDue_ = true;
    if (*kind == kGoZero) bombHome_ = true;
  }

  void Map(const json& ev) {
    std::optional<int> id = Int(ev, "id");
    if (!id) id = Int(ev, "map");
    if (!id || !tables_.maps.count(*id)) {
      Fault("a map that is not in the tables: " + ev.dump());
      return;
    }
    map_ = *id;
  }

  void Credit(const json& ev) {
    std::optional<int> item = Int(ev, "item"), delta = Int(ev, "delta"), value = Int(ev, "value");
    if (!item || !delta || !value) {
      Fault("a credit needs item, delta and value: " + ev.dump());
      return;
    }
    auto it = counters_.find(*item);
    if (it != counters_.end() && *value != it->second + *delta)
      Fault(fmt::format("item {}: {} + {} gives {}, the credit says {}", *item, it->second, *delta,
                        it->second + *delta, *value));
    counters_[*item] = *value;
  }

  void Idle(const json& ev) {
    if (!moves_.empty()) Fault("idle while the token is moving");
    if (!due_.empty())
      Fault(fmt::format("idle while a move of {} steps is still due after {}", due_.front().steps,
                        due_.front().after));
    if (std::optional<int> turns = Int(ev, "turns")) {
      if (turns_ && *turns != *turns_)
        Fault(fmt::format("idle says turns {}, the laps before say {}", *turns, *turns_));
      turns_ = turns;
    }
    AgreeCounter(ev, "coins", kCoinItem, "idle");
    AgreeCounter(ev, "dice", kDiceItem, "idle");
    AgreeCounter(ev, "frags", kFragmentItem, "idle");
    if (auto cards = ev.find("cards"); cards != ev.end() && cards->is_array()) {
      for (std::size_t i = 0; i < cards->size() && i < kCardItems.size(); ++i)
        AgreeValue((*cards)[i], fmt::format("card {}", kCardItems[i]), kCardItems[i], "idle");
    }
    if (std::optional<int> cell = Int(ev, "cell")) {
      if (bombHome_ && *cell == 0) cell_ = 0;
      if (cell_ >= 0 && *cell != cell_)
        Fault(fmt::format("idle on cell {} but the token is on cell {}", *cell, cell_));
      cell_ = *cell;
    }
    if (std::optional<int> map = Int(ev, "map")) {
      if (map_ >= 0 && *map != map_)
        Fault(fmt::format("idle on map {} but map {} is built", *map, map_));
      map_ = *map;
    }
    bombHome_ = false;
    freeRollDue_ = false;
    due_.clear();
    moves_.clear();
  }

  void AgreeCounter(const json& ev, const char* field, int item, const char* where) {
    if (auto it = ev.find(field); it != ev.end()) AgreeValue(*it, field, item, where);
  }

  void AgreeValue(const json& v, const std::string& what, int item, const char* where) {
    if (!v.is_number_integer()) return;
    const int value = v.get<int>();
    auto it = counters_.find(item);
    if (it != counters_.end() && value != it->second)
      Fault(
          fmt::format("{} says {} {}, the credits before say {}", where, what, value, it->second));
    counters_[item] = value;
  }

  const Tables& tables_;
  ReplayReport& report_;
  int line_ = 0;
  int cell_ = -1, map_ = -1;
  std::optional<int> turns_;
  std::map<int, int> counters_;   // item id -> value
  std::vector<Due> due_;          // moves asked for and not begun yet, oldest first
  bool jumpOverPending_ = false;  // a jump-over card waits for the next go-back landing
  std::vector<Move> moves_;       // moves under way, in the order they began
  bool freeRollDue_ = false, bombHome_ = false, addPoint_ = false;
};

}  // namespace

ReplayReport ReplayTrace(const fs::path& trace, const fs::path& assets) {
  ReplayReport report;
  Tables tables = ReadTables(assets);
  if (!tables.error.empty()) {
    report.faults.push_back(tables.error);
    return report;
  }
  for (const auto& [id, cells] : tables.maps)
    for (const Cell& c : cells) report.kindsInTables.insert(c.kind);
  std::ifstream in(trace);
  if (!in) {
    report.faults.push_back("cannot read " + trace.string());
    return report;
  }
  Replay replay(tables, report);
  std::string text;
  double lastT = 0;
  while (std::getline(in, text)) {
    ++report.lines;
    json ev = json::parse(text, nullptr, false);
    if (ev.is_discarded() || !ev.is_object() || !ev.contains("t") || !ev["t"].is_number() ||
        !ev.contains("ev") || !ev["ev"].is_string()) {
      report.faults.push_back(
          fmt::format("line {}: not an event with t and ev: {}", report.lines, text));
      continue;
    }
    double t = ev["t"].get<double>();
    if (t < lastT)
      report.faults.push_back(
          fmt::format("line {}: t goes back from {} to {}", report.lines, lastT, t));
    lastT = t;
    replay.Event(report.lines, ev);
  }
  return report;
}

std::string FaultText(const ReplayReport& report, std::size_t limit) {
  std::string out;
  for (std::size_t i = 0; i < report.faults.size() && i < limit; ++i)
    out += report.faults[i] + "\n";
  if (report.faults.size() > limit)
    out += fmt::format("... and {} more\n", report.faults.size() - limit);
  return out;
}
