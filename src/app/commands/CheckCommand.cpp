// `rollgame check [--assets DIR]`: validates the assets a designer ships and lists every problem
// on standard output, one per line: table problems as "file: record <id>: <field>: <message>",
// package and font problems naming their file. Exit status 1 on any problem, otherwise one
// "ok: ..." line per checker.
//
// The command runs a list of checkers over the same resource root; a new kind of asset gets its
// own entry in kCheckers below.
#include <fmt/core.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Commands.h"
#include "Data/TableCheck.h"
#include "FontCoverage.h"
#include "engine/Resources.h"
#include "ui/Font.h"
#include "ui/Package.h"

namespace {

// Adds its problems and returns a one-line summary of what it checked.
using AssetChecker = std::string (*)(const std::filesystem::path& assets,
                                     std::vector<std::string>& problems);

std::string CheckTables(const std::filesystem::path& assets, std::vector<std::string>& problems) {
  std::vector<Data::TableProblem> found;
  std::shared_ptr<const Data::Tables> tables = Data::LoadTablesFromDirectory(assets, found);
  if (tables) {
    std::vector<Data::TableProblem> broken = Data::CheckDesignRules(*tables);
    found.insert(found.end(), broken.begin(), broken.end());
  }
  for (const Data::TableProblem& problem : found) problems.push_back(problem.ToString());
  if (!tables) return "design tables did not load";
  return fmt::format(
      "design tables: {} maps, {} cell kinds, {} items, {} rewards, {} pools, {} lap "
      "records, {} sounds, {} icons, {} opening phrases",
      tables->RollMap.DataList().size(), tables->RollCell.DataList().size(),
      tables->RollItem.DataList().size(), tables->RollReward.DataList().size(),
      tables->RollRomdomReward.DataList().size(), tables->RollTurn.DataList().size(),
      tables->Audio.DataList().size(), tables->Icon.DataList().size(),
      tables->RollStartWords.DataList().size());
}

std::string CheckUiPackages(const std::filesystem::path& assets,
                            std::vector<std::string>& problems) {
  std::vector<std::string> found = ui::CheckPackages(assets);
  problems.insert(problems.end(), found.begin(), found.end());
  return "UI packages";
}

std::string CheckFont(const std::filesystem::path& assets, std::vector<std::string>& problems) {
  std::size_t texts = 0;
  std::vector<std::string> found = CheckFontCoverage(assets, ui::kFontFile, &texts);
  problems.insert(problems.end(), found.begin(), found.end());
  return fmt::format("font: every character of {} texts is in {}", texts, ui::kFontFile);
}

constexpr std::array<AssetChecker, 3> kCheckers{{&CheckTables, &CheckUiPackages, &CheckFont}};

int Check(const std::string& assetsOption) {
  std::filesystem::path assets =
      assetsOption.empty() ? engine::Resources::DefaultRoot() : std::filesystem::path(assetsOption);
  std::vector<std::string> problems;
  std::vector<std::string> summaries;
  for (AssetChecker checker : kCheckers) summaries.push_back(checker(assets, problems));
  for (const std::string& problem : problems) fmt::print("{}\n", problem);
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
