// The simulation's report in its three forms, and the merge of shards (see Report.h).
#include "simulate/Report.h"

#include <fmt/core.h>

#include <set>

namespace sim {
namespace {

// Writes a Report as a table, JSON or CSV, reads the JSON back, and joins shards into one Report.
// The three writers go through the configurations in their stored order and the measures in the
// order of kMeasures. MergeShards takes reports already in memory, checks them all against the
// first, and only then adds up their statistics. Reading and merging signal failure by returning
// false with the reason in `error`.
constexpr const char* kFormatName = "rollgame-simulate";
// FromJson accepts exactly this number, so raising it shuts out reports already saved.
constexpr int kFormatVersion = 1;
// Csv names these columns by hand in its heading and Text asks for the same three itself, so a
// change here must be made in both.
constexpr double kPercentiles[] = {10, 50, 90};

// A field with a comma, a quote or a line break is wrapped in quotes and its own quotes are
// doubled; others pass unchanged. The label 5" x, y becomes "5"" x, y".
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

}  // namespace

std::string Report::Text() const {
  std::string out =
      fmt::format("rollgame simulate: {} players x {} rolls, seed {}", players, rolls, seed);
  if (shards > 0) out += fmt::format(", shard {} of {}", shard, shards);
  out += fmt::format(", {} configuration{}\n", configs.size(), configs.size() == 1 ? "" : "s");
  for (const ConfigResult& c : configs) {
    const Statistics& s = c.statistics;
    out += fmt::format("\n{} ({} players{})\n", c.label, s.players,
                       s.stuck ? fmt::format(", {} stopped stuck", s.stuck) : "");
    out += fmt::format("  {:<30} {:>10} {:>9} {:>9} {:>9} {:>9} {:>9}\n", "per player", "mean",
                       "p10", "p50", "p90", "max", "players");
    for (const MeasureInfo& info : kMeasures) {
      const Histogram& h = s[info.measure];
      // The last column is the number of players the measure applied to. It can be below the
      // heading's total, as for rolls until first out of dice, where players who never ran out are
      // not counted.
      out += fmt::format("  {:<30} {:>10.2f} {:>9} {:>9} {:>9} {:>9} {:>9}\n", info.title, h.Mean(),
                         h.Percentile(10), h.Percentile(50), h.Percentile(90), h.Max(), h.Count());
    }
  }
  return out;
}

std::string Report::Json() const {
  nlohmann::ordered_json doc;
  doc["format"] = kFormatName;
  doc["version"] = kFormatVersion;
  doc["players"] = players;
  doc["rolls"] = rolls;
  doc["seed"] = seed;
  // Written only for a shard. FromJson takes a missing entry as a whole run, leaving 0 of 0.
  if (shards > 0) doc["shard"] = {{"index", shard}, {"count", shards}};
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const ConfigResult& c : configs)
    list.push_back({{"label", c.label}, {"edits", c.edits}, {"statistics", c.statistics.ToJson()}});
  doc["configurations"] = std::move(list);
  return doc.dump(1) + "\n";
}

std::string Report::Csv() const {
  std::string out = "configuration,players,stuck";
  // The five names per measure must keep the order in which the row loop writes its values: mean,
  // the percentiles, max.
  for (const MeasureInfo& info : kMeasures)
    for (const char* part : {"mean", "p10", "p50", "p90", "max"})
      out += fmt::format(",{}_{}", info.name, part);
  out += "\n";
  for (const ConfigResult& c : configs) {
    const Statistics& s = c.statistics;
    out += fmt::format("{},{},{}", CsvField(c.label), s.players, s.stuck);
    for (const MeasureInfo& info : kMeasures) {
      const Histogram& h = s[info.measure];
      out += fmt::format(",{:.4f}", h.Mean());
      for (double p : kPercentiles) out += fmt::format(",{}", h.Percentile(p));
      out += fmt::format(",{}", h.Max());
    }
    out += "\n";
  }
  return out;
}

