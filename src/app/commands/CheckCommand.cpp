// `rollgame check [--assets DIR]`: validates the assets a designer ships and lists every problem
// of every file on standard output, one per line: table problems as "rollcell.json, record 1,
// field Id: expected a number, found a string", package and font problems naming their file.
// Warnings ("warning: ...") follow the problems. Exit status 1 on any problem (warnings alone do
// not fail), otherwise one "ok: ..." line per checker.
//
// `rollgame check --texts` checks nothing: it prints, as one UTF-8 line, every character the
// shipped texts use, once each in code point order (scripts/web-font keeps only their glyphs).
//
// The command runs a list of checkers over the same resource root; a new kind of asset gets its
// own entry in kCheckers below.
#include <fmt/core.h>

#include <array>
#include <exception>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Commands.h"
#include "ConsolePrint.h"
#include "Data/TableCheck.h"
#include "FontCoverage.h"
#include "HotFix/UI/HomePageComp.h"
#include "Mgr/DataMgr.h"
#include "engine/Resources.h"
#include "engine/Utf8.h"
#include "ui/Font.h"
#include "ui/Package.h"

namespace {

struct Findings {
  std::vector<std::string> problems;
  std::vector<std::string> warnings;
};

// Adds what it finds and returns a one-line summary of what it checked.
using AssetChecker = std::string (*)(const std::filesystem::path& assets, Findings& findings);

std::string CheckTables(const std::filesystem::path& assets, Findings& findings) {
  std::vector<Data::TableProblem> found;
  std::shared_ptr<const Data::Tables> tables =
      Data::LoadTablesFromDirectory(assets, Mgr::DataMgr::LoadJson, found);
  if (tables) {
    std::vector<Data::TableProblem> broken = Data::CheckDesignRules(*tables);
    found.insert(found.end(), broken.begin(), broken.end());
  }
  for (const Data::TableProblem& problem : found)
    (problem.warning ? findings.warnings : findings.problems).push_back(problem.ToString());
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

std::string CheckUiPackages(const std::filesystem::path& assets, Findings& findings) {
  std::vector<std::string> found = ui::CheckPackages(assets);
  findings.problems.insert(findings.problems.end(), found.begin(), found.end());
  return "UI packages";
}

std::string CheckBindings(const std::filesystem::path& assets, Findings& findings) {
  std::vector<std::string> found = HotFix::UI::CheckHomePagePackage(assets);
  findings.problems.insert(findings.problems.end(), found.begin(), found.end());
  return "HomePage package: every child and controller the board's bindings take";
}

std::string CheckFont(const std::filesystem::path& assets, Findings& findings) {
  std::size_t texts = 0;
  std::vector<std::string> found = CheckFontCoverage(assets, ui::kFontFile, &texts);
  findings.problems.insert(findings.problems.end(), found.begin(), found.end());
  return fmt::format("font: every character of {} texts is in {}", texts, ui::kFontFile);
}

constexpr std::array<AssetChecker, 4> kCheckers{
    {&CheckTables, &CheckUiPackages, &CheckBindings, &CheckFont}};

int Check(const std::string& assetsOption) {
  std::filesystem::path assets =
      assetsOption.empty() ? engine::Resources::DefaultRoot() : std::filesystem::path(assetsOption);
  Findings findings;
  std::vector<std::string> summaries;
  for (AssetChecker checker : kCheckers) {
    // A checker that fails on a file it was not made for reports that and lets the others run.
    try {
      summaries.push_back(checker(assets, findings));
    } catch (const std::exception& e) {
      findings.problems.push_back(
          fmt::format("{}: the check stopped: {}", assets.string(), e.what()));
    }
  }
  for (const std::string& problem : findings.problems) Print("{}\n", problem);
  for (const std::string& warning : findings.warnings) Print("{}\n", warning);
  if (!findings.problems.empty()) {
    Print(stderr, "rollgame check: {} problem(s) in {}\n", findings.problems.size(),
          assets.string());
    return 1;
  }
  for (const std::string& summary : summaries) Print("ok: {} in {}\n", summary, assets.string());
  return 0;
}

int PrintTexts(const std::string& assetsOption) {
  std::filesystem::path assets =
      assetsOption.empty() ? engine::Resources::DefaultRoot() : std::filesystem::path(assetsOption);
  std::set<char32_t> used = ShippedCharacters(assets);
  if (used.empty()) {
    fmt::print(stderr, "rollgame check --texts: no readable tables or packages in {}\n",
               assets.string());
    return 1;
  }
  std::string line;
  for (char32_t cp : used) line += engine::Utf8::Encode(cp);
  fmt::print("{}\n", line);
  return 0;
}

void Setup(CLI::App& app, CommandContext& context) {
  auto assets = std::make_shared<std::string>();
  auto texts = std::make_shared<bool>(false);
  CLI::App* check = app.add_subcommand("check", "validate the design tables and other assets");
  check->add_option("--assets", *assets,
                    "resource root to check (default: ROLLGAME_ASSETS, else the installed assets, "
                    "else the build's)");
  check->add_flag("--texts", *texts,
                  "print every character the shipped texts use instead of checking");
  check->callback([assets, texts, &context] {
    context.exitCode = *texts ? PrintTexts(*assets) : Check(*assets);
  });
}

CommandRegistration registration(40, &Setup);

}  // namespace
