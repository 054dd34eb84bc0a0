// `rollgame rasters DIR`: prepares, in DIR, the SVG rasters that the login page and a new player's
// board draw in the default window. The build runs it (with SDL's offscreen video driver, so no
// display is needed) and the game reads DIR besides its own raster cache, so that even a first
// start at the default size rasterises nothing. The game plays with a temporary data folder and
// settings folder of its own, removed at the end: no file of the player's is read or written.
// Each raster goes to a temporary file and is renamed into place, so a write that fails (a full
// disk, a file size limit) leaves no part of one; the command then fails, naming it.
#include <fmt/core.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>

#include "Commands.h"
#include "ConsolePrint.h"
#include "GameSession.h"
#include "HotFix/UI/HomePageView.h"
#include "OptionChecks.h"
#include "engine/PersistentData.h"

namespace {
// The board's opening (the opening words, the cells built one by one, the gifts, the directions
// page) takes some eight seconds of game time; past this something is wrong.
constexpr double kMaxOpeningSeconds = 30.0;
// Names the settings folder (Mgr/AudioSettings.h).
constexpr const char* kConfigFolderVariable = "ROLLGAME_CONFIG_DIR";
// One frame of the virtual clock, as the window would draw them.
constexpr double kFrameSeconds = 1.0 / 60;
// Frames drawn once the board is idle, so that what opens at its end is drawn too.
constexpr int kFramesAfterIdle = 30;

// The rasters that could not be written, told by the renderer's workers.
struct WriteFailures {
  std::mutex mutex;
  std::string first;
  int count = 0;
};

// Draws the login page, presses its button and draws the board until its opening is over.
void DrawLoginAndBoard(const std::string& folder, WriteFailures& failures) {
  SessionOptions options;
  options.headless = false;
  options.mute = true;
  options.display.renderer = ui::RendererKind::Software;
  options.display.rasterFolder = folder;
  options.display.rasterWriteFailed = [&failures](const std::string& reason) {
    std::lock_guard lock(failures.mutex);
    if (failures.count++ == 0) failures.first = reason;
  };
  options.virtualClock = true;
  options.virtualStep = engine::VirtualStep::Frames;
  GameSession session(options);
  session.Start();
  engine::Loop& loop = session.Loop();
  loop.Advance(kFrameSeconds);
  HotFix::UI::HomePageView& board = session.PressLogin();
  const double pressedAt = loop.GameTime();
  loop.Advance(kFrameSeconds);
  while (!board.IsIdle()) {
    if (loop.GameTime() - pressedAt > kMaxOpeningSeconds)
      throw std::runtime_error(
          fmt::format("the board's opening took over {} s", kMaxOpeningSeconds));
    loop.Advance(kFrameSeconds);
  }
  for (int i = 0; i < kFramesAfterIdle; ++i) loop.Advance(kFrameSeconds);
  session.Shutdown();
}

int Prepare(const std::string& named) {
  std::error_code ec;
  std::filesystem::create_directories(named, ec);
  // The folder named is used as the system resolves it: the raster cache refuses a link.
  const std::string folder = ec ? named : std::filesystem::canonical(named, ec).string();
  if (ec) {
    Print(stderr, "rollgame: cannot make the folder {}: {}\n", named, ec.message());
    return 1;
  }
  // A raster past the file size limit must fail like a full disk, not kill the command.
  std::signal(SIGXFSZ, SIG_IGN);
  std::string data =
      (std::filesystem::temp_directory_path(ec) / "rollgame-rasters-XXXXXX").string();
  if (ec || ::mkdtemp(data.data()) == nullptr) {
    Print(stderr, "rollgame: cannot make a temporary data folder {}\n", data);
    return 1;
  }
  engine::PersistentData::SetOverride(data);
  // The session remembers its sound setting (muted) in the settings folder.
  const char* config = std::getenv(kConfigFolderVariable);
  const bool hadConfig = config != nullptr;
  const std::string savedConfig = hadConfig ? config : "";
  ::setenv(kConfigFolderVariable, data.c_str(), 1);
  int status = 0;
  WriteFailures failures;
  try {
    DrawLoginAndBoard(folder, failures);
  } catch (const std::exception& e) {
    Print(stderr, "rollgame: cannot prepare the rasters in {}: {}\n", folder, e.what());
    status = 1;
  }
  if (failures.count > 0) {
    Print(stderr, "rollgame: cannot prepare the rasters in {}: {}{}\n", folder, failures.first,
          failures.count > 1 ? fmt::format(" (and {} more)", failures.count - 1) : "");
    status = 1;
  }
  if (hadConfig)
    ::setenv(kConfigFolderVariable, savedConfig.c_str(), 1);
  else
    ::unsetenv(kConfigFolderVariable);
  engine::PersistentData::ClearOverride();
  std::filesystem::remove_all(data, ec);
  return status;
}

void Setup(CLI::App& app, CommandContext& context) {
  auto folder = std::make_shared<std::string>();
  CLI::App* rasters = app.add_subcommand(
      "rasters",
      "prepare the rasters of the login page and the board for the default window in a folder "
      "(the build does this; a first start then reads them instead of rasterising)");
  rasters->add_option("folder", *folder, "the folder to keep them in")
      ->required()
      ->check(NonEmptyFolder());
  rasters->callback([folder, &context] { context.exitCode = Prepare(*folder); });
}

const CommandRegistration registration(50, Setup);
}  // namespace
