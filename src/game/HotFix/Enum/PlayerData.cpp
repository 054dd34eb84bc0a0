// The stored shape of PlayerData (see Save/RecordLayout.h).
#include "HotFix/Enum/PlayerData.h"

#include <array>

namespace HotFix::Enum {

const Save::RecordLayout<PlayerData>& PlayerData::Layout() {
  using M = Save::MemberLayout<PlayerData>;
  // Rows keep the order of the struct's fields. A new field needs its row at the same place and
  // the count 9 raised; the name texts are separate from the C++ names, so renaming a field leaves
  // them as they are.
  static const std::array<M, 9> members{{
      {"PlayedGame", &PlayerData::PlayedGame},
      {"Coins", &PlayerData::Coins},
      {"MapId", &PlayerData::MapId},
      {"Turns", &PlayerData::Turns},
      {"CurTurnRewardId", &PlayerData::CurTurnRewardId},
      {"turnCfgMultiple", &PlayerData::turnCfgMultiple},
      {"CurStandCellIndex", &PlayerData::CurStandCellIndex},
      {"ShowTalkLevel", &PlayerData::ShowTalkLevel},
      {"noShowDirectionsView", &PlayerData::noShowDirectionsView},
  }};
  static const Save::RecordLayout<PlayerData> layout{"HotFix.Enum.PlayerData", members};
  return layout;
}

}  // namespace HotFix::Enum
