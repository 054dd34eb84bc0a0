// `rollgame play`: the game itself, in a window or headless on the virtual clock; with
// --autoplay, headless, the game plays itself through its buttons (Autoplay.h).
//
// The run itself, once the options are read, is PlayRun.h's (the browser page runs it too).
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

#include "Commands.h"
#include "ConsolePrint.h"
#include "GameSession.h"
#include "OptionChecks.h"
#include "PlayRun.h"
#include "engine/PersistentData.h"
#include "engine/QuitSignals.h"

namespace {

// Carries the command line of `play` from the parser to the run. Setup binds each option to a
// field here, and once parsing has succeeded its callback hands the filled struct to Play. Play
// refuses a bad window size, makes the process-wide settings (data folder, signal handling) and
// copies the fields into the option structs of the session and the run. The status that RunPlay
// returns goes into the command context, and main exits with it.
struct PlayOptions {
  bool headless = false;
  std::string dataDir;
  std::string assets;
  // Stays at -1 unless --run-for is given; Play passes it on as it stands.
  double runFor = -1;
  std::string window;
  bool fullscreen = false;
  bool mute = false;
  std::string screenshot;
  ui::RendererKind renderer = ui::RendererKind::Automatic;
  bool frameStepped = false;
  int autoplay = 0;  // 0: no autoplay
  // Optional because 0 is a valid seed, so no number could stand for a missing --seed.
  std::optional<std::uint64_t> seed;
  std::string trace;
};

// The whole text has to match: 540x960 gives 540 and 960, while 9x960 and 540x960px are refused.
// The limit of five digits a side keeps std::stoi from overflowing. On false, width and height are
// left as they were.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  std::smatch m;
  static const std::regex size("([0-9]{2,5})x([0-9]{2,5})");
  if (!std::regex_match(text, m, size)) return false;
  width = std::stoi(m[1]);
  height = std::stoi(m[2]);
  return true;
}

int Play(const PlayOptions& o) {
  SessionOptions session;
  session.headless = o.headless;
  session.assets = o.assets;
  session.mute = o.mute;
  session.display.fullscreen = o.fullscreen;
  session.display.renderer = o.renderer;
  if (o.frameStepped) session.virtualStep = engine::VirtualStep::Frames;
  // Checked before the data folder and the signals are touched, so a bad size returns 2 with
  // neither changed. Without --window the session's own default size stands.
  if (!o.window.empty() &&
      !ParseWindowSize(o.window, session.display.width, session.display.height)) {
    Print(stderr, "rollgame: --window wants WIDTHxHEIGHT, e.g. 540x960, not '{}'\n", o.window);
    return 2;
  }
  if (!o.dataDir.empty()) engine::PersistentData::SetOverride(o.dataDir);
  // A save past the file size limit must fail like a full disk, not kill the game.
  std::signal(SIGXFSZ, SIG_IGN);
  engine::QuitSignals::Install();
  PlayRunOptions run;
  run.session = session;
  run.autoplay = o.autoplay;
  run.seed = o.seed;
  run.trace = o.trace;
  run.screenshot = o.screenshot;
  run.runFor = o.runFor;
  return RunPlay(run);
}

// The parser writes into the struct after Setup has returned, so the callback's copy of the shared
// pointer is what keeps it alive. The context is captured by reference and must outlive the parse.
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
  // The range keeps 0 out, so 0 in the field can only mean that the option was not given. The
  // parser refuses --autoplay without --headless or together with --run-for, which is why those
  // two options are held in variables above.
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
            // For an unsigned type from_chars takes no minus sign, and it stops at the first
            // character that is not a digit: -1 fails outright, 12a leaves end short of the text's
            // end, and 2^64 gives a range error. Returning an empty string tells the parser that
            // the value is accepted.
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
