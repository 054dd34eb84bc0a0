// The stored shape of PlayerItemData (see Save/RecordLayout.h).
#include "HotFix/Enum/PlayerItemData.h"

#include <array>

namespace HotFix::Enum {

const Save::RecordLayout<PlayerItemData>& PlayerItemData::Layout() {
  using M = Save::MemberLayout<PlayerItemData>;
  // Rows follow the struct, not the item ids: AddPointItemCount (item 6) stands before
  // BoomItemCount (item 5). The count 6 has to grow with each row added.
  static const std::array<M, 6> members{{
      {"ShaiziCount", &PlayerItemData::ShaiziCount},
      {"ShaiZiBreakCount", &PlayerItemData::ShaiZiBreakCount},
      {"JumpItemCount", &PlayerItemData::JumpItemCount},
      {"RefreshItemCount", &PlayerItemData::RefreshItemCount},
      {"AddPointItemCount", &PlayerItemData::AddPointItemCount},
      {"BoomItemCount", &PlayerItemData::BoomItemCount},
  }};
  static const Save::RecordLayout<PlayerItemData> layout{"HotFix.Enum.PlayerItemData", members};
  return layout;
}

}  // namespace HotFix::Enum
