// A data folder for the autoplay benchmarks: a player who has played before (no first-run gifts,
// no directions page) on map 1 with many dice, written through the game's own save store, so the
// files are exactly what the game itself would have stored.
#pragma once

#include <string>

#include "DataSaveMgr.h"
#include "ReturningPlayer.h"
#include "engine/PersistentData.h"

namespace bench {

// Dice held by the player of the autoplay benchmarks.
inline constexpr int kPreparedDice = 20'000;

// Writes PlayerData and PlayerItemData into dir (made if missing). False when a save failed (the
// store has logged why).
inline bool PreparePlayer(const std::string& dir, int dice = kPreparedDice) {
  engine::PersistentData::SetOverride(dir);
  const HotFix::Enum::PlayerData progress = ReturningPlayerProgress();
  const HotFix::Enum::PlayerItemData items = ReturningPlayerItems(dice);
  bool ok = DataSaveMgr::Instance().Save("PlayerData", progress) &&
            DataSaveMgr::Instance().Save("PlayerItemData", items);
  engine::PersistentData::ClearOverride();
  return ok;
}

}  // namespace bench
