// The player's progress, stored under "PlayerData". Plain data: the fields are in their stored
// order, and a new record is all zero and false (first-run values are filled in by HomePageMgr).
#pragma once

#include <cstdint>

#include "Save/RecordLayout.h"

namespace HotFix::Enum {

struct PlayerData {
  bool PlayedGame = false;             // the first-game gift has been given
  std::int32_t Coins = 0;              // coins held; may go below 0
  std::int32_t MapId = 0;              // current board, an id of the RollMap table
  std::int32_t Turns = 0;              // laps completed
  std::int32_t CurTurnRewardId = 0;    // current lap record, an id of the RollTurn table
  std::int32_t turnCfgMultiple = 0;    // times the lap table has been run through
  std::int32_t CurStandCellIndex = 0;  // cell 0 to 19 the token stands on
  std::int32_t ShowTalkLevel = 0;      // coin level reached for the talk bubble
  bool noShowDirectionsView = false;   // the player turned the directions page off

  bool operator==(const PlayerData&) const = default;

  // Type name "HotFix.Enum.PlayerData" and the members above, in order.
  static const Save::RecordLayout<PlayerData>& Layout();
};

}  // namespace HotFix::Enum
