// The replay checker of the run trace (see TraceReplay.h).
#include "TraceReplay.h"

#include <fmt/core.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kCells = 20;
constexpr int kMinPoint = 1, kMaxPoint = 6;
constexpr int kAddPointItem = 6;  // the add-point card doubles the next move
constexpr int kDiceItem = 1, kCoinItem = 7;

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
    else if (name == "card" && Int(ev, "item") == kAddPointItem)
      addPoint_ = true;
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
    if (moveOpen_) Fault("a roll while the token is still moving");
    if (ev.value("free", false)) {
      if (!freeRollDue_) Fault("a free roll without a landing on a free re-roll cell before it");
      freeRollDue_ = false;
    }
    Expect(*point * (addPoint_ ? 2 : 1), +1);
    addPoint_ = false;
  }

  void Step(const json& ev) {
    std::optional<int> from = Int(ev, "from"), to = Int(ev, "to"), dir = Int(ev, "dir");
    if (!from || !to || !dir || (*dir != 1 && *dir != -1)) {
      Fault("a step needs from, to and dir +1 or -1: " + ev.dump());
      return;
    }
    if (!moveOpen_) {
      moveOpen_ = true;
      stepsTaken_ = 0;
      crossedStart_ = lapCounted_ = false;
      if (expected_ && expected_->dir != *dir)
        Fault(fmt::format("a move of dir {} where dir {} was due", *dir, expected_->dir));
    }
    if (bombHome_ && *from == 0) cell_ = 0;
    bombHome_ = false;
    if (cell_ >= 0 && *from != cell_)
      Fault(fmt::format("a step from cell {} but the token is on cell {}", *from, cell_));
    if (*to != ((*from + *dir) % kCells + kCells) % kCells)
      Fault(fmt::format("a step from {} to {} is not one cell in dir {}", *from, *to, *dir));
    if (*dir == 1 && *from == kCells - 1 && *to == 0) crossedStart_ = true;
    cell_ = *to;
    ++stepsTaken_;
    if (expected_ && stepsTaken_ > expected_->steps)
      Fault(fmt::format("a move of more than the {} steps due", expected_->steps));
  }

  void Lap(const json& ev) {
    if (!moveOpen_ || !crossedStart_)
      Fault("a lap without a forward step from cell 19 to cell 0 in this move");
    else if (lapCounted_)
      Fault("a second lap in one move");
    lapCounted_ = true;
    if (laps_) ++*laps_;
    std::optional<int> laps = Int(ev, "laps");
    if (laps && laps_ && *laps != *laps_)
      Fault(fmt::format("lap count {} where {} was due", *laps, *laps_));
    if (laps) laps_ = laps;
  }

  void Land(const json& ev) {
    if (moveOpen_ && expected_ && stepsTaken_ != expected_->steps)
      Fault(fmt::format("a move of {} steps where {} were due", stepsTaken_, expected_->steps));
    moveOpen_ = false;
    expected_.reset();
    std::optional<int> cell = Int(ev, "cell");
    std::optional<int> kind = KindOf(ev);
    if (!cell || !kind) {
      Fault("a landing needs cell and kind: " + ev.dump());
      return;
    }
    if (bombHome_ && *cell == 0) cell_ = 0;
    bombHome_ = false;
    if (cell_ >= 0 && *cell != cell_)
      Fault(fmt::format("a landing on cell {} but the token is on cell {}", *cell, cell_));
    cell_ = *cell;
    report_.kindsLanded.insert(*kind);
    auto board = tables_.maps.find(map_);
    if (map_ >= 0 && board == tables_.maps.end()) return;  // reported at the map event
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
      if (*kind == kGoBack || *kind == kGoAhead)
        Expect(std::abs(std::atoi(want.param.c_str())), *kind == kGoAhead ? +1 : -1);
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
    if (moveOpen_) Fault("idle while the token is moving");
    Agree(ev, "laps", laps_);
    AgreeCounter(ev, "coins", kCoinItem);
    AgreeCounter(ev, "dice", kDiceItem);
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
    expected_.reset();
  }

  void Agree(const json& ev, const char* field, std::optional<int>& running) {
    std::optional<int> v = Int(ev, field);
    if (!v) return;
    if (running && *v != *running)
      Fault(fmt::format("idle says {} {}, the events before say {}", field, *v, *running));
    running = v;
  }

  void AgreeCounter(const json& ev, const char* field, int item) {
    std::optional<int> v = Int(ev, field);
    if (!v) return;
    auto it = counters_.find(item);
    if (it != counters_.end() && *v != it->second)
      Fault(fmt::format("idle says {} {}, the credits before say {}", field, *v, it->second));
    counters_[item] = *v;
  }

  void Expect(int steps, int dir) { expected_ = Expected{steps, dir}; }

  struct Expected {
    int steps;
    int dir;
  };

  const Tables& tables_;
  ReplayReport& report_;
  int line_ = 0;
  int cell_ = -1, map_ = -1;
  std::optional<int> laps_;
  std::map<int, int> counters_;  // item id -> value
  std::optional<Expected> expected_;
  bool moveOpen_ = false, crossedStart_ = false, lapCounted_ = false;
  int stepsTaken_ = 0;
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
