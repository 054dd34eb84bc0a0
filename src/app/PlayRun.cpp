// One run of `rollgame play` (see PlayRun.h).
#include "PlayRun.h"

#include "ConsolePrint.h"

#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "Autoplay.h"
#include "DataFolderLock.h"
#include "DataSaveMgr.h"
#include "Mgr/AudioSettings.h"
#include "OutputPaths.h"
#include "engine/Log.h"
#include "engine/PersistentData.h"
#include "engine/Resources.h"
#include "engine/Trace.h"

namespace {

// Runs the game; its trace (if any) is open around this. The autoplay's summary line is left in
// summary, to be printed once the trace is closed (in the page both go to the same console).
int RunGame(const PlayRunOptions& o, std::optional<std::string>& summary) {
  SessionOptions options = o.session;
  options.seed = o.seed;
  std::unique_ptr<GameSession> game;
  try {
    game = std::make_unique<GameSession>(options);
  } catch (const std::exception& e) {
    Print(stderr, "rollgame: {}\n", e.what());
    return 1;
  }
  // This process holds the data folder's lock (RunPlay), so no other is writing in it.
  if (std::string left = DataSaveMgr::Instance().RemoveLeftoverTemporaries(); !left.empty())
    engine::Log::Error(left);
  int status = 0;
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
      game->RunFor(o.session.headless && o.runFor < 0 ? 0 : o.runFor);
    }
    if (!o.screenshot.empty()) {
      std::string error;
      if (!game->SaveScreenshot(o.screenshot, error)) {
        Print(stderr, "rollgame: {}\n", error);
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
  return status;
}

}  // namespace

int RunPlay(const PlayRunOptions& o) {
  std::string error;
  const std::vector<std::filesystem::path> guarded = {
      engine::PersistentData::Resolve(),
      o.session.assets.empty() ? engine::Resources::DefaultRoot() : o.session.assets,
      Mgr::AudioSettings::File()};
  for (const auto& [option, path] :
       {std::pair{"--trace", &o.trace}, {"--screenshot", &o.screenshot}})
    if (std::string problem = OutputPathProblem(option, *path, guarded); !problem.empty()) {
      Print(stderr, "rollgame: {}\n", problem);
      return 1;
    }
  if (!o.trace.empty() && !engine::trace::Open(o.trace, error, o.traceTarget)) {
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
  std::optional<std::string> summary;
  int status = RunGame(o, summary);
  if (!engine::trace::Close(error)) {
    Print(stderr, "rollgame: {}\n", error);
    status = 1;
  }
  if (summary) Print("{}\n", *summary);
  return status;
}
