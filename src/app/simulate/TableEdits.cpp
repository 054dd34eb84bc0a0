// Parsing, applying and checking the trial values (see TableEdits.h).
#include "simulate/TableEdits.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>

#include "Data/TableCheck.h"
#include "Data/Tables.h"
#include "Mgr/DataMgr.h"
#include "engine/JsonText.h"
#include "engine/Resources.h"

namespace sim {
namespace {

// Turns command-line arguments into edits, and edits into sets of table texts that have passed the
// loader and the design rules. Parsing checks only the shape of an argument, the table name and
// the number syntax; whether the record and field exist shows later, when Apply meets the table's
// JSON. BuildConfigurations loads each needed table once, edits a fresh copy per configuration,
// then loads the result as a whole. A refusal travels back as a message, and the first one ends
// the build with no configurations.
constexpr std::array<const char*, 9> kTableFiles{Data::RollMap::kFileName,
                                                 Data::RollCell::kFileName,
                                                 Data::RollItem::kFileName,
                                                 Data::RollReward::kFileName,
                                                 Data::RollRomdomReward::kFileName,
                                                 Data::RollTurn::kFileName,
                                                 Data::Audio::kFileName,
                                                 Data::Icon::kFileName,
                                                 Data::RollStartWords::kFileName};

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char may hold.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The whole text must be consumed, so "12x", "20.0", an empty text and a number outside int's
// range are all refused, as is a leading '+' or space.
bool ParseInt(const std::string& text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseNumber(const std::string& text, double& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars also reads "inf" and "nan", which JSON has no way to write, hence the finite check.
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// "Table.Id.Field" into the edit, or the reason it is not one.
std::optional<TableEdit> ParseTarget(const std::string& argument, const std::string& target,
                                     std::string& error) {
  const std::size_t first = target.find('.');
  // Only the first two dots split the target; a later one stays in the field name. In
  // "RollReward.2.Count" the dots are at 10 and 12, so the Id is the one character at 11.
  const std::size_t second = first == std::string::npos ? first : target.find('.', first + 1);
  if (second == std::string::npos) {
    error = fmt::format("'{}': wants Table.Id.Field (e.g. RollReward.2.Count)", argument);
    return std::nullopt;
  }
  TableEdit edit;
  edit.argument = argument;
  const std::string table = target.substr(0, first);
  const std::string id = target.substr(first + 1, second - first - 1);
  edit.field = target.substr(second + 1);
  // The match is made in lower case, so RollReward and rollreward both find the same table, while
  // the refusal quotes the name as typed.
  const std::string file = Lower(table);
  if (std::find(kTableFiles.begin(), kTableFiles.end(), file) == kTableFiles.end()) {
    std::string names;
    for (const char* f : kTableFiles) names += std::string(names.empty() ? "" : ", ") + f;
    error = fmt::format("'{}': there is no table '{}' (the tables: {})", argument, table, names);
    return std::nullopt;
  }
  edit.file = file;
  if (!ParseInt(id, edit.id)) {
    error = fmt::format("'{}': the record Id '{}' is not a whole number", argument, id);
    return std::nullopt;
  }
  if (edit.field.empty()) {
    error = fmt::format("'{}': the field name is empty", argument);
    return std::nullopt;
  }
  return edit;
}

// The edit applied to a table's parsed JSON, or the reason it does not apply.
std::string Apply(const TableEdit& edit, const std::string& value, nlohmann::json& table) {
  if (!table.is_array())
    return fmt::format("'{}': {}.json is not a list of records", edit.argument, edit.file);
  for (nlohmann::json& record : table) {
    // The contains test comes first because operator[] on a mutable record would insert a missing
    // key. The comparison is with a number, so an Id stored as text never matches, and only the
    // first matching record is edited.
    if (!record.is_object() || !record.contains("Id") || record["Id"] != edit.id) continue;
    if (!record.contains(edit.field))
      return fmt::format("'{}': record {} of {}.json has no field '{}'", edit.argument, edit.id,
                         edit.file, edit.field);
    nlohmann::json& field = record[edit.field];
    // The type already in the table decides how the value is read: a text field takes it unparsed,
    // even when it is empty or looks like a number.
    if (field.is_string()) {
      field = value;
      return {};
    }
    if (!field.is_number())
      return fmt::format(
          "'{}': the field {} of record {} in {}.json is neither a number nor a text",
          edit.argument, edit.field, edit.id, edit.file);
    double number = 0;
    if (!ParseNumber(value, number))
      return fmt::format("'{}': the value '{}' is not a number", edit.argument, value);
    // "abc" has been refused above as no number; here "2.5" and "1e3" are refused because the
    // field holds an integer, whose type must survive the edit.
    if (field.is_number_integer()) {
      int whole = 0;
      if (!ParseInt(value, whole))
        return fmt::format("'{}': the field {} holds whole numbers, not '{}'", edit.argument,
                           edit.field, value);
      field = whole;
    } else {
      field = number;
    }
    return {};
  }
  return fmt::format("'{}': {}.json has no record with Id {}", edit.argument, edit.file, edit.id);
}

// Whole values are written without a fraction or exponent so that ParseInt accepts them in integer
// fields: 20.0 becomes "20", 0.5 stays "0.5". The 1e15 bound keeps the cast within long long.
std::string FormatNumber(double v) {
  if (v == std::floor(v) && std::abs(v) < 1e15) return fmt::format("{}", static_cast<long long>(v));
  return fmt::format("{}", v);
}

}  // namespace

std::optional<TableEdit> ParseSet(const std::string& argument, std::string& error) {
  // Splitting at the first '=' lets a text value contain further ones.
  const std::size_t eq = argument.find('=');
  if (eq == std::string::npos) {
    error = fmt::format("'{}': wants Table.Id.Field=VALUE", argument);
    return std::nullopt;
  }
  std::optional<TableEdit> edit = ParseTarget(argument, argument.substr(0, eq), error);
  if (edit) edit->value = argument.substr(eq + 1);
  return edit;
}

std::optional<Sweep> ParseSweep(const std::string& argument, std::string& error) {
  const std::size_t eq = argument.find('=');
  if (eq == std::string::npos) {
    error = fmt::format("'{}': wants Table.Id.Field=FROM:TO:STEP", argument);
    return std::nullopt;
  }
  std::optional<TableEdit> target = ParseTarget(argument, argument.substr(0, eq), error);
  if (!target) return std::nullopt;
  const std::string range = argument.substr(eq + 1);
  const std::size_t c1 = range.find(':');
  const std::size_t c2 = c1 == std::string::npos ? c1 : range.find(':', c1 + 1);
  double from = 0, to = 0, step = 0;
  // The colon count is tested first, so the substr calls after it can rely on c1 and c2 being real
  // positions.
  if (c2 == std::string::npos || range.find(':', c2 + 1) != std::string::npos ||
      !ParseNumber(range.substr(0, c1), from) ||
      !ParseNumber(range.substr(c1 + 1, c2 - c1 - 1), to) ||
      !ParseNumber(range.substr(c2 + 1), step)) {
    error = fmt::format("'{}': the range '{}' wants three numbers FROM:TO:STEP", argument, range);
    return std::nullopt;
  }
  if (step <= 0 || to < from) {
    error =
        fmt::format("'{}': the range '{}' wants FROM <= TO and a STEP above 0", argument, range);
    return std::nullopt;
  }
  // The 1e-9 makes up for rounding: for 0:0.3:0.1 the division gives just under 3, which would
  // floor to 2 and lose the end value; with it the count is 4. The count stays a double until it
  // has passed the limit, as a huge one would not fit an int.
  const double count = std::floor((to - from) / step + 1e-9) + 1;
  if (count > static_cast<double>(kMaxSweepValues)) {
    error = fmt::format("'{}': the range '{}' gives {} values, more than {}", argument, range,
                        count, kMaxSweepValues);
    return std::nullopt;
  }
  Sweep sweep{argument, *target, {}};
  // Each value is computed from FROM rather than by repeated adding, so rounding errors do not
  // build up.
  for (int i = 0; i < static_cast<int>(count); ++i)
    sweep.values.push_back(FormatNumber(from + i * step));
  return sweep;
}

std::vector<Configuration> BuildConfigurations(const std::filesystem::path& assets,
                                               const std::vector<TableEdit>& sets,
                                               const std::optional<Sweep>& sweep,
                                               std::string& error) {
  engine::Resources shipped(assets);
  std::map<std::string, nlohmann::json> tables;
  // Returns the unedited table, loaded on first use, or null with the error set. The pointers stay
  // valid as more tables load, because std::map does not move its elements.
  auto tableOf = [&](const std::string& file) -> nlohmann::json* {
    if (auto it = tables.find(file); it != tables.end()) return &it->second;
    // LoadJson gets only a file name, so the shipped resources are made current around the call;
    // the previous ones must be put back on both the normal and the exception path.
    engine::Resources* before = engine::Resources::CurrentOrNull();
    engine::Resources::SetCurrent(&shipped);
    try {
      nlohmann::json json = Mgr::DataMgr::LoadJson(file);
      engine::Resources::SetCurrent(before);
      return &tables.emplace(file, std::move(json)).first->second;
    } catch (const std::exception& e) {
      engine::Resources::SetCurrent(before);
      error = fmt::format("the table {} does not load: {}", file, e.what());
      return nullptr;
    }
  };
  struct Step {
    TableEdit edit;
    std::string value;
  };
  std::vector<std::vector<Step>> plans;
  std::vector<Step> common;
  // The set edits come first in each plan, so a sweep over the same field overrides them.
  for (const TableEdit& edit : sets) common.push_back({edit, edit.value});
  if (sweep) {
    for (const std::string& value : sweep->values) {
      std::vector<Step> plan = common;
      TableEdit edit = sweep->target;
      edit.value = value;
      plan.push_back({edit, value});
      plans.push_back(std::move(plan));
    }
  } else {
    // Without a sweep there is still one plan, even an empty one, which yields the unchanged
    // tables as a configuration.
    plans.push_back(common);
  }

  std::vector<Configuration> out;
  for (const std::vector<Step>& plan : plans) {
    Configuration config;
    std::map<std::string, nlohmann::json> changed;
    for (const Step& step : plan) {
      auto it = changed.find(step.edit.file);
      if (it == changed.end()) {
        nlohmann::json* table = tableOf(step.edit.file);
        if (!table) return {};
        // The copy keeps one configuration's edits out of the next, while several edits to one
        // table within a plan build up on the same copy.
        it = changed.emplace(step.edit.file, *table).first;
      }
      if (std::string why = Apply(step.edit, step.value, it->second); !why.empty()) {
        error = why;
        return {};
      }
      // A sweep's argument carries its range, so it is cut at '=' and the single value put in:
      // "RollReward.2.Count=10:30:10" gives "RollReward.2.Count=10" first.
      const std::string target = step.edit.argument.substr(0, step.edit.argument.find('='));
      config.edits.push_back(target + "=" + step.value);
    }
    for (auto& [file, json] : changed)
      config.texts[Mgr::DataMgr::kJsonFolder + file] = json.dump(1);
    config.label = config.edits.empty() ? "tables as shipped" : "";
    for (const std::string& e : config.edits)
      config.label += (config.label.empty() ? "" : ", ") + e;

    // Only edited tables are provided as text to this fresh set of resources.
    engine::Resources trial(assets);
    for (const auto& [path, text] : config.texts) trial.ProvideText(path, text);
    std::vector<Data::TableProblem> problems;
    std::shared_ptr<const Data::Tables> built =
        Data::LoadTables(trial, Mgr::DataMgr::LoadJson, problems);
    // The design rules need built tables; when loading gives none, the loader's problems alone are
    // reported.
    if (built) {
      std::vector<Data::TableProblem> broken = Data::CheckDesignRules(*built);
      problems.insert(problems.end(), broken.begin(), broken.end());
    }
    std::string faults;
    // Warnings do not refuse a configuration; every other problem is gathered, so one message
    // lists them all.
    for (const Data::TableProblem& p : problems)
      if (!p.warning) faults += "\n  " + p.ToString();
    if (!faults.empty()) {
      error = fmt::format("{} breaks the tables:{}", config.label, faults);
      return {};
    }
    out.push_back(std::move(config));
  }
  return out;
}

}  // namespace sim
