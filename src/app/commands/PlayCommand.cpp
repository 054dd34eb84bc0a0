// `rollgame play`: the game itself, in a window or headless on the virtual clock.
#include <fmt/core.h>

#include <exception>

#include "Commands.h"
#include "GameSession.h"
#include "engine/PersistentData.h"

namespace {

struct PlayOptions {
  bool headless = false;
  std::string dataDir;
  std::string assets;
  double runFor = -1;
};

int Play(const PlayOptions& o) {
  if (!o.dataDir.empty()) engine::PersistentData::SetOverride(o.dataDir);
  SessionOptions session;
  session.headless = o.headless;
  session.assets = o.assets;
  GameSession game(session);
  try {
    game.Start();
    game.RunFor(o.headless && o.runFor < 0 ? 0 : o.runFor);
  } catch (const std::exception& e) {
    fmt::print(stderr, "rollgame: the game stopped: {}\n", e.what());
    game.Shutdown();
    return 1;
  }
  game.Shutdown();
  return 0;
}

void Setup(CLI::App& app, CommandContext& context) {
  auto options = std::make_shared<PlayOptions>();
  CLI::App* play = app.add_subcommand("play", "play the game (the default)");
  play->add_flag("--headless", options->headless,
                 "run without a window, on a virtual clock (for tests and CI)");
  play->add_option("--data-dir", options->dataDir,
                   "folder of the player's files (default: ROLLGAME_DATA_DIR, then the per-user "
                   "data folder)");
  play->add_option("--assets", options->assets, "resource root (default: the built-in assets)")
      ->check(CLI::ExistingDirectory);
  play->add_option("--run-for", options->runFor,
                   "stop after so many seconds of game time (headless default: 0)")
      ->check(CLI::NonNegativeNumber);
  play->callback([options, &context] { context.exitCode = Play(*options); });
}

CommandRegistration registration(10, &Setup);

}  // namespace