bool Report::FromJson(const std::string& text, Report& out, std::string& error) {
  // The false turns off exceptions for broken syntax, so the parser returns a discarded value that
  // is tested next.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "not JSON";
    return false;
  }
  try {
    // This runs inside the try because value() throws when the document is not an object or a key
    // holds another type.
    if (doc.value("format", "") != kFormatName || doc.value("version", 0) != kFormatVersion) {
      error = fmt::format("not a report of rollgame simulate (format {}, version {})", kFormatName,
                          kFormatVersion);
      return false;
    }
    // `out` is cleared only once the format is accepted, and a later failure leaves it partly
    // filled, so it is meaningful only when true is returned.
    out = Report{};
    out.players = doc.at("players").get<std::uint64_t>();
    out.rolls = doc.at("rolls").get<int>();
    out.seed = doc.at("seed").get<std::uint64_t>();
    if (doc.contains("shard")) {
      out.shard = doc["shard"].at("index").get<int>();
      out.shards = doc["shard"].at("count").get<int>();
    }
    for (const nlohmann::json& c : doc.at("configurations")) {
      ConfigResult config;
      config.label = c.at("label").get<std::string>();
      config.edits = c.at("edits").get<std::vector<std::string>>();
      if (!Statistics::FromJson(c.at("statistics"), config.statistics, error)) {
        error = fmt::format("configuration \"{}\": {}", config.label, error);
        return false;
      }
      out.configs.push_back(std::move(config));
    }
    return true;
  } catch (const nlohmann::json::exception& e) {
    // Keys that at() does not find and values of the wrong type all end up here, reported in the
    // library's words.
    error = e.what();
    return false;
  }
}

bool MergeShards(const std::vector<std::pair<std::string, Report>>& shards, Report& out,
                 std::string& error) {
  if (shards.empty()) {
    error = "no reports to merge";
    return false;
  }
  const Report& first = shards.front().second;
  std::set<int> seen;
  for (const auto& [file, r] : shards) {
    // Returns false after writing the message, so each check below can report and leave in one
    // statement.
    auto differs = [&](const char* what) {
      error = fmt::format("{}: its {} differ from {}'s; it is not a shard of the same run", file,
                          what, shards.front().first);
      return false;
    };
    if (r.shards == 0) {
      error = fmt::format("{}: not a shard (made without --shard)", file);
      return false;
    }
    if (r.players != first.players || r.rolls != first.rolls || r.seed != first.seed)
      return differs("players, rolls or seed");
    if (r.shards != first.shards) return differs("shard count");
    if (r.configs.size() != first.configs.size()) return differs("configurations");
    // The edits are compared in order, and the labels are not compared. Order matters because the
    // statistics are later added position by position.
    for (std::size_t i = 0; i < r.configs.size(); ++i)
      if (r.configs[i].edits != first.configs[i].edits) return differs("configurations");
    // A shard given twice would have its players counted twice.
    if (!seen.insert(r.shard).second) {
      error = fmt::format("{}: shard {} of {} is given twice", file, r.shard, r.shards);
      return false;
    }
  }
  // Shards are numbered from 1: with 1 and 3 of 3 given, this stops at 2 and reports it missing.
  for (int k = 1; k <= first.shards; ++k)
    if (!seen.count(k)) {
      error = fmt::format("shard {} of {} is missing", k, first.shards);
      return false;
    }
  // The first shard's statistics come with this copy, so the adding loop starts at 1. `players` is
  // not summed, since each shard already carries the figure for the whole run. Setting the shard
  // to 0 of 0 marks the result as a whole run.
  out = first;
  out.shard = out.shards = 0;
  for (std::size_t i = 1; i < shards.size(); ++i)
    for (std::size_t c = 0; c < out.configs.size(); ++c)
      out.configs[c].statistics.Merge(shards[i].second.configs[c].statistics);
  return true;
}

}  // namespace sim
