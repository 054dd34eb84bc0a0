// Test and benchmark support: the records of a player who has played before (no first-run gifts,
// no directions page) on map 1, with the first lap reward ahead.
// The autoplay tests and benchmarks store them to start from a board that plays at once.
#pragma once

#include "HotFix/Enum/PlayerData.h"
#include "HotFix/Enum/PlayerItemData.h"

inline HotFix::Enum::PlayerData ReturningPlayerProgress() {
  HotFix::Enum::PlayerData progress;
  progress.PlayedGame = true;
  progress.MapId = 1;
  progress.CurTurnRewardId = 1;
  progress.ShowTalkLevel = 1;
  progress.noShowDirectionsView = true;
  return progress;
}

inline HotFix::Enum::PlayerItemData ReturningPlayerItems(int dice) {
  HotFix::Enum::PlayerItemData items;
  items.ShaiziCount = dice;
  return items;
}
