// `rollgame check [--assets DIR]`: validates the assets a designer ships and lists every problem
// as "file: record <id>: <field>: <message>" on standard output. Exit status 1 on any problem,
// otherwise one "ok: ..." line per checker.
//
// The command runs a list of checkers over the same resource root; a new kind of asset gets its
// own entry in kCheckers below and reports through the same problem form.
#include <fmt/core.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Commands.h"
#include "Data/TableCheck.h"
#include "engine/Resources.h"

namespace {

// Adds its problems and returns a one-line summary of what it checked.
using AssetChecker = std::string (*)(const std::filesystem::path& assets,
                                     std::vector<Data::TableProblem>& problems);

std::string CheckTables(const std::filesystem::path& assets,
                        std::vector<Data::TableProblem>& problems) {
  std::shared_ptr<const Data::Tables> tables = Data::LoadTablesFromDirectory(assets, problems);
  if (!tables) return "design tables did not load";
  std::vector<Data::TableProblem> found = Data::CheckDesignRules(*tables);
  problems.insert(problems.end(), found.begin(), found.end());
  return fmt::format(
      "design tables: {} maps, {} cell kinds, {} items, {} rewards, {} pools, {} lap "
      "records, {} sounds, {} icons, {} opening phrases",
      tables->RollMap.DataList().size(), tables->RollCell.DataList().size(),
      tables->RollItem.DataList().size(), tables->RollReward.DataList().size(),
      tables->RollRomdomReward.DataList().size(), tables->RollTurn.DataList().size(),
      tables->Audio.DataList().size(), tables->Icon.DataList().size(),
      tables->RollStartWords.DataList().size());
}

constexpr std::array<AssetChecker, 1> kCheckers{{&CheckTables}};

int Check(const std::string& assetsOption) {
  std::filesystem::path assets =
      assetsOption.empty() ? engine::Resources::DefaultRoot() : std::filesystem::path(assetsOption);
  std::vector<Data::TableProblem> problems;
  std::vector<std::string> summaries;
  for (AssetChecker checker : kCheckers) summaries.push_back(checker(assets, problems));
  for (const Data::TableProblem& problem : problems) fmt::print("{}\n", problem.ToString());
  if (!problems.empty()) {
    fmt::print(stderr, "rollgame check: {} problem(s) in {}\n", problems.size(), assets.string());
    return 1;
  }
  for (const std::string& summary : summaries)
    fmt::print("ok: {} in {}\n", summary, assets.string());
  return 0;
}

void Setup(CLI::App& app, CommandContext& context) {
  auto assets = std::make_shared<std::string>();
  CLI::App* check = app.add_subcommand("check", "validate the design tables and other assets");
  check->add_option("--assets", *assets, "resource root to check (default: the built-in assets)");
  check->callback([assets, &context] { context.exitCode = Check(*assets); });
}

CommandRegistration registration(40, &Setup);

}  // namespace
