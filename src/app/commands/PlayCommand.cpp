// `rollgame play`: the game itself, in a window or headless on the virtual clock.
#include <fmt/core.h>

#include <cstdio>
#include <exception>
#include <map>
#include <regex>

#include "Commands.h"
#include "GameSession.h"
#include "engine/PersistentData.h"

namespace {

struct PlayOptions {
  bool headless = false;
  std::string dataDir;
  std::string assets;
  double runFor = -1;
  std::string window;
  bool fullscreen = false;
  bool mute = false;
  std::string screenshot;
  ui::RendererKind renderer = ui::RendererKind::Automatic;
};

bool ParseWindowSize(const std::string& text, int& width, int& height) {
  std::smatch m;
  static const std::regex size("([0-9]{2,5})x([0-9]{2,5})");
  if (!std::regex_match(text, m, size)) return false;
  width = std::stoi(m[1]);
  height = std::stoi(m[2]);
  return true;
}

int Play(const PlayOptions& o) {
  if (!o.dataDir.empty()) engine::PersistentData::SetOverride(o.dataDir);
  SessionOptions session;
  session.headless = o.headless;
  session.assets = o.assets;
  session.mute = o.mute;
  session.display.fullscreen = o.fullscreen;
  session.display.renderer = o.renderer;
  if (!o.window.empty() &&
      !ParseWindowSize(o.window, session.display.width, session.display.height)) {
    fmt::print(stderr, "rollgame: --window wants WIDTHxHEIGHT, e.g. 540x960, not '{}'\n", o.window);
    return 2;
  }
  std::unique_ptr<GameSession> game;
  try {
    game = std::make_unique<GameSession>(session);
  } catch (const std::exception& e) {
    fmt::print(stderr, "rollgame: {}\n", e.what());
    return 1;
  }
  int status = 0;
  try {
    game->Start();
    game->RunFor(o.headless && o.runFor < 0 ? 0 : o.runFor);
    if (!o.screenshot.empty()) {
      std::string error;
      if (!game->SaveScreenshot(o.screenshot, error)) {
        fmt::print(stderr, "rollgame: cannot write the screenshot {}: {}\n", o.screenshot, error);
        status = 1;
      }
    }
  } catch (const std::exception& e) {
    fmt::print(stderr, "rollgame: the game stopped: {}\n", e.what());
    status = 1;
  }
  game->Shutdown();
  return status;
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
                   "stop after so many seconds (headless: of game time, default 0; in the window: "
                   "of real time, default until the window closes)")
      ->check(CLI::NonNegativeNumber);
  play->add_option("--window", options->window, "window size WIDTHxHEIGHT (default 540x960)");
  play->add_flag("--fullscreen", options->fullscreen, "start in fullscreen (F11 toggles)");
  play->add_flag("--mute", options->mute, "start with all sound off (M toggles)");
  const std::map<std::string, ui::RendererKind> renderers{
      {"auto", ui::RendererKind::Automatic},
      {"software", ui::RendererKind::Software},
      {"accelerated", ui::RendererKind::Accelerated}};
  play->add_option("--renderer", options->renderer,
                   "how the window draws: software, accelerated, or auto (default: software where "
                   "OpenGL has no GPU behind it)")
      ->transform(CLI::CheckedTransformer(renderers, CLI::ignore_case));
  play->add_option("--screenshot", options->screenshot,
                   "at the end, render the screen to this PNG file (works headless too)");
  play->callback([options, &context] { context.exitCode = Play(*options); });
}

CommandRegistration registration(10, &Setup);

}  // namespace
