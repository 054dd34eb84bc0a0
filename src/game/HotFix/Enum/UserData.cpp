// The stored shape of UserData (see Save/RecordLayout.h).
#include "HotFix/Enum/UserData.h"

#include <array>

namespace HotFix::Enum {

const Save::RecordLayout<UserData>& UserData::Layout() {
  using M = Save::MemberLayout<UserData>;
  static const std::array<M, 1> members{{{"ObjectId", &UserData::ObjectId}}};
  static const Save::RecordLayout<UserData> layout{"HotFix.Enum.UserData", members};
  return layout;
}

}  // namespace HotFix::Enum
