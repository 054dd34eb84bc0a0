// `rollgame play`: the game itself, in a window or headless on the virtual clock; with
// --autoplay, headless, the game plays itself through its buttons (Autoplay.h).
//
// Order of a run: the trace file opens (a failure stops everything before the game starts), the
// random generator is seeded, the game starts, runs (or autoplays), shuts down, and only then
// is the trace closed, so the saves of the shutdown are in it.
#include <fmt/core.h>

#include <charconv>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <regex>

#include "Autoplay.h"
#include "Commands.h"
#include "ConsolePrint.h"
#include "DataFolderLock.h"
#include "DataSaveMgr.h"
#include "GameSession.h"
#include "OptionChecks.h"
#include "engine/Log.h"
#include "engine/PersistentData.h"
#include "engine/Random.h"
#include "engine/Trace.h"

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
  bool frameStepped = false;
  int autoplay = 0;  // 0: no autoplay
  std::optional<std::uint64_t> seed;
  std::string trace;
};

bool ParseWindowSize(const std::string& text, int& width, int& height) {
  std::smatch m;
  static const std::regex size("([0-9]{2,5})x([0-9]{2,5})");
  if (!std::regex_match(text, m, size)) return false;
  width = std::stoi(m[1]);
  height = std::stoi(m[2]);
  return true;
}

// Runs the game; its trace (if any) is open around this.
int RunGame(const PlayOptions& o, const SessionOptions& session) {
  std::unique_ptr<GameSession> game;
  try {
    game = std::make_unique<GameSession>(session);
  } catch (const std::exception& e) {
    Print(stderr, "rollgame: {}\n", e.what());
    return 1;
  }
  int status = 0;
  std::optional<std::string> summary;
  try {
    game->Start();
    if (o.autoplay > 0) {
      Autoplay driver(*game, o.autoplay, o.seed.value_or(0));
      Autoplay::Result result = driver.Run();
      summary = Autoplay::Summary(result, Autoplay::ReadCounters());
      if (result.end == Autoplay::End::OutOfDice) Print("autoplay: {}\n", result.message);
      if (result.end == Autoplay::End::Stuck) {
        Print(stderr, "rollgame: autoplay stopped: {}\n", result.message);
        status = 1;
      }
    } else {
      game->RunFor(o.headless && o.runFor < 0 ? 0 : o.runFor);
    }
    if (!o.screenshot.empty()) {
      std::string error;
      if (!game->SaveScreenshot(o.screenshot, error)) {
        Print(stderr, "rollgame: cannot write the screenshot {}: {}\n", o.screenshot, error);
        status = 1;
      }
    }
  } catch (const std::exception& e) {
    Print(stderr, "rollgame: the game stopped: {}\n", e.what());
    status = 1;
  }
  game->Shutdown();
  // Counted before the session goes: tearing it down resets the save store with the rest.
  if (int failed = DataSaveMgr::Instance().FailedSaves(); failed > 0) {
    Print(stderr, "rollgame: {} save(s) of the player's progress failed (see above)\n", failed);
    if (status == 0) status = 1;
  }
  game.reset();
  if (summary) Print("{}\n", *summary);
  return status;
}

int Play(const PlayOptions& o) {
  SessionOptions session;
  session.headless = o.headless;
  session.assets = o.assets;
  session.mute = o.mute;
  session.display.fullscreen = o.fullscreen;
  session.display.renderer = o.renderer;
  if (o.frameStepped) session.virtualStep = engine::VirtualStep::Frames;
  if (!o.window.empty() &&
      !ParseWindowSize(o.window, session.display.width, session.display.height)) {
    Print(stderr, "rollgame: --window wants WIDTHxHEIGHT, e.g. 540x960, not '{}'\n", o.window);
    return 2;
  }
  if (!o.dataDir.empty()) engine::PersistentData::SetOverride(o.dataDir);
  // A save past the file size limit must fail like a full disk, not kill the game.
  std::signal(SIGXFSZ, SIG_IGN);
  std::string error;
  if (!o.trace.empty() && !engine::trace::Open(o.trace, error)) {
    Print(stderr, "rollgame: {}\n", error);
    return 1;
  }
  std::unique_ptr<DataFolderLock> lock =
      DataFolderLock::Take(engine::PersistentData::Resolve(), error);
  if (!lock) {
    Print(stderr, "rollgame: {}\n", error);
    engine::trace::Close(error);
    return 1;
  }
  if (std::string left = DataSaveMgr::Instance().RemoveLeftoverTemporaries(); !left.empty())
    engine::Log::Error(left);
  if (o.seed) engine::Random::Seed(*o.seed);
  int status = RunGame(o, session);
  if (!engine::trace::Close(error)) {
    Print(stderr, "rollgame: {}\n", error);
    status = 1;
  }
  return status;
}

void Setup(CLI::App& app, CommandContext& context) {
  auto options = std::make_shared<PlayOptions>();
  CLI::App* play = app.add_subcommand("play", "play the game (the default)");
  CLI::Option* headless =
      play->add_flag("--headless", options->headless,
                     "run without a window, on a virtual clock (for tests and CI)");
  play->add_option("--data-dir", options->dataDir,
                   "folder of the player's files (default: ROLLGAME_DATA_DIR, then the per-user "
                   "data folder)")
      ->check(NonEmptyFolder());
  play->add_option(
          "--assets", options->assets,
          "resource root (default: ROLLGAME_ASSETS, else the installed assets, else the build's)")
      ->check(CLI::ExistingDirectory);
  CLI::Option* runFor =
      play->add_option(
              "--run-for", options->runFor,
              "stop after so many seconds (headless: of game time, default 0; in the window: "
              "of real time, default until the window closes)")
          ->check(RunForSeconds());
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
      ->transform(CLI::CheckedTransformer(renderers, CLI::ignore_case).description(""))
      ->type_name("MODE");
  play->add_flag("--frame-stepped", options->frameStepped,
                 "headless: step the virtual clock 60 frames a second while anything moves, "
                 "instead of jumping from event to event");
  play->add_option("--screenshot", options->screenshot,
                   "at the end, render the screen to this PNG file (works headless too)")
      ->type_name("FILE");
  play->add_option("--autoplay", options->autoplay,
                   "press the login button, then roll N times whenever the board is idle "
                   "(stops early when the dice run out), shut down and print a summary line")
      ->check(CLI::Range(1, INT_MAX))
      ->needs(headless)
      ->excludes(runFor);
  play->add_option("--seed", options->seed,
                   "seed the game's random numbers, so that a run can be repeated exactly")
      ->check(CLI::Validator(
          [](const std::string& text) {
            std::uint64_t value = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            return ec == std::errc() && end == text.data() + text.size()
                       ? std::string()
                       : "wants a whole number from 0 to 2^64 - 1, not '" + text + "'";
          },
          "SEED"));
  play->add_option("--trace", options->trace,
                   "write the run trace to FILE, one JSON object per line (see docs/trace.md)")
      ->type_name("FILE");
  play->callback([options, &context] { context.exitCode = Play(*options); });
}

CommandRegistration registration(10, &Setup);

}  // namespace
