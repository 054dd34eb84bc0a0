// The designer's trial values: `--set Table.Id.Field=VALUE` and `--sweep
// Table.Id.Field=FROM:TO:STEP`, applied to the design tables in memory (the files are never
// written) and checked as `rollgame check` checks the shipped ones.
//
// Table is a table's name as in the code or its file (RollReward, rollreward); Id the record's
// Id; Field a field of the record whose value is a number or a text. A number field takes a
// number (a whole one where the table has whole ones), a text field any text. Every refusal
// names the argument and the part of it that is wrong. Main thread only.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct TableEdit {
  std::string argument;  // as given, for messages
  std::string file;      // the table's file name, e.g. "rollreward"
  int id = 0;
  std::string field;
  std::string value;  // the value as typed
};

struct Sweep {
  std::string argument;
  TableEdit target;                 // value empty
  std::vector<std::string> values;  // FROM, FROM + STEP, ... up to TO
};

// At most this many configurations in one sweep.
inline constexpr std::size_t kMaxSweepValues = 1000;

// The parsed argument, or none with `error` naming what is wrong.
std::optional<TableEdit> ParseSet(const std::string& argument, std::string& error);
std::optional<Sweep> ParseSweep(const std::string& argument, std::string& error);

// One configuration of a run: its edits and the table texts they give, by resource path.
struct Configuration {
  std::string label;                         // "RollReward.2.Count=20", or "tables as shipped"
  std::vector<std::string> edits;            // the edits, as Table.Id.Field=VALUE
  std::map<std::string, std::string> texts;  // "CfgDataJson/rollreward" -> the changed JSON
};

// The configurations of a run: the --set edits, and one configuration per sweep value on top of
// them (one in all without a sweep). Reads the tables from `assets`; each configuration's
// tables must load and pass the design rules. On failure: empty, with `error` naming the
// argument and what is wrong (the record, the field, the rule broken).
std::vector<Configuration> BuildConfigurations(const std::filesystem::path& assets,
                                               const std::vector<TableEdit>& sets,
                                               const std::optional<Sweep>& sweep,
                                               std::string& error);

}  // namespace sim
