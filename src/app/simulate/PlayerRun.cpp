// One simulated player (see PlayerRun.h). The order follows `rollgame play`: the trace opens,
// the generator is seeded, the session starts, the driver plays, the game shuts down (its saves
// go to the store in memory), and the trace closes.
#include "simulate/PlayerRun.h"

#include <stdexcept>

#include "Autoplay.h"
#include "DataSaveMgr.h"
#include "GameSession.h"
#include "HotFix/UI/HomePageMgr.h"
#include "HotFix/UI/HomePageView.h"
#include "Mgr/UIMgr.h"
#include "engine/Trace.h"

namespace sim {
namespace {

using Enum = HotFix::Enum::AllItemType;

// Plays one game from a PlayerSetup and copies its figures into a PlayerResult. They come from
// three places: the driver's result, the counters Autoplay reads, and the tallies of the home
// page's board, which ReadBoard fetches partly through Gained. All three are read after the driver
// has run and before Shutdown. The trace encloses the session, opening before it is built and
// closing once its block has ended. The config and index of the result stay at their defaults for
// the caller to set.
int Gained(const HotFix::UI::HomePageView& board, Enum item) {
  return board.gained[static_cast<int>(item)];
}

void ReadBoard(const HotFix::UI::HomePageView& board, PlayerResult& out) {
  using HotFix::Enum::CellType;
  out[Measure::Fragments] = Gained(board, Enum::ShaiziBreak);
  // Four kinds of card item are added into one measure, so a new kind of card has to be added to
  // this sum to be counted.
  out[Measure::CardsGained] = Gained(board, Enum::JumpOver) + Gained(board, Enum::RefreshItem) +
                              Gained(board, Enum::RemoveItem) + Gained(board, Enum::AddPointItem);
  // The pairs spell out which cell kind feeds which measure, so neither enum depends on the order
  // of the other.
  const std::pair<Measure, CellType> kinds[] = {{Measure::LandStart, CellType::Start},
                                                {Measure::LandNormal, CellType::Normal},
                                                {Measure::LandRefreshMap, CellType::RefreshMap},
                                                {Measure::LandGoBack, CellType::GoBack},
                                                {Measure::LandGoAhead, CellType::GoAhead},
                                                {Measure::LandTryAgain, CellType::TryAgain},
                                                {Measure::LandRandomReward, CellType::RandomReward},
                                                {Measure::LandGoZero, CellType::GoZero}};
  for (auto [measure, kind] : kinds) out[measure] = board.landings[static_cast<int>(kind)];
}

}  // namespace

PlayerResult RunPlayer(const PlayerSetup& setup, std::string& message) {
  PlayerResult out;
  out.seed = setup.seed;
  std::string error;
  if (!setup.tracePath.empty() && !engine::trace::Open(setup.tracePath, error))
    throw std::runtime_error(error);
  SessionOptions options;
  options.headless = true;
  options.assets = setup.assets;
  options.providedTexts = setup.texts;
  options.seed = setup.seed;
  options.sharedAssets = setup.sharedAssets;
  {
    // The session lives in its own block, so its destructor runs while the trace is still open.
    GameSession game(options);
    // A fresh install that never touches a disk; the files go with the session.
    DataSaveMgr::Instance().KeepInMemory(true);
    game.Start();
    Autoplay driver(game, setup.rolls, setup.seed);
    Autoplay::Result result = driver.Run();
    const Autoplay::Counters counters = Autoplay::ReadCounters();
    // A plain numeric cast, so RunEnd must list its values in the same order as Autoplay::End.
    out.end = static_cast<RunEnd>(result.end);
    if (result.end == Autoplay::End::Stuck) message = result.message;
    out[Measure::Coins] = counters.coins;
    out[Measure::Dice] = counters.dice;
    out[Measure::Laps] = counters.laps;
    out[Measure::AdsWatched] = counters.adsWatched;
    out[Measure::CardsUsed] = result.cardsUsed;
    out[Measure::BombsDefused] = result.bombsDefused;
    out[Measure::BombsExploded] = result.bombsExploded;
    out[Measure::Rolls] = result.rolls;
    // A negative count means the dice never ran out. As kNone it is left out of the statistics,
    // where a 0 would pull the mean down.
    out[Measure::RollsToOutOfDice] =
        result.rollsToOutOfDice < 0 ? PlayerResult::kNone : result.rollsToOutOfDice;
    // Without an active home page the fragment, card and landing measures keep their initial 0 and
    // count as real zeros, not as kNone.
    if (auto* board = Mgr::UIMgr::Instance().GetActivePanel<HotFix::UI::HomePageView>())
      ReadBoard(*board, out);
    game.Shutdown();
  }
  if (!setup.tracePath.empty() && !engine::trace::Close(error)) throw std::runtime_error(error);
  return out;
}

}  // namespace sim
