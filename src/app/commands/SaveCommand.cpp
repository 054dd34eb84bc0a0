// `rollgame save dump [--data-dir DIR] [--json]`: prints what the save store holds, for players
// and support. It only reads: a broken file is reported (exit status 1) and left in place.
#include <cstdio>
#include <memory>
#include <string>

#include "Commands.h"
#include "GameContext.h"
#include "OptionChecks.h"
#include "SaveDump.h"
#include "engine/Context.h"
#include "engine/PersistentData.h"

namespace {
struct DumpOptions {
  std::string dataDir;
  bool json = false;
};

int RunDump(const DumpOptions& options) {
  if (!options.dataDir.empty()) engine::PersistentData::SetOverride(options.dataDir);
  // The save store and the folders it holds open, for this one reading.
  engine::Context engine;
  GameContext game;
  Save::Dump dump = Save::DumpStore(options.json);
  std::fputs(dump.text.c_str(), stdout);
  std::fputs(dump.errors.c_str(), stderr);
  return dump.ok ? 0 : 1;
}

void Setup(CLI::App& app, CommandContext& context) {
  CLI::App* save = app.add_subcommand("save", "inspect the stored player state");
  save->require_subcommand(1);
  CLI::App* dump = save->add_subcommand("dump", "print every stored value as Field=value lines");
  auto options = std::make_shared<DumpOptions>();
  dump->add_option("--data-dir", options->dataDir, "the data folder to read")
      ->check(NonEmptyFolder());
  dump->add_flag("--json", options->json, "print one JSON object instead");
  dump->callback([options, &context] { context.exitCode = RunDump(*options); });
}

const CommandRegistration registration(20, Setup);
}  // namespace
