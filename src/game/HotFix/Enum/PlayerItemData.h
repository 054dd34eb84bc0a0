// The player's item counters, stored under "PlayerItemData". Plain data: the fields are in their
// stored order, and a new record is all zero. The item ids are those of AllItemType.
#pragma once

#include <cstdint>

#include "Save/RecordLayout.h"

namespace HotFix::Enum {

struct PlayerItemData {
  std::int32_t ShaiziCount = 0;        // dice (item 1); one is spent per roll
  std::int32_t ShaiZiBreakCount = 0;   // dice fragments (item 2); six make a die
  std::int32_t JumpItemCount = 0;      // jump-over cards (item 3)
  std::int32_t RefreshItemCount = 0;   // board-rebuild cards (item 4)
  std::int32_t AddPointItemCount = 0;  // double-point cards (item 6)
  std::int32_t BoomItemCount = 0;      // bomb-removal cards (item 5)

  bool operator==(const PlayerItemData&) const = default;

  // Type name "HotFix.Enum.PlayerItemData" and the members above, in order.
  static const Save::RecordLayout<PlayerItemData>& Layout();
};

}  // namespace HotFix::Enum
